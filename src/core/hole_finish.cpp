#include "core/hole_finish.h"

#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "core/save_file.h"
#include "platform/game.h"

namespace wp {

HoleFinish recordFinish(Game& g, int room) {
    using T = AchievementTimer;
    Controller* c = controllerOf(g);
    Globals& gl = globals(g);
    HoleFinish out;
    if (c && c->strokes() == 1) {
        startAchievementTimer(g, T::Calculated, 7);
        startAchievementTimer(g, T::PrecisionPutting, 8);
    }
    if (unlockAfterCapture(gl, room)) {
        startAchievementTimer(g, T::SunnyMeadow, 3);
        startAchievementTimer(g, T::TwilightLabs, 4);
        startAchievementTimer(g, T::PebbleCove, 5);
        startAchievementTimer(g, T::DuneRelics, 6);
        startAchievementTimer(g, T::Completionist, 9);
    }
    if (c && isHoleRoom(room)) {
        int zone = zoneOf(room);
        GradeResult graded = gradeZone(c->r, zone, trophyOf(gl, zone));
        out.trophyRose = graded.rose;
        if (graded.reachedGold) startAchievementTimer(g, T::MidasTouch, 10);
    }
    if (out.trophyRose) {
        startAchievementTimer(g, T::Silver, 1);
        startAchievementTimer(g, T::Gold, 2);
    }
    save::writeFinish(g, c, out.trophyRose);
    return out;
}

}  // namespace wp
