#!/usr/bin/env python3
"""Prints the constants of src/platform/fmath.cpp: polynomial coefficients (near-minimax, fitted at
Chebyshev nodes in 80-digit arithmetic), split constants and the tables, as exact hex floats.
Needs python3-mpmath. Run it and paste its output over the constants block when changing a fit."""
from mpmath import mp, mpf, sin, cos, atan, log, coth, sqrt, pi, chebyfit, floor
from mpmath.libmp import to_float

mp.dps = 80


def near(v):
    """v rounded to the nearest double (float() of an mpf rounds toward zero)."""
    return to_float(mpf(v)._mpf_, rnd="n")


def hexf(v):
    return near(v).hex()


def fit(name, f, a, b, n):
    coeffs, err = chebyfit(f, [a, b], n, error=True)
    coeffs = list(reversed(coeffs))  # lowest degree first
    print(f"// {name}: {n} terms, fit error {float(err):.2e}")
    print(f"constexpr double k{name}[] = {{")
    for c in coeffs:
        print(f"    {hexf(c)},  // {near(c):.17g}")
    print("};")


def series(k0, t):
    return sum((-1) ** (k + 1) * t ** (k - k0) / mpf(k) for k in range(k0, 90))


def split(v, bits):
    """The leading `bits` bits of v, and what is left."""
    e = int(floor(log(abs(v), 2)))
    scale = mpf(2) ** (bits - 1 - e)
    hi = floor(v * scale + mpf(1) / 2) / scale
    return hi, v - hi


def pair(name, v):
    hi = mpf(near(v))
    print(f"constexpr double k{name}Hi = {hexf(hi)}, k{name}Lo = {hexf(v - hi)};")


# sin x = x + x^3 S(x^2), cos x = 1 - x^2/2 + x^4 C(x^2), |x| <= pi/4.
q = (pi / 4) ** 2
fit("Sin", lambda z: (sin(sqrt(z)) - sqrt(z)) / (sqrt(z) * z), mpf(0), q, 7)
fit("Cos", lambda z: (cos(sqrt(z)) - 1 + z / 2) / (z * z), mpf(0), q, 6)
# atan t = t - t^3 A(t^2), |t| <= 7/16.
fit("Atan", lambda z: (sqrt(z) - atan(sqrt(z))) / (sqrt(z) * z), mpf(0), (mpf(7) / 16) ** 2, 12)
# r coth(r/2) = 2 + r^2 E(r^2), |r| <= ln 2 / 2 with a margin.
fit("Exp", lambda z: (sqrt(z) * coth(sqrt(z) / 2) - 2) / z, mpf(0), (log(2) / 2 * mpf("1.01")) ** 2, 6)
# log(1 + t) = t - t^2/2 + t^3 L(t), |t| <= 1/(128 * 0.703).
fit("Log", lambda t: series(3, t), mpf("-0.0112"), mpf("0.0112"), 8)

# pi/2 in four parts for the reduction of moderate arguments: the first three have 33 bits, so n
# times each (n < 2^20) is exact.
p1, r = split(pi / 2, 33)
p2, r = split(r, 33)
p3, r = split(r, 33)
print(f"constexpr double kPio2_1 = {hexf(p1)}, kPio2_2 = {hexf(p2)}, kPio2_3 = {hexf(p3)}, kPio2_4 = {hexf(r)};")
pair("Pio2", pi / 2)
pair("Pi", pi)
pair("Pio4", pi / 4)
pair("Atan05", atan(mpf("0.5")))
pair("Atan15", atan(mpf("1.5")))
# ln 2 with 42 bits, so k times it (|k| < 2^11) is exact.
l1, l2 = split(log(2), 42)
print(f"constexpr double kLn2Hi42 = {hexf(l1)}, kLn2Lo42 = {hexf(l2)};")
pair("Ln2", log(2))
pair("InvLn2", 1 / log(2))
print(f"constexpr double kTwoOverPi = {hexf(2 / pi)}, k3Pio4 = {hexf(3 * pi / 4)}, kSqrt2 = {hexf(sqrt(2))};")

# 2/pi in 32-bit words from the binary point on, for the reduction of huge arguments.
mp.dps = 500
words = int(floor(2 / pi * mpf(2) ** (32 * 40)))
w = [(words >> (32 * (39 - i))) & 0xFFFFFFFF for i in range(40)]
print("constexpr std::uint32_t kTwoOverPiBits[] = {")
for i in range(0, 40, 6):
    print("    " + ", ".join(f"0x{v:08X}" for v in w[i:i + 6]) + ",")
print("};")
mp.dps = 80

# log(m) = -log(r_j) + log(m r_j) with r_j = 64/j rounded, j = 45..91.
print("// -log(r) for r = 64/j rounded to a double, j = 45..91, and r itself.")
print("constexpr LogEntry kLogTable[] = {")
for j in range(45, 92):
    rj = mpf(near(mpf(64) / j))
    L = -log(rj)
    hi = mpf(near(L))
    print(f"    {{{hexf(rj)}, {hexf(hi)}, {hexf(L - hi)}}},")
print("};")
