#include "core/save_file.h"

#include "core/controller.h"
#include "platform/game.h"
#include "platform/ini.h"

namespace wp::save {

std::string path(const Game& g) { return g.dataPath(kFileName); }

std::string strokeKey(int index) { return "stroke" + std::to_string(index); }

void load(Game& g, Controller& c) {
    Globals& gl = g.global;
    gl.trophy1 = gl.trophy2 = gl.trophy3 = gl.trophy4 = 0;
    gl.stotal = 0;
    c.sound = 1;
    c.music = 1;
    c.ripple = 0;
    IniFile ini;
    if (IniFile::exists(path(g))) {
        // The store yields a key's default for anything that is not a finite number, so a damaged
        // value never reaches the game; every other value is kept as it was written.
        ini.open(path(g));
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
        ini.close();
    } else {
        ini.open(path(g));
        for (int i = 0; i < kTableSize; ++i) {
            ini.write("Strokes", strokeKey(i), 0);
            c.r[std::size_t(i)] = 0;
            c.p[std::size_t(i)] = 14;
        }
        ini.write("Locked", "locked", 2);
        for (const char* t : {"trophy1", "trophy2", "trophy3", "trophy4"}) ini.write("Trophies", t, 0);
        ini.write("Stroketotal", "stroketotal", 0);
        ini.write("Settings", "sound", 1);
        ini.write("Settings", "music", 1);
        gl.lockedhole = 2;
        ini.close();
    }
    buildParTable(c.p);
}

void writeStrokeTotal(Game& g) {
    IniFile ini;
    ini.open(path(g));
    ini.write("Stroketotal", "stroketotal", g.global.stotal);
    ini.close();
}

void writeStrokes(Game& g, const Controller& c) {
    IniFile ini;
    ini.open(path(g));
    for (int i = 0; i < kTableSize; ++i) ini.write("Strokes", strokeKey(i), c.r[std::size_t(i)]);
    ini.close();
}

void writeLocked(Game& g) {
    IniFile ini;
    ini.open(path(g));
    ini.write("Locked", "locked", g.global.lockedhole);
    ini.close();
}

void writeTrophies(Game& g) {
    IniFile ini;
    ini.open(path(g));
    ini.write("Trophies", "trophy1", g.global.trophy1);
    ini.write("Trophies", "trophy2", g.global.trophy2);
    ini.write("Trophies", "trophy3", g.global.trophy3);
    ini.write("Trophies", "trophy4", g.global.trophy4);
    ini.close();
}

void writeSound(Game& g, const Controller& c) {
    IniFile ini;
    ini.open(path(g));
    ini.write("Settings", "sound", c.sound);
    ini.close();
}

void writeMusic(Game& g, const Controller& c) {
    IniFile ini;
    ini.open(path(g));
    ini.write("Settings", "music", c.music);
    ini.close();
}

void readStrokeBack(Game& g, Controller& c, int index) {
    if (index < 0 || index >= kTableSize) return;
    IniFile ini;
    ini.open(path(g));
    c.r[std::size_t(index)] = ini.read("Strokes", strokeKey(index), 0);
    ini.close();
}

}  // namespace wp::save
