// The creation code of the level editor's room and its test room, the seven new-age levels and
// the tutorial rooms, and the instance creation code of the detach tutorial's text.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code.h"
#include "script/with_iterator.h"

namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace fn = game_function;
namespace var = game_variable;
using room_code::RoomCode;

namespace {

// Position of the intro music in the music_track array. The pop tutorial uses it to find that
// track and fade it out.
constexpr int32_t kIntroTrack = 18;
// The paired circles of the first three new-age levels share this x and differ only in y: 192 and
// 544, which is 352 apart with the midpoint at 368.
constexpr double kElectricCircleX = 1024;
constexpr double kUpperCircleY = 192;
constexpr double kLowerCircleY = 544;
// Shared by the editor's test room and new-age level 7, which give their line the same three
// settings. Changing it changes both.
constexpr double kQuickCircleRadius = 208;
constexpr double kEditorHeadSpeed = 20;

// The new-age levels all write chapter 0 and level 0, so these globals cannot tell one such level
// from another; new_age set to 1 is what marks them. Levels 2 and 3 write the same three values
// themselves, because they spread them around the creation of their objects.
void NewAgeProgress(RoomCode& room)
{
    room.Global(global::current_chapter, 0);
    room.Global(global::current_level, 0);
    room.Global(global::new_age, 1);
}

}  // namespace

// The editor plays no level: any level controller goes, and a fast head is placed in the middle.
void ksl_Room_room_level_editor_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_level_editor_Create");
    room.code.Line(1);
    // Inside the block self is each controller in turn, so instance_destroy without arguments
    // removes that controller and not the instance running the room code.
    if (room.code.Call(fn::instance_exists, obj::obj_level_controller).True())
        for (WithBlock with(obj::obj_level_controller, room.code.self, room.code.other); with.Active(); with.Next())
            room.code.Call(fn::instance_destroy);
    // Kept outside the room at negative coordinates.
    room.Create(-500, -500, obj::obj_control_paintAllSurfaces);
    const double head = room.Create(room.RoomWidth() / 2, room.RoomHeight() / 2, obj::obj_player);
    // The speed is set after Create has returned, so it replaces whatever the player's create
    // event put there. It applies to this one instance and not to players made in other rooms.
    room.SetOn(head, slot::moveSpeed, kEditorHeadSpeed);
    room.VisibleOnEvery(obj::obj_bgCircles, 0);
    // The room's size is copied into globals, so it can still be read after the game has moved to
    // a room of another size.
    room.Global(global::editor_room_width, room.RoomWidth());
    room.Global(global::editor_room_height, room.RoomHeight());
}

void ksl_Room_room_level_editor_build_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_level_editor_build_Create");
    // The block below works on existing controllers only. Without one it would do nothing and no
    // test file would be read, so this call has to come first.
    room.EnsureController();
    // The editor's test room plays the group the editor saved last, so it reads the file every time.
    room.code.Line(2);
    for (WithBlock with(obj::obj_level_controller, room.code.self, room.code.other); with.Active(); with.Next()) {
        room.code.Set(slot::file, "room_test_group.ini");
        // Opening and closing go together, as only one ini file can be open at a time. ini_close
        // returns the file's contents as text, so temp_ini ends up holding the whole group and no
        // file stays open. The name is written to the controller first because ini_open reads it
        // from there.
        room.code.Call(fn::ini_open, room.code.Var(slot::file));
        room.code.Set(slot::temp_ini, room.code.Call(fn::ini_close).value);
    }
    room.code.Line(3);
    // The editor hides the circles when it is entered, so the test room has to show them again.
    for (WithBlock with(obj::obj_bgCircles, room.code.self, room.code.other); with.Active(); with.Next())
        room.code.SetBuiltin(var::visible, 1.0);
    room.code.Line(4);
    room.code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(1)), 4000, 1, 1);
    room.code.Line(5);
    // Room type 0 plus the values NewAgeProgress writes: a test run counts as a new-age level,
    // with chapter and level both 0.
    Cell_Set(Global_Cell(global::room_type), 0.0);
    Cell_Set(Global_Cell(global::current_chapter), 0.0);
    Cell_Set(Global_Cell(global::current_level), 0.0);
    Cell_Set(Global_Cell(global::new_age), 1.0);
    room.code.Line(6);
    // The line's id is needed by the three writes below, which give it the same settings as the
    // line of new-age level 7, so a test has the same kind of line to play with.
    const double line = room.code.Call(fn::instance_create, room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_line_end_2).Real();
    Target_SetReal(line, slot::rot_hasten_circ, 1);
    Target_SetReal(line, slot::follows, 1);
    Target_SetReal(line, slot::quick_circ_rad, kQuickCircleRadius);
}

void ksl_Room_room_newage_level1_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level1_Create");
    room.Spawn();
    room.RoomType(8);
    // No music is asked for in this level, so this code leaves the current track as it is.
    NewAgeProgress(room);
    room.Create(kElectricCircleX, kUpperCircleY, obj::obj_electriccircle_follows);
    room.Create(kElectricCircleX, kLowerCircleY, obj::obj_electriccircle_follows);
}

void ksl_Room_room_newage_level2_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level2_Create");
    room.Spawn();
    room.RoomType(8);
    room.Music(29, 100, 4000, 1);
    // new_age is set before the circles are made and chapter and level after them. A create event
    // that reads these globals therefore sees new_age at 1 but chapter and level as they were on
    // entry.
    room.Global(global::new_age, 1);
    const double upper = room.Create(kElectricCircleX, kUpperCircleY, obj::obj_electriccircle_follows);
    // Each circle gets the setting through its own id. A circle added later without this write
    // keeps the value from its create event, as the circles of level 1 do.
    room.SetOn(upper, slot::player_speed, 1);
    const double lower = room.Create(kElectricCircleX, kLowerCircleY, obj::obj_electriccircle_follows);
    room.SetOn(lower, slot::player_speed, 1);
    room.Global(global::current_chapter, 0);
    room.Global(global::current_level, 0);
}

void ksl_Room_room_newage_level3_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level3_Create");
    room.Spawn();
    room.RoomType(8);
    room.Global(global::new_age, 1);
    const double circle = room.Create(kElectricCircleX, kUpperCircleY, obj::obj_electriccircle_follows);
    const double line = room.Create(kElectricCircleX, kUpperCircleY, obj::obj_line_end_2);
    // The line refers to the circle by id, so the circle must be made first. Both start at the
    // same point, 1024, 192. The lower circle is made without a line and its id is not kept.
    room.SetOn(line, slot::followID, circle);
    room.Create(kElectricCircleX, kLowerCircleY, obj::obj_electriccircle_follows);
    room.Global(global::current_chapter, 0);
    room.Global(global::current_level, 0);
}

void ksl_Room_room_newage_level4_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level4_Create");
    room.Spawn();
    room.RoomType(8);
    room.Music(29, 100, 4000, 1);
    NewAgeProgress(room);
    const double circle = room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_electriccircle_follows);
    // Here follows is switched off for the single circle in the middle, unlike in the first three
    // levels, which leave the slot as the create event set it.
    room.SetOn(circle, slot::follows, 0);
}

void ksl_Room_room_newage_level5_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level5_Create");
    room.Spawn();
    room.RoomType(8);
    NewAgeProgress(room);
    const double circle = room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_electriccircle_follows);
    room.SetOn(circle, slot::follows, 0);
    // The line starts at 1024, 192 although the circle it is tied to stands in the middle of the
    // room; the link is the id in followID, not a shared position.
    const double line = room.Create(kElectricCircleX, kUpperCircleY, obj::obj_line_end_2);
    room.SetOn(line, slot::followID, circle);
}

void ksl_Room_room_newage_level6_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level6_Create");
    room.Spawn();
    room.RoomType(8);
    NewAgeProgress(room);
    // The enemy line and the player's line start at the same point, the middle of the room. Only
    // the second needs its id, for the setting below.
    room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_line_enemy_end);
    const double line = room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_line_end_2);
    room.SetOn(line, slot::rot_hasten_circ, 1);
}

void ksl_Room_room_newage_level7_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_level7_Create");
    room.Spawn();
    room.RoomType(8);
    NewAgeProgress(room);
    // The three settings below match those of the editor's test room; keep the two in step if the
    // test is to feel like this level.
    const double line = room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_line_end_2);
    room.SetOn(line, slot::rot_hasten_circ, 1);
    room.SetOn(line, slot::follows, 1);
    room.SetOn(line, slot::quick_circ_rad, kQuickCircleRadius);
}

void ksl_Room_room_paint_walls_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_paint_walls_tut_Create");
    room.Spawn();
    room.RoomType(0);
    room.Music(0, 20000, 10000, 1);
}

void ksl_Room_room_ghost_push_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_ghost_push_tut_Create");
    room.Spawn();
    room.RoomType(0);
}

void ksl_Room_room_turret_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turret_tut_Create");
    room.Spawn();
    // The file name is given only once Spawn has run, and the call order here must stay that way.
    // The other tutorials with a file of their own follow the same pattern.
    room.FileAfterSpawn("room_turret_tut.ini");
    room.RoomType(0);
}

void ksl_Room_room_pop_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_pop_tut_Create");
    room.Spawn();
    room.RoomType(0);
    room.code.Line(3);
    // A normal game ends here with its music untouched. Whatever is added below runs in the hard
    // game only.
    if (!room.HardGame()) return;
    // The hard game starts here from the new-game menu: the intro music gives way to the level's.
    room.code.Line(4);
    // The track is looked up once and held, so the playing test and the fade are sure to concern
    // the same sound.
    const HeldValue intro(Cell_Element(Global_Cell(global::music_track), Element(kIntroTrack)));
    // The intro fades to gain 0 over 10000 milliseconds. The test skips the fade when the intro is
    // not playing.
    if (room.code.Call(fn::audio_is_playing, intro).True()) room.code.Call(fn::audio_sound_gain, intro, 0, 10000);
    room.code.Line(5);
    room.code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(0)), 1000, 1000, 1);
}

void ksl_Room_room_kill_enemies_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_kill_enemies_Create");
    room.Spawn();
    room.FileAfterSpawn("room_kill_enemies.ini");
    room.RoomType(0);
}

void ksl_Room_room_tut_halfway_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_tut_halfway_Create");
    room.Spawn();
    room.RoomType(0);
}

void ksl_Room_room_detach_ghost_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_detach_ghost_Create");
    room.Spawn();
    room.FileAfterSpawn("room_detach_ghost.ini");
    // No room type is set here, so this code leaves the type it finds. The pop_things room,
    // otherwise built alike, sets type 0 before its pass-over.
    room.PassOverInHardGame();
}

void ksl_Room_room_pop_things_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_pop_things_Create");
    room.Spawn();
    room.FileAfterSpawn("room_pop_things.ini");
    room.RoomType(0);
    room.PassOverInHardGame();
}

void ksl_Room_room_turtles_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turtles_tut_Create");
    room.Spawn();
    room.FileAfterSpawn("room_turtles_tut.ini");
    room.RoomType(0);
    room.code.Line(4);
    // In the hard game no music is asked for, so what already plays is left alone. The question
    // comes after the spawn and the file, which are the same in both modes.
    if (!room.HardGame()) room.Music(1, 10000, 10000, 1);
}

// The detach prompt sits higher for the languages whose text runs longer.
void ksl_RoomCC_room_detach_ghost_1899_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_detach_ghost_1899_Create");
    code.Line(1);
    // Any value other than exactly "english" moves the text, an unknown language included. For
    // English the y from the room's layout stays. This runs on the placed text instance itself, so
    // y is that instance's own position.
    if (!Cell_TextIs(Global_Cell(global::language), "english")) code.SetBuiltin(var::y, 540);
}
