#pragma once
// Per-pixel blend kernels shared by the canvas and the window composer. Internal to
// the draw module: everything is inline so each drawing loop is specialised per mode.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/draw/image.h"

namespace wp::blend {

#define WP_HOT [[gnu::always_inline]] inline

// x / 255 rounded, exact for 0 … 255 × 255.
WP_HOT int div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

WP_HOT Rgba pack(int a, int r, int g, int b) {
    return (Rgba(a) << 24) | (Rgba(r) << 16) | (Rgba(g) << 8) | Rgba(b);
}

// Each kernel takes a source colour (r, g, b) with an effective alpha a in 1 … 255.
struct Normal {
    WP_HOT static void put(Rgba& d, int r, int g, int b, int a) {
        if (a == 255) {
            d = pack(255, r, g, b);
            return;
        }
        int da = int(d >> 24);
        int dr = int((d >> 16) & 255), dg = int((d >> 8) & 255), db = int(d & 255);
        if (da == 255) {
            int ia = 255 - a;
            d = pack(255, div255(r * a + dr * ia), div255(g * a + dg * ia), div255(b * a + db * ia));
        } else if (da == 0) {
            d = pack(a, r, g, b);
        } else {
            int dw = div255(da * (255 - a));
            int oa = a + dw;
            int h = oa / 2;
            d = pack(oa, (r * a + dr * dw + h) / oa, (g * a + dg * dw + h) / oa, (b * a + db * dw + h) / oa);
        }
    }
};

struct Add {
    WP_HOT static void put(Rgba& d, int r, int g, int b, int a) {
        int da = int(d >> 24);
        int dr = int((d >> 16) & 255), dg = int((d >> 8) & 255), db = int(d & 255);
        if (da == 255) {
            d = pack(255, std::min(255, dr + div255(r * a)), std::min(255, dg + div255(g * a)),
                     std::min(255, db + div255(b * a)));
        } else {
            int oa = std::min(255, da + a);
            int h = oa / 2;
            d = pack(oa, std::min(255, (dr * da + r * a + h) / oa), std::min(255, (dg * da + g * a + h) / oa),
                     std::min(255, (db * da + b * a + h) / oa));
        }
    }
};

struct Subtract {
    WP_HOT static void put(Rgba& d, int, int, int, int a) {
        int da = int(d >> 24) - a;
        d = da <= 0 ? 0 : (d & 0x00FFFFFFu) | (Rgba(da) << 24);
    }
};

struct DestAlpha {
    WP_HOT static void put(Rgba& d, int r, int g, int b, int a) {
        Rgba da = d & 0xFF000000u;
        if (!da) return;
        int ia = 255 - a;
        int dr = int((d >> 16) & 255), dg = int((d >> 8) & 255), db = int(d & 255);
        d = da | (Rgba(div255(r * a + dr * ia)) << 16) | (Rgba(div255(g * a + dg * ia)) << 8) |
            Rgba(div255(b * a + db * ia));
    }
};

// Source-over of a straight-alpha pixel onto an opaque one.
WP_HOT Rgba overOpaque(Rgba d, Rgba s) {
    int a = int(s >> 24);
    if (a == 255) return s;
    if (a == 0) return d | 0xFF000000u;
    int ia = 255 - a;
    return pack(255, div255(int((s >> 16) & 255) * a + int((d >> 16) & 255) * ia),
                div255(int((s >> 8) & 255) * a + int((d >> 8) & 255) * ia),
                div255(int(s & 255) * a + int(d & 255) * ia));
}

// Four pixels at once, in the compiler's generic vectors (SSE2 on x86-64, plain code elsewhere).
using V4 = std::uint32_t __attribute__((vector_size(16)));
using V4s = std::int32_t __attribute__((vector_size(16)));
WP_HOT V4 load4(const Rgba* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
WP_HOT void store4(Rgba* p, V4 v) { std::memcpy(p, &v, sizeof v); }
WP_HOT bool anyLane(V4 v) {
    std::uint64_t h[2];
    std::memcpy(h, &v, sizeof h);
    return (h[0] | h[1]) != 0;
}
// Whether any alpha of the 8 pixels is other than 0 and 255.
WP_HOT bool anySoft(V4 a, V4 b) { return anyLane((((a >> 24) + 1) | ((b >> 24) + 1)) & 0xFEu); }
// s where its alpha is 255, d where it is 0 (for alphas that are one or the other).
WP_HOT V4 selectOver(V4 s, V4 d) {
    const V4 m = V4(V4s(s) >> 31);
    return (s & m) | (d & ~m);
}
WP_HOT bool soft(Rgba s) { return (((s >> 24) + 1) & 0xFEu) != 0; }
WP_HOT Rgba selectOver(Rgba s, Rgba d) {
    const Rgba m = Rgba(std::int32_t(s) >> 31);
    return (s & m) | (d & ~m);
}

// Sets n pixels to c. A plain loop of 32-bit stores is several times slower than
// memset or memcpy, so the fill is seeded and then doubled by copies.
inline void fillPixels(Rgba* p, std::size_t n, Rgba c) {
    if (n == 0) return;
    const Rgba low = c & 255u;
    if (c == low * 0x01010101u) {
        std::memset(p, int(low), n * sizeof(Rgba));
        return;
    }
    std::size_t done = std::min<std::size_t>(n, 16);
    for (std::size_t i = 0; i < done; ++i) p[i] = c;
    while (done < n) {
        std::size_t k = std::min(done, n - done);
        std::memcpy(p + done, p, k * sizeof(Rgba));
        done += k;
    }
}

#undef WP_HOT

}  // namespace wp::blend
