#include "platform/headless/input_script.h"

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
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') return n[0];
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    return -1;
}

void InputScript::load(const std::string& path) {
    FileText f = readRegularFile(path, kMaxFileBytes);
    if (f.status != ReadStatus::Read) throw std::runtime_error("cannot read input file " + path + ": " + f.why);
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
            if (again >> rest) throw std::invalid_argument(name + ":" + std::to_string(lineNo) + ": expected a frame number");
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
            if (what == "press") e.type = Event::Press;
            else if (what == "move") e.type = Event::Move;
            else if (what == "release") e.type = Event::Release;
            else fail("unknown event " + what);
            if (!(in >> e.x >> e.y)) fail("expected X Y");
        }
        std::string extra;
        if (in >> extra) fail("unexpected " + extra);
        events_.insert({frame, e});
    }
}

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
