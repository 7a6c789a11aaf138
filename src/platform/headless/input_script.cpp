#include "platform/headless/input_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/read_file.h"

namespace wp {

int keyByName(const std::string& n) {
    if (n == "Backspace") return key::Backspace;
    if (n == "Left") return key::Left;
    if (n == "Right") return key::Right;
    if (n == "Up") return key::Up;
    if (n == "Down") return key::Down;
    if (n == "Numpad0") return key::Numpad0;
    if (n == "Numpad1") return key::Numpad1;
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') return n[0];
    // Lower case is folded to upper, so "q" and "Q" give the same key code and keyName() writes it
    // back as "Q".
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    return -1;
}

std::string keyName(int k) {
    switch (k) {
        case key::Backspace:
            return "Backspace";
        case key::Left:
            return "Left";
        case key::Right:
            return "Right";
        case key::Up:
            return "Up";
        case key::Down:
            return "Down";
        case key::Numpad0:
            return "Numpad0";
        case key::Numpad1:
            return "Numpad1";
        default:
            break;
    }
    if (k >= 'A' && k <= 'Z') return std::string(1, char(k));
    return "";
}

std::string formatCoordinate(double v) {
    char buf[32];
    // Start with every digit left of the point, so that 200 stays "200" rather than "2e+02".
    int whole = 1;
    // Counts the digits left of the point: 200 is divided twice, giving 3, so the first try is
    // "%.3g". The count stops at 9 because nine significant digits are enough to tell any two
    // 32-bit floats apart.
    for (double a = std::fabs(v); a >= 10 && whole < 9; a /= 10) ++whole;
    for (int digits = whole; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        // Tries one more digit until the text reads back as the same float. For 12.5 two digits
        // give "12", which differs, and three give "12.5".
        if (float(std::strtod(buf, nullptr)) == float(v)) break;
    }
    return buf;
}

void InputRecorder::add(const FrameInput& in) {
    ++frame_;
    std::string at = std::to_string(frame_) + " ";
    std::string pos = " " + formatCoordinate(in.mx) + " " + formatCoordinate(in.my) + "\n";
    auto line = [&](const char* what) { text_ += at + what + pos; };
    if (in.pressed && in.released) {
        // Both in one frame: the order that leaves the pointer as it ends the frame.
        line(in.held ? "release" : "press");
        line(in.held ? "press" : "release");
    } else if (in.pressed) {
        line("press");
    } else if (in.released) {
        line("release");
    } else if (float(in.mx) != float(mx_) || float(in.my) != float(my_)) {
        line("move");
    }
    for (int k : in.keys) {
        std::string name = keyName(k);
        if (!name.empty()) text_ += at + "key " + name + "\n";
    }
    mx_ = in.mx;
    my_ = in.my;
}

std::string InputRecorder::replay(const std::string& room, std::uint64_t seed) const {
    return "# wickputt replay" + (room.empty() ? std::string() : " --room " + room) + " --seed " +
           std::to_string(seed) + "\n# " + std::to_string(frame_) + " frames, from a new player's start\n" +
           text_;
}

void InputScript::load(const std::string& path) {
    FileText f = readRegularFile(path, kMaxFileBytes);
    if (f.status != ReadStatus::Read)
        throw std::runtime_error("cannot read input file " + path + ": " + f.why);
    parse(f.text, path);
}

void InputScript::parse(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        long frame;
        std::string what;
        if (!(in >> frame)) {
            std::string rest;
            std::istringstream again(line);
            if (again >> rest)
                throw std::invalid_argument(name + ":" + std::to_string(lineNo) +
                                            ": expected a frame number");
            continue;
        }
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument(name + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (frame < 1) fail("frames count from 1");
        if (!(in >> what)) fail("expected press, move, release or key");
        Event e{};
        if (what == "key") {
            std::string k;
            if (!(in >> k)) fail("expected a key name");
            e.type = Event::Key;
            e.key = keyByName(k);
            if (e.key < 0) fail("unknown key " + k);
        } else {
            if (what == "press")
                e.type = Event::Press;
            else if (what == "move")
                e.type = Event::Move;
            else if (what == "release")
                e.type = Event::Release;
            else
                fail("unknown event " + what);
            double x = 0, y = 0;
            if (!(in >> x >> y)) fail("expected X Y");
            e.x = float(x);
            e.y = float(y);
        }
        std::string extra;
        if (in >> extra) fail("unexpected " + extra);
        events_.insert({frame, e});
    }
}

// After a press at 10, 20 in frame 3, an empty frame 4 gives held true at 10, 20 with pressed
// false: the flags last one frame, the state carries on.
FrameInput InputScript::at(long frame) {
    FrameInput f;
    last_ = frame;
    auto range = events_.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) {
        const Event& e = it->second;
        switch (e.type) {
            case Event::Press:
                mx_ = e.x;
                my_ = e.y;
                f.pressed = true;
                held_ = true;
                break;
            case Event::Move:
                mx_ = e.x;
                my_ = e.y;
                break;
            case Event::Release:
                mx_ = e.x;
                my_ = e.y;
                f.released = true;
                held_ = false;
                break;
            case Event::Key:
                f.keys.push_back(e.key);
                break;
        }
    }
    f.held = held_;
    f.mx = mx_;
    f.my = my_;
    return f;
}

}  // namespace wp
