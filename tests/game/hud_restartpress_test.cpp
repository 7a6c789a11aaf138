#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hud/restartpress.h"
#include "hud_fixture.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::HudRoom;
using test::HudSetup;

// A course piece of the hole, put out of its start state; after the reset it must show `after`.
struct Piece {
    const char* kind;
    std::map<std::string, double> before, after;
    bool movedX = false, movedY = false;  // taken off its start position, and put back
};

const Piece kPieces[] = {
    {"laser", {{"go", 1}}, {{"go", 0}}, false, true},
    {"spring", {{"sprung", 1}}, {{"sprung", 0}}},
    {"key", {{"unlocked", 1}}, {{"unlocked", 0}}, true},
    {"gate1", {{"open", 1}, {"incr", 7}}, {{"open", 0}, {"incr", 0}}, true},
    {"cloner", {{"expired", 1}}, {{"expired", 0}}},
    {"clonee", {{"expired", 1}}, {{"expired", 0}}},
    {"patterngate", {{"open", 1}}, {{"open", 0}}},
    {"patternhandler", {{"ready", 1}}, {{"ready", 0}}},
    {"plate",
     {{"pressed", 1}, {"timer", 40}, {"cloned", 1}, {"cloneheld", 1}, {"fill", 6}},
     {{"pressed", 0}, {"timer", -1}, {"cloned", 0}, {"cloneheld", 0}, {"fill", 0}}},
    {"gate2", {{"open", 1}, {"incr", 3}}, {{"open", 0}, {"incr", 0}}, true},
    {"switch", {{"version", 0}, {"on", 1}}, {{"on", 0}}},
    {"switch", {{"version", 2}, {"on", 0}}, {{"on", 1}}},
    {"zone4wall", {{"hang", 1}, {"on", 0}, {"start", 1}}, {{"hang", 0}, {"on", 1}, {"start", 0}}},
    {"bridge", {{"seen", 0}, {"fell", 1}}, {{"seen", 1}, {"fell", 0}}},
    {"bridge2", {{"seen", 0}, {"fell", 1}}, {{"seen", 1}, {"fell", 0}}},
};

struct Placed {
    const Piece* piece;
    Instance* inst;
    bool checked = true;  // the kind lists every field named (a stand-in made by another test may not)
};

std::map<std::string, double> fieldsOf(const Piece& p) {
    std::map<std::string, double> vars = p.before;
    for (const auto& [k, v] : p.after) vars.emplace(k, v);
    return vars;
}

// A hole holding one of every piece above, each put out of its start state after the room start.
class ResetHole {
public:
    explicit ResetHole(const char* room = "Hole5") : h(setup(room)) {
        for (Placed& p : placed) {
            for (const auto& [k, v] : p.piece->before) p.checked = setField(*p.inst, k.c_str(), v) && p.checked;
            for (const auto& [k, v] : p.piece->after) p.checked = setField(*p.inst, k.c_str(), v) && p.checked;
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
    std::vector<Placed> placed;
    HudRoom h;

private:
    HudSetup setup(const char* room) {
        HudSetup s;
        s.room = roomByName(room);
        s.extra = [this](Game& g) {
            placed.clear();
            double x = 20;
            for (const Piece& p : kPieces) {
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
    for (const Placed& p : r.placed) {
        std::string k = p.piece->kind;
        if (k == "patternhandler") {
            EXPECT_EQ(p.inst->timers[0], 120);
        }
        if (k == "bridge" || k == "bridge2") {
            EXPECT_EQ(p.inst->frame, 0) << k;
            EXPECT_EQ(p.inst->frame_speed, 0) << k;
            if (const Sprite* look = r.h.g->sprites().find("spr_" + k)) {
                EXPECT_EQ(p.inst->sprite, look);
            }
        }
    }
}

TEST(HudRestartpress, after_a_hazard_death_only_the_pieces_are_reset) {
    ResetHole r;
    r.h.strokes() = 3;  // the caller's business
    r.h.c->retry = 1;
    resetHoleMechanisms(*r.h.g);
    expectReset(r);
    EXPECT_EQ(r.h.strokes(), 3);
    EXPECT_EQ(r.h.c->timers[Controller::kTimerRetryEnd], -1);
    EXPECT_EQ(r.h.c->retry, 1);
}

TEST(HudRestartpress, clones_and_trails_go_and_carts_and_pins_come_back_new_at_their_start) {
    HudRoom h;
    Game& g = *h.g;
    auto make = [&](const char* kind, double x, double y) { return g.create(test::kindOrStandIn(kind), x, y); };
    Instance* clone = make("clone", 40, 40);
    Instance* ctrail = make("ctrail", 40, 40);
    Instance* trail = make("trail", 40, 40);
    Instance* cart = make("bigcart", 30, 150);
    Instance* pin = make("pin", 120, 50);
    Instance* cart2 = make("bigcart2", 170, 150);
    for (Instance* i : {cart, pin, cart2}) i->x += 15;
    InstanceId cartId = cart->id, pinId = pin->id, cart2Id = cart2->id;
    restartpress(g);
    for (Instance* gone : {clone, ctrail, trail, cart, pin, cart2}) EXPECT_FALSE(gone->alive());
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
            if (!i->alive()) continue;
            ++alive;
            EXPECT_NE(i->id, k.old);
            EXPECT_EQ(i->x, k.x);
            EXPECT_EQ(i->y, k.y);
        }
        EXPECT_EQ(alive, 1);
    }
}

TEST(HudRestartpress, hole64_clears_the_balls_four_pattern_plates) {
    for (const char* room : {"Hole64", "Hole63"}) {
        SCOPED_TRACE(room);
        HudRoom h({.room = roomByName(room), .extra = [](Game& g) {
                       for (int i = 0; i < 4; ++i)
                           g.create(test::kindOrStandIn("patternplate", {{"pressed", 0}}), 40 + 30 * i, 100);
                   }});
        Ball* b = h.ball();
        std::vector<Instance*> plates;
        for (InstanceId id : {b->pl1, b->pl2, b->pl3, b->pl4})
            if (Instance* p = h.g->find(id)) plates.push_back(p);
        if (std::string(room) == "Hole63") {
            // Only Hole64's ball remembers its plates; plates elsewhere are not the reset's.
            const KindInfo* info = KindRegistry::get().find("patternplate");
            for (Instance* p : h.g->listOf(*info)) plates.push_back(p);
        }
        ASSERT_EQ(plates.size(), 4u);
        for (Instance* p : plates) setField(*p, "pressed", 1);
        restartpress(*h.g);
        for (Instance* p : plates) EXPECT_EQ(fieldOf(*p, "pressed"), std::string(room) == "Hole64" ? 0 : 1);
    }
}

TEST(HudRestartpress, an_element_can_take_over_its_own_step) {
    HudRoom h;
    Instance* spring = h.g->create(test::kindOrStandIn("spring", {{"sprung", 0}}), 50, 50);
    setField(*spring, "sprung", 1);
    static int ran = 0;
    ran = 0;
    resetStepOverrides()[std::size_t(ResetStep::Springs)] = [](Game&) { ++ran; };
    restartpress(*h.g);
    resetStepOverrides()[std::size_t(ResetStep::Springs)] = nullptr;
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(fieldOf(*spring, "sprung"), 1);  // the element's own step ran instead
    restartpress(*h.g);
    EXPECT_EQ(fieldOf(*spring, "sprung"), 0);
}

}  // namespace
}  // namespace wp
