#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/controller.h"
#include "core/globals.h"
#include "frontend/titlescreen.h"
#include "frontend_fixture.h"
#include "platform/ini.h"
#include "platform/sound/mixer.h"
#include "promo/cross_promo.h"

namespace wp {
namespace {

using test::Driver;
using test::Save;

// Owns the game and borrows the title screen from it. The pointer is good only while this visit of
// the room lasts, so after a test has left for another room it may ask `g` but must not read `t`.
struct Title {
    std::unique_ptr<Game> g;
    Titlescreen* t = nullptr;
    explicit Title(Save s = {}, std::string platform = "desktop", bool later = false,
                   std::string promoServer = "https://promo.kelvaro.com") {
        test::GameSetup setup = test::frontEnd(kRoomTitlescreen, s, platform);
        setup.promoServer = promoServer;
        g = test::makeGame(setup);
        if (later) {
            // A later visit of the run: back from the level select.
            globals(*g).skipn = 1;
            // The single frame after this room change already counts toward the waiting time that
            // the later-visit test measures.
            g->gotoRoom(kRoomTitlescreen);
            Driver(*g).frame();
        }
        // Looked up last, because entering the room again above would leave an earlier pointer
        // stale.
        t = g->first<Titlescreen>();
    }
    // The title in place and ready for taps.
    void arrive() {
        Driver d(*g);
        // 280 is the value a tap on the label gives the clock, so this is the same short cut a
        // player can take.
        t->introt = t->introd = 280;
        // Marks the promotion panel as already dealt with; otherwise it could open and hold the
        // clock during the frames below.
        t->xpcreated = 1;
        d.frames(200);
    }
    // Room height of the bottom buttons. It depends on the view and on `by1`, which can both move,
    // so ask again for each tap instead of keeping the result.
    double buttonY() const { return g->view.y + 15 - t->by1 + globals(*g).iphonexa; }
};

TEST(FrontTitle, intro_taps_skip_the_logo_then_the_label_and_do_nothing_in_between) {
    struct Case {
        double before, after;
        bool nextlevel;
    };
    const Case cases[] = {
        {-200, 0, false},  {-22, 0, false},                     // maker's logo: on to the label
        {-21, -21, false}, {0, 0, false},    {20, 20, false},   // too soon: nothing
        {21, 280, true},   {200, 280, true}, {279, 280, true},  // label: straight to the title
    };
    for (const Case& k : cases) {
        Title m;
        Driver d(*m.g);
        d.frame();
        m.t->introt = m.t->introd = k.before;
        m.t->xpcreated = 1;
        d.press(100, 150).frame();
        // The step of the same frame advances the clock by 0.75.
        EXPECT_DOUBLE_EQ(m.t->introt, k.after + 0.75) << k.before;
        EXPECT_EQ(test::cueStarted(*m.g, "Nextlevel"), k.nextlevel) << k.before;
        EXPECT_EQ(m.t->moveon, 0) << k.before;
    }
}

TEST(FrontTitle, intro_plays_its_cues_once_and_kicks_each_label_piece) {
    Title m;
    Driver d(*m.g);
    std::vector<std::string> cues;
    std::vector<int> kicked;
    // No taps are given, so the intro runs at its own pace to the title. Sounds are gathered after
    // each frame, which keeps their order; the menu music is left out because it is not a cue.
    for (int f = 0; f < 700; ++f) {
        d.frame();
        for (const std::string& c : m.g->soundsStarted())
            if (c != "menusong") cues.push_back(c);
    }
    std::vector<std::string> want = {"Ball_Initial_Hit", "Ball_Bounce", "Ball_Into_Hole", "kelvaro_sound",
                                     "Nextlevel"};
    for (int k = 0; k < 10; ++k) want.push_back("Firsttouch");
    want.push_back("Nextlevel");
    // Comparing the whole list catches a cue that is missing, repeated or out of order.
    EXPECT_EQ(cues, want);
    for (double v : m.t->yscalespd) EXPECT_NE(v, 0);
    EXPECT_NEAR(m.g->view.x, 0, 0.5);
}

TEST(FrontTitle, taps_in_the_top_strip_never_start) {
    Title m;
    m.arrive();
    Driver d(*m.g);
    test::tap(d, 100, 64.9);
    EXPECT_EQ(m.t->moveon, 0);
    EXPECT_EQ(globals(*m.g).skipn, 0);
    d.press(100, 65).frame();
    EXPECT_EQ(m.t->moveon, 1);
    EXPECT_EQ(globals(*m.g).skipn, 1);
    EXPECT_TRUE(test::cueStarted(*m.g, "Nextlevel"));
    d.release(100, 65).frame();
    int frames = 0;
    while (m.g->room() == kRoomTitlescreen && frames++ < 60) d.frame();
    EXPECT_EQ(m.g->room(), kRoomMenu);
}

TEST(FrontTitle, a_player_in_a_later_zone_goes_to_the_level_select_at_once) {
    Save s;
    s.locked = 30;
    Title m(s);
    m.arrive();
    Driver d(*m.g);
    // With the default save this press only sets `moveon` and the room changes later; here the
    // change must be complete after the one frame.
    d.press(100, 150).frame();
    EXPECT_EQ(m.g->room(), kRoomMenu);
}

TEST(FrontTitle, settings_button_opens_the_panel_and_an_open_panel_blocks_starting) {
    Title m;
    m.arrive();
    Driver d(*m.g);
    test::tap(d, 174, m.buttonY());
    ASSERT_EQ(m.t->settingo, 1);
    // The panel and the credits ease in, so the test waits 100 frames and compares with a
    // tolerance.
    d.frames(100);
    EXPECT_NEAR(m.t->wpy, 0.325, 1e-3);
    EXPECT_NEAR(m.t->by4, 0, 0.05);  // the credits are in
    test::tap(d, 100, 250);
    EXPECT_EQ(m.t->moveon, 0);
    // Closing hides the credits: the first line eases out, the others at once.
    test::tap(d, 174, m.buttonY());
    ASSERT_EQ(m.t->settingo, 0);
    EXPECT_EQ(m.t->by3, m.t->hidden());
    EXPECT_EQ(m.t->by4, m.t->hidden());
    EXPECT_LT(m.t->by2, m.t->hidden());
    // The same point as the blocked tap above, so only the closed panel can explain the different
    // outcome.
    test::tap(d, 100, 250);
    EXPECT_EQ(m.t->moveon, 1);
}

TEST(FrontTitle, toggles_flip_their_settings_and_save_music_and_sound_but_not_inverse) {
    Title m;
    m.arrive();
    Driver d(*m.g);
    Controller* c = controllerOf(*m.g);
    test::tap(d, 174, m.buttonY());
    d.frames(60);
    auto toggle = [&](double x) {
        d.press(x, m.g->view.y + m.t->yadd).frame();
        bool press = test::cueStarted(*m.g, "Menupress");
        d.release(x, m.g->view.y + m.t->yadd).frame();
        return press;
    };
    std::string ini = m.g->dataPath("wpsave.ini");
    auto saved = [&](const char* key) {
        IniFile f;
        f.open(ini);
        return f.read("Settings", key, -1);
    };
    EXPECT_FALSE(toggle(140));  // SOUND off: no press sound
    EXPECT_EQ(c->sound, 0);
    EXPECT_EQ(saved("sound"), 0);
    EXPECT_TRUE(toggle(140));  // SOUND on again: it sounds
    EXPECT_EQ(c->sound, 1);
    EXPECT_EQ(saved("sound"), 1);
    EXPECT_TRUE(toggle(100));
    EXPECT_EQ(c->music, 0);
    EXPECT_EQ(saved("music"), 0);
    EXPECT_TRUE(toggle(60));
    EXPECT_EQ(c->ripple, 1);
    EXPECT_EQ(saved("ripple"), -1);
    EXPECT_EQ(saved("inverse"), -1);
    d.frames(10);
    EXPECT_EQ(m.t->subripple, 4);
    EXPECT_EQ(m.t->submusic, 0);
}

TEST(FrontTitle, with_sound_off_the_buttons_press_silently) {
    Save s;
    s.sound = 0;
    Title m(s);
    m.arrive();
    Driver d(*m.g);
    d.press(174, m.buttonY()).frame();
    ASSERT_TRUE(test::cueStarted(*m.g, "Menupress"));
    d.frame();  // the controller applies the setting each frame
    EXPECT_EQ(m.g->sound().gain("Menupress"), 0);
}

TEST(FrontTitle, a_later_visit_shows_the_title_at_once_and_starts_after_61_frames) {
    Title m({}, "desktop", true);
    ASSERT_TRUE(m.t);
    EXPECT_EQ(m.g->view.x, 0);
    // The clock starts at 280, where a first visit arrives only by waiting or tapping.
    EXPECT_EQ(m.t->introt, 280);
    Driver d(*m.g);
    d.frames(59);  // 60 frames of the title so far, counting the first
    // This press falls on frame 61 and is still ignored; the same tap repeated afterwards is
    // accepted.
    test::tap(d, 100, 200);
    EXPECT_EQ(m.t->moveon, 0);
    test::tap(d, 100, 200);
    EXPECT_EQ(m.t->moveon, 1);
    EXPECT_FALSE(m.g->exists<CrossPromo>());
}

// A platform whose downloads never finish unless the test answers them.
class SlowNetwork : public Platform {
  public:
    int asked = 0;
    int askQuestion(const std::string&) override { return 100 + asked++; }
    void openUrl(const std::string&) override {}
    // The fixed ids let a test answer a request by number, and 7 and 8 keep a list apart from a
    // picture.
    int download(const std::string&, const std::string&) override { return 7; }
    int downloadImage(const std::string&) override { return 8; }
    std::int64_t now() const override { return 0; }
};

TEST(FrontTitle, the_intro_waits_while_the_panel_downloads_and_goes_on_without_it) {
    Title m;
    // Swapped in before the first frame driven here, so the panel's request reaches this network
    // and stays open.
    m.g->setServices(nullptr, std::make_unique<SlowNetwork>());
    Driver d(*m.g);
    while (!m.g->exists<CrossPromo>()) d.frame();
    double held = m.t->introt;
    d.frames(30);
    EXPECT_EQ(m.t->introt, held);
    d.press(100, 150).frame();  // taps wait too
    EXPECT_EQ(m.t->introt, held);
    // Id 7 matches the open download. The panel closes on this answer, and the clock takes its
    // 0.75 step within the same frame.
    m.g->postAsync({"http", 7, -1, ""});
    d.frame();
    EXPECT_FALSE(m.g->exists<CrossPromo>());
    EXPECT_EQ(m.t->introt, held + 0.75);
}

TEST(FrontTitle, with_no_network_the_panel_asks_for_the_list_and_closes_at_once) {
    Title m;
    Driver d(*m.g);
    bool asked = false;
    int panelFrames = 0;
    for (int f = 0; f < 500; ++f) {
        d.frame();
        asked =
            asked || test::called(*m.g, "download https://promo.kelvaro.com/interchange/crosspromotion/xml/");
        panelFrames += m.g->exists<CrossPromo>() ? 1 : 0;
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(panelFrames, 1);
    EXPECT_EQ(m.t->xpcreated, 1);
    EXPECT_NEAR(m.g->view.x, 400, 5);  // on to the developer label
}

TEST(FrontTitle, with_no_promotion_server_set_there_is_never_a_panel_and_the_intro_goes_on) {
    Title m({}, "desktop", false, "");
    Driver d(*m.g);
    for (int f = 0; f < 500; ++f) {
        d.frame();
        ASSERT_FALSE(m.g->exists<CrossPromo>());
        ASSERT_FALSE(test::called(*m.g, "download"));
    }
    // The flag is set even though no panel was made, and the view reaches the label within the
    // same 500 frames as in the test above.
    EXPECT_EQ(m.t->xpcreated, 1);
    EXPECT_NEAR(m.g->view.x, 400, 5);
}

TEST(FrontTitle, signs_in_by_itself_when_the_service_is_there) {
    for (const char* platform : {"desktop", "android"}) {
        Title m({}, platform);
        Driver d(*m.g);
        bool signIn = false;
        for (int f = 0; f < 30; ++f) {
            d.frame();
            signIn = signIn || test::called(*m.g, "signIn");
        }
        EXPECT_EQ(signIn, std::string(platform) == "android") << platform;
        EXPECT_EQ(m.g->games().signedIn(), std::string(platform) == "android") << platform;
    }
}

TEST(FrontTitle, the_sign_in_button_asks_before_signing_out) {
    Title m({}, "android");
    m.arrive();
    ASSERT_TRUE(m.g->games().signedIn());
    Driver d(*m.g);
    d.press(29, m.buttonY()).frame();
    d.release(29, m.buttonY()).frame();
    EXPECT_TRUE(test::called(*m.g, "askQuestion Do you want to sign out of Google Play services?"));
    // `msg` holds the id of the open question, and an answer counts only if it carries that id.
    // The same id is answered with no and then with yes, so a no must not make the title forget
    // it.
    int handle = int(m.t->msg);
    m.g->postAsync({"dialog", handle + 1, 1, ""});  // another question's answer
    d.frame();
    EXPECT_TRUE(m.g->games().signedIn());
    m.g->postAsync({"dialog", handle, 0, ""});  // no
    d.frame();
    EXPECT_TRUE(m.g->games().signedIn());
    m.g->postAsync({"dialog", handle, 1, ""});  // yes
    d.frame();
    EXPECT_TRUE(test::called(*m.g, "signOut"));
    EXPECT_FALSE(m.g->games().signedIn());
    // Signed out, the same button signs in without a question.
    d.press(29, m.buttonY()).frame();
    d.release(29, m.buttonY()).frame();
    EXPECT_TRUE(test::called(*m.g, "signIn"));
}

TEST(FrontTitle, achievements_button_opens_the_service_screen_where_there_is_one) {
    struct Case {
        const char* platform;
        double x;
        bool shows;
    };
    // The button's place depends on the platform: on android x 29 belongs to signing in, so
    // achievements sit at 75, while ios has them at 29.
    const Case cases[] = {{"android", 75, true}, {"ios", 29, true}, {"desktop", 75, false}};
    for (const Case& k : cases) {
        Title m({}, k.platform);
        m.arrive();
        Driver d(*m.g);
        d.press(k.x, m.buttonY()).frame();
        d.release(k.x, m.buttonY()).frame();
        EXPECT_EQ(test::called(*m.g, "showAchievements"), k.shows) << k.platform;
        // A tap that landed on the sign-in button while signed in would ask this question.
        EXPECT_FALSE(test::called(*m.g, "askQuestion")) << k.platform;
    }
}

}  // namespace
}  // namespace wp
