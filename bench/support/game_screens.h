// The game's screens as its players see them, for the programs that run the whole game in their own
// process (bench/processes/level_play, bench_screen_floor): the game started in room_intro at a
// window size with the title's display reset (the window's samples as the game's settings ask), and
// a room entered by its name with the build's level file in the save area, or a chapter's level
// select in the title room as the pause menu's "Level Select" entry brings a player back to it.
// Header-only.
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
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game_in_process.h"
#include "io/save_area.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/rooms_state.h"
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

// The first instance of the object named in the current room, or null.
inline CInstance* FirstInstanceOf(const char* objectName)
{
    const int32_t object = Object_Find(objectName);
    for (CInstance* instance = RoomInstances_CurrentList()->first; object >= 0 && instance; instance = instance->next)
        if (instance->objectIndex == object) return instance;
    return nullptr;
}

inline double RealOf(const CInstance* instance, int32_t slot) { return Target_Real(double(instance->id), slot); }

// Whether the game's save object is still reading the save file.
inline bool SaveFileLoading()
{
    const CInstance* save = FirstInstanceOf("obj_load_save");
    return save && RealOf(save, instance_slot::loading) > 0.5;
}

// The level select object of the chapter (1 to 3).
inline std::string LevelSelectObject(int chapter) { return "obj_softgame_chapter" + std::to_string(chapter) + "_select"; }

// From any room, with the game's set-up object: room_intro entered afresh with the passage into
// level select asked for, on the chapter's level (1 to 3; its index within the chapter), as the
// pause menu's "Level Select" entry does from that level in the normal game; the chapters before
// it unlocked, as they are for a player who has reached it. Frames are then run until the title's
// passage has opened the chapter hub (a few frames in). False when the title room was not entered
// or no hub opened.
// The progress of a player who last played the chapter's level (the chapters before it open, the
// normal game), once the save file the game reads as it starts is in: false when it did not come.
inline bool SetLastLevelPlayed(int chapter, int level)
{
    // The save file is read as the game starts, without waiting: what it holds of the last level
    // played comes in a few frames later and would overwrite the request's.
    constexpr int kMaxFramesToLoad = 600;
    for (int frame = 0; frame < kMaxFramesToLoad && SaveFileLoading(); ++frame) Run_FrameTick();
    if (SaveFileLoading()) return false;
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::ngp_active), 0.0);
    if (chapter > 1) Cell_Set(Global_Cell(global_slot::chapter1_unlocked), 1.0);
    if (chapter > 2) Cell_Set(Global_Cell(global_slot::chapter2_unlocked), 1.0);
    Cell_Set(Global_Cell(global_slot::last_chapter), double(chapter));
    Cell_Set(Global_Cell(global_slot::last_level), double(level));
    return true;
}

inline bool OpenLevelSelect(CInstance* globals, int chapter, int level)
{
    constexpr int kMaxFramesToOpen = 30;
    if (!SetLastLevelPlayed(chapter, level)) return false;
    Cell_Set(Global_Cell(global_slot::goto_levelselect), 1.0);
    CallNamed(globals, "room_goto", double(game_room::room_intro));
    Run_FrameTick();
    if (RoomsState_Get().currentRoomIndex != game_room::room_intro) return false;
    for (int frame = 0; frame < kMaxFramesToOpen && !FirstInstanceOf("obj_softmode_chapter_controller"); ++frame) Run_FrameTick();
    return FirstInstanceOf("obj_softmode_chapter_controller") != nullptr;
}

// Whether the chapter's level select, opened as above, is done with its entry: it has the input
// and its page has faded in (chapter 1's preview of the level under the marker too), the hub's
// strips have slid away, the title's shape has faded out and the colours have merged into the
// chapter's palette.
inline bool LevelSelectShown(int chapter)
{
    namespace slot = instance_slot;
    // The fades step by a fraction of their range and stop within the script comparison's epsilon.
    constexpr double kFadeLeft = 1e-9;
    const CInstance* select = FirstInstanceOf(LevelSelectObject(chapter).c_str());
    const CInstance* hub = FirstInstanceOf("obj_softmode_chapter_controller");
    const CInstance* shape = FirstInstanceOf("obj_gelshape_title");
    const CInstance* globals = Globals();
    if (!select || !hub || !shape || !globals) return false;
    const bool pageIn = RealOf(select, slot::active) > 0.5 && RealOf(select, slot::alpha) >= 1.0 - kFadeLeft &&
                        (chapter != 1 || RealOf(select, slot::grid_alpha) >= 1.0 - kFadeLeft);
    return pageIn && RealOf(hub, slot::grow) >= RealOf(hub, slot::grow_max) && RealOf(shape, slot::alpha) <= kFadeLeft &&
           RealOf(globals, slot::merge_color_value) >= 1.0 - kFadeLeft;
}

}  // namespace bench
