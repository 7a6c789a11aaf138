// Mixing budget: 32 voices at 48 kHz within 2 % of one core, i.e. 333 us per second of audio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/sound/mixer.h"

namespace {

const char* const kCues[] = {"rainloop",        "beltloop",     "birdloop",       "golfcartloop",
                             "laserloopmiddle", "pyramidlight", "movecursor",     "victorychimes",
                             "thunder1",        "holeinone",    "pyramidliftoff", "lose"};

// One iteration is one second of the game's sound: 60 frames.
void BM_Mix32Voices(benchmark::State& state) {
    wp::Mixer m(WP_SOURCE_DIR "/assets");
    for (int i = 0; i < wp::Mixer::kMaxVoices; ++i) m.play(kCues[i % std::size(kCues)], true);
    m.setGain("laserloopmiddle", 3, 0);
    std::vector<float> out(2 * wp::Mixer::kSamplesPerFrame);
    m.advanceFrame(out.data());  // renders each cue once, outside the timing
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) m.advanceFrame(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(m.playing().size());
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);

// A song is synthesized as it plays; one second of song4 with its night layer.
void BM_StreamSongAndLayer(benchmark::State& state) {
    wp::Mixer m(WP_SOURCE_DIR "/assets");
    m.play("song4", true);
    m.play("song4d", true);
    std::vector<float> out(2 * wp::Mixer::kSamplesPerFrame);
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) m.advanceFrame(out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_StreamSongAndLayer)->Unit(benchmark::kMicrosecond);

// Whole rendering of the longest song (42.7 s), as the export does it.
void BM_RenderWholeSong(benchmark::State& state) {
    wp::Mixer m(WP_SOURCE_DIR "/assets");
    for (auto _ : state) benchmark::DoNotOptimize(m.renderCue("song3").data());
}
BENCHMARK(BM_RenderWholeSong)->Unit(benchmark::kMillisecond);

// The first play of an effect synthesizes it within that frame: the longest effect.
void BM_FirstPlayOfLongestEffect(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        wp::Mixer m(WP_SOURCE_DIR "/assets");
        std::vector<float> out(2 * wp::Mixer::kSamplesPerFrame);
        m.play("victorychimes", false);
        state.ResumeTiming();
        m.advanceFrame(out.data());
    }
}
BENCHMARK(BM_FirstPlayOfLongestEffect)->Unit(benchmark::kMillisecond);

void BM_ConstructMixer(benchmark::State& state) {
    for (auto _ : state) {
        wp::Mixer m(WP_SOURCE_DIR "/assets");
        benchmark::DoNotOptimize(&m);
    }
}
BENCHMARK(BM_ConstructMixer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
