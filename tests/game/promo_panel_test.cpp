#include <gtest/gtest.h>

#include "platform/input.h"
#include "promo_fixture.h"

namespace wp {
namespace {

using test::entry;
using test::PromoTitle;

const std::string kList =
    test::list({entry(0, "tumble", "http://promo.test/tumble.png", "https://kelvaro.example/")});

TEST(PromoPanel, the_picture_is_150_units_wide_and_centred_on_the_gui) {
    struct Case {
        int windowW, windowH, pictureW, pictureH;
        double scle, x, y, w, h;
    };
    // GUI scale: the GUI's shorter side over 200 (on a desktop the GUI is the whole-number scaled picture).
    const Case cases[] = {
        {400, 756, 300, 200, 1.0, 50, 278, 300, 200},
        {600, 1134, 300, 200, 1.5, 75, 417, 450, 300},
        {400, 756, 600, 450, 0.5, 50, 265.5, 300, 225},
    };
    // The second case: 600 / 200 is 3 pixels a unit, so 150 units are 450 pixels and the 300 wide
    // picture is scaled by 1.5. Centring gives x = (600 - 450) / 2 = 75 and y = (1134 - 300) / 2 =
    // 417.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.windowW) + "x" + std::to_string(k.windowH));
        PromoTitle m("", "desktop", false, "http://promo.test", k.windowW, k.windowH);
        test::ScriptedNetwork& net = m.scripted();
        net.list = kList;
        net.picture = test::quarters(k.pictureW, k.pictureH);
        m.settle();
        ASSERT_TRUE(m.panel() && m.panel()->visible);
        CrossPromo& p = *m.panel();
        EXPECT_DOUBLE_EQ(p.scle, k.scle);
        EXPECT_DOUBLE_EQ(p.x, k.x);
        EXPECT_DOUBLE_EQ(p.y, k.y);
        EXPECT_DOUBLE_EQ(p.w, k.w);
        EXPECT_DOUBLE_EQ(p.h, k.h);
    }
}

TEST(PromoPanel, a_tap_on_the_picture_opens_the_address_and_the_close_square_closes_and_the_intro_goes_on) {
    PromoTitle m;
    test::ScriptedNetwork& net = m.scripted();
    net.list = kList;
    m.settle();
    ASSERT_TRUE(m.panel() && m.panel()->visible);
    double introt = m.t->introt;
    m.tapGui(200, 378);
    EXPECT_EQ(net.opened, std::vector<std::string>{"https://kelvaro.example/tumble"});
    ASSERT_TRUE(m.panel());  // it stays
    EXPECT_EQ(m.t->introt, introt);
    // The close square: 45 units, its corner 43 units up and left of the picture's top-right.
    CrossPromo& p = *m.panel();
    // This point is right of and above the picture, so the tap closes the panel without opening
    // the address a second time.
    m.tapGui(p.x + p.w + 1, p.y - 20);
    EXPECT_FALSE(m.panel());
    EXPECT_EQ(net.opened.size(), 1u);
    m.d->frame();
    EXPECT_GT(m.t->introt, introt);
}

TEST(PromoPanel, the_keypad_opens_and_closes_on_a_desktop_only) {
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        PromoTitle m("", platform);
        test::ScriptedNetwork& net = m.scripted();
        net.list = kList;
        m.settle();
        ASSERT_TRUE(m.panel() && m.panel()->visible);
        bool desktop = std::string(platform) == "desktop";
        // The same keys go to both platforms; on android neither may have an effect, so the panel
        // must outlast them.
        m.d->key(key::Numpad0).frame();
        EXPECT_EQ(net.opened.size(), desktop ? 1u : 0u);
        m.d->key(key::Numpad1).frame();
        EXPECT_EQ(m.panel() == nullptr, desktop);
    }
}

TEST(PromoPanel, it_closes_at_the_end_of_its_room_and_whenever_it_finds_itself_in_a_hole_room) {
    PromoTitle m;
    m.scripted().list = kList;
    m.settle();
    ASSERT_TRUE(m.panel() && m.panel()->visible);
    m.g->gotoRoom(kRoomMenu);
    m.d->frame();
    EXPECT_FALSE(m.g->exists<CrossPromo>());

    m.g->gotoRoom(kRoomFirstHole);
    m.d->frame();
    // Created by hand in the hole room, the panel has one frame to remove itself.
    m.g->create<CrossPromo>(100, 100);
    m.d->frame();
    EXPECT_FALSE(m.g->exists<CrossPromo>());
}

}  // namespace
}  // namespace wp
