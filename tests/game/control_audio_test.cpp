#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "game_fixture.h"
#include "named_fields.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

// Returning a set lets a test compare the complete list of playing songs, so a song that should
// have been stopped fails it as well as one that is missing.
std::set<std::string> playingSongs(Game& g) {
    std::set<std::string> out;
    for (const std::string& s : songs())
        if (g.sound().isPlaying(s)) out.insert(s);
    return out;
}

test::GameSetup room(const char* name, bool ball = true) {
    test::GameSetup s;
    s.room = roomByName(name);
    if (ball)
        s.build = [](Game& g, int r) {
            if (isHoleRoom(r)) g.create<Ball>(100, 150);
        };
    return s;
}

TEST(Cues, the_85_effect_cues_and_the_songs_are_all_known_to_the_mixer) {
    auto g = test::makeGame(room("Titlescreen", false));
    // The set drops duplicates, so its size proves 85 distinct cues, and the second loop proves
    // that no song is also listed as an effect.
    std::set<std::string> seen;
    for (const std::string& c : effectCues()) {
        EXPECT_TRUE(g->sound().has(c)) << c;
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 85u);
    for (const std::string& s : songs()) {
        EXPECT_TRUE(g->sound().has(s)) << s;
        EXPECT_EQ(seen.count(s), 0u) << s;
    }
}

TEST(Music, each_room_selects_its_song) {
    struct Case {
        const char* room;
        std::set<std::string> songs;
    };
    // Hole55 expects two songs at once, because song4 and song4d run together as layers and differ
    // in gain.
    const Case cases[] = {
        {"Titlescreen", {"menusong"}},
        {"Menu", {"menusong"}},
        {"Hole1", {"song"}},
        {"Hole11_0", {"song2"}},
        {"Hole37", {"song3"}},
        {"Hole55", {"song4", "song4d"}},
        {"Hole10", {"bosscourse1intro"}},
        {"Hole72", {"bosscourse1intro"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.room);
        auto g = test::makeGame(room(k.room));
        test::Driver(*g).frames(2);
        EXPECT_EQ(playingSongs(*g), k.songs);
    }
}

TEST(Music, a_zone_song_starts_once_and_stops_the_others) {
    auto g = test::makeGame(room("Titlescreen"));
    test::Driver d(*g);
    d.frame();
    ASSERT_EQ(playingSongs(*g), (std::set<std::string>{"menusong"}));
    // Coming from the title screen, the zone's two layers must replace menusong, not join it.
    g->gotoRoom(roomByName("Hole56"));
    d.frame();
    d.frame();
    EXPECT_EQ(playingSongs(*g), (std::set<std::string>{"song4", "song4d"}));
    d.key(key::Left).frame();  // Hole55: the same song goes on
    d.frame();
    EXPECT_EQ(g->roomName(), "Hole55");
    EXPECT_EQ(playingSongs(*g), (std::set<std::string>{"song4", "song4d"}));
    // Hole54 is passed through for one frame. Whatever plays there must also be gone once Hole53
    // has settled on song3.
    g->gotoRoom(roomByName("Hole54"));
    d.frame();
    g->gotoRoom(roomByName("Hole53"));
    d.frame();
    d.frame();
    EXPECT_EQ(playingSongs(*g), (std::set<std::string>{"song3"}));
}

TEST(Music, the_closing_loop_is_not_restarted_once_the_ball_has_dropped) {
    auto g = test::makeGame(room("Hole20"));
    Mixer& m = g->sound();
    test::Driver d(*g);
    d.frame();
    // Stopping the intro by hand stands for its natural end, the moment at which the loop
    // bosscourse1 would take over. With `in` set nothing follows; clearing it lets the loop start
    // on the next frame.
    m.stop("bosscourse1intro");
    g->first<Ball>()->in = 1;
    d.frames(3);
    EXPECT_TRUE(playingSongs(*g).empty());
    g->first<Ball>()->in = 0;
    d.frame();
    EXPECT_EQ(playingSongs(*g), (std::set<std::string>{"bosscourse1"}));
}

TEST(Music, switched_off_every_song_keeps_playing_at_gain_0_and_comes_back_with_its_fade) {
    auto g = test::makeGame(room("Hole1"));
    Controller* c = controllerOf(*g);
    Mixer& m = g->sound();
    test::Driver d(*g);
    // 70 frames outlast the 1000 ms fade-in, so the song has reached its full gain of 0.3 before
    // music is switched off.
    d.frames(70);
    ASSERT_NEAR(m.gain("song"), 0.3, 1e-9);
    c->music = 0;
    // Switching off takes effect within one frame, without a fade, and covers songs that are not
    // playing.
    d.frame();
    EXPECT_TRUE(m.isPlaying("song"));
    for (const std::string& s : songs()) EXPECT_EQ(m.gain(s), 0) << s;
    d.frames(100);
    EXPECT_TRUE(m.isPlaying("song"));
    c->music = 1;
    // 30 of about 60 frames bring the gain near 0.15. The 31 frames below finish the fade.
    d.frames(30);
    EXPECT_GT(m.gain("song"), 0.1);
    EXPECT_LT(m.gain("song"), 0.2);  // halfway through its 1000 ms fade
    d.frames(31);
    EXPECT_NEAR(m.gain("song"), 0.3, 1e-9);
    // These two are not playing in this hole, yet their gains are restored as well, so they are
    // right whenever they start.
    EXPECT_EQ(m.gain("menusong"), 0.5);
    EXPECT_EQ(m.gain("bosscourse1victory"), 0.4);
}

TEST(Music, the_pyramid_night_swaps_song4_for_its_dark_layer) {
    auto g = test::makeGame(room("Hole71"));
    Mixer& m = g->sound();
    Instance* pyr = g->create(test::kindOrStandIn("pyramid", {{"grounded", 1}}), 100, 100);
    pyr->timers.fill(-1);  // no lift-off of its own: it stands or hangs as the test sets it
    test::Driver d(*g);
    // Both layers keep playing; the pyramid's grounded field decides which one is heard. Each
    // change gets 70 frames so that the crossfade is over before the gains are read.
    d.frames(70);
    EXPECT_NEAR(m.gain("song4"), 0.3, 1e-9);
    EXPECT_NEAR(m.gain("song4d"), 0, 1e-9);
    setField(*pyr, "grounded", 0);
    d.frames(70);
    EXPECT_NEAR(m.gain("song4"), 0, 1e-9);
    EXPECT_NEAR(m.gain("song4d"), 0.3, 1e-9);
    EXPECT_EQ(m.gain("pyramidlight"), 1);
    setField(*pyr, "grounded", 1);
    d.frames(30);
    EXPECT_GT(m.gain("pyramidlight"), 0.3);  // fading out over 1000 ms
    EXPECT_LT(m.gain("pyramidlight"), 0.7);
}

TEST(Sound, off_silences_every_effect_cue_and_on_gives_the_listed_gains) {
    auto g = test::makeGame(room("Hole1"));
    Controller* c = controllerOf(*g);
    Mixer& m = g->sound();
    test::Driver d(*g);
    // Sound goes off before the cart exists, so the loop has to start while muted.
    c->sound = 0;
    g->create(test::kindOrStandIn("golfcart"), 50, 50);
    d.frame();
    for (const std::string& cue : effectCues()) EXPECT_EQ(m.gain(cue), 0) << cue;
    EXPECT_TRUE(m.isPlaying("golfcartloop"));  // started, but silent

    c->sound = 1;
    d.frame();
    for (const std::string& cue : effectCues()) {
        std::string n = cue;
        double want = 1;
        // The default is 1. These cues are the exceptions, and a new cue with another gain needs
        // its own line here.
        if (n == "laserloopbegin" || n == "laserloopmiddle" || n == "laserlooptail") want = 3;
        if (n == "lose") want = 0.7;
        if (n == "pyramidlight" || n == "rainloop") continue;  // fade or depend on the hole
        EXPECT_EQ(m.gain(cue), want) << cue;
    }
}

TEST(Sound, a_gain_changed_behind_the_controllers_back_is_put_back_at_the_next_frame) {
    auto g = test::makeGame(room("Hole1"));
    Mixer& m = g->sound();
    test::Driver d(*g);
    d.frames(3);  // the gains have settled: frames since change nothing
    // No switch or room changes here, so the repair cannot come from a change of settings: the
    // gains must be checked against the mixer itself. The effect returns at once, while the song
    // starts a new fade.
    m.setGain("putt", 0.2, 0);
    m.setGain("song", 0, 0);
    d.frame();
    EXPECT_EQ(m.gain("putt"), 1);
    EXPECT_GT(m.gain("song"), 0);  // fading back in
}

TEST(Sound, cart_loop_plays_while_a_cart_runs_in_a_hole_in_play) {
    auto g = test::makeGame(room("Hole1"));
    Controller* c = controllerOf(*g);
    Mixer& m = g->sound();
    const KindInfo& big2 = test::kindOrStandIn("bigcart2", {{"go", 0}});
    const KindInfo& pyramid = test::kindOrStandIn("pyramid", {{"grounded", 1}});
    test::Driver d(*g);
    // This cart has a go field and stays silent until it is set, so its mere presence must not
    // start the loop.
    Instance* cart = g->create(big2, 50, 50);
    d.frame();
    EXPECT_FALSE(m.isPlaying("golfcartloop"));
    setField(*cart, "go", 1);
    d.frame();
    EXPECT_TRUE(m.isPlaying("golfcartloop"));
    EXPECT_EQ(m.gain("golfcartloop"), 1);

    Instance* pyr = g->create(pyramid, 100, 100);  // a grounded pyramid holds its cart
    d.frame();
    EXPECT_EQ(m.gain("golfcartloop"), 0);
    setField(*pyr, "grounded", 0);
    d.frame();
    EXPECT_EQ(m.gain("golfcartloop"), 1);

    c->retry = 1;
    d.frame();
    EXPECT_EQ(m.gain("golfcartloop"), 0);
    // Lift the first mute before setting the next condition, so that trophychange alone accounts
    // for the silence.
    c->retry = 0;
    g->first<Ball>()->trophychange = 1;
    d.frame();
    EXPECT_EQ(m.gain("golfcartloop"), 0);
}

TEST(Sound, victory_chimes_fade_when_the_ball_is_gone) {
    auto g = test::makeGame(room("Hole1"));
    Mixer& m = g->sound();
    test::Driver d(*g);
    d.frame();
    m.play("victorychimes", true, 10);
    d.frame();
    EXPECT_EQ(m.gain("victorychimes"), 1);
    g->destroy(g->first<Ball>());
    d.frame();
    d.frame();
    // A 3 ms fade is over within a single frame. After two frames, about 33 ms, a 600 ms fade
    // would still be near 0.94.
    EXPECT_LT(m.gain("victorychimes"), 0.01);  // the 3 ms fade, not the 600 ms one
}

}  // namespace
}  // namespace wp
