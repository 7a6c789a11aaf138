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
    int id = -1;                                      // dense index, assigned on first use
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

// A kind's make, copy and assign (see KindInfo) for an instance of exactly Type.
template <class Type>
std::unique_ptr<Instance> makeKind() {
    return std::unique_ptr<Instance>(new Type());
}
template <class Type>
std::unique_ptr<Instance> copyKind(const Instance& i) {
    return std::unique_ptr<Instance>(new Type(static_cast<const Type&>(i)));
}
template <class Type>
void assignKind(Instance& to, const Instance& from) {
    static_cast<Type&>(to) = static_cast<const Type&>(from);
}
// Gives a declared kind (WP_DECLARED_KIND) its make, copy and assign, and registers it.
template <class Type>
bool registerDeclaredKind() {
    KindInfo& k = Type::kind();
    k.make = makeKind<Type>;
    k.copy = copyKind<Type>;
    k.assign = assignKind<Type>;
    KindRegistry::get().add(k);
    return true;
}

}  // namespace wp

// Declares a kind inside its struct: WP_KIND(Ball, "ball", Instance).
#define WP_KIND(Type, gameName, Parent)                                                  \
  public:                                                                                \
    static ::wp::KindInfo& kind() {                                                      \
        static ::wp::KindInfo k{gameName, &Parent::kind(),      ::wp::makeKind<Type>,    \
                                -1,       ::wp::copyKind<Type>, ::wp::assignKind<Type>}; \
        if (k.id < 0) ::wp::assignKindId(k);                                             \
        return k;                                                                        \
    }                                                                                    \
    const ::wp::KindInfo& kindInfo() const override { return kind(); }                   \
                                                                                         \
  public:

// An abstract family that maps never place by itself (a common base of kinds).
#define WP_FAMILY(Type, gameName, Parent)                              \
  public:                                                              \
    static ::wp::KindInfo& kind() {                                    \
        static ::wp::KindInfo k{gameName, &Parent::kind(), {}};        \
        if (k.id < 0) ::wp::assignKindId(k);                           \
        return k;                                                      \
    }                                                                  \
    const ::wp::KindInfo& kindInfo() const override { return kind(); } \
                                                                       \
  public:

// Registers a kind by name for maps and tools; put it in the kind's .cpp file.
#define WP_REGISTER_KIND(Type) \
    static const bool wp_registered_##Type = (::wp::KindRegistry::get().add(Type::kind()), true)

// A kind declared apart from its behaviour: its class sits where the folders below its behaviour
// read its fields (the game's core), its handlers are built above them. Its kind() names it without
// making one, so finding one by type (g->first<Ball>()) links nothing of its behaviour; how to make
// and copy one is given where the handlers are, by WP_REGISTER_DECLARED_KIND in place of
// WP_REGISTER_KIND.
#define WP_DECLARED_KIND(Type, gameName, Parent) WP_FAMILY(Type, gameName, Parent)

#define WP_REGISTER_DECLARED_KIND(Type) \
    static const bool wp_registered_##Type = ::wp::registerDeclaredKind<Type>()
