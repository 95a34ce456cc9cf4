// The drawn shapes: the square and the triangle appear when the level reaches their wall group
// and fade away again, the checkboxes fade in to half opacity and stay, each drawn in the draw end
// event through the ripple shader; the two ticks sound when made; the hard-mode picture is inert.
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
namespace snd = game_sound;
using namespace text_kit;

// The square's and the triangle's step: the wall group starts them once, with their fade-out
// alarm, before the inherited fade.
void TriggerStep(CInstance* self, CInstance* other, const char* entry, double group, double seconds)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // The active flag is a latch: the test and the assignment below let alarm 1 be armed a single
    // time. Without it the alarm would be reset in each step in which wall_controller still equals
    // group, and would not run down until the level moved on.
    if (Real_Equal(Target_Real(game_object::obj_level_controller, slot::wall_controller), group) &&
        !code.True(slot::active)) {
        code.Line(2);
        code.Set(slot::active, 1.0);
        // Alarms count steps, so seconds are multiplied by room_speed: at 60 steps a second the
        // square's 2.5 becomes 150 steps.
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * seconds, Element(1));
    }
    code.Line(3);
    // Runs in each step, triggered or not. Because it comes last, the inherited step already sees
    // active set in the step that triggers it.
    code.Call(fn::event_inherited);
}

// The checkboxes' and the triangle's draw end: additive, scaled by view 0 against 1920 x 1080.
void DrawScaled(CInstance* self, CInstance* other, const char* entry, double k)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // Blend mode and shader are drawing state shared with whatever is drawn next, so both have to
    // be put back before the function ends.
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Line(2);
    code.Call(fn::shader_set, shd_ripple);
    // Uniforms go to the shader that is currently set, so this must stay between shader_set and
    // the draw.
    SetRippleUniforms(code, code.Real(slot::con), code.Real(slot::alpha));
    code.Line(3);
    // Each axis is scaled on its own, so the picture keeps its share of the view. With k = 0.66
    // and a 1280 x 720 view both factors are 0.44, as 0.66 * 1280 / 1920 and 0.66 * 720 / 1080
    // agree; a view of another shape stretches the sprite.
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, code.Builtin(var::x), code.Builtin(var::y),
              k * code.BuiltinReal(var::view_wview, Element(0)) / 1920,
              k * code.BuiltinReal(var::view_hview, Element(0)) / 1080, 0, c_white, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::shader_reset);
    code.Line(5);
    // Goes back to the blend mode kept in the global slot, which need not be bm_normal.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

// An empty Draw event still has an effect in GameMaker: it replaces the inherited Draw or the
// default sprite drawing. Without it the shapes that draw in the draw end event would be drawn a
// second time here.
void EmptyDraw(CInstance* self, CInstance* other, const char* entry) { GameCode code(self, other, entry); }

void DrawTick(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::draw_set_alpha, 0.2);
    code.Line(2);
    code.Call(fn::draw_self);
}

}  // namespace

void ksl_Object_obj_drawn_square_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_square_Create_0");
    code.Line(1);
    // Has to come first: con is read below but not assigned in this event, and the values set
    // afterwards replace the inherited ones.
    code.Call(fn::event_inherited);
    const double speed = code.BuiltinReal(var::room_speed);
    code.Line(2);
    code.Set(slot::alpha_goal, 0.15);
    // -1 stops an alarm. Alarm 0 of obj_drawnText_parent sets active by itself; left running, it
    // would start the fade without the wall group and make the test in TriggerStep fail, so that
    // alarm 1 was never armed.
    code.SetBuiltin(var::alarm, -1, Element(0));
    code.SetBuiltin(var::alarm, -1, Element(1));
    // At 60 steps a second this is 1/120 per step. While play is active the inherited step still
    // adds alpha_grow, 1/180, whenever alpha is below its goal, so the net loss is 1/360 and
    // fading from 0.15 takes nearly a second.
    code.Set(slot::fade_out_increment, 1 / (speed * 2));
    code.Line(3);
    const double con = code.Real(slot::con);
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 29, 45).value);
    Target_Set(con, slot::var_wave_distortion, code.Call(fn::random_range, 200, 240).value);
    // Drawing one value from each range and then choosing gives a random direction but keeps the
    // speed away from zero. The named locals also fix the order of the random calls, which C++
    // would leave open for nested arguments.
    const HeldValue backward = code.Call(fn::random_range, -1.2, -0.9);
    const HeldValue forward = code.Call(fn::random_range, 0.9, 1.2);
    Target_Set(con, slot::var_wave_speed, code.Call(fn::choose, backward, forward).value);
}

void ksl_Object_obj_drawn_square_Step_0(CInstance* self, CInstance* other)
{
    // Wall group 1; the 2.5 seconds count from the trigger, so they include the fade-in.
    TriggerStep(self, other, "ksl_Object_obj_drawn_square_Step_0", 1, 2.5);
}

void ksl_Object_obj_drawn_square_Draw_0(CInstance* self, CInstance* other)
{
    EmptyDraw(self, other, "ksl_Object_obj_drawn_square_Draw_0");
}

void ksl_Object_obj_drawn_square_Draw_73(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_square_Draw_73");
    code.Line(1);
    code.Call(fn::shader_set, shd_ripple);
    code.Line(2);
    SetRippleUniforms(code, code.Real(slot::con), code.Real(slot::alpha));
    code.Line(3);
    // Unlike DrawScaled, this keeps the sprite at its own size whatever the view measures, and
    // leaves the blend mode as it finds it.
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, code.Builtin(var::x), code.Builtin(var::y), 1, 1,
              0, c_white, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::shader_reset);
}

void ksl_Object_obj_drawn_triangle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_triangle_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    const double speed = code.BuiltinReal(var::room_speed);
    code.Line(2);
    code.Set(slot::alpha_goal, 0.7);
    code.SetBuiltin(var::alarm, -1, Element(0));
    // TriggerStep arms this alarm again once wall group 2 is reached.
    code.SetBuiltin(var::alarm, -1, Element(1));
    // The same increment as the square's, but the fade starts from 0.7, so with the net loss of
    // 1/360 per step at 60 steps a second it lasts about 252 steps.
    code.Set(slot::fade_out_increment, 1 / (speed * 2));
    code.Line(3);
    const double con = code.Real(slot::con);
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 120, 200).value);
    Target_Set(con, slot::var_wave_distortion, code.Call(fn::random_range, 200, 240).value);
    // Exactly -2 or 2: only the direction is random here, not the speed.
    Target_Set(con, slot::var_wave_speed, code.Call(fn::choose, -2, 2).value);
}

void ksl_Object_obj_drawn_triangle_Step_0(CInstance* self, CInstance* other)
{
    TriggerStep(self, other, "ksl_Object_obj_drawn_triangle_Step_0", 2, 3.5);
}

void ksl_Object_obj_drawn_triangle_Draw_0(CInstance* self, CInstance* other)
{
    EmptyDraw(self, other, "ksl_Object_obj_drawn_triangle_Draw_0");
}

void ksl_Object_obj_drawn_triangle_Draw_73(CInstance* self, CInstance* other)
{
    DrawScaled(self, other, "ksl_Object_obj_drawn_triangle_Draw_73", 0.66);
}

void ksl_Object_obj_drawn_checkboxes_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_checkboxes_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Only alarm 1 is stopped, so there is no timed fade-out. Alarm 0 keeps what the inherited
    // event gave it, and the fade-in starts without waiting for a wall group.
    code.SetBuiltin(var::alarm, -1, Element(1));
    code.Line(3);
    code.Set(slot::alpha_goal, 0.5);
    code.Line(4);
    // Moves the instance to the middle of the room, wherever it was placed.
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5);
}

void ksl_Object_obj_drawn_checkboxes_Draw_0(CInstance* self, CInstance* other)
{
    EmptyDraw(self, other, "ksl_Object_obj_drawn_checkboxes_Draw_0");
}

void ksl_Object_obj_drawn_checkboxes_Draw_73(CInstance* self, CInstance* other)
{
    DrawScaled(self, other, "ksl_Object_obj_drawn_checkboxes_Draw_73", 1);
}

void ksl_Object_obj_drawn_check1_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_check1_Create_0");
    code.Line(1);
    // instance_number counts this new instance too, so a result above 1 means that another check1
    // already exists.
    if (Real_Above(code.Call(fn::instance_number, game_object::obj_drawn_check1).Real(), 1.0)) {
        code.Line(2);
        code.Set(slot::audio, code.Call(fn::audio_play_sound, snd::snd_hornet_highG, 10, false).value);
        code.Line(3);
        // Pitch is a factor, so 2 raises the note by an octave. The call needs the handle of the
        // playing sound, which is why audio is stored first.
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 2);
        return;
    }
    code.Line(4);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, snd::snd_hornet_lowG, 10, false).value);
}

void ksl_Object_obj_drawn_check1_Draw_0(CInstance* self, CInstance* other)
{
    DrawTick(self, other, "ksl_Object_obj_drawn_check1_Draw_0");
}

void ksl_Object_obj_drawn_check2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_check2_Create_0");
    code.Line(1);
    // One fixed note at normal pitch, with no count of instances as in check1.
    code.Set(slot::audio, code.Call(fn::audio_play_sound, snd::snd_hornet_highG, 10, false).value);
}

void ksl_Object_obj_drawn_check2_Draw_0(CInstance* self, CInstance* other)
{
    DrawTick(self, other, "ksl_Object_obj_drawn_check2_Draw_0");
}

void ksl_Object_obj_drawn_hardmode_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_hardmode_Create_0");
    code.Line(1);
    // The inherited create event is not called here, so this event sets up no ripple controller or
    // fade values. Although visible is on, the empty Draw event keeps the picture off the screen.
    code.SetBuiltin(var::visible, 1);
    code.Set(slot::sound, 0.0);
    code.Set(slot::color, c_white);
    code.Line(2);
    // At 60 steps a second the alarms are set to 480 and 690 steps.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 8, Element(0));
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 11.5, Element(1));
}

void ksl_Object_obj_drawn_hardmode_Draw_0(CInstance* self, CInstance* other)
{
    EmptyDraw(self, other, "ksl_Object_obj_drawn_hardmode_Draw_0");
}
