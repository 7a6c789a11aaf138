#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wp {

class Instance;

// What the engine knows of an object kind: its game name, its family (parent kind) and how to
// make one. Every kind registers itself, so maps and the state dump can name kinds.
struct KindInfo {
    std::string name;
    const KindInfo* parent = nullptr;
    std::function<std::unique_ptr<Instance>()> make;  // empty for abstract families
    int id = -1;                                       // dense index, assigned on first use
    // A copy of an instance of exactly this kind, and setting one back from such a copy, all of
    // its state included: a running game is saved and put back through these (see
    // Game::snapshot). Null for abstract families and for kinds made some other way.
    std::unique_ptr<Instance> (*copy)(const Instance&) = nullptr;
    void (*assign)(Instance& to, const Instance& from) = nullptr;

    bool isA(const KindInfo& other) const {
        for (const KindInfo* k = this; k; k = k->parent)
            if (k == &other) return true;
        return false;
    }
};

class KindRegistry {
public:
    static KindRegistry& get();
    void add(KindInfo& kind);
    const KindInfo* find(const std::string& name) const;
    const std::vector<KindInfo*>& all() const { return kinds_; }
    int count() const { return int(kinds_.size()); }

private:
    std::vector<KindInfo*> kinds_;
};

int assignKindId(KindInfo& kind);

}  // namespace wp

// Declares a kind inside its struct: WP_KIND(Ball, "ball", Instance).
#define WP_KIND(Type, gameName, Parent)                                                                  \
public:                                                                                                  \
    static ::wp::KindInfo& kind() {                                                                      \
        static ::wp::KindInfo k{                                                                         \
            gameName,                                                                                    \
            &Parent::kind(),                                                                             \
            [] { return std::unique_ptr<::wp::Instance>(new Type()); },                                  \
            -1,                                                                                          \
            [](const ::wp::Instance& i) {                                                                \
                return std::unique_ptr<::wp::Instance>(new Type(static_cast<const Type&>(i)));           \
            },                                                                                           \
            [](::wp::Instance& to, const ::wp::Instance& from) {                                         \
                static_cast<Type&>(to) = static_cast<const Type&>(from);                                 \
            }};                                                                                          \
        if (k.id < 0) ::wp::assignKindId(k);                                                             \
        return k;                                                                                        \
    }                                                                                                    \
    const ::wp::KindInfo& kindInfo() const override { return kind(); }                                   \
                                                                                                         \
public:

// An abstract family that maps never place by itself (a common base of kinds).
#define WP_FAMILY(Type, gameName, Parent)                                \
public:                                                                  \
    static ::wp::KindInfo& kind() {                                      \
        static ::wp::KindInfo k{gameName, &Parent::kind(), {}};          \
        if (k.id < 0) ::wp::assignKindId(k);                             \
        return k;                                                        \
    }                                                                    \
    const ::wp::KindInfo& kindInfo() const override { return kind(); }   \
                                                                         \
public:

// Registers a kind by name for maps and tools; put it in the kind's .cpp file.
#define WP_REGISTER_KIND(Type) \
    static const bool wp_registered_##Type = (::wp::KindRegistry::get().add(Type::kind()), true)
