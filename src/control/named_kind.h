#pragma once
#include "platform/game.h"
#include "platform/kind.h"

namespace wp {

// A kind that another part of the game builds, found by the name the game gives it. A rule
// written against it takes effect as soon as that kind is registered; until then it finds no
// instance and creates none.
class NamedKind {
public:
    explicit constexpr NamedKind(const char* name) : name_(name) {}
    const char* name() const { return name_; }
    // Null while no kind of that name is registered.
    const KindInfo* get() const {
        if (!kind_) kind_ = KindRegistry::get().find(name_);
        return kind_;
    }

private:
    const char* name_;
    mutable const KindInfo* kind_ = nullptr;
};

// The kinds that the controller, the ball and the hole reset reach by name.
namespace kinds {
inline const NamedKind achievements{"achievements"};
inline const NamedKind actualcircles{"actualcircles"};
inline const NamedKind bigcart{"bigcart"};
inline const NamedKind bigcart2{"bigcart2"};
inline const NamedKind bridge{"bridge"};
inline const NamedKind bridge2{"bridge2"};
inline const NamedKind clone{"clone"};
inline const NamedKind clonee{"clonee"};
inline const NamedKind cloner{"cloner"};
inline const NamedKind ctrail{"ctrail"};
inline const NamedKind dust{"dust"};
inline const NamedKind firstscreen{"firstscreen"};
inline const NamedKind gate1{"gate1"};
inline const NamedKind gate2{"gate2"};
inline const NamedKind golfcart{"golfcart"};
inline const NamedKind key{"key"};
inline const NamedKind laser{"laser"};
inline const NamedKind levelselect{"levelselect"};
inline const NamedKind mole{"mole"};
inline const NamedKind molehandler{"molehandler"};
inline const NamedKind overlay{"overlay"};
inline const NamedKind patterngate{"patterngate"};
inline const NamedKind patternhandler{"patternhandler"};
inline const NamedKind patternplate{"patternplate"};
inline const NamedKind pause{"pause"};
inline const NamedKind pin{"pin"};
inline const NamedKind plate{"plate"};
inline const NamedKind portal{"portal"};
inline const NamedKind pyramid{"pyramid"};
inline const NamedKind spikes{"spikes"};
inline const NamedKind spring{"spring"};
inline const NamedKind switchblock{"switch"};
inline const NamedKind thunder{"thunder"};
inline const NamedKind trail{"trail"};
inline const NamedKind watersurf{"watersurf"};
inline const NamedKind zone4wall{"zone4wall"};
}  // namespace kinds

Instance* firstOf(const Game& g, const NamedKind& k);
bool existsOf(const Game& g, const NamedKind& k);
// Makes one (running its create handler); null while the kind does not exist.
Instance* createOf(Game& g, const NamedKind& k, double x, double y);
void destroyAllOf(Game& g, const NamedKind& k);

template <class F>
void eachOf(const Game& g, const NamedKind& k, F&& fn) {
    const KindInfo* info = k.get();
    if (!info) return;
    const auto& list = g.listOf(*info);
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (list[i]->alive()) fn(list[i]);
}

// A field of an instance of any kind, by its game name, through the kind's field listing.
// Numbers, counts and flags read as numbers; a field the kind does not list reads as `def`.
double fieldOf(Instance& inst, const char* name, double def = 0);
double fieldOf(Instance* inst, const char* name, double def = 0);
// Sets a numeric field by name; returns false when the kind lists no such field.
bool setField(Instance& inst, const char* name, double v);

}  // namespace wp
