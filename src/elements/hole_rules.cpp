#include "elements/hole_rules.h"

#include <limits>
#include <string>

#include "platform/levels/map_properties.h"

namespace wp {

namespace {

using levels::FieldType;

constexpr double kOpen = std::numeric_limits<double>::infinity();

// A text property's words and what each means; the first is the default.
template <class E>
struct Word {
    const char* text;
    E value;
};
constexpr Word<FlagLook> kFlagWords[] = {{"day", FlagLook::Day},
                                         {"dark_near", FlagLook::DarkNear},
                                         {"dark_lit_near", FlagLook::DarkLitNear},
                                         {"none", FlagLook::None}};
constexpr Word<WaterRise> kWaterWords[] = {{"still", WaterRise::Still},
                                           {"dry_first", WaterRise::DryFirst},
                                           {"wet_first", WaterRise::WetFirst},
                                           {"flood", WaterRise::Flood}};
constexpr Word<OverlayArt> kOverlayWords[] = {
    {"none", OverlayArt::None}, {"meadow", OverlayArt::Meadow}, {"lab", OverlayArt::Lab}};

// The properties a map may give its hole, with their defaults: the common rules.
const bool declared = [] {
    auto number = [](const char* n, double d) { levels::declareMapProperty(n, FieldType::Number, d); };
    auto flag = [](const char* n, bool d) { levels::declareMapProperty(n, FieldType::Flag, d); };
    auto words = [](const char* n, const auto& table) {
        std::vector<std::string> w;
        for (const auto& word : table) w.push_back(word.text);
        levels::declareMapProperty(n, FieldType::Text, w.front(), w);
    };
    number("tee_nudge_x", 0);
    number("cup_nudge_x", 0);
    number("cup_nudge_y", 0);
    words("flag", kFlagWords);
    flag("cup_in_opening", false);
    flag("ball_on_cup", false);
    flag("confetti", true);
    flag("confetti_keeps_colours", false);
    flag("earthquake_on_capture", false);
    for (const char* box : {"capture", "dark_opening", "top_light"})
        for (const char* edge : {"left", "top", "right", "bottom"}) {
            std::string e = edge;
            number((std::string(box) + "_" + e).c_str(), e == "left" || e == "top" ? -kOpen : kOpen);
        }
    flag("dark_opening_red", false);
    flag("own_key_gate_image", false);
    flag("spring_gate", false);
    flag("hazard_restarts_hole", false);
    flag("cart_lanes", false);
    flag("own_plate_gates", false);
    flag("sweeping_laser", false);
    number("clone_nudge_x", 0);
    flag("clone_trail_cut", false);
    flag("night_portals", false);
    words("water", kWaterWords);
    flag("sink_to_tee", false);
    flag("river_sides", false);
    flag("flood_overlay", false);
    flag("lantern_hole", false);
    flag("final_landing", false);
    words("overlay", kOverlayWords);
    return true;
}();

// A box from the map's four edges of it; whether the map gives any.
bool box(const levels::LevelMap& m, const std::string& name, HoleBox& out, bool inclusive) {
    out = {levels::mapNumber(m, name + "_left"), levels::mapNumber(m, name + "_top"),
           levels::mapNumber(m, name + "_right"), levels::mapNumber(m, name + "_bottom"), inclusive};
    return out.left != -kOpen || out.top != -kOpen || out.right != kOpen || out.bottom != kOpen;
}

template <class E, std::size_t N>
E word(const levels::LevelMap& m, const char* name, const Word<E> (&table)[N]) {
    std::string w = levels::mapText(m, name);
    for (const Word<E>& entry : table)
        if (w == entry.text) return entry.value;
    return table[0].value;
}

}  // namespace

HoleRules holeRulesOf(const levels::LevelMap& m) {
    using levels::mapFlag;
    using levels::mapNumber;
    HoleRules r;
    r.teeNudgeX = mapNumber(m, "tee_nudge_x");
    r.cupNudgeX = mapNumber(m, "cup_nudge_x");
    r.cupNudgeY = mapNumber(m, "cup_nudge_y");
    r.flag = word(m, "flag", kFlagWords);
    r.cupInOpening = mapFlag(m, "cup_in_opening");
    r.hasCaptureOpening = box(m, "capture", r.captureOpening, false);
    r.ballOnCup = mapFlag(m, "ball_on_cup");
    r.confetti = mapFlag(m, "confetti");
    r.confettiKeepsColours = mapFlag(m, "confetti_keeps_colours");
    r.earthquakeOnCapture = mapFlag(m, "earthquake_on_capture");
    r.hasDarkOpening = box(m, "dark_opening", r.darkOpening, false);
    r.darkOpeningRed = mapFlag(m, "dark_opening_red");
    r.hasPyramidTopLight = box(m, "top_light", r.pyramidTopLight, true);
    r.ownKeyGateImage = mapFlag(m, "own_key_gate_image");
    r.springGate = mapFlag(m, "spring_gate");
    r.hazardRestartsHole = mapFlag(m, "hazard_restarts_hole");
    r.cartLanes = mapFlag(m, "cart_lanes");
    r.ownPlateGates = mapFlag(m, "own_plate_gates");
    r.sweepingLaser = mapFlag(m, "sweeping_laser");
    r.cloneNudgeX = mapNumber(m, "clone_nudge_x");
    r.cloneTrailCut = mapFlag(m, "clone_trail_cut");
    r.nightPortals = mapFlag(m, "night_portals");
    r.water = word(m, "water", kWaterWords);
    r.sinkToTee = mapFlag(m, "sink_to_tee");
    r.riverSides = mapFlag(m, "river_sides");
    r.floodOverlay = mapFlag(m, "flood_overlay");
    r.lanternHole = mapFlag(m, "lantern_hole");
    r.finalLanding = mapFlag(m, "final_landing");
    r.overlay = word(m, "overlay", kOverlayWords);
    return r;
}

std::shared_ptr<const RoomRules> roomRulesOf(const levels::LevelMap& map) {
    return std::make_shared<const HoleRules>(holeRulesOf(map));
}

const HoleRules& holeRules(const Game& g) {
    static const HoleRules common;
    const auto* own = dynamic_cast<const HoleRules*>(g.roomRules());
    return own ? *own : common;
}

}  // namespace wp
