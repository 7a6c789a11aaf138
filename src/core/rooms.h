#pragma once
#include <string>
#include <vector>

namespace wp {

// The course's room sequence: Titlescreen, Menu, the 72 holes in course order, Hole100. The game
// hands it to the engine when it is built (courseRooms), so room numbers mean the same on both sides.
constexpr int kRoomCount = 75;
constexpr int kRoomTitlescreen = 0;
constexpr int kRoomMenu = 1;
constexpr int kRoomFirstHole = 2;
constexpr int kRoomHole100 = 74;

const std::vector<std::string>& courseRooms();
const std::string& roomName(int room);    // "" for a number outside the sequence
int roomByName(const std::string& name);  // -1 when no room has that name

}  // namespace wp
