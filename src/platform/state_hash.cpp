/*
 * Reduces game state to 64-bit hashes, so that two runs can be compared by number. A field visitor
 * hashes each member separately into name and value pairs; addInstance() and stateHash() then feed
 * those pairs into one running hash. The result depends on order: frame, room, view and random
 * state come first, then the globals, then the instances in the game's own order.
 */
#include "platform/state_hash.h"

#include <cmath>
#include <cstring>

#include "platform/draw/sprite.h"
#include "platform/game.h"

namespace wp {

namespace {

// Each field's value hashed on its own.
class HashFields : public FieldVisitor {
  public:
    // In visiting order. The names are stored as pointers, so their text must outlive this list.
    std::vector<std::pair<const char*, std::uint64_t>> out;

    void field(const char* n, double& v) override {
        put(n, [&](StateHash& h) { h.add(v); });
    }
    void field(const char* n, int& v) override {
        // Widened with its sign first, so -1 becomes 64 one bits.
        put(n, [&](StateHash& h) { h.add(std::uint64_t(std::int64_t(v))); });
    }
    void field(const char* n, bool& v) override {
        put(n, [&](StateHash& h) { h.add(std::uint64_t(v)); });
    }
    void field(const char* n, std::string& v) override {
        put(n, [&](StateHash& h) { h.add(std::string_view(v)); });
    }
    void field(const char* n, InstanceId& v) override {
        put(n, [&](StateHash& h) { h.add(v.number()); });
    }
    void field(const char* n, const Sprite*& v) override {
        put(n, [&](StateHash& h) { sprite(h, v); });
    }
    void field(const char* n, std::span<double> v) override {
        put(n, [&](StateHash& h) {
            // The length goes in ahead of the elements, so it counts as part of the value.
            h.add(std::uint64_t(v.size()));
            for (double d : v) h.add(d);
        });
    }
    void field(const char* n, std::span<int> v) override {
        put(n, [&](StateHash& h) {
            h.add(std::uint64_t(v.size()));
            for (int d : v) h.add(std::uint64_t(std::int64_t(d)));
        });
    }
    void field(const char* n, std::vector<double>& v) override { field(n, std::span<double>(v)); }

    template <class F>
    void put(const char* n, F&& hashValue) {
        // A fresh hash for each field keeps a change in one from affecting the others, so a
        // mismatch can be traced to its name.
        StateHash h;
        hashValue(h);
        out.emplace_back(n, h.value());
    }
    // Sprites are hashed by name because their addresses can differ between runs.
    static void sprite(StateHash& h, const Sprite* s) {
        if (s)
            h.add(std::string_view(s->name));
        else
            h.add(std::uint64_t(0));
    }
};

}  // namespace

// FNV-1a over the bytes, least significant first, so the value is the same on every machine.
void StateHash::add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
}

void StateHash::add(double v) {
    // NaNs come in many bit patterns. Other values are hashed by their exact bits, so 0.0 and -0.0
    // differ.
    std::uint64_t b = 0x7FF8000000000000ull;  // every NaN alike
    if (!std::isnan(v)) std::memcpy(&b, &v, sizeof b);
    add(b);
}

void StateHash::add(std::string_view s) {
    // The length marks where one string ends: "ab" then "c" hashes differently from "a" then "bc",
    // although the characters are the same.
    add(std::uint64_t(s.size()));
    for (char c : s) h_ = (h_ ^ std::uint8_t(c)) * 1099511628211ull;
}

std::vector<std::pair<const char*, std::uint64_t>> fieldHashes(Instance& inst) {
    HashFields f;
    inst.fields(f);
    // Members from here on are added by hand after the visited ones. The entry named x_prev covers
    // y_prev as well.
    f.put("x_prev", [&](StateHash& h) { h.add(inst.x_prev), h.add(inst.y_prev); });
    f.put("tint", [&](StateHash& h) { h.add(std::uint64_t(inst.tint)); });
    f.put("mask", [&](StateHash& h) { HashFields::sprite(h, inst.mask); });
    f.put("path", [&](StateHash& h) {
        h.add(std::uint64_t(inst.path.active));
        h.add(inst.path.speed);
        h.add(inst.path.distance);
        h.add(std::uint64_t(inst.path.xy.size()));
        for (double d : inst.path.xy) h.add(d);
    });
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(f.out);
}

// An empty keep takes every field; otherwise it is asked by name, with "id" as one of the names.
// The kind's name goes in regardless.
void StateHash::addInstance(Instance& inst, const std::function<bool(const char*)>& keep) {
    add(std::string_view(inst.kindInfo().name));
    if (!keep || keep("id")) add(inst.id.number());
    for (const auto& [name, value] : fieldHashes(inst)) {
        if (keep && !keep(name)) continue;
        add(std::string_view(name));
        add(value);
    }
}

std::uint64_t stateHash(const Game& game) {
    StateHash h;
    h.add(game.frameNumber());
    h.add(std::uint64_t(std::int64_t(game.room())));
    h.add(game.view.x);
    h.add(game.view.y);
    h.add(std::uint64_t(game.view.w));
    h.add(std::uint64_t(game.view.h));
    for (std::uint64_t w : game.rng.words()) h.add(w);
    HashFields globals;
    // The visitor only reads. The GUI size counts among the globals, as the dump lists it.
    if (GameGlobals* own = const_cast<Game&>(game).globals()) own->fields(globals);
    // The visitor takes its doubles by non-const reference, so it is given copies.
    double guiWidth = game.gui.width, guiHeight = game.gui.height;
    globals.field("gui_width", guiWidth);
    globals.field("gui_height", guiHeight);
    for (const auto& [name, value] : globals.out) {
        h.add(std::string_view(name));
        h.add(value);
    }
    for (Instance* i : game.instancesInOrder()) h.addInstance(*i);
    return h.value();
}

}  // namespace wp
