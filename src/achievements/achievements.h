#pragma once
#include <array>
#include <string>

#include "core/play_state.h"

namespace wp {

// The twelve achievements, in timer order (AchievementTimer), each with its iOS suffix and, from
// the data file assets/achievements.ini, its Android identifier and (for the five incremental
// ones) the steps that complete it.
struct AchievementInfo {
    std::string name;     // iOS: "com.kelvaro.wickputt." + name
    std::string android;  // the identifier the Android games console issued
    double steps = 0;     // Android steps to complete; 0 for the ones reported in percent
};
using AchievementTable = std::array<AchievementInfo, kAchievementTimerCount>;

// Reads the table from an achievements.ini; throws std::runtime_error naming the file and the
// achievement when the file cannot be read or an identifier is missing.
AchievementTable loadAchievementTable(const std::string& path);
// The table of the game's assets folder, read the first time it is asked for.
const AchievementTable& achievementTable(const Game& g);

// The achievements reporter: twelve countdown timers, which play starts; each, when it fires,
// checks one achievement against the saved progress and reports it to the games service. It keeps
// nothing between timers, so a repeated report of the same value is harmless. On a desktop the
// timers run and nothing is reported.
class Achievements : public AchievementTimers {
    WP_KIND(Achievements, "achievements", AchievementTimers)

    void create() override;
    void timer(int n) override;

    static constexpr const char* kIosPrefix = "com.kelvaro.wickputt.";

  private:
    AchievementTable table_;
};

}  // namespace wp
