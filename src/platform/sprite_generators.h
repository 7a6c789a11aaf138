#pragma once
#include <functional>
#include <string>

#include "platform/draw/sprite.h"

namespace wp {

// Computed art: game code registers a generator under a sprite's name (usually from a static
// initialiser in the file that owns the art) and every game's sprite bank offers it, made on
// first use.
void registerSpriteGenerator(const std::string& name, std::function<Sprite()> gen);
void forEachSpriteGenerator(
    const std::function<void(const std::string&, const std::function<Sprite()>&)>& fn);

}  // namespace wp

// Registers a generator at start-up: WP_SPRITE_GENERATOR(spr_overlay) { return makeOverlay(); }
#define WP_SPRITE_GENERATOR(sprname)                                                                    \
    static ::wp::Sprite wp_gen_##sprname();                                                             \
    static const bool wp_gen_reg_##sprname = (::wp::registerSpriteGenerator(#sprname,                   \
                                                                            [] {                        \
                                                                                ::wp::Sprite s =        \
                                                                                    wp_gen_##sprname(); \
                                                                                s.name = #sprname;      \
                                                                                return s;               \
                                                                            }),                         \
                                              true);                                                    \
    static ::wp::Sprite wp_gen_##sprname()
