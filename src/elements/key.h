#pragma once
#include <cstdint>

#include "core/piece.h"

namespace wp {

class Game;
struct PathProbes;

// A key lying on the course. The ball (or a clone) rolls over it and strikes it: it flashes white
// for 5 frames and is then taken off the course, 400 units to the left. When every key of the hole
// is struck, the key gates open. A key is no wall: the ball rolls on.
//
// Its look comes from its placement: the map's rotation picks one of four orientation frames of
// `spr_keysdraw` (0 pointing right, 1 up, 2 left, 3 down), drawn in the zone's colours.
struct Key : Piece {
    WP_KIND(Key, "key", Piece)

    double unlocked = 0;
    double whiten = 0;  // flashing white after the hit

    // The frame the key was struck in: the gates go by the keys as they lay when the frame began.
    std::uint64_t struckIn = 0;

    void create() override;
    void timer(int n) override;  // 0: the flash ends and the key leaves the course
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Keys; }
    void holeRestart() override;  // back on the course, locked
};

// The key on a hitter's path, if still locked, is struck (`keysound` is the hitter's count).
void hitKeys(const PathProbes& p, double& keysound);

// The frame of `spr_keysdraw` for an orientation (0..3, quarter turns counter-clockwise) and zone.
int keyFrame(int orientation, int zone);

// A hitter (the ball or a clone) strikes a key that is still locked: the hitter's key count
// `keysound` climbs (up to 3), the key unlocks and flashes, and the cue follows the ball's count
// (`keyhit` … `keyhit3`), so a clone's strike before any of the ball's sounds `keyhit`.
void strikeKey(Key& key, double& keysound);

}  // namespace wp
