// The level controller on fixture levels in the game: room_art's creation code spawns the
// controller, which loads the level file from the save area, reads the level two steps after room
// start and switches it on; the layers run one after another with their room types; the win comes
// at the first step with no enemy left; the level time; the completion that follows; and the
// safe behaviour of levels without walls and of damaged level texts.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

// The same name serves twice: EnterArt writes the fixture under it, and the first test expects the
// controller's file slot to hold it.
constexpr const char* kArtFile = "room_art.ini";

// The level file has to be written before the room is entered, because the controller loads it
// while the room starts. A failed check does not leave this function, so the result can be null
// and a caller has to stop on null before using any slot.
CInstance* EnterArt(GameChild& game, const std::string& level)
{
    WriteSaveFile(kArtFile, &level);
    game.Check(game.EnterRoom(game_room::room_art), "room_art is entered");
    CInstance* level_controller = game.Find(obj::obj_level_controller);
    game.Check(level_controller != nullptr, "a level controller exists in room_art");
    return level_controller;
}

// One continuous run of a single level, in which each block builds on the state the block before
// it left: start values, switching on, level time, Draw GUI, the layer's end and finally the win.
// Moving a block or adding frames between them changes what the later checks see.
TEST(LevelController, RoomArtSpawnsReadsAndSwitchesOnItsFixtureLevel)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        // Clearing the old save first is what gives the later SaveFileWritten check its meaning: a
        // file found then must have been written during this run.
        RemoveSaveFile();
        const std::string level = FixtureLevel({3});
        CInstance* level_controller = EnterArt(game, level);
        if (!level_controller) return;
        const double speed = Builtin_Real(level_controller, game_variable::room_speed);
        game.CheckEqual(speed, 60.0, "room_speed in play");
        // With room_speed 60 this is 60 * 0.25 = 15 steps, so the state is still "pause" here.
        game.CheckEqual(Alarm(level_controller, 2), speed * 0.25, "alarm 2 after room start");
        game.CheckEqual(Alarm(level_controller, 6), 2.0, "alarm 6 after room start");
        game.CheckEqual(Text(level_controller, slot::state), Quoted("pause"), "state before alarm 2");
        // Forty frames go well past the 15 steps of alarm 2, so the level is read and active when
        // the next checks run.
        game.RunFrames(40);
        game.CheckEqual(GlobalReal(global::current_chapter), 1.0, "current_chapter");
        game.CheckEqual(GlobalReal(global::current_level), 0.0, "current_level");
        game.CheckEqual(GlobalReal(global::dmg), 0.0, "dmg");
        game.CheckEqual(double(level_controller->x), -500.0, "controller x");
        game.CheckEqual(double(level_controller->y), -500.0, "controller y");
        game.CheckEqual(Text(level_controller, slot::file), Quoted(kArtFile), "file");
        // The slot is compared with the fixture after its own trip through the INI functions, not
        // with the raw text, so any change that ini_close makes to the text is the same on both
        // sides.
        game.CheckEqual(Text(level_controller, slot::temp_ini), AsIniCloseGivesIt(level_controller, level),
                        "temp_ini holds the fixture");
        game.CheckEqual(GlobalText(global::gameState), Quoted("active"), "gameState");
        game.CheckEqual(Text(level_controller, slot::state), Quoted("active"), "state");
        game.CheckEqual(GlobalReal(global::room_type), 3.0, "room_type of the first layer");
        game.CheckEqual(game.CountOf(obj::obj_wall_controller), 1, "wall controllers");
        game.CheckEqual(game.CountOf(obj::obj_projectile_controller), 1, "projectile controllers");
        game.Check(SaveFileWritten(), "the spawn's save request wrote gelshapesave.sav");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());

        // The level time grows by room_speed x dt_steady in every step while the level is active.
        const double before = Var(level_controller, slot::current_level_timer);
        // The expected growth is 10 * 60 * dt_steady. The sum is built up in ten additions, hence
        // the small tolerance instead of exact equality.
        game.RunFrames(10);
        game.CheckNear(Var(level_controller, slot::current_level_timer) - before,
                       10.0 * speed * GlobalReal(global::dt_steady), 1e-6, "time of ten steps");
        // With the timer off nothing is added, so the two readings can be compared exactly.
        SetVar(level_controller, slot::timer_active, 0.0);
        const double stopped = Var(level_controller, slot::current_level_timer);
        game.RunFrames(3);
        game.CheckEqual(Var(level_controller, slot::current_level_timer), stopped, "time with timer_active 0");
        SetVar(level_controller, slot::timer_active, 1.0);
        // The limit is 60 * 1200 = 72000. The timer is put right on it, and two further steps must
        // leave it there. It goes back to 0 afterwards so that the rest of the run starts from a
        // time below the limit.
        SetVar(level_controller, slot::current_level_timer, speed * 1200.0);
        game.RunFrames(2);
        game.CheckEqual(Var(level_controller, slot::current_level_timer), speed * 1200.0, "time at its limit");
        SetVar(level_controller, slot::current_level_timer, 0.0);

        // Draw GUI outside the time-trial mode changes no drawing setting.
        SetGlobal(global::time_mode, 0.0);
        // The alpha is set to something distinctive and then read back, so the comparison after
        // the draw event does not depend on how exactly 0.7 is stored.
        game_test::CallNamed(level_controller, "draw_set_alpha", 0.7);
        const double alpha = game_test::CallNamed(level_controller, "draw_get_alpha").Real();
        ksl_Object_obj_level_controller_Draw_64(level_controller, level_controller);
        game.CheckEqual(game_test::CallNamed(level_controller, "draw_get_alpha").Real(), alpha,
                        "Draw GUI outside the time-trial mode leaves the alpha");

        // The only layer: it stays while its wall is unpainted, then the level waits for the enemies.
        CInstance* layer = LayerController(level_controller, 0);
        if (!layer) return game.Check(false, "the layer's wall controller");
        // A layer is finished when its spawn cycle is complete and it has no active walls. Here
        // the first half already holds, so the unpainted wall alone keeps the layer going.
        game.CheckEqual(Var(layer, slot::spawn_cycle_complete), 1.0, "the layer's one wall is spawned");
        game.CheckEqual(Var(layer, slot::active_walls), 1.0, "and unpainted");
        game.RunFrames(2);
        game.CheckEqual(Var(level_controller, slot::walls_complete), 0.0, "walls_complete while a wall is unpainted");
        // The enemy has to be in place before the wall count drops to 0. Otherwise the layers and
        // the enemies would both be done in the next step and the level would be won before the
        // waiting state could be checked.
        SetVar(level_controller, slot::enemy_count, 1.0);
        SetVar(layer, slot::active_walls, 0.0);
        game.RunFrames(1);
        // Told to go, the layer takes its one wall down in the same step and is complete.
        game.CheckEqual(Text(layer, slot::state), Quoted("complete"), "the finished layer is taken down");
        game.CheckEqual(Var(level_controller, slot::walls_complete), 1.0, "walls_complete");
        game.CheckEqual(Var(level_controller, slot::active), 0.0, "active");
        // Two more steps show that finished walls alone do not complete the level while
        // enemy_count is 1.
        game.RunFrames(2);
        game.CheckEqual(Text(level_controller, slot::state), Quoted("active"), "state with an enemy left");
        SetVar(level_controller, slot::enemy_count, 0.0);
        game.RunFrames(1);
        game.CheckEqual(Text(level_controller, slot::state), Quoted("complete"), "state once no enemy is left");
        // The completion ran in that step: the standard ending of a chapter 1 room.
        game.CheckEqual(GlobalText(global::gameState), Quoted("complete"), "gameState after the win");
        game.CheckEqual(Var(level_controller, slot::shake), 1.0, "shake");
        game.CheckEqual(game.CountOf(obj::obj_pressA), 1, "continue prompts");
        game.CheckEqual(game.CountOf(obj::obj_vibration), 1, "rumbles");
        game.CheckEqual(GlobalReal(global::current_level), 1.0, "current_level after the win");
        // The prompt count must still be 1 after more steps, which shows that the completion does
        // not repeat while the level stays in its "complete" state.
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(obj::obj_pressA), 1, "continue prompts a few steps later");
        game.Check(!Error_Occurred(), "no runtime error after the win: " + Error_LastText());
    });
}

// Three layers are driven by hand through their active_walls and spawn_cycle_complete slots, one
// step at a time, to show which combination lets the level controller move to the next layer.
TEST(LevelController, LayersRunOneAfterAnotherWithTheirRoomTypes)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* level_controller = EnterArt(game, FixtureLevel({3, 5, 7}));
        if (!level_controller) return;
        game.RunFrames(20);
        game.CheckEqual(game.CountOf(obj::obj_wall_controller), 3, "one wall controller per layer");
        game.CheckEqual(GlobalReal(global::room_type), 3.0, "room type of layer 0");
        CInstance* layers[3] = {LayerController(level_controller, 0), LayerController(level_controller, 1),
                                LayerController(level_controller, 2)};
        // All three pointers are checked before use, because the slot writes below go straight to
        // the instances.
        for (CInstance* layer : layers)
            if (!layer) return game.Check(false, "every layer has its wall controller");
        // All layers are put into the same unfinished state: no walls, but an incomplete cycle.
        // This also undoes whatever the first 20 frames did, so a layer moves on only once the
        // test completes its cycle.
        for (CInstance* layer : layers) {
            SetVar(layer, slot::active_walls, 0.0);
            SetVar(layer, slot::spawn_cycle_complete, 0.0);
        }
        // Active walls keep a layer current whatever its cycle says.
        SetVar(layers[0], slot::active_walls, 2.0);
        // The cycle is complete but two walls are active, so wall_controller must stay at 0.
        SetVar(layers[0], slot::spawn_cycle_complete, 1.0);
        game.RunFrames(1);
        game.CheckEqual(Var(level_controller, slot::wall_controller), 0.0, "layer 0 stays with active walls");
        game.CheckEqual(Text(layers[0], slot::state), Quoted("active"), "the running layer is active");
        // Now both conditions hold for layer 0. A single step has to take it down, make layer 1
        // current and set the room type to 5.
        SetVar(layers[0], slot::active_walls, 0.0);
        game.RunFrames(1);
        game.CheckEqual(Text(layers[0], slot::state), Quoted("complete"), "layer 0 taken down");
        game.CheckEqual(Var(level_controller, slot::wall_controller), 1.0, "layer 1 is current in the same step");
        game.CheckEqual(GlobalReal(global::room_type), 5.0, "room type of layer 1");
        game.CheckEqual(Var(level_controller, slot::wall_num), 1.0, "wall_num");
        // Room type 99 keeps the room type through the later layers.
        SetGlobal(global::room_type, 99.0);
        // Layer 1 still has 0 active walls from the loop above, so completing its cycle is enough
        // to finish it. Layer 2 was built with room type 7, which would show up in the next check
        // if 99 were overwritten.
        SetVar(layers[1], slot::spawn_cycle_complete, 1.0);
        game.RunFrames(1);
        game.CheckEqual(Var(level_controller, slot::wall_controller), 2.0, "layer 2 is current");
        game.CheckEqual(GlobalReal(global::room_type), 99.0, "room type 99 is kept");
        // A layer whose controller is gone: no walls, no finished cycle, no error.
        game_test::CallNamed(layers[2], "instance_destroy");
        // The level controller still refers to the destroyed instance during these steps. It must
        // neither raise an error nor count the layer as finished.
        game.RunFrames(3);
        game.CheckEqual(Var(level_controller, slot::wall_controller), 2.0, "the gone layer stays current");
        game.CheckEqual(Var(level_controller, slot::walls_complete), 0.0, "no win without the layer's cycle");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Each text goes through the same round: write the file, drop the old controller, restart the room
// and check that the level is active without an error.
TEST(LevelController, LevelsWithoutWallsOrWithDamagedTextsSwitchOnWithoutErrors)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        // The three cases are an empty file, text with control bytes and unclosed brackets, and
        // proper sections with unusable values. In the last one "lots" and "-" are not numbers,
        // and 1e400 is beyond the largest double, which is about 1.8e308.
        const std::string texts[] = {
            "",
            "this is no INI text at all\n\x01\x02 [[[",
            "[wall count 0,0]\n0=lots\n[room type 0]\n0=-\n[enemy count 0,0]\n0=1e400\n",
        };
        game.Check(game.EnterRoom(game_room::room_art), "room_art is entered");
        for (const std::string& text : texts) {
            // The first twelve characters tell the texts apart in a failure message and stop
            // before the control bytes of the second one. For the empty text substr gives an empty
            // string.
            const std::string shown = "level text \"" + text.substr(0, 12) + "\": ";
            WriteSaveFile(kArtFile, &text);
            // A new controller starts with file "blank", so the restarted room loads the text.
            if (CInstance* old = game.Find(obj::obj_level_controller)) game_test::CallNamed(old, "instance_destroy");
            // The restart is called through obj_globalvars because the level controller was
            // destroyed just before.
            game_test::CallNamed(game.Find(obj::obj_globalvars), "room_restart");
            game.RunFrames(20);
            // The controller is looked up again in every round, since the restarted room has a new
            // one and a pointer from the previous round no longer refers to it.
            CInstance* level_controller = game.Find(obj::obj_level_controller);
            if (!level_controller) return game.Check(false, shown + "the controller");
            game.CheckEqual(Text(level_controller, slot::temp_ini), AsIniCloseGivesIt(level_controller, text),
                            shown + "temp_ini");
            game.CheckEqual(Text(level_controller, slot::state), Quoted("active"), shown + "state");
            game.CheckEqual(GlobalText(global::gameState), Quoted("active"), shown + "gameState");
            game.Check(!Error_Occurred(), shown + "no runtime error: " + Error_LastText());
        }
    });
}

}  // namespace
