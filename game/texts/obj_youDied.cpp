// The death screen: the try-again picture fades in over the level through the ripple shader (a
// triangle in the new-age levels, the word "tryagain" in rooster) and falls away quickly while the
// level controller restarts.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

// Runs a death screen whose opacity is worked out in Step and used in the GUI draw. Creation
// stores the window size and makes the ripple controller, whose id in con is the source of the
// shader's values later on. Step moves alpha up or down and copies it to image_alpha, which both
// the picture and the ripple uniforms take. The GUI draw then picks one of three drawings by room
// and by the new_age flag, and ends by restoring the global blend mode.
void SetUniforms(GameCode& code)
{
    SetRippleUniforms(code, code.Real(slot::con), code.BuiltinReal(var::image_alpha));
}

}  // namespace

void ksl_Object_obj_youDied_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_youDied_Create_0");
    code.Line(1);
    code.Set(slot::width, Global_Cell(global::game_window_width));
    code.Set(slot::height, Global_Cell(global::game_window_height));
    code.SetBuiltin(var::x, code.Real(slot::width) / 2);
    code.SetBuiltin(var::y, code.Real(slot::height) / 2);
    code.Line(2);
    // Starting below zero delays the picture: at 0.016 a step, alpha first passes 0 on step 32
    // (0.012) and reaches 1.004 on step 94, where the rise stops.
    code.Set(slot::alpha, -0.5);
    code.SetBuiltin(var::image_alpha, 0);
    code.Line(3);
    code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), game_object::obj_level_complete_controller);
    code.Line(4);
    code.Set(slot::con, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y),
                                  game_object::obj_controller_ripple).value);
}

void ksl_Object_obj_youDied_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_youDied_Step_0");
    code.Line(1);
    // A restart is tested first, so it wins over the fade-in. From 1.004 the picture is gone in
    // five steps (1.004 - 5 * 0.21 = -0.046), and alpha goes on falling while the restart lasts.
    if (Target_Get(game_object::obj_level_controller, slot::restarting).True())
        code.Set(slot::alpha, code.Real(slot::alpha) - 0.21);
    else if (Real_Less(code.Real(slot::alpha), 1.0))
        code.Set(slot::alpha, code.Real(slot::alpha) + 0.016);
    code.Line(2);
    code.SetBuiltin(var::image_alpha, code.Real(slot::alpha));
    code.Line(3);
    // Any current view other than 0 is treated as view 1. The position becomes that view's middle,
    // and only the rooster text uses it; the pictures are placed from the stored window size.
    const int32_t view = Real_IsZero(code.BuiltinReal(var::view_current)) ? 0 : 1;
    code.SetBuiltin(var::x, code.BuiltinReal(var::view_xview, Element(view)) +
                                code.BuiltinReal(var::view_wview, Element(view)) / 2);
    code.SetBuiltin(var::y, code.BuiltinReal(var::view_yview, Element(view)) +
                                code.BuiltinReal(var::view_hview, Element(view)) / 2);
}

void ksl_Object_obj_youDied_Draw_0(CInstance* self, CInstance* other)
{
    // The event is empty on purpose of effect: having a Draw event stops GameMaker's default
    // sprite drawing, so the picture appears only in the GUI draw below.
    GameCode code(self, other, "ksl_Object_obj_youDied_Draw_0");
}

void ksl_Object_obj_youDied_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_youDied_Draw_64");
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    code.Line(1);
    const double roomType = Global_Real(global::room_type);
    // A fractional room type such as 2.5 truncates to 2, fails the comparison and becomes -1,
    // which matches neither list and leaves the blend mode as it was.
    const bool whole = Real_Equal(roomType, double(int64_t(roomType)));
    const int64_t type = whole ? int64_t(roomType) : -1;
    if (type == 0 || type == 5 || type == 8)
        code.Call(fn::draw_set_blend_mode, bm_add);
    else if (type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 7 || type == 9)
        code.Call(fn::draw_set_blend_mode, bm_subtract);
    code.Line(2);
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) {
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_text, code.Builtin(var::x), code.Builtin(var::y), "tryagain");
    } else if (Cell_True(Global_Cell(global::new_age))) {
        code.Line(3);
        code.Call(fn::draw_set_blend_mode, bm_add);
        code.Call(fn::shader_set, shd_ripple);
        // The uniforms go in after shader_set because they apply to the shader in force at that
        // moment.
        SetUniforms(code);
        code.Line(4);
        code.Call(fn::draw_sprite_ext, game_sprite::spr_drawn_triangle, 0, width / 2, height / 2, width / 1920 * 0.5,
                  height / 1080 * 0.5, 0, c_white, code.Builtin(var::image_alpha));
        code.Line(5);
        code.Call(fn::shader_reset);
    } else {
        code.Line(6);
        code.Call(fn::shader_set, shd_ripple);
        SetUniforms(code);
        code.Line(7);
        // The shift of 100 pixels belongs to a 1920-wide window and scales with it: at 960 it is
        // 100 / 2 = 50, and the picture is drawn at half size.
        code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, width / 2 + 100 / (1920 / width), height / 2,
                  width / 1920, height / 1080, 0, c_white, code.Builtin(var::image_alpha));
        code.Line(8);
        code.Call(fn::shader_reset);
    }
    code.Line(9);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
