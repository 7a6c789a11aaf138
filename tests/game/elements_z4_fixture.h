#pragma once
// The level checker's view of one fixture map of the fourth zone, changed as a test needs.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "elements/conveyors.h"
#include "elements/patterngate.h"
#include "elements/patternplate.h"
#include "elements/switch.h"
#include "elements_z1_fixture.h"
#include "tools/check_levels.h"

namespace wp::test {

inline nlohmann::json fixtureJson(const std::string& name) {
    std::ifstream in(z1Map(name));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The problems the checker finds with a course of this one map as `room`, those that mention
// `about`.
inline std::vector<std::string> checkedAlone(const nlohmann::json& map, const std::string& room,
                                             const std::string& about) {
    std::filesystem::path dir = freshDataDir("check"), own = freshDataDir("own");
    std::ofstream(dir / (room + ".tmj")) << map.dump(1);
    LevelsReport rep = checkCourse(dir.string(), own.string(), registeredKind, {});
    std::vector<std::string> out;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find(about) != std::string::npos) out.push_back(p.problem);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(own);
    return out;
}

// A darkness layer as the dark holes draw it, for tests alone (never registered): the dark looks
// of the fourth zone's pieces, drawn over the course.
struct DarkLooks : Instance {
    static const KindInfo& looksKind() {
        static KindInfo k{"darklooks", &Instance::kind(),
                          [] { return std::unique_ptr<Instance>(new DarkLooks()); }};
        if (k.id < 0) assignKindId(k);
        return k;
    }
    const KindInfo& kindInfo() const override { return looksKind(); }
    void draw() const override {
        g->each<Patterngate>([](Patterngate* p) { p->drawDarkStrip(); });
        g->each<Slided>([](Slided* s) { s->drawDarkLook(); });
        g->each<Patternplate>([](Patternplate* p) { p->drawDarkLook(); });
        g->each<Patterngate>([](Patterngate* p) { p->drawDarkLook(); });
        g->each<Switch>([](Switch* s) { s->drawDarkLook(); });
    }
};

}  // namespace wp::test
