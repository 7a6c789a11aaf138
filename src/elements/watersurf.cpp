#include "elements/watersurf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

#include "elements/bridge.h"
#include "elements/hole_rules.h"
#include "elements/log.h"
#include "elements/out_of_strokes.h"
#include "elements/room_units.h"
#include "elements/sinking_ball.h"
#include "elements/waterripple.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/mask.h"

namespace wp {

WP_REGISTER_KIND(Water);
WP_REGISTER_KIND(Watersurf);

namespace {

constexpr int kW = 200, kH = 200;
constexpr std::uint8_t kDry = 255;
// Over land and under the course's standing pieces and the ball.
constexpr double kWaterDepth = 49;

// The rain holes' water spreads toward 35 and recedes toward 0, 2% of the way a frame: 360
// frames of rain bring it to frame 34, where every flood area is under. The flood hole's rises
// 0.05 a frame to frame 40 (about 800 frames).
constexpr int kRainFrames = 36, kRainTop = 34;
// Easing toward 35 lets the rounded-down level reach 34: after 360 frames from dry, 35 × (1 −
// 0.98^360) is about 34.98.
constexpr double kRainFull = 35, kRainEase = 0.02;
constexpr int kFloodFrames = 41, kFloodTop = 40;
constexpr double kFloodRise = 0.05;
constexpr int kFirstRain = 60, kRainEvery = 360, kFloodDelay = 180;

constexpr Rgba kFoam = rgba(0xF0, 0xFF, 0xE1), kShallow = rgba(0x1B, 0xE2, 0xFF),
               kWater = rgba(0x22, 0x94, 0xFF), kDeep = rgba(0x28, 0x6E, 0xFF);
constexpr Rgba kRipple = rgba(0x22, 0x94, 0xFF);

// Depends on the coordinates alone, so the wavelets keep their places from one level to the next.
std::uint32_t hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

int framesOf(WaterRise r) {
    return r == WaterRise::Still ? 1 : r == WaterRise::Flood ? kFloodFrames : kRainFrames;
}
int topOf(WaterRise r) { return r == WaterRise::Flood ? kFloodTop : kRainTop; }

// For each room unit, the first flood frame that has it under water: the hole's own water at 0;
// flood land by how far the water has to spread over it to get there, the farthest at `top`.
std::vector<std::uint8_t> floodDepths(const Game& g, int top) {
    std::vector<std::uint8_t> base(std::size_t(kW * kH), 0), land(std::size_t(kW * kH), 0);
    g.each<Water>([&](Water* w) {
        std::vector<std::uint8_t>& into = w->flood == 1 ? land : base;
        forEachCoveredUnit(w->placedMask(), [&](int x, int y) { into[std::size_t(y * kW + x)] = 1; });
    });
    // The distance over flood land from the water, eight ways round.
    std::vector<double> dist(std::size_t(kW * kH), -1);
    using Item = std::pair<double, int>;
    // std::greater puts the nearest unit on top, so units are settled in order of distance. All
    // water units start at 0, which makes each result the distance to the nearest water.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (int i = 0; i < kW * kH; ++i)
        if (base[std::size_t(i)]) {
            dist[std::size_t(i)] = 0;
            open.push({0, i});
        }
    double farthest = 0;
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // A unit is queued again when a shorter way to it turns up; its older, longer entry is
        // dropped here.
        if (d > dist[std::size_t(i)]) continue;
        farthest = std::max(farthest, d);
        int x = i % kW, y = i / kW;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
                std::size_t n = std::size_t(ny * kW + nx);
                // The spread crosses flood land only: dry ground blocks it, and the hole's own
                // water already stands at 0.
                if (!land[n] || base[n]) continue;
                double nd = d + (dx != 0 && dy != 0 ? 1.41421356 : 1);
                if (dist[n] < 0 || nd < dist[n]) {
                    dist[n] = nd;
                    open.push({nd, int(n)});
                }
            }
    }
    std::vector<std::uint8_t> depth(std::size_t(kW * kH), kDry);
    for (std::size_t i = 0; i < depth.size(); ++i) {
        // With the farthest land 50 units away and a top of 34, land at 10 gets ceil(6.8) = 7. The
        // lower bound of 1 keeps flood land dry at level 0, and land the spread cannot reach
        // floods only at `top`.
        if (base[i])
            depth[i] = 0;
        else if (land[i])
            depth[i] = dist[i] < 0 || farthest <= 0
                           ? std::uint8_t(top)
                           : std::uint8_t(std::clamp(int(std::ceil(dist[i] / farthest * top)), 1, top));
    }
    return depth;
}

bool wet(const std::vector<std::uint8_t>& depth, int level, int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return true;  // the water runs on beyond the hole
    return depth[std::size_t(y * kW + x)] <= level;
}

std::shared_ptr<const MaskBits> maskAt(const std::vector<std::uint8_t>& depth, int level) {
    Image img(kW, kH, 0);
    for (int i = 0; i < kW * kH; ++i)
        if (depth[std::size_t(i)] <= level) img.px[std::size_t(i)] = kWater;
    return MaskBits::fromImage(img, 0, 0);
}

// The water at one level: a line of foam along the shore, bright shallows, then the open
// water with its wavelets, deeper away from land.
std::shared_ptr<const Image> pictureAt(const std::vector<std::uint8_t>& depth, int level) {
    auto img = std::make_shared<Image>(kW, kH, 0);
    constexpr int kReach = 8;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!wet(depth, level, x, y)) continue;
            // Searches square rings of growing size, so `shore` is the distance to the nearest
            // land with a diagonal step counted as 1, or 8 when there is none within 7. Beyond the
            // room counts as water, so the room's edge gets no foam.
            int shore = kReach;
            for (int r = 1; r < kReach && shore == kReach; ++r)
                for (int k = -r; k <= r && shore == kReach; ++k)
                    if (!wet(depth, level, x + k, y - r) || !wet(depth, level, x + k, y + r) ||
                        !wet(depth, level, x - r, y + k) || !wet(depth, level, x + r, y + k))
                        shore = r;
            std::uint32_t h = hash(x, y / 2);
            Rgba c = shore == 1 ? kFoam : shore == 2 ? kShallow : shore >= 6 ? kDeep : kWater;
            // Wavelets: short bright strokes, staggered row by row.
            if (shore > 2 && (y % 5 == 0) && ((x + (y / 5) * 7 + int(h % 3)) % 19) < 3) c = kShallow;
            img->at(x, y) = c;
        }
    return img;
}

}  // namespace

void Water::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("flood", flood);
}

void Watersurf::create() {
    depth = kWaterDepth;
    frame_speed = 0;
    frame = 0;
    switch (holeRules(*g).water) {
        case WaterRise::DryFirst:
            timers[0] = kFirstRain;
            break;
        case WaterRise::WetFirst:
            rain = 1;
            g->cues().play("rainintro"_cue, false, 10);
            timers[0] = kRainEvery;
            break;
        default:
            break;
    }
}

void Watersurf::roomStart() {
    WaterRise r = holeRules(*g).water;
    int top = topOf(r);
    // Goes over every Water area of the room, so those must be in place with their `flood` set.
    auto depths = std::make_shared<std::vector<std::uint8_t>>(floodDepths(*g, top));
    depthOf_ = depths;
    levels_.assign(std::size_t(framesOf(r)), nullptr);
    pictures_.assign(levels_.size(), nullptr);
    showLevel();
}

// `rscale` moves in fractions but only whole levels exist: 12.7 shows level 12, and the clamp
// keeps an overshoot on the last frame. The mask is changed along with the frame, so what is hit
// matches what is seen.
void Watersurf::showLevel() {
    if (levels_.empty() || !depthOf_) return;
    int f = std::clamp(int(std::floor(rscale)), 0, int(levels_.size()) - 1);
    frame = f;
    auto& m = levels_[std::size_t(f)];
    if (!m) m = maskAt(*depthOf_, f);
    shape = m;
}

bool Watersurf::covers(double px, double py) const {
    PlacedMask pm = placedMask();
    return pm.mask && pm.containsPoint(px, py);
}

void Watersurf::step() {
    Game& game = *g;
    WaterRise r = holeRules(game).water;
    if (r == WaterRise::Still) return;
    if (rain == 1) {
        if (r == WaterRise::Flood) {
            // The last step goes just past 40 and clears `rain` at once, so no more drops fall,
            // while `rscale` stays up and the hole stays flooded.
            if (rscale <= kFloodTop) rscale += kFloodRise;
            if (rscale > kFloodTop) rain = 0;  // full: the rain stops without a word
        } else {
            rscale += (kRainFull - rscale) * kRainEase;
        }
    } else if (r != WaterRise::Flood) {
        // Loses 2% of what is left: from 34.98, 360 dry frames leave about 0.02, which shows as
        // level 0.
        rscale -= rscale * kRainEase;
    }
    if (rain == 1) {
        if (game.rng.whole(0, 1) == 1 && !outOfStrokesPanelUp(game)) {
            double dx = game.rng.real(0, game.view.w), dy = game.rng.real(0, game.view.h);
            Waterripple* drop = game.create<Waterripple>(game.view.x + dx, game.view.y + dy);
            drop->rain = 1;
        }
        if (!game.cues().isPlaying("rainloop"_cue)) game.cues().play("rainloop"_cue, true, 10);
    }
    showLevel();
}

void Watersurf::timer(int n) {
    if (n != 0) return;
    rainToggled();
    if (holeRules(*g).water != WaterRise::Flood) timers[0] = kRainEvery;
}

void Watersurf::rainToggled() {
    rain = rain == 1 ? 0 : 1;
    g->cues().play(rain == 1 ? "rainintro"_cue : "rainend"_cue, false, 10);
}

void Watersurf::strokePutted() {
    // `start` stays 1 while the flood waits, rises and stands full, so later strokes neither delay
    // nor restart it.
    if (holeRules(*g).water != WaterRise::Flood || start != 0) return;
    start = 1;
    timers[0] = kFloodDelay;
}

void Watersurf::floodBack() {
    if (holeRules(*g).water != WaterRise::Flood) return;
    // A flood that is full or still waiting has `rain` at 0 and ends without the cue.
    if (rain == 1) g->cues().play("rainend"_cue, false, 10);
    rain = 0;
    rscale = 0;
    start = 0;
    // Cancels a delay still running, or the rain would come without a new stroke.
    timers[0] = -1;
    showLevel();
}

void Watersurf::draw() const {
    Game& game = *g;
    if (!game.options().pixels || !depthOf_ || pictures_.empty()) return;
    auto& pic = pictures_[std::size_t(level())];
    if (!pic) pic = pictureAt(*depthOf_, level());
    // What floats, drawn apart, then laid over the water only where there is water.
    if (floating_.w != kW) floating_ = Image(kW, kH, 0);
    Canvas fc(floating_);
    fc.clear(0);
    bool any = false;
    game.each<SinkingBall>([&](SinkingBall* s) {
        fc.drawSprite(*s->sprite, s->frame, s->x, s->y);
        any = true;
    });
    game.each<Waterripple>([&](Waterripple* r) {
        fc.drawSprite(*r->sprite, r->frame, r->x, r->y, 1, 1, 0, kRipple);
        any = true;
    });
    game.each<Bridge2>([&](Bridge2* b) {
        b->drawOnWater(fc);
        any = true;
    });
    game.each<Bridge>([&](Bridge* b) {
        b->drawOnWater(fc);
        any = true;
    });
    for (double lane = 4; lane >= 1; --lane)
        game.each<Log>([&](Log* l) {
            if (l->depth != lane) return;
            l->drawOnWater(fc);
            any = true;
        });
    Canvas& c = game.canvas();
    if (!any) {
        c.drawImage(*pic, 0, 0);
        return;
    }
    composed_ = *pic;
    for (std::size_t i = 0; i < composed_.px.size(); ++i) {
        Rgba s = floating_.px[i], d = composed_.px[i];
        int sa = alphaOf(s), da = alphaOf(d);
        if (sa == 0 || da == 0) continue;
        // The float layer weighted by the water's own alpha: nothing shows over land.
        int w = sa * da / 255;
        auto mix = [&](int sc, int dc) { return (sc * w + dc * (255 - w)) / 255; };
        composed_.px[i] =
            rgba(mix(redOf(s), redOf(d)), mix(greenOf(s), greenOf(d)), mix(blueOf(s), blueOf(d)), da);
    }
    c.drawImage(composed_, 0, 0);
}

bool Watersurf::movesByItself() const { return holeRules(*g).water != WaterRise::Still; }

void Watersurf::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("rain", rain);
    v.field("rscale", rscale);
    v.field("start", start);
}

}  // namespace wp
