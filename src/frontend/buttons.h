#pragma once
#include "platform/draw/image.h"

namespace wp {

class Canvas;
class Game;
class LevelSelect;
struct Palette;
class Titlescreen;
struct Sprite;

// The front end's pressable buttons. Each routine runs in its owner's step where the button is drawn
// and uses the owner's fields: a press inside the button arms it (Menupress), a release anywhere fires it
// (Menurelease and the button's action); while armed the face sinks by 2 a call, otherwise it rises
// by 0.2 back to its rest height.

// A cut-corner rectangle: the box less one unit at top and bottom, and less one at left and right.
void draw_rr(Canvas& c, double left, double top, double right, double bottom, Rgba colour);

// Level select hole buttons, on the shared slot state (push, raise). A press counts only while the
// pages are settled. Slots 0..17 choose a hole, 18 and 19 turn the page at once on the press.
void press_hole(LevelSelect& o, double left, double top, double right, double bottom, int slot);
// A locked hole: a flat slab; a press plays lockedstage and nothing else.
void press_locked(LevelSelect& o, double left, double top, double right, double bottom, int slot);
// The trophies page's wide button: its release turns to the next page (never past page 1).
void press_wide(LevelSelect& o, double left, double top, double right, double bottom);
// Face, side and shadow of a hole button in a page's colours, with its face `h` above its base.
void drawHoleButton(Canvas& c, const Palette& pal, double left, double top, double right, double bottom,
                    double h);

// Title screen sprite buttons (frames: 0 face, 1 side, 2 shadow), hit within 20 units across and
// 50 up and down of the centre. These run the press and the face height; drawSpriteButton draws.
// Games-service sign-in; signed in, it asks whether to sign out.
void press_sprite(Titlescreen& o, double cx, double cy);
// Opens and closes the settings panel.
void press_sprite2(Titlescreen& o, double cx, double cy);
// Shows the games service's achievements.
void press_sprite4(Titlescreen& o, double cx, double cy);
// A sprite button with its face `h` above its base.
void drawSpriteButton(Game& g, const Sprite& s, double cx, double cy, double h);

// The face-height rule shared by every button: sink while armed, else rise back to rest.
double buttonHeight(double height, bool pressed, double rest);
// The zone-4 side colour of the level select that reads as grey instead of lite.
constexpr Rgba kZone4SelectLite = 0xFFFFB15Du;

}  // namespace wp
