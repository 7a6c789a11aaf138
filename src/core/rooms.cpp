#include "core/rooms.h"

namespace wp {

const std::vector<std::string>& courseRooms() {
    static const std::vector<std::string> n = {
        "Titlescreen", "Menu",
        // SUNNY MEADOW
        "Hole1", "Hole1_0", "Hole1_1", "Hole1_15", "Hole1_2", "Hole1_3", "Hole1_4", "Hole2", "Hole3", "Hole4",
        "Hole5", "Hole6", "Hole7", "Hole8", "Hole8_1", "Hole8_2", "Hole9", "Hole10",
        // TWILIGHT LABS
        "Hole11_0", "Hole11_1", "Hole11_2", "Hole11", "Hole12", "Hole13", "Hole13_1", "Hole13_15", "Hole13_2",
        "Hole14", "Hole14_1", "Hole15", "Hole16", "Hole17", "Hole18", "Hole18_1", "Hole19", "Hole20",
        // PEBBLE COVE
        "Hole37", "Hole38", "Hole39", "Hole40", "Hole41", "Hole42", "Hole43", "Hole44", "Hole45", "Hole46",
        "Hole47", "Hole48", "Hole49", "Hole50", "Hole51", "Hole52", "Hole53", "Hole54",
        // DUNE RELICS
        "Hole55", "Hole56", "Hole57", "Hole58", "Hole59", "Hole60", "Hole61", "Hole62", "Hole63", "Hole64",
        "Hole65", "Hole66", "Hole67", "Hole68", "Hole69", "Hole70", "Hole71", "Hole72", "Hole100"};
    return n;
}

const std::string& roomName(int room) {
    // Static, so the reference returned for an outside number stays valid after the call.
    static const std::string none;
    if (room < 0 || room >= kRoomCount) return none;
    return courseRooms()[std::size_t(room)];
}

// Compares whole names, case included: "Hole1" gives 2 and "Hole1_0" gives 3.
int roomByName(const std::string& name) {
    for (int i = 0; i < kRoomCount; ++i)
        if (courseRooms()[std::size_t(i)] == name) return i;
    return -1;
}

}  // namespace wp
