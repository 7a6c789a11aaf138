#pragma once
#include "core/piece.h"

namespace wp {

// What the ball and the clone ball share: a roller that moves, is aimed by a drag and bounces off
// the course. Each kind keeps its own step (ball_step.cpp, clone_step.cpp); the state both carry,
// its field list and the routines both use live here once. A roller is no kind of its own: maps
// and the dump know a ball and a clone, each a piece.
class Roller : public Piece {
  public:
    // Motion: two non-negative magnitudes, each with its direction in degrees. A frame moves the
    // roller by (hspd·cos h_dir, −vspd·sin v_dir).
    double hspd = 0, vspd = 0;
    double h_dir = 90, v_dir = 90;
    double mdecay = 0.97;
    double vector_x = 0, vector_y = 0;  // this frame's displacement

    // Aim.
    double pressedit = 0;           // the pointer has gone down since this roller was made
    double startx = 0, starty = 0;  // where the aim starts
    double endx = 0, endy = 0;      // aim point as shown and shot (smoothed)
    double endxx = 0, endyy = 0;    // aim point as the drag moves it
    double prevx = 0, prevy = 0;    // pointer at the last aim update
    double locked = 0;
    double csub = 0;  // aim-cursor frame

    // Bounces and the course.
    double pitchmp = 1;  // step of the wall-bounce cue, 1..4
    double keysound = 0, switchmute = 0;
    InstanceId ppp;  // the plate under it (none: no plate)

    // The one field list: the shared fields with the kind's own among them (ownFields).
    void fields(FieldVisitor& v) final;

  protected:
    // The aim starts on the roller, where it stands.
    void aimFromHere();
    // The pointer has gone down to aim: the aim point starts on the roller, the drag at the pointer.
    void grabAim();
    // A frame of aiming: the aim target moves against the pointer's motion since the last frame,
    // as with a sling (with it, when aiming is `inverse`); the shown aim point follows it a
    // quarter of the way; both are pulled back to 100 units from the roller (whole units) when
    // farther.
    void followDrag(bool inverse, double mx, double my);
    // Sends the roller towards its aim point, `d` units away, at d / 13 on both axes; returns the
    // direction of the shot.
    double shoot(double d);

    // Where a kind's own fields come among the shared ones. The state hash follows the listing
    // order, and each kind keeps the order it has always been hashed in: the ball's own fields lie
    // among the shared ones, the clone's after them all.
    enum class Place { AfterMotion, AfterAim, AfterBounceCue, AfterCounters, AfterPlate, Last };
    virtual void ownFields(FieldVisitor& v, Place at) = 0;

    // Three shared fields stand where each kind has always listed them: the clone its aim start
    // before the aim points and its cursor frame with the aim, the ball both later.
    struct Listing {
        bool startBeforePoints = false;
        bool cursorWithAim = false;
    };
    explicit Roller(Listing listing) : listing_(listing) {}

  private:
    Listing listing_;
};

}  // namespace wp
