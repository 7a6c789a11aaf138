#include "platform/headless/options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace wp {

const char* kUsage =
    "usage: wickputt [--headless] [--room NAME] [--frames N] [--seed N] [--window WxH]\n"
    "                [--platform desktop|android|ios] [--data-dir DIR] [--levels DIR] [--input FILE]\n"
    "                [--record FILE] [--dump FRAMES] [--screenshot FRAME:FILE.png]...\n"
    "                [--promo-server URL]\n"
    "       wickputt --check-levels [--levels DIR]\n"
    "       wickputt --headless --solve ROOM [--max-strokes N] [--seed N]\n"
    "       wickputt --headless --sweep ROOM|all [--seed N]\n"
    "       wickputt --export-sounds DIR\n"
    "       wickputt --icon SIZE:FILE.png...\n";

namespace {

// Plain digits, with a "-" in front where `negative` allows; no spaces, no "+", no hex.
bool plainNumber(const std::string& s, bool negative) {
    // The scan starts after an allowed sign, and something must follow it: "-7" passes, while "-"
    // and an empty string do not.
    std::size_t start = negative && !s.empty() && s[0] == '-' ? 1 : 0;
    return s.size() > start && s.find_first_not_of("0123456789", start) == std::string::npos;
}

long toLong(const std::string& s, const std::string& what) {
    if (s.empty()) throw std::invalid_argument(what + ": expected a number");
    // strtol reports overflow through errno but does not clear it on success, so an old ERANGE
    // would make a good number look bad.
    errno = 0;
    // The text is checked first because strtol itself would skip leading spaces, accept "+" and
    // stop quietly at "12abc".
    long v = plainNumber(s, true) ? std::strtol(s.c_str(), nullptr, 10) : 0;
    if (!plainNumber(s, true) || errno == ERANGE)
        throw std::invalid_argument(what + ": not a whole number: " + s);
    return v;
}

// Takes "all" or a comma-separated list: "3,10-12" adds 3 to 3 and 10 to 12.
void parseFrameList(const std::string& s, Options& o) {
    if (s == "all") {
        o.dumpAll = true;
        return;
    }
    std::size_t pos = 0;
    // The "<=" lets a trailing comma produce one last empty item, which toLong() refuses. After a
    // normal last item, pos is one past the size and the loop ends.
    while (pos <= s.size()) {
        std::size_t comma = s.find(',', pos);
        if (comma == std::string::npos) comma = s.size();
        std::string item = s.substr(pos, comma - pos);
        // The first dash is taken as the range sign, so "-5" has an empty start and is refused.
        // Negative frames therefore cannot get into the list.
        std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            long f = toLong(item, "--dump");
            o.dumpFrames.add(f, f);
        } else {
            long a = toLong(item.substr(0, dash), "--dump"), b = toLong(item.substr(dash + 1), "--dump");
            if (b < a) throw std::invalid_argument("--dump: bad range " + item);
            o.dumpFrames.add(a, b);
        }
        pos = comma + 1;
    }
}

}  // namespace

// Expects first to be no greater than last, which parseFrameList() makes sure of. With 1-3 and 8-9
// stored, adding 2-8 absorbs both and leaves 1-9. Ranges that merely touch, such as 1-3 and 4-5,
// stay separate, which makes no difference to contains().
void FrameRanges::add(long first, long last) {
    // Ranges it overlaps merge into it, so the ranges stay disjoint.
    auto it = ranges_.upper_bound(first);
    // upper_bound() finds the first range starting after `first`, so the one before it may still
    // reach into the new range. Checking one is enough, since stored ranges do not overlap.
    if (it != ranges_.begin() && std::prev(it)->second >= first) --it;
    while (it != ranges_.end() && it->first <= last) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = ranges_.erase(it);
    }
    ranges_.emplace(first, last);
}

bool FrameRanges::contains(long frame) const {
    // Only the last range starting at or before the frame can hold it. With 1-3 and 8-9, frame 5
    // finds 1-3, whose end is too small.
    auto it = ranges_.upper_bound(frame);
    return it != ranges_.begin() && std::prev(it)->second >= frame;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + ": missing value");
            std::string v = argv[++i];
            if (v.empty()) throw std::invalid_argument(a + ": empty value");
            return v;
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--room")
            o.room = value();
        else if (a == "--frames") {
            o.frames = toLong(value(), a);
            if (o.frames < 0) throw std::invalid_argument("--frames: must not be negative");
        } else if (a == "--seed") {
            std::string v = value();
            errno = 0;
            unsigned long long s = plainNumber(v, false) ? std::strtoull(v.c_str(), nullptr, 10) : 0;
            if (!plainNumber(v, false) || errno == ERANGE)
                throw std::invalid_argument("--seed: not a whole number from 0 up: " + v);
            o.seed = s;
        } else if (a == "--window") {
            std::string v = value();
            std::size_t x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--window: expected WxH, got " + v);
            long w = toLong(v.substr(0, x), a), h = toLong(v.substr(x + 1), a);
            if (w < 1 || h < 1 || w > 16384 || h > 16384)
                throw std::invalid_argument("--window: size out of range: " + v);
            o.windowW = int(w);
            o.windowH = int(h);
        } else if (a == "--platform") {
            o.platform = value();
            if (o.platform != "desktop" && o.platform != "android" && o.platform != "ios")
                throw std::invalid_argument("--platform: expected desktop, android or ios, got " +
                                            o.platform);
        } else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--levels") {
            o.levelsDir = value();
            struct stat st;
            if (::stat(o.levelsDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                throw std::invalid_argument("--levels: no such folder: " + o.levelsDir);
        } else if (a == "--input")
            o.inputFile = value();
        else if (a == "--record")
            o.recordFile = value();
        else if (a == "--promo-server")
            o.promoServer = value();
        else if (a == "--dump")
            parseFrameList(value(), o);
        else if (a == "--screenshot") {
            std::string v = value();
            std::size_t c = v.find(':');
            if (c == std::string::npos || c + 1 >= v.size())
                throw std::invalid_argument("--screenshot: expected FRAME:FILE.png, got " + v);
            o.screenshots.push_back({toLong(v.substr(0, c), a), v.substr(c + 1)});
        } else if (a == "--check-levels")
            o.checkLevels = true;
        else if (a == "--solve")
            o.solveRoom = value();
        else if (a == "--sweep")
            o.sweepRoom = value();
        else if (a == "--max-strokes") {
            o.maxStrokes = int(toLong(value(), a));
            if (o.maxStrokes < 1) throw std::invalid_argument("--max-strokes: must be at least 1");
        } else if (a == "--export-sounds")
            o.exportSoundsDir = value();
        else if (a == "--icon") {
            std::string v = value();
            std::size_t c = v.find(':');
            if (c == std::string::npos || c + 1 >= v.size())
                throw std::invalid_argument("--icon: expected SIZE:FILE.png, got " + v);
            o.icons.push_back({toLong(v.substr(0, c), a), v.substr(c + 1)});
        } else if (a == "--help" || a == "-h")
            o.help = true;
        else
            throw std::invalid_argument("unknown argument: " + a);
    }
    return o;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset. With neither variable usable, the current
    // folder is the answer.
    if (xdg && *xdg) return std::string(xdg) + "/wickputt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/wickputt";
    return ".";
}

void makeDirs(const std::string& dir) {
    if (dir.empty()) return;
    std::string cur;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        cur = dir.substr(0, pos);
        if (cur.empty()) continue;
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create folder " + cur);
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("not a folder: " + dir);
}

}  // namespace wp
