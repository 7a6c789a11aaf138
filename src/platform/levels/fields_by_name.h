#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/instance.h"
#include "platform/levels/level_map.h"

namespace wp::levels {

// How a field of a kind is written in a map.
enum class FieldType {
    Number,  // double: Tiled int, float or bool (true is 1)
    Int,     // int: Tiled int
    Flag,    // bool: Tiled bool
    Text,    // std::string: Tiled string
    Sprite,  // const Sprite*: Tiled string naming the sprite
    Link,    // InstanceId: Tiled object naming another piece
    Points,  // std::vector<double>: Tiled object naming a route (polyline or polygon)
    Table,   // fixed tables: not set from maps
};
const char* typeWord(FieldType t);  // "a number", "a link", ... for messages and the vocabulary

struct FieldInfo {
    std::string name;
    FieldType type;
};

// The fields a kind lists, by name, in listing order (built-ins first). Made once per kind from
// an instance that is made but never created; empty for abstract families.
const std::vector<FieldInfo>& kindFields(const KindInfo& kind);
const FieldInfo* kindField(const KindInfo& kind, const std::string& name);
// Whether the kind's instances live across rooms (the game makes those; maps place none).
bool kindIsPersistent(const KindInfo& kind);
// The fields every instance has.
const std::vector<FieldInfo>& builtinFields();

// A reference to another object of the map, by its id (0: none).
struct ObjectRef {
    int id = 0;
    bool operator==(const ObjectRef&) const = default;
};
// A property's value as its field takes it (sprites by name).
using FieldValue = std::variant<double, int, bool, std::string, ObjectRef>;

// Reads a property as a field of the given type; a problem in words when it does not fit.
std::optional<FieldValue> convert(const MapProperty& p, FieldType t, std::string* problem);
// A field's value before the create handler runs (what a piece keeps when its map names no
// value and its create handler sets none). Sprites read as their names, links as none.
std::optional<FieldValue> initialValue(const KindInfo& kind, const std::string& field);
// The value a piece of the map starts with: its property, else the kind's initial value.
std::optional<FieldValue> effectiveValue(const MapObject& obj, const KindInfo& kind,
                                         const std::string& field);
// Numbers, counts and flags as a number; NaN for text and links.
double asNumber(const FieldValue& v);
std::string describe(const FieldValue& v);

// Assigns a value to an instance's field by name. Sprites must be resolved by the caller;
// routes are passed as their points. Returns false when the kind lists no such field of a
// type that takes the value.
using AssignValue =
    std::variant<double, int, bool, std::string, InstanceId, const Sprite*, std::vector<double>>;
bool assignField(Instance& inst, const std::string& name, const AssignValue& v);

}  // namespace wp::levels
