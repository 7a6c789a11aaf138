#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"

namespace wp {
namespace {

// Every cue and song the game names.
const std::vector<std::string> kGameCues = {
    // effects governed by the sound setting
    "molewhack", "molemove", "moledown", "thunder1", "thunder2", "thunder3", "bowling", "birdloop", "putt",
    "portal", "portalreverse", "laserloopbegin", "laserloopmiddle", "laserlooptail", "beltloop", "keyhit",
    "keyhit1", "keyhit2", "keyhit3", "unlockgate", "lockgate", "hole", "holeinone", "spiked", "lasered",
    "wallbounce", "wallbounce1", "wallbounce2", "wallbounce3", "Menupress", "Menurelease", "Nextlevel",
    "Firsttouch", "rainloop", "pyramidlight", "platetick", "platepush", "platerelease", "cloneplatepush",
    "lockedstage", "clonecreate", "clonefailed", "switchv1", "switchv2", "switchbounce", "pyramidliftoff",
    "pyramidland", "beltswitch", "victory", "victorychimes", "lose", "ballinwater1", "ballinwater2",
    "ballinwater3", "gamestart", "rainintro", "rainend", "note1", "note2", "note3", "note4", "bs1", "bs2",
    "bs3", "bs4", "bs5", "bs6", "bs7", "bs8", "bs9", "bs10", "bs11", "bs12", "springs1", "springs2",
    "springs3", "springs4", "springs5", "sand1", "sand2", "sand3", "sand4", "sand5", "sand6", "golfcartloop",
    // the aiming drag and the title's intro
    "movecursor", "Ball_Initial_Hit", "Ball_Bounce", "Ball_Into_Hole", "kelvaro_sound",
    // music
    "menusong", "song", "song2", "song3", "song4", "song4d", "bosscourse1intro", "bosscourse1",
    "bosscourse1victory"};

// Cues and songs made to repeat seamlessly.
const std::vector<std::string> kLoops = {
    "birdloop", "beltloop", "rainloop", "golfcartloop", "laserloopmiddle", "pyramidlight", "movecursor",
    "menusong", "song",     "song2",    "song3",        "song4",           "song4d",       "bosscourse1"};

const Mixer& mixer() {
    static const Mixer m{WP_SOURCE_DIR "/assets"};
    return m;
}

// Rendered sound is interleaved left, right, so sample i of the left channel sits at 2 * i.
std::vector<float> leftOf(const std::vector<float>& stereo) {
    std::vector<float> l(stereo.size() / 2);
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = stereo[2 * i];
    return l;
}

// Fundamental estimated from upward zero crossings over [from, to) seconds.
double pitchOf(const std::vector<float>& x, double from, double to) {
    std::size_t a = std::size_t(from * Mixer::kRate), b = std::size_t(to * Mixer::kRate);
    int ups = 0;
    for (std::size_t i = a + 1; i < b && i < x.size(); ++i) ups += x[i - 1] < 0 && x[i] >= 0;
    // One crossing more or less shifts the result by 1 / (to - from): 20 Hz for a window of 0.05
    // s, 5 Hz for 0.2 s. A sound that ends inside the window reads too low, because the division
    // still uses the full time.
    return ups / (to - from);
}

TEST(Cues, every_cue_the_game_names_exists_and_nothing_else) {
    std::vector<std::string> want = kGameCues;
    std::sort(want.begin(), want.end());
    for (const std::string& c : want) EXPECT_TRUE(mixer().has(c)) << c;
    // Catches extra cues as well as missing ones; it needs cueNames in sorted order.
    EXPECT_EQ(mixer().cueNames(), want);
    EXPECT_EQ(want.size(), 85u + 1 + 4 + 9);
}

TEST(Cues, every_rendering_is_audible_and_peaks_below_minus_3_dbfs) {
    for (const std::string& c : mixer().cueNames()) {
        std::vector<float> s = mixer().renderCue(c);
        ASSERT_FALSE(s.empty()) << c;
        float peak = 0;
        double energy = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        double rms = std::sqrt(energy / double(s.size()));
        // 0.708 is 10^(-3/20), which is -3 dBFS.
        EXPECT_LT(peak, 0.708f) << c;
        EXPECT_GT(peak, 0.03f) << c;  // movecursor, the quietest, sits near -26 dBFS
        // The peak alone would pass a short click in a long silence; the RMS floor would not.
        EXPECT_GT(rms, 0.003) << c;
    }
}

TEST(Cues, loops_wrap_without_a_click) {
    for (const std::string& c : kLoops) {
        std::vector<float> x = leftOf(mixer().renderCue(c));
        // A loop has no tail beyond its length, or the wrap point would not be the last sample.
        ASSERT_EQ(long(x.size()), mixer().lengthSamples(c)) << c;
        float step = 0;
        for (std::size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
        // On repeat the last sample is followed by the first, so that jump may be no larger than
        // the largest one inside the loop.
        EXPECT_LE(std::fabs(x.front() - x.back()), step) << c;
    }
}

// A cue the game starts again the frame after it ends joins up only if it ends on a frame boundary.
TEST(Cues, cues_restarted_when_they_end_last_whole_frames) {
    // A voice is held to the end of the frame its last sample falls in, so a length of 10.5 frames
    // would leave half a frame of silence before the restart.
    for (const char* c : {"golfcartloop", "laserloopbegin", "laserloopmiddle", "bosscourse1intro"})
        EXPECT_EQ(mixer().lengthSamples(c) % Mixer::kSamplesPerFrame, 0) << c;
}

TEST(Cues, night_layer_runs_in_step_with_its_song) {
    EXPECT_EQ(mixer().lengthSamples("song4"), mixer().lengthSamples("song4d"));
    EXPECT_EQ(mixer().renderCue("song4").size(), mixer().renderCue("song4d").size());
}

TEST(Cues, wall_bounces_climb_in_pitch) {
    // Zero lets the first cue pass on any pitch above 0; each later one must be over 5 percent
    // higher than the one before.
    double last = 0;
    for (const char* c : {"wallbounce", "wallbounce1", "wallbounce2", "wallbounce3"}) {
        double p = pitchOf(leftOf(mixer().renderCue(c)), 0.01, 0.06);
        EXPECT_GT(p, last * 1.05) << c;
        last = p;
    }
}

TEST(Cues, pattern_notes_are_four_notes_of_one_major_scale) {
    double base = pitchOf(leftOf(mixer().renderCue("note1")), 0.1, 0.3);
    const int steps[] = {0, 4, 7, 9};  // C, E, G, A
    const char* names[] = {"note1", "note2", "note3", "note4"};
    for (int i = 0; i < 4; ++i) {
        double p = pitchOf(leftOf(mixer().renderCue(names[i])), 0.1, 0.3);
        // Distance in semitones: E lies 4 above C, a ratio of 2^(4/12), about 1.26.
        EXPECT_NEAR(12 * std::log2(p / base), steps[i], 0.3) << names[i];
    }
}

TEST(Cues, variations_of_a_sound_all_differ) {
    const std::vector<std::vector<std::string>> families = {
        {"sand1", "sand2", "sand3", "sand4", "sand5", "sand6"},
        {"springs1", "springs2", "springs3", "springs4", "springs5"},
        {"bs1", "bs2", "bs3", "bs4", "bs5", "bs6", "bs7", "bs8", "bs9", "bs10", "bs11", "bs12"},
        {"ballinwater1", "ballinwater2", "ballinwater3"},
        {"thunder1", "thunder2", "thunder3"},
        {"keyhit", "keyhit1", "keyhit2", "keyhit3"}};
    // Compares each pair within a family once, sample by sample; sand alone gives 15 pairs.
    for (const auto& fam : families)
        for (std::size_t a = 0; a < fam.size(); ++a)
            for (std::size_t b = a + 1; b < fam.size(); ++b)
                EXPECT_NE(mixer().renderCue(fam[a]), mixer().renderCue(fam[b])) << fam[a] << " " << fam[b];
}

TEST(Cues, rendering_is_deterministic) {
    Mixer other{WP_SOURCE_DIR "/assets"};
    for (const char* c : {"rainloop", "thunder2", "song2"})
        EXPECT_EQ(other.renderCue(c), mixer().renderCue(c)) << c;
}

}  // namespace
}  // namespace wp
