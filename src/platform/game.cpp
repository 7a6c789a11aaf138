#include "platform/game.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/draw/sprite.h"
#include "platform/fmath.h"

namespace wp {

std::string Game::dataPath(const std::string& file) const {
    if (opts_.dataDir.empty()) return file;
    return opts_.dataDir + "/" + file;
}

// ---------------------------------------------------------------- rooms

const std::string& Game::roomName(int room) const {
    static const std::string none;
    if (room < 0 || room >= roomCount()) return none;
    return rooms_[std::size_t(room)];
}

int Game::roomByName(const std::string& name) const {
    for (int i = 0; i < roomCount(); ++i)
        if (rooms_[std::size_t(i)] == name) return i;
    return -1;
}

void Game::start(int room) {
    if (room < 0 || room >= roomCount())
        throw std::out_of_range("no room " + std::to_string(room) + " in a sequence of " +
                                std::to_string(roomCount()));
    room_ = room;
    if (onStart) onStart(*this);
    roomRules_.reset();
    if (buildRoom) buildRoom(*this, room_);
    for (Instance* i : instancesInOrder())
        if (i->alive()) i->roomStart();
    collectGarbage();
}

// Only notes the wish, which runFrame() carries out after drawing; a second call in the same frame
// replaces the first. An unknown room is ignored here, while start() throws.
void Game::gotoRoom(int room) {
    if (room < 0 || room >= roomCount()) return;
    pendingRoom_ = room;
}

void Game::changeRoom() {
    int next = pendingRoom_;
    pendingRoom_ = -1;
    for (Instance* i : instancesInOrder())
        if (i->alive()) i->roomEnd();
    for (Instance* i : order_)
        if (i->alive() && !i->persistent) destroy(i);
    collectGarbage();
    room_ = next;
    roomRules_.reset();
    if (buildRoom) buildRoom(*this, room_);
    for (Instance* i : instancesInOrder())
        if (i->alive()) i->roomStart();
}

void Game::setServices(std::unique_ptr<GamesService> games, std::unique_ptr<Platform> platform) {
    if (games) games_ = std::move(games);
    if (platform) platform_ = std::move(platform);
}

// ---------------------------------------------------------------- instances

std::vector<Instance*>& Game::mutableList(const KindInfo& kind) {
    if (std::size_t(kind.id) >= byKind_.size()) byKind_.resize(std::size_t(kind.id) + 1);
    if (std::size_t(kind.id) >= membership_.size()) membership_.resize(std::size_t(kind.id) + 1, 0);
    return byKind_[std::size_t(kind.id)];
}

std::uint64_t Game::membershipOf(const KindInfo& kind) const {
    return std::size_t(kind.id) < membership_.size() ? membership_[std::size_t(kind.id)] : 0;
}

const std::vector<Instance*>& Game::listOf(const KindInfo& kind) const {
    static const std::vector<Instance*> none;
    if (std::size_t(kind.id) >= byKind_.size()) return none;
    return byKind_[std::size_t(kind.id)];
}

Instance* Game::adopt(std::unique_ptr<Instance> inst, double x, double y) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.gen = s.gen + 1 == 0 ? 1 : s.gen + 1;
    Instance* raw = inst.get();
    s.inst = std::move(inst);
    raw->g = this;
    raw->id = InstanceId{slot, s.gen};
    raw->x = raw->xstart = raw->x_prev = x;
    raw->y = raw->ystart = raw->y_prev = y;
    raw->order_ = nextOrder_++;
    order_.push_back(raw);
    ++cast_;
    for (const KindInfo* k = &raw->kindInfo(); k; k = k->parent) {
        mutableList(*k).push_back(raw);
        ++membership_[std::size_t(k->id)];
    }
    return raw;
}

Instance* Game::make(const KindInfo& kind, double x, double y) {
    if (!kind.make) return nullptr;
    return adopt(kind.make(), x, y);
}

Instance* Game::create(const KindInfo& kind, double x, double y) {
    Instance* i = make(kind, x, y);
    if (i) i->create();
    return i;
}

void Game::destroy(Instance* inst) {
    if (!inst || !inst->alive_) return;
    inst->alive_ = false;
    garbage_ = true;
    ++cast_;
    for (const KindInfo* k = &inst->kindInfo(); k; k = k->parent) deadKinds_.push_back(std::size_t(k->id));
}

Instance* Game::find(InstanceId id) const {
    if (!id || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    if (s.gen != id.gen || !s.inst || !s.inst->alive_) return nullptr;
    return s.inst.get();
}

std::vector<Instance*> Game::instancesInOrder() const {
    std::vector<Instance*> out;
    liveInto(out);
    return out;
}

void Game::liveInto(std::vector<Instance*>& out) const {
    out.clear();
    out.reserve(order_.size());
    for (Instance* i : order_)
        if (i->alive_) out.push_back(i);
}

void Game::collectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    auto dead = [](Instance* i) { return !i->alive_; };
    order_.erase(std::remove_if(order_.begin(), order_.end(), dead), order_.end());
    drawn_.erase(std::remove_if(drawn_.begin(), drawn_.end(), dead), drawn_.end());
    // Only the lists of the kinds that lost an instance (and their families) change.
    std::sort(deadKinds_.begin(), deadKinds_.end());
    deadKinds_.erase(std::unique(deadKinds_.begin(), deadKinds_.end()), deadKinds_.end());
    for (std::size_t k : deadKinds_)
        if (k < byKind_.size()) {
            auto& list = byKind_[k];
            list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
            if (k < membership_.size()) ++membership_[k];
        }
    deadKinds_.clear();
    for (std::uint32_t k = 0; k < slots_.size(); ++k) {
        Slot& s = slots_[k];
        if (s.inst && !s.inst->alive_) {
            s.inst.reset();
            freeSlots_.push_back(k);
        }
    }
}

// ---------------------------------------------------------------- collision

Instance* Game::overlapAt(const Instance* self, double x, double y, const KindInfo& kind) const {
    PlacedMask me = self->placedMaskAt(x, y);
    if (!me.mask) return nullptr;
    for (Instance* i : listOf(kind)) {
        if (!i->alive_ || i == self) continue;
        PlacedMask other = i->placedMask();
        if (other.mask && me.overlaps(other)) return i;
    }
    return nullptr;
}

Instance* Game::inRect(double x1, double y1, double x2, double y2, const KindInfo& kind,
                       const Instance* exclude) const {
    for (Instance* i : listOf(kind)) {
        if (!i->alive_ || i == exclude) continue;
        PlacedMask m = i->placedMask();
        if (m.mask && m.overlapsRect(x1, y1, x2, y2)) return i;
    }
    return nullptr;
}

namespace {
constexpr double kGridCell = 16;      // room units
constexpr std::size_t kGridFrom = 4;  // members below which a plain pass is quicker
}  // namespace

Game::Grid& Game::gridOf(const KindInfo& kind) const {
    if (std::size_t(kind.id) >= grids_.size()) grids_.resize(std::size_t(kind.id) + 1);
    Grid& gr = grids_[std::size_t(kind.id)];
    if (gr.made == membershipOf(kind)) return gr;
    const std::vector<Instance*>& list = listOf(kind);
    gr = Grid{};
    gr.made = membershipOf(kind);
    gr.seen.assign(list.size(), 0);
    PlacedMask m;
    PlacedMask::Box b;
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (std::uint32_t k = 0; k < list.size(); ++k) {
        Instance* i = list[k];
        if (!i->alive_) continue;
        if (!i->anchored) {
            gr.loose.push_back(k);
            continue;
        }
        if (!i->placedWithBox(m, b)) continue;  // no mask: never hit
        if (!(b.left <= b.right && b.top <= b.bottom) || std::abs(b.left) > 1e7 || std::abs(b.top) > 1e7 ||
            std::abs(b.right) > 1e7 || std::abs(b.bottom) > 1e7) {
            gr.loose.push_back(k);  // far away or odd: tried on its own
            continue;
        }
        gr.anchoredAt.push_back(k);
        gr.boxes.push_back(b);
        lx = std::min(lx, b.left), ly = std::min(ly, b.top), hx = std::max(hx, b.right),
        hy = std::max(hy, b.bottom);
    }
    if (gr.anchoredAt.empty()) return gr;
    gr.x0 = lx, gr.y0 = ly;
    gr.nx = std::max(1, int(std::ceil((hx - lx) / kGridCell)) + 1);
    gr.ny = std::max(1, int(std::ceil((hy - ly) / kGridCell)) + 1);
    gr.cells.assign(std::size_t(gr.nx) * std::size_t(gr.ny), {});
    for (std::size_t a = 0; a < gr.anchoredAt.size(); ++a) {
        const PlacedMask::Box& bx = gr.boxes[a];
        int cx0 = int((bx.left - gr.x0) / kGridCell), cx1 = int((bx.right - gr.x0) / kGridCell);
        int cy0 = int((bx.top - gr.y0) / kGridCell), cy1 = int((bx.bottom - gr.y0) / kGridCell);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                gr.cells[std::size_t(cy) * gr.nx + cx].push_back(gr.anchoredAt[a]);
    }
    return gr;
}

void Game::checkGrids() {
    PlacedMask m;
    PlacedMask::Box b;
    for (std::size_t kind = 0; kind < grids_.size(); ++kind) {
        Grid& gr = grids_[kind];
        if (kind >= membership_.size() || gr.made != membership_[kind]) continue;
        const std::vector<Instance*>& list = byKind_[kind];
        bool same = true;
        for (std::size_t a = 0; a < gr.anchoredAt.size() && same; ++a) {
            Instance* i = list[gr.anchoredAt[a]];
            const PlacedMask::Box& was = gr.boxes[a];
            same = !i->alive_ || (i->anchored && i->placedWithBox(m, b) && b.left == was.left &&
                                  b.top == was.top && b.right == was.right && b.bottom == was.bottom);
        }
        // Members anchored since the grid was made join it.
        for (std::uint32_t k : gr.loose) same = same && !(list[k]->alive_ && list[k]->anchored);
        if (!same) gr.made = ~std::uint64_t(0);
    }
}

Instance* Game::firstOnSegment(double x1, double y1, double x2, double y2, const KindInfo& kind,
                               const Instance* exclude) const {
    double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    PlacedMask m;
    PlacedMask::Box b;
    const std::vector<Instance*>& list = listOf(kind);
    if (list.size() < kGridFrom) {
        for (Instance* i : list) {
            if (!i->alive_ || i == exclude) continue;
            if (!i->placedWithBox(m, b)) continue;
            if (hx < b.left || lx >= b.right || hy < b.top || ly >= b.bottom) continue;
            if (m.crossesSegment(x1, y1, x2, y2)) return i;
        }
        return nullptr;
    }
    // The first in the list that the segment crosses, as a plain pass would find it: the loose
    // members in order, then the anchored ones in the cells the segment's box covers.
    Grid& gr = gridOf(kind);
    std::size_t best = list.size();
    for (std::uint32_t k : gr.loose) {
        Instance* i = list[k];
        if (!i->alive_ || i == exclude) continue;
        if (!i->placedWithBox(m, b)) continue;
        if (hx < b.left || lx >= b.right || hy < b.top || ly >= b.bottom) continue;
        if (m.crossesSegment(x1, y1, x2, y2)) {
            best = k;
            break;
        }
    }
    if (gr.cells.empty() || !(lx <= hx && ly <= hy)) return best < list.size() ? list[best] : nullptr;
    auto cell = [](double v, double o, int n) {
        double c = std::floor((v - o) / kGridCell);
        return int(std::clamp(c, 0.0, double(n - 1)));
    };
    int cx0 = cell(lx, gr.x0, gr.nx), cx1 = cell(hx, gr.x0, gr.nx);
    int cy0 = cell(ly, gr.y0, gr.ny), cy1 = cell(hy, gr.y0, gr.ny);
    if (++gr.query == 0) {
        std::fill(gr.seen.begin(), gr.seen.end(), 0);
        gr.query = 1;
    }
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            for (std::uint32_t k : gr.cells[std::size_t(cy) * gr.nx + cx]) {
                if (k >= best || gr.seen[k] == gr.query) continue;
                gr.seen[k] = gr.query;
                Instance* i = list[k];
                if (!i->alive_ || i == exclude) continue;
                if (!i->placedWithBox(m, b)) continue;
                if (hx < b.left || lx >= b.right || hy < b.top || ly >= b.bottom) continue;
                if (m.crossesSegment(x1, y1, x2, y2)) best = k;
            }
    return best < list.size() ? list[best] : nullptr;
}

Instance* Game::atPoint(double x, double y, const KindInfo& kind, const Instance* exclude) const {
    const std::vector<Instance*>& list = listOf(kind);
    auto holds = [&](Instance* i) {
        if (!i->alive_ || i == exclude) return false;
        // Far outside the mask's box (a unit beyond it, clear of any rounding) nothing is set.
        PlacedMask m;
        PlacedMask::Box box;
        if (!i->placedWithBox(m, box)) return false;
        if (x < box.left - 1 || x > box.right + 1 || y < box.top - 1 || y > box.bottom + 1) return false;
        return m.containsPoint(x, y);
    };
    if (list.size() < kGridFrom) {
        for (Instance* i : list)
            if (holds(i)) return i;
        return nullptr;
    }
    // The first in the list that holds the point, as a plain pass would find it: the loose members
    // in order, then the anchored ones of the point's cell.
    Grid& gr = gridOf(kind);
    std::size_t best = list.size();
    for (std::uint32_t k : gr.loose)
        if (holds(list[k])) {
            best = k;
            break;
        }
    if (!gr.cells.empty() && x >= gr.x0 && y >= gr.y0) {
        double cx = std::floor((x - gr.x0) / kGridCell), cy = std::floor((y - gr.y0) / kGridCell);
        if (cx < gr.nx && cy < gr.ny)
            for (std::uint32_t k : gr.cells[std::size_t(cy) * gr.nx + std::size_t(cx)])
                if (k < best && holds(list[k])) best = k;
    }
    return best < list.size() ? list[best] : nullptr;
}

double Game::boxGap(const Instance& a, const Instance& b) { return wp::boxGap(a.bbox(), b.bbox()); }

const MaskBits* Game::maskOf(const Sprite& s, double index) const {
    if (s.frames.empty()) return nullptr;
    // Masks are cached under the sprite's address and made on first use, so a sprite must keep its
    // address and frames once queried.
    auto& masks = masks_[&s];
    if (masks.empty()) masks.resize(s.frames.size());
    long n = long(s.frames.size());
    // Wraps in both directions. With 4 frames, 5.7 gives 1; -0.5 gives -1, which becomes 3.
    long k = long(std::floor(index)) % n;
    if (k < 0) k += n;
    auto& m = masks[std::size_t(k)];
    if (!m) m = MaskBits::fromImage(s.frames[std::size_t(k)], s.xorig, s.yorig);
    return m.get();
}

// ---------------------------------------------------------------- the frame

bool Game::keyPressed(int key) const {
    return std::find(input_.keys.begin(), input_.keys.end(), key) != input_.keys.end();
}

void Game::setWindowSize(int w, int h) {
    windowW_ = std::max(1, w);
    windowH_ = std::max(1, h);
}

void Game::requestWindowSize(int w, int h) {
    reqW_ = std::max(1, w);
    reqH_ = std::max(1, h);
}

void Game::stepPaths() {
    liveInto(pass_);
    for (Instance* i : pass_) {
        PathFollow& p = i->path;
        if (!p.active || p.xy.size() < 4) continue;
        std::size_t n = p.xy.size() / 2;
        double total = 0;
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t m = (k + 1) % n;
            total += fm::hypot(p.xy[2 * m] - p.xy[2 * k], p.xy[2 * m + 1] - p.xy[2 * k + 1]);
        }
        if (total <= 0) continue;
        p.distance = std::fmod(p.distance + p.speed, total);
        if (p.distance < 0) p.distance += total;
        double d = p.distance;
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t m = (k + 1) % n;
            double len = fm::hypot(p.xy[2 * m] - p.xy[2 * k], p.xy[2 * m + 1] - p.xy[2 * k + 1]);
            if (d <= len || k + 1 == n) {
                double t = len > 0 ? d / len : 0;
                i->x = p.xy[2 * k] + (p.xy[2 * m] - p.xy[2 * k]) * t;
                i->y = p.xy[2 * k + 1] + (p.xy[2 * m + 1] - p.xy[2 * k + 1]) * t;
                break;
            }
            d -= len;
        }
    }
}

void Game::runFrame(const FrameInput& in) {
    if (ended_) return;
    input_ = in;
    ++frame_;
    serviceCalls.clear();
    updateMouse();
    liveInto(pass_);
    for (Instance* i : pass_) {
        i->x_prev = i->x;
        i->y_prev = i->y;
    }
    // Answers that arrived since the last frame.
    for (AsyncEvent& e : platform_->finished()) async_.push_back(std::move(e));
    std::vector<AsyncEvent> events;
    events.swap(async_);
    for (const AsyncEvent& e : events) {
        liveInto(pass_);
        for (Instance* i : pass_)
            if (i->alive_) i->async(e);
    }
    if (!events.empty()) liveInto(pass_);  // else no handler ran since the list was made
    // Timers that reach zero fire. Most instances run none: one look at all twelve passes them by.
    for (Instance* i : pass_) {
        bool running = false;
        for (int t : i->timers) running |= t > 0;
        if (!running) continue;
        for (int n = 0; n < 12 && i->alive_; ++n)
            if (i->timers[std::size_t(n)] > 0 && --i->timers[std::size_t(n)] == 0) {
                i->timers[std::size_t(n)] = -1;
                i->timer(n);
            }
    }
    // Keys, then the pointer.
    for (int k : input_.keys) {
        liveInto(pass_);
        for (Instance* i : pass_)
            if (i->alive_) i->keyPress(k);
    }
    if (input_.pressed) {
        liveInto(pass_);
        for (Instance* i : pass_)
            if (i->alive_) i->press();
    }
    if (input_.released) {
        liveInto(pass_);
        for (Instance* i : pass_)
            if (i->alive_) i->release();
    }
    // Every instance's step, in creation order.
    liveInto(pass_);
    for (Instance* i : pass_)
        if (i->alive_) i->step();
    stepPaths();  // runs no handler: its list still holds
    for (Instance* i : pass_) {
        if (!i->sprite || i->frame_speed == 0) continue;
        int n = i->sprite->frameCount();
        i->frame += i->frame_speed;
        if (n > 0 && (i->frame >= n || i->frame < 0)) i->frame -= n * std::floor(i->frame / n);
    }
    drawFrame();
    checkGrids();
    if (endRequested_) {
        for (Instance* i : instancesInOrder()) i->gameEnd();
        ended_ = true;
    } else if (pendingRoom_ >= 0) {
        changeRoom();
    }
    collectGarbage();
}

std::vector<Instance*> Game::drawOrder() const {
    std::vector<Instance*> v = instancesInOrder();
    std::stable_sort(v.begin(), v.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    return v;
}

const std::vector<Instance*>& Game::currentDrawOrder() {
    // Depth first (higher first), then creation: with no depth unordered (NaN) that is a strict
    // order, so sorting by it gives what the stable sort by depth gives. Last frame's order, less
    // the dead and with the newcomers after it, is nearly sorted: inserting each in turn is quick.
    auto before = [](const Instance* a, const Instance* b) {
        return a->depth > b->depth || (a->depth == b->depth && a->order_ < b->order_);
    };
    if (drawnCast_ != cast_) {
        std::size_t from = order_.size();
        while (from > 0 && order_[from - 1]->order_ >= drawnUpTo_) --from;
        drawn_.erase(
            std::remove_if(drawn_.begin(), drawn_.end(), [](const Instance* i) { return !i->alive_; }),
            drawn_.end());
        for (std::size_t k = from; k < order_.size(); ++k)
            if (order_[k]->alive_) drawn_.push_back(order_[k]);
        drawnUpTo_ = nextOrder_;
        drawnCast_ = cast_;
    }
    for (std::size_t k = 1; k < drawn_.size(); ++k) {
        if (before(drawn_[k - 1], drawn_[k])) continue;
        if (std::isnan(drawn_[k]->depth) || std::isnan(drawn_[k - 1]->depth)) {
            drawn_ = drawOrder();
            return drawn_;
        }
        Instance* moving = drawn_[k];
        std::size_t j = k;
        for (; j > 0 && before(moving, drawn_[j - 1]); --j) drawn_[j] = drawn_[j - 1];
        drawn_[j] = moving;
    }
    return drawn_;
}

// ---------------------------------------------------------------- instance built-ins

void Instance::fields(FieldVisitor& v) {
    v.field("x", x);
    v.field("y", y);
    v.field("xstart", xstart);
    v.field("ystart", ystart);
    v.field("sprite", sprite);
    v.field("frame", frame);
    v.field("frame_speed", frame_speed);
    v.field("scale_x", scale_x);
    v.field("scale_y", scale_y);
    v.field("rotation", rotation);
    v.field("opacity", opacity);
    v.field("depth", depth);
    v.field("visible", visible);
    v.field("timers", std::span<int>(timers));
}

PlacedMask Instance::placedMaskAt(double px, double py) const {
    PlacedMask m;
    m.x = px;
    m.y = py;
    m.xscale = scale_x;
    m.yscale = scale_y;
    m.angle = rotation;
    if (shape) {
        m.mask = shape.get();
        return m;
    }
    const Sprite* s = mask ? mask : sprite;
    if (s && g) m.mask = spriteMask(*s);
    return m;
}

const MaskBits* Instance::spriteMask(const Sprite& s) const {
    if (maskMemo_.mask && maskMemo_.sprite == &s && maskMemo_.frame == frame) return maskMemo_.mask;
    const MaskBits* m = g->maskOf(s, frame);
    maskMemo_.sprite = &s;
    maskMemo_.frame = frame;
    maskMemo_.mask = m;
    return m;
}

const MaskBits* Instance::placedWithBox(PlacedMask& pm, PlacedMask::Box& box) const {
    const MaskBits* mk = shape ? shape.get() : nullptr;
    if (!mk) {
        const Sprite* s = mask ? mask : sprite;
        if (!s || !g) return nullptr;
        mk = spriteMask(*s);
        if (!mk) return nullptr;
    }
    pm.mask = mk;
    pm.x = x;
    pm.y = y;
    pm.xscale = scale_x;
    pm.yscale = scale_y;
    pm.angle = rotation;
    if (mk != boxKey_.mask || x != boxKey_.x || y != boxKey_.y || scale_x != boxKey_.xscale ||
        scale_y != boxKey_.yscale || rotation != boxKey_.angle) {
        boxKey_ = pm;
        box_ = pm.bbox();
    }
    box = box_;
    return mk;
}

PlacedMask::Box Instance::bbox() const {
    PlacedMask m = placedMask();
    if (!m.mask) return {x, y, x, y};
    return m.bbox();
}

void Instance::startPath(std::vector<double> xy, double speed) {
    path.xy = std::move(xy);
    path.speed = speed;
    path.distance = 0;
    // One point gives two numbers and leaves the path off; two or more put the instance on the
    // first point at once.
    path.active = path.xy.size() >= 4;
    if (path.active) {
        x = path.xy[0];
        y = path.xy[1];
    }
}

}  // namespace wp
