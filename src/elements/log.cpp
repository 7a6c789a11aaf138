#include "elements/log.h"

#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Log);
WP_REGISTER_KIND(Logger);

namespace {

constexpr double kDrift = 1.0 / 3;
// Either way a log covers 288 units (-35 to 253, 235 to -53), 864 frames at factor 1, so a lane
// holds up to four with launches 275 frames apart.
constexpr double kGoneRight = 253, kGoneLeft = -53;
constexpr int kFirstLaunch = 50, kLaunchEvery = 275;

struct Lane {
    double x, y, direction, depth;
};
constexpr Lane kLanes[4] = {{-35, 50, 1, 4}, {235, 70, -1, 3}, {235, 150, -1, 2}, {-35, 90, 1, 1}};

}  // namespace

void Log::create() {
    sprite = &g->sprite("spr_log"_sprite);
    mask = sprite;
    frame_speed = 1.0 / 15;
}

double logDrift(const Log& l) {
    const Logger* source = l.g->first<Logger>();
    return l.direction() * kDrift * (source ? source->startmp : 1);
}

void Log::step() {
    x += logDrift(*this);
    if ((direction() > 0 && x > kGoneRight) || (direction() < 0 && x < kGoneLeft)) g->destroy(this);
}

void Log::drawOnWater(Canvas& c) const {
    // Mirrored against its direction of travel.
    if (sprite) c.drawSprite(*sprite, frame, x, y, -direction(), scale_y, rotation);
}

Log* logUnder(const Game& g, double x, double y) { return static_cast<Log*>(g.atPoint(x, y, Log::kind())); }

void Logger::create() {
    visible = false;
    for (int n = 0; n < 4; ++n) timers[std::size_t(n)] = kFirstLaunch;
}

void Logger::timer(int n) {
    if (n < 0 || n > 3) return;
    const Lane& lane = kLanes[n];
    Log* l = g->create<Log>(lane.x, lane.y);
    l->scale_x = lane.direction;
    l->depth = lane.depth;
    timers[std::size_t(n)] = kLaunchEvery;
}

void Logger::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("startmp", startmp);
}

}  // namespace wp
