// The controller's music selection, music gains and sound-effect gains, every frame.
#include <array>
#include <initializer_list>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "core/play_state.h"
#include "elements/bigcart.h"
#include "elements/golfcart.h"
#include "elements/watersurf.h"
#include "platform/game.h"

namespace wp {

namespace {

// The cues that applyEffectGains covers, both when it silences and when it sets levels. An effect
// left out would keep its gain with the sound off. The size is written out, so it must change with
// the list.
const std::array<CueName, 85> kEffectCues = {
    "molewhack"_cue,
    "molemove"_cue,
    "moledown"_cue,
    "thunder1"_cue,
    "thunder2"_cue,
    "thunder3"_cue,
    "bowling"_cue,
    "birdloop"_cue,
    "putt"_cue,
    "portal"_cue,
    "portalreverse"_cue,
    "laserloopbegin"_cue,
    "laserloopmiddle"_cue,
    "laserlooptail"_cue,
    "beltloop"_cue,
    "keyhit"_cue,
    "keyhit1"_cue,
    "keyhit2"_cue,
    "keyhit3"_cue,
    "unlockgate"_cue,
    "lockgate"_cue,
    "hole"_cue,
    "holeinone"_cue,
    "spiked"_cue,
    "lasered"_cue,
    "wallbounce"_cue,
    "wallbounce1"_cue,
    "wallbounce2"_cue,
    "wallbounce3"_cue,
    "Menupress"_cue,
    "Menurelease"_cue,
    "Nextlevel"_cue,
    "Firsttouch"_cue,
    "rainloop"_cue,
    "pyramidlight"_cue,
    "platetick"_cue,
    "platepush"_cue,
    "platerelease"_cue,
    "cloneplatepush"_cue,
    "lockedstage"_cue,
    "clonecreate"_cue,
    "clonefailed"_cue,
    "switchv1"_cue,
    "switchv2"_cue,
    "switchbounce"_cue,
    "pyramidliftoff"_cue,
    "pyramidland"_cue,
    "beltswitch"_cue,
    "victory"_cue,
    "victorychimes"_cue,
    "lose"_cue,
    "ballinwater1"_cue,
    "ballinwater2"_cue,
    "ballinwater3"_cue,
    "gamestart"_cue,
    "rainintro"_cue,
    "rainend"_cue,
    "note1"_cue,
    "note2"_cue,
    "note3"_cue,
    "note4"_cue,
    "bs1"_cue,
    "bs2"_cue,
    "bs3"_cue,
    "bs4"_cue,
    "bs5"_cue,
    "bs6"_cue,
    "bs7"_cue,
    "bs8"_cue,
    "bs9"_cue,
    "bs10"_cue,
    "bs11"_cue,
    "bs12"_cue,
    "springs1"_cue,
    "springs2"_cue,
    "springs3"_cue,
    "springs4"_cue,
    "springs5"_cue,
    "sand1"_cue,
    "sand2"_cue,
    "sand3"_cue,
    "sand4"_cue,
    "sand5"_cue,
    "sand6"_cue,
    "golfcartloop"_cue,
};

// The songs the music setting governs. The victory tune belongs here for its gain but not below,
// or stopAllBut would cut it off.
const std::array<CueName, 9> kSongs = {
    "menusong"_cue,
    "song"_cue,
    "song2"_cue,
    "song3"_cue,
    "song4"_cue,
    "song4d"_cue,
    "bosscourse1"_cue,
    "bosscourse1intro"_cue,
    "bosscourse1victory"_cue,
};

// The songs the selection starts and stops; the victory tune is the ball's to start and runs out.
const std::array<CueName, 8> kSelectedSongs = {
    "menusong"_cue, "song"_cue,   "song2"_cue,       "song3"_cue,
    "song4"_cue,    "song4d"_cue, "bosscourse1"_cue, "bosscourse1intro"_cue,
};

bool among(const CueName& s, std::initializer_list<CueName> list) {
    for (const CueName& l : list)
        if (l.str() == s.str()) return true;
    return false;
}

// Leaves the victory tune alone, as it is not among the selected songs.
void stopAllBut(Cues& m, std::initializer_list<CueName> keep) {
    for (const CueName& s : kSelectedSongs)
        if (!among(s, keep)) m.stop(s);
}

}  // namespace

std::span<const CueName> effectCues() { return kEffectCues; }
std::span<const CueName> songs() { return kSongs; }

void Controller::selectMusic() {
    Game& game = *g;
    Cues& m = game.cues();
    int room = game.room();
    if (room == kRoomTitlescreen || room == kRoomMenu) {
        if (!m.isPlaying("menusong"_cue)) {
            m.play("menusong"_cue, true, 10);
            stopAllBut(m, {"menusong"_cue});
        }
        return;
    }
    if (!isHoleRoom(room)) return;
    int zone = zoneOf(room);
    if (!isClosingHole(room)) {
        const CueName& zoneSong = zone == 1   ? "song"_cue
                                  : zone == 2 ? "song2"_cue
                                  : zone == 3 ? "song3"_cue
                                              : "song4"_cue;
        if (!m.isPlaying(zoneSong)) {
            m.play(zoneSong, true, 10);
            if (zone == 4) m.play("song4d"_cue, true, 10);
            if (zone == 4)
                stopAllBut(m, {"song4"_cue, "song4d"_cue});
            else
                stopAllBut(m, {zoneSong});
        }
        return;
    }
    Ball* ball = game.first<Ball>();
    if (!m.isPlaying("bosscourse1intro"_cue) && !m.isPlaying("bosscourse1"_cue) &&
        (!ball || !ball->inCup())) {
        m.play("bosscourse1"_cue, true, 10);
        stopAllBut(m, {"bosscourse1"_cue, "bosscourse1intro"_cue});
    }
    m.stop("menusong"_cue);
}

void Controller::applyMusicGains() {
    Cues& m = g->cues();
    bool lifted = pyramidLifted();
    bool duck = retry == 1;
    // Each input has its own bit, so no two states share a number: music off and ducking gives 3.
    // An input that changes the gains must be added here too, or its change would go unnoticed.
    unsigned inputs = (music == 0 ? 1u : 0u) | (duck ? 2u : 0u) | (lifted ? 4u : 0u);
    if (musicGains_.current(inputs, m)) return;
    applySongGains(m, music == 0, duck, lifted);
    // The mixer's gainChanges is read after the gains are set, so that it takes in the calls made
    // here.
    musicGains_ = {inputs, m.gainChanges()};
}

void Controller::applySongGains(Cues& m, bool silent, bool duck, bool lifted) {
    // Zero at once, without a fade, and ducking no longer matters.
    if (silent) {
        for (const CueName& s : kSongs) m.setGain(s, 0, 0);
        return;
    }
    // Out of strokes the music ducks quickly; otherwise it fades in slowly.
    int fade = duck ? 100 : 1000;
    m.setGain("menusong"_cue, duck ? 0.05 : 0.5, 0);
    m.setGain("bosscourse1"_cue, duck ? 0.05 : 0.4, fade);
    m.setGain("bosscourse1intro"_cue, duck ? 0.05 : 0.4, fade);
    m.setGain("bosscourse1victory"_cue, duck ? 0.05 : 0.4, 0);
    double songLevel = duck ? 0.05 : 0.3;
    m.setGain("song"_cue, songLevel, fade);
    m.setGain("song2"_cue, songLevel, fade);
    m.setGain("song3"_cue, songLevel, fade);
    // The pyramid's night swaps the zone-4 song for its dark layer.
    m.setGain("song4"_cue, lifted ? 0 : songLevel, fade);
    // With the pyramid lifted and no ducking, song4 fades to 0 while song4d rises to 0.3, over the
    // same time.
    m.setGain("song4d"_cue, lifted ? songLevel : 0, fade);
}

bool Controller::cartRunning() const {
    Game& game = *g;
    if (game.exists<Golfcart>()) return true;
    bool running = false;
    game.each<Bigcart>([&](Bigcart* c) { running = running || c->underway(); });
    if (running) return true;
    const PyramidState* pyr = pyramidOf(game);
    if (!pyr || pyr->lifted()) game.each<Bigcart2>([&](Bigcart2* c) { running = running || c->underway(); });
    return running;
}

// A room without a ball counts as in play, so carts can be heard there.
bool Controller::holeInPlay() const {
    Ball* ball = g->first<Ball>();
    return retry == 0 && (!ball || ball->trophychange == 0);
}

void Controller::applySoundGains() {
    Game& game = *g;
    Cues& m = game.cues();
    bool carts = cartRunning() && holeInPlay();
    bool raining = false;
    game.each<Watersurf>([&](Watersurf* w) { raining = raining || w->rain == 1; });
    if (carts && !m.isPlaying("golfcartloop"_cue)) m.play("golfcartloop"_cue, false, 10);
    bool rainHeard = raining && m.isPlaying("rainloop"_cue);
    bool lifted = pyramidLifted();
    bool ball = game.exists<Ball>();
    unsigned inputs = (sound == 0 ? 1u : 0u) | (lifted ? 2u : 0u) | (ball ? 4u : 0u) | (carts ? 8u : 0u) |
                      (rainHeard ? 16u : 0u);
    if (effectGains_.current(inputs, m)) return;
    applyEffectGains(m, sound == 0, lifted, ball, carts, rainHeard);
    effectGains_ = {inputs, m.gainChanges()};
}

// Sets a level for every listed cue, so a cue needs a case only when its level is not 1. The
// pyramid light and the chimes come in at once and fade out slowly.
void Controller::applyEffectGains(Cues& m, bool silent, bool lifted, bool ball, bool carts, bool rainHeard) {
    if (silent) {
        for (const CueName& c : kEffectCues) m.setGain(c, 0, 0);
        return;
    }
    for (const CueName& c : kEffectCues) {
        if (c == "laserloopbegin"_cue || c == "laserloopmiddle"_cue || c == "laserlooptail"_cue)
            m.setGain(c, 3, 0);
        else if (c == "lose"_cue)
            m.setGain(c, 0.7, 0);
        else if (c == "pyramidlight"_cue)
            m.setGain(c, lifted ? 1 : 0, lifted ? 0 : 1000);
        else if (c == "victorychimes"_cue)
            m.setGain(c, ball ? 1 : 0, ball ? 0 : 600);
        else if (c == "golfcartloop"_cue)
            m.setGain(c, carts ? 1 : 0, 0);
        else if (c == "rainloop"_cue)
            m.setGain(c, rainHeard ? 1 : 0, 0);  // heard only while a hole's water rains
        else
            m.setGain(c, 1, 0);
    }
}

}  // namespace wp
