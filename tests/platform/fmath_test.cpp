// The game's own maths functions: near the C library's results everywhere the game uses them and
// beyond, the special values the C standard gives, no steps at the seams between their pieces, and
// bit-identical results on every machine (a pinned hash of many results).
#include "platform/fmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace wp {
namespace {

// These three serve as inputs and as wanted results throughout. kNaN can only be compared through
// ulps() or std::isnan, since NaN is unequal even to itself.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Distance in representable doubles (0: identical, NaN equals NaN).
std::uint64_t ulps(double a, double b) {
    // NaN has no place in the ordering below, so it is settled first: two NaNs match, and one NaN
    // against a number gives the largest distance, which fails every bound used here.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : ~0ull;
    // A double's bits, read as a signed integer, count upwards for positive values but run
    // backwards for negative ones. Subtracting those from the minimum turns them round: the
    // smallest negative subnormal has the bits min + 1 and so gets the key -1, one step below
    // zero.
    auto key = [](double v) {
        auto u = std::bit_cast<std::int64_t>(v);
        return u < 0 ? std::numeric_limits<std::int64_t>::min() - u : u;  // ordered like the values
    };
    std::int64_t d = key(a) - key(b);
    return std::uint64_t(d < 0 ? -d : d);
}

// A fixed spread of inputs: a simple generator, so the cases are the same everywhere.
struct Inputs {
    // Each new Inputs starts from this same state, so its values depend only on the order of the
    // calls made on it.
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    double unit() {
        // The unsigned arithmetic wraps modulo 2^64, which the language defines and the generator
        // relies on.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits fit a double's significand and the scaling by 2^-53 is exact, so the
        // result is at least 0 and below 1 without any rounding.
        return double(s >> 11) * 0x1p-53;
    }
    double in(double a, double b) { return a + (b - a) * unit(); }
    // Spread evenly over the powers of two from a's to b's (built exactly, without the C library).
    double logIn(double a, double b) {
        // With a = 1 and b = 10 the exponents are 0 and 3, so e is drawn evenly from 0, 1, 2 and
        // 3. The interval is thereby widened to whole powers of two: this example yields values up
        // to nearly 16, past b. std::ilogb gives the true exponent of a subnormal too, -1074 for
        // 4e-324.
        int lo = std::ilogb(a), hi = std::ilogb(b);
        int e = lo + int(unit() * (hi - lo + 1));
        // This is the second draw of the call, after the one for the exponent. Scaling by a power
        // of two rounds only when the result is subnormal.
        return std::ldexp(1 + unit(), e);
    }
};

// One row of the comparison. Both functions take two arguments so that unary and binary ones can
// share a loop, and bound is the largest distance in ulps still accepted.
struct Range {
    std::string name;
    std::function<double(double, double)> fm, lib;
    std::function<double(Inputs&)> x, y;
    std::uint64_t bound;
};

TEST(Fmath, results_stay_within_a_few_ulp_of_the_c_library) {
    auto deg = [](Inputs& r) { return r.in(-7200, 7200) * kPi / 180; };
    auto one = [](Inputs&) { return 1.0; };
    auto unary = [](double (*f)(double)) { return [f](double x, double) { return f(x); }; };
    auto binary = [](double (*f)(double, double)) { return [f](double x, double y) { return f(x, y); }; };
    double (*sinL)(double) = std::sin, (*cosL)(double) = std::cos, (*tanL)(double) = std::tan;
    double (*expL)(double) = std::exp, (*exp2L)(double) = std::exp2, (*logL)(double) = std::log;
    double (*log2L)(double) = std::log2;
    double (*atan2L)(double, double) = std::atan2, (*hypotL)(double, double) = std::hypot;
    double (*powL)(double, double) = std::pow;
    const std::vector<Range> ranges = {
        {"sin of degrees", unary(fm::sin), unary(sinL), deg, one, 1},
        {"cos of degrees", unary(fm::cos), unary(cosL), deg, one, 1},
        {"sin, wide", unary(fm::sin), unary(sinL),
         [](Inputs& r) { return r.logIn(1e-9, 1e300) * (r.unit() < 0.5 ? -1 : 1); }, one, 1},
        {"cos, wide", unary(fm::cos), unary(cosL), [](Inputs& r) { return r.logIn(1e-9, 1e300); }, one, 1},
        {"tan", unary(fm::tan), unary(tanL), [](Inputs& r) { return r.in(-1.6, 1.6); }, one, 2},
        {"atan2 of aims", binary(fm::atan2), binary(atan2L), [](Inputs& r) { return r.in(-200, 200); },
         [](Inputs& r) { return r.in(-200, 200); }, 1},
        {"atan2, wide", binary(fm::atan2), binary(atan2L),
         [](Inputs& r) { return r.logIn(1e-300, 1e300) * (r.unit() < 0.5 ? -1 : 1); },
         [](Inputs& r) { return r.logIn(1e-300, 1e300) * (r.unit() < 0.5 ? -1 : 1); }, 1},
        {"hypot", binary(fm::hypot), binary(hypotL), [](Inputs& r) { return r.logIn(1e-300, 1e300); },
         [](Inputs& r) { return r.logIn(1e-300, 1e300) * (r.unit() < 0.5 ? -1 : 1); }, 1},
        {"exp", unary(fm::exp), unary(expL), [](Inputs& r) { return r.in(-745, 709.7); }, one, 1},
        {"exp of envelopes", unary(fm::exp), unary(expL), [](Inputs& r) { return -r.in(0, 12); }, one, 1},
        {"exp2 of semitones", unary(fm::exp2), unary(exp2L), [](Inputs& r) { return r.in(-60, 60) / 12; },
         one, 1},
        {"exp2, wide", unary(fm::exp2), unary(exp2L), [](Inputs& r) { return r.in(-1074, 1023.9); }, one, 1},
        {"log", unary(fm::log), unary(logL), [](Inputs& r) { return r.logIn(4e-324, 1.7e308); }, one, 1},
        {"log near 1", unary(fm::log), unary(logL), [](Inputs& r) { return r.in(0.7, 1.45); }, one, 1},
        {"log2", unary(fm::log2), unary(log2L), [](Inputs& r) { return r.logIn(1e-300, 1e300); }, one, 1},
        {"pow, fourth roots of speeds", binary(fm::pow), binary(powL), [](Inputs& r) { return r.in(0, 200); },
         [](Inputs&) { return 0.25; }, 1},
        {"pow of two, pitches", binary(fm::pow), binary(powL), [](Inputs&) { return 2.0; },
         [](Inputs& r) { return r.in(-60, 60) / 12; }, 1},
        {"pow of ten, decibels", binary(fm::pow), binary(powL), [](Inputs&) { return 10.0; },
         [](Inputs& r) { return r.in(-60, 20) / 20; }, 1},
        {"pow, wide", binary(fm::pow), binary(powL), [](Inputs& r) { return r.logIn(1e-10, 1e10); },
         [](Inputs& r) { return r.in(-30, 30); }, 1},
    };
    for (const Range& c : ranges) {
        Inputs r;
        std::uint64_t worst = 0;
        double wx = 0, wy = 0;
        for (int i = 0; i < 20000; ++i) {
            double x = c.x(r), y = c.y(r);
            std::uint64_t d = ulps(c.fm(x, y), c.lib(x, y));
            if (d > worst) worst = d, wx = x, wy = y;
        }
        EXPECT_LE(worst, c.bound) << c.name << " at " << wx << ", " << wy;
    }
}

// Exact results: C's special values, signed zeros and quadrants, and the cases the game relies on.
TEST(Fmath, special_values_come_out_exact) {
    struct Case {
        const char* what;
        double got, want;
    };
    const double pi = kPi, half = kPi / 2, quarter = kPi / 4, threeQuarters = 3 * kPi / 4;
    const double minSub = std::numeric_limits<double>::denorm_min();
    const Case cases[] = {
        {"sin +0", fm::sin(0.0), 0.0},
        {"sin -0", fm::sin(-0.0), -0.0},
        {"sin inf", fm::sin(kInf), kNaN},
        {"sin nan", fm::sin(kNaN), kNaN},
        {"sin tiny", fm::sin(1e-300), 1e-300},
        {"cos -0", fm::cos(-0.0), 1.0},
        {"cos -inf", fm::cos(-kInf), kNaN},
        {"tan -0", fm::tan(-0.0), -0.0},
        {"tan nan", fm::tan(kNaN), kNaN},

        {"atan2 +0,+0", fm::atan2(0.0, 0.0), 0.0},
        {"atan2 -0,+0", fm::atan2(-0.0, 0.0), -0.0},
        {"atan2 +0,-0", fm::atan2(0.0, -0.0), pi},
        {"atan2 -0,-0", fm::atan2(-0.0, -0.0), -pi},
        {"atan2 +0,-1", fm::atan2(0.0, -1.0), pi},
        {"atan2 -0,-1", fm::atan2(-0.0, -1.0), -pi},
        {"atan2 -0,1", fm::atan2(-0.0, 1.0), -0.0},
        {"atan2 1,-0", fm::atan2(1.0, -0.0), half},
        {"atan2 -1,0", fm::atan2(-1.0, 0.0), -half},
        {"atan2 1,1", fm::atan2(1.0, 1.0), quarter},
        {"atan2 1,-1", fm::atan2(1.0, -1.0), threeQuarters},
        {"atan2 -1,-1", fm::atan2(-1.0, -1.0), -threeQuarters},
        {"atan2 -1,1", fm::atan2(-1.0, 1.0), -quarter},
        {"atan2 1,-inf", fm::atan2(1.0, -kInf), pi},
        {"atan2 -1,inf", fm::atan2(-1.0, kInf), -0.0},
        {"atan2 inf,inf", fm::atan2(kInf, kInf), quarter},
        {"atan2 -inf,-inf", fm::atan2(-kInf, -kInf), -threeQuarters},
        {"atan2 inf,1", fm::atan2(kInf, 1.0), half},
        {"atan2 nan,1", fm::atan2(kNaN, 1.0), kNaN},
        {"atan2 1e300,1e-300", fm::atan2(1e300, 1e-300), half},
        {"atan2 1e-300,-1e300", fm::atan2(1e-300, -1e300), pi},

        {"hypot 3,4", fm::hypot(3.0, -4.0), 5.0},
        {"hypot -0,-0", fm::hypot(-0.0, -0.0), 0.0},
        {"hypot inf,nan", fm::hypot(kInf, kNaN), kInf},
        {"hypot nan,-inf", fm::hypot(kNaN, -kInf), kInf},
        {"hypot nan,1", fm::hypot(kNaN, 1.0), kNaN},
        {"hypot max,max", fm::hypot(1e308, 1e308), std::hypot(1e308, 1e308)},
        {"hypot sub,sub", fm::hypot(3 * minSub, 4 * minSub), 5 * minSub},
        {"hypot 1e300,1", fm::hypot(1e300, 1.0), 1e300},

        {"exp 0", fm::exp(0.0), 1.0},
        {"exp -0", fm::exp(-0.0), 1.0},
        {"exp inf", fm::exp(kInf), kInf},
        {"exp -inf", fm::exp(-kInf), 0.0},
        {"exp nan", fm::exp(kNaN), kNaN},
        {"exp 710", fm::exp(710.0), kInf},
        {"exp -746", fm::exp(-746.0), 0.0},
        {"exp -745", fm::exp(-745.0), std::exp(-745.0)},
        {"exp2 10", fm::exp2(10.0), 1024.0},
        {"exp2 -1074", fm::exp2(-1074.0), minSub},
        {"exp2 1024", fm::exp2(1024.0), kInf},
        {"exp2 -inf", fm::exp2(-kInf), 0.0},

        {"log 1", fm::log(1.0), 0.0},
        {"log +0", fm::log(0.0), -kInf},
        {"log -0", fm::log(-0.0), -kInf},
        {"log -1", fm::log(-1.0), kNaN},
        {"log inf", fm::log(kInf), kInf},
        {"log nan", fm::log(kNaN), kNaN},
        {"log min subnormal", fm::log(minSub), std::log(minSub)},
        {"log2 1", fm::log2(1.0), 0.0},
        {"log2 2^-1074", fm::log2(minSub), -1074.0},
        {"log2 2^1000", fm::log2(0x1p1000), 1000.0},
        {"log2 -2", fm::log2(-2.0), kNaN},

        {"pow nan,0", fm::pow(kNaN, 0.0), 1.0},
        {"pow 1,nan", fm::pow(1.0, kNaN), 1.0},
        {"pow -1,inf", fm::pow(-1.0, kInf), 1.0},
        {"pow -1,-inf", fm::pow(-1.0, -kInf), 1.0},
        {"pow nan,1", fm::pow(kNaN, 1.0), kNaN},
        {"pow 2,nan", fm::pow(2.0, kNaN), kNaN},
        {"pow -2,3", fm::pow(-2.0, 3.0), -8.0},
        {"pow -2,2", fm::pow(-2.0, 2.0), 4.0},
        {"pow -2,-3", fm::pow(-2.0, -3.0), -0.125},
        {"pow -2,0.5", fm::pow(-2.0, 0.5), kNaN},
        {"pow -3,2^60", fm::pow(-3.0, 0x1p60), kInf},
        {"pow -0.5,2^60+", fm::pow(-0.5, 0x1p60), 0.0},
        {"pow -0,3", fm::pow(-0.0, 3.0), -0.0},
        {"pow -0,-3", fm::pow(-0.0, -3.0), -kInf},
        {"pow -0,2", fm::pow(-0.0, 2.0), 0.0},
        {"pow -0,-0.5", fm::pow(-0.0, -0.5), kInf},
        {"pow +0,-2", fm::pow(0.0, -2.0), kInf},
        {"pow -inf,3", fm::pow(-kInf, 3.0), -kInf},
        {"pow -inf,-3", fm::pow(-kInf, -3.0), -0.0},
        {"pow -inf,2", fm::pow(-kInf, 2.0), kInf},
        {"pow inf,-1", fm::pow(kInf, -1.0), 0.0},
        {"pow 0.5,inf", fm::pow(0.5, kInf), 0.0},
        {"pow 0.5,-inf", fm::pow(0.5, -kInf), kInf},
        {"pow 2,-inf", fm::pow(2.0, -kInf), 0.0},
        {"pow 2,1024", fm::pow(2.0, 1024.0), kInf},
        {"pow 2,-1074", fm::pow(2.0, -1074.0), minSub},
        {"pow 16,0.25", fm::pow(16.0, 0.25), 2.0},
        {"pow 10,2", fm::pow(10.0, 2.0), 100.0},
        {"pow 10,-1", fm::pow(10.0, -1.0), 0.1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ulps(c.got, c.want), 0u) << c.what << ": " << c.got << ", want " << c.want
                                           << (std::signbit(c.got) != std::signbit(c.want) ? " (sign)" : "");
    // Whole powers of two both ways.
    for (int n = -1074; n <= 1023; ++n) {
        double p = std::ldexp(1.0, n);
        ASSERT_EQ(fm::exp2(double(n)), p) << n;
        ASSERT_EQ(fm::pow(2.0, double(n)), p) << n;
        ASSERT_EQ(fm::log2(p), double(n)) << n;
    }
}

// Turns in degrees: the quarter turns exact in every lap, either way round; other angles as the
// radian functions give them.
TEST(Fmath, degree_turns_are_exact_at_the_quarters) {
    const struct {
        double deg, s, c;
    } quarters[] = {
        {0, 0, 1},    {90, 1, 0},    {180, 0, -1}, {270, -1, 0}, {360, 0, 1},  {450, 1, 0},
        {-90, -1, 0}, {-180, 0, -1}, {-270, 1, 0}, {-360, 0, 1}, {-0.0, 0, 1}, {720 + 270, -1, 0},
    };
    for (const auto& q : quarters) {
        double s = 7, c = 7;
        fm::sinCosDegrees(q.deg, s, c);
        EXPECT_EQ(s, q.s) << q.deg;
        EXPECT_EQ(c, q.c) << q.deg;
    }
    for (double deg : {30.0, 45.0, 137.5, 359.0}) {
        double s, c;
        fm::sinCosDegrees(deg, s, c);
        EXPECT_EQ(s, fm::sin(deg * kPi / 180.0)) << deg;
        EXPECT_EQ(c, fm::cos(deg * kPi / 180.0)) << deg;
        fm::sinCosDegrees(deg - 360.0, s, c);
        EXPECT_EQ(s, fm::sin(deg * kPi / 180.0)) << deg - 360.0;
    }
}

// Each function is put together from pieces (quarter turns, table points, reduction steps); a
// fault at a seam shows as a step against the direction the function goes.
TEST(Fmath, no_steps_at_the_seams) {
    struct Seam {
        const char* what;
        std::function<double(double)> f;
        double at;
        int direction;  // +1 increasing there, -1 decreasing
    };
    std::vector<Seam> seams = {
        {"sin at pi/4", fm::sin, kPi / 4, 1},
        {"cos at pi/4", fm::cos, kPi / 4, -1},
        {"sin at 3pi/4", fm::sin, 3 * kPi / 4, -1},
        {"cos at -3pi/4", fm::cos, -3 * kPi / 4, 1},
        {"sin at 2^20", fm::sin, 0x1p20, 1},
        {"tan at pi/4", fm::tan, kPi / 4, 1},
        {"exp at log(2)/2", fm::exp, std::log(2.0) / 2, 1},
        {"exp at -log(2)*3/2", fm::exp, -1.5 * std::log(2.0), 1},
        {"log at sqrt(2)", fm::log, std::sqrt(2.0), 1},
        {"log at 1", fm::log, 1.0, 1},
        {"log2 at 1", fm::log2, 1.0, 1},
        {"exp2 at 0.5", fm::exp2, 0.5, 1},
    };
    for (double a : {0.4375, 0.6875, 1.1875, 2.4375})
        seams.push_back({"atan2 at a table point", [](double v) { return fm::atan2(v, 1.0); }, a, 1});
    for (int j = 45; j <= 91; j += 2) seams.push_back({"log at a table point", fm::log, (j + 0.5) / 64, 1});
    for (const Seam& s : seams) {
        double x = s.at;
        for (int i = 0; i < 300; ++i) x = std::nextafter(x, -kInf);
        double prev = s.f(x);
        for (int i = 0; i < 600; ++i) {
            x = std::nextafter(x, kInf);
            double v = s.f(x);
            ASSERT_GE((v - prev) * s.direction, 0) << s.what << " at " << x;
            prev = v;
        }
    }
    // And identities over a sweep of the game's angles and values.
    for (double d = -3600; d <= 3600; d += 0.7) {
        double a = d * kPi / 180, s = fm::sin(a), c = fm::cos(a);
        ASSERT_NEAR(s * s + c * c, 1.0, 4e-16) << d;
        ASSERT_NEAR(std::remainder(fm::atan2(s, c) - a, 2 * kPi), 0, 1e-12) << d;
        double v = std::fabs(d) + 1e-3;
        ASSERT_LE(ulps(fm::exp(fm::log(v)), v), 12u) << d;  // log's rounding, magnified by |log v|
        ASSERT_LE(ulps(fm::pow(fm::pow(v, 0.25), 4.0), v), 6u) << d;
    }
}

// The same inputs must give the same bits on every machine and build: a hash of many results,
// pinned. A change here means replays made before no longer hold (a fused multiply-add let in by
// the compiler, a changed constant); it should only ever change on purpose.
TEST(Fmath, results_are_the_same_bits_everywhere) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        std::uint64_t b = std::isnan(v) ? 0x7FF8000000000000ull : std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    Inputs r;
    for (int i = 0; i < 4000; ++i) {
        double a = r.in(-7200, 7200) * kPi / 180, w = r.logIn(1e-6, 1e300), u = r.in(-200, 200),
               v = r.in(-200, 200);
        mix(fm::sin(a)), mix(fm::cos(a)), mix(fm::tan(a)), mix(fm::sin(w)), mix(fm::cos(w));
        mix(fm::atan2(u, v)), mix(fm::hypot(u, v)), mix(fm::exp(u / 10)), mix(fm::exp2(v / 12));
        mix(fm::log(w)), mix(fm::log2(w)), mix(fm::pow(std::fabs(u), 0.25)), mix(fm::pow(w, v / 100));
    }
    EXPECT_EQ(h, 2621708206635095071ull) << "hash of the results: " << h;
}

}  // namespace
}  // namespace wp
