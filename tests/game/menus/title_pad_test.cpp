// The title's cursor with a gamepad: a held stick or d-pad moves it in the 13th step and every 13
// after (the wait is a fifth of a second, a hair above 12 steps), and a stick and an arrow key in
// one step move it once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Text;
using menu_test::Var;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkDown = 40;

TEST(TitlePad, AHeldStickOrDpadMovesEveryThirteenStepsAndStickAndKeyMoveOnce)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        CInstance* title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "the title controller exists");
        SDL_Joystick* pad = menu_test::AttachPad(game, title);
        if (!pad) return;
        game.RunFrames(25);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title shows");

        const auto held = [&](bool dpad, bool on) {
            if (dpad) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, on ? 1 : 0);
            else SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, on ? 30000 : 0);
        };
        for (const bool dpad : {false, true}) {
            const std::string what = dpad ? "the d-pad held down" : "the stick held down";
            Cell_Set(Self_Cell(title, slot::count), 0.0);
            held(dpad, true);
            game.CheckEqual(menu_test::StepsChanged(game, title, slot::posNum, 1, 39), std::string("13 26 39 "), what);
            held(dpad, false);
            game.RunFrames(1);
        }

        // The stick and the arrow key in one step, the wait long over: one move.
        game.RunFrames(13);
        const double before = Var(title, slot::posNum);
        held(false, true);
        CallNamed(title, "keyboard_key_press", kVkDown);
        game.RunFrames(1);
        held(false, false);
        CallNamed(title, "keyboard_key_release", kVkDown);
        const double moved = Var(title, slot::posNum) - before;
        game.Check(moved == 1 || moved == -2, "stick and key in one step move once: " + std::to_string(moved));
        game.RunFrames(1);
        SDL_JoystickClose(pad);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
