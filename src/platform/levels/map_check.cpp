#include "platform/levels/map_check.h"

#include <set>
#include <sstream>

#include "platform/kind.h"
#include "platform/levels/fields_by_name.h"
#include "platform/levels/link_rules.h"
#include "platform/levels/map_properties.h"
#include "platform/mask.h"

namespace wp::levels {

namespace {

// Slack at the room's borders, so that an edge computed as 640.0000001 in a room 640 wide still
// counts as inside.
constexpr double kEps = 1e-6;

std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

const char* whatIs(const MapObject& o) {
    if (o.geometry == Geometry::Text) return "a note";
    if (o.isRoute()) return "a route";
    if (o.isArt()) return "art";
    if (o.kind.empty()) return "an object with no class";
    return "a piece";
}

class Checker {
  public:
    Checker(const LevelMap& m, const CheckContext& ctx) : m_(m), ctx_(ctx) {}

    std::vector<MapProblem> run() {
        out_ = checkMapProperties(m_);
        for (const MapObject& o : m_.objects) object(o);
        for (const MapObject& o : m_.objects)
            if (o.isRoute() && !usedRoutes_.count(o.id)) add(o, "a route that no piece's property names");
        return std::move(out_);
    }

  private:
    void add(const MapObject& o, std::string what) { out_.push_back({m_.file, o.id, std::move(what)}); }

    bool inRoom(double x, double y) const {
        return x >= -kEps && y >= -kEps && x <= m_.width + kEps && y <= m_.height + kEps;
    }
    std::string roomSize() const {
        return std::to_string(m_.width) + " x " + std::to_string(m_.height) + " units";
    }

    void object(const MapObject& o) {
        if (o.geometry == Geometry::Text) {
            if (!o.kind.empty()) add(o, "a text object is a note and carries no class");
            return;
        }
        if (o.kind.empty()) {
            add(o, "no class: set it to the kind of the piece");
            return;
        }
        double l, t, r, b;
        o.bounds(l, t, r, b);
        bool inside = inRoom(l, t) && inRoom(r, b);
        if (!inside) {
            if (o.geometry == Geometry::Point)
                add(o, "lies outside the room (" + roomSize() + "): at (" + num(o.x) + ", " + num(o.y) + ")");
            else
                add(o, "lies outside the room (" + roomSize() + "): it spans (" + num(l) + ", " + num(t) +
                           ") to (" + num(r) + ", " + num(b) + ")");
        }
        if (o.isRoute()) {
            if (o.geometry != Geometry::Polyline && o.geometry != Geometry::Polygon)
                add(o, "a route is a polyline or a polygon");
            if (!o.properties.empty()) add(o, "a route carries no properties");
            return;
        }
        if (o.isArt()) {
            if (!o.isArea())
                add(o, "art is a rectangle, an ellipse or a polygon");
            else if (inside)
                area(o);
            return;
        }
        const KindInfo* kind = KindRegistry::get().find(o.kind);
        if (!kind) {
            add(o, "unknown kind " + quoted(o.kind));
            return;
        }
        if (!kind->make) {
            add(o, quoted(o.kind) + " is a family of kinds, not a kind a map can place");
            return;
        }
        if (kindIsPersistent(*kind)) {
            add(o, quoted(o.kind) + " lives across rooms and is made by the game, not placed by maps");
            return;
        }
        if (o.geometry == Geometry::Polyline)
            add(o,
                "a polyline is a route, not a piece: give it the class route and name it from the piece's "
                "route property");
        else if (o.isArea() && inside)
            area(o);
        for (const MapProperty& p : o.properties) property(o, *kind, p);
        for (const LinkRule* rule : linkRulesFor(*kind)) link(o, *kind, *rule);
    }

    // A shape can have an outline and still cover nothing, for example a polygon so thin that it
    // passes between unit centres.
    void area(const MapObject& o) {
        auto mask = o.mask();
        if (!mask || mask->empty()) add(o, "the shape is too small to cover any unit of the room");
    }

    void property(const MapObject& o, const KindInfo& kind, const MapProperty& p) {
        const FieldInfo* f = kindField(kind, p.name);
        if (!f) {
            add(o, "kind " + quoted(kind.name) + " has no property " + quoted(p.name));
            return;
        }
        std::string problem;
        std::optional<FieldValue> v = convert(p, f->type, &problem);
        if (!v) {
            add(o, problem);
            return;
        }
        if (f->type == FieldType::Sprite) {
            const std::string& name = std::get<std::string>(*v);
            if (!name.empty() && ctx_.spriteExists && !ctx_.spriteExists(name))
                add(o, "property " + quoted(p.name) + " names no sprite: " + quoted(name));
        } else if (f->type == FieldType::Link || f->type == FieldType::Points) {
            int id = std::get<ObjectRef>(*v).id;
            if (id == 0) return;
            const MapObject* target = m_.object(id);
            if (!target) {
                add(o, "property " + quoted(p.name) + " links to object " + std::to_string(id) +
                           ", which is not in the map");
                return;
            }
            if (f->type == FieldType::Points) {
                if (!target->isRoute())
                    add(o, "property " + quoted(p.name) + " names object " + std::to_string(id) +
                               ", which is " + whatIs(*target) + ", not a route");
                else
                    usedRoutes_.insert(id);
                return;
            }
            if (!target->isPiece())
                add(o, "property " + quoted(p.name) + " links to object " + std::to_string(id) +
                           ", which is " + whatIs(*target) + ", not a piece");
        } else if ((p.name == "x" || p.name == "y") && f->type == FieldType::Number) {
            double px = p.name == "x" ? asNumber(*v) : o.x, py = p.name == "y" ? asNumber(*v) : o.y;
            if (!inRoom(px, py))
                add(o, "property " + quoted(p.name) + " moves it outside the room (" + roomSize() + ")");
        }
    }

    // The object a link property names: 0 for none, -1 when the property is not a link at all
    // (reported with the property).
    int linkOf(const MapObject& o, const std::string& field) const {
        const MapProperty* p = o.property(field);
        if (!p) return 0;
        if (p->type != "object") return -1;
        return p->value.get<int>();
    }

    void link(const MapObject& o, const KindInfo& kind, const LinkRule& rule) {
        const FieldInfo* f = kindField(kind, rule.field);
        if (!f || f->type != FieldType::Link) return;  // a rule for a field the kind does not have
        int id = linkOf(o, rule.field);
        if (id < 0) return;
        if (id == 0) {
            if (rule.required)
                add(o, "no " + quoted(rule.field) + " link: every " + kind.name + " needs one");
            return;
        }
        const MapObject* target = m_.object(id);
        if (!target || !target->isPiece()) return;  // reported with the property
        const KindInfo* tk = KindRegistry::get().find(target->kind);
        if (!tk) return;
        if (!rule.target.empty()) {
            const KindInfo* want = KindRegistry::get().find(rule.target);
            if (want && !tk->isA(*want)) {
                add(o, quoted(rule.field) + " must link to a " + rule.target + ", not to a " + tk->name +
                           " (object " + std::to_string(id) + ")");
                return;
            }
        }
        if (!rule.paired) return;
        if (id == o.id) {
            add(o, quoted(rule.field) + " links to itself");
            return;
        }
        int back = linkOf(*target, rule.field);
        if (back != o.id) {
            add(o, "its " + rule.field + " " + std::to_string(id) + " does not link back (object " +
                       std::to_string(id) + "'s " + rule.field + " is " +
                       (back ? "object " + std::to_string(back) : std::string("none")) + ")");
            return;
        }
        if (o.id > target->id) return;  // a pair's agreement is reported once
        for (const std::string& attr : rule.sameOnBoth) {
            std::optional<FieldValue> mine = effectiveValue(o, kind, attr),
                                      theirs = effectiveValue(*target, *tk, attr);
            if (mine && theirs && (asNumber(*mine) == asNumber(*theirs) || *mine == *theirs)) continue;
            add(o, quoted(attr) + " differs from its " + rule.field + " " + std::to_string(id) + "'s (" +
                       (mine ? describe(*mine) : std::string("none")) + " here, " +
                       (theirs ? describe(*theirs) : std::string("none")) + " there)");
        }
    }

    const LevelMap& m_;
    const CheckContext& ctx_;
    std::vector<MapProblem> out_;
    std::set<int> usedRoutes_;
};

}  // namespace

std::vector<MapProblem> checkMap(const LevelMap& map, const CheckContext& ctx) {
    return Checker(map, ctx).run();
}

}  // namespace wp::levels
