#include "platform/sprite_generators.h"

#include <map>

namespace wp {

namespace {
std::map<std::string, std::function<Sprite()>>& generators() {
    // Created on first use, so static initialisers in other files can register in any order.
    static std::map<std::string, std::function<Sprite()>> g;
    return g;
}
}  // namespace

void registerSpriteGenerator(const std::string& name, std::function<Sprite()> gen) {
    generators()[name] = std::move(gen);
}

void forEachSpriteGenerator(
    const std::function<void(const std::string&, const std::function<Sprite()>&)>& fn) {
    for (const auto& [name, gen] : generators()) fn(name, gen);
}

}  // namespace wp
