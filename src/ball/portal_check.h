#pragma once

namespace wp {

class Roller;
struct PathProbes;

// The portal passage of a frame without a wall rebound (`portalcheck`): a mover whose path
// touches a portal leaves from its partner at the same offset along the face, its
// speeds and directions untouched, with four blobs of goo and the pair's sound. The mover's trail
// is cut so that no streak joins the two portals, and a new one starts at the exit: the ball's
// trail for the ball, a clone trail for a clone. Returns whether the mover passed.
bool portalcheck(Roller& m, const PathProbes& p, bool clone);

}  // namespace wp
