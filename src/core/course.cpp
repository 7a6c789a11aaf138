#include "core/course.h"

#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "platform/game.h"

namespace wp {

const char* zoneName(int zone) {
    switch (zone) {
        case 1:
            return "SUNNY MEADOW";
        case 2:
            return "TWILIGHT LABS";
        case 3:
            return "PEBBLE COVE";
        case 4:
            return "DUNE RELICS";
        default:
            return "";
    }
}

const std::array<int, kHoleCount>& authoredPars() {
    static const std::array<int, kHoleCount> t = {// SUNNY MEADOW: Hole1 … Hole10
                                                  6, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 2, 2, 2, 2, 3, 5,
                                                  // TWILIGHT LABS: Hole11_0 … Hole20
                                                  3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 2, 4, 3, 2, 4, 4, 5,
                                                  // PEBBLE COVE: Hole37 … Hole54
                                                  3, 2, 4, 2, 2, 2, 2, 2, 2, 4, 4, 3, 5, 2, 5, 3, 2, 4,
                                                  // DUNE RELICS: Hole55 … Hole72
                                                  4, 4, 5, 4, 3, 3, 3, 3, 5, 5, 4, 4, 5, 6, 5, 7, 7, 6};
    return t;
}

void buildParTable(HoleTable& p) {
    p.fill(14);
    const auto& authored = authoredPars();
    for (int i = 0; i < kHoleCount; ++i) p[std::size_t(i)] = authored[std::size_t(i)];
    for (double& v : p) v -= 1;
}

bool unlockAfterCapture(Globals& g, int room) {
    if (room == g.lockedhole && room < kRoomHole100) {
        g.lockedhole += 1;
        return true;
    }
    return false;
}

double& trophyOf(Globals& g, int zone) {
    switch (zone) {
        case 2:
            return g.trophy2;
        case 3:
            return g.trophy3;
        case 4:
            return g.trophy4;
        default:
            return g.trophy1;
    }
}

const TrophyBounds& trophyBounds(int zone) {
    // Zones 1 to 3 give bronze to every complete total that misses silver. Zone 4 does the same:
    // its bronze bound sits just under silver, so totals of 82 and 83 are bronze.
    static const TrophyBounds bounds[kZoneCount] = {
        {54, 55, 26},
        {55, 56, 40},
        {53, 54, 42},
        {81, 82, 63},
    };
    return bounds[(zone >= 1 && zone <= kZoneCount ? zone : 1) - 1];
}

GradeResult gradeZone(std::span<const double> r, int zone, double& grade) {
    GradeResult out;
    if (zone < 1 || zone > kZoneCount) return out;
    double total = 0;
    for (int j = 0; j < kHolesPerZone; ++j) {
        double s = r[std::size_t(firstIndexOfZone(zone) + j)];
        if (s == 0) return out;
        total += s;
    }
    const TrophyBounds& b = trophyBounds(zone);
    if (grade < 1 && total > b.bronzeAbove) {
        grade = 1;
        out.rose = true;
    }
    if (grade < 2 && total < b.silverBelow) {
        grade = 2;
        out.rose = true;
    }
    if (grade < 3 && total < b.goldBelow) {
        grade = 3;
        out.rose = true;
        out.reachedGold = true;
    }
    return out;
}

std::string numberText(double v) {
    if (std::isnan(v)) return "0";
    // Whole numbers as integers, without the formatter (the HUD writes some every frame); the
    // formatter's text for them is the same, "-0" included.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return v == 0 && std::signbit(v) ? "-0" : std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

int clampedIndex(double v, int n) {
    if (n <= 0 || !(v > 0)) return 0;  // also NaN
    if (v >= n - 1) return n - 1;
    return int(std::lround(v));
}

}  // namespace wp
