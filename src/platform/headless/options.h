#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace wp {

// A set of frames kept as ranges, so "1-10000000" costs one pair, not ten million entries.
class FrameRanges {
  public:
    void add(long first, long last);  // first <= last
    bool contains(long frame) const;
    bool empty() const { return ranges_.empty(); }
    std::size_t rangeCount() const { return ranges_.size(); }

  private:
    std::map<long, long> ranges_;  // first frame -> last frame, disjoint
};

// The command line shared by the windowed game, headless runs and the tools.
struct Options {
    bool headless = false;
    std::string room;  // start room (default Titlescreen)
    long frames = -1;  // headless: frames to run, -1 until the game ends
    std::uint64_t seed = 1;
    int windowW = 400, windowH = 756;
    std::string platform = "desktop";
    std::string dataDir;  // empty: the user's data folder
    std::string levelsDir;
    std::string inputFile;
    std::string recordFile;   // the whole run's input is written here as an input script
    std::string promoServer;  // the cross-promotion server (http or https address)
    bool dumpAll = false;
    FrameRanges dumpFrames;
    std::vector<std::pair<long, std::string>> screenshots;
    // Tools, each run instead of playing.
    bool checkLevels = false;
    std::string solveRoom;
    std::string sweepRoom;  // a hole, or "all"
    int maxStrokes = -1;
    std::string exportSoundsDir;
    std::vector<std::pair<long, std::string>> icons;  // --icon SIZE:FILE.png
    bool help = false;
};

// Parses argv; throws std::invalid_argument with a one-line reason on a bad argument: an unknown
// one, a missing or empty value, a number that is not plain digits (an optional leading "-"
// where negatives mean something), a --levels folder that is not there.
Options parseOptions(int argc, char** argv);
// The user's data folder for saves: $XDG_DATA_HOME/wickputt or ~/.local/share/wickputt.
std::string defaultDataDir();
// Makes the folder and its parents; throws std::runtime_error when it cannot.
void makeDirs(const std::string& dir);
extern const char* kUsage;

}  // namespace wp
