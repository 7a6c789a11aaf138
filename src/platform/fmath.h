#pragma once
#include <cmath>
#include <limits>

// The game's own elementary functions. The C library's sin, cos, atan2, hypot, exp, log and pow
// differ in their last bits from one library to the next, so a replay made on one machine would
// drift on another. These are built only from additions, multiplications, divisions and square
// roots, which IEEE arithmetic rounds the same everywhere, so the same seed and input give the same
// game bit for bit on any machine (the build must not fuse multiply-adds: -ffp-contract=off).
// Each is within about one unit in the last place of the true value over its whole range, huge
// arguments included (tan within two). std::sqrt, floor, ceil, round, fmod and fabs are exact in
// every library and stay std.
namespace wp::fm {

double sin(double x);
double cos(double x);
double tan(double x);
double atan2(double y, double x);
double hypot(double x, double y);
double exp(double x);
double exp2(double x);
double log(double x);
double log2(double x);
double pow(double x, double y);

// The sine and cosine of an angle in degrees, exact at the quarter turns (0, 90, 180, 270 and
// their multiples), so axis-aligned pieces and masks land on whole units.
void sinCosDegrees(double deg, double& s, double& c);
// Direction from (x1, y1) to (x2, y2) in degrees 0..360, counter-clockwise with y down.
double pointDirection(double x1, double y1, double x2, double y2);

// A function's value at the argument it was last asked at (the same to the sign of a zero): for
// an angle that turns now and then but is read every frame.
struct Kept {
    double arg = std::numeric_limits<double>::quiet_NaN(), value = 0;
    template <class F>
    double at(double x, F&& f) {
        if (x != arg || std::signbit(x) != std::signbit(arg)) {
            arg = x;
            value = f(x);
        }
        return value;
    }
};

}  // namespace wp::fm
