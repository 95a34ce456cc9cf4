#pragma once
// The steps that the rooms' creation code shares, one call each, so that a room's code reads as
// its list of steps: the level controller's spawn or removal, a level file name written after the
// spawn, the room type, a music change, globals, and instances made and set up. Each call is one
// line of the entry, numbered in order.
#include <cstdint>

#include "game/foundation/game_calls.h"

class CInstance;

namespace room_code {

class RoomCode {
public:
    RoomCode(CInstance* self, CInstance* other, const char* entryName) : code(self, other, entryName) {}

    // level_controller_spawn.
    void Spawn();
    // level_controller_destroy.
    void Destroy();
    // The level file name written into every level controller's file after the spawn.
    void FileAfterSpawn(const char* name);
    // Global room_type.
    void RoomType(double type);
    // music_change_track with music_track[track].
    void Music(int32_t track, double fadeOut, double fadeIn, double volume);
    void Global(int32_t slot, double value);
    void AddToGlobal(int32_t slot, double delta);
    // An instance made at (x, y); its id.
    double Create(double x, double y, int32_t object);
    // A variable of an instance just made.
    void SetOn(double instance, int32_t slot, double value);
    // The room's width and height.
    double RoomWidth();
    double RoomHeight();
    bool HardGame();

    GameCode code;

private:
    void Next() { code.Line(++m_line); }
    int32_t m_line = 0;
};

}  // namespace room_code
