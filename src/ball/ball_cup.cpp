#include "ball/ball_cup.h"

#include <string>

#include "ball/ball_walls.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/hole_finish.h"
#include "core/play_state.h"
#include "effects/confetti.h"
#include "elements/hole.h"
#include "elements/hole_rules.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

namespace {

constexpr Rgba kPanelShadow = 0xFF038672u;
constexpr Rgba kPanelText = 0xFFFFFF9Bu;

// The holes whose cup lies in an opening, where the ball is put straight into it and hidden.
bool cupInOpening(const Game& g) { return holeRules(g).cupInOpening; }

// A pyramid hole takes no taps until the pyramid has come down again.
bool tapsAllowed(const Game& g) {
    const PyramidState* pyr = pyramidOf(g);
    return !pyr || pyr->isCleared();
}

bool pauseRestarting(const Game& g) { return pauseRestart(g) == 1; }

}  // namespace

// ---------------------------------------------------------------- result of a hole

HoleResult holeResult(double s, double p) {
    // Tested first, so a single stroke on a par 3 is a hole in one and not two under. Scores more
    // than three over or, apart from one stroke, more than two under give None.
    if (s == 1) return HoleResult::HoleInOne;
    if (s == p - 2) return HoleResult::TwoUnder;
    if (s == p - 1) return HoleResult::OneUnder;
    if (s == p) return HoleResult::Par;
    if (s == p + 1) return HoleResult::OneOver;
    if (s == p + 2) return HoleResult::TwoOver;
    if (s == p + 3) return HoleResult::ThreeOver;
    return HoleResult::None;
}

int resultCode(int zone, HoleResult r) {
    if (zone < 1 || zone > kZoneCount || r == HoleResult::None) return 0;
    // Codes start at 1 and 0 stands for no result, so zone 2 begins at kResultsPerZone + 1.
    return (zone - 1) * kResultsPerZone + int(r);
}

HoleResult resultOfCode(int code) {
    if (code < 1 || code > kZoneCount * kResultsPerZone) return HoleResult::None;
    // Taking 1 off before the remainder keeps a zone's last result at kResultsPerZone instead of
    // wrapping to 0.
    return HoleResult((code - 1) % kResultsPerZone + 1);
}

int zoneOfCode(int code) {
    if (code < 1 || code > kZoneCount * kResultsPerZone) return 0;
    return (code - 1) / kResultsPerZone + 1;
}

int cstroke(const Game& g) {
    const Controller* c = controllerOf(g);
    int room = g.room();
    if (!c || !isHoleRoom(room)) return 0;
    return resultCode(zoneOf(room), holeResult(c->strokes(), c->par()));
}

// ---------------------------------------------------------------- the capture

bool inSpecialCaptureZone(const Game& g, double x, double y) {
    const HoleRules& rules = holeRules(g);
    return rules.hasCaptureOpening && rules.captureOpening.contains(x, y);
}

bool captureTest(const Ball& b, const PathProbes& p) {
    if (b.in != 0) return false;
    if (inSpecialCaptureZone(*b.g, b.x, b.y)) return true;
    const Hole* cup = b.g->first<Hole>();
    return cup && b.sunk == 0 && b.hspd < 2.5 && b.vspd < 2.5 && Game::boxGap(b, *cup) < 1.3 && !p.bigcart;
}

void capture(Ball& b) {
    Game& game = *b.g;
    Controller* c = controllerOf(game);
    int room = game.room();
    const HoleRules& rules = holeRules(game);
    b.in = 1;
    HoleFinish finish = recordFinish(game, room);
    if (rules.ballOnCup) {
        if (const Hole* cup = game.first<Hole>()) {
            b.x = cup->x;
            b.y = cup->y;
        }
    }
    if (rules.earthquakeOnCapture)
        if (PyramidState* pyr = game.first<PyramidState>()) pyr->startEarthquake();
    b.strokesprite = cstroke(game);

    Cues& mixer = game.cues();
    if (isClosingHole(room)) {
        mixer.play("bosscourse1victory"_cue, false, 10);
        mixer.play("hole"_cue, false, 10);
        mixer.stop("bosscourse1"_cue);
        mixer.stop("bosscourse1intro"_cue);
    } else {
        mixer.play(resultOfCode(int(b.strokesprite)) == HoleResult::HoleInOne ? "holeinone"_cue : "hole"_cue,
                   false, 10);
    }
    if (c) c->shake(5);
    if (rules.confetti)
        for (int i = 0; i < 50; ++i) game.create<Confetti>(b.x, b.y);
    if (finish.trophyRose) b.trophychange = 1;
}

void settleInCup(Ball& b) {
    b.go = 0;
    const Hole* cup = b.g->first<Hole>();
    if (!cup) return;
    if (cupInOpening(*b.g)) {
        b.x = cup->x;
        b.y = cup->y;
        b.vvisible = 0;
        return;
    }
    // Covers half the remaining distance per call: 4 units away becomes 2, then 1.
    b.x += (cup->x - b.x) * 0.5;
    b.y += (cup->y - b.y) * 0.5;
}

// ---------------------------------------------------------------- after the capture

void tapAfterCapture(Ball& b) {
    Game& game = *b.g;
    if (!tapsAllowed(game)) return;
    const Controller* c = controllerOf(game);
    double vx = c ? c->vx : 0;
    Cues& mixer = game.cues();
    // Without a new trophy one tap is enough, and moveon then shuts out the branches below and
    // later taps.
    if (b.in == 1 && b.moveon == 0 && b.trophychange == 0) {
        b.moveon = 1;
        mixer.play("Nextlevel"_cue, false, 10);
        if (isClosingHole(game.room())) game.gotoRoom(kRoomTitlescreen);
    }
    // With a new trophy the first tap only starts the victory cue and a hold timer; leaving needs
    // another tap once vx is past 198, trophyhold is back to 0 and the cue has ended.
    if (b.in == 1 && b.moveon == 0 && b.trophychange == 1 && vx < 198 && b.trophyhold == 0) {
        mixer.play("victory"_cue, false, 10);
        b.trophyhold = 1;
        b.timers[kTimerTrophyHold] = kTrophyHoldFrames;
    }
    if (b.in == 1 && b.moveon == 0 && b.trophychange == 1 && vx > 198 && b.trophyhold == 0 &&
        !mixer.isPlaying("victory"_cue)) {
        b.moveon = 1;
        mixer.play("Nextlevel"_cue, false, 10);
    }
}

void leaveHole(Ball& b) {
    Game& game = *b.g;
    bool restarting = pauseRestarting(game);
    if (b.moveon != 1 && !restarting) return;
    Controller* c = controllerOf(game);
    if (!c) return;
    int room = game.room();
    if (!isClosingHole(room) && b.trophychange == 0) {
        // Goes a tenth of the way per call: from 0, vx becomes 40, 76, 109.6 and passes 200 on the
        // seventh call, at about 208.7.
        c->vx += (400 - c->vx) * 0.1;
    } else {
        // The farther target is needed because easing towards 400 would never pass the 500 tested
        // below; from 200 it takes fourteen calls.
        c->vx += (601 - c->vx) * 0.1;
        if (c->vx > 500) game.gotoRoom(kRoomTitlescreen);
    }
    if (c->vx > 200) {
        if (restarting) {
            game.restartRoom();
            if (double* e = c->strokeEntry()) *e = 0;
            if (pyramidOf(game)) c->restart = 1;
        } else if (c->vx > 205 && b.trophychange == 0 && c->retry == 0) {
            game.nextRoom();
        }
    }
}

// ---------------------------------------------------------------- the trophy panel

const SpriteName* trophySprite(int grade) {
    switch (grade) {
        case 1:
            return &"bronze1"_sprite;
        case 2:
            return &"silver1"_sprite;
        case 3:
            return &"goldtrophy1"_sprite;
        default:
            return nullptr;
    }
}

const SpriteName* trophyAnimSprite(int grade) {
    switch (grade) {
        case 1:
            return &"bronzeanim"_sprite;
        case 2:
            return &"silveranim"_sprite;
        case 3:
            return &"goldanim"_sprite;
        default:
            return nullptr;
    }
}

void stepTrophy(Ball& b) {
    if (b.trophychange != 1) return;
    Game& game = *b.g;
    const Controller* c = controllerOf(game);
    double H = game.view.h, T = 100 - H / 2;
    b.a += 0.03;
    b.scoresub += 0.2;
    int grade = clampedIndex(trophyOf(globals(game), zoneOf(game.room())), 4);
    if (trophySprite(grade) && trophyAnimSprite(grade))
        b.depth = -1000000;  // in front of every other world object
    if (c && c->vx > 198) {
        if (game.rng.unit() < 0.3) {
            Confetti* piece = game.create<Confetti>(game.rng.real(0, 200), T - 5);
            piece->spd = 0;
            piece->trophetti = 1;
        }
        Cues& mixer = game.cues();
        if (!mixer.isPlaying("victory"_cue) && !mixer.isPlaying("victorychimes"_cue))
            mixer.play("victorychimes"_cue, false, 10);
    }
}

void drawTrophy(const Ball& b) {
    if (b.trophychange != 1) return;
    Game& game = *b.g;
    Canvas& canvas = game.canvas();
    double H = game.view.h, T = 100 - H / 2;
    int zone = zoneOf(game.room());

    if (const Fonts* f = gameFonts(game)) {
        std::string title = std::string(zoneName(zone)) + " TROPHY";
        canvas.drawText(f->BFONT, 300, T + 0.15 * H + 3, title, HAlign::Center, VAlign::Top, kPanelShadow);
        canvas.drawText(f->BFONT, 300, T + 0.15 * H, title, HAlign::Center, VAlign::Top, kPanelText);
    }
    int grade = clampedIndex(trophyOf(globals(game), zone), 4);
    const SpriteName* trophyName = trophySprite(grade);
    const SpriteName* animName = trophyAnimSprite(grade);
    if (trophyName && animName) {
        const Sprite* trophy = &game.sprite(*trophyName);
        const Sprite* anim = &game.sprite(*animName);
        double bob = 9 * fm::sin(b.a);
        canvas.drawSilhouette(*trophy, 0, 300, T + 0.6 * H + bob + 3, 1, 1, 0, kPanelShadow);
        canvas.drawSilhouette(*anim, 0, 300, T + 0.25 * H + 3, 1, 1, 0, kPanelShadow);
        canvas.drawSprite(*trophy, 0, 300, T + 0.6 * H + bob);
        canvas.drawSprite(*anim, b.scoresub, 300, T + 0.25 * H);
    }
}

}  // namespace wp
