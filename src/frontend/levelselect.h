#pragma once
#include <array>

#include "core/controller.h"
#include "platform/instance.h"

namespace wp {

// The level select (room Menu): the trophies page and one page of eighteen hole buttons per zone,
// side by side, scrolled by `iii`. Every frame each page is drawn, trophies page first, and each
// button's press, release and height rule runs on the slot state that all pages share.
class LevelSelect : public Instance {
    WP_KIND(LevelSelect, "levelselect", Instance)

    static constexpr double W = 200;  // page width, the view's width

    double zone = 0;                // -1 the trophies page, 0..3 the zones
    double iii = 0;                 // scroll position; page d is settled at d·W
    std::array<double, 20> push{};  // slots 0..17 holes, 18 previous page, 19 next page
    std::array<double, 20> raise{};
    std::array<double, 18> xx{}, yy{};  // hole button centres from the page's content origin
    double aaa = 0;                     // bobbing phase
    double goto_ = 0;
    double moveon = 0;
    double scorepush = 0, scoreraise = 4;
    double aa = 30;  // chrome slide-in
    Rgba white = 0, lite = 0, grey = 0, black = 0;

    void create() override;
    void step() override;
    void lateStep() override;  // every page's buttons, trophies page first, then the page colours
    void draw() const override;
    void guiStep() override;  // the exit and sign-in icons
    void drawGui() const override;
    void fields(FieldVisitor& v) override;

    // Where things stand for the view as it is now.
    struct Layout {
        double top, bottom;  // the view's top and bottom
        double hh, y0;       // content box height and top
        double w, h;         // hole button size
    };
    struct Box {
        double l, t, r, b;
        double cx() const { return (l + r) / 2; }
        double cy() const { return (t + b) / 2; }
    };
    Layout layout() const;
    // A button of page d (-1 the trophies page): holes 0..17, previous 18, next 19.
    Box slotBox(int d, int slot) const;
    // The trophies page's wide button.
    Box wideBox() const;

    // The pages are at rest on the chosen page: buttons accept presses.
    bool settled() const;
    void setPalette(const Palette& p);

    // The page first shown for an unlock pointer.
    static int firstZone(double lockedhole);
    // The level select's own colours of zone page 0..3.
    static const Palette& pagePalette(int page);
    // The zone page whose palette an element takes at a scroll position: strictly inside
    // ((k + lo)·W, (k + lo + 1)·W), page 0 also down to `floor`·W; -1 on a boundary.
    static int pageAt(double iii, double lo, double floor);

  private:
    void stepPage(int d);
    void drawPage(int d, const Layout& L) const;
    void drawTrophiesPage(const Layout& L) const;
    void drawTitleAndDots(const Layout& L) const;
    int scrollPal_ = 0, exitPal_ = 0, signPal_ = 0;  // kept where a switch point is met exactly
    // Each page's button heights as its step left them: the pages share the slots, so a later
    // page moves them again before anything is drawn (drawing only).
    std::array<std::array<double, 20>, 5> pageRaise_{};
};

// Start-up chooses the instructions over the level select for a player who has not played yet.
bool isNewPlayer(const Game& g);

}  // namespace wp
