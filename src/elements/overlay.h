#pragma once
#include <memory>

#include "platform/draw/image.h"
#include "platform/instance.h"

namespace wp {

// The picture laid over the course of a hole whose map names its overlay art (`spr_overlay`, one
// frame per hole), and the rain's picture over a flooding hole, which follows the rising water.
// The controller keeps one in every room but the title screen and the level select. It is still:
// its picture changes only with the room and the flood's water.
struct Overlay : Instance {
    WP_KIND(Overlay, "overlay", Instance)

    void create() override;
    void roomStart() override;
    void draw() const override;
    void stillLook(LookKey& key) const override;

  private:
    void makePicture() const;
    // The current hole's picture, made from its map (also a map tried from another levels
    // folder); none while pixels are off. ownRoom_ is the room it was made for.
    mutable std::shared_ptr<const Image> own_;
    mutable int ownRoom_ = -1;
};

}  // namespace wp
