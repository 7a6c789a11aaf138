// Deferred drawing passes: a picture drawn afresh each frame (the GUI) is drawn only when its
// calls differ from the last frame's.
#include "platform/draw/canvas_pass.h"

#include <utility>

#include "platform/draw/font.h"

namespace wp {

// Between beginPass() and endPass(), drawing calls pile up in a list, each with the offset and
// blend of its moment. endPass() compares that list with the previous one and either leaves the
// image alone or clears it and replays the list through the ordinary drawing methods. A pass that
// turns direct midway gives up the comparison, so the next pass is drawn in full.
Canvas::Canvas(Image& target) : img_(&target) {}
Canvas::~Canvas() = default;

void Canvas::beginPass(Rgba clearTo) {
    if (!pass_) pass_ = std::make_unique<Pass>();
    Pass& p = *pass_;
    p.open = true;
    p.direct = false;
    p.clearTo = clearTo;
    // Only the new list is emptied; last, lastClear and held survive for endPass() to compare
    // with.
    p.calls.clear();
}

bool Canvas::endPass() {
    if (!pass_ || !pass_->open) return true;
    Pass& p = *pass_;
    // Closed before the replay, so that deferring() lets the replayed calls draw instead of
    // keeping them again.
    p.open = false;
    if (p.direct) {
        p.last.clear();
        return true;
    }
    // Order counts, and a NaN among a call's numbers never compares equal, so such a pass is
    // redrawn.
    if (p.held && tracking() && p.lastClear == p.clearTo && p.calls == p.last) return false;
    clear(p.clearTo);
    replay(p.calls);
    std::swap(p.calls, p.last);
    p.calls.clear();
    p.lastClear = p.clearTo;
    // Set after the replay, since deferring() resets it for calls drawn outside a kept pass.
    p.held = true;
    return true;
}

bool Canvas::deferring() {
    if (!pass_) return false;
    if (pass_->open && !pass_->direct) return true;
    pass_->held = false;  // drawn on outside a kept pass: the picture is no longer the last pass's
    return false;
}

void Canvas::keep(DrawCall&& call) {
    call.blend = blend_;
    call.ox = ox_;
    call.oy = oy_;
    pass_->calls.push_back(std::move(call));
}

void Canvas::drawDirectFromHere() {
    Pass& p = *pass_;
    // Must precede the replay, or the replayed calls would be appended to the list being walked.
    p.direct = true;
    p.held = false;
    clear(p.clearTo);
    replay(p.calls);
    p.calls.clear();
}

void Canvas::replay(const std::vector<DrawCall>& calls) {
    const double ox = ox_, oy = oy_;
    const Blend blend = blend_;
    using K = DrawCall::Kind;
    for (const DrawCall& c : calls) {
        ox_ = c.ox, oy_ = c.oy, blend_ = c.blend;
        const Sprite* s = static_cast<const Sprite*>(c.what);
        switch (c.kind) {
            case K::Sprite:
                drawSprite(*s, c.frame, c.x, c.y, c.xs, c.ys, c.angle, c.colour, c.alpha);
                break;
            case K::SpritePart:
                drawSpritePart(*s, c.frame, c.left, c.top, c.w, c.hgt, c.x, c.y, c.xs, c.ys, c.colour,
                               c.alpha);
                break;
            case K::Silhouette:
                drawSilhouette(*s, c.frame, c.x, c.y, c.xs, c.ys, c.angle, c.colour, c.alpha);
                break;
            case K::FillRect:
                fillRect(c.x, c.y, c.x2, c.y2, c.colour, c.alpha);
                break;
            case K::FillCircle:
                fillCircle(c.x, c.y, c.x2, c.colour, c.alpha);
                break;
            case K::Line:
                drawLine(c.x, c.y, c.x2, c.y2, c.width, c.colour, c.alpha);
                break;
            case K::Text:
                drawText(*static_cast<const Font*>(c.what), c.x, c.y, c.text, c.h, c.v, c.colour, c.alpha,
                         c.xs, c.ys);
                break;
        }
    }
    ox_ = ox, oy_ = oy, blend_ = blend;
}

}  // namespace wp
