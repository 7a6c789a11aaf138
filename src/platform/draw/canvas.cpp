#include "platform/draw/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

#include "platform/draw/blend_ops.h"
#include "platform/draw/canvas_pass.h"
#include "platform/draw/font.h"
#include "platform/fmath.h"

namespace wp {

namespace {

using namespace blend;

// Pixel positions far off the canvas are clamped before conversion to int. std::ceil and std::floor
// are library calls on baseline x86-64: the clamped value is rounded by truncation and a compare.
int ceilInt(double v) {
    const double c = std::clamp(v, -1e8, 1e8);
    const int i = int(c);
    return i + (c > i);
}
int floorInt(double v) {
    const double c = std::clamp(v, -1e8, 1e8);
    const int i = int(c);
    return i - (c < i);
}

std::int64_t floor64(double v) {
    const std::int64_t i = std::int64_t(v);
    return i - (v < double(i));
}

int alpha8(double alpha) { return alpha >= 1 ? 255 : int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

enum Mode { kPlain, kTinted, kFlat };

// Turns a source pixel into a kernel call: the effective colour and alpha.
template <class Op, int M>
struct Paint {
    int tr, tg, tb, a8;

    // The source pixel's colour after tint or flat colour, alpha untouched.
    [[gnu::always_inline]] inline void colourOf(Rgba s, int& r, int& g, int& b) const {
        if constexpr (M == kFlat) {
            r = tr, g = tg, b = tb;
        } else if constexpr (M == kTinted) {
            r = div255(int((s >> 16) & 255) * tr), g = div255(int((s >> 8) & 255) * tg),
            b = div255(int(s & 255) * tb);
        } else {
            r = int((s >> 16) & 255), g = int((s >> 8) & 255), b = int(s & 255);
        }
    }

    // The source pixel as the kernel is given it: the colour and alpha it puts, packed (alpha 0 puts
    // nothing, whatever the colour). White and clear pixels have shortcuts that give the same.
    [[gnu::always_inline]] inline Rgba effective(Rgba s) const {
        const int sa = int(s >> 24);
        const int a = a8 == 255 ? sa : div255(sa * a8);
        if constexpr (M == kPlain) return (s & 0xFFFFFFu) | (Rgba(a) << 24);
        if constexpr (M == kTinted) {
            if (!sa) return 0;
            if (s == 0xFFFFFFFFu && a8 == 255) return pack(255, tr, tg, tb);
        }
        int r, g, b;
        colourOf(s, r, g, b);
        return pack(a, r, g, b);
    }
    // The same for four pixels.
    [[gnu::always_inline]] inline V4 effective(V4 s) const {
        auto div255v = [](V4 x) {
            x += 128;
            return (x + (x >> 8)) >> 8;
        };
        V4 a = s >> 24;
        if (a8 != 255) a = div255v(a * Rgba(a8));
        if constexpr (M == kFlat) {
            return (a << 24) | Rgba((tr << 16) | (tg << 8) | tb);
        } else if constexpr (M == kTinted) {
            if (a8 == 255) {
                // White or clear pixels only (glyphs, rings): white takes the tint as it is.
                const V4 white = V4(s == ~0u), clear = V4((s >> 24) == 0);
                if (!anyLane(~(white | clear))) return white & Rgba(pack(255, tr, tg, tb));
            }
            return (a << 24) | (div255v(((s >> 16) & 255) * Rgba(tr)) << 16) |
                   (div255v(((s >> 8) & 255) * Rgba(tg)) << 8) | div255v((s & 255) * Rgba(tb));
        } else {
            return (a << 24) | (s & 0xFFFFFFu);
        }
    }

    [[gnu::always_inline]] inline void operator()(Rgba& d, Rgba s) const {
        int sa = int(s >> 24);
        if (!sa) return;
        if constexpr (M != kPlain) {
            // White source pixels (glyphs, flashes) take the tint as it is.
            if (s == 0xFFFFFFFFu && a8 == 255) {
                Op::put(d, tr, tg, tb, 255);
                return;
            }
        }
        int a = a8 == 255 ? sa : div255(sa * a8);
        if (!a) return;
        int r, g, b;
        colourOf(s, r, g, b);
        Op::put(d, r, g, b, a);
    }
};

struct BlitArgs {
    Image* dst;
    const Image* src;
    int sl, st, sw, sh;  // source rectangle
    double ox, oy;       // origin, in source-rectangle pixels
    double x, y;         // where the origin lands, in target pixels
    double xs, ys;
    double c, s;  // cosine and sine of the angle (0 and 1 for an axis-aligned draw)
    bool rotated;
    Rgba colour;
    int a8;
    const FrameInk* ink;  // the source frame's, or null
};

// The target pixels [p0, p1) whose centres fall in the scaled source span along one axis.
// The pixels a transformed blit can touch: the bounding box of its four corners, clipped to w × h.
void drawnBox(const BlitArgs& A, int w, int h, int& x0, int& x1, int& y0, int& y1) {
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (int k = 0; k < 4; ++k) {
        double a = ((k & 1) ? A.sw - A.ox : -A.ox) * A.xs;
        double b = ((k & 2) ? A.sh - A.oy : -A.oy) * A.ys;
        double X = A.x + a * A.c + b * A.s, Y = A.y - a * A.s + b * A.c;
        minX = std::min(minX, X), maxX = std::max(maxX, X);
        minY = std::min(minY, Y), maxY = std::max(maxY, Y);
    }
    x0 = std::max(0, floorInt(minX)), x1 = std::min(w, ceilInt(maxX) + 1);
    y0 = std::max(0, floorInt(minY)), y1 = std::min(h, ceilInt(maxY) + 1);
}

void axisSpan(double pos, double org, double scale, int n, int limit, int& base, int& p0, int& p1) {
    double lo = scale > 0 ? pos - org * scale : pos + (n - org) * scale;
    double hi = scale > 0 ? pos + (n - org) * scale : pos - org * scale;
    base = ceilInt(lo - 0.5);
    p0 = std::max(0, base);
    p1 = std::min(limit, ceilInt(hi - 0.5));
}

// Source index for each target pixel along one axis of a scaled draw. The index is
// clamped into the source, so truncation serves as floor (std::floor is a library call
// on baseline x86-64).
void axisTable(std::vector<int>& tab, int p0, int p1, double pos, double org, double scale, int n) {
    tab.resize(std::size_t(std::max(0, p1 - p0)));
    const double step = 1 / scale, u0 = (p0 + 0.5 - pos) / scale + org;
    for (int p = p0; p < p1; ++p) {
        double u = std::clamp(u0 + (p - p0) * step, 0.0, double(n - 1));
        tab[std::size_t(p - p0)] = int(u);
    }
}

// Source-over of four effective pixels (alpha 0 … 255) onto four opaque ones, as Normal::put gives it.
[[gnu::always_inline]] inline V4 overOpaque4(V4 e, V4 d) {
    const V4 a = e >> 24, ia = 255 - a;
    auto channel = [&](int shift) {
        V4 x = ((e >> shift) & 255) * a + ((d >> shift) & 255) * ia + 128;
        return (x + (x >> 8)) >> 8;
    };
    return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Lane masks for the last 1 … 7 pixels of a row: kLanes + 8 - r starts r set lanes.
alignas(16) constexpr Rgba kLanes[16] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, 0, 0, 0, 0, 0, 0, 0, 0};

// Source-over of effective pixels (see Paint::effective) onto n target pixels; at(k) gives the source
// pixel of target pixel k, at4(k) those of k … k + 3. Where every alpha of 8 pixels is 0 or 255 (most
// sprites, all text) the result is a select by the alpha's top bit, without a branch per pixel. With `spare`
// the 8 pixels from the last whole block on may be read (and the target's rewritten as they are),
// so that the row's end is done as one more block with its extra lanes masked off.
template <int M, class At4>
[[gnu::always_inline]] inline void overBlock(Rgba* d, int k, int n, const Paint<Normal, M>& paint, At4 at4,
                                             V4 m0, V4 m1) {
    const V4 e0 = paint.effective(at4(k)) & m0, e1 = paint.effective(at4(k + 4)) & m1;
    if (!anySoft(e0, e1)) {
        store4(d + k, selectOver(e0, load4(d + k)));
        store4(d + k + 4, selectOver(e1, load4(d + k + 4)));
        return;
    }
    const V4 d0 = load4(d + k), d1 = load4(d + k + 4);
    if (!anyLane(~(d0 & d1) >> 24)) {
        // Onto opaque pixels (a world after its clear): the blend of Normal::put, four lanes at once.
        store4(d + k, overOpaque4(e0, d0));
        store4(d + k + 4, overOpaque4(e1, d1));
        return;
    }
    Rgba e[8];
    store4(e, e0);
    store4(e + 4, e1);
    for (int i = 0; i < 8 && k + i < n; ++i)
        if (e[i] >> 24) Normal::put(d[k + i], redOf(e[i]), greenOf(e[i]), blueOf(e[i]), int(e[i] >> 24));
}

template <int M, class At, class At4>
[[gnu::always_inline]] inline void overRow(Rgba* d, int n, bool spare, const Paint<Normal, M>& paint, At at,
                                           At4 at4) {
    const V4 all = ~V4{};
    int k = 0;
    for (; k + 8 <= n; k += 8) overBlock(d, k, n, paint, at4, all, all);
    if (k == n) return;
    if (spare) {
        overBlock(d, k, n, paint, at4, load4(kLanes + 8 - (n - k)), load4(kLanes + 12 - (n - k)));
        return;
    }
    for (; k < n; ++k) {
        const Rgba e = paint.effective(at(k));
        if (!soft(e))
            d[k] = selectOver(e, d[k]);
        else
            Normal::put(d[k], redOf(e), greenOf(e), blueOf(e), int(e >> 24));
    }
}

// For a tinted or flat draw at full opacity: the source columns of a row, up to 64, that put the one
// colour (white ones tinted, or opaque ones in the flat colour) as bits, when every other one is clear.
template <int M>
bool oneColourBits(const Rgba* s, int w, std::uint64_t& bits) {
    bits = 0;
    bool ok = true;
    for (int c = 0; c < w; ++c) {
        const Rgba a = s[c] >> 24;
        const bool on = M == kFlat ? a == 255 : s[c] == 0xFFFFFFFFu;
        ok &= on || !a;
        bits |= std::uint64_t(on) << c;
    }
    return ok;
}

// The lanes of each 4-bit value, for putting 4 pixels by their bits.
constexpr V4 kNibble[16] = {
    {0, 0, 0, 0},     {~0u, 0, 0, 0},     {0, ~0u, 0, 0},     {~0u, ~0u, 0, 0},
    {0, 0, ~0u, 0},   {~0u, 0, ~0u, 0},   {0, ~0u, ~0u, 0},   {~0u, ~0u, ~0u, 0},
    {0, 0, 0, ~0u},   {~0u, 0, 0, ~0u},   {0, ~0u, 0, ~0u},   {~0u, ~0u, 0, ~0u},
    {0, 0, ~0u, ~0u}, {~0u, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u},
};

// Whether a position is a multiple of 1/8 small enough that the scaled blit's arithmetic on it is exact.
bool exactPos(double v) {
    const double e = v * 8;
    return e > -(1 << 27) && e < (1 << 27) && e == double(std::int64_t(e));
}

// The integer scale 1, 2 or 4 of an axis whose source index is then (pixel - base) / scale exactly,
// else 0: at scale 1 the blit counts whole pixels; at 2 and 4 the position must be exact.
int exactScale(double scale, double pos, double org) {
    if (!(pos - pos == 0)) return 0;  // not finite
    if (scale == 1) return 1;
    if ((scale == 2 || scale == 4) && exactPos(pos) && org == double(int(org))) return int(scale);
    return 0;
}

// Each bit of the low 8 repeated 2 or 4 times.
constexpr auto kSpread = [] {
    struct {
        std::uint16_t two[256];
        std::uint32_t four[256];
    } t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v >> b & 1) {
                t.two[v] |= std::uint16_t(3u << (2 * b));
                t.four[v] |= 15u << (4 * b);
            }
    return t;
}();

// A bit row with every bit repeated k times (k = 1, 2, 4; the result must fit 64 bits).
std::uint64_t spreadBits(std::uint64_t bits, int k) {
    if (k == 1) return bits;
    std::uint64_t out = 0;
    if (k == 2) {
        for (int i = 0; bits; ++i, bits >>= 8) out |= std::uint64_t(kSpread.two[bits & 255]) << (16 * i);
    } else {
        for (int i = 0; bits; ++i, bits >>= 8) out |= std::uint64_t(kSpread.four[bits & 255]) << (32 * i);
    }
    return out;
}

std::uint64_t lowBits(int n) { return n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1; }

// The drawn rectangle [x0, x1) × [y0, y1) of a blit (empty when nothing could be drawn).
struct Box {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Puts colour where bit k of bits is set, on the pixels d[0 … 63]. With `spare4` the pixels up to the
// set bits' last block of 4 may be read and rewritten as they are.
[[gnu::always_inline]] inline void putBits(Rgba* d, std::uint64_t bits, bool spare4, V4 colour) {
    if (!bits) return;
    if (spare4) {
        // Each block of 4 with ink, skipping the blank ones.
        for (std::uint64_t b = bits; b;) {
            const int k = std::countr_zero(b) & ~3;
            const V4 m = kNibble[(b >> k) & 15];
            store4(d + k, (colour & m) | (load4(d + k) & ~m));
            b &= ~(std::uint64_t(15) << k);
        }
    } else {
        for (; bits; bits &= bits - 1) d[std::countr_zero(bits)] = colour[0];
    }
}

// One-colour ink put at the whole scales kx and ky (1, 2, 4): rows are the source's bit rows, of which
// the columns [shift, shift + 64) are kept where `keep` has bits. The source's top left pixel lands
// on (bx, by) and the drawn box is [x0, x1) × [y0, y1); the kept columns spread by kx fit in 64 bits.
void putInk(Image& dst, const std::uint64_t* rows, int shift, std::uint64_t keep, int kx, int ky, int bx,
            int by, int x0, int x1, int y0, int y1, Rgba colour) {
    const int n = x1 - x0, skip = x0 - bx;
    const std::uint64_t mask = lowBits(n);
    const V4 c = V4{} + (colour | 0xFF000000u);
    const Rgba* dstEnd = dst.px.data() + dst.px.size();
    const bool spare4 = dstEnd - &dst.px[std::size_t(y1 - 1) * dst.w + x0] >= ((n + 3) & ~3);
    int lastSy = -1;
    std::uint64_t bits = 0;
    for (int py = y0; py < y1; ++py) {
        const int sy = (py - by) / ky;
        if (sy != lastSy) {
            lastSy = sy;
            bits = (spreadBits((rows[sy] >> shift) & keep, kx) >> skip) & mask;
        }
        putBits(&dst.px[std::size_t(py) * dst.w + x0], bits, spare4, c);
    }
}

// An axis-aligned source-over blit, row by row. Rows of a glyph (white on clear, tinted) or of a
// silhouette at full opacity are one colour where the source has ink: those are put pixel by pixel
// from a bit row, made once per source row.
template <int M>
void normalAxisAligned(const BlitArgs& A, const Paint<Normal, M>& paint, int bx, int x0, int x1, int by,
                       int y0, int y1) {
    Image& dst = *A.dst;
    const Image& src = *A.src;
    if constexpr (M != kPlain) {
        // One-colour frames whose ink is known, at whole scales: straight from the bit rows.
        if (A.a8 == 255 && A.ink && (M == kFlat ? A.ink->opaqueOnly : A.ink->whiteOnly) && x1 - x0 <= 64) {
            const int kx = exactScale(A.xs, A.x, A.ox), ky = exactScale(A.ys, A.y, A.oy);
            if (kx && ky && A.sw * kx <= 64) {
                putInk(dst, (M == kFlat ? A.ink->opaque : A.ink->white).data() + A.st, A.sl, lowBits(A.sw),
                       kx, ky, bx, by, x0, x1, y0, y1, pack(255, paint.tr, paint.tg, paint.tb));
                return;
            }
        }
    }
    const bool unitX = A.xs == 1 || A.xs == -1, unitY = A.ys == 1 || A.ys == -1;
    static thread_local std::vector<int> cols, rows;
    const int n = x1 - x0, last = n & ~7;  // the row's last block of 8 starts at last
    if (!unitX) {
        axisTable(cols, x0, x1, A.x, A.ox, A.xs, A.sw);
        cols.resize(std::size_t(n + 8), cols.back());  // a last block may read 8 columns
    }
    if (!unitY) axisTable(rows, y0, y1, A.y, A.oy, A.ys, A.sh);
    const int* ct = cols.data();
    const Rgba *srcBegin = src.px.data(), *srcEnd = srcBegin + src.px.size();
    const Rgba* dstEnd = dst.px.data() + dst.px.size();
    // The source column of target pixel k.
    auto column = [&](int k) { return !unitX ? ct[k] : A.xs > 0 ? x0 - bx + k : A.sw - 1 + bx - x0 - k; };
    // Scaled glyphs and silhouettes repeat each source row: their bit rows pay for themselves.
    const bool bitRows = M != kPlain && A.a8 == 255 && !(unitX && unitY) && n <= 64 && A.sw <= 64;
    const V4 colour = V4{} + pack(255, paint.tr, paint.tg, paint.tb);
    const bool spare4 = dstEnd - &dst.px[std::size_t(y1 - 1) * dst.w + x0] >= ((n + 3) & ~3);
    int lastSy = -1;
    bool lastOk = false;
    std::uint64_t targetBits = 0;
    for (int py = y0; py < y1; ++py) {
        const int sy = unitY ? (A.ys > 0 ? py - by : A.sh - 1 - (py - by)) : rows[std::size_t(py - y0)];
        const Rgba* srow = &src.px[std::size_t(A.st + sy) * src.w + A.sl];
        Rgba* d = &dst.px[std::size_t(py) * dst.w + x0];
        if (bitRows) {
            if (sy != lastSy) {
                std::uint64_t bits;
                lastSy = sy;
                lastOk = oneColourBits<M>(srow, A.sw, bits);
                targetBits = 0;
                if (lastOk)
                    for (int k = 0; k < n; ++k) targetBits |= ((bits >> column(k)) & 1u) << k;
            }
            if (lastOk) {
                if (spare4) {
                    for (int k = 0; k < n; k += 4) {
                        const V4 m = kNibble[(targetBits >> k) & 15];
                        store4(d + k, (colour & m) | (load4(d + k) & ~m));
                    }
                } else {
                    for (std::uint64_t b = targetBits; b; b &= b - 1) d[std::countr_zero(b)] = colour[0];
                }
                continue;
            }
        }
        const bool spare = dstEnd - d >= last + 8;
        if (!unitX) {
            overRow(
                d, n, spare, paint, [srow, ct](int k) { return srow[ct[k]]; },
                [srow, ct](int k) {
                    return V4{srow[ct[k]], srow[ct[k + 1]], srow[ct[k + 2]], srow[ct[k + 3]]};
                });
        } else if (A.xs > 0) {
            const Rgba* s = srow + (x0 - bx);
            overRow(
                d, n, spare && srcEnd - s >= last + 8, paint, [s](int k) { return s[k]; },
                [s](int k) { return load4(s + k); });
        } else {
            const Rgba* s = srow + (A.sw - 1 + bx - x0);  // target pixel k shows s[-k]
            overRow(
                d, n, spare && s - srcBegin >= last + 7, paint, [s](int k) { return s[-k]; },
                [s](int k) {
                    const V4 v = load4(s - k - 3);
                    return V4(__builtin_shufflevector(v, v, 3, 2, 1, 0));
                });
        }
    }
}

// One row's run of a rotated source-over blit: n target pixels whose sources all lie inside, at
// fixed-point source positions (U, V) stepping by (dU, dV). Apart from the blit's set-up, so that
// the loop keeps its values in registers.
template <int M>
[[gnu::noinline]] void rotatedRun(Rgba* d, int n, const Rgba* src, std::size_t stride, std::int64_t U,
                                  std::int64_t V, std::int64_t dU, std::int64_t dV,
                                  const Paint<Normal, M>& p) {
    const Paint<Normal, M> paint = p;
    for (int k = 0; k < n; ++k, U += dU, V += dV) {
        // As overRow: opaque and clear pixels by a select, without a branch on the shape.
        const Rgba e = paint.effective(src[std::size_t(V >> 16) * stride + std::size_t(U >> 16)]);
        if (!soft(e))
            d[k] = selectOver(e, d[k]);
        else
            Normal::put(d[k], redOf(e), greenOf(e), blueOf(e), int(e >> 24));
    }
}

template <class Op, int M>
Box blitT(const BlitArgs& A) {
    Paint<Op, M> paint{redOf(A.colour), greenOf(A.colour), blueOf(A.colour), A.a8};
    Image& dst = *A.dst;
    const Image& src = *A.src;
    if (!A.rotated) {
        int bx, x0, x1, by, y0, y1;
        axisSpan(A.x, A.ox, A.xs, A.sw, dst.w, bx, x0, x1);
        axisSpan(A.y, A.oy, A.ys, A.sh, dst.h, by, y0, y1);
        if (x0 >= x1 || y0 >= y1) return {};
        if constexpr (std::is_same_v<Op, Normal>) {
            normalAxisAligned(A, paint, bx, x0, x1, by, y0, y1);
            return {x0, x1, y0, y1};
        }
        bool unitX = A.xs == 1 || A.xs == -1, unitY = A.ys == 1 || A.ys == -1;
        if (unitX && unitY) {
            // One target pixel per source pixel: walk rows directly.
            for (int py = y0; py < y1; ++py) {
                int sy = A.ys > 0 ? py - by : A.sh - 1 - (py - by);
                const Rgba* srow = &src.px[std::size_t(A.st + sy) * src.w + A.sl];
                Rgba* drow = &dst.px[std::size_t(py) * dst.w];
                if (A.xs > 0) {
                    for (int px = x0; px < x1; ++px) paint(drow[px], srow[px - bx]);
                } else {
                    const int last = A.sw - 1 + bx;
                    for (int px = x0; px < x1; ++px) paint(drow[px], srow[last - px]);
                }
            }
            return {x0, x1, y0, y1};
        }
        static thread_local std::vector<int> cols, rows;
        axisTable(cols, x0, x1, A.x, A.ox, A.xs, A.sw);
        axisTable(rows, y0, y1, A.y, A.oy, A.ys, A.sh);
        for (int py = y0; py < y1; ++py) {
            const Rgba* srow = &src.px[std::size_t(A.st + rows[std::size_t(py - y0)]) * src.w + A.sl];
            Rgba* drow = &dst.px[std::size_t(py) * dst.w];
            const int* ct = cols.data();
            for (int px = x0; px < x1; ++px) paint(drow[px], srow[ct[px - x0]]);
        }
        return {x0, x1, y0, y1};
    }
    // Rotated: bounding box of the four corners, then an inverse map per pixel centre.
    int x0, x1, y0, y1;
    drawnBox(A, dst.w, dst.h, x0, x1, y0, y1);
    if (x0 >= x1 || y0 >= y1) return {};
    constexpr double kOne = 65536.0;
    const std::int64_t W = std::int64_t(A.sw) << 16, H = std::int64_t(A.sh) << 16;
    const std::int64_t dU = floor64(A.c / A.xs * kOne);
    const std::int64_t dV = floor64(A.s / A.ys * kOne);
    // Reciprocals for the ends of each row's run: products instead of quotients are off by an ulp,
    // far inside the pixel to spare.
    const double rU = dU ? 1.0 / double(dU) : 0, rV = dV ? 1.0 / double(dV) : 0;
    // A quotient by a power of two is the product with its reciprocal, bit for bit.
    auto byScale = [](double scale) {
        int e;
        return std::frexp(std::abs(scale), &e) == 0.5 ? 1 / scale : 0.0;
    };
    const double mX = byScale(A.xs), mY = byScale(A.ys);
    const Rgba* sp = src.px.data() + std::size_t(A.st) * src.w + A.sl;
    const std::size_t sw = std::size_t(src.w);
    // First each row's run, then the runs: the rows' set-ups do not wait on one another, nor on
    // the pixels put between them.
    struct Run {
        std::int64_t U, V;
        int lo, hi;
    };
    static thread_local std::vector<Run> runs;
    runs.resize(std::size_t(y1 - y0));
    for (int py = y0; py < y1; ++py) {
        double dx = x0 + 0.5 - A.x, dy = py + 0.5 - A.y;
        const double u = dx * A.c - dy * A.s, v = dx * A.s + dy * A.c;
        std::int64_t U = floor64(((mX != 0 ? u * mX : u / A.xs) + A.ox) * kOne);
        std::int64_t V = floor64(((mY != 0 ? v * mY : v / A.ys) + A.oy) * kOne);
        // The pixels whose source lies inside the rectangle: a run, found with a pixel to spare at
        // each end and then trimmed by testing its ends.
        int lo = 0, hi = x1 - x0;
        auto inside = [&](std::int64_t f, std::int64_t df, double rdf, std::int64_t len) {
            if (df == 0) {
                if (f < 0 || f >= len) hi = lo;
                return;
            }
            double t0 = double(-f) * rdf, t1 = double(len - f) * rdf;
            if (df < 0) std::swap(t0, t1);
            lo = std::max(lo, floorInt(t0) - 1);
            hi = std::min(hi, ceilInt(t1) + 1);
        };
        if (hi > 16) {  // narrow rows are trimmed from their ends alone
            inside(U, dU, rU, W);
            inside(V, dV, rV, H);
        }
        auto in = [&](int k) {
            const std::int64_t u = U + dU * k, v = V + dV * k;
            return u >= 0 && v >= 0 && u < W && v < H;
        };
        while (lo < hi && !in(lo)) ++lo;
        while (lo < hi && !in(hi - 1)) --hi;
        runs[std::size_t(py - y0)] = {U + dU * lo, V + dV * lo, lo, hi};
    }
    for (int py = y0; py < y1; ++py) {
        auto [U, V, lo, hi] = runs[std::size_t(py - y0)];
        if (lo >= hi) continue;
        Rgba* drow = &dst.px[std::size_t(py) * dst.w];
        if constexpr (std::is_same_v<Op, Normal>) {
            rotatedRun(drow + x0 + lo, hi - lo, sp, sw, U, V, dU, dV, paint);
        } else {
            const Rgba* s0 = sp;  // local copies: the stores may not alias them
            const std::size_t stride = sw;
            for (int px = x0 + lo; px < x0 + hi; ++px, U += dU, V += dV)
                paint(drow[px], s0[std::size_t(V >> 16) * stride + std::size_t(U >> 16)]);
        }
    }
    return {x0, x1, y0, y1};
}

using BlitFn = Box (*)(const BlitArgs&);
constexpr BlitFn kBlit[4][3] = {
    {blitT<Normal, kPlain>, blitT<Normal, kTinted>, blitT<Normal, kFlat>},
    {blitT<Add, kPlain>, blitT<Add, kTinted>, blitT<Add, kFlat>},
    {blitT<Subtract, kPlain>, blitT<Subtract, kTinted>, blitT<Subtract, kFlat>},
    {blitT<DestAlpha, kPlain>, blitT<DestAlpha, kTinted>, blitT<DestAlpha, kFlat>},
};

template <class Op>
void spanT(Rgba* p, int n, Rgba colour, int a) {
    if constexpr (std::is_same_v<Op, Normal>) {
        if (a == 255) {
            fillPixels(p, std::size_t(n), colour | 0xFF000000u);
            return;
        }
    }
    int r = redOf(colour), g = greenOf(colour), b = blueOf(colour);
    for (int i = 0; i < n; ++i) Op::put(p[i], r, g, b, a);
}

using SpanFn = void (*)(Rgba*, int, Rgba, int);
constexpr SpanFn kSpan[4] = {spanT<Normal>, spanT<Add>, spanT<Subtract>, spanT<DestAlpha>};

}  // namespace

bool Canvas::keeps(const Sprite& s) {
    if (!deferring()) return false;
    if (s.held) return true;
    drawDirectFromHere();  // a sprite of its own may change its pixels under the same calls
    return false;
}

bool Canvas::tracking() const {
    return clean_ && cleanData_ == img_->px.data() && cleanW_ == img_->w && cleanH_ == img_->h;
}

bool Canvas::dirtySpan(int y, int& x0, int& x1) const {
    if (y < 0 || y >= int(dx0_.size())) return false;
    x0 = dx0_[std::size_t(y)];
    x1 = dx1_[std::size_t(y)];
    return x0 < x1;
}

void Canvas::mark(int x0, int x1, int y0, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    if (int(dx0_.size()) != img_->h) {
        clean_ = false;  // a resized image: nothing is known about it
        dx0_.assign(std::size_t(img_->h), img_->w);
        dx1_.assign(std::size_t(img_->h), 0);
    }
    for (int y = y0; y < y1; ++y) {
        int& a = dx0_[std::size_t(y)];
        int& b = dx1_[std::size_t(y)];
        a = std::min(a, x0);
        b = std::max(b, x1);
    }
}

void Canvas::restartSpans() {
    dx0_.assign(std::size_t(img_->h), img_->w);
    dx1_.assign(std::size_t(img_->h), 0);
    clean_ = false;
}

void Canvas::clear(Rgba c) {
    if (deferring()) drawDirectFromHere();
    // Only a clear to transparent is partial: a fresh image that happens to reuse the
    // old one's memory starts transparent too, so stale pixels cannot survive it.
    if (c == 0 && tracking() && cleanColour_ == 0 && int(dx0_.size()) == img_->h) {
        for (int y = 0; y < img_->h; ++y) {
            int a = dx0_[std::size_t(y)], b = dx1_[std::size_t(y)];
            if (a < b) fillPixels(&img_->px[std::size_t(y) * img_->w + a], std::size_t(b - a), c);
        }
    } else {
        fillPixels(img_->px.data(), img_->px.size(), c);
    }
    dx0_.assign(std::size_t(img_->h), img_->w);
    dx1_.assign(std::size_t(img_->h), 0);
    clean_ = true;
    cleanColour_ = c;
    cleanData_ = img_->px.data();
    cleanW_ = img_->w;
    cleanH_ = img_->h;
}

void Canvas::blitImage(const Image& img, int left, int top, int w, int h, double ox, double oy, double x,
                       double y, double xs, double ys, double angle, Rgba colour, double alpha, bool flat,
                       const FrameInk* ink, int* drawn) {
    int a8 = alpha8(alpha);
    if (!a8 || xs == 0 || ys == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    // Keep the part inside the image; a part hanging off the left or top still puts
    // its remaining pixels where they would have been.
    if (left < 0) ox += left, w += left, left = 0;
    if (top < 0) oy += top, h += top, top = 0;
    w = std::min(w, img.w - left);
    h = std::min(h, img.h - top);
    if (w <= 0 || h <= 0) return;
    BlitArgs A{img_, &img, left, top, w, h, ox, oy, x - ox_, y - oy_, xs, ys, 1, 0, false, colour, a8, ink};
    double deg = angle == 0 ? 0 : std::fmod(angle, 360.0);
    if (deg < 0) deg += 360;
    if (deg == 180) {
        A.xs = -xs, A.ys = -ys;
    } else if (deg == 90) {
        A.c = 0, A.s = 1, A.rotated = true;
    } else if (deg == 270) {
        A.c = 0, A.s = -1, A.rotated = true;
    } else if (deg != 0) {
        if (!std::isfinite(deg)) return;
        double r = deg * (std::numbers::pi / 180.0);
        A.c = fm::cos(r), A.s = fm::sin(r), A.rotated = true;
    }
    int mode = flat ? kFlat : (colour & 0xFFFFFFu) == 0xFFFFFFu ? kPlain : kTinted;
    const Box b = kBlit[int(blend_)][mode](A);
    if (!drawn) {
        mark(b.x0, b.x1, b.y0, b.y1);
    } else if (b.x0 < b.x1 && b.y0 < b.y1) {
        drawn[0] = std::min(drawn[0], b.x0), drawn[1] = std::max(drawn[1], b.x1);
        drawn[2] = std::min(drawn[2], b.y0), drawn[3] = std::max(drawn[3], b.y1);
    }
}

void Canvas::drawSprite(const Sprite& s, double frame, double x, double y, double xscale, double yscale,
                        double angleDeg, Rgba tint, double alpha) {
    if (img_->px.empty()) return;  // nothing to draw on (a game run without pixels)
    if (s.frames.empty()) return;
    if (keeps(s))
        return keep({.kind = DrawCall::Kind::Sprite,
                     .what = &s,
                     .frame = frame,
                     .x = x,
                     .y = y,
                     .xs = xscale,
                     .ys = yscale,
                     .angle = angleDeg,
                     .alpha = alpha,
                     .colour = tint});
    const Image& img = s.frame(frame);
    blitImage(img, 0, 0, img.w, img.h, s.xorig, s.yorig, x, y, xscale, yscale, angleDeg, tint, alpha, false,
              s.inkOf(img));
}

void Canvas::drawSpritePart(const Sprite& s, double frame, int left, int top, int width, int height, double x,
                            double y, double xscale, double yscale, Rgba tint, double alpha) {
    if (img_->px.empty()) return;
    if (s.frames.empty()) return;
    if (keeps(s))
        return keep({.kind = DrawCall::Kind::SpritePart,
                     .what = &s,
                     .frame = frame,
                     .x = x,
                     .y = y,
                     .xs = xscale,
                     .ys = yscale,
                     .alpha = alpha,
                     .left = left,
                     .top = top,
                     .w = width,
                     .hgt = height,
                     .colour = tint});
    const Image& img = s.frame(frame);
    blitImage(img, left, top, width, height, 0, 0, x, y, xscale, yscale, 0, tint, alpha, false, s.inkOf(img));
}

void Canvas::drawSilhouette(const Sprite& s, double frame, double x, double y, double xscale, double yscale,
                            double angleDeg, Rgba colour, double alpha) {
    if (img_->px.empty()) return;
    if (s.frames.empty()) return;
    if (keeps(s))
        return keep({.kind = DrawCall::Kind::Silhouette,
                     .what = &s,
                     .frame = frame,
                     .x = x,
                     .y = y,
                     .xs = xscale,
                     .ys = yscale,
                     .angle = angleDeg,
                     .alpha = alpha,
                     .colour = colour});
    const Image& img = s.frame(frame);
    blitImage(img, 0, 0, img.w, img.h, s.xorig, s.yorig, x, y, xscale, yscale, angleDeg, colour, alpha, true,
              s.inkOf(img));
}

void Canvas::drawImage(const Image& img, double x, double y, double xscale, double yscale, double angleDeg,
                       Rgba tint, double alpha) {
    if (img_->px.empty()) return;
    if (deferring()) drawDirectFromHere();
    blitImage(img, 0, 0, img.w, img.h, 0, 0, x, y, xscale, yscale, angleDeg, tint, alpha, false);
}

void Canvas::fillRect(double x1, double y1, double x2, double y2, Rgba colour, double alpha) {
    if (img_->px.empty()) return;
    if (deferring())
        return keep({.kind = DrawCall::Kind::FillRect,
                     .x = x1,
                     .y = y1,
                     .x2 = x2,
                     .y2 = y2,
                     .alpha = alpha,
                     .colour = colour});
    int a = alpha8(alpha);
    if (!a) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // The pixels whose centres lie in [x1, x2 + 1) × [y1, y2 + 1).
    int px0 = std::max(0, ceilInt(x1 - ox_ - 0.5)), px1 = std::min(img_->w, ceilInt(x2 - ox_ + 0.5));
    int py0 = std::max(0, ceilInt(y1 - oy_ - 0.5)), py1 = std::min(img_->h, ceilInt(y2 - oy_ + 0.5));
    if (px0 >= px1) return;
    SpanFn span = kSpan[int(blend_)];
    for (int py = py0; py < py1; ++py) span(&img_->px[std::size_t(py) * img_->w + px0], px1 - px0, colour, a);
    mark(px0, px1, py0, py1);
}

void Canvas::fillCircle(double x, double y, double r, Rgba colour, double alpha) {
    if (img_->px.empty()) return;
    if (deferring())
        return keep(
            {.kind = DrawCall::Kind::FillCircle, .x = x, .y = y, .x2 = r, .alpha = alpha, .colour = colour});
    int a = alpha8(alpha);
    if (!a || !(r > 0)) return;
    double cx = x - ox_, cy = y - oy_;
    int py0 = std::max(0, ceilInt(cy - r - 0.5)), py1 = std::min(img_->h - 1, floorInt(cy + r - 0.5));
    SpanFn span = kSpan[int(blend_)];
    for (int py = py0; py <= py1; ++py) {
        double dy = py + 0.5 - cy;
        double q = r * r - dy * dy;
        if (q < 0) continue;
        double half = std::sqrt(q);
        int px0 = std::max(0, ceilInt(cx - half - 0.5)),
            px1 = std::min(img_->w - 1, floorInt(cx + half - 0.5));
        if (px0 <= px1) span(&img_->px[std::size_t(py) * img_->w + px0], px1 - px0 + 1, colour, a);
        mark(px0, px1 + 1, py, py + 1);
    }
}

void Canvas::drawLine(double x1, double y1, double x2, double y2, double width, Rgba colour, double alpha) {
    if (img_->px.empty()) return;
    if (deferring())
        return keep({.kind = DrawCall::Kind::Line,
                     .x = x1,
                     .y = y1,
                     .x2 = x2,
                     .y2 = y2,
                     .width = width,
                     .alpha = alpha,
                     .colour = colour});
    int a = alpha8(alpha);
    double len = fm::hypot(x2 - x1, y2 - y1);
    if (!a || !(width > 0) || !(len > 0)) return;
    x1 -= ox_, x2 -= ox_, y1 -= oy_, y2 -= oy_;
    double ux = (x2 - x1) / len, uy = (y2 - y1) / len, hw = width / 2;
    double ex = std::abs(uy) * hw, ey = std::abs(ux) * hw;
    int px0 = std::max(0, floorInt(std::min(x1, x2) - ex)),
        px1 = std::min(img_->w, ceilInt(std::max(x1, x2) + ex) + 1);
    int py0 = std::max(0, floorInt(std::min(y1, y2) - ey)),
        py1 = std::min(img_->h, ceilInt(std::max(y1, y2) + ey) + 1);
    SpanFn span = kSpan[int(blend_)];
    mark(px0, px1, py0, py1);
    for (int py = py0; py < py1; ++py) {
        double dy = py + 0.5 - y1;
        Rgba* row = &img_->px[std::size_t(py) * img_->w];
        int run = -1;
        for (int px = px0; px <= px1; ++px) {
            bool in = false;
            if (px < px1) {
                double dx = px + 0.5 - x1;
                double t = dx * ux + dy * uy, n = dx * uy - dy * ux;
                in = t >= 0 && t <= len && std::abs(n) <= hw;
            }
            if (in && run < 0) run = px;
            if (!in && run >= 0) {
                span(row + run, px - run, colour, a);
                run = -1;
            }
        }
    }
}

void Canvas::fillMask(double x, double y, int w, int h, const std::uint8_t* mask, Rgba colour, double alpha) {
    if (img_->px.empty()) return;
    if (deferring()) drawDirectFromHere();
    int a8 = alpha8(alpha);
    if (!a8 || w <= 0 || h <= 0) return;
    int bx = ceilInt(x - ox_ - 0.5), by = ceilInt(y - oy_ - 0.5);
    int x0 = std::max(0, bx), x1 = std::min(img_->w, bx + w);
    int y0 = std::max(0, by), y1 = std::min(img_->h, by + h);
    int r = redOf(colour), g = greenOf(colour), b = blueOf(colour);
    mark(x0, x1, y0, y1);
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* m = mask + std::size_t(py - by) * w;
        Rgba* row = &img_->px[std::size_t(py) * img_->w];
        for (int px = x0; px < x1; ++px) {
            int cover = m[px - bx];
            if (!cover) continue;
            int a = div255(cover * a8);
            if (!a) continue;
            switch (blend_) {
                case Blend::Normal:
                    Normal::put(row[px], r, g, b, a);
                    break;
                case Blend::Add:
                    Add::put(row[px], r, g, b, a);
                    break;
                case Blend::Subtract:
                    Subtract::put(row[px], r, g, b, a);
                    break;
                case Blend::DestAlpha:
                    DestAlpha::put(row[px], r, g, b, a);
                    break;
            }
        }
    }
}

void Canvas::drawText(const Font& f, double x, double y, const std::string& text, HAlign h, VAlign v,
                      Rgba tint, double alpha, double xscale, double yscale) {
    if (img_->px.empty()) return;
    if (f.strip.frames.empty()) return;
    if (deferring())
        return keep({.kind = DrawCall::Kind::Text,
                     .h = h,
                     .v = v,
                     .what = &f,
                     .x = x,
                     .y = y,
                     .xs = xscale,
                     .ys = yscale,
                     .alpha = alpha,
                     .text = text,
                     .colour = tint});
    double top = y;
    if (v != VAlign::Top) {
        double total = textHeight(f, text) * yscale;
        top = v == VAlign::Middle ? y - total / 2 : y - total;
    }
    const int fw = f.strip.width(), fh = f.strip.height();
    // Glyphs whose ink is known, drawn at full opacity and a whole scale, go straight from their bit
    // rows. When a whole line can, it is put row by row across all its glyphs (their ink is one colour,
    // so the order of the glyphs does not matter) and marked once; the pixels are those blitImage puts.
    const bool inked = blend_ == Blend::Normal && alpha8(alpha) == 255 && fw * std::abs(xscale) <= 64;
    const Rgba colour = tint | 0xFF000000u;
    struct Placed {
        const std::uint64_t* rows;
        int bx, kx;
    };
    static thread_local std::vector<Placed> placed;
    static thread_local std::vector<std::uint64_t> bits;
    int lineNo = 0;
    forEachLine(text, [&](std::string_view line) {
        double w = lineWidth(f, line) * xscale;
        double pen = h == HAlign::Left ? x : h == HAlign::Center ? x - w / 2 : x - w;
        double ly = top + lineNo++ * f.lineHeight * yscale;
        const int ky = inked ? exactScale(yscale, ly - oy_, 0) : 0;
        const int by = ceilInt(ly - oy_ - 0.5), y0 = std::max(0, by), y1 = std::min(img_->h, by + fh * ky);
        // Where each glyph goes, while every one of them can be put from its bits.
        bool whole = ky != 0;
        int lx0 = img_->w, lx1 = 0;
        placed.clear();
        double p = pen;
        for (char c : line) {
            const Font::Glyph& g = f.glyph(c);
            if (g.frame >= 0 && whole) {
                const FrameInk* ink = f.strip.inkOf(f.strip.frames[std::size_t(g.frame)]);
                const int kx = ink && ink->whiteOnly ? exactScale(xscale, p - ox_, g.left) : 0;
                whole = kx != 0;
                const int bx = ceilInt(p - ox_ - g.left * xscale - 0.5);
                const int x0 = std::max(0, bx), x1 = std::min(img_->w, bx + fw * kx);
                if (whole && x0 < x1) {
                    placed.push_back({ink->white.data(), bx, kx});
                    lx0 = std::min(lx0, x0), lx1 = std::max(lx1, x1);
                }
            }
            p += (g.width + f.spacing) * xscale;
        }
        if (whole) {
            if (lx0 >= lx1 || y0 >= y1) return;
            const int n = lx1 - lx0, words = (n + 63) / 64;
            const std::uint64_t lastMask = lowBits(n - 64 * (words - 1)), keep = lowBits(fw);
            const V4 c = V4{} + colour;
            const Rgba* end = img_->px.data() + img_->px.size();
            const bool spare4 = end - &img_->px[std::size_t(y1 - 1) * img_->w + lx0] >= ((n + 3) & ~3);
            bits.resize(std::size_t(words));
            const bool clearRows = tracking() && cleanColour_ == 0 && int(dx0_.size()) == img_->h;
            for (int sy = (y0 - by) / ky; by + sy * ky < y1; ++sy) {
                std::fill(bits.begin(), bits.end(), 0);
                for (const Placed& g : placed) {
                    std::uint64_t b = spreadBits(g.rows[sy] & keep, g.kx);
                    int o = g.bx - lx0;
                    if (o < 0) b >>= -o, o = 0;
                    const int wi = o >> 6, sh = o & 63;
                    bits[std::size_t(wi)] |= b << sh;
                    if (sh && wi + 1 < words) bits[std::size_t(wi + 1)] |= b >> (64 - sh);
                }
                bits[std::size_t(words - 1)] &= lastMask;
                for (int py = std::max(y0, by + sy * ky); py < std::min(y1, by + (sy + 1) * ky); ++py) {
                    Rgba* d = &img_->px[std::size_t(py) * img_->w + lx0];
                    if (clearRows && (dx0_[std::size_t(py)] >= lx1 || dx1_[std::size_t(py)] <= lx0)) {
                        // Nothing drawn here since the clear to transparent: the pixels are known, so
                        // each block of 4 is stored without reading it.
                        int k = 0;
                        for (; k + 4 <= n; k += 4)
                            store4(d + k, c & kNibble[(bits[std::size_t(k >> 6)] >> (k & 63)) & 15]);
                        if (k < n)
                            for (std::uint64_t b = bits[std::size_t(k >> 6)] >> (k & 63); b; b &= b - 1)
                                d[k + std::countr_zero(b)] = colour;
                        continue;
                    }
                    for (int k = 0; k < words; ++k) putBits(d + 64 * k, bits[std::size_t(k)], spare4, c);
                }
            }
            mark(lx0, lx1, y0, y1);
            return;
        }
        int box[4] = {img_->w, 0, img_->h, 0};
        for (char c : line) {
            const Font::Glyph& g = f.glyph(c);
            if (g.frame >= 0) {
                const Image& frame = f.strip.frames[std::size_t(g.frame)];
                const FrameInk* ink = f.strip.inkOf(frame);
                blitImage(frame, 0, 0, fw, fh, g.left, 0, pen, ly, xscale, yscale, 0, tint, alpha, false, ink,
                          box);
            }
            pen += (g.width + f.spacing) * xscale;
        }
        mark(box[0], box[1], box[2], box[3]);
    });
}

}  // namespace wp
