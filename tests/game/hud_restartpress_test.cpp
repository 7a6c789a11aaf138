#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/piece.h"
#include "hud/restartpress.h"
#include "hud_fixture.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::HudRoom;
using test::HudSetup;

// A course piece of the hole, put out of its start state; after the reset it must show `after`.
struct Placement {
    const char* kind;
    std::map<std::string, double> before, after;
    bool movedX = false, movedY = false;  // taken off its start position, and put back
};

// gate1 goes into the reset with open 1 and incr 7 and must come out with both at 0. movedY is
// left at its default, so both pieces are shifted sideways only.
const Placement kPieces[] = {
    {"key", {{"unlocked", 1}}, {{"unlocked", 0}}, true},
    {"gate1", {{"open", 1}, {"incr", 7}}, {{"open", 0}, {"incr", 0}}, true},
};

struct Placed {
    const Placement* piece;
    Instance* inst;
    bool checked = true;  // the kind lists every field named (a stand-in made by another test may not)
};

std::map<std::string, double> fieldsOf(const Placement& p) {
    std::map<std::string, double> vars = p.before;
    for (const auto& [k, v] : p.after) vars.emplace(k, v);
    return vars;
}

// A hole holding one of every piece above, each put out of its start state after the room start.
class ResetHole {
  public:
    explicit ResetHole(const char* room = "Hole5") : h(setup(room)) {
        for (Placed& p : placed) {
            // setField stands left of the && so that it runs even when an earlier field was
            // missing; one failure keeps checked false from then on.
            for (const auto& [k, v] : p.piece->before)
                p.checked = setField(*p.inst, k.c_str(), v) && p.checked;
            for (const auto& [k, v] : p.piece->after)
                p.checked = setField(*p.inst, k.c_str(), v) && p.checked;
            // The pass over after shows whether those fields exist, but it also writes the start
            // values, so before is written once more. Without this gate1 would enter the test with
            // open already 0 and the reset would have nothing to undo.
            for (const auto& [k, v] : p.piece->before) setField(*p.inst, k.c_str(), v);
            if (p.piece->movedX) p.inst->x += 40;
            if (p.piece->movedY) p.inst->y += 25;
            p.inst->frame = 3;
            p.inst->frame_speed = 1;
        }
        Ball* b = h.ball();
        b->x = 30;
        b->y = 20;
        b->pln = 2;
        b->hspd = 0.02;
    }
    // Must stay declared above h: members are built in declaration order, and building h already
    // runs the lambda from setup, which fills this vector.
    std::vector<Placed> placed;
    HudRoom h;

  private:
    HudSetup setup(const char* room) {
        HudSetup s;
        s.room = roomByName(room);
        // The lambda keeps this, and HudRoom keeps the lambda, so a ResetHole must stay where it
        // was built; a copy would go on writing into the old object.
        s.extra = [this](Game& g) {
            // The builder can run again for another room with a table slot; clearing drops the
            // pointers to the instances made before.
            placed.clear();
            double x = 20;
            for (const Placement& p : kPieces) {
                placed.push_back({&p, g.create(test::kindOrStandIn(p.kind, fieldsOf(p)), x, 60)});
                x += 10;
            }
        };
        return s;
    }
};

void expectReset(ResetHole& r) {
    for (const Placed& p : r.placed) {
        SCOPED_TRACE(p.piece->kind);
        // Skips the position checks too, not just the fields, when a field was missing.
        if (!p.checked) continue;
        for (const auto& [k, v] : p.piece->after) EXPECT_EQ(fieldOf(*p.inst, k.c_str()), v) << k;
        EXPECT_EQ(p.inst->x, p.inst->xstart);
        EXPECT_EQ(p.inst->y, p.inst->ystart);
    }
    Ball* b = r.h.ball();
    EXPECT_EQ(b->x, b->xstart);
    EXPECT_EQ(b->y, b->ystart);
    EXPECT_EQ(b->pln, 0);
    EXPECT_EQ(b->hspd, 0.02);  // speeds are left as they are
}

TEST(HudRestartpress, puts_every_piece_back_zeroes_the_strokes_and_starts_the_countdown) {
    ResetHole r;
    r.h.strokes() = 6;
    restartpress(*r.h.g);
    expectReset(r);
    EXPECT_EQ(r.h.strokes(), 0);
    EXPECT_EQ(r.h.c->timers[Controller::kTimerRetryEnd], 30);
}

TEST(HudRestartpress, after_a_hazard_death_only_the_pieces_are_reset) {
    ResetHole r;
    r.h.strokes() = 3;  // the caller's business
    r.h.c->retry = 1;
    restartPieces(*r.h.g);
    expectReset(r);
    EXPECT_EQ(r.h.strokes(), 3);
    EXPECT_EQ(r.h.c->timers[Controller::kTimerRetryEnd], -1);
    EXPECT_EQ(r.h.c->retry, 1);
}

TEST(HudRestartpress, trails_go_and_carts_and_pins_come_back_new_at_their_start) {
    HudRoom h;
    Game& g = *h.g;
    auto make = [&](const char* kind, double x, double y) {
        return g.create(test::kindOrStandIn(kind), x, y);
    };
    Instance* ctrail = make("ctrail", 40, 40);
    Instance* trail = make("trail", 40, 40);
    Instance* cart = make("bigcart", 30, 150);
    Instance* pin = make("pin", 120, 50);
    Instance* cart2 = make("bigcart2", 170, 150);
    // The big cart made at x 30 now stands at 45, so finding one at 30 later shows that the start
    // position was used.
    for (Instance* i : {cart, pin, cart2}) i->x += 15;
    // Kind and place cannot tell a remade piece from one merely moved back; a different id can, so
    // the old ids are saved before the reset.
    InstanceId cartId = cart->id, pinId = pin->id, cart2Id = cart2->id;
    restartpress(g);
    // Reads the old pointers after the reset, which relies on the call not freeing the instances
    // it destroys.
    for (Instance* gone : {ctrail, trail, cart, pin, cart2}) EXPECT_FALSE(gone->alive());
    struct Back {
        const char* kind;
        InstanceId old;
        double x, y;
    } backs[] = {{"bigcart", cartId, 30, 150}, {"pin", pinId, 120, 50}, {"bigcart2", cart2Id, 170, 150}};
    for (const Back& k : backs) {
        SCOPED_TRACE(k.kind);
        const KindInfo* info = KindRegistry::get().find(k.kind);
        ASSERT_NE(info, nullptr);
        int alive = 0;
        for (Instance* i : g.listOf(*info)) {
            // The list may still hold the destroyed instance beside the new one, so dead ones are
            // passed over before counting.
            if (!i->alive()) continue;
            ++alive;
            EXPECT_NE(i->id, k.old);
            EXPECT_EQ(i->x, k.x);
            EXPECT_EQ(i->y, k.y);
        }
        EXPECT_EQ(alive, 1);
    }
}

// A kind of this test alone, which notes when each of its hooks runs.
struct Noting : wp::Piece {
    WP_KIND(Noting, "noting", wp::Piece)
    RestartOrder order = RestartOrder::None;
    // Not owned, and the hooks use it without a check, so it has to be set before any of them
    // runs.
    std::vector<std::string>* log = nullptr;
    std::string name;
    RestartOrder restartOrder() const override { return order; }
    void holeRestart() override { log->push_back(name + " restart"); }
    void rearm() override { log->push_back(name + " rearm"); }
    void newBall() override { log->push_back(name + " newball"); }
    void cartStrike() override { log->push_back(name + " strike"); }
};

TEST(HudRestartpress, runs_each_kinds_restart_in_restart_order_and_the_fresh_ball_and_strike_hooks) {
    HudRoom h;
    std::vector<std::string> log;
    auto make = [&](const char* name, RestartOrder order) {
        auto* n = h.g->create<Noting>(10, 10);
        n->name = name;
        n->order = order;
        n->log = &log;
    };
    make("bridge", RestartOrder::Bridges);  // made first, restarted last
    make("laser", RestartOrder::Lasers);
    make("scenery", RestartOrder::None);
    restartpress(*h.g);
    // scenery is missing because RestartOrder::None keeps its holeRestart from being called.
    EXPECT_EQ(log, (std::vector<std::string>{"laser restart", "bridge restart"}));

    log.clear();
    freshRoller(*h.g, true);  // a clone: no new-ball hooks
    freshRoller(*h.g, false);
    // The clone gives three rearm entries; the second call gives three more and then three
    // newball, nine in all. All pieces are rearmed before the first newBall, and both rounds
    // follow the order of creation, not the restart order.
    EXPECT_EQ(log, (std::vector<std::string>{"bridge rearm", "laser rearm", "scenery rearm", "bridge rearm",
                                             "laser rearm", "scenery rearm", "bridge newball",
                                             "laser newball", "scenery newball"}));
    log.clear();
    cartStrikePieces(*h.g);
    EXPECT_EQ(log, (std::vector<std::string>{"bridge strike", "laser strike", "scenery strike"}));
}

}  // namespace
}  // namespace wp
