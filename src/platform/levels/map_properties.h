#pragma once
#include <string>
#include <vector>

#include "platform/levels/fields_by_name.h"
#include "platform/levels/level_map.h"

namespace wp::levels {

// A property a map gives its room as a whole (Tiled's map properties): its name, type, default
// and, for a text, the words it may be. The game declares them beside the code that reads them:
//   static const bool declared = wp::levels::declareMapProperty("water", FieldType::Text, "still",
//                                                              {"still", "dry_first", "wet_first", "flood"});
// The loader and the level checker hold every map to them.
struct MapPropertyInfo {
    std::string name;
    FieldType type;  // Number, Int, Flag or Text
    FieldValue initial;
    std::vector<std::string> words;  // a text's values (empty: any text)
};
bool declareMapProperty(std::string name, FieldType type, FieldValue initial,
                        std::vector<std::string> words = {});
const std::vector<MapPropertyInfo>& mapProperties();
const MapPropertyInfo* mapProperty(const std::string& name);

// What is wrong with a map's own properties: unknown names, values of the wrong type or not one
// of their words. In map order.
std::vector<MapProblem> checkMapProperties(const LevelMap& map);

// A map's value of a declared property, typed, or its default where the map gives none (or a
// value that does not fit). Throws std::logic_error for a property nobody declared.
FieldValue mapValue(const LevelMap& map, const std::string& name);
double mapNumber(const LevelMap& map, const std::string& name);
bool mapFlag(const LevelMap& map, const std::string& name);
std::string mapText(const LevelMap& map, const std::string& name);

}  // namespace wp::levels
