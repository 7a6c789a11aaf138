#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace wp {
namespace {

constexpr int kFrame = Mixer::kSamplesPerFrame;

class MixerTest : public ::testing::Test {
  protected:
    Mixer mixer{WP_SOURCE_DIR "/assets"};
    // Left and right samples alternate, so a frame takes two floats per sample time.
    std::vector<float> out = std::vector<float>(2 * kFrame);

    int framesOf(const std::string& cue) const {
        // Rounds up: a cue of 2.5 frames is still playing after 2 and needs a third.
        return int((mixer.lengthSamples(cue) + kFrame - 1) / kFrame);
    }
    // Looks at both channels of the frame last written to out, and at nothing before it.
    float peakOfFrame() const {
        float p = 0;
        for (float s : out) p = std::max(p, std::fabs(s));
        return p;
    }
};

TEST_F(MixerTest, fade_reaches_its_target_in_its_time_even_when_asked_every_frame) {
    // The drop of 0.6 is spread over 60 frames, 0.01 each: 0.7 after 30, 0.41 after 59, and 0.4
    // after the 60th.
    mixer.play("song", true);
    // The game asks for the same fade every frame; that must not restart it.
    for (int f = 0; f < 30; ++f) {
        mixer.setGain("song", 0.4, 1000);
        mixer.advanceFrame(nullptr);
    }
    EXPECT_NEAR(mixer.gain("song"), 0.7, 1e-9);  // halfway from 1 to 0.4 after half the time
    for (int f = 30; f < 59; ++f) {
        mixer.setGain("song", 0.4, 1000);
        mixer.advanceFrame(nullptr);
    }
    EXPECT_GT(mixer.gain("song"), 0.4);
    mixer.setGain("song", 0.4, 1000);
    mixer.advanceFrame(nullptr);
    EXPECT_DOUBLE_EQ(mixer.gain("song"), 0.4);  // 60 frames = 1000 ms
}

TEST_F(MixerTest, a_shorter_fade_to_the_same_target_takes_over) {
    mixer.play("victorychimes", false);
    mixer.setGain("victorychimes", 0, 600);
    mixer.advanceFrame(nullptr);
    EXPECT_GT(mixer.gain("victorychimes"), 0.5);
    // 3 ms is less than one frame, so the next advance finishes it; at the old pace 600 ms would
    // have taken 36 frames.
    mixer.setGain("victorychimes", 0, 3);
    mixer.advanceFrame(nullptr);
    EXPECT_EQ(mixer.gain("victorychimes"), 0);
}

TEST_F(MixerTest, only_gain_calls_that_change_something_are_counted) {
    struct Step {
        double gain;
        int ms;
        bool counted;
    };
    const Step steps[] = {
        {1, 0, false},  // every cue starts at 1
        {0.5, 0, true},  {0.5, 0, false},
        {0, 1000, true}, {0, 1000, false},  // the same fade goes on at its pace
        {0, 100, true},                     // a shorter one takes over
        {0, 0, true},                       // at once ends the fade
        {0, 0, false},   {0, 500, false},   // already there
    };
    for (const Step& st : steps) {
        std::uint64_t before = mixer.gainChanges();
        mixer.setGain("putt", st.gain, st.ms);
        EXPECT_EQ(mixer.gainChanges() - before, st.counted ? 1u : 0u)
            << st.gain << " over " << st.ms << " ms";
    }
}

TEST_F(MixerTest, gain_at_once_applies_now_and_to_later_voices) {
    // The gain belongs to the cue, not to a voice, so it can be set before anything plays.
    mixer.setGain("putt", 0.25, 0);
    EXPECT_EQ(mixer.gain("putt"), 0.25);
    mixer.play("putt", false);
    ASSERT_EQ(mixer.playing().size(), 1u);
    EXPECT_EQ(mixer.playing()[0].gain, 0.25);
}

TEST_F(MixerTest, once_cue_stops_playing_at_its_end_and_a_loop_never_does) {
    // Runs with and without a buffer, since a voice must end on the same frame whether or not
    // sound is asked for.
    for (float* target : {static_cast<float*>(nullptr), out.data()}) {
        Mixer m{WP_SOURCE_DIR "/assets"};
        const int frames = int((m.lengthSamples("hole") + kFrame - 1) / kFrame);
        m.play("hole", false);
        m.play("beltloop", true);
        for (int f = 0; f < frames - 1; ++f) m.advanceFrame(target);
        EXPECT_TRUE(m.isPlaying("hole"));
        m.advanceFrame(target);
        EXPECT_FALSE(m.isPlaying("hole"));
        for (int f = 0; f < 5 * 60; ++f) m.advanceFrame(target);
        EXPECT_TRUE(m.isPlaying("beltloop"));
        ASSERT_EQ(m.playing().size(), 1u);
        EXPECT_EQ(m.playing()[0].cue, "beltloop");
        EXPECT_TRUE(m.playing()[0].looping);
    }
}

TEST_F(MixerTest, a_song_played_once_ends_after_one_pass) {
    const int frames = framesOf("bosscourse1intro");
    mixer.play("bosscourse1intro", false);
    for (int f = 0; f < frames - 1; ++f) mixer.advanceFrame(out.data());
    EXPECT_TRUE(mixer.isPlaying("bosscourse1intro"));
    mixer.advanceFrame(out.data());
    EXPECT_FALSE(mixer.isPlaying("bosscourse1intro"));
}

TEST_F(MixerTest, stop_ends_every_voice_of_the_cue_and_silences_it) {
    mixer.play("rainloop", true);
    mixer.play("rainloop", true);
    mixer.play("birdloop", true);
    for (int f = 0; f < 10; ++f) mixer.advanceFrame(out.data());
    // With the birds silent, any sound left after the stop must come from the rain.
    mixer.setGain("birdloop", 0, 0);
    mixer.advanceFrame(out.data());
    mixer.stop("rainloop");
    // The cue counts as stopped at once, though its sound still has a frame to fade.
    EXPECT_FALSE(mixer.isPlaying("rainloop"));
    EXPECT_TRUE(mixer.isPlaying("birdloop"));
    mixer.advanceFrame(out.data());  // the stopped voices fade out over this frame
    mixer.advanceFrame(out.data());
    EXPECT_EQ(peakOfFrame(), 0.0f);
}

TEST_F(MixerTest, gain_zero_keeps_a_cue_playing_silently) {
    mixer.play("golfcartloop", true);
    mixer.setGain("golfcartloop", 0, 0);
    for (int f = 0; f < 3; ++f) mixer.advanceFrame(out.data());
    EXPECT_TRUE(mixer.isPlaying("golfcartloop"));
    ASSERT_EQ(mixer.playing().size(), 1u);
    EXPECT_EQ(mixer.playing()[0].gain, 0.0);
    EXPECT_EQ(peakOfFrame(), 0.0f);
    mixer.setGain("golfcartloop", 1, 0);
    mixer.advanceFrame(out.data());
    mixer.advanceFrame(out.data());
    EXPECT_GT(peakOfFrame(), 0.05f);
}

TEST_F(MixerTest, a_full_mixer_steals_the_lowest_priority_then_oldest_voice) {
    mixer.play("rainloop", true, 5);
    // One rain voice and kMaxVoices - 1 belts fill every slot.
    for (int i = 1; i < Mixer::kMaxVoices; ++i) mixer.play("beltloop", true, 10);
    // Empties the started list, so the check further down sees only what comes after.
    mixer.advanceFrame(nullptr);
    ASSERT_EQ(mixer.playing().size(), std::size_t(Mixer::kMaxVoices));

    mixer.play("putt", false, 10);  // steals the priority-5 rain
    EXPECT_FALSE(mixer.isPlaying("rainloop"));
    EXPECT_TRUE(mixer.isPlaying("putt"));

    mixer.play("lose", false, 9);  // outranked by every voice: dropped
    EXPECT_FALSE(mixer.isPlaying("lose"));
    EXPECT_EQ(mixer.startedThisFrame(), std::vector<std::string>{"putt"});

    mixer.play("hole", false, 10);  // equal priority: the oldest belt goes
    std::vector<VoiceInfo> now = mixer.playing();
    ASSERT_EQ(now.size(), std::size_t(Mixer::kMaxVoices));
    EXPECT_EQ(now.back().cue, "hole");
    int belts = 0;
    for (const VoiceInfo& v : now) belts += v.cue == "beltloop";
    // One belt made way for the hole; putt holds the slot the rain had.
    EXPECT_EQ(belts, Mixer::kMaxVoices - 2);
}

TEST_F(MixerTest, started_this_frame_lists_cues_until_the_next_frame) {
    mixer.play("putt", false);
    mixer.play("wallbounce", false);
    EXPECT_EQ(mixer.startedThisFrame(), (std::vector<std::string>{"putt", "wallbounce"}));
    mixer.advanceFrame(nullptr);
    EXPECT_TRUE(mixer.startedThisFrame().empty());
}

// Lasers play at gain 3; stacked, they overload the bus many times over. The limiter must bend
// them into (-1, 1) without wrapping: every output sample keeps the sign of the cue itself.
TEST_F(MixerTest, gain_three_stays_inside_full_scale_without_wrapping) {
    const std::vector<float> ref = mixer.renderCue("laserloopmiddle");
    const long L = mixer.lengthSamples("laserloopmiddle");
    mixer.setGain("laserloopmiddle", 3, 0);
    // The voices start together and so add up in phase, to 18 times the cue: 6 voices at gain 3.
    for (int v = 0; v < 6; ++v) mixer.play("laserloopmiddle", true);
    float loudest = 0;
    for (int f = 0; f < 120; ++f) {
        mixer.advanceFrame(out.data());
        for (int i = 0; i < kFrame; ++i) {
            // The voices loop, so the matching place in the single rendering is found modulo L.
            float s = out[2 * i], r = ref[2 * ((long(f) * kFrame + i) % L)];
            ASSERT_LT(std::fabs(s), 1.0f) << "frame " << f << " sample " << i;
            // Close to zero the sign means little, so those samples are left out.
            if (std::fabs(r) > 0.01f) {
                ASSERT_GE(s * r, 0.0f) << "frame " << f << " sample " << i;
            }
            loudest = std::max(loudest, std::fabs(s));
        }
    }
    EXPECT_GT(loudest, 0.9f);  // the stack really was driven into the limiter
}

TEST_F(MixerTest, master_volume_scales_the_output_down_to_silence) {
    mixer.play("rainloop", true);
    for (int f = 0; f < 5; ++f) mixer.advanceFrame(out.data());
    float full = peakOfFrame();
    mixer.setMasterVolume(0.5);
    mixer.advanceFrame(out.data());
    mixer.advanceFrame(out.data());
    // Half volume is tested against 0.75, since the two peaks come from different stretches of the
    // rain.
    EXPECT_LT(peakOfFrame(), 0.75f * full);
    mixer.setMasterVolume(0);
    mixer.advanceFrame(out.data());
    mixer.advanceFrame(out.data());
    EXPECT_EQ(peakOfFrame(), 0.0f);
    EXPECT_TRUE(mixer.isPlaying("rainloop"));
}

// The hum runs begin, then middle restarted whenever nothing plays, exactly as the sweeping laser
// drives it; the join must be as smooth as the hum itself.
TEST_F(MixerTest, laser_begin_hands_over_to_middle_without_a_click) {
    mixer.play("laserloopbegin", false);
    std::vector<float> left;
    int joinAt = -1;
    for (int f = 0; f < 120; ++f) {
        if (!mixer.isPlaying("laserloopbegin") && !mixer.isPlaying("laserloopmiddle")) {
            // Only the first hand-over is kept; later restarts of middle leave joinAt alone.
            if (joinAt < 0) joinAt = int(left.size());
            mixer.play("laserloopmiddle", false);
        }
        mixer.advanceFrame(out.data());
        for (int i = 0; i < kFrame; ++i) left.push_back(out[2 * i]);
    }
    // Also stops the test if no join was seen, before joinAt is used as an index.
    ASSERT_EQ(joinAt, int(mixer.lengthSamples("laserloopbegin")));
    float steady = 0;
    // Starts 2000 samples past the join so the join can't raise the limit it is held to.
    for (std::size_t i = std::size_t(joinAt) + 2000; i + 1 < left.size(); ++i)
        steady = std::max(steady, std::fabs(left[i + 1] - left[i]));
    float join = 0;
    for (int i = joinAt - 50; i < joinAt + 50; ++i) join = std::max(join, std::fabs(left[i + 1] - left[i]));
    EXPECT_LE(join, 1.2f * steady);
    // and the hum keeps its level across the join (no fade dip, no doubled tail)
    auto rms = [&](int from, int n) {
        double s = 0;
        for (int i = from; i < from + n; ++i) s += double(left[i]) * left[i];
        return std::sqrt(s / n);
    };
    EXPECT_NEAR(rms(joinAt - 2400, 2400), rms(joinAt, 2400), 0.15 * rms(joinAt, 2400));
}

TEST_F(MixerTest, every_call_naming_an_unknown_cue_throws_with_its_name) {
    // True only if the call throws a runtime_error whose text holds the name, so a call that
    // returns quietly counts as a failure.
    auto names = [&](auto call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string(e.what()).find("wallbonce") != std::string::npos;
        }
        return false;
    };
    EXPECT_FALSE(mixer.has("wallbonce"));
    EXPECT_TRUE(names([&] { mixer.play("wallbonce", false); }));
    EXPECT_TRUE(names([&] { mixer.setGain("wallbonce", 1, 0); }));
    EXPECT_TRUE(names([&] { mixer.stop("wallbonce"); }));
    EXPECT_TRUE(names([&] { (void)mixer.isPlaying("wallbonce"); }));
}

}  // namespace
}  // namespace wp
