#include "platform/levels/vocabulary.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/kind.h"
#include "platform/levels/fields_by_name.h"
#include "platform/levels/link_rules.h"
#include "platform/levels/map_properties.h"

namespace wp::levels {

namespace {

std::string typeLabel(FieldType t) {
    switch (t) {
        case FieldType::Number:
            return "number";
        case FieldType::Int:
            return "int";
        case FieldType::Flag:
            return "bool";
        case FieldType::Text:
            return "string";
        case FieldType::Sprite:
            return "sprite name";
        case FieldType::Link:
            return "link";
        case FieldType::Points:
            return "route";
        case FieldType::Table:
            return "table";
    }
    return "?";
}

// Gives the text that follows a field's type, or nothing if no rule says anything about it. A
// required, paired link to a portal that shares two fields reads " (to a `portal`, required,
// paired, same on both: `face` `reverse`)".
std::string linkNote(const KindInfo& kind, const std::string& field) {
    std::string note;
    for (const LinkRule* r : linkRulesFor(kind)) {
        if (r->field != field) continue;
        std::vector<std::string> parts;
        if (!r->target.empty()) parts.push_back("to a `" + r->target + "`");
        if (r->required) parts.push_back("required");
        if (r->paired) parts.push_back("paired");
        if (!r->sameOnBoth.empty()) {
            std::string s = "same on both:";
            for (const std::string& a : r->sameOnBoth) s += " `" + a + "`";
            parts.push_back(s);
        }
        // The first part opens the bracket and later ones get a comma, so a rule with no parts
        // leaves no empty brackets.
        for (std::size_t k = 0; k < parts.size(); ++k) note += (k ? ", " : " (") + parts[k];
        if (!parts.empty()) note += ")";
    }
    return note;
}

}  // namespace

std::string vocabularyMarkdown() {
    std::string out = "Every piece takes:";
    std::set<std::string> builtin;
    bool first = true;
    for (const FieldInfo& f : builtinFields()) {
        builtin.insert(f.name);
        if (f.type == FieldType::Table) continue;
        out += std::string(first ? " " : ", ") + "`" + f.name + "` " + typeLabel(f.type);
        first = false;
    }
    out += ".\n\nA map as a whole takes:";
    first = true;
    for (const MapPropertyInfo& p : mapProperties()) {
        std::string type = typeLabel(p.type);
        if (!p.words.empty()) {
            type.clear();
            for (const std::string& w : p.words) type += (type.empty() ? "" : " | ") + w;
        }
        out +=
            std::string(first ? " " : ", ") + "`" + p.name + "` " + type + " (" + describe(p.initial) + ")";
        first = false;
    }
    if (first) out += " nothing";
    out += ".\n\n| Kind | Family | Properties of its own |\n|---|---|---|\n";
    std::vector<const KindInfo*> kinds(KindRegistry::get().all().begin(), KindRegistry::get().all().end());
    std::sort(kinds.begin(), kinds.end(),
              [](const KindInfo* a, const KindInfo* b) { return a->name < b->name; });
    for (const KindInfo* k : kinds) {
        std::string family;
        for (const KindInfo* p = k->parent; p && p->parent; p = p->parent)
            family += (family.empty() ? "`" : " < `") + p->name + "`";
        std::string props;
        if (!k->make) {
            props = "a family: maps place its kinds, not it";
        } else {
            for (const FieldInfo& f : kindFields(*k)) {
                if (builtin.count(f.name) || f.type == FieldType::Table) continue;
                props += (props.empty() ? "" : ", ") + std::string("`") + f.name + "` " + typeLabel(f.type) +
                         linkNote(*k, f.name);
            }
        }
        out += "| `" + k->name + "` | " + (family.empty() ? "—" : family) + " | " +
               (props.empty() ? "—" : props) + " |\n";
    }
    return out;
}

}  // namespace wp::levels
