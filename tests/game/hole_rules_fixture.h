#pragma once
// A hole's rules as its map's own properties give them, for rooms a test builds without a map:
// a map's properties set by hand, or the rules of a hole of the course (its shipped map's, or for
// a hole whose map is still to come, the rules the course plan gives it).
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/rooms.h"
#include "elements/hole_rules.h"
#include "platform/game.h"
#include "platform/levels/level_map.h"
#include "platform/levels/room_builder.h"

namespace wp::test {

// Tiled's form of properties {"water": "flood", "capture_bottom": 79}, each with the Tiled type its
// JSON value has.
inline std::vector<levels::MapProperty> tiledProperties(const nlohmann::json& props) {
    std::vector<levels::MapProperty> out;
    for (const auto& [name, value] : props.items()) {
        const char* type = value.is_boolean()          ? "bool"
                           : value.is_number_integer() ? "int"
                           : value.is_number()         ? "float"
                                                       : "string";
        out.push_back({name, type, value});
    }
    return out;
}
// The same as a map file's "properties".
inline nlohmann::json propertiesJson(const std::vector<levels::MapProperty>& props) {
    nlohmann::json out = nlohmann::json::array();
    for (const levels::MapProperty& p : props)
        out.push_back({{"name", p.name}, {"type", p.type}, {"value", p.value}});
    return out;
}
inline nlohmann::json tiledJson(const nlohmann::json& props) {
    return propertiesJson(tiledProperties(props));
}

// A map holding only the properties `props`.
inline levels::LevelMap mapWithProperties(const nlohmann::json& props, const std::string& file = "test.tmj") {
    levels::LevelMap m;
    m.file = file;
    m.properties = tiledProperties(props);
    return m;
}

// The rules the course plan gives the holes of the third and fourth zones, whose maps are still
// to come: each of those maps will carry these properties.
inline const std::map<std::string, nlohmann::json>& plannedRules() {
    static const std::map<std::string, nlohmann::json> plan = [] {
        std::map<std::string, nlohmann::json> p;
        p["Hole46"] = {{"sink_to_tee", true}, {"river_sides", true}};
        p["Hole48"] = {{"spring_gate", true}};
        p["Hole51"] = {{"own_key_gate_image", true}};
        p["Hole52"] = {{"sink_to_tee", true}, {"water", "dry_first"}};
        p["Hole53"] = {{"sink_to_tee", true}, {"water", "wet_first"}, {"flood_overlay", true}};
        p["Hole54"] = {{"sink_to_tee", true},
                       {"water", "flood"},
                       {"cup_in_opening", true},
                       {"ball_on_cup", true},
                       {"capture_bottom", 79}};
        p["Hole62"] = {{"cup_in_opening", true},
                       {"ball_on_cup", true},
                       {"capture_bottom", 80},
                       {"dark_opening_bottom", 89}};
        p["Hole63"] = {{"flag", "dark_near"}, {"lantern_hole", true}};
        for (int h = 53; h <= 72; ++h) p["Hole" + std::to_string(h)]["confetti_keeps_colours"] = true;
        for (int h = 63; h <= 72; ++h) p["Hole" + std::to_string(h)]["night_portals"] = true;
        for (int h = 64; h <= 71; ++h) p["Hole" + std::to_string(h)]["flag"] = "dark_lit_near";
        for (int h = 66; h <= 72; ++h) p["Hole" + std::to_string(h)]["own_plate_gates"] = true;
        p["Hole67"]["clone_trail_cut"] = true;
        p["Hole71"]["hazard_restarts_hole"] = true;
        p["Hole72"].update({{"flag", "none"},
                            {"cup_in_opening", true},
                            {"confetti", false},
                            {"earthquake_on_capture", true},
                            {"capture_left", 90},
                            {"capture_right", 110},
                            {"capture_bottom", 42},
                            {"dark_opening_left", 90},
                            {"dark_opening_right", 110},
                            {"dark_opening_bottom", 50},
                            {"dark_opening_red", true},
                            {"top_light_left", 90},
                            {"top_light_right", 110},
                            {"top_light_bottom", 50},
                            {"final_landing", true}});
        return p;
    }();
    return plan;
}

// The properties of a hole of the course: its shipped map's, else the plan's (none for others).
inline std::vector<levels::MapProperty> courseRules(const std::string& room) {
    if (std::optional<levels::LevelMap> shipped = levels::roomMap("", room)) return shipped->properties;
    auto it = plannedRules().find(room);
    return it == plannedRules().end() ? std::vector<levels::MapProperty>{} : tiledProperties(it->second);
}
inline nlohmann::json courseRulesJson(const std::string& room) { return propertiesJson(courseRules(room)); }

// A map (a test fixture) given the rules of the hole it is built as, where it sets none itself.
inline void addCourseRules(levels::LevelMap& m, const std::string& room) {
    for (levels::MapProperty& p : courseRules(room))
        if (!m.property(p.name)) m.properties.push_back(std::move(p));
}

// Gives the current room the rules of its hole of the course.
inline void setCourseRules(Game& g) {
    levels::LevelMap m;
    addCourseRules(m, g.roomName());
    g.setRoomRules(roomRulesOf(m));
}

}  // namespace wp::test
