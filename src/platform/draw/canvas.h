#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/image.h"
#include "platform/draw/sprite.h"

namespace wp {

constexpr Rgba kWhite = 0xFFFFFFFFu;

// How a drawn pixel combines with the pixel under it (straight alpha throughout).
enum class Blend {
    Normal,     // source over destination
    Add,        // colour += source colour × source alpha; alpha adds up
    Subtract,   // erase: destination alpha −= source alpha, colour kept
    DestAlpha,  // atop: colour moves toward the source by its alpha, destination alpha kept
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Font;
struct DrawCall;

// Draws into an image. Coordinates are room units (or GUI pixels) from which the
// canvas subtracts its offset, the view's left and top; one unit is one pixel.
// A pixel is drawn when its centre lies inside a shape, so fractional positions
// round to the nearest pixel. Angles are degrees counter-clockwise on screen (y down).
//
// The canvas remembers which span of each row it has drawn on since its last clear(),
// so the next clear() to transparent, and composeWindow() of a GUI, touch only those.
// That holds while the image is drawn on only through this one canvas.
class Canvas {
  public:
    explicit Canvas(Image& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Image& target() const { return *img_; }
    void setOffset(double left, double top) {
        ox_ = left;
        oy_ = top;
    }
    void setBlend(Blend b) { blend_ = b; }
    Blend blend() const { return blend_; }

    // Sets every pixel to c, whatever the blend mode.
    void clear(Rgba c);
    // Whether the image is known to hold the colour of the last clear() outside the
    // spans drawn since; if so, dirtySpan gives row y's drawn columns [x0, x1).
    bool tracking() const;
    bool dirtySpan(int y, int& x0, int& x1) const;
    Rgba clearColour() const { return cleanColour_; }
    // The image was written without the canvas: nothing is known about its spans until the next clear()
    // (nor does it hold the last pass's picture).
    void forget() { clean_ = false; }
    // The image's pixels are taken as they are now: spans are recorded afresh from here (dirtySpan
    // tells what was drawn since), while nothing is known for clear() until the next one.
    void restartSpans();

    // Nearest-neighbour sprite drawing. The frame's origin lands on (x, y); a negative
    // scale mirrors about it; tint multiplies each channel; alpha scales opacity.
    void drawSprite(const Sprite& s, double frame, double x, double y, double xscale = 1, double yscale = 1,
                    double angleDeg = 0, Rgba tint = kWhite, double alpha = 1);
    // The rectangle (left, top, width, height) of a frame, its top left corner at (x, y);
    // the sprite's origin plays no part.
    void drawSpritePart(const Sprite& s, double frame, int left, int top, int width, int height, double x,
                        double y, double xscale = 1, double yscale = 1, Rgba tint = kWhite, double alpha = 1);
    // The sprite's shape (its alpha) in one flat colour.
    void drawSilhouette(const Sprite& s, double frame, double x, double y, double xscale = 1,
                        double yscale = 1, double angleDeg = 0, Rgba colour = kWhite, double alpha = 1);
    // A whole image (an off-screen surface) with its top left corner as origin.
    void drawImage(const Image& img, double x, double y, double xscale = 1, double yscale = 1,
                   double angleDeg = 0, Rgba tint = kWhite, double alpha = 1);

    // Fills the pixels x1…x2 and y1…y2, both ends included (x2 − x1 + 1 pixels across
    // for whole numbers); the corners may come in either order.
    void fillRect(double x1, double y1, double x2, double y2, Rgba colour, double alpha = 1);
    // The pixels whose centres lie within r of (x, y).
    void fillCircle(double x, double y, double r, Rgba colour, double alpha = 1);
    // A band of the given width centred on the segment, with square ends at the end points.
    void drawLine(double x1, double y1, double x2, double y2, double width, Rgba colour, double alpha = 1);
    // A coverage mask (w × h bytes, row by row, 255 = covered) painted in colour with its
    // top left pixel at (x, y).
    void fillMask(double x, double y, int w, int h, const std::uint8_t* mask, Rgba colour, double alpha = 1);

    // Text in a sprite font; "#" and "\r\n" break lines. Alignment is of the whole block:
    // each line is placed by halign on x, the block by valign on y.
    void drawText(const Font& f, double x, double y, const std::string& text, HAlign h = HAlign::Left,
                  VAlign v = VAlign::Top, Rgba tint = kWhite, double alpha = 1, double xscale = 1,
                  double yscale = 1);

    // A deferred pass, for a picture drawn afresh each frame that mostly stays the same: from
    // beginPass() on, the drawing calls are kept instead of drawn. endPass() clears to `clearTo` and
    // draws them, unless they are the very calls of the last pass, whose picture the image still
    // holds; it says whether the image may have changed. A call a pass cannot keep (an image, a mask
    // or a sprite no bank holds, whose pixels may change behind the canvas's back) first draws what
    // was kept, and the rest of the pass draws directly. Fonts are taken as fixed once built.
    void beginPass(Rgba clearTo);
    bool endPass();

  private:
    struct Pass;
    // Whether the call being made is to be kept for the pass's end rather than drawn now.
    bool deferring();
    // The same for a sprite: only the sprites a bank holds are kept, since they never change.
    bool keeps(const Sprite& s);
    void keep(DrawCall&& call);
    // The pass's kept calls drawn as they were asked, then the pass goes on drawing directly.
    void drawDirectFromHere();
    void replay(const std::vector<DrawCall>& calls);

    // `ink`, when given, is img's; `drawn`, when given, takes the drawn box instead of marking it.
    void blitImage(const Image& img, int left, int top, int w, int h, double ox, double oy, double x,
                   double y, double xs, double ys, double angle, Rgba colour, double alpha, bool flat,
                   const FrameInk* ink = nullptr, int* drawn = nullptr);

    void mark(int x0, int x1, int y0, int y1);

    Image* img_;
    double ox_ = 0, oy_ = 0;
    Blend blend_ = Blend::Normal;
    // Drawn spans since the last clear, per row; x0 >= x1 marks a clean row.
    std::vector<int> dx0_, dx1_;
    bool clean_ = false;
    Rgba cleanColour_ = 0;
    const Rgba* cleanData_ = nullptr;
    int cleanW_ = 0, cleanH_ = 0;
    std::unique_ptr<Pass> pass_;
};

}  // namespace wp
