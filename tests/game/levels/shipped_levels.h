#pragma once
// The level files the build ships beside the game, found in the build's folder at run time (so a
// new level is picked up without a change here), and the small fixture level the walk plays in a
// level room that has none.
#include <cstdint>
#include <map>
#include <string>

class CInstance;

namespace shipped_levels {

// Room index -> level text of every "<room>.ini" in the shipped folder whose name is a room's.
std::map<int32_t, std::string> Read(CInstance* any);

// The folder the files are read from.
std::string Folder();

// A level of one layer for the area a room shows (its view 0, or the room): the first body in its
// middle and three square walls near it, nothing else.
std::string SmallFixture(double left, double top, double width, double height);

}  // namespace shipped_levels
