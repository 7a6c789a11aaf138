/*
 * Runs the restart, re-arm, new ball and cart strike hooks over the pieces of the course, and
 * swaps a piece for a fresh one at its start. Each pass walks a copied list of pointers and checks
 * alive() before each call, because an earlier hook may have destroyed a piece further on. Pieces
 * made during a pass are not in its list.
 */
#include "core/piece.h"

#include <map>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

namespace {

// The live pieces as they stand now, so hooks may make and remove pieces while they run.
std::vector<Piece*> livePieces(Game& g) {
    std::vector<Piece*> out;
    g.each<Piece>([&](Piece* p) { out.push_back(p); });
    return out;
}

template <class Fn>
void eachLive(Game& g, Fn fn) {
    for (Piece* p : livePieces(g))
        if (p->alive()) fn(*p);
}

// What a piece got from its map that its creation does not give it: its routes and its links.
class SetupCopy : public FieldVisitor {
  public:
    bool writing = false;
    void field(const char*, double&) override {}
    void field(const char*, int&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, const Sprite*&) override {}
    void field(const char*, std::span<double>) override {}
    void field(const char*, std::span<int>) override {}
    void field(const char* name, InstanceId& v) override { carry(links_, name, v); }
    void field(const char* name, std::vector<double>& v) override { carry(lists_, name, v); }

  private:
    // With `writing` off a visit records each value under its field name; with it on, the same
    // visit puts the values back. A name that was not recorded leaves its field alone.
    template <class T>
    void carry(std::map<std::string, T>& kept, const char* name, T& v) {
        if (!writing) {
            kept[name] = v;
        } else if (auto it = kept.find(name); it != kept.end()) {
            v = it->second;
        }
    }
    std::map<std::string, InstanceId> links_;
    std::map<std::string, std::vector<double>> lists_;
};

}  // namespace

void restartPieces(Game& g) {
    std::vector<Piece*> pieces = livePieces(g);
    // Starting at Ball skips None. Bridges2 is the upper bound, so a place added after it needs
    // the bound moved too.
    for (int place = int(RestartOrder::Ball); place <= int(RestartOrder::Bridges2); ++place)
        for (Piece* p : pieces)
            if (p->alive() && int(p->restartOrder()) == place) p->holeRestart();
}

void freshRoller(Game& g, bool clone) {
    eachLive(g, [](Piece& p) { p.rearm(); });
    if (!clone) eachLive(g, [](Piece& p) { p.newBall(); });
}

void cartStrikePieces(Game& g) {
    eachLive(g, [](Piece& p) { p.cartStrike(); });
}

Piece* replaceAtStart(Piece& p) {
    Game& g = *p.g;
    SetupCopy setup;
    p.fields(setup);
    const KindInfo& kind = p.kindInfo();
    double sx = p.xstart, sy = p.ystart;
    // Setup, kind and start are read before this point, while the old piece still stands. The
    // setup goes in after creation and overrides what creation gave those fields.
    g.destroy(&p);
    auto* fresh = static_cast<Piece*>(g.create(kind, sx, sy));
    setup.writing = true;
    fresh->fields(setup);
    return fresh;
}

}  // namespace wp
