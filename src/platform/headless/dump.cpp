#include "platform/headless/dump.h"

#include <cmath>

#include "platform/draw/sprite.h"
#include "platform/game.h"
#include "platform/sound/mixer.h"

namespace wp {

namespace {

nlohmann::json number(double v) {
    // JSON has no way to write NaN or infinity, so both become null: 1.5 stays 1.5, while 0.0/0.0
    // gives null.
    if (!std::isfinite(v)) return nullptr;
    return v;
}

class JsonFields : public FieldVisitor {
  public:
    nlohmann::json out = nlohmann::json::object();
    void field(const char* n, double& v) override { out[n] = number(v); }
    void field(const char* n, int& v) override { out[n] = v; }
    void field(const char* n, bool& v) override { out[n] = v ? 1 : 0; }
    void field(const char* n, std::string& v) override { out[n] = v; }
    void field(const char* n, InstanceId& v) override { out[n] = v.number(); }
    void field(const char* n, const Sprite*& v) override {
        if (v)
            out[n] = v->name;
        else
            out[n] = nullptr;
    }
    void field(const char* n, std::span<double> v) override {
        auto a = nlohmann::json::array();
        for (double d : v) a.push_back(number(d));
        out[n] = a;
    }
    void field(const char* n, std::vector<double>& v) override { field(n, std::span<double>(v)); }
    void field(const char* n, std::span<int> v) override {
        auto a = nlohmann::json::array();
        for (int d : v) a.push_back(d);
        out[n] = a;
    }
};

}  // namespace

nlohmann::json dumpFields(Instance& inst) {
    JsonFields f;
    inst.fields(f);
    return f.out;
}

nlohmann::json dumpFrame(Game& game) {
    nlohmann::json j;
    j["frame"] = game.frameNumber();
    j["room"] = game.roomName();
    j["room_number"] = game.room();
    j["view"] = {
        {"x", number(game.view.x)}, {"y", number(game.view.y)}, {"w", game.view.w}, {"h", game.view.h}};
    j["gui"] = {{"width", number(game.gui.width)}, {"height", number(game.gui.height)}};
    JsonFields globals;
    if (GameGlobals* own = game.globals()) own->fields(globals);
    // The GUI size is listed with the globals too, as dumps always have.
    globals.field("gui_width", game.gui.width);
    globals.field("gui_height", game.gui.height);
    j["globals"] = globals.out;
    j["controller"] = nullptr;
    auto instances = nlohmann::json::array();
    for (Instance* i : game.instancesInOrder()) {
        nlohmann::json e;
        e["kind"] = i->kindInfo().name;
        e["id"] = i->id.number();
        e["x"] = number(i->x);
        e["y"] = number(i->y);
        e["depth"] = number(i->depth);
        e["fields"] = dumpFields(*i);
        if (i->kindInfo().name == "controller" && j["controller"].is_null()) j["controller"] = e["fields"];
        instances.push_back(std::move(e));
    }
    j["instances"] = std::move(instances);
    auto playing = nlohmann::json::array();
    for (const auto& v : game.sound().playing())
        playing.push_back({{"cue", v.cue}, {"gain", number(v.gain)}, {"looping", v.looping}});
    j["sounds"] = {{"playing", playing}, {"started", game.soundsStarted()}};
    j["services"] = game.serviceCalls;
    return j;
}

}  // namespace wp
