#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/sprite.h"
#include "platform/draw/sprite_file.h"

namespace wp {

// Every sprite the game can draw, by name: art files loaded from folders, and
// computed art made by generator functions the first time it is asked for.
class SpriteBank {
  public:
    // Loads every *.txt art file of a folder (sorted by name). Throws on a bad file
    // or on a name that is already taken. Returns how many files were read.
    int loadFolder(const std::string& dir);
    // assets/sprites and assets/fonts under an asset root.
    void loadAssets(const std::string& assetDir);
    void add(Sprite s);
    void add(ArtFile f);

    // Computed art: gen runs once, on the first get/find of the name.
    void registerGenerator(const std::string& name, std::function<Sprite()> gen);

    bool has(const std::string& name) const;
    const Sprite* find(const std::string& name) const;
    // Throws std::runtime_error("missing sprite: NAME").
    const Sprite& get(const std::string& name) const;
    // Throws naming the first name that is neither loaded nor registered.
    void require(const std::vector<std::string>& names) const;
    // The sprites made by their generators so far, by name.
    std::vector<std::string> generated() const;

    // The glyph table of a font strip, or null for a plain sprite.
    const GlyphStrip* glyphs(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::unique_ptr<Sprite> sprite;  // stable address: callers keep references
        std::function<Sprite()> gen;
        std::unique_ptr<GlyphStrip> glyphs;
        bool generated = false;
    };
    Entry& slot(const std::string& name);
    mutable std::map<std::string, Entry> entries_;
};

}  // namespace wp
