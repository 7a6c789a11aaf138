#include "elements/key.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/path_probes.h"
#include "elements/floor_depth.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Key);

namespace {

constexpr int kFlashFrames = 5;
constexpr double kOffCourse = 400;
constexpr double kOnTheGround = kFloorDepth - 2;  // under the ball and all that stands, over the shadows
const CueName kKeyCues[4] = {"keyhit"_cue, "keyhit1"_cue, "keyhit2"_cue, "keyhit3"_cue};

}  // namespace

void hitKeys(const PathProbes& p, double& keysound) {
    // The key stays in place while it flashes, so this test keeps a second touch from striking it
    // again.
    if (p.key && p.key->unlocked == 0) strikeKey(*p.key, keysound);
}

void Key::holeRestart() {
    x = xstart;
    unlocked = 0;
}

int keyFrame(int orientation, int zone) {
    // Adding 4 before the second remainder brings negative turns into 0 to 3. Orientation -1 in
    // zone 3 gives 3 + 8 = 11.
    return ((orientation % 4 + 4) % 4) + 4 * (std::clamp(zone, 1, 4) - 1);
}

void Key::create() {
    sprite = &g->sprite("spr_keysdraw"_sprite);
    frame_speed = 0;
    int quarter = int(std::lround(rotation / 90));
    frame = keyFrame(quarter, pieceZone(*g));
    // The chosen frame already carries the turn.
    rotation = 0;
    depth = kOnTheGround;
}

void strikeKey(Key& key, double& keysound) {
    Game& g = *key.g;
    keysound = std::min(3.0, keysound + 1);
    key.unlocked = 1;
    key.whiten = 1;
    key.timers[0] = kFlashFrames;
    key.struckIn = g.frameNumber();
    const Ball* b = g.first<Ball>();
    // The cue follows the first ball's counter, not the argument, and falls back to the first cue
    // without a ball.
    int n = b ? int(std::clamp(b->keysound, 0.0, 3.0)) : 0;
    g.cues().play(kKeyCues[n], false, 10);
}

void Key::timer(int n) {
    if (n != 0) return;
    whiten = 0;
    x -= kOffCourse;
}

void Key::draw() const {
    if (!sprite) return;
    Canvas& c = g->canvas();
    if (whiten == 1)
        drawFlash(c, *sprite, frame, x, y);
    else
        c.drawSprite(*sprite, frame, x, y);
}

void Key::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("unlocked", unlocked);
    v.field("whiten", whiten);
}

}  // namespace wp
