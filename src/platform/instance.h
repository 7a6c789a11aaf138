#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/draw/image.h"
#include "platform/fields.h"
#include "platform/instance_id.h"
#include "platform/kind.h"
#include "platform/mask.h"
#include "platform/services.h"

namespace wp {

class Game;
struct Sprite;

// A closed route of points followed at a set speed (units per frame).
struct PathFollow {
    std::vector<double> xy;  // x0, y0, x1, y1, ...
    double speed = 0;
    double distance = 0;  // travelled along the route, wrapped into its length
    bool active = false;
};

// What a still instance's picture depends on beyond its built-in fields (see Instance::still),
// as exact words of the key the engine keeps with the picture.
class LookKey {
  public:
    explicit LookKey(std::vector<std::uint64_t>& words) : words_(&words) {}
    void add(double v) {  // its bits (memcpy: the browser build's library has no std::bit_cast)
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        words_->push_back(b);
    }
    void add(std::int64_t v) { words_->push_back(std::uint64_t(v)); }
    void add(const void* p) { words_->push_back(std::uint64_t(std::uintptr_t(p))); }

  private:
    std::vector<std::uint64_t>* words_;
};

// The base of every object kind. Built-in fields carry the names games give them.
class Instance {
  public:
    static KindInfo& kind() {
        static KindInfo k{"instance", nullptr, {}};
        if (k.id < 0) assignKindId(k);
        return k;
    }
    virtual const KindInfo& kindInfo() const { return kind(); }
    virtual ~Instance() = default;

    // Handlers; each kind overrides what it needs.
    virtual void create() {}
    virtual void step() {}
    virtual void timer(int /*n*/) {}
    // Runs where the world is drawn, in drawing order (depth, higher first), just before the
    // instance's draw, also when nothing is drawn: what a kind changes at that point of the frame.
    virtual void lateStep() {}
    // Drawing only draws, so a game without pixels never calls these.
    virtual void draw() const;  // default: the instance's sprite as it stands
    // Runs where the GUI is drawn, in the same order, just before the instance's drawGui.
    virtual void guiStep() {}
    virtual void drawGui() const {}
    virtual void keyPress(int /*key*/) {}
    virtual void press() {}
    virtual void release() {}
    virtual void roomStart() {}
    virtual void roomEnd() {}
    virtual void gameEnd() {}
    virtual void async(const AsyncEvent& /*e*/) {}
    // Lists the kind's own fields by name (call the parent's first). Serves the dump and maps.
    virtual void fields(FieldVisitor& v);
    // A still kind whose drawing reads more than its built-in fields and the view adds all of
    // that here; its picture is made again whenever any of it changes.
    virtual void stillLook(LookKey& /*key*/) const {}

    // Built-in state.
    Game* g = nullptr;
    InstanceId id;
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;
    double x_prev = 0, y_prev = 0;
    const Sprite* sprite = nullptr;
    const Sprite* mask = nullptr;  // collision from this sprite instead of sprite
    double frame = 0;
    double frame_speed = 1;
    double scale_x = 1, scale_y = 1;
    double rotation = 0;
    double opacity = 1;
    Rgba tint = 0xFFFFFFFF;
    double depth = 0;
    bool visible = true;
    // Its drawing depends on nothing but these built-in fields (its mask and shape included), the
    // view and what its stillLook adds: while the still instances drawn first stay as they are,
    // the engine reuses the picture they made instead of drawing them again.
    bool still = false;
    // It never moves, turns, rescales or changes its mask while it lives (a wall): segment queries
    // find it through a grid of cells instead of trying every instance of its kind.
    bool anchored = false;
    bool persistent = false;
    std::array<int, 12> timers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    PathFollow path;
    // A shape from the map (rectangle or polygon) used as the mask instead of a sprite.
    std::shared_ptr<const MaskBits> shape;

    bool alive() const { return alive_; }
    bool isA(const KindInfo& k) const { return kindInfo().isA(k); }
    template <class T>
    bool is() const {
        return isA(T::kind());
    }

    // The collision mask as placed now, or at another position; null mask when the instance has none.
    PlacedMask placedMask() const { return placedMaskAt(x, y); }
    PlacedMask placedMaskAt(double px, double py) const;
    PlacedMask::Box bbox() const;
    // The placed mask and its bounding box, the box remembered while nothing that moves it changes
    // (walls stand still, so most queries reject them with four comparisons).
    const MaskBits* placedWithBox(PlacedMask& pm, PlacedMask::Box& box) const;

    void startPath(std::vector<double> xy, double speed);

  private:
    friend class Game;
    bool alive_ = true;
    // The mask its sprite's frame gave when last asked, kept while sprite and frame stay; a copy
    // starts without it (the mask belongs to the game that made it).
    struct MaskMemo {
        const Sprite* sprite = nullptr;
        double frame = 0;
        const MaskBits* mask = nullptr;
        MaskMemo() = default;
        MaskMemo(const MaskMemo&) {}
        // Assigning forgets the memo whatever the source, itself included: nothing to guard.
        MaskMemo& operator=(const MaskMemo&) {  // NOLINT(bugprone-unhandled-self-assignment)
            sprite = nullptr;
            mask = nullptr;
            return *this;
        }
    };
    const MaskBits* spriteMask(const Sprite& s) const;
    mutable MaskMemo maskMemo_;
    mutable PlacedMask boxKey_;
    mutable PlacedMask::Box box_{0, 0, 0, 0};
    std::uint64_t order_ = 0;  // creation order
};

}  // namespace wp
