#pragma once
#include "platform/draw/sprite_name.h"

namespace wp {

class Ball;
class Game;
struct PathProbes;

// How a hole was played, against its par. The first rule that matches counts: one stroke is a
// hole in one whatever the par; more than three over par, or more than two under it, is no
// result.
enum class HoleResult { None = 0, HoleInOne, TwoUnder, OneUnder, Par, OneOver, TwoOver, ThreeOver };
constexpr int kResultsPerZone = 7;
HoleResult holeResult(double strokes, double par);

// The result code names one word sprite per result and zone: (zone − 1) × 7 + result, or 0 for
// no result. Outside the four zones there is none.
int resultCode(int zone, HoleResult r);
HoleResult resultOfCode(int code);
int zoneOfCode(int code);
// The result code of the hole being played, from the controller's stroke and par tables.
int cstroke(const Game& g);

// A hole with a capture opening also takes the ball as sunk, at any speed, once it reaches it.
bool inSpecialCaptureZone(const Game& g, double x, double y);
// Whether the ball drops into the cup this frame.
bool captureTest(const Ball& b, const PathProbes& p);
// The moment of the drop: the finish recorded (recordFinish), the result, sounds, confetti and
// the zone trophy shown when it rose.
void capture(Ball& b);
// A ball in the cup rests there: half the remaining way each frame, or at once and hidden where
// the cup lies in an opening.
void settleInCup(Ball& b);
// A tap once the ball is in the cup: move on, or present a newly won trophy first.
void tapAfterCapture(Ball& b);
// The camera slide out of the hole, to the next room or to the title screen; also the pause
// menu's restart of the hole.
void leaveHole(Ball& b);
// The trophy panel to the right of the hole, while a capture has raised the zone's trophy.
void stepTrophy(Ball& b);
void drawTrophy(const Ball& b);

// Timer of the ball that ends the trophy's hold.
constexpr int kTimerTrophyHold = 2;
constexpr int kTrophyHoldFrames = 180;

// Trophy sprites by grade (1 bronze, 2 silver, 3 gold; null otherwise): the trophy and its
// animated emblem.
const SpriteName* trophySprite(int grade);
const SpriteName* trophyAnimSprite(int grade);

}  // namespace wp
