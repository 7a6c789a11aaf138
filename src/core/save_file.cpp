#include "core/save_file.h"

#include <iostream>

#include "core/controller.h"
#include "core/globals.h"
#include "platform/game.h"
#include "platform/ini.h"
#include "platform/read_file.h"

namespace wp::save {

std::string path(const Game& g) { return g.dataPath(kFileName); }

std::string strokeKey(int index) { return "stroke" + std::to_string(index); }

namespace {

// Writes the store through; the first failure of the run is said once on stderr.
void commit(Game& g) {
    IniFile& ini = g.saveFile;
    // The message needs a failure count of exactly 1, so later failures stay silent.
    if (ini.flush() || ini.failedWrites() != 1) return;
    std::cerr << "wickputt: cannot save progress (" << printable(ini.problem())
              << "); the old save is kept and the game plays on\n";
}

}  // namespace

void load(Game& g, Controller& c) {
    Globals& gl = globals(g);
    gl.trophy1 = gl.trophy2 = gl.trophy3 = gl.trophy4 = 0;
    gl.stotal = 0;
    c.sound = 1;
    c.music = 1;
    c.setInverseAim(false);
    IniFile& ini = g.saveFile;
    removeStaleTemporaries(path(g));
    IniFile::Opened opened = ini.open(path(g));
    if (opened == IniFile::Opened::Refused)
        std::cerr << "wickputt: cannot read the save " << printable(path(g)) << " ("
                  << printable(ini.problem())
                  << "); playing from the start without saving, the file is left as it is\n";
    // The store yields a key's default for anything that is not a finite number, so a damaged
    // value never reaches the game; every other value is kept as it was written.
    for (int i = 0; i < kTableSize; ++i) {
        c.r[std::size_t(i)] = ini.read("Strokes", strokeKey(i), 0);
        c.p[std::size_t(i)] = 14;
    }
    gl.trophy1 = ini.read("Trophies", "trophy1", 0);
    gl.trophy2 = ini.read("Trophies", "trophy2", 0);
    gl.trophy3 = ini.read("Trophies", "trophy3", 0);
    gl.trophy4 = ini.read("Trophies", "trophy4", 0);
    gl.lockedhole = ini.read("Locked", "locked", 2);
    gl.stotal = ini.read("Stroketotal", "stroketotal", 0);
    c.sound = ini.read("Settings", "sound", 1);
    c.music = ini.read("Settings", "music", 1);
    if (opened == IniFile::Opened::Missing) {
        for (int i = 0; i < kTableSize; ++i) ini.write("Strokes", strokeKey(i), 0);
        ini.write("Locked", "locked", 2);
        for (const char* t : {"trophy1", "trophy2", "trophy3", "trophy4"}) ini.write("Trophies", t, 0);
        ini.write("Stroketotal", "stroketotal", 0);
        ini.write("Settings", "sound", 1);
        ini.write("Settings", "music", 1);
        commit(g);
    }
    buildParTable(c.p);
}

void writeStrokeTotal(Game& g) {
    g.saveFile.write("Stroketotal", "stroketotal", globals(g).stotal);
    commit(g);
}

void writeFinish(Game& g, const Controller* c, bool trophies) {
    IniFile& ini = g.saveFile;
    const Globals& gl = globals(g);
    if (c)
        for (int i = 0; i < kTableSize; ++i) ini.write("Strokes", strokeKey(i), c->r[std::size_t(i)]);
    ini.write("Locked", "locked", gl.lockedhole);
    if (trophies) {
        ini.write("Trophies", "trophy1", gl.trophy1);
        ini.write("Trophies", "trophy2", gl.trophy2);
        ini.write("Trophies", "trophy3", gl.trophy3);
        ini.write("Trophies", "trophy4", gl.trophy4);
    }
    commit(g);
}

void writeSound(Game& g, const Controller& c) {
    g.saveFile.write("Settings", "sound", c.sound);
    commit(g);
}

void writeMusic(Game& g, const Controller& c) {
    g.saveFile.write("Settings", "music", c.music);
    commit(g);
}

// Takes the value from the store without opening the file again, so it is the one last put there
// by load() or writeStrokes(). An index outside the table changes nothing, and a missing entry
// reads as 0.
void readStrokeBack(Game& g, Controller& c, int index) {
    if (index < 0 || index >= kTableSize) return;
    c.r[std::size_t(index)] = g.saveFile.read("Strokes", strokeKey(index), 0);
}

}  // namespace wp::save
