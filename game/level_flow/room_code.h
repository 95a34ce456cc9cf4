#pragma once
// The steps that the rooms' creation code shares, one call each, so that a room's code reads as
// its list of steps: the level controller's spawn or removal, a level file name written after the
// spawn, the room type, a music change, globals, and instances made and set up. Each call is one
// line of the entry, numbered in order.
#include <cstdint>

#include "game/foundation/game_calls.h"

class CInstance;

namespace room_code {

// The side steps of the level controller's spawn that a room doing the spawn itself keeps.
struct OwnLoad {
    bool saveRequest;       // game_saving := 1 on every obj_load_save
    bool scatterCircles;    // every obj_bgCircles to a random place
};

class RoomCode {
public:
    RoomCode(CInstance* self, CInstance* other, const char* entryName) : code(self, other, entryName) {}

    // level_controller_spawn.
    void Spawn();
    // level_controller_destroy.
    void Destroy();
    // The level file name written into every level controller's file after the spawn.
    void FileAfterSpawn(const char* name);

    // The spawn's steps, for the rooms that do them themselves: a controller at (-500, -500) when
    // none exists; hard mode in co-op; the room's own level file (its name + ".ini", or
    // + "_ps4.ini" on that console where `consoleVariant`) loaded when the controller holds
    // another, with the side steps `load` keeps.
    void EnsureController();
    void HardModeInCoop();
    void LoadOwnFile(bool consoleVariant, OwnLoad load);
    bool OnConsole();

    // Global room_type.
    void RoomType(double type);
    // music_change_track with music_track[track].
    void Music(int32_t track, double fadeOut, double fadeIn, double volume);
    void Global(int32_t slot, double value);
    void GlobalText(int32_t slot, const char* text);
    void AddToGlobal(int32_t slot, double delta);
    // An instance made at (x, y); its id.
    double Create(double x, double y, int32_t object);
    // A variable of an instance just made.
    void SetOn(double instance, int32_t slot, double value);
    // A variable of every instance of an object (a with-loop).
    void SetOnEvery(int32_t object, int32_t slot, double value);
    void VisibleOnEvery(int32_t object, double visible);
    // Every instance of the object to a random place in the room, x drawn first.
    void ScatterEvery(int32_t object);
    // color_palettes, run by every obj_globalvars.
    void ColorPalettes();
    // bg_spawn_lines(low, high, wholeRoom).
    void BgSpawnLines(double low, double high, double wholeRoom);
    void BackgroundColour(double colour);
    // room_goto_next, then current_level + 1: a tutorial the hard game passes over.
    void PassOverInHardGame();
    // The room's width and height.
    double RoomWidth();
    double RoomHeight();
    bool HardGame();
    bool Coop();

    GameCode code;

private:
    void Next() { code.Line(++m_line); }
    int32_t m_line = 0;
};

}  // namespace room_code
