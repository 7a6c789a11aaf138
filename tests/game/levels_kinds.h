#pragma once
// Kinds that exist only in the tests, one for each way a map reaches a piece: a paired link, a
// one-way link with a required target kind, a link into the walls family, a route, set-up values
// over creation defaults.
#include <string>
#include <vector>

#include "elements/walls.h"
#include "platform/game.h"

namespace wp::test {

struct TestPortal : Instance {
    WP_KIND(TestPortal, "test_portal", Instance)
    InstanceId partner;
    std::string face = "upright";
    bool reverse = false;
    bool partnerAtRoomStart = false;
    void roomStart() override { partnerAtRoomStart = g->get<TestPortal>(partner) != nullptr; }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("partner", partner);
        v.field("face", face);
        v.field("reverse", reverse);
    }
};

struct TestClonee : Instance {
    WP_KIND(TestClonee, "test_clonee", Instance)
};

struct TestCloner : Instance {
    WP_KIND(TestCloner, "test_cloner", Instance)
    InstanceId cex;
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("cex", cex);
    }
};

struct TestPlate : Instance {
    WP_KIND(TestPlate, "test_plate", Instance)
};

struct TestGate : Walls {
    WP_KIND(TestGate, "test_gate", Walls)
    InstanceId plate;
    void fields(FieldVisitor& v) override {
        Walls::fields(v);
        v.field("plate", plate);
    }
};

struct TestCart : Instance {
    WP_KIND(TestCart, "test_cart", Instance)
    std::vector<double> route;
    double spd = 0.5;
    int lane = 0;
    double angleAtCreate = -1, xAtCreate = -1;
    void create() override {
        angleAtCreate = rotation;
        xAtCreate = x;
    }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("route", route);
        v.field("spd", spd);
        v.field("lane", lane);
    }
};

// Its create handler sets what a map may override.
struct TestSwitch : Instance {
    WP_KIND(TestSwitch, "test_switch", Instance)
    double version = 1, on = 0, drawy = 0, w = 0;
    void create() override {
        on = 0;
        w = 6;
        depth = 2;
        frame = 4;
    }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("version", version);
        v.field("on", on);
        v.field("drawy", drawy);
        v.field("w", w);
    }
};

struct TestLaser : Instance {
    WP_KIND(TestLaser, "test_laser", Instance)
    double upto = 0, swtch = 0, ms = 0;
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("upto", upto);
        v.field("swtch", swtch);
        v.field("ms", ms);
    }
};

struct TestMarker : Instance {
    WP_KIND(TestMarker, "test_marker", Instance)
};

// Lives across rooms, as the game's own such kinds do.
struct TestKeeper : Instance {
    WP_KIND(TestKeeper, "test_keeper", Instance)
    TestKeeper() { persistent = true; }
};

struct TestFamily : Instance {
    WP_FAMILY(TestFamily, "test_family", Instance)
};

}  // namespace wp::test
