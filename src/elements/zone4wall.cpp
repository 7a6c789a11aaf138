#include "elements/zone4wall.h"

#include <cmath>
#include <optional>

#include "core/ball.h"
#include "core/course.h"
#include "core/play_state.h"
#include "elements/conveyors.h"
#include "elements/switch.h"
#include "elements/zone4_art.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {

WP_REGISTER_KIND(Zone4wall);

namespace {

constexpr double kUnderEverything = 1000;  // the hole's floor: under every floor piece
const char* const kPhaseLayers[2] = {"walls", "walls2"};

bool hasSwitchConveyors(const Game& g) {
    if (g.exists<Switchslide>()) return true;
    bool any = false;
    g.each<Slided>([&](Slided* s) { any = any || s->switchs == 1; });
    return any;
}

}  // namespace

Zone4wall* zoneWall(const Game& g) { return g.first<Zone4wall>(); }

bool ballReady(const Game& g) {
    const Ball* b = g.first<Ball>();
    return b && b->mayPutt();
}

bool ballSeenNotReady(const Game& g, bool& pausedBefore) {
    bool paused = gamePaused(g);
    bool quiet = paused || pausedBefore;
    pausedBefore = paused;
    const Ball* b = g.first<Ball>();
    return b && !b->mayPutt() && !quiet;
}

void Zone4wall::create() {
    depth = kUnderEverything;
    frame_speed = 0;
    if (isHoleRoom(g->room())) frame = holeIndex(g->room()) % kHolesPerZone;
}

void Zone4wall::roomStart() {
    Game& game = *g;
    std::optional<levels::LevelMap> map = levels::roomMap(game.options().levelsDir, game.roomName());
    if (!map) return;
    for (int phase = 0; phase < 2; ++phase) {
        std::vector<std::uint8_t> cells = zone4art::wallCells(*map, kPhaseLayers[phase]);
        // A layer that covers no unit gives a null shape for its phase.
        phaseShapes_[phase] = zone4art::wallShape(cells);
        if (game.options().pixels)
            for (int night = 0; night < 2; ++night)
                pictures_[phase][night] = std::make_shared<Image>(zone4art::sandstone(cells, night != 0));
    }
    laid_ = true;
    takePhaseShape();
}

void Zone4wall::takePhaseShape() {
    // Until the map has been laid, the existing shape stays as it is.
    if (laid_) shape = phaseShapes_[firstPhase() ? 0 : 1];
}

void Zone4wall::step() {
    Game& game = *g;
    // Runs before the early returns so that the pause memory stays current even while there is no
    // ball.
    bool notReady = ballSeenNotReady(game, pausedBefore_);
    if (!game.exists<Ball>()) return;
    bool ready = ballReady(game);
    if (ready) start = 1;
    // Nothing counts towards a swap until the ball has been ready once since the restart.
    if (start != 1) return;
    if (notReady) {
        hang = 1;
    } else if (hang == 1 && ready) {
        // Clearing `hang` limits this to one swap per wait: `go` at 1, 0, 0, 1, 1 flips `on` only
        // at the fourth step.
        on = 1 - on;
        hang = 0;
        takePhaseShape();
        if (game.exists<Switch>()) game.cues().play(on == 1 ? "switchv1"_cue : "switchv2"_cue, false, 10);
        if (hasSwitchConveyors(game)) game.cues().play("beltswitch"_cue, false, 10);
    }
}

void Zone4wall::holeRestart() {
    hang = 0;
    on = 1;
    start = 0;
    takePhaseShape();
}

const Image* Zone4wall::phasePicture(bool first, bool night) const {
    return pictures_[first ? 0 : 1][night ? 1 : 0].get();
}

void Zone4wall::draw() const {
    Game& game = *g;
    bool night = pyramidLifted(game);
    const Image* pic = phasePicture(firstPhase(), night);
    if (!pic) return;
    // The dunes wherever the view shows ground beyond the hole, then the hole over its place.
    const Image& beyond = zone4art::dunes(night);
    long first = long(std::floor(game.view.x / zone4art::kW));
    long last = long(std::floor((game.view.x + game.view.w) / zone4art::kW));
    for (long k = first; k <= last; ++k)
        if (k != 0) game.canvas().drawImage(beyond, double(k * zone4art::kW), -zone4art::kMargin);
    game.canvas().drawImage(*pic, -zone4art::kSide, -zone4art::kMargin);
}

void Zone4wall::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("on", on);
    v.field("start", start);
    v.field("hang", hang);
}

}  // namespace wp
