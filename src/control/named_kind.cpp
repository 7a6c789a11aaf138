/*
 * Reaches instances and their fields by name instead of by C++ type. The helpers resolve a kind's
 * name to its KindInfo and work on that kind's instances; an unregistered kind gives null or no
 * action. Field reads and writes share one visitor, which the instance's own listing drives.
 */
#include "control/named_kind.h"

#include <cstring>

namespace wp {

namespace {

// Finds one numeric field by name in a kind's listing, to read it or to set it.
class FieldAccess : public FieldVisitor {
public:
    // A null `set` makes the visit a plain read. Both pointers are borrowed, so they must outlive
    // the visit.
    FieldAccess(const char* name, const double* set) : name_(name), set_(set) {}
    bool found = false;
    double value = 0;

    void field(const char* n, double& v) override {
        if (match(n)) {
            if (set_) v = *set_;
            value = v;
        }
    }
    void field(const char* n, int& v) override {
        if (match(n)) {
            // The cast drops the fraction, and `value` reports what was stored: setting 2.7 gives
            // 2.
            if (set_) v = int(*set_);
            value = v;
        }
    }
    void field(const char* n, bool& v) override {
        if (match(n)) {
            if (set_) v = *set_ != 0;
            value = v ? 1 : 0;
        }
    }
    // These types never reach match(), so a field of this sort counts as not found even when its
    // name fits.
    void field(const char*, std::string&) override {}
    void field(const char*, InstanceId&) override {}
    void field(const char*, const Sprite*&) override {}
    void field(const char*, std::span<double>) override {}
    void field(const char*, std::span<int>) override {}
    void field(const char*, std::vector<double>&) override {}

private:
    bool match(const char* n) {
        // The first match wins; a later field of the same name is neither read nor set.
        if (found || std::strcmp(n, name_) != 0) return false;
        found = true;
        return true;
    }
    const char* name_;
    const double* set_;
};

}  // namespace

Instance* firstOf(const Game& g, const NamedKind& k) {
    const KindInfo* info = k.get();
    if (!info) return nullptr;
    for (Instance* i : g.listOf(*info))
        if (i->alive()) return i;
    return nullptr;
}

bool existsOf(const Game& g, const NamedKind& k) { return firstOf(g, k) != nullptr; }

Instance* createOf(Game& g, const NamedKind& k, double x, double y) {
    const KindInfo* info = k.get();
    if (!info || !info->make) return nullptr;
    return g.create(*info, x, y);
}

void destroyAllOf(Game& g, const NamedKind& k) {
    // eachOf indexes up to the length the list had at the start, so destroy must not shorten it
    // mid-walk.
    eachOf(g, k, [&](Instance* i) { g.destroy(i); });
}

double fieldOf(Instance& inst, const char* name, double def) {
    FieldAccess f(name, nullptr);
    inst.fields(f);
    return f.found ? f.value : def;
}

double fieldOf(Instance* inst, const char* name, double def) { return inst ? fieldOf(*inst, name, def) : def; }

bool setField(Instance& inst, const char* name, double v) {
    FieldAccess f(name, &v);
    inst.fields(f);
    return f.found;
}

}  // namespace wp
