#include "platform/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"

namespace wp {
namespace {

struct Counter : Instance {
    WP_KIND(Counter, "hashcounter", Instance)
    double level = 0;
    int ticks = 0;
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("level", level);
        v.field("ticks", ticks);
    }
};

TEST(StateHash, any_bit_of_any_part_of_the_state_changes_it) {
    auto a = test::makeBareGame(), b = test::makeBareGame();
    Counter* ca = a->create<Counter>(10, 20);
    Counter* cb = b->create<Counter>(10, 20);
    ASSERT_EQ(stateHash(*a), stateHash(*b));

    const std::uint64_t same = stateHash(*b);
    // Each change is put back and the hash checked again, so the next one starts from the same
    // state.
    auto changes = [&](const char* what, auto& field, auto value) {
        auto old = field;
        field = value;
        EXPECT_NE(stateHash(*b), same) << what;
        field = old;
        EXPECT_EQ(stateHash(*b), same) << what << " undone";
    };
    changes("x by one ulp", cb->x, std::nextafter(cb->x, 100.0));
    changes("a kind's own field", cb->ticks, 1);
    // The two zeros compare equal with ==, so only a hash that looks at the bits tells them apart.
    changes("+0 to -0", cb->level, -0.0);
    changes("a timer", cb->timers[2], 5);
    changes("the previous position", cb->x_prev, cb->x_prev + 1);
    changes("the tint", cb->tint, Rgba(0xFF000000));
    changes("the GUI size, listed with the globals", b->gui.width, 1.0);
    changes("the view", b->view.y, 1.0);

    // Any NaN is one value.
    ca->level = std::numeric_limits<double>::quiet_NaN();
    // Negating flips the sign bit, so the two NaNs differ in their bits.
    cb->level = -std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(stateHash(*a), stateHash(*b));

    // The random stream's whole state counts, not only where it leads next.
    b->rng.next();
    EXPECT_NE(stateHash(*a), stateHash(*b));
    a->rng.next();
    EXPECT_EQ(stateHash(*a), stateHash(*b));

    // Another instance, or the same one made in another order, is another state.
    b->create<Counter>(10, 20);
    EXPECT_NE(stateHash(*a), stateHash(*b));
}

TEST(StateHash, an_instance_hashed_without_some_fields_ignores_them) {
    auto g = test::makeBareGame();
    Counter* c = g->create<Counter>(0, 0);
    auto hash = [&](const std::function<bool(const char*)>& keep) {
        StateHash h;
        h.addInstance(*c, keep);
        return h.value();
    };
    auto noTicks = [](const char* f) { return std::string_view(f) != "ticks"; };
    // An empty filter keeps all fields.
    std::uint64_t all = hash({}), some = hash(noTicks);
    c->ticks = 7;
    EXPECT_NE(hash({}), all);
    EXPECT_EQ(hash(noTicks), some);
    c->level = 1;
    EXPECT_NE(hash(noTicks), some);

    // Left out, the id no longer tells a piece from its twin made later.
    Counter* twin = g->create<Counter>(0, 0);
    twin->ticks = c->ticks, twin->level = c->level;
    auto noId = [](const char* f) { return std::string_view(f) != "id"; };
    StateHash a, b;
    a.addInstance(*c, noId), b.addInstance(*twin, noId);
    EXPECT_EQ(a.value(), b.value());
    // Both hashers go on from equal values, so only the id can part them now.
    a.addInstance(*c), b.addInstance(*twin);
    EXPECT_NE(a.value(), b.value());
}

}  // namespace
}  // namespace wp
