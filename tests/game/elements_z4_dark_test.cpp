#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/clone.h"
#include "effects/dust.h"
#include "elements/bigcart.h"
#include "elements/cloner.h"
#include "elements/cover.h"
#include "elements/darkness.h"
#include "elements/gate2.h"
#include "elements/plate.h"
#include "elements/portal.h"
#include "elements/pyramid.h"
#include "elements_z1_fixture.h"
#include "platform/levels/level_map.h"
#include "tools/check_elements.h"

namespace wp {
namespace {

using test::Z1Room;

// z4_dark: walls round the room and a hedge across y 95..105 with a 70-unit gap at x 65..135,
// its plate gate (point (85, 110)) linked to plate B; plate A at (50, 150), plate B at (150, 150);
// a cover at (40, 60); a spike bed over x 140..170, y 40..60; the cup at (100, 40); the tee at
// (100, 182); the pyramid and the dark layer.
constexpr Rgba kNight = 0xFF17050Du;

// Reads the whole map as text, so a test can parse it or edit it first. A file that cannot be
// opened gives an empty string here, not an error.
std::string fixtureText(const char* name) {
    std::ifstream in(test::z1Map(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two pointers are looked up once, after the base has built the room, and are not looked up
// again after a restart. worldAt goes through the game alone, so it can still be used then.
struct DarkRoom : Z1Room {
    Darkness* dark = nullptr;
    Pyramid* pyr = nullptr;
    explicit DarkRoom(const char* room, std::function<void(Game&)> extra = {})
        : Z1Room("z4_dark.tmj", room, std::move(extra), true) {
        dark = g->first<Darkness>();
        pyr = g->first<Pyramid>();
    }
    Plate* plateA() const { return g->first<Plate>(); }
    // In Hole65 the pyramid lifts on frame 60, so the limit of 100 frames leaves room to spare.
    void lift() {
        until([&] { return pyr->liftoff == 1; }, 100);
    }
    // The dark layer as last drawn, at a room point.
    Rgba layerAt(double x, double y) const { return g->surfaces.image(int(dark->surf)).at(int(x), int(y)); }
    // Light is a hole in the layer, so lit means fully transparent. A dark look drawn at the same
    // point makes it read as unlit, which is why the light tests look beside a piece and not on
    // it.
    bool lit(double x, double y) const { return alphaOf(layerAt(x, y)) == 0; }
    // The window's world picture at a room point.
    Rgba worldAt(double x, double y) const {
        // The world picture starts at the view's corner, so room points are shifted by it. Alpha
        // is forced to full so that the result can be compared with the opaque kNight.
        return g->worldImage().at(int(x - g->view.x), int(y - g->view.y)) | 0xFF000000u;
    }
    // The speeds are cleared as well, so the next frame finds the ball at rest on the given point.
    void put(double x, double y) {
        Ball* b = ball();
        b->x = x;
        b->y = y;
        b->hspd = b->vspd = 0;
    }
};

TEST(
    Z4Dark,
    the_layer_shows_from_the_lift_off_frame_or_at_once_after_a_pause_restart_and_a_lost_surface_is_made_again) {
    DarkRoom h("Hole65");
    ASSERT_NE(h.dark, nullptr);
    constexpr double kX = 175, kY = 125;  // open floor far from every light
    for (int f = 1; f < 60; ++f) {
        h.frame();
        ASSERT_NE(h.worldAt(kX, kY), kNight) << "frame " << f;
        ASSERT_EQ(h.layerAt(kX, kY), kNight) << "the layer is drawn all the same";
    }
    h.frame();
    ASSERT_EQ(h.pyr->liftoff, 1);
    EXPECT_EQ(h.worldAt(kX, kY), kNight) << "shown from the frame the pyramid lifts";

    h.g->surfaces.loseAll();
    h.frame();
    EXPECT_TRUE(h.g->surfaces.exists(int(h.dark->surf)));
    EXPECT_EQ(h.worldAt(kX, kY), kNight);

    // Reloaded by the pause menu's restart, the hole is dark from its first frame.
    h.c->restart = 1;
    h.g->restartRoom();
    h.frame();
    h.c->vx = 1;  // the camera settled on the hole, not sliding in
    h.frame();
    EXPECT_EQ(h.worldAt(kX, kY), kNight);
}

TEST(Z4Dark,
     lights_reach_20_flickering_by_3_and_10_further_in_the_first_dark_hole_a_cloned_plate_gives_none) {
    struct Case {
        const char* room;
        double ballGap;  // how far right of the ball's light centre the layer is looked at
        bool clonedPlate;
        bool ballLit, plateLit;
    };
    for (Case k : {Case{"Hole65", 16, false, true, true}, Case{"Hole65", 24, false, false, true},
                   Case{"Hole63", 24, false, true, true}, Case{"Hole65", 16, true, true, false}}) {
        SCOPED_TRACE(std::string(k.room) + " gap " + std::to_string(k.ballGap) +
                     (k.clonedPlate ? " cloned" : ""));
        DarkRoom h(k.room);
        h.lift();
        h.put(100, 150);
        h.plateA()->cloned = k.clonedPlate ? 1 : 0;
        h.frame();
        EXPECT_EQ(h.lit(100 - 1 + k.ballGap, 150), k.ballLit);
        // Plate A at (50, 150): 14 units off its centre, beside its own dark look.
        EXPECT_EQ(h.lit(50 - 1 - 14, 150), k.plateLit);
    }
}

TEST(Z4Dark,
     a_clone_gives_light_10_wider_in_the_first_dark_hole_a_portal_lights_its_point_and_a_spent_cloner_none) {
    struct Case {
        const char* room;
        double cloneGap;  // how far right of the clone's light centre the layer is looked at
        bool spent;
        bool cloneLit, padLit;
    };
    for (Case k : {Case{"Hole65", 16, false, true, true}, Case{"Hole65", 24, true, false, false},
                   Case{"Hole63", 24, false, true, true}}) {
        SCOPED_TRACE(std::string(k.room) + " gap " + std::to_string(k.cloneGap) + (k.spent ? " spent" : ""));
        Cloner* pad = nullptr;
        Clone* clone = nullptr;
        // The pad in the left hedge, facing down; the clone in open floor below it.
        DarkRoom h(k.room, [&](Game& g) {
            pad = g.create<Cloner>(30, 100);
            clone = g.create<Clone>(40, 170);
            g.create<Portal>(120, 60);
        });
        h.lift();
        h.put(150, 130);
        h.g->each<Plate>([](Plate* p) { p->cloned = 1; });  // no plate lights in the way
        pad->expired = k.spent ? 1 : 0;
        h.frame();
        EXPECT_EQ(h.lit(clone->x - 1 + k.cloneGap, clone->y), k.cloneLit);
        EXPECT_EQ(h.lit(29, 114), k.padLit) << "14 below the pad's centre, clear of its picture";
        EXPECT_TRUE(h.lit(120 - 1 + 14, 60)) << "the portal's light";
        const Sprite& spent = h.g->sprite("spr_plainclonerd"_sprite);
        EXPECT_EQ(h.layerAt(30, 100) == spent.frame(0).at(10, 5), k.spent) << "a spent pad's dark look";
    }
}

TEST(Z4Dark, the_first_dark_hole_keeps_its_cup_off_the_layer_and_opens_it_whole_after_the_sinking) {
    for (const char* room : {"Hole65", "Hole63"}) {
        SCOPED_TRACE(room);
        DarkRoom h(room);
        h.lift();
        h.frames(200);  // hanging at rest, the lift-off's dust gone
        int flag = 0;
        // The window lies just above the cup at (100, 40). A single pixel that is not night counts
        // as the flag being drawn.
        for (int y = 16; y < 40; ++y)
            for (int x = 98; x < 114; ++x) flag += h.layerAt(x, y) != kNight;
        EXPECT_EQ(flag > 0, std::string(room) != "Hole63") << "the flag's dark look";
        if (std::string(room) != "Hole63") continue;
        EXPECT_EQ(h.dark->darkspd, 0);
        // Sinking the ball starts the spread: darkspd goes 0, 3, 6 over the next two frames.
        h.ball()->in = 1;
        h.frame();
        EXPECT_EQ(h.dark->darkspd, 3);
        h.frame();
        EXPECT_EQ(h.dark->darkspd, 6);
        // Stops with the pyramid almost down but not yet grounded, so the count below proves that
        // the layer was already clear before the landing.
        ASSERT_TRUE(h.until([&] { return h.pyr->y > -10; }, 200));
        ASSERT_EQ(h.pyr->grounded, 0);
        int dark = 0;
        const Image& layer = h.g->surfaces.image(int(h.dark->surf));
        for (int y = 0; y < layer.h; ++y)
            for (int x = 0; x < layer.w; ++x) dark += alphaOf(layer.at(x, y)) != 0;
        EXPECT_EQ(dark, 0) << "the light has spread over the whole layer before the pyramid lands";
    }
}

TEST(Z4Dark, in_the_last_hole_the_balls_light_goes_out_over_the_pyramid_top_and_once_sunk) {
    struct Case {
        double x, y;
        bool sunk, lit;
    };
    for (Case k : {Case{100, 50, false, false}, Case{90, 45, false, false}, Case{100, 60, false, true},
                   Case{85, 45, false, true}, Case{100, 150, true, false}}) {
        SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y) + (k.sunk ? " sunk" : ""));
        DarkRoom h("Hole72");
        h.lift();
        h.g->cues().stop("pyramidlight"_cue);
        h.put(k.x, k.y);
        h.ball()->in = k.sunk ? 1 : 0;
        h.frame();
        EXPECT_EQ(h.lit(h.ball()->x - 1, h.ball()->y + 5), k.lit);
        EXPECT_EQ(test::cueStarted(*h.g, "pyramidlight"), k.lit)
            << "the ambient light sounds with the ball's light";
    }
}

TEST(Z4Dark, the_pieces_that_must_be_seen_in_the_dark_are_drawn_into_the_layer) {
    Bigcart2* cart = nullptr;
    DarkRoom h("Hole66", [&](Game& g) { cart = g.create<Bigcart2>(160, 75); });
    h.lift();
    Plate* a = h.plateA();
    a->cloned = 1;  // no light of its own, so its dark look shows whole
    Dust* dust = makeDust(*h.g, 30, 175, 4, 0, 0);
    // The position is set again so that the dust lies on the point looked at, wherever makeDust
    // put it.
    dust->x = 30;
    dust->y = 175;
    h.frame();
    Rgba dwhite = h.c->dwhite;
    const Sprite& plateLook = h.g->sprite("spr_platedarkness"_sprite);
    EXPECT_EQ(h.layerAt(50, 150), plateLook.frame(1).at(10, 10)) << "the plate, pressed in";
    EXPECT_EQ(h.layerAt(100, 107), 0xFFD05817u) << "the gate's strip";
    EXPECT_NE(h.layerAt(100, 100), kNight) << "the gate's bar";
    EXPECT_NE(h.layerAt(40, 60), kNight) << "the cover";
    EXPECT_EQ(h.layerAt(155, 50), dwhite) << "the spikes";
    // Only the colour is compared, with alpha masked out on both sides, so dust that is partly
    // transparent still matches.
    EXPECT_EQ(h.layerAt(30, 175) | 0xFF000000u, dwhite | 0xFF000000u) << "the dust";
    int cartInk = 0;
    for (int y = 55; y < 85; ++y)
        for (int x = 145; x < 175; ++x) cartInk += h.layerAt(x, y) != kNight;
    EXPECT_GT(cartInk, 100) << "the dark cart";

    a->cloned = 0;
    a->pressed = 0;
    h.frame();
    EXPECT_EQ(h.layerAt(50, 150) & 0xFF000000u, 0u) << "a plate that gives light is seen in it instead";
}

TEST(Z4Dark, the_dark_picture_paints_the_maps_walls_faintly_into_the_night) {
    levels::LevelMap m = levels::parseMap(fixtureText("z4_dark.tmj"), "z4_dark.tmj");
    Image img = darknessPicture(m);
    ASSERT_EQ(img.w, 200);
    ASSERT_EQ(img.h, 200);
    EXPECT_EQ(img.at(100, 150), kNight) << "open floor";
    EXPECT_NE(img.at(30, 100), kNight) << "the hedge";
    // The hedge covers y 95 to 105, so y 95 is on its edge and y 100 in its middle.
    EXPECT_NE(img.at(30, 95), img.at(30, 100)) << "its rim a shade brighter than its face";
    EXPECT_EQ(alphaOf(img.at(30, 100)), 255);
}

TEST(Z4Dark, a_darkness_layer_without_a_pyramid_is_a_map_error) {
    nlohmann::json map = nlohmann::json::parse(fixtureText("z4_dark.tmj"));
    auto problems = [](const nlohmann::json& j) {
        std::vector<levels::MapProblem> errors;
        checkElementPieces(levels::parseMap(j.dump(), "fixture.tmj"), errors);
        return errors;
    };
    // The unchanged map must give no errors, so the single one found later can only come from
    // taking the pyramid out.
    EXPECT_TRUE(problems(map).empty());
    // A reference, so erasing from it changes map itself, which is then checked a second time.
    nlohmann::json& pieces = map["layers"][1]["objects"];
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]["type"] == "pyramid") pieces.erase(i);
    std::vector<levels::MapProblem> p = problems(map);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].problem.find("pyramid"), std::string::npos) << p[0].problem;
}

}  // namespace
}  // namespace wp
