// Engine budgets: a 10-unit segment query among 200 walls that stand still (target 0.5 us median)
// or against a large bitmap mask, a frame of 1,000 idle instances, and reading the largest save
// the game accepts.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/draw/sprite.h"
#include "platform/game.h"
#include "platform/ini.h"

namespace wp {
namespace {

struct BenchWall : Instance {
    WP_KIND(BenchWall, "benchwall", Instance)
};
struct Idle : Instance {
    WP_KIND(Idle, "idle", Instance)
    void step() override {}
};

std::unique_ptr<Game> bareGame() {
    GameOptions o;
    o.dataDir = std::filesystem::temp_directory_path().string();
    o.pixels = false;
    auto g = std::make_unique<Game>(o);
    g->setRooms({"bench"});
    g->start(0);
    return g;
}

void BM_SegmentAmong200Walls(benchmark::State& st) {
    auto g = bareGame();
    Rng r(7);
    for (int k = 0; k < 200; ++k) {
        auto* w = g->create<BenchWall>(r.real(0, 190), r.real(0, 190));
        w->shape = MaskBits::rect(r.whole(2, 12), r.whole(2, 12));
        w->anchored = true;
    }
    double x = 3.3;
    for (auto _ : st) {
        x = x > 180 ? 3.3 : x + 0.7;
        benchmark::DoNotOptimize(g->firstOnSegment(x, 100.5, x + 8, 106.5, BenchWall::kind()));
    }
}
BENCHMARK(BM_SegmentAmong200Walls)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SegmentAgainstBitmap200(benchmark::State& st) {
    auto g = bareGame();
    Sprite s;
    s.name = "bench_bitmap";
    Image img(200, 200);
    for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 200; ++i)
            if ((i / 10 + j / 10) % 2 == 0 && i % 10 == 0) img.at(i, j) = 0xFF000000;
    s.frames.push_back(img);
    auto* w = g->create<BenchWall>(0, 0);
    w->sprite = &s;
    double x = 3.3;
    for (auto _ : st) {
        x = x > 180 ? 3.3 : x + 0.7;
        benchmark::DoNotOptimize(g->firstOnSegment(x, 100.5, x + 8, 106.5, BenchWall::kind()));
    }
}
BENCHMARK(BM_SegmentAgainstBitmap200);

void BM_IdleFrame1000(benchmark::State& st) {
    auto g = bareGame();
    for (int k = 0; k < 1000; ++k) g->create<Idle>(k % 200, k / 5);
    FrameInput in;
    for (auto _ : st) g->runFrame(in);
}
BENCHMARK(BM_IdleFrame1000);

// Reading a save of the largest size the game accepts (1 MiB, some 70,000 keys): well under a
// second, since every key is looked up once.
void BM_ReadLargeSave(benchmark::State& st) {
    std::string text = "[Strokes]\n";
    for (int i = 0; text.size() < IniFile::kMaxFileBytes - 64; ++i)
        text += "stroke" + std::to_string(i) + "=" + std::to_string(i % 7) + "\n";
    for (auto _ : st) {
        IniFile ini;
        ini.parse(text);
        benchmark::DoNotOptimize(ini.read("Strokes", "stroke72", -1));
    }
}
BENCHMARK(BM_ReadLargeSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
