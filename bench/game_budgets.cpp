// Whole-game budgets: start-up to the first drawn frame, and a frame of a busy hole (step, world
// and GUI drawing and composition at the default 400 x 756 window). Resident memory is reported as
// a counter after the hole has run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "app/build_game.h"
#include "core/rooms.h"
#include "platform/draw/image.h"
#include "platform/headless/runner.h"

namespace wp {
namespace {

Options benchOptions(const char* room) {
    Options o;
    o.headless = true;
    o.room = room;
    o.dataDir = (std::filesystem::temp_directory_path() / "wickputt-bench").string();
    return o;
}

void BM_StartupToFirstFrame(benchmark::State& st) {
    Image shot;
    for (auto _ : st) {
        auto game = startGame(benchOptions("Titlescreen"), buildGame);
        game->runFrame({});
        game->composeWindow(shot);
        benchmark::DoNotOptimize(shot.px.data());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// Hole10: the big cart laps the island while the ball, its trail, the HUD and the overlay draw;
// the window's picture is kept up to date as the window keeps it (the rows that changed).
// Target: 0.25 ms median.
void BM_BusyHoleFrame(benchmark::State& st) {
    auto game = startGame(benchOptions("Hole10"), buildGame);
    WindowPicture pic;
    for (int f = 0; f < 120; ++f) game->runFrame({});
    FrameInput in;
    long rows = 0;
    for (auto _ : st) {
        game->runFrame(in);
        game->updateWindow(pic);
        for (const WindowPicture::Band& b : pic.changed()) rows += b.y1 - b.y0;
        benchmark::DoNotOptimize(pic.image().px.data());
    }
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    st.counters["max_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
    st.counters["rows_changed"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyHoleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame with the window's picture composed whole, as for a screenshot.
void BM_BusyHoleFrameComposedWhole(benchmark::State& st) {
    auto game = startGame(benchOptions("Hole10"), buildGame);
    Image shot;
    for (int f = 0; f < 120; ++f) game->runFrame({});
    FrameInput in;
    for (auto _ : st) {
        game->runFrame(in);
        game->composeWindow(shot);
        benchmark::DoNotOptimize(shot.px.data());
    }
}
BENCHMARK(BM_BusyHoleFrameComposedWhole)->Unit(benchmark::kMicrosecond);

// Hole10's game as the solver's games run it, without pixels, 120 frames in.
std::unique_ptr<Game> busyHoleWithoutPixels() {
    GameOptions go;
    go.dataDir = benchOptions("Hole10").dataDir;
    go.pixels = false;
    auto game = std::make_unique<Game>(go);
    buildGame(*game);
    game->start(roomByName("Hole10"));
    for (int f = 0; f < 120; ++f) game->runFrame({});
    return game;
}

// Hole10's frame as the solver's games run it, without pixels: the cart's and the HUD's drawing
// still run, what only draws is skipped. Every putt the solver tries costs hundreds of these.
void BM_BusyHoleFrameWithoutPixels(benchmark::State& st) {
    auto game = busyHoleWithoutPixels();
    FrameInput in;
    for (auto _ : st) game->runFrame(in);
}
BENCHMARK(BM_BusyHoleFrameWithoutPixels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Putting Hole10's game back to a saved moment after 60 frames of play, as the solver does after
// every putt it tries (a fork of the game cost milliseconds instead).
void BM_BusyHoleRestoreWithoutPixels(benchmark::State& st) {
    auto game = busyHoleWithoutPixels();
    auto saved = game->snapshot();
    if (!saved) {
        st.SkipWithError("Hole10's game cannot be saved");
        return;
    }
    for (auto _ : st) {
        st.PauseTiming();
        for (int f = 0; f < 60; ++f) game->runFrame({});
        st.ResumeTiming();
        game->restore(*saved);
    }
}
BENCHMARK(BM_BusyHoleRestoreWithoutPixels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
