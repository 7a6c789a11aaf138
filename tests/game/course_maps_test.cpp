// What the shipped maps of the first two zones hold: the pieces and rules each hole of the course
// plan has, hole by hole (a changed map must still be that hole).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/course.h"
#include "core/rooms.h"
#include "hole_rules_fixture.h"
#include "platform/kind.h"
#include "platform/levels/fields_by_name.h"
#include "platform/levels/room_builder.h"

namespace wp {
namespace {

using levels::LevelMap;
using levels::MapObject;
using Facts = std::map<std::string, std::vector<std::string>>;

std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

double value(const MapObject& o, const char* field, double def) {
    const KindInfo* k = KindRegistry::get().find(o.kind);
    std::optional<levels::FieldValue> v = k ? levels::effectiveValue(o, *k, field) : std::nullopt;
    return v ? levels::asNumber(*v) : def;
}

std::string text(const MapObject& o, const char* field) {
    const levels::MapProperty* p = o.property(field);
    return p && p->value.is_string() ? p->value.get<std::string>() : std::string();
}

// Every hole of the first two zones with its map, and what `describe` says of it, sorted.
using Describe = std::function<void(const LevelMap&, std::vector<std::string>&)>;

Facts survey(const Describe& describe) {
    Facts out;
    for (int r = kRoomFirstHole; zoneOf(r) <= 2 && isHoleRoom(r); ++r) {
        std::optional<LevelMap> m = levels::roomMap("", roomName(r));
        EXPECT_TRUE(m) << roomName(r) << " has no map";
        if (!m) continue;
        std::vector<std::string> facts;
        describe(*m, facts);
        std::sort(facts.begin(), facts.end());
        if (!facts.empty()) out[roomName(r)] = facts;
    }
    return out;
}

std::vector<std::string> pieces(const LevelMap& m, const char* kind) {
    std::vector<std::string> out;
    for (const MapObject& o : m.objects)
        if (o.kind == kind) out.push_back(kind);
    return out;
}

TEST(CourseMaps, the_holes_rules_and_overlays) {
    auto got = survey([](const LevelMap& m, std::vector<std::string>& f) {
        for (const levels::MapProperty& p : m.properties) f.push_back(p.name + " " + p.value.dump());
    });
    Facts want;
    for (int r = kRoomFirstHole; zoneOf(r) <= 2 && isHoleRoom(r); ++r)
        want[roomName(r)] = {zoneOf(r) == 1 ? "overlay \"meadow\"" : "overlay \"lab\""};
    auto add = [&](const char* room, std::vector<std::string> more) {
        for (std::string& s : more) want[room].push_back(s);
        std::sort(want[room].begin(), want[room].end());
    };
    add("Hole2", {"tee_nudge_x 1", "clone_nudge_x 1"});
    add("Hole4", {"cup_nudge_y 1"});
    add("Hole6", {"cup_nudge_x 1", "cart_lanes true"});
    add("Hole8", {"cup_nudge_x 1"});
    add("Hole9", {"cup_nudge_x 1"});
    add("Hole20", {"hazard_restarts_hole true", "sweeping_laser true"});
    EXPECT_EQ(got, want);
}

// The tests build the holes still to come with the rules the plan gives them: a map made for one
// must carry them.
TEST(CourseMaps, a_map_of_a_planned_hole_carries_its_planned_rules) {
    for (const auto& [room, rules] : test::plannedRules()) {
        std::optional<LevelMap> m = levels::roomMap("", room);
        if (!m) continue;
        for (const auto& [name, v] : rules.items()) {
            const levels::MapProperty* p = m->property(name);
            EXPECT_TRUE(p && p->value == v) << room << " " << name << " " << v.dump();
        }
    }
}

TEST(CourseMaps, the_mechanisms_of_each_hole) {
    struct Survey {
        const char* what;
        Describe describe;
        Facts want;
    };
    const Survey surveys[] = {
        {"lasers (upto/swtch/ms)",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const MapObject& o : m.objects)
                 if (o.kind == "laser")
                     f.push_back(num(value(o, "upto", -1)) + "/" + num(value(o, "swtch", -1)) + "/" +
                                 num(value(o, "ms", -1)));
         },
         {{"Hole18", {"100/50/0", "100/50/50"}},
          {"Hole18_1", {"100/20/0", "100/20/0"}},
          {"Hole19", {"100/50/0", "100/50/15", "100/50/30", "100/50/45"}},
          {"Hole20", {"100/50/45"}}}},
        {"cloner pads",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const char* k : {"cloner", "clonee"})
                 for (const std::string& s : pieces(m, k)) f.push_back(s);
         },
         {{"Hole13_1", {"clonee", "cloner"}},
          {"Hole13_15", {"clonee", "cloner"}},
          {"Hole14", {"clonee", "cloner"}},
          {"Hole14_1", {"clonee", "cloner"}}}},
        {"portal pairs (face, reverse)",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const MapObject& o : m.objects) {
                 const levels::MapProperty* partner = o.property("partner");
                 if (o.kind == "portal" && partner && o.id < partner->value.get<int>())
                     f.push_back(text(o, "face") + (value(o, "reverse", 0) != 0 ? " reverse" : " normal"));
             }
         },
         {{"Hole15", {"upright normal"}},
          {"Hole16", {"upright normal", "upright reverse"}},
          {"Hole17", {"level normal"}},
          {"Hole19", {"level normal", "level reverse"}},
          {"Hole20", {"level reverse", "upright normal"}}}},
        {"plates",
         [](const LevelMap& m, std::vector<std::string>& f) { f = pieces(m, "plate"); },
         {{"Hole11_0", {"plate"}},
          {"Hole11", {"plate"}},
          {"Hole12", {"plate"}},
          {"Hole13_15", {"plate"}},
          {"Hole14_1", {"plate"}}}},
        {"moles",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const char* k : {"mole", "molehandler"})
                 for (const std::string& s : pieces(m, k)) f.push_back(s);
         },
         {{"Hole5", {"mole", "mole", "mole", "mole", "mole", "mole", "mole", "molehandler"}}}},
        {"big carts",
         [](const LevelMap& m, std::vector<std::string>& f) { f = pieces(m, "bigcart"); },
         {{"Hole10", {"bigcart"}}}},
        {"wall0 at the origin",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const MapObject& o : m.objects)
                 if (o.kind == "wall0" && value(o, "x", o.x) == 0 && value(o, "y", o.y) == 0)
                     f.push_back("wall0");
         },
         {{"Hole7", {"wall0"}}, {"Hole8", {"wall0"}}, {"Hole9", {"wall0"}}}},
        {"pieces made invisible",
         [](const LevelMap& m, std::vector<std::string>& f) {
             for (const MapObject& o : m.objects)
                 if (const levels::MapProperty* v = o.property("visible");
                     v && v->value.is_boolean() && !v->value.get<bool>())
                     f.push_back(o.kind);
         },
         {{"Hole13_2", {"walls"}}}},
    };
    for (const Survey& s : surveys) EXPECT_EQ(survey(s.describe), s.want) << s.what;
}

TEST(CourseMaps, the_look_only_image_frames_of_each_hole) {
    auto got = survey([](const LevelMap& m, std::vector<std::string>& f) {
        for (const MapObject& o : m.objects)
            if (o.isPiece() && o.property("frame")) f.push_back("frame " + num(value(o, "frame", 0)));
    });
    const std::map<std::string, std::vector<std::pair<int, int>>> looks = {
        {"Hole7", {{5, 17}}},         {"Hole8", {{5, 30}}},         {"Hole8_1", {{5, 6}}},
        {"Hole8_2", {{5, 9}}},        {"Hole9", {{5, 9}}},          {"Hole10", {{5, 7}}},
        {"Hole11_2", {{5, 34}}},      {"Hole11", {{5, 7}}},         {"Hole12", {{0, 2}, {1, 2}}},
        {"Hole13", {{2, 4}, {3, 1}}}, {"Hole13_1", {{5, 21}}},      {"Hole13_15", {{6, 1}, {7, 2}, {5, 8}}},
        {"Hole14", {{5, 9}}},         {"Hole14_1", {{5, 7}}},       {"Hole16", {{1, 4}, {4, 2}}},
        {"Hole17", {{5, 3}, {3, 2}}}, {"Hole19", {{3, 5}, {4, 1}}}, {"Hole20", {{3, 4}, {4, 1}, {5, 1}}},
    };
    Facts want;
    for (const auto& [room, frames] : looks) {
        for (const auto& [frame, n] : frames)
            for (int k = 0; k < n; ++k) want[room].push_back("frame " + std::to_string(frame));
        std::sort(want[room].begin(), want[room].end());
    }
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace wp
