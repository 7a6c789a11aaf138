#pragma once
#include <memory>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/image.h"

namespace wp {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest rectangle of the source's aspect ratio that fits the destination, centred.
Rect letterbox(int srcW, int srcH, int dstW, int dstH);

// Where the picture goes for a sharp image: the source scaled by a whole number, centred, when
// that fills at least three quarters of the letterbox's width; otherwise the letterbox (drawn by
// nearest neighbour, so never blurred).
Rect sharpBox(int srcW, int srcH, int dstW, int dstH);

// A window pixel position in the source's own pixels (fractional; outside 0 … srcW/srcH
// when the point lies in the border around the letterbox).
void windowToSource(const Rect& box, int srcW, int srcH, double wx, double wy, double& sx, double& sy);

// The window's picture: the background, the world image scaled (nearest neighbour)
// into the letterbox, and the GUI image scaled into the same rectangle and blended
// over it. out becomes winW × winH and is fully opaque.
// With `sharp` the picture goes into sharpBox instead of the letterbox.
void composeWindow(const Image& world, const Image& gui, Rgba background, int winW, int winH, Image& out,
                   bool sharp = false);
// The same picture; when the GUI canvas was last cleared to transparent, only the
// spans drawn on since are read (the GUI is mostly empty, and reading all of it
// costs more than the rest of the composition).
void composeWindow(const Image& world, const Canvas& gui, Rgba background, int winW, int winH, Image& out,
                   bool sharp = false);

// The window's picture, kept from frame to frame: each update composes again only the window
// rows whose world or GUI pixels changed since the last update and lists them, so that a back end
// puts only those on the screen (nothing at all when the frame is the same as the last). The
// picture is always the one composeWindow would make from the same images.
class WindowPicture {
  public:
    struct Band {
        int y0, y1;  // window rows [y0, y1)
    };
    WindowPicture();
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // `worldRows`, when given, marks (one char per world row) the only rows that can differ from the
    // world of the last update; the others are not compared. With `guiUnchanged` the GUI is known to
    // be the one of the last update and is not compared either.
    void update(const Image& world, const Canvas& gui, Rgba background, int winW, int winH, bool sharp,
                const std::vector<char>* worldRows = nullptr, bool guiUnchanged = false);
    const Image& image() const { return image_; }
    // The rows the last update changed, top to bottom; empty when the picture stayed the same.
    const std::vector<Band>& changed() const { return changed_; }
    // The next update composes and lists every row (the screen lost what it showed).
    void invalidate() { valid_ = false; }

  private:
    struct Kept;
    Image image_;
    std::vector<Band> changed_;
    bool valid_ = false;
    std::unique_ptr<Kept> kept_;
};

}  // namespace wp
