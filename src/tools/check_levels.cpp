/*
 * Loads the map file of each course room, checks each map by itself, then compares the set of maps
 * with tables of what the course contains. checkLevels is the command entry: it prepares a check
 * context, calls checkCourse and prints the report. Course holds the shared state, the loaded maps
 * and the error list; the rule functions read the one and append to the other. All maps must be
 * loaded before the rule functions run, because many facts of a zone are held back until all 18 of
 * its rooms have maps.
 */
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

// Zones are runs of 18 consecutive room numbers, counted from 1: kRoomFirstHole + 17 gives 17 / 18
// + 1 = 1, and kRoomFirstHole + 18 gives 2. Front-end rooms and kRoomHole100 give 0.
int zoneOf(int room) { return room >= kRoomFirstHole && room < kRoomHole100 ? (room - kRoomFirstHole) / 18 + 1 : 0; }
bool isHole(int room) { return zoneOf(room) > 0; }
int room(const char* name) { return roomByName(name); }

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

    // Null when the lookup does not know the name. The helpers below then find no pieces or return
    // early, so a missing kind is not reported as a wrong count.
    const KindInfo* kind(const char* name) const { return kinds_(name); }
    // The range test also covers a negative room number, which roomByName gives for a name it does
    // not know.
    bool has(int r) const { return r >= 0 && r < kRoomCount && maps[std::size_t(r)].has_value(); }
    // Dereferences the slot without a test: call it only when has(r) is true.
    const LevelMap& map(int r) const { return *maps[std::size_t(r)]; }
    // The zone is counted from 1, as zoneOf returns it; zone 2 covers kRoomFirstHole + 18 up to
    // kRoomFirstHole + 35. Zone 0 has no rooms of its own, so settled tests for it before calling
    // this.
    bool zoneComplete(int zone) const {
        for (int r = kRoomFirstHole + 18 * (zone - 1); r < kRoomFirstHole + 18 * zone; ++r)
            if (!has(r)) return false;
        return true;
    }
    // Rooms whose course-wide facts are checked: front-end rooms that have maps, and every room
    // of a zone whose maps all exist.
    bool settled(int r) const { return has(r) && (zoneOf(r) == 0 || zoneComplete(zoneOf(r))); }

    // Asks the registry itself, not the lookup given to the constructor. Null for an object that
    // is no piece and for a kind that is not registered.
    static const KindInfo* kindOf(const MapObject& o) {
        return o.isPiece() ? KindRegistry::get().find(o.kind) : nullptr;
    }
    // Kinds are compared by address, so `k` has to be the registry's own KindInfo for a match. A
    // null kind or a room without a map yields an empty list, which lets callers nest kind()
    // inside this call. The pointers returned point into the stored map and hold only while that
    // map is left unchanged.
    std::vector<const MapObject*> pieces(int r, const KindInfo* k) const {
        std::vector<const MapObject*> out;
        if (!k || !has(r)) return out;
        for (const MapObject& o : map(r).objects)
            if (kindOf(o) == k) out.push_back(&o);
        return out;
    }
    // `def` stands in when the object has no registered kind, when the field has no effective
    // value, and when the value converts to NaN. Callers that must notice an absent value pass NAN
    // as `def`.
    static double number(const MapObject& o, const char* field, double def) {
        const KindInfo* k = kindOf(o);
        if (!k) return def;
        std::optional<FieldValue> v = levels::effectiveValue(o, *k, field);
        double n = v ? levels::asNumber(*v) : def;
        return std::isnan(n) ? def : n;
    }
    // A string value comes back as it is, other types in the words of levels::describe. An absent
    // value gives an empty string, which no sprite or face name in the rules equals.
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
        // Results follow the order of the properties, and a target named by two link fields
        // appears twice. Callers that need distinct targets collect them in a set.
        for (const levels::MapProperty& p : o.properties) {
            const levels::FieldInfo* f = levels::kindField(*k, p.name);
            // The property must be an object reference before its value is read as an int; the
            // field type alone describes the kind, not what the map wrote.
            if (!f || f->type != FieldType::Link || p.type != "object") continue;
            const MapObject* t = map(r).object(p.value.get<int>());
            if (t && kindOf(*t) == to) out.push_back(t);
        }
        return out;
    }

    // Object 0 marks an error about the room as a whole. The file name comes from the room's map,
    // so the room must have one.
    void error(int r, int object, std::string what) { errors_.push_back({map(r).file, object, std::move(what)}); }

    // In every settled room, `kindName` pieces number `expected(room)`.
    void expectCount(const char* kindName, const std::function<int(int)>& expected) {
        const KindInfo* k = kind(kindName);
        if (!k) return;
        for (int r = 0; r < kRoomCount; ++r) {
            // A zone still being drawn would otherwise report a wrong count for each piece not
            // placed yet.
            if (!settled(r)) continue;
            int n = int(pieces(r, k).size()), want = expected(r);
            if (n != want)
                error(r, 0, std::to_string(n) + " " + kindName + " here; the course has " + std::to_string(want));
        }
    }
    // In every settled room, the pieces of `kindName` described by `describe` are `expected(room)`.
    void expectList(const char* kindName, const char* what, const std::function<std::string(const MapObject&)>& describe,
                    const std::function<std::vector<std::string>(int)>& expected) {
        const KindInfo* k = kind(kindName);
        if (!k) return;
        for (int r = 0; r < kRoomCount; ++r) {
            if (!settled(r)) continue;
            std::vector<std::string> have;
            for (const MapObject* o : pieces(r, k)) have.push_back(describe(*o));
            // Both sides pass through joined, so the comparison ignores order but not number: two
            // lasers "100/20/0" differ from one.
            std::string h = joined(have), w = joined(expected(r));
            if (h != w) error(r, 0, std::string(what) + " here: " + h + "; the course has: " + w);
        }
    }
    // Each settled room holds exactly one `kindName`, at the room origin, when `inRoom` says so,
    // and none otherwise.
    void expectAtOrigin(const char* kindName, const std::function<bool(int)>& inRoom) {
        // The count is checked first, then the position of each piece found. A piece in a room
        // that should have none can therefore give two errors, one for the count and one for its
        // place.
        expectCount(kindName, [&](int r) { return inRoom(r) ? 1 : 0; });
        for (int r = 0; r < kRoomCount; ++r)
            for (const MapObject* o : settled(r) ? pieces(r, kind(kindName)) : std::vector<const MapObject*>())
                if (number(*o, "x", o->x) != 0 || number(*o, "y", o->y) != 0)
                    error(r, o->id, std::string(kindName) + " stands at the room origin (0, 0)");
    }

private:
    const KindLookup& kinds_;
    std::vector<MapProblem>& errors_;
};

// `n` must not be negative: the cast to std::size_t would turn it into a huge length.
std::vector<std::string> repeat(const std::string& s, int n) { return std::vector<std::string>(std::size_t(n), s); }

// ---------------------------------------------------------------- rules of every map

void roomRules(Course& c, int r) {
    // Reads the map without a test, so the caller passes only rooms for which has(r) is true.
    // These rules do not wait for the zone to be complete.
    const LevelMap& m = c.map(r);
    // Hole 100 is named separately because zoneOf puts it outside the zones, yet its map has the
    // same fixed size as a hole.
    if (isHole(r) || r == kRoomHole100) {
        if (m.width != kHoleSize || m.height != kHoleSize)
            c.error(r, 0, "a hole room is 200 x 200 units; this map is " + std::to_string(m.width) + " x " +
                              std::to_string(m.height));
    } else if (m.width < kHoleSize || m.height < kHoleSize) {
        c.error(r, 0, "a front-end room is at least 200 x 200 units; this map is " + std::to_string(m.width) + " x " +
                          std::to_string(m.height));
    }
    // Gives 0 for an unknown kind, so the checks that demand a piece test c.kind(k) first.
    auto count = [&](const char* k) { return int(c.pieces(r, c.kind(k)).size()); };
    if (isHole(r))
        for (const char* k : {"ball", "hole", "pause"})
            if (c.kind(k) && count(k) != 1)
                c.error(r, 0, "a hole room holds exactly one " + std::string(k) + "; this one has " +
                                  std::to_string(count(k)));
    // Each of these kinds is paired with the one room it lives in.
    const std::pair<const char*, int> owned[] = {
        {"titlescreen", kRoomTitlescreen}, {"levelselect", kRoomMenu}, {"finalscreen", kRoomHole100}};
    // Checks both directions at once: exactly one piece at home, and none in any other room that
    // has a map.
    for (const auto& [k, home] : owned)
        if (c.kind(k) && count(k) != (r == home ? 1 : 0))
            c.error(r, 0, std::to_string(count(k)) + " " + k + " here; " + k + " lives in " + roomName(home) +
                              ", exactly one");
    // None at all is accepted here; only a second one is an error.
    for (const char* k : {"firstscreen", "hand"})
        if (c.kind(k) && count(k) > 1) c.error(r, 0, std::string("more than one ") + k);
    // Looks at the properties written on the object rather than through Course::number, so a value
    // the kind would supply by itself does not satisfy this rule.
    for (const MapObject* o : c.pieces(r, c.kind("laser")))
        for (const char* f : {"upto", "swtch", "ms"})
            if (!o->property(f))
                c.error(r, o->id, std::string("a laser's set-up gives upto, swtch and ms; \"") + f + "\" is missing");
    // isHole comes first so that holeRules is asked about holes only.
    if (isHole(r) && holeRules(r).ownPlateGates)
        for (const MapObject* o : c.pieces(r, c.kind("gate2")))
            if (c.linked(r, *o, c.kind("plate")).empty())
                c.error(r, o->id, "in this hole each plate gate follows a plate of its own: name it in the gate's plate link");
    // The pairing is tested from both ends. Two cloners that name the same clonee each pass the
    // first test with one exit, but leave a count of 2 on that clonee, which the second loop
    // reports.
    if (const KindInfo* cloner = c.kind("cloner"), *clonee = c.kind("clonee"); cloner && clonee) {
        std::map<int, int> linksTo;
        for (const MapObject* o : c.pieces(r, cloner)) {
            std::vector<const MapObject*> exits = c.linked(r, *o, clonee);
            if (exits.size() != 1)
                c.error(r, o->id, "a cloner links exactly one clonee; this one links " + std::to_string(exits.size()));
            for (const MapObject* e : exits) ++linksTo[e->id];
        }
        // Indexing the map creates a 0 for a clonee that no cloner named, so an orphan is reported
        // as linked from 0.
        for (const MapObject* e : c.pieces(r, clonee))
            if (linksTo[e->id] != 1)
                c.error(r, e->id, "a clonee is linked from exactly one cloner; this one from " +
                                      std::to_string(linksTo[e->id]));
        // Measures the distance to the nearest quarter turn: 270 gives 270 - 90 * 3 = 0 and
        // passes, 91 gives 91 - 90 * 1 = 1 and fails. The tolerance absorbs rounding in the angle.
        for (const KindInfo* pad : {cloner, clonee})
            for (const MapObject* o : c.pieces(r, pad))
                if (double a = o->gameRotation(); std::abs(a - 90 * std::round(a / 90)) > 1e-6)
                    c.error(r, o->id,
                            "a " + pad->name + " faces play at rotation 0, 90, 180 or 270; this one is at " +
                                num(a));
    }
    // Face and rotation have to agree, so a "level" portal at 0 fails although 0 is a valid angle
    // for an upright one. A rotation of 270 matches neither face, unlike for cloners.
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
                c.error(r, 0, std::string("the zone wall's phases are drawn from the layers walls and walls2; \"") +
                                  layer + "\" has no walls");
    // The two tests together make on = 1 and version 0 go hand in hand. A switch that yields no
    // value for either field counts as version 1 with on = 0 and passes both.
    for (const MapObject* o : c.pieces(r, c.kind("switch"))) {
        double version = Course::number(*o, "version", 1), on = Course::number(*o, "on", 0);
        if (version == 0 && on != 1) c.error(r, o->id, "a version-0 switch starts off the course: its set-up gives on = 1");
        if (version != 0 && on == 1) c.error(r, o->id, "only version-0 switches start with on = 1");
    }
}

// ---------------------------------------------------------------- facts of the course

void laserRules(Course& c) {
    // One string per laser, in the order upto/swtch/ms. Rooms that are not listed must have no
    // lasers.
    const std::map<int, std::vector<std::string>> lasers = {
        {room("Hole18"), {"100/50/0", "100/50/50"}},
        {room("Hole18_1"), {"100/20/0", "100/20/0"}},
        {room("Hole19"), {"100/50/0", "100/50/45", "100/50/30", "100/50/15"}},
        {room("Hole20"), {"100/50/45"}},
    };
    c.expectList(
        "laser", "lasers (upto/swtch/ms)",
        [](const MapObject& o) {
            // NAN as the fallback makes an absent field print as something no table entry
            // contains, so it shows up as a mismatch instead of passing for 0.
            return num(Course::number(o, "upto", NAN)) + "/" + num(Course::number(o, "swtch", NAN)) + "/" +
                   num(Course::number(o, "ms", NAN));
        },
        [&](int r) {
            auto it = lasers.find(r);
            return it == lasers.end() ? std::vector<std::string>() : it->second;
        });
}

// Membership in the set doubles as the expected number, since std::set::count returns 0 or 1. That
// each cloner and clonee are really joined is checked in roomRules.
void clonerRules(Course& c) {
    std::set<int> rooms;
    for (const char* n : {"Hole13_1", "Hole13_15", "Hole14", "Hole14_1", "Hole47", "Hole51", "Hole60", "Hole65",
                          "Hole67", "Hole68", "Hole70", "Hole72"})
        rooms.insert(room(n));
    c.expectCount("cloner", [&](int r) { return int(rooms.count(r)); });
    c.expectCount("clonee", [&](int r) { return int(rooms.count(r)); });
}

// Boils the switches of a room down to a few facts and compares them with a table as text. A
// switch that is not version 0, has none of the three named sprites, drawy 0 and the usual depth
// leaves no trace in these facts, so its number is not checked.
void switchRules(Course& c) {
    const KindInfo* sw = c.kind("switch");
    if (!sw) return;
    // The small and medium counts of version 0 are parts of v0, not additions to it. The lists
    // hold only values that differ from the usual ones.
    struct Facts {
        int v0 = 0, v0small = 0, v0medium = 0, v1small = 0;
        std::vector<std::string> drawy, depths;
    };
    // Values follow the field order of Facts. Hole61, for instance, wants 25 version-0 switches,
    // 20 of them small, 16 small ones of version 1, and two switches at unusual depths, -1 and -3.
    const std::map<int, Facts> table = {
        {room("Hole55"), {2, 0, 0, 0, {}, {}}},
        {room("Hole56"), {3, 0, 0, 0, {}, {}}},
        {room("Hole57"), {7, 0, 0, 0, {"version 0 drawy -1", "version 1 drawy -1"}, {}}},
        {room("Hole58"), {2, 0, 0, 1, {}, {}}},
        {room("Hole61"), {25, 20, 0, 16, {}, {"-1", "-3"}}},
        {room("Hole71"), {1, 0, 0, 1, {}, {}}},
        {room("Hole72"), {4, 0, 2, 2, {}, {}}},
    };
    // The kind's own initial depth is the yardstick, so the table need not change when that
    // default does, as long as the exceptional depths stay different from it.
    std::optional<FieldValue> initialDepth = levels::initialValue(*sw, "depth");
    double depth0 = initialDepth ? levels::asNumber(*initialDepth) : 0;
    // Found and expected facts go through the same formatter, so equal text means equal facts, and
    // the error message can show both sides.
    auto summary = [](const Facts& f) {
        return std::to_string(f.v0) + " version 0 (" + std::to_string(f.v0small) + " small, " +
               std::to_string(f.v0medium) + " medium), " + std::to_string(f.v1small) +
               " small version 1, drawy: " + joined(f.drawy) + ", depths: " + joined(f.depths);
    };
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.settled(r)) continue;
        Facts have;
        // Counts sizes for which the table has no column: large switches, and medium ones that are
        // not version 0. A single one is an error even when the summaries agree.
        int other = 0;
        for (const MapObject* o : c.pieces(r, sw)) {
            double version = Course::number(*o, "version", 1), drawy = Course::number(*o, "drawy", 0);
            double depth = Course::number(*o, "depth", depth0);
            std::string sprite = Course::text(*o, "sprite");
            bool small = sprite == "spr_switchS", medium = sprite == "spr_switchM";
            if (sprite == "spr_switchL" || (medium && version != 0)) ++other;
            if (version == 0) {
                ++have.v0;
                // Adding a bool adds 1 or 0.
                have.v0small += small;
                have.v0medium += medium;
            } else {
                have.v1small += small;
            }
            if (drawy != 0) have.drawy.push_back("version " + num(version) + " drawy " + num(drawy));
            if (depth != depth0) have.depths.push_back(num(depth));
        }
        auto it = table.find(r);
        // A room without an entry gets empty Facts, which means no version-0 switches, no small
        // ones and no unusual drawy or depth.
        Facts want = it == table.end() ? Facts{} : it->second;
        std::string h = summary(have), w = summary(want);
        if (h != w || other) c.error(r, 0, "switches here: " + h + (other ? " and other sizes" : "") + "; the course has: " + w);
    }
    const KindInfo* slided = c.kind("slided");
    if (!slided) return;
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.settled(r)) continue;
        int n = 0;
        // Adds 1 for each piece whose switchs is 1; pieces with another value are left out of the
        // count.
        for (const MapObject* o : c.pieces(r, slided)) n += Course::number(*o, "switchs", 0) == 1;
        int want = r == room("Hole72") ? 4 : 0;
        if (n != want)
            c.error(r, 0, std::to_string(n) + " switching slided (switchs = 1) here; the course has " + std::to_string(want));
    }
}

// The expected frame is the distance from Hole63, so the room two numbers after it wants frame
// "2". This relies on the rooms from Hole63 to Hole72 keeping their order in the room numbering.
void darknessRules(Course& c) {
    int first = room("Hole63");
    c.expectList(
        "darkness", "darkness frames", [](const MapObject& o) { return num(Course::number(o, "frame", 0)); },
        [&](int r) {
            if (r >= first && r <= room("Hole72")) return std::vector<std::string>{std::to_string(r - first)};
            return std::vector<std::string>();
        });
    c.expectCount("pyramid", [&](int r) { return r >= first && r <= room("Hole72") ? 1 : 0; });
}

// The river has eight logs, two for each of four combinations of direction and depth. Direction is
// the sign of scale_x: a log with scale_x -1 and depth 3 becomes "left at depth 3".
void riverRules(Course& c) {
    int river = room("Hole46");
    c.expectList(
        "log", "logs (direction, depth)",
        [](const MapObject& o) {
            return std::string(Course::number(o, "scale_x", 1) < 0 ? "left" : "right") + " at depth " +
                   num(Course::number(o, "depth", 0));
        },
        [&](int r) {
            // Returning the empty list for other rooms also forbids logs there.
            std::vector<std::string> v;
            if (r != river) return v;
            for (const char* s : {"left at depth 1", "right at depth 2", "left at depth 3", "right at depth 4"})
                v.insert(v.end(), 2, s);
            return v;
        });
    c.expectCount("logger", [&](int r) { return r == river ? 1 : 0; });
}

// Water is drawn as areas in the holes of Pebble Cove; flood land only where the water rises.
void waterRules(Course& c) {
    // Unlike most course facts these are checked in any room with a map, settled or not, because
    // each concerns one piece and needs no other room.
    const KindInfo* water = c.kind("water");
    if (!water) return;
    for (int r = 0; r < kRoomCount; ++r)
        for (const MapObject* o : c.pieces(r, water)) {
            // The chain gives at most one error per piece. When holeRules is reached, the room is
            // already known to be a hole of the third zone.
            if (!o->isArea())
                c.error(r, o->id, "water is an area: a rectangle, ellipse or polygon on the water layer");
            else if (zoneOf(r) != 3)
                c.error(r, o->id, "water belongs to the holes of the third zone");
            else if (Course::number(*o, "flood", 0) == 1 && holeRules(r).water == WaterRise::Still)
                c.error(r, o->id, "flood land (flood = 1) only in a hole whose water rises");
        }
}

void portalRules(Course& c) {
    const KindInfo* portal = c.kind("portal");
    if (!portal) return;
    // One string stands for a pair, that is, for two portals.
    const std::map<int, std::vector<std::string>> pairs = {
        {room("Hole15"), {"upright normal"}},
        {room("Hole16"), {"upright normal", "upright reverse"}},
        {room("Hole17"), {"level normal"}},
        {room("Hole19"), {"level normal", "level reverse"}},
        {room("Hole20"), {"upright normal", "level reverse"}},
        {room("Hole67"), {"level normal"}},
    };
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.settled(r)) continue;
        std::vector<std::string> have;
        int unpaired = 0;
        for (const MapObject* o : c.pieces(r, portal)) {
            std::vector<const MapObject*> partner = c.linked(r, *o, portal);
            // A pair has to be mutual: the first link of the partner must lead back to this very
            // portal. The emptiness tests come first because the [0] accesses depend on them.
            bool back = !partner.empty() && !c.linked(r, *partner[0], portal).empty() &&
                        c.linked(r, *partner[0], portal)[0] == o;
            if (!back) ++unpaired;
            else if (o->id < partner[0]->id)
                have.push_back(Course::text(*o, "face") + (Course::number(*o, "reverse", 0) != 0 ? " reverse" : " normal"));
        }
        auto it = pairs.find(r);
        std::string h = joined(have), w = joined(it == pairs.end() ? std::vector<std::string>() : it->second);
        if (h != w || unpaired)
            c.error(r, 0, "portal pairs here: " + h + (unpaired ? " and unpaired portals" : "") + "; the course has: " + w);
    }
    // Pairs are described above by the face and reverse of one end only. The link rule looked for
    // here is what demands the same values on the other end.
    bool declared = false;
    for (const levels::LinkRule* rule : levels::linkRulesFor(*portal))
        declared = declared || (rule->field == "partner" && rule->paired &&
                                std::count(rule->sameOnBoth.begin(), rule->sameOnBoth.end(), "face") &&
                                std::count(rule->sameOnBoth.begin(), rule->sameOnBoth.end(), "reverse"));
    // An error needs a map to take its file name from, so this one is attached to the first room
    // that has a map and reported once.
    if (!declared)
        for (int r = 0; r < kRoomCount; ++r)
            if (c.has(r)) {
                c.error(r, 0, "the portal kind declares no paired \"partner\" link with face and reverse the same on both "
                              "(levels::declareLink)");
                break;
            }
}

// Checks the number of plates in each room, then the links from gate2 pieces to them. Without the
// gate2 kind the plate counts are still checked.
void plateRules(Course& c) {
    const KindInfo* gate = c.kind("gate2");
    const KindInfo* plate = c.kind("plate");
    if (!plate) return;
    const int linkedFrom = room("Hole66");
    // The number serves twice: as the plates a room holds and as the links from its gate2 pieces.
    const std::map<int, int> links = {{room("Hole66"), 1}, {room("Hole67"), 2}, {room("Hole68"), 2}, {room("Hole69"), 2},
                                      {room("Hole70"), 3}, {room("Hole71"), 3}, {room("Hole72"), 2}};
    std::set<int> onePlate;
    for (const char* n : {"Hole11_0", "Hole11", "Hole12", "Hole13_15", "Hole14_1", "Hole47", "Hole60"})
        onePlate.insert(room(n));
    c.expectCount("plate", [&](int r) {
        // From Hole66 up to hole 100 the links table decides and an unlisted room wants 0; other
        // rooms want one plate if they are in onePlate.
        if (r >= linkedFrom && r < kRoomHole100) return links.count(r) ? links.at(r) : 0;
        return int(onePlate.count(r));
    });
    if (!gate) return;
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.settled(r)) continue;
        std::set<int> plates;
        int n = 0;
        bool each = true;
        for (const MapObject* g : c.pieces(r, gate)) {
            std::vector<const MapObject*> to = c.linked(r, *g, plate);
            n += int(to.size());
            // Stays true only while each gate2 seen so far links exactly one plate.
            each = each && to.size() == 1;
            for (const MapObject* p : to) plates.insert(p->id);
        }
        auto it = links.find(r);
        int want = it == links.end() ? 0 : it->second;
        // Each part catches a different slip when two links are wanted. Two gates on the same
        // plate give n = 2 but one distinct plate; one gate with both links beside a gate with
        // none gives the right totals but clears `each`. Where no links are wanted, unlinked gate2
        // pieces are accepted.
        if (n != want || int(plates.size()) != n || (want > 0 && !each))
            c.error(r, 0, std::to_string(n) + " gate2-plate links here (" + std::to_string(plates.size()) +
                              " plates); the course has " + std::to_string(want) +
                              (want ? ", each gate2 linked to a plate of its own" : ""));
    }
}

// Besides the counts, checks that the ball of the pattern hole names all four plates.
void patternRules(Course& c) {
    int pattern = room("Hole64");
    c.expectCount("patternplate", [&](int r) { return r == pattern ? 4 : 0; });
    c.expectCount("patternhandler", [&](int r) { return r == pattern ? 1 : 0; });
    const KindInfo* ball = c.kind("ball");
    const KindInfo* plate = c.kind("patternplate");
    // Asks has rather than settled, so the checks below run even while other rooms of the zone
    // lack maps.
    if (!ball || !plate || !c.has(pattern)) return;
    // The pattern hole's own map is held to its plates as soon as it exists.
    if (int n = int(c.pieces(pattern, plate).size()); !c.settled(pattern) && n != 4)
        c.error(pattern, 0, std::to_string(n) + " patternplate here; the course has 4");
    for (const MapObject* b : c.pieces(pattern, ball)) {
        // A set of ids, so naming one plate twice counts once: if pl1 and pl2 are the same plate,
        // the size is 3 and the ball is reported.
        std::set<int> named;
        for (const char* f : {"pl1", "pl2", "pl3", "pl4"}) {
            const levels::MapProperty* p = b->property(f);
            // The type test precedes the conversion to int, and an absent property or one of
            // another type yields null, which simply adds nothing.
            const MapObject* t = p && p->type == "object" ? c.map(pattern).object(p->value.get<int>()) : nullptr;
            if (t && Course::kindOf(*t) == plate) named.insert(t->id);
        }
        if (named.size() != 4)
            c.error(pattern, b->id, "the ball's pl1 to pl4 name the four pattern plates; they name " +
                                        std::to_string(named.size()));
    }
}

// The field room has seven moles and one handler, and the handler must link seven different moles,
// which then are all of them.
void moleRules(Course& c) {
    int field = room("Hole5");
    c.expectCount("mole", [&](int r) { return r == field ? 7 : 0; });
    c.expectCount("molehandler", [&](int r) { return r == field ? 1 : 0; });
    const KindInfo* handler = c.kind("molehandler");
    const KindInfo* mole = c.kind("mole");
    if (!handler || !mole || !c.settled(field)) return;
    for (const MapObject* h : c.pieces(field, handler)) {
        // linked can return the same mole more than once, so the set is what makes a doubled link
        // show up as fewer than seven.
        std::set<const MapObject*> named;
        for (const MapObject* m : c.linked(field, *h, mole)) named.insert(m);
        if (named.size() != 7)
            c.error(field, h->id, "the mole handler names its three row moles and four extra moles; it names " +
                                      std::to_string(named.size()));
    }
}

// Checks pieces whose room or position is fixed: the big carts with their routes, the walls and
// water surface at the room origin.
void placedRules(Course& c) {
    for (const auto& [k, home] : {std::pair<const char*, const char*>{"bigcart", "Hole10"}, {"bigcart2", "Hole70"}}) {
        int r0 = room(home);
        c.expectCount(k, [&](int r) { return r == r0 ? 1 : 0; });
        if (!c.kind(k) || !c.settled(r0)) continue;
        for (const MapObject* o : c.pieces(r0, c.kind(k))) {
            bool route = false;
            for (const levels::MapProperty& p : o->properties) {
                const levels::FieldInfo* f = levels::kindField(*c.kind(k), p.name);
                // The route is recognised by its field type, not by its name. Object id 0 counts
                // as unset.
                route = route || (f && f->type == FieldType::Points && p.type == "object" && p.value.get<int>() != 0);
            }
            if (!route) c.error(r0, o->id, std::string(k) + " follows a route: name it in its route property");
        }
    }
    // The pieces at the origin are expected in each settled room of their zone, and in no settled
    // room outside it.
    c.expectAtOrigin("watersurf", [](int r) { return zoneOf(r) == 3; });
    c.expectAtOrigin("zone3wall", [](int r) { return zoneOf(r) == 3; });
    c.expectAtOrigin("zone4wall", [](int r) { return zoneOf(r) == 4; });
    if (const KindInfo* w0 = c.kind("wall0"))
        for (const char* n : {"Hole7", "Hole8", "Hole9"}) {
            int r = room(n);
            if (!c.settled(r)) continue;
            int atOrigin = 0;
            // Other wall0 pieces may stand anywhere; exactly one has to be at the origin. The
            // object's own position is the fallback for x and y.
            for (const MapObject* o : c.pieces(r, w0))
                atOrigin += Course::number(*o, "x", o->x) == 0 && Course::number(*o, "y", o->y) == 0;
            if (atOrigin != 1) c.error(r, 0, "one wall0 of this hole stands at the room origin (0, 0); here " +
                                                 std::to_string(atOrigin));
        }
}

// Compares the image frames and the invisible pieces set in each settled room with those of the
// course, and expects none where nothing is listed.
void setUpRules(Course& c) {
    // Invisible pieces and look-only image frames, as the shipped course's set-up blocks give them.
    const KindInfo* darkness = c.kind("darkness");
    // Each pair is a frame and the number of pieces set to it. Hole12 with {0, 2} and {1, 2}
    // expands to "frame 0" twice and "frame 1" twice.
    const std::map<std::string, std::vector<std::pair<int, int>>> looks = {
        {"Hole7", {{5, 17}}}, {"Hole8", {{5, 30}}}, {"Hole8_1", {{5, 6}}}, {"Hole8_2", {{5, 9}}},
        {"Hole9", {{5, 9}}}, {"Hole10", {{5, 7}}}, {"Hole11_2", {{5, 34}}}, {"Hole11", {{5, 7}}},
        {"Hole12", {{0, 2}, {1, 2}}}, {"Hole13", {{2, 4}, {3, 1}}}, {"Hole13_1", {{5, 21}}},
        {"Hole13_15", {{6, 1}, {7, 2}, {5, 8}}}, {"Hole14", {{5, 9}}}, {"Hole14_1", {{5, 7}}},
        {"Hole16", {{1, 4}, {4, 2}}}, {"Hole17", {{5, 3}, {3, 2}}}, {"Hole19", {{3, 5}, {4, 1}}},
        {"Hole20", {{3, 4}, {4, 1}, {5, 1}}}, {"Hole47", {{5, 4}}}, {"Hole52", {{5, 10}}}, {"Hole54", {{5, 2}}},
        {"Hole57", {{5, 8}}}, {"Hole60", {{5, 10}}}, {"Hole61", {{5, 4}}}, {"Hole66", {{8, 1}, {7, 1}}},
        {"Hole67", {{3, 2}, {5, 8}}}, {"Hole69", {{5, 16}}}, {"Hole70", {{9, 1}}}, {"Hole71", {{5, 16}}},
        {"Hole72", {{5, 24}}},
    };
    for (int r = 0; r < kRoomCount; ++r) {
        if (!c.settled(r)) continue;
        std::vector<std::string> have, want;
        int invisible = 0;
        for (const MapObject& o : c.map(r).objects) {
            const KindInfo* k = Course::kindOf(o);
            if (!k) continue;
            // Only an explicit false counts; a piece without the property is not taken as
            // invisible.
            if (const levels::MapProperty* v = o.property("visible"); v && v->type == "bool" && !v->value.get<bool>())
                ++invisible;
            // Only frames written on the object count, and a written 0 counts too, as Hole12
            // needs. Darkness is left out because darknessRules checks its frames.
            if (const levels::MapProperty* f = o.property("frame"); f && k != darkness)
                have.push_back("frame " + num(Course::number(o, "frame", 0)));
        }
        auto it = looks.find(roomName(r));
        if (it != looks.end())
            for (const auto& [frame, n] : it->second)
                for (const std::string& s : repeat("frame " + std::to_string(frame), n)) want.push_back(s);
        std::string h = joined(have), w = joined(want);
        if (h != w) c.error(r, 0, "image frames set here: " + h + "; the course sets: " + w);
        int invisibleWant = roomName(r) == "Hole13_2" ? 1 : 0;
        if (invisible != invisibleWant)
            c.error(r, 0, std::to_string(invisible) + " pieces made invisible here; the course has " +
                              std::to_string(invisibleWant));
    }
}

// Map files in a folder that no room of the course is named after.
void strayFiles(const std::string& dir, std::vector<MapProblem>& errors) {
    // Passing an error code makes is_directory return false for a folder that cannot be examined,
    // instead of throwing, and the scan is then skipped.
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".tmj" && roomByName(e.path().stem().string()) < 0) stray.push_back(e.path().string());
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(stray.begin(), stray.end());
    for (const std::string& s : stray) errors.push_back({s, 0, "no room of the course has this name"});
}

}  // namespace

// Reads and checks the maps one by one, then applies the room and course rules to those that
// loaded. A room without a file goes into `missing` and is not an error.
LevelsReport checkCourse(const std::string& levelsDir, const std::string& ownDir, const KindLookup& kinds,
                         const levels::CheckContext& ctx) {
    LevelsReport rep;
    // Course writes straight into rep.errors, so `rep` has to be declared before it.
    Course c(kinds, rep.errors);
    for (int r = 0; r < kRoomCount; ++r) {
        std::string path = levels::findMapFile(levelsDir, roomName(r), ownDir);
        if (path.empty()) {
            rep.missing.push_back(roomName(r));
            continue;
        }
        // Counted before reading, so a file that fails to load is included in the number of maps.
        ++rep.maps;
        try {
            LevelMap m = levels::readMapFile(path);
            for (MapProblem& p : levels::checkMap(m, ctx)) rep.errors.push_back(std::move(p));
            checkElementPieces(m, rep.errors);
            // The map is moved away here, so the checks on `m` must come before this line.
            c.maps[std::size_t(r)] = std::move(m);
        } catch (const levels::MapError& e) {
            // One unreadable file does not stop the run. Its slot stays empty, which also leaves
            // its zone incomplete and holds back the facts that wait for settled rooms.
            rep.errors.push_back(e.where());
        }
    }
    strayFiles(levelsDir, rep.errors);
    // Without this test a shared folder would be scanned twice and each stray file reported twice.
    if (levelsDir != ownDir) strayFiles(ownDir, rep.errors);
    for (int r = 0; r < kRoomCount; ++r)
        if (c.has(r)) roomRules(c, r);
    // These need the loading loop finished: settled looks at all rooms of a zone, including later
    // ones.
    laserRules(c);
    clonerRules(c);
    switchRules(c);
    darknessRules(c);
    riverRules(c);
    waterRules(c);
    portalRules(c);
    plateRules(c);
    patternRules(c);
    moleRules(c);
    placedRules(c);
    setUpRules(c);
    return rep;
}

// Returns the exit status: 0 for help or a run without errors, 1 when errors were found, 2 when
// the given folder does not exist.
int checkLevels(const Options& o) {
    if (o.help) {
        std::cout << levels::vocabularyMarkdown();
        return 0;
    }
    std::error_code ec;
    // An empty folder name is let through, since it means that none was given.
    if (!o.levelsDir.empty() && !std::filesystem::is_directory(o.levelsDir, ec)) {
        std::cerr << "wickputt: --levels: no such folder: " << printable(o.levelsDir) << '\n';
        return 2;
    }
    GameOptions go;
    go.pixels = false;
    go.dataDir.clear();
    // The game is built to supply the check context and stays in scope until checkCourse has
    // returned.
    Game game(go);
    LevelsReport rep = checkCourse(o.levelsDir, levels::gameLevelsDir(), registeredKind, levels::checkContextFor(game));
    for (const MapProblem& p : rep.errors) std::cerr << printable(p.text()) << '\n';
    // Passing false keeps the names in room order instead of sorting them as text. Missing maps
    // are a notice on standard output and do not affect the exit status.
    if (!rep.missing.empty())
        std::cout << "check-levels: notice: " << rep.missing.size() << " rooms have no map yet: "
                  << joined(rep.missing, false) << '\n';
    std::cout << "check-levels: " << rep.maps << " maps, " << rep.errors.size() << " errors\n";
    return rep.errors.empty() ? 0 : 1;
}

}  // namespace wp
