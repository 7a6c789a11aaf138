#include "elements/mole.h"

#include <cmath>

#include "core/path_probes.h"
#include "elements/gate1.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Mole);
WP_REGISTER_KIND(Deadmole);

namespace {

constexpr int kFlashFrames = 5;
constexpr double kInFront = -200;
constexpr double kDownStep = 0.4, kDownFrames = 8;

// ---------------------------------------------------------------- art

// The mole in the first zone's colours: a round body built up of slices, its face on top.
Rgba moleColour(char c) {
    switch (c) {
        case 'k':
            return 0xFF038672u;
        case 'g':
            return 0xFF07B741u;
        case 'l':
            return 0xFF78FF66u;
        case 'w':
            return 0xFFFFFF9Bu;
        default:
            return 0;
    }
}

Image fromRows(const char* const* rows, int h) {
    int w = int(std::char_traits<char>::length(rows[0]));
    Image img(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) img.at(i, j) = moleColour(rows[j][i]);
    return img;
}

// One slice of the body, seen from above: 12 × 5, origin at its centre. Stacked, the front rows
// of the slices make the body's side with its pale belly, and its outline at both ends.
// clang-format off
constexpr const char* kSlice[] = {
    "..kkkkkkkk..",
    ".kllggggggk.",
    "kggggggggggk",
    "kggggggggggk",
    "kgglwwwlggkk",
};
// clang-format on
constexpr int kSliceOx = 6, kSliceOy = 2;

// The face: eyes, snout, nose and teeth; its origin sits on top of the body.
// clang-format off
constexpr const char* kFace[] = {
    "...kkkkkkk...",
    "..kgggggggk..",
    ".kgggggggggk.",
    ".kgwkgggwkgk.",
    "kggkkgggkkggk",
    "kggggwwwggggk",
    "kgggwwkwwgggk",
    ".kggwwwwwggk.",
    ".kllgwkwgllk.",
    "..kkgggggkk..",
    "....kkkkk....",
};
// clang-format on
constexpr int kFaceOx = 6, kFaceOy = 8;

Image sliceImage() { return fromRows(kSlice, 5); }
Image faceImage() { return fromRows(kFace, 11); }

void stamp(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (alphaOf(src.at(i, j)) != 0) art::put(dst, x + i, y + j, src.at(i, j));
}

// The whole mole at full height as its stack draws it, and the same sinking into its hole.
constexpr int kBigW = 17, kBigH = 25, kBigOx = 8, kBigOy = 20;
constexpr int kGround = kBigOy + kSliceOy;  // the lowest row of the standing mole

Image wholeMole() {
    Image img = art::blank(kBigW, kBigH);
    Image slice = sliceImage(), face = faceImage();
    for (int k = 0; k < 10; ++k) stamp(img, slice, kBigOx - kSliceOx, kBigOy - k - kSliceOy);
    stamp(img, face, kBigOx - kFaceOx, kBigOy - 10 - kFaceOy);
    return img;
}

// Earth thrown up on both sides of the hole: a mound that rises while the mole goes down and
// settles as it vanishes.
void earth(Image& img, int k) {
    static const int heights[9] = {0, 1, 2, 3, 3, 3, 2, 2, 1};
    int h = heights[k];
    for (int side : {-1, 1})
        for (int w = 0; w < 3; ++w)
            for (int j = 0; j < h - (w == 2 ? 1 : 0); ++j)
                art::put(img, kBigOx + side * (5 + w), kGround - j, j == h - 1 ? 0xFF78FF66u : 0xFF07B741u);
}

Image sinking(int k) {
    Image m = wholeMole();
    Image img = art::blank(kBigW, kBigH);
    // Each frame takes it an eighth of its height further down; what is below ground is hidden.
    int d = int(std::lround(k * 22.0 / kDownFrames));
    for (int j = 0; j <= kGround; ++j)
        for (int i = 0; i < kBigW; ++i)
            if (j - d >= 0) img.at(i, j) = m.at(i, j - d);
    if (k > 0) earth(img, k);
    art::outline(img, 0xFF038672u);
    return img;
}

const bool generators = [] {
    registerSpriteGenerator("spr_mole",
                            [] { return art::sprite("spr_mole", kSliceOx, kSliceOy, {sliceImage()}); });
    registerSpriteGenerator("spr_moleface",
                            [] { return art::sprite("spr_moleface", kFaceOx, kFaceOy, {faceImage()}); });
    registerSpriteGenerator("spr_bigmole", [] {
        std::vector<Image> frames;
        for (int k = 0; k <= int(kDownFrames); ++k) frames.push_back(sinking(k));
        return art::sprite("spr_bigmole", kBigOx, kBigOy, std::move(frames));
    });
    return true;
}();

// ---------------------------------------------------------------- the ball's whack

}  // namespace

void whackMoles(const PathProbes& p) {
    if (p.mole && p.mole->up == 1) whackMole(*p.mole);
}

void Mole::holdDown() {
    up = upbefore = 0;
    whiten = hit = 0;
    yf = 10;
    xscale = yscale = 1;
    xscalespd = yscalespd = 0;
    scalek1 = scalek2 = 0.2;
    x = xstart;
    y = ystart;
}

void whackMole(Mole& mole) {
    mole.whiten = 1;
    mole.timers[0] = kFlashFrames;
    mole.hit = 1;
    mole.g->cues().play("molewhack"_cue, false, 10);
}

void Mole::create() {
    sprite = &g->sprite("spr_mole"_sprite);
    frame_speed = 0;
    depth = kInFront;
}

void Mole::timer(int n) {
    if (n != 0) return;
    whiten = 0;
    x += kOffCourseX;
}

void Mole::lateStep() {
    drawnHeight = x == xstart && up == 1 ? yf * xscale : -1;
    if (hit == 0 && whiten == 0) x = up == 1 ? xstart : kOffCourseX;
    wobble();
    if (upbefore == 1 && up == 0 && hit == 0) g->create<Deadmole>(xstart, y);
    upbefore = up;
    depth = kInFront;
}

void Mole::draw() const {
    if (drawnHeight < 0 || !sprite) return;
    Canvas& c = g->canvas();
    double height = drawnHeight;
    const Sprite& face = g->sprite("spr_moleface"_sprite);
    for (int k = 0; k < height; ++k) {
        if (whiten == 1)
            drawFlash(c, *sprite, 0, xstart, y - k);
        else
            c.drawSprite(*sprite, 0, xstart, y - k);
    }
    if (whiten == 1)
        drawFlash(c, face, 0, xstart, y - height);
    else
        c.drawSprite(face, 0, xstart, y - height);
}

void Mole::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("up", up);
    v.field("upbefore", upbefore);
    v.field("hit", hit);
    v.field("whiten", whiten);
    v.field("yf", yf);
    squashFields(v);
}

void Deadmole::create() {
    sprite = &g->sprite("spr_bigmole"_sprite);
    frame_speed = 0;
    depth = kInFront;
}

void Deadmole::lateStep() {
    f += kDownStep;
    if (f > kDownFrames) g->destroy(this);
}

void Deadmole::draw() const {
    if (f > kDownFrames) return;
    if (sprite) g->canvas().drawSprite(*sprite, f, x, y);
}

void Deadmole::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("f", f);
}

}  // namespace wp
