// The ripple shader's uniforms as the drawn texts give them from their controller.
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"

namespace text_kit {

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;

// Copies values to the shader by pairs of variables on the controller con: a uni_ variable holds
// the uniform's handle and its var_ partner the value. SetUniform sends one such value, SetWaves
// the group both public functions share, and these two differ only in where the ripple's centre
// comes from. The caller must have set the ripple shader beforehand, and nothing here sets or
// resets it.
void SetUniform(GameCode& code, double con, int32_t handle, double value)
{
    code.Call(fn::shader_set_uniform_f, Target_Get(con, handle), value);
}

void SetWaves(GameCode& code, double con, double alpha)
{
    // The resolution is read from the globals at each call, not from the controller, so it follows
    // the present window size.
    code.Call(fn::shader_set_uniform_f, Target_Get(con, slot::uni_resolution), Global_Cell(global::game_window_width),
              Global_Cell(global::game_window_height));
    SetUniform(code, con, slot::uni_wave_amount, Target_Real(con, slot::var_wave_amount));
    SetUniform(code, con, slot::uni_wave_distortion, Target_Real(con, slot::var_wave_distortion));
    SetUniform(code, con, slot::uni_wave_speed, Target_Real(con, slot::var_wave_speed));
    SetUniform(code, con, slot::uni_alpha, alpha);
}

}  // namespace

void SetRippleUniforms(GameCode& code, double con, double alpha)
{
    SetUniform(code, con, slot::uni_time, Target_Real(con, slot::var_time_var));
    SetWaves(code, con, alpha);
    // Half the window on each axis: 1920 by 1080 gives 960, 540.
    code.Call(fn::shader_set_uniform_f, Target_Get(con, slot::uni_mouse_pos),
              Global_Real(global::game_window_width) * 0.5, Global_Real(global::game_window_height) * 0.5);
}

void SetRippleUniformsWithCentre(GameCode& code, double con, double alpha)
{
    SetUniform(code, con, slot::uni_time, Target_Real(con, slot::var_time_var));
    code.Call(fn::shader_set_uniform_f, Target_Get(con, slot::uni_mouse_pos), Target_Get(con, slot::var_mouse_pos_x),
              Target_Get(con, slot::var_mouse_pos_y));
    SetWaves(code, con, alpha);
}

}  // namespace text_kit
