#pragma once
// Input codes and helpers the menus share: gamepad 0 and the keyboard, read through the game's
// built-in rows.
#include <cstdint>

#include "core/value_convert.h"
#include "game/foundation/game_calls.h"

namespace menu_input {

constexpr int32_t vk_enter = 13;
constexpr int32_t vk_escape = 27;
constexpr int32_t vk_left = 37;
constexpr int32_t vk_up = 38;
constexpr int32_t vk_right = 39;
constexpr int32_t vk_down = 40;
constexpr int32_t gp_face1 = 32769;
constexpr int32_t gp_face2 = 32770;
constexpr int32_t gp_select = 32777;
constexpr int32_t gp_start = 32778;
constexpr int32_t gp_padu = 32781;
constexpr int32_t gp_padd = 32782;
constexpr int32_t gp_padl = 32783;
constexpr int32_t gp_padr = 32784;
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;

constexpr double os_psvita = 12.0;
constexpr double os_ps4 = 14.0;

constexpr int32_t fa_left = 0;
constexpr int32_t fa_top = 0;
constexpr int32_t fa_center = 1;
constexpr int32_t fa_right = 2;
constexpr int32_t bm_normal = 0;
constexpr int32_t bm_add = 1;
constexpr int32_t bm_src_colour = 3;
constexpr int32_t bm_src_alpha_sat = 11;
constexpr double c_white = 16777215.0;
constexpr double c_black = 0.0;

inline bool KeyPressed(GameCode& code, int32_t key)
{
    return code.Call(game_function::keyboard_check_pressed, key).True();
}
inline bool PadPressed(GameCode& code, int32_t button)
{
    return code.Call(game_function::gamepad_button_check_pressed, 0, button).True();
}
inline bool PadHeld(GameCode& code, int32_t button)
{
    return code.Call(game_function::gamepad_button_check, 0, button).True();
}
inline double StickVertical(GameCode& code)
{
    return code.Call(game_function::gamepad_axis_value, 0, gp_axislv).Real();
}
inline double StickHorizontal(GameCode& code)
{
    return code.Call(game_function::gamepad_axis_value, 0, gp_axislh).Real();
}
// A flag the menus keep as a number: set when it truncates to 1 or more.
inline bool Integral(GameCode& code, int32_t variable) { return Real_TruncateToInt32(code.Real(variable)) >= 1; }
// value + step within [0, count): the next index from the last is 0, the previous from 0 the last.
inline double Wrapped(double value, double step, double count)
{
    if (step > 0) return Real_Less(value, count - 1.0) ? value + 1.0 : 0.0;
    return Real_Above(value, 0.0) ? value - 1.0 : count - 1.0;
}
inline void SetAlarm(GameCode& code, int32_t alarm, double steps)
{
    code.SetBuiltin(game_variable::alarm, steps, Element(alarm));
}
inline double RoomSpeed(GameCode& code) { return code.BuiltinReal(game_variable::room_speed); }
inline void PlaySound(GameCode& code, int32_t sound, int32_t priority)
{
    code.Call(game_function::audio_play_sound, sound, priority, false);
}

}  // namespace menu_input
