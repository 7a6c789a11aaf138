#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

Sprite dotSprite() {
    Sprite s;
    s.name = "dot";
    Image img(2, 2);
    img.px = {0xFFFF0000u, 0x80FF0000u, 0, 0xFF00FF00u};
    s.frames.push_back(img);
    return s;
}

// What a frame draws: the same calls through a pass and straight onto a cleared image.
using Frame = std::function<void(Canvas&)>;

// A pass shows what drawing its calls directly shows, and says it changed the picture exactly
// when its calls differ from the last pass's, or the image was drawn on or forgotten between.
TEST(CanvasPass, shows_what_direct_drawing_shows_and_skips_only_a_repeated_pass) {
    SpriteBank bank;
    bank.add(dotSprite());
    const Sprite& dot = bank.get("dot");
    Sprite own = dotSprite();  // no bank holds it: its pixels may change between frames
    Image mask(3, 3);
    mask.px.assign(9, 0xFFFFFFFFu);
    auto scene = [&](double x, Rgba tint) {
        return [&dot, x, tint](Canvas& c) {
            c.setOffset(2, 1);
            c.drawSprite(dot, 0, x, 5, 2, 2, 0, tint);
            c.setBlend(Blend::Add);
            c.fillRect(1, 1, 6, 3, 0xFF102030u, 0.5);
            c.setBlend(Blend::Normal);
            c.setOffset(0, 0);
            c.drawLine(0, 9, 9, 0, 1.5, 0xFF0000FFu);
            c.fillCircle(5, 5, 2, 0xFFFFFF00u, 0.7);
        };
    };
    const Frame same = scene(4, kWhite), moved = scene(5, kWhite), tinted = scene(5, 0xFF00FFFFu);
    const Frame withImage = [&](Canvas& c) {
        c.fillRect(0, 0, 3, 3, 0xFF404040u);
        c.drawImage(mask, 2, 2);  // its pixels may change between frames: the pass draws directly from here
        c.drawSprite(dot, 0, 3, 3);
    };
    const Frame withOwn = [&](Canvas& c) {
        c.drawSprite(dot, 0, 1, 1);
        c.drawSprite(own, 0, 4, 4, 2, 2);
    };
    struct Step {
        Frame frame;
        bool changed;
        enum { None, DrawBetween, Forget, Repaint } before = None;
    };
    const std::vector<Step> steps = {
        {same, true},      {same, false},
        {moved, true},     {moved, false},
        {tinted, true},    {withImage, true},
        {withImage, true}, {tinted, true},
        {tinted, false},   {tinted, true, Step::DrawBetween},
        {tinted, false},   {tinted, true, Step::Forget},
        {withOwn, true},   {withOwn, true, Step::Repaint},
    };
    Image kept(12, 10), direct(12, 10);
    Canvas keptCanvas(kept), directCanvas(direct);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.before == Step::DrawBetween) keptCanvas.fillRect(8, 8, 9, 9, 0xFFABCDEFu);
        if (s.before == Step::Repaint) own.frames[0].px[0] = 0xFF0000FFu;
        if (s.before == Step::Forget) {
            kept.px[0] = 0xFF123456u;  // written behind the canvas's back
            keptCanvas.forget();
        }
        keptCanvas.beginPass(0);
        s.frame(keptCanvas);
        EXPECT_EQ(keptCanvas.endPass(), s.changed) << "step " << i;
        directCanvas.clear(0);
        s.frame(directCanvas);
        ASSERT_EQ(kept.px, direct.px) << "step " << i;
    }
}

}  // namespace
}  // namespace wp
