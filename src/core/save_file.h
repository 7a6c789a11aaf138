#pragma once
#include <string>

namespace wp {

class Controller;
class Game;

// "wpsave.ini": progress and settings between runs. The file is read once at start-up into the
// game's store (Game::saveFile); every write changes the keys named and writes the file through
// at once, atomically. A save that is there but cannot be read is never written over: the game
// says so once on stderr and plays on without saving. A write that fails keeps the old file,
// says so once, and the game plays on (the next write tries again with everything so far).
namespace save {

constexpr const char* kFileName = "wpsave.ini";
std::string path(const Game& g);
std::string strokeKey(int index);  // "stroke0" … "stroke72"

// Start-up: removes temporary files a killed write left, reads everything, or creates the file
// with every key at its default; then builds the par table. Resets the globals and settings
// first, and turns inverse aiming off.
void load(Game& g, Controller& c);

// "Stroketotal"/"stroketotal" from the global stotal (each putt).
void writeStrokeTotal(Game& g);
// A finished hole's records, in one write: all 73 "Strokes" keys from the stroke table (when there
// is a controller), "Locked"/"locked" from the global lockedhole and, with `trophies` (the finish
// raised a grade), the four "Trophies" keys.
void writeFinish(Game& g, const Controller* c, bool trophies);
void writeSound(Game& g, const Controller& c);
void writeMusic(Game& g, const Controller& c);
// Reads the stroke entry of hole `index` back from the saved state (leaving a hole for the
// title screen): the abandoned attempt leaves the hole's completed result in memory.
void readStrokeBack(Game& g, Controller& c, int index);

}  // namespace save
}  // namespace wp
