// The ripple controller (the settings and running time of one ripple drawn through the ripple
// shader by the text that owns it), the empty obj_player_ripple, the screen-shake script and the
// scripts that pass a colour to a shader uniform as normalised floats.
#include "core/value_operators.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

// The uniform lookups in this file all go through this index, so it has to stay equal to the
// shader's place among the game's shader assets.
constexpr int32_t kRippleShader = 8;   // shd_ripple
constexpr double kWhite = 16777215;

// Create asks for each handle once by the uniform's name and keeps it on the instance, so a draw
// can use the stored handle without another lookup by text.
double Uniform(GameCode& code, const char* name) { return code.Call(fn::shader_get_uniform, kRippleShader, name).Real(); }

}  // namespace

void ksl_Script_screenshake(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_screenshake");
    code.Line(1);
    // The new instance sits at the room's origin and its id is dropped. Nothing checks for one
    // that already exists, so two calls make two instances.
    code.Call(fn::instance_create, 0, 0, game_object::obj_screenShake);
}

// shader_set_uniform_color(handle, colour, alpha)
void ksl_Script_shader_set_uniform_color(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_shader_set_uniform_color");
    code.Line(1);
    // Each component from 0 to 255 is divided down to the range 0 to 1, so a red of 51 is passed
    // as 0.2. The alpha is not divided and must already be in the shader's scale.
    const double red = code.Call(fn::color_get_red, *argument[1]).Real() / 255.0;
    const double green = code.Call(fn::color_get_green, *argument[1]).Real() / 255.0;
    const double blue = code.Call(fn::color_get_blue, *argument[1]).Real() / 255.0;
    code.Line(2);
    // Uniforms are set on the shader in use, so the caller has to select its shader before running
    // this script.
    code.Call(fn::shader_set_uniform_f, *argument[0], red, green, blue, *argument[2]);
}

// shader_set_uniform_rgba(handle, red, green, blue, alpha): channels 0 to 255, the alpha as given.
void ksl_Script_shader_set_uniform_rgba(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_shader_set_uniform_rgba");
    code.Line(1);
    code.Call(fn::shader_set_uniform_f, *argument[0], Cell_Real(*argument[1]) / 255.0, Cell_Real(*argument[2]) / 255.0,
              Cell_Real(*argument[3]) / 255.0, *argument[4]);
}

void ksl_Object_obj_controller_ripple_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_controller_ripple_Create_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Line(2);
    code.Set(slot::uni_time, Uniform(code, "time"));
    code.Set(slot::var_time_var, 0.0);
    code.Line(3);
    code.Set(slot::uni_mouse_pos, Uniform(code, "mouse_pos"));
    // This centre lasts until the first Draw_64, which replaces it with the middle of the window.
    code.Set(slot::var_mouse_pos_x, code.BuiltinReal(var::x));
    code.Set(slot::var_mouse_pos_y, code.BuiltinReal(var::y));
    code.Line(4);
    code.Set(slot::uni_resolution, Uniform(code, "resolution"));
    // The size of view 0 is read once here; the events below do not follow a later change of the
    // view.
    code.Set(slot::var_resolution_x, code.BuiltinReal(var::view_wview, Element(0)));
    code.Set(slot::var_resolution_y, code.BuiltinReal(var::view_hview, Element(0)));
    code.Line(5);
    code.Set(slot::uni_wave_amount, Uniform(code, "wave_amount"));
    code.Set(slot::var_wave_amount, Random(code, 32, 45));
    code.Line(6);
    code.Set(slot::uni_wave_distortion, Uniform(code, "wave_distortion"));
    code.Set(slot::var_wave_distortion, Random(code, 200, 240));
    code.Line(7);
    code.Set(slot::uni_wave_speed, Uniform(code, "wave_speed"));
    {
        // The speed lies in -3 to -2 or in 2 to 3, so a ripple runs either way but never near
        // standstill. Two statements fix the order of the random draws, which C++ leaves open
        // between the arguments of one call.
        const HeldValue slower = code.Call(fn::random_range, -3, -2);
        const HeldValue faster = code.Call(fn::random_range, 2, 3);
        code.Set(slot::var_wave_speed, code.Call(fn::choose, slower, faster).value);
    }
    code.Line(8);
    code.Set(slot::uni_alpha, Uniform(code, "alpha"));
    // The ripple starts fully transparent, and neither Step nor Draw_64 changes this value.
    code.Set(slot::var_alpha, 0.0);
    code.Line(9);
    code.Set(slot::shader_enabled, 1.0);
    code.Set(slot::full_screen_effect, 1.0);
}

void ksl_Object_obj_controller_ripple_Destroy_0(CInstance*, CInstance*) {}

void ksl_Object_obj_controller_ripple_Step_0(CInstance*, CInstance*) {}

// Draws nothing itself: it moves the clock on by 0.04 per run, so 25 runs add 1.0, and puts the
// centre at half the window size, for example 640 for a width of 1280.
void ksl_Object_obj_controller_ripple_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_controller_ripple_Draw_64");
    code.Line(1);
    ScriptValue& time = code.Var(slot::var_time_var);
    HeldValue later;
    ScriptValue_Add_VD(later.value, time, 0.04);
    Cell_Set(time, later.value);
    code.Line(2);
    code.Set(slot::var_mouse_pos_x, Global_Real(global::game_window_width) * 0.5);
    code.Set(slot::var_mouse_pos_y, Global_Real(global::game_window_height) * 0.5);
}

void ksl_Object_obj_player_ripple_Create_0(CInstance*, CInstance*) {}

// Empty: nothing is drawn for it.
void ksl_Object_obj_player_ripple_Draw_0(CInstance*, CInstance*) {}
