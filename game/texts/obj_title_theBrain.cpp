// The brain level's title card: its sprite rendered once into a window-size surface, drawn each
// frame over the whole window through the ripple shader; outside English a dark band with the
// translated title lies across the lower part of the window.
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

}  // namespace

void ksl_Object_obj_title_theBrain_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_theBrain_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Create makes the surface but renders nothing into it. The drawn flag at 0 tells the first
    // Draw_64 to do that.
    code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width),
                                   Global_Cell(global::game_window_height)).value);
    code.Line(3);
    code.Set(slot::drawn, 0.0);
    code.Line(4);
    const double con = code.Real(slot::con);
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 80, 100).value);
    Target_SetReal(con, slot::var_wave_distortion, 200);
    // Both limits are negative, so the wave runs in one direction and only its pace varies.
    Target_Set(con, slot::var_wave_speed, code.Call(fn::random_range, -2.5, -1.3).value);
    code.Line(5);
    code.Set(slot::text_active, 0.0);
    // In English text_active stays 0 and Draw_64 leaves out the band with the translated title.
    if (!English()) code.Set(slot::text_active, 1.0);
}

void ksl_Object_obj_title_theBrain_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_theBrain_Destroy_0");
    code.Line(1);
    // The engine does not free a surface together with the instance that made it, so it is
    // released here. The test is needed because a surface can disappear by itself.
    if (code.Call(fn::surface_exists, code.Var(slot::surf)).True()) code.Call(fn::surface_free, code.Var(slot::surf));
}

// This event and Draw_73 are empty so that neither default nor inherited drawing shows; the card
// is drawn in Draw_64, on the GUI layer.
void ksl_Object_obj_title_theBrain_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_theBrain_Draw_0");
}

void ksl_Object_obj_title_theBrain_Draw_73(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_theBrain_Draw_73");
}

void ksl_Object_obj_title_theBrain_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_theBrain_Draw_64");
    const ScriptValue& windowWidth = Global_Cell(global::game_window_width);
    const ScriptValue& windowHeight = Global_Cell(global::game_window_height);
    code.Line(1);
    // Surfaces live in video memory and may be lost, for example when the window is minimised. A
    // new one has no picture yet, so drawn goes back to 0 to have it rendered again below.
    if (!code.Call(fn::surface_exists, code.Var(slot::surf)).True()) {
        code.Set(slot::surf, code.Call(fn::surface_create, windowWidth, windowHeight).value);
        code.Set(slot::drawn, 0.0);
    }
    code.Line(2);
    if (!code.True(slot::drawn)) {
        code.Call(fn::surface_set_target, code.Var(slot::surf));
        code.Line(3);
        // A fresh surface has undefined contents. Black is chosen to suit the additive drawing
        // below, where it adds nothing and just the sprite shows.
        code.Call(fn::draw_clear, c_black);
        code.Line(4);
        // The position comes from the window and the scale from view 0: a 1920 x 1080 view gives a
        // scale of 0.66, a view half that size 0.33.
        code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, Cell_Real(windowWidth) * 0.5, 150,
                  0.66 * code.BuiltinReal(var::view_wview, Element(0)) / 1920,
                  0.66 * code.BuiltinReal(var::view_hview, Element(0)) / 1080, 0, c_white, 1);
        code.Line(5);
        code.Set(slot::drawn, 1.0);
        code.Line(6);
        // Without this, everything drawn afterwards would go into the surface instead of to the
        // screen.
        code.Call(fn::surface_reset_target);
    }
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Line(8);
    code.Call(fn::shader_set, shd_ripple);
    // Comes after shader_set, because uniforms apply to the shader in use.
    SetRippleUniforms(code, code.Real(slot::con), code.Real(slot::alpha));
    code.Line(9);
    // The surface already has the window's size, so it goes to the corner at scale 1. The fade is
    // applied here, which is why the stored picture can stay at full alpha.
    code.Call(fn::draw_surface_ext, code.Var(slot::surf), 0, 0, 1, 1, 0, c_white, code.Var(slot::alpha));
    code.Line(10);
    code.Call(fn::shader_reset);
    code.Line(11);
    if (code.True(slot::text_active)) {
        // The band needs normal blending: black drawn with bm_add would leave the picture
        // unchanged.
        code.Call(fn::draw_set_blend_mode, bm_normal);
        code.Line(12);
        code.Set(slot::width, windowWidth);
        code.Set(slot::height, windowHeight);
        code.Line(13);
        const double height = code.Real(slot::height);
        // The band has half the title's alpha, so it is at most a half-transparent shade and fades
        // along with the card.
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha) * 0.5);
        code.Call(fn::draw_set_colour, c_black);
        code.Line(14);
        // In a window 1080 high the band runs from about 886 to 940, and the text below starts at
        // about 896, aligned by its top edge.
        code.Call(fn::draw_rectangle, 0, height * 0.82, windowWidth, height * 0.87, false);
        code.Line(15);
        code.Call(fn::draw_set_font, Languages(slot::font_22));
        code.Call(fn::draw_set_colour, c_white);
        // The text returns to the full alpha after the halved one used for the band.
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_set_valign, fa_top);
        code.Line(16);
        code.Call(fn::draw_text_transformed, Cell_Real(windowWidth) * 0.5, height * 0.83,
                  Languages(slot::chapter_title_text_0 + 6), code.Real(slot::width) / 1920, height / 1080, 0);
    }
    code.Line(17);
    // The event ends with additive blending in force, whether or not the band was drawn.
    code.Call(fn::draw_set_blend_mode, bm_add);
}
