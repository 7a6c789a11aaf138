#include "tools/check_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/rooms.h"
#include "elements/hole_rules.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game.h"
#include "platform/headless/options.h"
#include "platform/levels/fields_by_name.h"
#include "platform/levels/link_rules.h"
#include "platform/levels/room_builder.h"
#include "platform/levels/vocabulary.h"
#include "platform/read_file.h"
#include "tools/check_elements.h"

namespace wp {

using levels::FieldType;
using levels::FieldValue;
using levels::LevelMap;
using levels::MapObject;
using levels::MapProblem;

// Has the form of a KindLookup, so checkLevels can hand the registry to checkCourse as its lookup.
const KindInfo* registeredKind(const std::string& name) { return KindRegistry::get().find(name); }

namespace {

// The exact side of a hole room, and the smallest side allowed for a front-end room.
constexpr int kHoleSize = 200;

int zoneOf(int room) {
    return room >= kRoomFirstHole && room < kRoomHole100 ? (room - kRoomFirstHole) / 18 + 1 : 0;
}
bool isHole(int room) { return zoneOf(room) > 0; }

// Default stream formatting drops trailing zeros, so 50.0 becomes "50". The expected strings in
// the tables below are written in that form, and a change of format here would make them stop
// matching.
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Sorting a copy makes two lists compare equal whatever order the map holds its objects in, while
// duplicates stay and still count. An empty list reads "none", on the expected side as well as on
// the found side.
std::string joined(std::vector<std::string> items, bool sort = true) {
    if (sort) std::sort(items.begin(), items.end());
    if (items.empty()) return "none";
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

// The rooms' maps and what course rules ask of them.
class Course {
  public:
    // Keeps references to both arguments, so the lookup and the error list must outlive this
    // object.
    Course(const KindLookup& kinds, std::vector<MapProblem>& errors) : kinds_(kinds), errors_(errors) {}

    // Indexed by room number. A slot stays empty when the room has no map file or its file could
    // not be read.
    std::array<std::optional<LevelMap>, kRoomCount> maps;

    const KindInfo* kind(const char* name) const { return kinds_(name); }
    bool has(int r) const { return r >= 0 && r < kRoomCount && maps[std::size_t(r)].has_value(); }
    const LevelMap& map(int r) const { return *maps[std::size_t(r)]; }
    static const KindInfo* kindOf(const MapObject& o) {
        return o.isPiece() ? KindRegistry::get().find(o.kind) : nullptr;
    }
    std::vector<const MapObject*> pieces(int r, const KindInfo* k) const {
        std::vector<const MapObject*> out;
        if (!k || !has(r)) return out;
        for (const MapObject& o : map(r).objects)
            if (kindOf(o) == k) out.push_back(&o);
        return out;
    }
    static double number(const MapObject& o, const char* field, double def) {
        const KindInfo* k = kindOf(o);
        if (!k) return def;
        std::optional<FieldValue> v = levels::effectiveValue(o, *k, field);
        double n = v ? levels::asNumber(*v) : def;
        return std::isnan(n) ? def : n;
    }
    static std::string text(const MapObject& o, const char* field) {
        const KindInfo* k = kindOf(o);
        std::optional<FieldValue> v = k ? levels::effectiveValue(o, *k, field) : std::nullopt;
        if (!v) return {};
        if (auto* s = std::get_if<std::string>(&*v)) return *s;
        return levels::describe(*v);
    }
    // The objects that a piece's link properties name, as far as they are pieces of kind `to`.
    std::vector<const MapObject*> linked(int r, const MapObject& o, const KindInfo* to) const {
        std::vector<const MapObject*> out;
        const KindInfo* k = kindOf(o);
        if (!k || !to) return out;
        for (const levels::MapProperty& p : o.properties) {
            const levels::FieldInfo* f = levels::kindField(*k, p.name);
            if (!f || f->type != FieldType::Link || p.type != "object") continue;
            const MapObject* t = map(r).object(p.value.get<int>());
            if (t && kindOf(*t) == to) out.push_back(t);
        }
        return out;
    }

    void error(int r, int object, std::string what) {
        errors_.push_back({map(r).file, object, std::move(what)});
    }

  private:
    const KindLookup& kinds_;
    std::vector<MapProblem>& errors_;
};

// ---------------------------------------------------------------- rules of every map

void roomRules(Course& c, int r) {
    const LevelMap& m = c.map(r);
    if (isHole(r) || r == kRoomHole100) {
        if (m.width != kHoleSize || m.height != kHoleSize)
            c.error(r, 0,
                    "a hole room is 200 x 200 units; this map is " + std::to_string(m.width) + " x " +
                        std::to_string(m.height));
    } else if (m.width < kHoleSize || m.height < kHoleSize) {
        c.error(r, 0,
                "a front-end room is at least 200 x 200 units; this map is " + std::to_string(m.width) +
                    " x " + std::to_string(m.height));
    }
    auto count = [&](const char* k) { return int(c.pieces(r, c.kind(k)).size()); };
    if (isHole(r))
        for (const char* k : {"ball", "hole", "pause"})
            if (c.kind(k) && count(k) != 1)
                c.error(r, 0,
                        "a hole room holds exactly one " + std::string(k) + "; this one has " +
                            std::to_string(count(k)));
    const std::pair<const char*, int> owned[] = {
        {"titlescreen", kRoomTitlescreen}, {"levelselect", kRoomMenu}, {"finalscreen", kRoomHole100}};
    for (const auto& [k, home] : owned)
        if (c.kind(k) && count(k) != (r == home ? 1 : 0))
            c.error(r, 0,
                    std::to_string(count(k)) + " " + k + " here; " + k + " lives in " + roomName(home) +
                        ", exactly one");
    for (const char* k : {"firstscreen", "hand"})
        if (c.kind(k) && count(k) > 1) c.error(r, 0, std::string("more than one ") + k);
    for (const MapObject* o : c.pieces(r, c.kind("laser")))
        for (const char* f : {"upto", "swtch", "ms"})
            if (!o->property(f))
                c.error(r, o->id,
                        std::string("a laser's set-up gives upto, swtch and ms; \"") + f + "\" is missing");
    if (const KindInfo* cloner = c.kind("cloner"), *clonee = c.kind("clonee"); cloner && clonee) {
        std::map<int, int> linksTo;
        for (const MapObject* o : c.pieces(r, cloner)) {
            std::vector<const MapObject*> exits = c.linked(r, *o, clonee);
            if (exits.size() != 1)
                c.error(r, o->id,
                        "a cloner links exactly one clonee; this one links " + std::to_string(exits.size()));
            for (const MapObject* e : exits) ++linksTo[e->id];
        }
        for (const MapObject* e : c.pieces(r, clonee))
            if (linksTo[e->id] != 1)
                c.error(r, e->id,
                        "a clonee is linked from exactly one cloner; this one from " +
                            std::to_string(linksTo[e->id]));
        for (const KindInfo* pad : {cloner, clonee})
            for (const MapObject* o : c.pieces(r, pad))
                if (double a = o->gameRotation(); std::abs(a - 90 * std::round(a / 90)) > 1e-6)
                    c.error(r, o->id,
                            "a " + pad->name + " faces play at rotation 0, 90, 180 or 270; this one is at " +
                                num(a));
    }
    for (const MapObject* o : c.pieces(r, c.kind("portal"))) {
        double a = o->gameRotation();
        std::string face = Course::text(*o, "face");
        bool upright = std::abs(a) < 1e-6 || std::abs(a - 180) < 1e-6, level = std::abs(a - 90) < 1e-6;
        if (!(face == "upright" && upright) && !(face == "level" && level))
            c.error(r, o->id,
                    "a portal stands upright at rotation 0 or 180 or lies level at 90, as its face says; "
                    "this one is \"" +
                        face + "\" at " + num(a));
    }
    // A zone wall draws its two phases from the layers `walls` and `walls2`: without one, that
    // phase would have no walls at all.
    if (!c.pieces(r, c.kind("zone4wall")).empty())
        for (const char* layer : {"walls", "walls2"})
            if (levels::shapesOnLayer(m, layer).empty())
                c.error(r, 0,
                        std::string("the zone wall's phases are drawn from the layers walls and walls2; \"") +
                            layer + "\" has no walls");
    for (const MapObject* o : c.pieces(r, c.kind("switch"))) {
        double version = Course::number(*o, "version", 1), on = Course::number(*o, "on", 0);
        if (version == 0 && on != 1)
            c.error(r, o->id, "a version-0 switch starts off the course: its set-up gives on = 1");
        if (version != 0 && on == 1) c.error(r, o->id, "only version-0 switches start with on = 1");
    }
}

// ---------------------------------------------------------------- rules of the map's own properties

void propertyRules(Course& c, int r) {
    const HoleRules rules = holeRulesOf(c.map(r));
    auto count = [&](const char* k) { return int(c.pieces(r, c.kind(k)).size()); };
    const KindInfo* gate = c.kind("gate2");
    const KindInfo* plate = c.kind("plate");
    if (gate && plate) {
        std::set<int> plates;
        for (const MapObject* o : c.pieces(r, gate)) {
            std::vector<const MapObject*> to = c.linked(r, *o, plate);
            if (rules.ownPlateGates && to.empty())
                c.error(r, o->id,
                        "in this hole each plate gate follows a plate of its own: name it in the gate's "
                        "plate link");
            if (!rules.ownPlateGates && !to.empty())
                c.error(r, o->id,
                        "a plate gate names a plate only in a hole whose map sets own_plate_gates: here "
                        "every plate gate follows the hole's first plate");
            for (const MapObject* p : to)
                if (rules.ownPlateGates && !plates.insert(p->id).second)
                    c.error(r, o->id,
                            "two plate gates name plate " + std::to_string(p->id) +
                                ": each follows a plate of its own");
        }
    }
    bool hazards = c.kind("spikes") || c.kind("laser");
    if (rules.hazardRestartsHole && hazards && count("spikes") + count("laser") == 0)
        c.error(r, 0, "hazard_restarts_hole is set, but the hole has no spikes or lasers");
    if (rules.sweepingLaser && c.kind("laser") && count("laser") == 0)
        c.error(r, 0, "sweeping_laser is set, but the hole has no lasers");
    if (rules.floodOverlay && rules.water == WaterRise::Still)
        c.error(r, 0, "flood_overlay follows rising water: the map's water is still");
}

// A pattern puzzle: one handler and the four plates the ball's pl1 to pl4 name.
void patternRules(Course& c, int r) {
    const KindInfo* ball = c.kind("ball");
    const KindInfo* plate = c.kind("patternplate");
    const KindInfo* handler = c.kind("patternhandler");
    if (!ball || !plate || !handler) return;
    int plates = int(c.pieces(r, plate).size()), handlers = int(c.pieces(r, handler).size());
    if (plates == 0 && handlers == 0) return;
    if (handlers != 1)
        c.error(r, 0, std::to_string(handlers) + " patternhandler here; a pattern puzzle has one");
    if (plates != 4) c.error(r, 0, std::to_string(plates) + " patternplate here; a pattern puzzle has 4");
    for (const MapObject* b : c.pieces(r, ball)) {
        std::set<int> named;
        for (const char* f : {"pl1", "pl2", "pl3", "pl4"}) {
            const levels::MapProperty* p = b->property(f);
            const MapObject* t = p && p->type == "object" ? c.map(r).object(p->value.get<int>()) : nullptr;
            if (t && Course::kindOf(*t) == plate) named.insert(t->id);
        }
        if (named.size() != 4)
            c.error(r, b->id,
                    "the ball's pl1 to pl4 name the four pattern plates; they name " +
                        std::to_string(named.size()));
    }
}

// Water is drawn as areas that the hole's water surface makes its picture and mask from; flood
// land only where the water rises.
void waterRules(Course& c, int r) {
    const KindInfo* water = c.kind("water");
    if (!water) return;
    const KindInfo* surface = c.kind("watersurf");
    WaterRise rise = holeRulesOf(c.map(r)).water;
    for (const MapObject* o : c.pieces(r, water)) {
        if (!o->isArea())
            c.error(r, o->id, "water is an area: a rectangle, ellipse or polygon on the water layer");
        else if (surface && c.pieces(r, surface).empty())
            c.error(r, o->id,
                    "water needs the hole's water surface (a watersurf at the room origin) to be seen "
                    "and felt");
        else if (Course::number(*o, "flood", 0) == 1 && rise == WaterRise::Still)
            c.error(r, o->id,
                    "flood land (flood = 1) only in a hole whose water rises (the map's water property)");
    }
}

// The pieces that draw a whole hole stand at the room origin, one of each.
void originRules(Course& c, int r) {
    for (const char* k : {"watersurf", "zone3wall", "zone4wall"}) {
        std::vector<const MapObject*> found = c.pieces(r, c.kind(k));
        if (found.size() > 1)
            c.error(r, 0, std::to_string(found.size()) + " " + k + " here; a hole has one at most");
        for (const MapObject* o : found)
            if (Course::number(*o, "x", o->x) != 0 || Course::number(*o, "y", o->y) != 0)
                c.error(r, o->id, std::string(k) + " stands at the room origin (0, 0)");
    }
}

// Each frame of the dark layer's picture is drawn from the one map whose darkness names it.
void darknessFrames(Course& c) {
    const KindInfo* darkness = c.kind("darkness");
    if (!darkness) return;
    std::map<int, int> usedBy;
    for (int r = 0; r < kRoomCount; ++r)
        for (const MapObject* o : c.pieces(r, darkness)) {
            int frame = int(Course::number(*o, "frame", 0));
            auto [it, fresh] = usedBy.emplace(frame, r);
            if (!fresh && it->second != r)
                c.error(r, o->id,
                        "darkness frame " + std::to_string(frame) + " is " + roomName(it->second) +
                            "'s picture already: give this hole's darkness a frame of its own");
        }
}

void portalDeclared(Course& c) {
    const KindInfo* portal = c.kind("portal");
    if (!portal) return;
    bool declared = false;
    for (const levels::LinkRule* rule : levels::linkRulesFor(*portal))
        declared = declared || (rule->field == "partner" && rule->paired &&
                                std::count(rule->sameOnBoth.begin(), rule->sameOnBoth.end(), "face") &&
                                std::count(rule->sameOnBoth.begin(), rule->sameOnBoth.end(), "reverse"));
    if (!declared)
        for (int r = 0; r < kRoomCount; ++r)
            if (c.has(r)) {
                c.error(r, 0,
                        "the portal kind declares no paired \"partner\" link with face and reverse the same "
                        "on both "
                        "(levels::declareLink)");
                break;
            }
}

// Map files in a folder that no room of the course is named after.
void strayFiles(const std::string& dir, std::vector<MapProblem>& errors) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".tmj" && roomByName(e.path().stem().string()) < 0)
            stray.push_back(e.path().string());
    std::sort(stray.begin(), stray.end());
    for (const std::string& s : stray) errors.push_back({s, 0, "no room of the course has this name"});
}

}  // namespace

LevelsReport checkCourse(const std::string& levelsDir, const std::string& ownDir, const KindLookup& kinds,
                         const levels::CheckContext& ctx) {
    LevelsReport rep;
    Course c(kinds, rep.errors);
    for (int r = 0; r < kRoomCount; ++r) {
        std::string path = levels::findMapFile(levelsDir, roomName(r), ownDir);
        if (path.empty()) {
            rep.missing.push_back(roomName(r));
            continue;
        }
        ++rep.maps;
        try {
            LevelMap m = levels::readMapFile(path);
            for (MapProblem& p : levels::checkMap(m, ctx)) rep.errors.push_back(std::move(p));
            checkElementPieces(m, rep.errors);
            c.maps[std::size_t(r)] = std::move(m);
        } catch (const levels::MapError& e) {
            rep.errors.push_back(e.where());
        }
    }
    strayFiles(levelsDir, rep.errors);
    if (levelsDir != ownDir) strayFiles(ownDir, rep.errors);
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.has(r)) continue;
        roomRules(c, r);
        propertyRules(c, r);
        patternRules(c, r);
        waterRules(c, r);
        originRules(c, r);
    }
    darknessFrames(c);
    portalDeclared(c);
    return rep;
}

int checkLevels(const Options& o) {
    if (o.help) {
        std::cout << levels::vocabularyMarkdown();
        return 0;
    }
    std::error_code ec;
    if (!o.levelsDir.empty() && !std::filesystem::is_directory(o.levelsDir, ec)) {
        std::cerr << "wickputt: --levels: no such folder: " << printable(o.levelsDir) << '\n';
        return 2;
    }
    GameOptions go;
    go.pixels = false;
    go.dataDir.clear();
    Game game(go);
    LevelsReport rep =
        checkCourse(o.levelsDir, levels::gameLevelsDir(), registeredKind, levels::checkContextFor(game));
    for (const MapProblem& p : rep.errors) std::cerr << printable(p.text()) << '\n';
    if (!rep.missing.empty())
        std::cout << "check-levels: notice: " << rep.missing.size()
                  << " rooms have no map yet: " << joined(rep.missing, false) << '\n';
    std::cout << "check-levels: " << rep.maps << " maps, " << rep.errors.size() << " errors\n";
    return rep.errors.empty() ? 0 : 1;
}

}  // namespace wp
