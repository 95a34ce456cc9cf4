// The options menu with a gamepad: a held stick moves the cursor first in the 11th step and then
// every 11 steps, a d-pad press moves it at once while an arrow key waits for the timed gate, and
// a stick pushed onto "res" changes the resolution once per push, the window waiting for the menu
// to close. On a console the four items wrap.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
using menu_test::Tap;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkDown = 40;

TEST(OptionsPad, TheStickIsPacedTheDpadIsNotAndResolutionChangesOncePerPush)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        auto [title, options] = menu_test::FindTitleMenus(game);
        if (!title) return;
        SDL_Joystick* pad = menu_test::AttachPad(game, title);
        if (!pad) return;
        game.RunFrames(45);
        Tap(game, title, kVkDown);
        Tap(game, title, kVkEnter);
        if (!menu_test::OpensWithin40(game, options, "the options menu opens")) return;

        // The stick held down, from a fresh gate.
        Cell_Set(Self_Cell(options, slot::current_pos), 1.0);
        Cell_Set(Self_Cell(options, slot::counter), 0.0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
        game.CheckEqual(menu_test::StepsChanged(game, options, slot::current_pos, 1, 33), std::string("11 22 33 "), "the stick held down");
        game.CheckEqual(Var(options, slot::current_pos), 4.0, "three items down");
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        game.RunFrames(1);

        // Right after a move the gate is shut: the arrow key waits, the d-pad does not.
        const struct {
            bool dpad;
            double counter;   // before the step of the press
            double moved;
        } presses[] = {{true, 0, 1}, {false, 0, 0}, {false, 10, 1}, {true, 3, 1}};
        for (const auto& press : presses) {
            const std::string what = std::string(press.dpad ? "d-pad" : "arrow key") + " at counter " +
                                     std::to_string(int(press.counter)) + ": ";
            Cell_Set(Self_Cell(options, slot::counter), press.counter);
            const double before = Var(options, slot::current_pos);
            if (press.dpad) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
            else CallNamed(options, "keyboard_key_press", kVkDown);
            game.RunFrames(1);
            if (press.dpad) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
            else CallNamed(options, "keyboard_key_release", kVkDown);
            game.CheckEqual(Var(options, slot::current_pos) - before, press.moved, what + "moves");
            game.RunFrames(1);
        }

        // "res": each push of the stick to the right is one step, however long it is held.
        Cell_Set(Self_Cell(options, slot::current_pos), 0.0);
        Cell_Set(Self_Cell(options, slot::resolution_changed), 0.0);
        const double width = CallNamed(title, "window_get_width").Real();
        Cell_Set(Self_Cell(options, slot::current_res), 2.0);
        const double first = 2.0;
        for (int push = 1; push <= 2; ++push) {
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
            game.RunFrames(20);
            game.CheckEqual(Var(options, slot::current_res), first + push, "push " + std::to_string(push) + ": one step");
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
            game.RunFrames(1);
        }
        game.CheckEqual(Var(options, slot::resolution_changed), 1.0, "the resolution is marked changed");
        game.CheckEqual(Global_Real(global::game_window_width),
                        Cell_ElementReal(Self_Cell(options, slot::res_w), Element(first + 2)), "the width to be");
        game.CheckEqual(CallNamed(title, "window_get_width").Real(), width, "the window waits for the menu to close");
        SDL_JoystickClose(pad);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// On a console the menu holds four items, and the cursor wraps from the fourth to the first and
// back.
TEST(OptionsPad, OnAConsoleTheCursorWrapsAtTheFourthItem)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        auto [title, options] = menu_test::FindTitleMenus(game);
        if (!title) return;
        const level_road::PlatformAs console(14);
        game.RunFrames(45);   // the menu's alarm 0 sets it up again, now for the console
        game.CheckEqual(Var(options, slot::max_pos), 4.0, "four items");
        Tap(game, title, kVkDown);
        Tap(game, title, kVkEnter);
        if (!menu_test::OpensWithin40(game, options, "the options menu opens")) return;
        std::string seen;
        for (int move = 0; move < 4; ++move) {
            game.RunFrames(11);
            Tap(game, options, kVkDown);
            seen += std::to_string(int(Var(options, slot::current_pos))) + " ";
        }
        game.CheckEqual(seen, std::string("1 2 3 0 "), "down through the items and round");
        game.RunFrames(11);
        Tap(game, options, kVkUp);
        game.CheckEqual(Var(options, slot::current_pos), 3.0, "up from the first to the fourth");
        game.CheckEqual(game_test::ValueText(Cell_Element(Self_Cell(options, slot::pos), Element(3))), menu_test::Quoted("credits"),
                        "the fourth item");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
