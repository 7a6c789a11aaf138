#include "core/controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "achievements/achievements.h"
#include "core/ball.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "core/save_file.h"
#include "effects/thunder.h"
#include "elements/golfcart.h"
#include "elements/hole_rules.h"
#include "elements/overlay.h"
#include "frontend/firstscreen.h"
#include "frontend/levelselect.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_DECLARED_KIND(Controller);

// ---------------------------------------------------------------- start-up

void Controller::create() {
    Game& game = *g;
    save::load(game, *this);
    setPalette(zonePalette(1));
    dwhite = nightPalette().white;
    dlite = nightPalette().lite;
    dgrey = nightPalette().grey;
    dblack = nightPalette().black;
    fonts = std::make_shared<Fonts>(buildFonts(game.sprites()));

    int ww = game.windowWidth(), wh = game.windowHeight();
    bool notch = isTallNotchScreen(ww, wh);
    globals(game).iphonex = notch ? 1 : 0;
    globals(game).iphonexa = notch ? 9 : 0;
    game.gui.width = ww;
    game.gui.height = wh;
    globals(game).skipn = 0;

    const std::string& platform = game.options().platform;
    // The mobile platforms are left with the window they have. Elsewhere the centring is left to
    // its own timer, after the size request.
    if (platform != "ios" && platform != "android") {
        game.requestWindowSize(400, 756);
        timers[kTimerCenter] = 1;
    }
    // These are the three cart lanes. The first wait is short, and timer() re-arms each with a
    // longer one.
    for (int t = 0; t < 3; ++t) timers[std::size_t(t)] = game.rng.whole(15, 30);

    vx = 0;
    sh = 0;
    retry = 0;
    overlimit = 0;
    restart = 0;
    scale = 2;
    wordy = -100;
    wordsub = 0;
    adspush = 0;
    adsraise = 4;
    // The same scale that viewSizeFor returns as k, so sizeView has nothing to ease until the
    // window changes.
    a = 30 * (wh >= ww ? ww / 200.0 : wh / 200.0);
}

// ---------------------------------------------------------------- the frame

// The labs' storm: one thunder while the room is of the second zone, none anywhere else.
static void keepThunder(Game& game) {
    if (zoneOf(game.room()) == 2) {
        if (!game.exists<Thunder>()) game.create<Thunder>(0, 0);
    } else {
        game.each<Thunder>([&](Thunder* t) { game.destroy(t); });
    }
}

// The order matters: the view size must be known before placeView centres the view, and the shake
// decays before it is applied. The out-of-strokes check comes after the music gains, so the music
// ducks one frame after the lose cue.
void Controller::step() {
    Game& game = *g;
    int room = game.room();

    bool notch = isTallNotchScreen(game.windowWidth(), game.windowHeight());
    globals(game).iphonex = notch ? 1 : 0;
    globals(game).iphonexa = notch ? 9 : 0;

    selectMusic();
    sizeView();
    if (room != kRoomTitlescreen && room != kRoomMenu && !game.exists<Overlay>()) game.create<Overlay>(x, y);
    if (!game.exists<AchievementTimers>()) game.create<Achievements>(0, 0);

    // The camera stands still while pauseRestart is 1, though the shake and the sounds go on.
    if (pauseRestart(game) != 1) slideCamera();

    if (room == kRoomMenu && vx > 199) {
        if (LevelSelect* ls = game.first<LevelSelect>()) game.gotoRoom(int(ls->goto_));
    }

    // The cut-off ends the shake, which multiplying alone would never bring to zero. A shake of 2
    // is gone on the 19th frame.
    sh *= 0.9;
    if (sh < 0.3) sh = 0;
    placeView();

    applySoundGains();
    keepThunder(game);
    applyMusicGains();
    applyPyramidPalette();

    Cues& mixer = game.cues();
    // Comes after applySoundGains, which fades these chimes over 600 when the ball is gone. This
    // cuts the fade to 3 while they sound.
    if (!game.exists<Ball>() && mixer.isPlaying("victorychimes"_cue))
        mixer.setGain("victorychimes"_cue, 0, 3);

    detectOutOfStrokes();
    handleKeys();
}

void Controller::sizeView() {
    Game& game = *g;
    ViewSize v = viewSizeFor(game.windowWidth(), game.windowHeight());
    if (game.room() < kRoomFirstHole) a += (30 * v.k - a) * 0.2;
    game.gui.width = v.guiWidth;
    game.gui.height = v.guiHeight;
    game.view.w = 200;
    game.view.h = v.h;
    // A picture scaled by a whole number is smaller than the window: the GUI matches it, so it
    // is laid over the world pixel for pixel and its pixel art keeps the same whole scale.
    Rect r = game.pictureRect(),
         fill = letterbox(game.view.w, game.view.h, game.windowWidth(), game.windowHeight());
    if (r.w != fill.w || r.h != fill.h) {
        game.gui.width = r.w;
        game.gui.height = r.h;
    }
}

// A front-end screen that is leaving drives the camera itself; easing back toward 0 from the view
// would undo its slide every frame, and it would never reach the next room.
static bool frontEndLeaving(const Game& game) {
    const LevelSelect* ls = game.first<LevelSelect>();
    const Firstscreen* fs = game.first<Firstscreen>();
    return (ls && ls->moveon == 1) || (fs && fs->moveon == 1);
}

void Controller::slideCamera() {
    Game& game = *g;
    Ball* ball = game.first<Ball>();
    const Firstscreen* first = game.first<Firstscreen>();
    if (ball && ball->trophychange == 1 && ball->trophyhold == 1) {
        vx += (201 - vx) * 0.1;
    } else if ((ball && ball->moveon == 0 && ball->trophychange == 0) || (first && first->moveon == 0)) {
        double target = 1;
        if (ball && isHoleRoom(game.room()) && strokes() > par() && overlimit == 1 && ball->hspd < 0.01 &&
            ball->vspd < 0.01 && !ball->inCup())
            target = 201;
        vx += (target - vx) * 0.1;
    } else if (!ball && !frontEndLeaving(game)) {
        vx = game.view.x + (0 - game.view.x) * 0.1;
    }
    // Otherwise the ball drives the camera while it leaves the hole or shows its trophy.
}

void Controller::placeView() {
    Game& game = *g;
    if (game.room() == kRoomTitlescreen) return;
    double s1 = game.rng.real(-sh, sh);
    double s2 = game.rng.real(-sh, sh);
    game.view.x = vx + s1;
    // Centres the view on y 100: a height of 378 puts the top at -89. The height is even, so
    // halving it gives a whole number.
    game.view.y = 100 - game.view.h / 2 + s2;
}

void Controller::applyPyramidPalette() {
    const PyramidState* pyr = pyramidOf(*g);
    if (!pyr) return;
    if (pyr->lifted()) {
        // Only three shades go dark, and white stays as it is. This runs every frame while a
        // pyramid exists, so another palette set in such a room is soon overwritten.
        lite = dlite;
        grey = dgrey;
        black = dblack;
    } else {
        setPalette(zonePalette(4));
    }
}

void Controller::detectOutOfStrokes() {
    Game& game = *g;
    Ball* ball = game.first<Ball>();
    if (!ball || !isHoleRoom(game.room())) return;
    if (strokes() > par() && ball->hspd < 0.01 && ball->vspd < 0.01 && !ball->inCup() && retry == 0 &&
        overlimit == 1) {
        retry = 1;
        game.cues().play("lose"_cue, false, 11);
    }
}

void Controller::handleKeys() {
    Game& game = *g;
    // Read once, so the tests below agree on the room even after one of them has asked for a
    // change.
    int room = game.room();
    if (game.keyPressed(key::Backspace)) {
        if (room == kRoomTitlescreen)
            game.endGame();
        else if (room == kRoomMenu)
            game.gotoRoom(kRoomTitlescreen);
    }
    if (game.keyPressed(key::Left)) {
        // The first hole goes back to the title and not to the room before it.
        if (room == kRoomFirstHole)
            game.gotoRoom(kRoomTitlescreen);
        else if (room != kRoomTitlescreen)
            game.previousRoom();
    }
    if (game.keyPressed(key::Right) && room != kRoomHole100) game.nextRoom();
    if (game.keyPressed('R')) game.restartRoom();
    if (game.keyPressed('T') && isHoleRoom(room)) {
        // Fills the holes before this one with random results and clears this one: at index 3,
        // entries 0 to 2 get 1 to 4 and entry 3 gets 0.
        for (int i = 0; i < holeIndex(room); ++i) r[std::size_t(i)] = game.rng.whole(1, 4);
        r[std::size_t(holeIndex(room))] = 0;
    }
    if (game.keyPressed('L')) globals(game).lockedhole += 1;
    if (game.keyPressed(key::ScaleUp)) {
        scale = std::min(scale + 1, 5.0);
        resizeWindowToScale();
    }
    if (game.keyPressed(key::ScaleDown)) {
        scale = std::max(scale - 1, 1.0);
        resizeWindowToScale();
    }
}

void Controller::resizeWindowToScale() {
    // The window becomes a square: a scale of 2 asks for 400 by 400.
    int side = int(std::lround(200 * scale));
    g->requestWindowSize(side, side);
}

void Controller::timer(int n) {
    Game& game = *g;
    if (n >= 0 && n <= 2) {
        static const double at[3][2] = {{-10, 140}, {-10, 60}, {210, 100}};
        // The lanes re-arm in every room, and only holes with cart lanes get a cart. Two start off
        // the left edge and one off the right.
        timers[std::size_t(n)] = game.rng.whole(55, 70);
        if (holeRules(game).cartLanes) game.create<Golfcart>(at[n][0], at[n][1]);
    } else if (n == kTimerRetryEnd) {
        retry = 0;
        overlimit = 0;
    } else if (n == kTimerCenter) {
        game.requestCenter();
    }
}

// ---------------------------------------------------------------- rooms

void Controller::roomStart() {
    Game& game = *g;
    int room = game.room();
    vx = -200;
    const double locked = globals(game).lockedhole;
    if (room == kRoomMenu && locked > lastRoomOfZone(1) && locked < kRoomHole100) vx = 0;
    // Hole100 lies in no zone and keeps the palette it was entered with.
    int zone = zoneOf(room);
    if (zone != 0) setPalette(zonePalette(zone));
    if (zone == 4) {
        dwhite = nightPalette().white;
        dlite = nightPalette().lite;
        dgrey = nightPalette().grey;
        dblack = nightPalette().black;
    }
    game.background = grey;
    // The camera enters from where vx now stands: the view starts there, unshaken.
    if (room != kRoomTitlescreen) {
        game.view.x = vx;
        game.view.y = 100 - game.view.h / 2;
    }
    Cues& mixer = game.cues();
    if (isClosingHole(room) && !mixer.isPlaying("bosscourse1"_cue)) {
        sh = 5;
        for (const CueName& s : {"song"_cue, "song2"_cue, "song3"_cue, "song4"_cue, "song4d"_cue,
                                 "bosscourse1"_cue, "bosscourse1intro"_cue})
            mixer.stop(s);
        mixer.play("bosscourse1intro"_cue, false, 10);
    }
    if (double* e = strokeEntry()) *e = 0;
}

void Controller::roomEnd() {
    overlimit = 0;
    // A hole left before its ball dropped (an arrow key, EXIT, a restart, any room change) takes
    // its completed result back from the save: the abandoned attempt's running count must not
    // reach the file with the next capture, which writes every entry.
    int room = g->room();
    if (!hasTableSlot(room)) return;
    const Ball* ball = g->first<Ball>();
    if (!(ball && ball->inCup())) save::readStrokeBack(*g, *this, holeIndex(room));
}

// Drops the controller's share of the fonts. After this gameFonts returns null.
void Controller::gameEnd() { fonts.reset(); }

// ---------------------------------------------------------------- helpers

void Controller::setPalette(const Palette& pal) {
    white = pal.white;
    lite = pal.lite;
    grey = pal.grey;
    black = pal.black;
}

namespace {

// Colours are listed as "#RRGGBB"; a listing that writes the field back sets the colour.
void colourField(FieldVisitor& v, const char* name, Rgba& c) {
    // Room for the hash sign, six digits and the terminating zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
    std::string s = buf, before = s;
    v.field(name, s);
    // Text left unchanged, of another length or without the hash sign leaves the colour alone.
    if (s != before && s.size() == 7 && s[0] == '#') {
        char* end = nullptr;
        unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
        // The whole text must parse: "#12345G" stops at the G and is ignored. The result is fully
        // opaque, whatever alpha the colour had.
        if (end && *end == '\0') c = Rgba(0xFF000000u | (n & 0xFFFFFFu));
    }
}

}  // namespace

void Controller::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("r", std::span<double>(r));
    v.field("p", std::span<double>(p));
    v.field("sound", sound);
    v.field("music", music);
    v.field("ripple", ripple);
    v.field("vx", vx);
    v.field("sh", sh);
    v.field("a", a);
    v.field("retry", retry);
    v.field("overlimit", overlimit);
    v.field("restart", restart);
    v.field("scale", scale);
    colourField(v, "white", white);
    colourField(v, "lite", lite);
    colourField(v, "grey", grey);
    colourField(v, "black", black);
    colourField(v, "dwhite", dwhite);
    colourField(v, "dlite", dlite);
    colourField(v, "dgrey", dgrey);
    colourField(v, "dblack", dblack);
    v.field("wordy", wordy);
    v.field("wordsub", wordsub);
    v.field("adspush", adspush);
    v.field("adsraise", adsraise);
}

}  // namespace wp
