// One frame's drawing: 300 sprites into the 200 x 378 world, 40 texts on the 400 x 756
// GUI, both composed into the 400 x 756 window picture. Target: 0.2 ms median.
// The parts are also measured alone, to show where the time goes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw/canvas.h"
#include "platform/draw/compose.h"
#include "platform/draw/font.h"
#include "platform/draw/sprite_bank.h"

namespace {

using namespace wp;

struct Scene {
    SpriteBank bank;
    Fonts fonts;
    Image world{200, 378}, gui{400, 756}, out;
    Canvas w{world}, g{gui};
    const Sprite *ball, *rings, *square, *dot;

    Scene() {
        bank.loadAssets(WP_SOURCE_DIR "/assets");
        fonts = buildFonts(bank);
        ball = &bank.get("spr_ball");
        rings = &bank.get("spr_actualcircles");
        square = &bank.get("spr_square");
        dot = &bank.get("spr_dot");
        // 378 / 2 is 189, so the vertical offset is -89; the 378 rows then span -89 to 289, and
        // the y values drawWorld makes, -80 to 279, fall inside.
        w.setOffset(0, 100 - 378 / 2);
    }

    // 300 draws: mostly plain, some mirrored, scaled, rotated, tinted or faded, as a busy hole has.
    void drawWorld() {
        w.clear(rgba(0x07, 0xB7, 0x41));
        for (int i = 0; i < 300; ++i) {
            double x = (i * 37) % 200, y = -80 + (i * 53) % 360;
            switch (i % 10) {
                case 0:
                    w.drawSprite(*rings, i % 7, x, y, 1, 1, 0, rgba(0xFF, 0xFF, 0x9B));
                    break;
                case 1:
                    w.drawSprite(*ball, i % 4, x, y, 1, 1, i * 7.0);
                    break;
                case 2:
                    w.drawSprite(*ball, i % 4, x, y, 2, 2);
                    break;
                case 3:
                    w.drawSilhouette(*ball, 0, x, y, 1, 1, 0, rgba(0x03, 0x86, 0x72), 0.5);
                    break;
                case 4:
                    w.drawSprite(*dot, 0, x, y, -1, 1, 0, kWhite, 0.7);
                    break;
                default:
                    w.drawSprite(*square, i % 30, x, y);
                    break;
            }
        }
    }

    // 40 texts at GUI scale 2: scorecard digits, the hole line with its shadow, labels.
    void drawGui() {
        g.clear(0);
        static const std::string labels[4] = {"OUT OF STROKES!", "PAR:2", "SOUND:##ON", "TWILIGHT LABS"};
        for (int i = 0; i < 18; ++i)
            g.drawText(fonts.FONT, (36 + 16 * (i % 9)) * 2, 680 + (i < 9 ? -16 : 16),
                       std::to_string(i % 5 + 1), HAlign::Center, VAlign::Middle, rgba(0x78, 0xFF, 0x66), 1,
                       2, 2);
        for (int i = 0; i < 22; ++i) {
            const Font& f = i % 2 ? fonts.GFONT : fonts.BFONT;
            g.drawText(f, 200, 40 + i * 26, i < 2 ? "b12 c5" : labels[i % 4], HAlign::Center, VAlign::Top,
                       i % 3 ? rgba(0xFF, 0xFF, 0x9B) : rgba(0x03, 0x86, 0x72), 1, 2, 2);
        }
    }

    void compose() { composeWindow(world, g, rgba(0x07, 0xB7, 0x41), 400, 756, out); }
};

Scene& scene() {
    // Built on the first call, which each benchmark makes before its timed loop, so loading assets
    // and building fonts is not counted.
    static Scene s;
    return s;
}

void BM_DrawFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawWorld();
        s.drawGui();
        s.compose();
        benchmark::DoNotOptimize(s.out.px.data());
    }
}

void BM_WorldSprites(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawWorld();
        benchmark::DoNotOptimize(s.world.px.data());
    }
}

void BM_GuiTexts(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawGui();
        benchmark::DoNotOptimize(s.gui.px.data());
    }
}

void BM_Compose(benchmark::State& state) {
    Scene& s = scene();
    // Fills both layers once, untimed, so that composing works on a full picture.
    s.drawWorld();
    s.drawGui();
    for (auto _ : state) {
        s.compose();
        benchmark::DoNotOptimize(s.out.px.data());
    }
}

BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldSprites)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GuiTexts)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Compose)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
