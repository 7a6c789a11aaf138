#include <gtest/gtest.h>

#include <set>

#include "ball/ball_present.h"
#include "core/clone.h"
#include "elements/goo.h"
#include "elements/portal.h"
#include "elements/walls.h"
#include "elements_z1_fixture.h"
#include "fixture_check.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z2_portals: a hedge across y 95..105; an upright pair from (60, 160) below it to (140, 50)
// above, its shapes on the left of the points; a level reverse pair from (30, 130) to (170, 80),
// its shapes below the points.
struct PortalRoom : Z1Room {
    Portal *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    explicit PortalRoom(std::function<void(Game&)> extra = {})
        : Z1Room("z2_portals.tmj", "Hole15", std::move(extra)) {
        std::vector<Portal*> p = all<Portal>(*g);
        // All four are set together or not at all, so testing d alone is enough.
        if (p.size() == 4) a = p[0], b = p[1], c = p[2], d = p[3];
        frame();
    }
    void place(double x, double y, double spd, double dir) {
        Ball* ball = this->ball();
        ball->x = x;
        ball->y = y;
        roll(spd, dir);
    }
};

TEST(Z2Portals, a_ball_leaves_the_partner_at_its_offset_along_the_face_moving_as_it_came_in) {
    struct Case {
        const char* pair;
        double x, y, dir;   // where the ball starts and its way
        double outX, outY;  // where it leaves from, before its move of that frame
        const char* cue;
        double goo;  // the goo's light flag
    };
    const Case cases[] = {
        {"upright, 3 below", 40, 163, 0, 140, 53, "portal", 0},
        {"level, 4 left", 26, 150, 90, 166, 80, "portalreverse", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pair);
        PortalRoom h;
        ASSERT_NE(h.d, nullptr);
        h.place(k.x, k.y, 2, k.dir);
        InstanceId trail = h.g->first<Trail>()->id;
        Ball* b = h.ball();
        ASSERT_TRUE(h.until([&] { return cueStarted(*h.g, k.cue); }, 40));
        double dx = b->hspd * (k.dir == 0 ? 1 : 0), dy = -b->vspd * (k.dir == 90 ? 1 : 0);
        EXPECT_NEAR(b->x, k.outX + dx, 1e-9);
        EXPECT_NEAR(b->y, k.outY + dy, 1e-9);
        EXPECT_EQ(b->h_dir, k.dir);
        EXPECT_EQ(b->v_dir, k.dir);
        EXPECT_EQ(cueCount(*h.g, "portal") + cueCount(*h.g, "portalreverse"), 1);
        std::vector<Goo*> goo = all<Goo>(*h.g);
        ASSERT_EQ(goo.size(), 4u);
        for (Goo* g : goo) {
            EXPECT_EQ(g->light, k.goo);
            EXPECT_GE(g->size, 2);
            EXPECT_LE(g->size, 5);
        }
        EXPECT_FALSE(h.g->find(trail)) << "the trail is cut";
        EXPECT_EQ(h.g->count<Trail>(), 1) << "and starts again at the exit";
        h.frames(10);
        EXPECT_EQ(cueCount(*h.g, k.cue), 0) << "the exit's shape lies behind it: no passage back";
    }
}

TEST(Z2Portals, a_path_that_meets_a_wall_and_a_portal_bounces_and_does_not_pass) {
    PortalRoom h([](Game& g) {
        // The wall is placed one unit past the portal's point at x 60, and the ball covers about 6
        // from x 55, so one frame's path meets both. Goo would betray a passage.
        Walls* w = g.create<Walls>(61, 150);
        w->shape = MaskBits::rect(8, 30);
    });
    h.place(55, 163, 6, 0);
    h.frame();
    EXPECT_EQ(h.ball()->h_dir, 180) << "bounced";
    EXPECT_LT(h.ball()->x, 60);
    EXPECT_FALSE(h.g->exists<Goo>());
}

TEST(Z2Portals, nothing_stops_a_ball_passing_back_and_forth_when_the_exits_shape_lies_ahead) {
    PortalRoom h;
    h.b->scale_x = -1;  // its shape now lies right of the point, in the ball's way
    h.b->roomStart();
    h.place(50, 163, 1.5, 0);
    std::vector<double> passedAtX;
    for (int i = 0; i < 20; ++i) {
        h.frame();
        if (cueStarted(*h.g, "portal")) passedAtX.push_back(std::round(h.ball()->x));
    }
    ASSERT_GE(passedAtX.size(), 2u);
    EXPECT_GT(passedAtX[0], 100) << "over to the partner";
    EXPECT_LT(passedAtX[1], 100) << "and straight back";
}

TEST(Z2Portals, a_clone_uses_the_same_pairs_and_cuts_only_its_own_trail) {
    PortalRoom h;
    InstanceId trail = h.g->first<Trail>()->id;
    Clone* k = h.g->create<Clone>(40, 163);
    k->hspd = k->vspd = 2;
    k->h_dir = k->v_dir = 0;
    ASSERT_TRUE(h.until([&] { return cueStarted(*h.g, "portal"); }, 40));
    EXPECT_NEAR(k->y, 53, 1e-9);
    EXPECT_GT(k->x, 140);
    EXPECT_EQ(k->h_dir, 0);
    EXPECT_TRUE(h.g->find(trail)) << "the ball's trail stays";
    Ctrail* ct = h.g->first<Ctrail>();
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->follow, k->id);
    EXPECT_EQ(h.g->count<Goo>(), 4);
}

TEST(Z2Portals, pairs_are_green_or_lime_and_after_hole62_night_green_over_the_scenery) {
    struct Case {
        const char* room;
        Rgba normal, reverse;
        bool overScenery;
    };
    const Case cases[] = {
        {"Hole15", 0xFF00DB67u, 0xFFB4F600u, false},
        {"Hole62", 0xFF00DB67u, 0xFFB4F600u, false},
        {"Hole67", 0xFF90D105u, 0xFF90D105u, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.room);
        Z1Room h("z2_portals.tmj", k.room);
        EXPECT_EQ(portalColour(*h.g, false), k.normal);
        EXPECT_EQ(portalColour(*h.g, true), k.reverse);
        EXPECT_EQ(h.g->first<Portal>()->depth < 0, k.overScenery);
    }
}

TEST(Z2Portals, the_strip_ripples_behind_its_point_along_its_whole_length) {
    Z1Room h("z2_portals.tmj", "Hole15", {}, true);
    h.frame();
    Portal* a = all<Portal>(*h.g)[0];
    const Image& img = h.g->worldImage();
    const Rgba green = 0xFF00DB67u;
    auto left = [&](int row) {  // the strip's first green column on a room row, -1 for none
        int py = int(row - h.g->view.y);
        for (int px = int(a->x - 10 - h.g->view.x); px <= int(a->x + 10 - h.g->view.x); ++px)
            if (img.at(px, py) == green) return px + int(h.g->view.x);
        return -1;
    };
    std::set<int> edges;
    // The strip is 24 rows tall, from 12 above the point to 11 below, and the rows just outside,
    // -13 and +12, must be bare.
    for (int row = int(a->y) - 12; row < int(a->y) + 12; ++row) {
        int l = left(row);
        ASSERT_GE(l, a->x - 6) << row;
        ASSERT_LE(l, a->x - 4) << row;
        edges.insert(l);
    }
    EXPECT_GT(edges.size(), 1u) << "it ripples";
    EXPECT_EQ(left(int(a->y) - 13), -1);
    EXPECT_EQ(left(int(a->y) + 12), -1);
}

TEST(Z2Portals, the_checker_wants_pairs_that_link_back_and_agree_and_a_rotation_that_fits_the_face) {
    LevelsReport rep = test::checkFixtureAs("z2_portals.tmj", "Hole15", [](nlohmann::json& objects) {
        // The map's 270 is reported as 90, since Tiled turns clockwise and the game the other way.
        objects[0]["rotation"] = 270;              // the first upright portal laid level
        // This edit relies on "reverse" being the third property. The mismatch is reported once,
        // from object 8's side, and ahead of the rotation, as the exact list demands.
        objects[3]["properties"][2]["value"] = 0;  // the reverse pair's second half is normal
    });
    std::vector<std::string> about;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find("portal") != std::string::npos || p.problem.find("reverse") != std::string::npos)
            about.push_back(std::to_string(p.object) + ": " + p.problem);
    EXPECT_EQ(about,
              (std::vector<std::string>{
                  "8: \"reverse\" differs from its partner 9's (1 here, 0 there)",
                  "6: a portal stands upright at rotation 0 or 180 or lies level at 90, as its face says; "
                  "this one is \"upright\" at 90",
              }));
}

}  // namespace
}  // namespace wp
