#include "platform/levels/fields_by_name.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "platform/draw/sprite.h"

namespace wp::levels {

const char* typeWord(FieldType t) {
    switch (t) {
        case FieldType::Number:
            return "a number";
        case FieldType::Int:
            return "a whole number";
        case FieldType::Flag:
            return "true or false";
        case FieldType::Text:
            return "a text";
        case FieldType::Sprite:
            return "a sprite name";
        case FieldType::Link:
            return "a link";
        case FieldType::Points:
            return "a route";
        case FieldType::Table:
            return "a table";
    }
    return "?";
}

namespace {

class TypeCollector : public FieldVisitor {
  public:
    std::vector<FieldInfo> out;
    void add(const char* n, FieldType t) {
        for (const FieldInfo& f : out)
            if (f.name == n) return;
        out.push_back({n, t});
    }
    void field(const char* n, double&) override { add(n, FieldType::Number); }
    void field(const char* n, int&) override { add(n, FieldType::Int); }
    void field(const char* n, bool&) override { add(n, FieldType::Flag); }
    void field(const char* n, std::string&) override { add(n, FieldType::Text); }
    void field(const char* n, InstanceId&) override { add(n, FieldType::Link); }
    void field(const char* n, const Sprite*&) override { add(n, FieldType::Sprite); }
    void field(const char* n, std::span<double>) override { add(n, FieldType::Table); }
    void field(const char* n, std::span<int>) override { add(n, FieldType::Table); }
    void field(const char* n, std::vector<double>&) override { add(n, FieldType::Points); }
};

class ValueReader : public FieldVisitor {
  public:
    std::vector<std::pair<std::string, FieldValue>> out;
    void add(const char* n, FieldValue v) {
        for (const auto& f : out)
            if (f.first == n) return;
        out.emplace_back(n, std::move(v));
    }
    void field(const char* n, double& v) override { add(n, v); }
    void field(const char* n, int& v) override { add(n, v); }
    void field(const char* n, bool& v) override { add(n, v); }
    void field(const char* n, std::string& v) override { add(n, v); }
    void field(const char* n, InstanceId&) override { add(n, ObjectRef{}); }
    void field(const char* n, const Sprite*& v) override { add(n, v ? v->name : std::string()); }
    void field(const char*, std::span<double>) override {}
    void field(const char*, std::span<int>) override {}
    void field(const char*, std::vector<double>&) override {}
};

class Assigner : public FieldVisitor {
  public:
    Assigner(const std::string& name, const AssignValue& v) : name_(name), v_(v) {}
    bool done = false;
    void field(const char* n, double& f) override {
        if (name_ != n) return;
        if (auto* d = std::get_if<double>(&v_))
            f = *d, done = true;
        else if (auto* i = std::get_if<int>(&v_))
            f = *i, done = true;
        else if (auto* b = std::get_if<bool>(&v_))
            f = *b ? 1 : 0, done = true;
    }
    void field(const char* n, int& f) override { take(n, f); }
    void field(const char* n, bool& f) override { take(n, f); }
    void field(const char* n, std::string& f) override { take(n, f); }
    void field(const char* n, InstanceId& f) override { take(n, f); }
    void field(const char* n, const Sprite*& f) override { take(n, f); }
    void field(const char*, std::span<double>) override {}
    void field(const char*, std::span<int>) override {}
    void field(const char* n, std::vector<double>& f) override { take(n, f); }

  private:
    template <class T>
    void take(const char* n, T& f) {
        if (name_ != n) return;
        // Only the field's exact type is taken: a double given to an int field leaves it
        // unchanged.
        if (auto* p = std::get_if<T>(&v_)) f = *p, done = true;
    }
    const std::string& name_;
    const AssignValue& v_;
};

std::vector<FieldInfo> listFields(Instance& inst) {
    TypeCollector c;
    inst.fields(c);
    return std::move(c.out);
}

// The instance is only constructed, and create is not called here, so these are the values set
// before any handler runs. An abstract family has no make and gets an empty list. References into
// the map stay valid when other kinds are added.
const std::vector<std::pair<std::string, FieldValue>>& initialValues(const KindInfo& kind) {
    static std::map<const KindInfo*, std::vector<std::pair<std::string, FieldValue>>> cache;
    auto it = cache.find(&kind);
    if (it != cache.end()) return it->second;
    ValueReader r;
    if (kind.make) {
        std::unique_ptr<Instance> bare = kind.make();
        bare->fields(r);
    }
    return cache.emplace(&kind, std::move(r.out)).first->second;
}

}  // namespace

// Cached by the kind's address, so a KindInfo must stay in place for the whole run. The list comes
// from one bare instance, so a kind should list the same fields whatever its state.
const std::vector<FieldInfo>& kindFields(const KindInfo& kind) {
    static std::map<const KindInfo*, std::vector<FieldInfo>> cache;
    auto it = cache.find(&kind);
    if (it != cache.end()) return it->second;
    std::vector<FieldInfo> fields;
    if (kind.make) {
        std::unique_ptr<Instance> bare = kind.make();
        fields = listFields(*bare);
    }
    return cache.emplace(&kind, std::move(fields)).first->second;
}

bool kindIsPersistent(const KindInfo& kind) {
    static std::map<const KindInfo*, bool> cache;
    auto it = cache.find(&kind);
    if (it != cache.end()) return it->second;
    // The test of make comes first because calling an empty std::function throws; an abstract
    // family counts as not persistent.
    bool p = kind.make && kind.make()->persistent;
    return cache.emplace(&kind, p).first->second;
}

// The pointer leads into the cached list and stays valid; null means the kind has no such field.
const FieldInfo* kindField(const KindInfo& kind, const std::string& name) {
    for (const FieldInfo& f : kindFields(kind))
        if (f.name == name) return &f;
    return nullptr;
}

// Lists what a plain Instance offers, without the fields that kinds add.
const std::vector<FieldInfo>& builtinFields() {
    static const std::vector<FieldInfo> fields = [] {
        Instance bare;
        return listFields(bare);
    }();
    return fields;
}

std::optional<FieldValue> convert(const MapProperty& p, FieldType t, std::string* problem) {
    const nlohmann::json& v = p.value;
    auto wrong = [&]() -> std::optional<FieldValue> {
        if (problem)
            *problem =
                "property \"" + p.name + "\" is a Tiled " + p.type + ", but the field takes " + typeWord(t);
        return std::nullopt;
    };
    switch (t) {
        case FieldType::Number:
            if (p.type == "int" || p.type == "float") return v.get<double>();
            if (p.type == "bool") return v.get<bool>() ? 1.0 : 0.0;
            return wrong();
        case FieldType::Int:
            if (p.type != "int") return wrong();
            if (v.get<long long>() < std::numeric_limits<int>::min() ||
                v.get<long long>() > std::numeric_limits<int>::max()) {
                if (problem) *problem = "property \"" + p.name + "\" is out of range";
                return std::nullopt;
            }
            return v.get<int>();
        case FieldType::Flag:
            if (p.type != "bool") return wrong();
            return v.get<bool>();
        case FieldType::Text:
        case FieldType::Sprite:
            if (p.type != "string") return wrong();
            return v.get<std::string>();
        case FieldType::Link:
        case FieldType::Points:
            if (p.type != "object") return wrong();
            return ObjectRef{v.get<int>()};
        case FieldType::Table:
            if (problem) *problem = "property \"" + p.name + "\" names a table, which maps do not set";
            return std::nullopt;
    }
    return wrong();
}

std::optional<FieldValue> initialValue(const KindInfo& kind, const std::string& field) {
    for (const auto& f : initialValues(kind))
        if (f.first == field) return f.second;
    return std::nullopt;
}

std::optional<FieldValue> effectiveValue(const MapObject& obj, const KindInfo& kind,
                                         const std::string& field) {
    const FieldInfo* info = kindField(kind, field);
    if (!info) return std::nullopt;
    if (const MapProperty* p = obj.property(field)) {
        if (auto v = convert(*p, info->type, nullptr)) return v;
    }
    if (field == "x") return obj.x;
    if (field == "y") return obj.y;
    if (field == "rotation") return obj.gameRotation();
    return initialValue(kind, field);
}

double asNumber(const FieldValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    // Texts and links have no number. NaN equals nothing, not even itself, so test for it with
    // std::isnan.
    return std::numeric_limits<double>::quiet_NaN();
}

// Texts, links and flags are handled before asNumber, which would turn the first two into NaN and
// true into 1. An ObjectRef with id 0 reads as "none".
std::string describe(const FieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* r = std::get_if<ObjectRef>(&v)) return r->id ? "object " + std::to_string(r->id) : "none";
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    std::ostringstream s;
    s << asNumber(v);
    return s.str();
}

// True only when the kind lists the field and accepts the value's type; otherwise the instance is
// left as it was.
bool assignField(Instance& inst, const std::string& name, const AssignValue& v) {
    Assigner a(name, v);
    inst.fields(a);
    return a.done;
}

}  // namespace wp::levels
