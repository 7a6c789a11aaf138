#include "platform/levels/map_properties.h"

#include <stdexcept>

namespace wp::levels {

namespace {

std::vector<MapPropertyInfo>& declared() {
    static std::vector<MapPropertyInfo> all;
    return all;
}

std::string wordList(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t k = 0; k < words.size(); ++k)
        s += (k == 0 ? "" : k + 1 == words.size() ? " or " : ", ") + ("\"" + words[k] + "\"");
    return s;
}

// The property's value when it fits its declaration; the problem in words when it does not.
std::optional<FieldValue> fitted(const MapProperty& p, const MapPropertyInfo& info, std::string* problem) {
    std::optional<FieldValue> v = convert(p, info.type, nullptr);
    if (!v) {
        if (problem)
            *problem = "map property \"" + p.name + "\" is a Tiled " + p.type + ", but it takes " +
                       typeWord(info.type);
        return v;
    }
    if (info.words.empty()) return v;
    const std::string& word = std::get<std::string>(*v);
    for (const std::string& w : info.words)
        if (w == word) return v;
    if (problem)
        *problem = "map property \"" + p.name + "\" is \"" + word + "\"; it takes " + wordList(info.words);
    return std::nullopt;
}

}  // namespace

bool declareMapProperty(std::string name, FieldType type, FieldValue initial,
                        std::vector<std::string> words) {
    for (const MapPropertyInfo& p : declared())
        if (p.name == name) throw std::logic_error("map property \"" + name + "\" is declared twice");
    declared().push_back({std::move(name), type, std::move(initial), std::move(words)});
    return true;
}

const std::vector<MapPropertyInfo>& mapProperties() { return declared(); }

const MapPropertyInfo* mapProperty(const std::string& name) {
    for (const MapPropertyInfo& p : declared())
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<MapProblem> checkMapProperties(const LevelMap& map) {
    std::vector<MapProblem> out;
    for (const MapProperty& p : map.properties) {
        const MapPropertyInfo* info = mapProperty(p.name);
        if (!info) {
            out.push_back({map.file, 0, "unknown map property \"" + p.name + "\""});
            continue;
        }
        std::string problem;
        if (!fitted(p, *info, &problem)) out.push_back({map.file, 0, problem});
    }
    return out;
}

FieldValue mapValue(const LevelMap& map, const std::string& name) {
    const MapPropertyInfo* info = mapProperty(name);
    if (!info) throw std::logic_error("no map property \"" + name + "\" is declared");
    if (const MapProperty* p = map.property(name))
        if (std::optional<FieldValue> v = fitted(*p, *info, nullptr)) return *v;
    return info->initial;
}

double mapNumber(const LevelMap& map, const std::string& name) { return asNumber(mapValue(map, name)); }

bool mapFlag(const LevelMap& map, const std::string& name) {
    FieldValue v = mapValue(map, name);
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return asNumber(v) != 0;
}

std::string mapText(const LevelMap& map, const std::string& name) {
    FieldValue v = mapValue(map, name);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return describe(v);
}

}  // namespace wp::levels
