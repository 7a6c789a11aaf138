#include "hud/restartpress.h"

#include <map>
#include <string>
#include <vector>

#include "ball/ball.h"
#include "control/controller.h"
#include "control/named_kind.h"
#include "control/named_kind.h"
#include "platform/draw/sprite_bank.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

namespace {

constexpr int kRetryEndFrames = 30;
constexpr int kPatternReplayFrames = 120;

// The live instances of a kind, taken before a step destroys or creates any.
std::vector<Instance*> instancesOf(const Game& g, const NamedKind& k) {
    std::vector<Instance*> out;
    eachOf(g, k, [&](Instance* i) { out.push_back(i); });
    return out;
}

// What a piece got from its map that its creation does not give it: its routes and its links.
// A piece made anew in its place takes them over.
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

void replaceAtStart(Game& g, const NamedKind& k) {
    const KindInfo* info = k.get();
    if (!info) return;
    for (Instance* old : instancesOf(g, k)) {
        SetupCopy setup;
        old->fields(setup);
        double sx = old->xstart, sy = old->ystart;
        g.destroy(old);
        Instance* fresh = g.create(*info, sx, sy);
        setup.writing = true;
        fresh->fields(setup);
    }
}

void backToStartX(Game& g, const NamedKind& k, std::initializer_list<const char*> zeroed) {
    eachOf(g, k, [&](Instance* i) {
        i->x = i->xstart;
        for (const char* f : zeroed) setField(*i, f, 0);
    });
}

void setAll(Game& g, const NamedKind& k, std::initializer_list<std::pair<const char*, double>> values) {
    eachOf(g, k, [&](Instance* i) {
        for (const auto& [f, v] : values) setField(*i, f, v);
    });
}

void wholeAgain(Game& g, const NamedKind& k, const char* sprite) {
    const Sprite* look = g.sprites().find(sprite);
    eachOf(g, k, [&](Instance* b) {
        setField(*b, "seen", 1);
        if (look) b->sprite = look;
        b->frame = 0;
        b->frame_speed = 0;
        setField(*b, "fell", 0);
    });
}

void stepAsWritten(Game& g, ResetStep step) {
    switch (step) {
    case ResetStep::StrokeEntry:
        if (Controller* c = controllerOf(g))
            if (double* e = c->strokeEntry()) *e = 0;
        break;
    case ResetStep::RetryCountdown:
        if (Controller* c = controllerOf(g)) c->timers[Controller::kTimerRetryEnd] = kRetryEndFrames;
        break;
    case ResetStep::Ball:
        if (Ball* b = g.first<Ball>()) {
            b->x = b->xstart;
            b->y = b->ystart;
            b->pln = 0;
        }
        break;
    case ResetStep::Lasers:
        eachOf(g, kinds::laser, [](Instance* l) {
            l->y = l->ystart;
            setField(*l, "go", 0);
        });
        break;
    case ResetStep::Springs: setAll(g, kinds::spring, {{"sprung", 0}}); break;
    case ResetStep::Keys: backToStartX(g, kinds::key, {"unlocked"}); break;
    case ResetStep::KeyGates: backToStartX(g, kinds::gate1, {"open", "incr"}); break;
    case ResetStep::Bigcarts: replaceAtStart(g, kinds::bigcart); break;
    case ResetStep::Pins: replaceAtStart(g, kinds::pin); break;
    case ResetStep::Bigcarts2: replaceAtStart(g, kinds::bigcart2); break;
    case ResetStep::Clones: destroyAllOf(g, kinds::clone); break;
    case ResetStep::CloneTrails: destroyAllOf(g, kinds::ctrail); break;
    case ResetStep::BallTrails: destroyAllOf(g, kinds::trail); break;
    case ResetStep::Cloners: setAll(g, kinds::cloner, {{"expired", 0}}); break;
    case ResetStep::Clonees: setAll(g, kinds::clonee, {{"expired", 0}}); break;
    case ResetStep::PatternPlates:
        if (g.roomName() == "Hole64")
            if (Ball* b = g.first<Ball>())
                for (InstanceId id : {b->pl1, b->pl2, b->pl3, b->pl4})
                    if (Instance* p = g.find(id)) setField(*p, "pressed", 0);
        break;
    case ResetStep::PatternGates: setAll(g, kinds::patterngate, {{"open", 0}}); break;
    case ResetStep::PatternHandlers:
        eachOf(g, kinds::patternhandler, [](Instance* h) {
            h->timers[0] = kPatternReplayFrames;
            setField(*h, "ready", 0);
        });
        break;
    case ResetStep::Plates:
        setAll(g, kinds::plate, {{"pressed", 0}, {"timer", -1}, {"cloned", 0}, {"cloneheld", 0}, {"fill", 0}});
        break;
    case ResetStep::PlateGates: backToStartX(g, kinds::gate2, {"open", "incr"}); break;
    case ResetStep::Switches:
        eachOf(g, kinds::switchblock,
               [](Instance* s) { setField(*s, "on", fieldOf(*s, "version") == 0 ? 0 : 1); });
        break;
    case ResetStep::Zone4Walls: setAll(g, kinds::zone4wall, {{"hang", 0}, {"on", 1}, {"start", 0}}); break;
    case ResetStep::Bridges: wholeAgain(g, kinds::bridge, "spr_bridge"); break;
    case ResetStep::Bridges2: wholeAgain(g, kinds::bridge2, "spr_bridge2"); break;
    }
}

void runSteps(Game& g, int from) {
    for (int n = from; n <= kResetSteps; ++n) runResetStep(g, ResetStep(n));
}

}  // namespace

std::array<ResetStepFn, kResetSteps + 1>& resetStepOverrides() {
    static std::array<ResetStepFn, kResetSteps + 1> overrides{};
    return overrides;
}

void runResetStep(Game& g, ResetStep step) {
    if (ResetStepFn own = resetStepOverrides()[std::size_t(step)]) own(g);
    else stepAsWritten(g, step);
}

void restartpress(Game& g) { runSteps(g, int(ResetStep::StrokeEntry)); }

void resetHoleMechanisms(Game& g) { runSteps(g, int(ResetStep::Ball)); }

}  // namespace wp
