// The game's screens as its players see them, for the programs that run the whole game in their own
// process (bench/processes/level_play, bench_screen_floor): the game started in room_intro at a
// window size with the title's display reset (the window's samples as the game's settings ask), and
// a room entered by its name with the build's level file in the save area. Header-only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game_in_process.h"
#include "io/save_area.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_table.h"

namespace bench {

inline int32_t RoomNamed(const char* name)
{
    for (int32_t room = 0; room < Room_Count(); ++room)
        if (const char* own = Room_GetName(room); own && std::strcmp(own, name) == 0) return room;
    return -1;
}

inline CInstance* Globals()
{
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == game_object::obj_globalvars) return instance;
    return nullptr;
}

inline int InstancesInRoom()
{
    int count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) ++count;
    return count;
}

// Copies the build's level file of the room (<room>.ini in the folder above this program's) into
// the save area, where the game reads a level before the one beside the program; false when there
// is none (a room that is no level).
inline bool PlaceLevelFile(const char* roomName)
{
    const std::string file = std::string(roomName) + ".ini";
    const std::filesystem::path source = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / file;
    const std::filesystem::path target = LoadSave_MapSavePath(file.c_str());
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
}

// In room_intro of a started game: the window, the GUI and the application surface at the size,
// then the title's display reset (the samples GS_PLAY_SAMPLES gives, else the game's settings'). The
// game's set-up object, or null when room_intro has none.
inline CInstance* SetUpTitleWindow(int32_t width, int32_t height)
{
    CInstance* globals = Globals();
    if (!globals) return nullptr;
    Cell_Set(Global_Cell(global_slot::game_window_width), double(width));
    Cell_Set(Global_Cell(global_slot::game_window_height), double(height));
    CallNamed(globals, "window_set_size", width, height);
    CallNamed(globals, "display_set_gui_size", width, height);
    CallNamed(globals, "surface_resize", Builtin_Get(globals, game_variable::application_surface), width, height);
    if (const char* samples = std::getenv("GS_PLAY_SAMPLES"); samples && *samples)
        Cell_Set(Global_Cell(global_slot::anti_aliasing), std::atof(samples));
    CallNamed(globals, "display_reset", Global_Cell(global_slot::anti_aliasing), 0.0);
    return globals;
}

// From any room, with the game's set-up object: the room named entered with hard mode on or off and
// its level file placed, then an instance of the object named `added` (null none) created at (0, 0),
// as the game adds a transition's blur to a level select. False when the room or the object is not
// found or the room was not entered.
inline bool EnterScreen(CInstance* globals, const char* roomName, bool hard, const char* added)
{
    Cell_Set(Global_Cell(global_slot::hard_mode), hard ? 1.0 : 0.0);
    PlaceLevelFile(roomName);
    const int32_t room = RoomNamed(roomName);
    if (room < 0 || !EnterRoom(room)) return false;
    if (added && *added) {
        const int32_t object = Object_Find(added);
        if (object < 0) return false;
        CallNamed(globals, "instance_create", 0.0, 0.0, double(object));
    }
    return true;
}

}  // namespace bench
