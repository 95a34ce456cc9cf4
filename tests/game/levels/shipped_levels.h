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

// A level of one layer: the first body and three square walls around the middle of a room of at
// least 1280 x 720, nothing else.
std::string SmallFixture();

}  // namespace shipped_levels
