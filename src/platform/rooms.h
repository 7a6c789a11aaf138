#pragma once
#include <string>

namespace wp {

// The fixed room sequence: Titlescreen, Menu, the 72 holes in course order, Hole100.
constexpr int kRoomCount = 75;
constexpr int kRoomTitlescreen = 0;
constexpr int kRoomMenu = 1;
constexpr int kRoomFirstHole = 2;
constexpr int kRoomHole100 = 74;

const std::string& roomName(int room);
int roomByName(const std::string& name);  // -1 when no room has that name

}  // namespace wp
