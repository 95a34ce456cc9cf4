// The front end's creation code: on the first entry the housekeeping objects, the first music
// track with its start sound and the progress globals; on a later entry while the intro track
// still plays, no new music; a level's controllers are removed and co-op is switched off when
// the second pad is missing.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "script/with_iterator.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace fn = game_function;

struct GlobalRow {
    int32_t slot;
    double value;
    const char* name;
};

void CheckGlobals(GameChild& game, const std::string& when)
{
    const GlobalRow rows[] = {
        {global::dmg, -1, "dmg"},           {global::room_type, 1, "room_type"},
        {global::rooster100, 0, "rooster100"}, {global::hard_mode, 0, "hard_mode"},
        {global::new_age, 0, "new_age"},     {global::current_level, -1, "current_level"},
        {global::current_chapter, -1, "current_chapter"}, {global::coop_mode, 0, "coop_mode (no second pad)"},
    };
    for (const GlobalRow& row : rows) game.CheckEqual(Global_Real(row.slot), row.value, when + " " + row.name);
}

int VisibleCircles(CInstance* self)
{
    int visible = 0;
    CInstance* other = self;
    for (WithBlock with(game_object::obj_bgCircles, self, other); with.Active(); with.Next())
        visible += Builtin_Real(self, game_variable::visible) > 0.5 ? 1 : 0;
    return visible;
}

TEST(RoomIntro, TheCreationCodeSetsUpTheFrontEnd)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        CheckGlobals(game, "first entry:");
        game.CheckEqual(game.CountOf(game_object::obj_SteadyDeltaTime), 1, "steady time objects");
        game.CheckEqual(game.CountOf(game_object::obj_control_reset_globals), 0, "the reset object removed itself");
        game.CheckEqual(game.CountOf(game_object::obj_start_sound), 1, "start sounds");
        game.CheckEqual(Global_Real(global::music_current_track), double(game_sound::snd_bgSound), "the music track");
        game.CheckEqual(VisibleCircles(globals), 100, "visible background circles");

        // A second entry while the intro track plays, with a level's controllers, co-op on and
        // the circles hidden.
        Game_Call(globals, globals, fn::audio_play_sound, game_sound::snd_intro_01, 10, false);
        Cell_Set(Global_Cell(global::music_current_track), double(game_sound::snd_music1));
        for (const GlobalRow& row : {GlobalRow{global::dmg, 1, ""}, GlobalRow{global::room_type, 4, ""},
                                     GlobalRow{global::rooster100, 1, ""}, GlobalRow{global::hard_mode, 1, ""},
                                     GlobalRow{global::new_age, 1, ""}, GlobalRow{global::current_level, 3, ""},
                                     GlobalRow{global::current_chapter, 2, ""}, GlobalRow{global::coop_mode, 1, ""}})
            Cell_Set(Global_Cell(row.slot), row.value);
        // (A wall controller is left out: the palette reads the lists its create event makes.)
        for (int32_t controller : {game_object::obj_level_controller, game_object::obj_projectile_controller})
            Game_Call(globals, globals, fn::instance_create, -500, -500, controller);
        // What the level controller's create event would give it, read at every room start.
        if (CInstance* level = game.Find(game_object::obj_level_controller))
            Cell_Set(Self_Cell(level, instance_slot::num_of_restarts), 0.0);
        {
            CInstance* self = globals;
            CInstance* other = globals;
            for (WithBlock with(game_object::obj_bgCircles, self, other); with.Active(); with.Next())
                Builtin_SetReal(self, game_variable::visible, 0.0);
        }
        const int startSounds = game.CountOf(game_object::obj_start_sound);
        // A level room whose own code changes no music.
        game.Check(game.EnterRoom(game_room::room_tut_halfway), "another room is entered");
        game.Check(game.EnterRoom(game_room::room_intro), "room_intro is entered again");
        // Persistent instances are new records in the new room.
        globals = game.Find(game_object::obj_globalvars);
        if (!globals) return game.Check(false, "the set-up object came along");
        CheckGlobals(game, "second entry:");
        for (int32_t controller : {game_object::obj_level_controller, game_object::obj_wall_controller,
                                   game_object::obj_projectile_controller})
            game.CheckEqual(game.CountOf(controller), 0, "controllers of object " + std::to_string(controller));
        game.CheckEqual(game.CountOf(game_object::obj_start_sound), startSounds, "no new start sound");
        game.CheckEqual(Global_Real(global::music_current_track), double(game_sound::snd_music1),
                        "the music is left alone while the intro plays");
        game.CheckEqual(VisibleCircles(globals), 100, "the circles are shown again");
    });
}

}  // namespace
