/*
 * Steps the game until the continue line is visible enough, waits out the reaction time, then
 * sends one key press and release through the game's own keyboard functions. Seconds become frames
 * through room_speed, read once at the start.
 */
#include "prompt_keys.h"

#include <algorithm>
#include <cmath>

#include "autoplayer_kit.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"

namespace prompt_keys {

namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;

constexpr int32_t kVkEnter = menu_input::vk_enter;
// The continue line is seen once it is drawn at this alpha.
constexpr double kLineSeen = 0.25;
// A key pressed and let go again: a tenth of a second down.
constexpr double kPressSeconds = 0.1;

bool ContinueLineDrawn(game_test::GameChild& game)
{
    CInstance* prompt = game.Find(obj::obj_pressA);
    return prompt && Builtin_Real(prompt, var::visible) > 0.5 && Self_Real(prompt, slot::continue_alpha) >= kLineSeen;
}

}  // namespace

bool ContinueWhenAsked(game_test::GameChild& game, double reactionSeconds, int frameBound)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return false;
    const double speed = Builtin_Real(any, var::room_speed);
    int frame = 0;
    // The check comes before each step, so a line already drawn costs no frame. A line first drawn
    // by the last allowed frame still counts as a time-out.
    for (; frame < frameBound && !ContinueLineDrawn(game); ++frame) game.RunFrames(1);
    if (frame >= frameBound) return false;
    game.RunFrames(int(std::lround(reactionSeconds * speed)));
    autoplayer_kit::Call(any, "keyboard_key_press", kVkEnter);
    // At least one frame must run with the key down; at a room speed of 60 the press lasts 6.
    game.RunFrames(std::max(1, int(std::lround(kPressSeconds * speed))));
    autoplayer_kit::Call(any, "keyboard_key_release", kVkEnter);
    game.RunFrames(1);
    return true;
}

}  // namespace prompt_keys
