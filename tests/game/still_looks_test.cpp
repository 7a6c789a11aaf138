// The course's still pictures (the hole's picture, sand, the flag's and gates' shadows, the overlay)
// are reused from frame to frame: what a hole shows must be what drawing every piece afresh shows.
#include <gtest/gtest.h>

#include "core/ball.h"
#include "core/controller.h"
#include "core/rooms.h"
#include "elements/watersurf.h"
#include "game_fixture.h"

namespace wp {
namespace {

// The same hole twice, one of them drawing everything afresh each frame: a putt at frame 30 sets
// the ball (and in Hole10 the big cart) moving, the flag waves through all its phases and in
// Hole53 the water rises under the rain's picture.
TEST(StillLooks, a_hole_shows_what_drawing_every_piece_afresh_shows) {
    for (const char* hole : {"Hole10", "Hole12", "Hole14", "Hole53"}) {
        SCOPED_TRACE(hole);
        auto reused = test::holeWithPixels(roomByName(hole)), fresh = test::holeWithPixels(roomByName(hole));
        // The camera where it comes to rest, so that the pictures are reused from the start, and
        // the flood's rain already falling.
        for (Game* g : {reused.get(), fresh.get()}) {
            controllerOf(*g)->vx = 1;
            if (Watersurf* w = g->first<Watersurf>()) w->rain = 1;
        }
        test::Driver dr(*reused), df(*fresh);
        for (int f = 0; f < 240; ++f) {
            for (Instance* i : fresh->instancesInOrder()) i->still = false;
            if (const Ball* b = reused->first<Ball>(); b && (f == 30 || f == 34)) {
                for (test::Driver* d : {&dr, &df}) {
                    if (f == 30)
                        d->press(b->x, b->y).move(b->x + 20, b->y + 35);
                    else
                        d->release(b->x + 20, b->y + 35);
                }
            }
            dr.frame();
            df.frame();
            ASSERT_TRUE(reused->worldImage().px == fresh->worldImage().px) << "frame " << f;
        }
    }
}

}  // namespace
}  // namespace wp
