// The parent of the drawn texts: a fade driven by the game state, a one-shot string sound half a
// second in, and a draw of either the sprite through the ripple shader or a line of text in the
// current language's font. Setting fade_out ends it, together with its ripple controller.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/text_kit.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace snd = game_sound;
using namespace text_kit;

}  // namespace

void ksl_Object_obj_drawnText_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_parent_Create_0");
    const double speed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    // Holds the fade-in back until alarm 0 sets it, half a second later.
    code.Set(slot::active, 0.0);
    code.Set(slot::alpha, 0.0);
    // Three seconds from 0 to 1: 1/180 per step at 60 steps a second. It has to stay smaller than
    // fade_out_increment, because the step event can apply both in the same step.
    code.Set(slot::alpha_grow, 1.0 / (speed * 3));
    code.Set(slot::alpha_goal, 1.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, speed * 0.5, Element(0));
    code.Line(3);
    code.Set(slot::fade_out, 0.0);
    code.Set(slot::fade_out_increment, 1.0 / (speed * 0.5));
    code.Set(slot::sound, 1.0);
    code.Set(slot::text_active, 0.0);
    code.Set(slot::text, "blah");
    code.Line(4);
    // This instance owns the ripple controller: con holds its id, the draw events read it for the
    // uniforms, and the step event destroys it at the end.
    code.Set(slot::con, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y),
                                  game_object::obj_controller_ripple).value);
    code.Line(5);
    const double con = code.Real(slot::con);
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 29, 45).value);
    Target_SetReal(con, slot::var_wave_distortion, 400);
    // The choice between a negative and a positive range gives a wave in either direction that is
    // never slower than 1.3.
    const HeldValue backward = code.Call(fn::random_range, -2.2, -1.3);
    const HeldValue forward = code.Call(fn::random_range, 1.3, 2.2);
    Target_Set(con, slot::var_wave_speed, code.Call(fn::choose, backward, forward).value);
}

void ksl_Object_obj_drawnText_parent_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_parent_Alarm_0");
    code.Line(1);
    // The flag is read when the alarm fires, not at creation, so a derived object can still clear
    // it after the inherited create event.
    if (code.True(slot::sound)) {
        const HeldValue sound = code.Call(fn::choose, snd::snd_string1_1, snd::snd_string1_2, snd::snd_string1_3,
                                          snd::snd_string1_4, snd::snd_string1_5, snd::snd_string1_6,
                                          snd::snd_string1_7);
        code.Set(slot::audio, code.Call(fn::audio_play_sound, sound, 100, false).value);
    }
    code.Line(2);
    // Set whether or not a sound was played; from now on the step event lets alpha grow.
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_drawnText_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_parent_Step_0");
    code.Line(1);
    if (Cell_TextIs(Global_Cell(global::gameState), "active")) {
        code.Line(2);
        // Alpha is tested before it grows, so it may pass alpha_goal by less than one alpha_grow.
        if (Real_Equal(code.Real(slot::active), 1.0) && Real_Less(code.Real(slot::alpha), code.Real(slot::alpha_goal)))
            code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alpha_grow));
    } else {
        code.Line(3);
        // Outside active play the text fades away, but active stays set, so it fades in again when
        // play resumes.
        if (Real_Above(code.Real(slot::alpha), 0.0))
            code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::fade_out_increment));
    }
    code.Line(4);
    // This part runs in addition to the fade above. With the defaults at 60 steps a second, a text
    // below its goal gains 1/180 and loses 1/30 in one step, a net loss of 1/36. Outside active
    // play both parts subtract, and it vanishes twice as fast.
    if (!code.True(slot::fade_out)) return;
    code.Line(5);
    if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::fade_out_increment));
        return;
    }
    code.Line(6);
    // The controller goes first, while con can still be read. Inside the block the code acts for
    // the controller, so instance_destroy removes that one; after the block the same call removes
    // this instance.
    for (WithBlock with(int32_t(code.Real(slot::con)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
    code.Line(7);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_drawnText_parent_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_parent_Draw_0");
    code.Line(1);
    // A line of text is drawn without the ripple shader, and the return below keeps the sprite
    // from being drawn as well.
    if (code.True(slot::text_active)) {
        code.Line(2);
        code.Call(fn::draw_set_blend_mode, bm_add);
        code.Line(3);
        code.Call(fn::draw_set_font, Languages(slot::font_42));
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_set_valign, fa_middle);
        code.Line(4);
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player2Color));
        // draw_text_transformed takes no alpha of its own, so the fade has to be set as drawing
        // state.
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Line(5);
        // Centred across the room and not at the instance's x. The scale is 1 for a 1920 x 1080
        // view and 2/3 for one of 1280 x 720.
        code.Call(fn::draw_text_transformed, code.BuiltinReal(var::room_width) * 0.5, code.Builtin(var::y),
                  code.Var(slot::text), code.BuiltinReal(var::view_wview, Element(0)) / 1920,
                  code.BuiltinReal(var::view_hview, Element(0)) / 1080, 0);
        code.Line(6);
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
        return;
    }
    code.Line(7);
    code.Call(fn::shader_set, shd_ripple);
    code.Line(8);
    // Needs ksl's ripple shader to be set already, and the controller in con to exist still.
    SetRippleUniforms(code, code.Real(slot::con), code.Real(slot::alpha));
    code.Line(9);
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, code.Builtin(var::x), code.Builtin(var::y),
              0.66 * code.BuiltinReal(var::view_wview, Element(0)) / 1920,
              0.66 * code.BuiltinReal(var::view_hview, Element(0)) / 1080, 0, c_white, code.Var(slot::alpha));
    code.Line(10);
    code.Call(fn::shader_reset);
}

void ksl_Object_obj_drawnText_parent_Draw_73(CInstance* self, CInstance* other)
{
    // Left empty because Draw_0 has already drawn the text. Objects such as obj_drawn_square do
    // the reverse, with an empty Draw_0 and their drawing in this event.
    GameCode code(self, other, "ksl_Object_obj_drawnText_parent_Draw_73");
}
