// The controller's music selection, music gains and sound-effect gains, every frame.
#include <array>
#include <initializer_list>
#include <string_view>

#include "core/ball.h"
#include "core/controller.h"
#include "core/play_state.h"
#include "elements/bigcart.h"
#include "elements/golfcart.h"
#include "platform/game.h"
#include "platform/sound/mixer.h"

namespace wp {

namespace {

constexpr std::array<const char*, 85> kEffectCues = {
    "molewhack",
    "molemove",
    "moledown",
    "thunder1",
    "thunder2",
    "thunder3",
    "bowling",
    "birdloop",
    "putt",
    "portal",
    "portalreverse",
    "laserloopbegin",
    "laserloopmiddle",
    "laserlooptail",
    "beltloop",
    "keyhit",
    "keyhit1",
    "keyhit2",
    "keyhit3",
    "unlockgate",
    "lockgate",
    "hole",
    "holeinone",
    "spiked",
    "lasered",
    "wallbounce",
    "wallbounce1",
    "wallbounce2",
    "wallbounce3",
    "Menupress",
    "Menurelease",
    "Nextlevel",
    "Firsttouch",
    "rainloop",
    "pyramidlight",
    "platetick",
    "platepush",
    "platerelease",
    "cloneplatepush",
    "lockedstage",
    "clonecreate",
    "clonefailed",
    "switchv1",
    "switchv2",
    "switchbounce",
    "pyramidliftoff",
    "pyramidland",
    "beltswitch",
    "victory",
    "victorychimes",
    "lose",
    "ballinwater1",
    "ballinwater2",
    "ballinwater3",
    "gamestart",
    "rainintro",
    "rainend",
    "note1",
    "note2",
    "note3",
    "note4",
    "bs1",
    "bs2",
    "bs3",
    "bs4",
    "bs5",
    "bs6",
    "bs7",
    "bs8",
    "bs9",
    "bs10",
    "bs11",
    "bs12",
    "springs1",
    "springs2",
    "springs3",
    "springs4",
    "springs5",
    "sand1",
    "sand2",
    "sand3",
    "sand4",
    "sand5",
    "sand6",
    "golfcartloop",
};

constexpr std::array<const char*, 9> kSongs = {
    "menusong",           "song", "song2", "song3", "song4", "song4d", "bosscourse1", "bosscourse1intro",
    "bosscourse1victory",
};

// The songs the selection starts and stops; the victory tune is the ball's to start and runs out.
constexpr std::array<const char*, 8> kSelectedSongs = {
    "menusong", "song", "song2", "song3", "song4", "song4d", "bosscourse1", "bosscourse1intro",
};

bool among(const char* s, std::initializer_list<const char*> list) {
    for (const char* l : list)
        if (std::string_view(l) == s) return true;
    return false;
}

void stopAllBut(Mixer& m, std::initializer_list<const char*> keep) {
    for (const char* s : kSelectedSongs)
        if (!among(s, keep)) m.stop(s);
}

}  // namespace

std::span<const char* const> effectCues() { return kEffectCues; }
std::span<const char* const> songs() { return kSongs; }

void Controller::selectMusic() {
    Game& game = *g;
    Mixer& m = game.sound();
    int room = game.room();
    if (room == kRoomTitlescreen || room == kRoomMenu) {
        if (!m.isPlaying("menusong")) {
            m.play("menusong", true, 10);
            stopAllBut(m, {"menusong"});
        }
        return;
    }
    if (!isHoleRoom(room)) return;
    int zone = zoneOf(room);
    if (!isClosingHole(room)) {
        const char* zoneSong = zone == 1 ? "song" : zone == 2 ? "song2" : zone == 3 ? "song3" : "song4";
        if (!m.isPlaying(zoneSong)) {
            m.play(zoneSong, true, 10);
            if (zone == 4) m.play("song4d", true, 10);
            if (zone == 4)
                stopAllBut(m, {"song4", "song4d"});
            else
                stopAllBut(m, {zoneSong});
        }
        return;
    }
    Ball* ball = game.first<Ball>();
    if (!m.isPlaying("bosscourse1intro") && !m.isPlaying("bosscourse1") && (!ball || ball->in == 0)) {
        m.play("bosscourse1", true, 10);
        stopAllBut(m, {"bosscourse1", "bosscourse1intro"});
    }
    m.stop("menusong");
}

void Controller::applyMusicGains() {
    Mixer& m = g->sound();
    bool lifted = pyramidLifted();
    if (music == 0) {
        for (const char* s : kSongs) m.setGain(s, 0, 0);
        return;
    }
    // Out of strokes the music ducks quickly; otherwise it fades in slowly.
    bool duck = retry == 1;
    int fade = duck ? 100 : 1000;
    m.setGain("menusong", duck ? 0.05 : 0.5, 0);
    m.setGain("bosscourse1", duck ? 0.05 : 0.4, fade);
    m.setGain("bosscourse1intro", duck ? 0.05 : 0.4, fade);
    m.setGain("bosscourse1victory", duck ? 0.05 : 0.4, 0);
    double songLevel = duck ? 0.05 : 0.3;
    m.setGain("song", songLevel, fade);
    m.setGain("song2", songLevel, fade);
    m.setGain("song3", songLevel, fade);
    // The pyramid's night swaps the zone-4 song for its dark layer.
    m.setGain("song4", lifted ? 0 : songLevel, fade);
    m.setGain("song4d", lifted ? songLevel : 0, fade);
}

bool Controller::cartRunning() const {
    Game& game = *g;
    if (game.exists<Golfcart>()) return true;
    bool running = false;
    game.each<Bigcart>([&](Bigcart* c) { running = running || c->go == 1; });
    if (running) return true;
    const PyramidState* pyr = pyramidOf(game);
    if (!pyr || pyr->lifted()) game.each<Bigcart2>([&](Bigcart2* c) { running = running || c->go == 1; });
    return running;
}

bool Controller::holeInPlay() const {
    Ball* ball = g->first<Ball>();
    return retry == 0 && (!ball || ball->trophychange == 0);
}

void Controller::applySoundGains() {
    Game& game = *g;
    Mixer& m = game.sound();
    bool carts = cartRunning() && holeInPlay();
    if (carts && !m.isPlaying("golfcartloop")) m.play("golfcartloop", false, 10);
    if (sound == 0) {
        for (const char* c : kEffectCues) m.setGain(c, 0, 0);
        return;
    }
    bool lifted = pyramidLifted();
    bool ball = game.exists<Ball>();
    for (const char* c : kEffectCues) {
        std::string_view n = c;
        if (n == "laserloopbegin" || n == "laserloopmiddle" || n == "laserlooptail")
            m.setGain(c, 3, 0);
        else if (n == "lose")
            m.setGain(c, 0.7, 0);
        else if (n == "pyramidlight")
            m.setGain(c, lifted ? 1 : 0, lifted ? 0 : 1000);
        else if (n == "victorychimes")
            m.setGain(c, ball ? 1 : 0, ball ? 0 : 600);
        else if (n == "golfcartloop")
            m.setGain(c, carts ? 1 : 0, 0);
        else if (n == "rainloop")
            m.setGain(c, 0, 0);  // heard only while a hole's water surface rains
        else
            m.setGain(c, 1, 0);
    }
}

}  // namespace wp
