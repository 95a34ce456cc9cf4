// The creation code of the tutorial's finale, of the chapter 1 rooms and of the three rooms that
// lead into chapter 2.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code.h"
#include "script/with_iterator.h"

namespace global = global_slot;
using room_code::RoomCode;

void ksl_Room_room_art_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_art_Create");
    // Chapter and level are set before Spawn here, whereas room_altogether sets them at its end,
    // after Spawn has run.
    room.Global(global::current_chapter, 1);
    room.Global(global::current_level, 0);
    room.Spawn();
    room.FileAfterSpawn("room_art.ini");
    // Fades the old track out over 4000 ms and brings track 2 in within 1 ms, in place of the
    // chapter's usual 3000 and 2500.
    room.Music(2, 4000, 1, 1);
    room.RoomType(0);
    room.Global(global::dmg, 0);
}

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace fn = game_function;
namespace var = game_variable;

// The chapter's usual music: track 2, 3000 ms out, 2500 ms in.
void ChapterMusic(RoomCode& room) { room.Music(2, 3000, 2500, 1); }

// A level room that spawns, writes its own file name again, and plays the chapter's music.
void NamedLevel(RoomCode& room, const char* file)
{
    // The steps match PlainLevel except for the file name, which is written after Spawn. Rooms
    // that need more add it after the helper returns, so their own settings are the last to be
    // made.
    room.Spawn();
    room.FileAfterSpawn(file);
    room.RoomType(0);
    ChapterMusic(room);
}

// A level room that spawns and plays the chapter's music.
void PlainLevel(RoomCode& room)
{
    // A change here reaches all the rooms that call this helper, among them room_circlesblocks,
    // which adjusts its boundary afterwards.
    room.Spawn();
    room.RoomType(0);
    ChapterMusic(room);
}

// Top edge of the drawn boundary in the console layout of room_parallels. The bottom edge is
// worked out from it, so changing it moves both.
constexpr double kBoundaryTopInset = 160;

}  // namespace

void ksl_Room_room_altogether_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_altogether_Create");
    room.Spawn();
    room.FileAfterSpawn("room_altogether.ini");
    room.RoomType(0);
    room.code.Line(4);
    // The hard game makes no music call here, so this code leaves the current track as it is.
    // Otherwise track 1 comes in, with 10 seconds for either fade.
    if (!room.HardGame()) room.Music(1, 10000, 10000, 1);
    room.code.Line(5);
    room.Global(global::ghost_spawn_swap, 1);
    // Written after Spawn, which therefore runs before these two numbers change.
    room.Global(global::current_chapter, 0);
    room.Global(global::current_level, 9);
}

void ksl_Room_room_slow_tide_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_slow_tide_Create");
    room.Spawn();
    room.FileAfterSpawn("room_slow_tide.ini");
    // Visibility belongs to the instances, and other rooms, such as room_egg_large, turn it off
    // for these circles; here it is switched on explicitly.
    room.VisibleOnEvery(obj::obj_bgCircles, 1);
    room.Music(2, 4000, 1, 1);
    room.RoomType(0);
}

void ksl_Room_room_fader_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_fader_Create");
    room.Spawn();
    // Same calls as PlainLevel, but with the music ahead of the room type.
    ChapterMusic(room);
    room.RoomType(0);
}

void ksl_Room_room_aim_multi_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_aim_multi_Create");
    NamedLevel(room, "room_aim_multi.ini");
}

void ksl_Room_room_circlesblocks_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_circlesblocks_Create");
    PlainLevel(room);
    // The boundary's bottom edge sits 16 pixels higher than its own default.
    const double bound = room.Create(0, 0, obj::obj_draw_boundary);
    // Relies on y1 having its value as soon as the boundary is created. For a room 800 high and y1
    // = 40 the result is 800 - 40 + 8 - 16 = 752, where the default gives 768.
    room.SetOn(bound, slot::y2, room.RoomHeight() - Target_Real(bound, slot::y1) + 8 - 16);
    // The bound is kept twice, on the instance and in a global. Reading it back from the instance
    // keeps the two equal; the other three bounds are not touched here.
    room.Global(global::y2_bound, Target_Real(bound, slot::y2));
}

void ksl_Room_room_turret_tower_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turret_tower_Create");
    NamedLevel(room, "room_turret_tower.ini");
}

void ksl_Room_room_parallels_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_parallels_Create");
    // This room calls the controller, co-op and file steps itself instead of Spawn, which lets it
    // choose the load options.
    room.EnsureController();
    room.HardModeInCoop();
    room.LoadOwnFile(true, {.saveRequest = true, .scatterCircles = false});
    room.RoomType(0);
    ChapterMusic(room);
    room.code.Line(6);
    // Elsewhere the room keeps its own size, and no boundary is created here.
    if (!room.OnConsole()) return;
    // The console shows the level in a 1920 x 1080 room with a drawn boundary.
    room.code.SetBuiltin(var::room_width, 1920);
    room.code.SetBuiltin(var::room_height, 1080);
    // View 0 gets the size of the room, so the whole level is in sight without scrolling.
    room.code.SetBuiltin(var::view_wview, 1920, Element(0));
    room.code.SetBuiltin(var::view_hview, 1080, Element(0));
    room.code.Line(7);
    const double bound = room.code.Call(fn::instance_create, 0, 0, obj::obj_draw_boundary).Real();
    Target_SetReal(bound, slot::x1, 320);
    // Mirrors the left edge, so x1 must be set first: 1920 - 320 = 1600, which makes the area 1280
    // wide.
    Target_SetReal(bound, slot::x2, 1920 - Target_Real(bound, slot::x1));
    Target_SetReal(bound, slot::y1, kBoundaryTopInset);
    // Also depends on y1 being set: 1080 - 160 - 40 = 880. The area is 720 high, with 160 pixels
    // above it and 200 below.
    Target_SetReal(bound, slot::y2, 1080 - Target_Real(bound, slot::y1) - 40);
    room.code.Line(8);
    // The globals are copied from the finished boundary, after all four edges are set, so what is
    // drawn and what other code reads from the globals agree.
    Cell_Set(Global_Cell(global::x1_bound), Target_Real(bound, slot::x1));
    Cell_Set(Global_Cell(global::x2_bound), Target_Real(bound, slot::x2));
    Cell_Set(Global_Cell(global::y1_bound), Target_Real(bound, slot::y1));
    Cell_Set(Global_Cell(global::y2_bound), Target_Real(bound, slot::y2));
}

void ksl_Room_room_nothingness_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_nothingness_Create");
    PlainLevel(room);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_glidearoundtheroom_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_glidearoundtheroom_Create");
    NamedLevel(room, "room_glidearoundtheroom.ini");
}

void ksl_Room_room_easydecisions_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_easydecisions_Create");
    PlainLevel(room);
    room.Global(global::ghost_spawn_swap, 1);
    // Comes after PlainLevel, so circles that Spawn may have placed are included.
    room.ScatterEvery(obj::obj_bgCircles);
}

void ksl_Room_room_knowledgeispower_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_knowledgeispower_Create");
    PlainLevel(room);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_pingding_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_pingding_Create");
    PlainLevel(room);
}

void ksl_Room_room_spin_turret_wtf_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_spin_turret_wtf_Create");
    PlainLevel(room);
}

void ksl_Room_room_turtle2_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turtle2_Create");
    PlainLevel(room);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_big_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_big_Create");
    PlainLevel(room);
}

void ksl_Room_room_shmupsnake_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_shmupsnake_Create");
    // The controller is created at the x and y of the instance running this code, unlike the
    // player, who goes to the middle of the room.
    room.Create(room.code.BuiltinReal(var::x), room.code.BuiltinReal(var::y), obj::obj_big_shmupsnake_controller);
    room.Destroy();
    room.RoomType(3);
    ChapterMusic(room);
    // The palette's colours lie in consecutive global slots, so the background colour is found by
    // adding its palette index to the first slot.
    room.BackgroundColour(Global_Real(global::first_colour + palette::bgColor));
    // The id is kept because the normal game sets the power-up on this very instance further down.
    const double player = room.Create(room.RoomWidth() / 2, room.RoomHeight() / 2, obj::obj_player);
    // Stays ahead of the HardGame() test, so a mode it sets is already in force when the branch is
    // chosen.
    room.HardModeInCoop();
    room.code.Line(8);
    // The hard game puts a gel shape on the same middle spot as the player and gives no power-up;
    // the normal game does the reverse.
    if (room.HardGame())
        room.code.Call(fn::instance_create, room.RoomWidth() / 2, room.RoomHeight() / 2, obj::obj_gelShape_2);
    else
        room.SetOn(player, slot::player2_powerup, 1);
    room.code.Line(9);
    // The two ranges mirror each other about 0.5 and leave out the stretch from 0.4 to 0.6.
    room.BgSpawnLines(0.1, 0.4, 0);
    room.BgSpawnLines(0.6, 0.9, 0);
}

void ksl_Room_room_egg_large_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_egg_large_Create");
    room.code.Line(1);
    const double middleX = room.RoomWidth() / 2;
    const double middleY = room.RoomHeight() / 2;
    // Works on a player that is already in the room and creates none. Without an obj_player
    // instance the block runs zero times, and nothing here is set.
    for (WithBlock with(obj::obj_player, room.code.self, room.code.other); with.Active(); with.Next()) {
        room.code.Set(slot::snake, 1.0);
        room.code.SetBuiltin(var::x, middleX);
        room.code.SetBuiltin(var::y, middleY);
        room.code.Set(slot::player2_powerup, 1.0);
        room.code.Set(slot::moveSpeed, 3.0);
    }
    room.code.Line(2);
    room.code.SetBuiltin(var::background_color, 0);
    room.code.Line(3);
    room.code.Run(ksl_Script_level_controller_destroy);
    room.code.Line(4);
    // Array indices start at 0, so this passes the fourth entry of music_track. The script is run
    // directly here and not through room.Music.
    room.code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(3)), 2000, 0, 1);
    room.code.Line(5);
    // Without circles the with block would do nothing either, so the test changes no result.
    if (room.code.Call(fn::instance_exists, obj::obj_bgCircles).True())
        for (WithBlock with(obj::obj_bgCircles, room.code.self, room.code.other); with.Active(); with.Next())
            room.code.SetBuiltin(var::visible, 0.0);
    room.code.Line(6);
    Cell_Set(Global_Cell(global::gameState), "active");
    room.code.Line(7);
    Cell_Set(Global_Cell(global::room_type), 98.0);
}

void ksl_Room_room_art2_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_art2_Create");
    room.Spawn();
    room.RoomType(8);
    // A slow change of track: 5 seconds out and 10 seconds in.
    room.Music(2, 5000, 10000, 1);
}
