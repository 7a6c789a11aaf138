#include "ball/portal_check.h"

#include "ball/ball_present.h"
#include "core/clone.h"
#include "core/path_probes.h"
#include "elements/goo.h"
#include "elements/portal.h"
#include "platform/game.h"

namespace wp {

namespace {
constexpr int kGoo = 4;
}  // namespace

bool portalcheck(Roller& self, const PathProbes& p, bool clone) {
    Game& g = *self.g;
    Portal* in = p.portal;
    Portal* out = in ? g.get<Portal>(in->partner) : nullptr;
    if (!in || !out) return false;
    if (clone) {
        g.each<Ctrail>([&](Ctrail* t) { g.destroy(t); });
        static_cast<Clone&>(self).kit.reset();
    } else {
        g.each<Trail>([&](Trail* t) { g.destroy(t); });
    }
    if (in->level()) {
        self.x = out->x + (self.x - in->x);
        self.y = out->y;
    } else {
        self.y = out->y + (self.y - in->y);
        self.x = out->x;
    }
    bool reverse = in->reverse != 0;
    for (int i = 0; i < kGoo; ++i) {
        Goo* goo = g.create<Goo>(self.x, self.y);
        goo->size = g.rng.real(2, 5);
        goo->light = reverse ? 1 : 0;
    }
    g.cues().play(reverse ? "portalreverse"_cue : "portal"_cue, false, 10);
    if (clone)
        g.create<Ctrail>(self.x, self.y)->follow = self.id;
    else
        g.create<Trail>(self.x, self.y);
    return true;
}

}  // namespace wp
