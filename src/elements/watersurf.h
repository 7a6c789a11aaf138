#pragma once
#include <memory>
#include <vector>

#include "core/piece.h"
#include "platform/draw/image.h"

namespace wp {

struct MaskBits;

// An area of water drawn on a map's water layer. With `flood` = 1 it is land that a rising
// water covers: the water spreads over it from the hole's own water, nearest ground first.
// It draws nothing itself; the water surface draws all the water of the room.
struct Water : Instance {
    WP_KIND(Water, "water", Instance)

    double flood = 0;

    void create() override { visible = false; }
    void draw() const override {}
    void fields(FieldVisitor& v) override;
};

// The water of a hole, one at the room origin: its picture, made from the room's water areas
// when the room is built, is also its hit mask. In the rain holes the picture is a flood
// animation whose frame is the flood level: the rain comes and goes on a cycle and the water
// spreads and recedes with it; in the flood hole the first stroke starts one flood that rises
// until the hole is under water, and only a sinking ball sends it back. It also draws what
// floats on or sinks into the water (the sinking ball, ripples, bridges, logs), seen only over
// water.
struct Watersurf : Piece {
    WP_KIND(Watersurf, "watersurf", Piece)

    double rain = 0;
    double rscale = 0;  // the flood level
    double start = 0;   // the flood hole's flood has been started

    void create() override;
    void roomStart() override;
    void step() override;
    void timer(int n) override;  // 0: the rain comes or goes
    void draw() const override;
    void fields(FieldVisitor& v) override;
    bool movesByItself() const override;  // the rain holes' water

    // The flood frame the picture and mask show.
    int level() const { return int(frame); }
    int levels() const { return int(levels_.size()); }
    bool covers(double px, double py) const;
    // The player has putted: the first stroke starts the flood.
    void strokePutted();
    // A ball has sunk: the flood hole is dry again and waits for the next stroke.
    void floodBack();

  private:
    void showLevel();
    void rainToggled();

    // Per room unit the lowest flood frame at which it is under water (0: always, 255: never).
    std::shared_ptr<const std::vector<std::uint8_t>> depthOf_;
    std::vector<std::shared_ptr<const MaskBits>> levels_;
    mutable std::vector<std::shared_ptr<const Image>> pictures_;  // made on first use
    mutable Image floating_, composed_;
};

}  // namespace wp
