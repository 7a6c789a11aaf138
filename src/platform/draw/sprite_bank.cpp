#include "platform/draw/sprite_bank.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace wp {

namespace fs = std::filesystem;

SpriteBank::Entry& SpriteBank::slot(const std::string& name) {
    auto [it, fresh] = entries_.try_emplace(name);
    if (!fresh) throw std::runtime_error("sprite defined twice: " + name);
    return it->second;
}

int SpriteBank::loadFolder(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) throw std::runtime_error(dir + ": cannot list the folder");
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : it)
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the load order, and so which duplicate is
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) add(loadArtFile(p.string()));
    return int(files.size());
}

void SpriteBank::loadAssets(const std::string& assetDir) {
    loadFolder(assetDir + "/sprites");
    loadFolder(assetDir + "/fonts");
}

void SpriteBank::add(Sprite s) {
    // Copied first, because s is moved from below.
    std::string name = s.name;
    Entry& e = slot(name);
    e.sprite = std::make_unique<Sprite>(std::move(s));
    e.sprite->held.set();
    e.sprite->findInk();
}

void SpriteBank::add(ArtFile f) {
    std::string name = f.sprite.name;
    Entry& e = slot(name);
    e.sprite = std::make_unique<Sprite>(std::move(f.sprite));
    e.sprite->held.set();
    e.sprite->findInk();
    if (f.glyphs) e.glyphs = std::make_unique<GlyphStrip>(*f.glyphs);
}

void SpriteBank::registerGenerator(const std::string& name, std::function<Sprite()> gen) {
    slot(name).gen = std::move(gen);
}

bool SpriteBank::has(const std::string& name) const { return entries_.count(name) != 0; }

// Const for callers, yet the first lookup may fill the entry. If the generator throws, the entry
// still has it, and the next lookup tries again. Null means an unknown name or an entry with
// neither sprite nor generator.
const Sprite* SpriteBank::find(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.sprite && e.gen) {
        Sprite s = e.gen();
        // The registered name wins over whatever the generator set.
        s.name = name;
        e.sprite = std::make_unique<Sprite>(std::move(s));
        e.sprite->held.set();
        e.sprite->findInk();
        e.gen = nullptr;
        e.generated = true;
    }
    return e.sprite.get();
}

const Sprite& SpriteBank::get(const std::string& name) const {
    const Sprite* s = find(name);
    if (!s) throw std::runtime_error("missing sprite: " + name);
    return *s;
}

// Checks names only, so a generator that is still pending counts as present and is not run.
void SpriteBank::require(const std::vector<std::string>& names) const {
    for (const std::string& n : names)
        if (!has(n)) throw std::runtime_error("missing sprite: " + n);
}

// Lists generators that have already run; call generateAll first to get all of them.
std::vector<std::string> SpriteBank::generated() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_)
        if (e.generated) out.push_back(name);
    return out;
}

// Null also for sprites added without glyph data and for generated ones, since only the ArtFile
// overload of add stores any.
const GlyphStrip* SpriteBank::glyphs(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.glyphs.get();
}

std::vector<std::string> SpriteBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
}

}  // namespace wp
