#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wp {
struct MaskBits;
}

namespace wp::levels {

// What is wrong with a map and where: the file, the object (0 for the map as a whole) and the
// problem in words.
struct MapProblem {
    std::string file;
    int object = 0;
    std::string problem;
    // "levels/Hole1.tmj: object 12: unknown kind "wal"" (or "...: map: ..." for the map itself).
    std::string text() const;
};

// A map that cannot be built. Its message is the problem's text.
class MapError : public std::runtime_error {
  public:
    explicit MapError(MapProblem p);
    const MapProblem& where() const { return p_; }

  private:
    MapProblem p_;
};

enum class Geometry { Point, Rectangle, Ellipse, Polygon, Polyline, Text };

// A custom property as Tiled writes it: its name, Tiled type and value.
struct MapProperty {
    std::string name;
    std::string type;  // int, float, bool, string, object (color, file and class are never valid)
    nlohmann::json value;
};

// Classes with a meaning of their own instead of a kind.
inline constexpr const char* kRouteClass =
    "route";                                     // a polyline or polygon named by a piece's route property
inline constexpr const char* kArtClass = "art";  // an area drawn into the room's pictures, no piece

struct MapObject {
    int id = 0;
    std::string kind;   // the object's class
    std::string name;   // the editor's label; no meaning to the game
    std::string layer;  // the name of the object layer it is on
    Geometry geometry = Geometry::Point;
    double x = 0, y = 0;  // room units, layer offsets applied
    double width = 0, height = 0;
    double rotation = 0;         // Tiled's rotation: degrees clockwise about (x, y)
    std::vector<double> points;  // polygon and polyline: x0, y0, x1, y1 ... relative to (x, y), unrotated
    std::vector<MapProperty> properties;

    const MapProperty* property(const std::string& name) const;
    bool isRoute() const { return kind == kRouteClass; }
    bool isArt() const { return kind == kArtClass; }
    // A piece of the room: an object whose class names a kind.
    bool isPiece() const { return geometry != Geometry::Text && !kind.empty() && !isRoute() && !isArt(); }
    bool isArea() const {
        return geometry == Geometry::Rectangle || geometry == Geometry::Ellipse ||
               geometry == Geometry::Polygon;
    }
    // The instance's rotation: counter-clockwise degrees in [0, 360).
    double gameRotation() const;
    // A point of the object's own frame (relative to x, y) in room units, rotation applied.
    void toRoom(double u, double v, double& rx, double& ry) const;
    // The polygon or polyline points in room units.
    std::vector<double> roomPoints() const;
    // Extents of the whole shape in room units, rotation applied.
    void bounds(double& left, double& top, double& right, double& bottom) const;
    // The collision mask of an area (null for points, polylines and notes), in the object's own
    // frame with its origin at (x, y).
    std::shared_ptr<const MaskBits> mask() const;
};

struct LevelMap {
    std::string file;
    int width = 0, height = 0;            // room units
    std::vector<MapProperty> properties;  // the map's own, as Tiled gives them (see map_properties.h)
    std::vector<std::string> layers;      // object layers in file order (groups flattened)
    std::vector<MapObject> objects;       // in file order, which is the order pieces are made in
    const MapObject* object(int id) const;
    const MapProperty* property(const std::string& name) const;
};

// Largest room side, most objects in a map, most points of one polygon or polyline and the
// largest map file: they bound the work a map can ask for. A busy hole has a few dozen objects.
constexpr int kMaxRoomSize = 1000;
constexpr int kMaxObjects = 2000;
constexpr int kMaxShapePoints = 256;
constexpr std::size_t kMaxMapFileBytes = 8 << 20;

// Reads Tiled's JSON map format (.tmj). Throws MapError for broken JSON and for anything that is
// not a map of ours: a missing Tiled key, a tile layer or tileset, a tile object, a bad number.
LevelMap parseMap(std::string_view text, const std::string& file);
// The same from a file; an unreadable file (also a folder, a pipe, a device, or one larger than
// kMaxMapFileBytes) is a MapError too.
LevelMap readMapFile(const std::string& path);

}  // namespace wp::levels
