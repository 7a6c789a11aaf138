#pragma once

namespace wp {

class Instance;
struct Bigcart;
struct Bigcart2;
struct Clonee;
struct Cloner;
struct Golfcart;
struct Key;
struct Laser;
struct Mole;
struct Pin;
struct Portal;
struct Spikes;
struct Switch;

// The stretch a ball is about to travel this frame, from its leading corner (one unit off its
// centre toward its motion on each axis) over the frame's displacement, and what lies on it.
// Every element reaction of the frame reads these same results. The pointers hold for the
// frame's step only.
struct PathProbes {
    double lx = 0, ly = 0;               // leading corner
    double dx = 0, dy = 0;               // the frame's displacement
    Instance* wall = nullptr;            // on the whole segment
    Instance* wallVertical = nullptr;    // from the corner over dy only
    Instance* wallHorizontal = nullptr;  // from the corner over dx only
    // What else lies on the segment, one probe per kind that reacts to it.
    Key* key = nullptr;
    Pin* pin = nullptr;
    Bigcart* bigcart = nullptr;
    Bigcart2* bigcart2 = nullptr;
    Golfcart* golfcart = nullptr;
    Mole* mole = nullptr;
    Spikes* spikes = nullptr;
    Laser* laser = nullptr;
    Cloner* cloner = nullptr;
    Clonee* clonee = nullptr;
    Portal* portal = nullptr;
    Switch* switchBlock = nullptr;
};

}  // namespace wp
