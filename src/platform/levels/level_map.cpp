#include "platform/levels/level_map.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/fmath.h"
#include "platform/mask.h"
#include "platform/read_file.h"

namespace wp::levels {

using nlohmann::json;

// Object ids start at 1, which leaves 0 free to mean the map as a whole.
std::string MapProblem::text() const {
    std::string where = object > 0 ? "object " + std::to_string(object) : std::string("map");
    return file + ": " + where + ": " + problem;
}

// The base class is initialised before p_, so text() reads the problem before it is moved from.
MapError::MapError(MapProblem p) : std::runtime_error(p.text()), p_(std::move(p)) {}

namespace {

class Parser {
  public:
    explicit Parser(const std::string& file) : file_(file) {}

    LevelMap map(const json& root) {
        LevelMap m;
        m.file = file_;
        if (!root.is_object()) fail(0, "not a Tiled map: the file is not a JSON object");
        if (str(root, "type", 0) != "map") fail(0, "not a Tiled map: \"type\" is not \"map\"");
        const json* version = find(root, "version");
        if (!version || !(version->is_string() || version->is_number()))
            fail(0, "not a Tiled map: \"version\" is missing");
        str(root, "tiledversion", 0);
        if (str(root, "orientation", 0) != "orthogonal") fail(0, "orientation must be orthogonal");
        str(root, "renderorder", 0);
        if (const json* inf = find(root, "infinite"); inf && !(inf->is_boolean() && !inf->get<bool>()))
            fail(0, "infinite maps are not used: a room has a fixed size");
        if (const json* ts = find(root, "tilesets"); ts && !(ts->is_array() && ts->empty()))
            fail(0, "tilesets are not used: pieces are objects, their art comes from the game");
        if (const json* props = find(root, "properties")) properties(*props, 0, m.properties);
        int w = positiveInt(root, "width"), h = positiveInt(root, "height");
        int tw = positiveInt(root, "tilewidth"), th = positiveInt(root, "tileheight");
        if (w > kMaxRoomSize || h > kMaxRoomSize || tw > kMaxRoomSize || th > kMaxRoomSize ||
            w * tw > kMaxRoomSize || h * th > kMaxRoomSize)
            fail(0, "room larger than " + std::to_string(kMaxRoomSize) + " units");
        m.width = w * tw;
        m.height = h * th;
        int nextObject = integer(root, "nextobjectid", 0);
        int nextLayer = integer(root, "nextlayerid", 0);
        const json& layers = member(root, "layers", 0);
        if (!layers.is_array()) fail(0, "\"layers\" is not a list");
        for (const json& l : layers) layer(l, 0, 0, 0, m);
        if (!objectIds_.empty() && nextObject <= *objectIds_.rbegin())
            fail(0, "nextobjectid " + std::to_string(nextObject) +
                        " is not above every object id (Tiled would reuse " + std::to_string(nextObject) +
                        ")");
        if (!layerIds_.empty() && nextLayer <= *layerIds_.rbegin())
            fail(0, "nextlayerid " + std::to_string(nextLayer) + " is not above every layer id");
        return m;
    }

  private:
    [[noreturn]] void fail(int object, std::string what) const {
        throw MapError({file_, object, std::move(what)});
    }

    static const json* find(const json& o, const char* key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }
    const json& member(const json& o, const char* key, int object) const {
        const json* j = find(o, key);
        if (!j) fail(object, std::string("\"") + key + "\" is missing");
        return *j;
    }
    std::string str(const json& o, const char* key, int object) const {
        const json& j = member(o, key, object);
        if (!j.is_string()) fail(object, std::string("\"") + key + "\" is not a string");
        return j.get<std::string>();
    }
    // A missing key reads as an empty string, but a key with a value of another type, null
    // included, still fails.
    std::string optStr(const json& o, const char* key, int object) const {
        const json* j = find(o, key);
        if (!j) return {};
        if (!j->is_string()) fail(object, std::string("\"") + key + "\" is not a string");
        return j->get<std::string>();
    }
    // A number written with a fraction part is refused even when it is whole, so 3 passes and 3.0
    // does not. The range is tested on the long long, before the value is narrowed to int.
    int integer(const json& o, const char* key, int object) const {
        const json& j = member(o, key, object);
        if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<int>::min() ||
            j.get<long long>() > std::numeric_limits<int>::max())
            fail(object, std::string("\"") + key + "\" is not a whole number");
        return j.get<int>();
    }
    int positiveInt(const json& o, const char* key) const {
        int v = integer(o, key, 0);
        if (v <= 0) fail(0, std::string("\"") + key + "\" must be positive");
        return v;
    }
    double number(const json& j, const char* key, int object) const {
        if (!j.is_number()) fail(object, std::string("\"") + key + "\" is not a number");
        double v = j.get<double>();
        if (!std::isfinite(v)) fail(object, std::string("\"") + key + "\" is not a finite number");
        return v;
    }
    // The default stands in only for a missing key; a null or a string there is an error.
    double optNumber(const json& o, const char* key, int object, double def = 0) const {
        const json* j = find(o, key);
        return j ? number(*j, key, object) : def;
    }
    bool flag(const json& o, const char* key, int object) const {
        const json* j = find(o, key);
        if (!j) return false;
        if (!j->is_boolean()) fail(object, std::string("\"") + key + "\" is not true or false");
        return j->get<bool>();
    }

    // Offsets are passed by value, so what a layer adds reaches its own objects and sublayers but
    // not its siblings. An object at x 10 in a layer offset by 8, inside a group offset by 16,
    // ends up at 34.
    void layer(const json& l, int depth, double ox, double oy, LevelMap& m) {
        if (!l.is_object()) fail(0, "a layer is not a JSON object");
        // Bounds the recursion. Top layers have depth 0, so depth 16 is still read and depth 17
        // fails.
        if (depth > 16) fail(0, "layer groups nested too deeply");
        int id = integer(l, "id", 0);
        std::string name = optStr(l, "name", 0);
        // Groups and object layers share one set of ids, so a group and a layer inside it may not
        // have the same one.
        if (!layerIds_.insert(id).second) fail(0, "two layers have id " + std::to_string(id));
        std::string type = str(l, "type", 0);
        ox += optNumber(l, "offsetx", 0);
        oy += optNumber(l, "offsety", 0);
        if (type == "group") {
            const json& sub = member(l, "layers", 0);
            if (!sub.is_array()) fail(0, "layer \"" + name + "\": \"layers\" is not a list");
            for (const json& s : sub) layer(s, depth + 1, ox, oy, m);
        } else if (type == "objectgroup") {
            // Groups add no name of their own, and an object layer is listed even when it holds no
            // objects.
            m.layers.push_back(name);
            const json& objs = member(l, "objects", 0);
            if (!objs.is_array()) fail(0, "layer \"" + name + "\": \"objects\" is not a list");
            for (const json& o : objs) {
                // Tested before each append and across all layers together, so exactly kMaxObjects
                // objects still load.
                if (m.objects.size() >= std::size_t(kMaxObjects))
                    fail(0, "more than " + std::to_string(kMaxObjects) + " objects");
                m.objects.push_back(object(o, name, ox, oy));
            }
        } else if (type == "tilelayer" || type == "imagelayer") {
            fail(0, "layer \"" + name + "\" is a " + type + ": rooms use object layers only");
        } else {
            fail(0, "layer \"" + name + "\" has an unknown type \"" + type + "\"");
        }
    }

    MapObject object(const json& o, const std::string& layerName, double ox, double oy) {
        if (!o.is_object()) fail(0, "an object of layer \"" + layerName + "\" is not a JSON object");
        MapObject obj;
        obj.id = integer(o, "id", 0);
        int id = obj.id;
        if (id <= 0) fail(0, "an object has id " + std::to_string(id) + " (ids start at 1)");
        if (!objectIds_.insert(id).second) fail(id, "two objects have this id");
        obj.layer = layerName;
        obj.name = optStr(o, "name", id);
        std::string cls = optStr(o, "class", id), type = optStr(o, "type", id);
        if (!cls.empty() && !type.empty() && cls != type)
            fail(id, "class \"" + cls + "\" and type \"" + type + "\" disagree");
        obj.kind = cls.empty() ? type : cls;
        if (find(o, "gid")) fail(id, "tile objects are not used: place the piece as a point or a shape");
        if (find(o, "template")) fail(id, "object templates are not used: write the object out");
        obj.x = number(member(o, "x", id), "x", id) + ox;
        obj.y = number(member(o, "y", id), "y", id) + oy;
        obj.width = optNumber(o, "width", id);
        obj.height = optNumber(o, "height", id);
        obj.rotation = optNumber(o, "rotation", id);
        if (obj.width < 0 || obj.height < 0) fail(id, "negative width or height");
        int shapes = 0;
        if (flag(o, "point", id)) obj.geometry = Geometry::Point, ++shapes;
        if (flag(o, "ellipse", id)) obj.geometry = Geometry::Ellipse, ++shapes;
        if (flag(o, "capsule", id)) fail(id, "capsule objects are not used");
        if (const json* p = find(o, "polygon"))
            obj.geometry = Geometry::Polygon, points(*p, id, 3, obj), ++shapes;
        if (const json* p = find(o, "polyline"))
            obj.geometry = Geometry::Polyline, points(*p, id, 2, obj), ++shapes;
        if (find(o, "text")) obj.geometry = Geometry::Text, ++shapes;
        if (shapes == 0) obj.geometry = Geometry::Rectangle;
        if (shapes > 1) fail(id, "more than one shape (point, ellipse, polygon, polyline, text)");
        if (const json* props = find(o, "properties")) properties(*props, id, obj.properties);
        return obj;
    }

    // Appends to obj.points as flat x, y pairs, so the list always has an even length. The caller
    // passes the least count that makes a shape: 3 for a polygon, 2 for a polyline.
    void points(const json& list, int id, std::size_t least, MapObject& obj) const {
        if (!list.is_array()) fail(id, "points are not a list");
        if (list.size() < least) fail(id, "too few points");
        if (list.size() > std::size_t(kMaxShapePoints))
            fail(id, "more than " + std::to_string(kMaxShapePoints) + " points");
        for (const json& p : list) {
            if (!p.is_object()) fail(id, "a point is not a JSON object");
            obj.points.push_back(number(member(p, "x", id), "x", id));
            obj.points.push_back(number(member(p, "y", id), "y", id));
        }
    }

    // An object's properties (id 0: the map's own).
    void properties(const json& list, int id, std::vector<MapProperty>& into) const {
        if (!list.is_array()) fail(id, "\"properties\" is not a list");
        for (const json& p : list) {
            if (!p.is_object()) fail(id, "a property is not a JSON object");
            MapProperty prop;
            prop.name = str(p, "name", id);
            if (prop.name.empty()) fail(id, "a property has no name");
            prop.type = find(p, "type") ? str(p, "type", id) : "string";
            prop.value = member(p, "value", id);
            for (const MapProperty& q : into)
                if (q.name == prop.name) fail(id, "property \"" + prop.name + "\" is given twice");
            const json& v = prop.value;
            bool ok = true;
            if (prop.type == "int")
                ok = v.is_number_integer();
            else if (prop.type == "float")
                ok = v.is_number() && std::isfinite(v.get<double>());
            else if (prop.type == "bool")
                ok = v.is_boolean();
            else if (prop.type == "string" || prop.type == "color" || prop.type == "file")
                ok = v.is_string();
            else if (prop.type == "object")
                ok = v.is_number_integer() && v.get<long long>() >= 0;
            else if (prop.type == "class")
                ok = v.is_object();
            else
                fail(id, "property \"" + prop.name + "\" has an unknown Tiled type \"" + prop.type + "\"");
            if (!ok) fail(id, "property \"" + prop.name + "\": the value is not a Tiled " + prop.type);
            if (prop.type == "object" && v.get<long long>() > std::numeric_limits<int>::max())
                fail(id,
                     "property \"" + prop.name + "\" names object " + v.dump() + ", which is not in the map");
            into.push_back(std::move(prop));
        }
    }

    std::string file_;
    // Ids met so far in this map. They catch duplicates during the walk and give the highest id
    // for the checks after it.
    std::set<int> objectIds_, layerIds_;
};

}  // namespace

// Names are matched exactly, and old names were already replaced on reading, so ask for the
// present one. The pointer leads into the properties vector and is void once that changes; null
// means the map does not set the property.
const MapProperty* MapObject::property(const std::string& n) const {
    for (const MapProperty& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

// Negating turns Tiled's clockwise angle into a counter-clockwise one: 90 gives -90, then 270.
double MapObject::gameRotation() const {
    double a = std::fmod(-rotation, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which lies outside the half-open
    // range, so it becomes 0.
    if (a >= 360.0 || a == 0) a = 0;  // also turns -0 into 0
    return a;
}

void MapObject::toRoom(double u, double v, double& rx, double& ry) const {
    double s, c;
    fm::sinCosDegrees(rotation, s, c);
    rx = x + u * c - v * s;
    ry = y + u * s + v * c;
}

std::vector<double> MapObject::roomPoints() const {
    std::vector<double> out(points.size());
    for (std::size_t k = 0; k + 1 < points.size(); k += 2)
        toRoom(points[k], points[k + 1], out[k], out[k + 1]);
    return out;
}

void MapObject::bounds(double& left, double& top, double& right, double& bottom) const {
    left = right = x;
    top = bottom = y;
    auto add = [&](double px, double py) {
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    };
    switch (geometry) {
        case Geometry::Point:
        case Geometry::Text:
            break;
        case Geometry::Rectangle: {
            const double us[4] = {0, width, width, 0}, vs[4] = {0, 0, height, height};
            for (int k = 0; k < 4; ++k) {
                double px, py;
                toRoom(us[k], vs[k], px, py);
                add(px, py);
            }
            break;
        }
        case Geometry::Ellipse: {
            double s, c, cx, cy;
            fm::sinCosDegrees(rotation, s, c);
            toRoom(width / 2, height / 2, cx, cy);
            double a = width / 2, b = height / 2;
            double ex = std::sqrt(a * c * a * c + b * s * b * s),
                   ey = std::sqrt(a * s * a * s + b * c * b * c);
            left = std::min(x, cx - ex);
            right = std::max(x, cx + ex);
            top = std::min(y, cy - ey);
            bottom = std::max(y, cy + ey);
            break;
        }
        case Geometry::Polygon:
        case Geometry::Polyline: {
            std::vector<double> rp = roomPoints();
            for (std::size_t k = 0; k + 1 < rp.size(); k += 2) add(rp[k], rp[k + 1]);
            break;
        }
    }
}

std::shared_ptr<const MaskBits> MapObject::mask() const {
    switch (geometry) {
        case Geometry::Rectangle:
            if (width >= 1 && height >= 1 && width == std::floor(width) && height == std::floor(height))
                return MaskBits::rect(int(width), int(height), 0, 0);
            return MaskBits::polygon({0, 0, width, 0, width, height, 0, height});
        case Geometry::Polygon:
            return MaskBits::polygon(points);
        case Geometry::Ellipse: {
            // Pixels whose centres lie inside the ellipse inscribed in the object's box.
            auto m = std::make_shared<MaskBits>();
            m->w = int(std::ceil(width));
            m->h = int(std::ceil(height));
            m->bits.assign(std::size_t(m->w) * std::size_t(m->h), 0);
            double a = width / 2, b = height / 2;
            m->bx0 = m->w;
            m->by0 = m->h;
            for (int j = 0; j < m->h && a > 0 && b > 0; ++j)
                for (int i = 0; i < m->w; ++i) {
                    double du = (i + 0.5 - a) / a, dv = (j + 0.5 - b) / b;
                    if (du * du + dv * dv >= 1) continue;
                    m->bits[std::size_t(j) * std::size_t(m->w) + std::size_t(i)] = 1;
                    m->bx0 = std::min(m->bx0, i);
                    m->by0 = std::min(m->by0, j);
                    m->bx1 = std::max(m->bx1, i + 1);
                    m->by1 = std::max(m->by1, j + 1);
                }
            if (m->bx1 <= m->bx0) m->bx0 = m->by0 = m->bx1 = m->by1 = 0;
            return m;
        }
        case Geometry::Point:
        case Geometry::Polyline:
        case Geometry::Text:
            break;
    }
    return nullptr;
}

// A linear search. The pointer leads into objects and is void once that vector changes; null means
// no object has the id, as for a reference of 0.
const MapObject* LevelMap::object(int id) const {
    for (const MapObject& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

const MapProperty* LevelMap::property(const std::string& n) const {
    for (const MapProperty& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

LevelMap parseMap(std::string_view text, const std::string& file) {
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        // Parse again to learn where: the exception names the place (or the number too large).
        try {
            json again = json::parse(text.begin(), text.end());
        } catch (const json::exception& e) {
            std::string what = e.what();
            std::size_t tag = what.find("] ");
            throw MapError(
                {file, 0, "broken JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2))});
        }
        throw MapError({file, 0, "broken JSON"});
    }
    return Parser(file).map(root);
}

LevelMap readMapFile(const std::string& path) {
    // The size limit applies at reading, before any JSON is parsed. The path also serves as the
    // file name in later problems.
    FileText f = readRegularFile(path, kMaxMapFileBytes);
    if (f.status != ReadStatus::Read) throw MapError({path, 0, "cannot read the file: " + f.why});
    return parseMap(f.text, path);
}

}  // namespace wp::levels
