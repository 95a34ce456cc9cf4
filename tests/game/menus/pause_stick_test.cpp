// The pause menu with a gamepad's stick held: whatever the speed of the room being paused, the
// highlight first moves in the 11th step of the pause and then every 11 steps (the wait was
// computed once, in the title room), while an arrow key moves it at once; the cover fades in at
// the paused room's own speed; the background circles stay while the level stands still; the pause
// stops the pad's rumble.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_test_kit.h"
#include "runner/input/gamepads.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
using menu_test::Tap;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkDown = 40;

// Pauses the same room twice, once at 120 and once at 30 steps a second, so a wait that followed
// the paused room's speed would show up as different step numbers.
TEST(PauseStick, AHeldStickMovesEveryElevenStepsAtAnyRoomSpeedAndAnArrowKeyAtOnce)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        CInstance* pause = game.Find(obj::obj_pause_control);
        // Check returns nothing, so returning its call both records the failure and leaves the
        // lambda.
        if (!pause) return game.Check(false, "the pause control");
        game.CheckNear(Var(pause, slot::counter_time), 10.00000000000002, 1e-13, "the wait, from the title room's speed");
        // The tolerance above would also accept exactly 10. The tiny excess matters: a count of 10
        // steps falls short of the wait, so the move comes in the 11th.
        game.Check(Var(pause, slot::counter_time) > 10.0, "a hair above 10");

        const std::string fixture = level_road::FixtureLevel({0});
        // The level file has to be in place before the room is entered.
        level_road::WriteSaveFile("room_niceslowline.ini", &fixture);
        Cell_Set(Global_Cell(global::current_chapter), 4.0);
        Cell_Set(Global_Cell(global::current_level), 3.0);
        if (!game.EnterRoom(menu_asset::room_niceslowline)) return game.Check(false, "room_niceslowline is entered");
        game.RunFrames(5);
        level_road::WriteSaveFile("room_niceslowline.ini", nullptr);
        if (!game.Find(obj::obj_bgCircles)) return game.Check(false, "the level has background circles");

        SDL_Joystick* pad = menu_test::AttachPad(game, pause);
        if (!pad) return;

        // Ten steps at the title room's 60 a second are a sixth of a second; computed afresh, the
        // wait would be about 20 steps at 120 and 5 at 30.
        for (const double speed : {120.0, 30.0}) {
            const std::string what = "at " + std::to_string(int(speed)) + " steps a second: ";
            Builtin_SetReal(pause, var::room_speed, speed);
            // The stick is pushed before the pause begins, so it is already held in the pause's
            // first step.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
            CallNamed(pause, "gamepad_set_vibration", 0, 0.75, 0.5);
            const GamepadRecord* record = Gamepad_Get(0);
            if (!record) return game.Check(false, "pad 0's record");
            // 0.75 and 0.5 are exact in a float, so plain equality works. The same record is read
            // again after the pausing frame.
            game.Check(record->VibrationLeft() == 0.75f && record->VibrationRight() == 0.5f, what + "pad 0 rumbles");
            CallNamed(pause, "keyboard_key_press", kVkEscape);
            // Exactly one frame runs, making this step 1 of the pause; the cover is then at 1/60
            // for speed 120 and 1/15 for speed 30.
            game.RunFrames(1);
            CallNamed(pause, "keyboard_key_release", kVkEscape);
            game.CheckEqual(Global_Real(global::vita), 1.0, what + "paused");
            game.Check(record->VibrationLeft() == 0.0f && record->VibrationRight() == 0.0f, what + "the pause stops the rumble");
            game.CheckNear(Var(pause, slot::alpha), 1.0 / (speed * 0.5), 1e-12, what + "the cover's first step");
            game.Check(CallNamed(pause, "instance_exists", obj::obj_bgCircles).True(), what + "the circles stay active");
            // instance_exists does not find deactivated instances, which is how a frozen object is
            // told from a running one.
            game.Check(!CallNamed(pause, "instance_exists", obj::obj_level_controller).True(), what + "the level stands still");
            // Counting starts at 2 because the pausing frame was step 1. Three moves take the
            // highlight from 0 to 3.
            game.CheckEqual(menu_test::StepsChanged(game, pause, slot::current_pos, 2, 34), std::string("11 22 33 "), what + "the stick held down");
            game.CheckEqual(Var(pause, slot::current_pos), 3.0, what + "on the last line");
            // The stick is centred for a step first, so the next move can only be the key's. That
            // comes in step 36, three steps after the last move and well short of the wait.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
            game.RunFrames(1);
            CallNamed(pause, "keyboard_key_press", kVkDown);
            game.RunFrames(1);
            CallNamed(pause, "keyboard_key_release", kVkDown);
            game.CheckEqual(Var(pause, slot::current_pos), 0.0, what + "an arrow key at once, from the last line to the first");
            game.RunFrames(1);
            // The pause must end here, since the next round's Escape has to start a new one.
            Tap(game, pause, kVkEscape);
            game.CheckEqual(Global_Real(global::vita), 0.0, what + "resumed");
            game.RunFrames(1);
        }
        SDL_JoystickClose(pad);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
