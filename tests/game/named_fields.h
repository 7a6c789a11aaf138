#pragma once
// Fields of any kind read and set by their game names, through the kind's field listing: for
// tests that hold a piece against the names the game gives its fields.
#include <cstring>

#include "platform/fields.h"
#include "platform/instance.h"

namespace wp::test {

namespace detail {

// Finds one numeric field by name in a kind's listing, to read it or to set it.
class FieldAccess : public FieldVisitor {
  public:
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
    void field(const char*, std::string&) override {}
    void field(const char*, InstanceId&) override {}
    void field(const char*, const Sprite*&) override {}
    void field(const char*, std::span<double>) override {}
    void field(const char*, std::span<int>) override {}
    void field(const char*, std::vector<double>&) override {}

  private:
    bool match(const char* n) {
        if (found || std::strcmp(n, name_) != 0) return false;
        found = true;
        return true;
    }
    const char* name_;
    const double* set_;
};

}  // namespace detail

// A field the kind does not list reads as `def`.
inline double fieldOf(Instance& inst, const char* name, double def = 0) {
    detail::FieldAccess f(name, nullptr);
    inst.fields(f);
    return f.found ? f.value : def;
}

inline double fieldOf(Instance* inst, const char* name, double def = 0) {
    return inst ? fieldOf(*inst, name, def) : def;
}

inline bool setField(Instance& inst, const char* name, double v) {
    detail::FieldAccess f(name, &v);
    inst.fields(f);
    return f.found;
}

}  // namespace wp::test

namespace wp {
using test::fieldOf;
using test::setField;
}  // namespace wp
