#pragma once
#include <map>
#include <utility>

#include "platform/instance.h"

namespace wp {

// The labs' thunderstorm: every 5 to 40 seconds (now and then again within 2) lightning flashes
// over the whole screen, above the GUI, and its thunder rolls in 1 to 20 frames later. A flash runs
// through the 21 frames of one of three lightning pictures (`spr_lightning1` … `3`) in about 100
// frames; frame 0, blank, shows between flashes. The controller keeps one while the room is of the
// second zone and removes it elsewhere; while the ball shows a trophy the storm stands still and
// strikes no more.
struct Thunder : Instance {
    WP_KIND(Thunder, "thunder", Instance)

    Thunder() { persistent = true; }

    double go = 0;   // a flash runs
    double f = 0;    // its frame, 0 to 20
    double lng = 0;  // which lightning picture, 0 to 2

    void create() override;
    void timer(int n) override;  // 0: the next strike; 1: its thunder
    void guiStep() override;     // the flash runs on
    void drawGui() const override;
    void fields(FieldVisitor& v) override;

  private:
    bool frameIsBlank(const Sprite& s, int frame) const;
    mutable std::map<std::pair<const Sprite*, int>, bool> blank_;
};

constexpr int kLightningPictures = 3;
constexpr int kLightningFrames = 21;

}  // namespace wp
