// obj_light and obj_light_creature: grey lights of the lit rooms, each with its own surface and a
// switch that culls it while its reach is out of view. The plain light drifts (and bounces inside
// view 0 in the third room); the creature wanders the room on the axes, wrapping at its edges,
// fades in and plays a string note every eight seconds, never the same one twice in a row.
#include <cmath>

#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using effect_code::Random;

// r = g = b = one random grey level from [lowGrey, 256).
void InitLight(GameCode& code, double lowGrey)
{
    // One random draw serves all three channels; a separate draw for each would tint the light.
    code.Set(slot::r, Random(code, lowGrey, 256));
    code.Set(slot::g, code.Var(slot::r));
    code.Set(slot::b, code.Var(slot::r));
}

// light_init of a random radius, the grey of r, g, b cut to whole numbers, and alpha 0.5.
void LightUp(GameCode& code, double radiusLow, double radiusHigh)
{
    const HeldValue radius(ScriptValue::MakeReal(Random(code, radiusLow, radiusHigh)));
    // Truncation drops the fraction, so a level of 175.9 becomes 175. The channels hold the same
    // number and are cut the same way, so the colour stays grey.
    const HeldValue colour = code.Call(fn::make_colour_rgb, Real_TruncateToInt32(code.Real(slot::r)),
                                       Real_TruncateToInt32(code.Real(slot::g)), Real_TruncateToInt32(code.Real(slot::b)));
    code.Run(ksl_Script_light_init, radius, colour, 0.5);
}

// The light's switch, at the light, with the light's radius and id.
void MakeSwitch(GameCode& code)
{
    // instance_create runs the switch's Create event before it returns, so the zeros set there
    // come first and the two writes below replace them. The light's own radius must be ready by
    // now, so both Create events call LightUp before this.
    code.Set(slot::light_switch,
             code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), game_object::obj_light_switch).value);
    Target_SetReal(code.Real(slot::light_switch), slot::radius, code.Real(slot::radius));
    Target_SetReal(code.Real(slot::light_switch), slot::ID, code.BuiltinReal(var::id));
}

// Shared by the Destroy events and by Other_5, which is GameMaker's Room End event. A room change
// does not run Destroy, and a surface is not released along with the instance that holds its id,
// so each way out needs its own call.
void FreeSurface(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::surface_free, code.Var(slot::lightsurface));
}

HeldValue StringNote(GameCode& code)
{
    namespace snd = game_sound;
    // Picks one of the seven notes with equal chance; it may return the same one again, and
    // Alarm_0 deals with repeats.
    return code.Call(fn::choose, snd::snd_string1_1, snd::snd_string1_2, snd::snd_string1_3, snd::snd_string1_4,
                     snd::snd_string1_5, snd::snd_string1_6, snd::snd_string1_7);
}

}  // namespace

void ksl_Object_obj_light_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_Create_0");
    code.Line(1);
    InitLight(code, 175);
    code.Line(2);
    LightUp(code, 384, 640);
    code.Line(3);
    MakeSwitch(code);
    code.Line(4);
    code.SetBuiltin(var::vspeed, Random(code, -0.1, 0.1));
    code.SetBuiltin(var::hspeed, Random(code, -0.1, 0.1));
}

void ksl_Object_obj_light_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_Step_0");
    code.Line(1);
    // In the other rooms the light keeps the drift it got in Create and is not turned back at the
    // view's edges.
    if (Real_TruncateToInt32(code.BuiltinReal(var::room)) != game_room::room_brain_exploration_3) return;
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    code.Line(2);
    // Taking the absolute value points the light rightwards whatever its sign was, so further
    // steps spent beyond the left edge leave it heading inwards. The top edge below works the same
    // way with vspeed.
    if (Real_Less(code.BuiltinReal(var::x), left)) code.SetBuiltin(var::hspeed, std::abs(code.BuiltinReal(var::hspeed)));
    code.Line(3);
    if (Real_Above(code.BuiltinReal(var::x), left + code.BuiltinReal(var::view_wview, Element(0))))
        code.SetBuiltin(var::hspeed, -code.BuiltinReal(var::hspeed));
    code.Line(4);
    if (Real_Less(code.BuiltinReal(var::y), top)) code.SetBuiltin(var::vspeed, std::abs(code.BuiltinReal(var::vspeed)));
    code.Line(5);
    if (Real_Above(code.BuiltinReal(var::y), top + code.BuiltinReal(var::view_hview, Element(0))))
        code.SetBuiltin(var::vspeed, -code.BuiltinReal(var::vspeed));
}

void ksl_Object_obj_light_Destroy_0(CInstance* self, CInstance* other)
{
    FreeSurface(self, other, "ksl_Object_obj_light_Destroy_0");
}

void ksl_Object_obj_light_Other_5(CInstance* self, CInstance* other)
{
    FreeSurface(self, other, "ksl_Object_obj_light_Other_5");
}

void ksl_Object_obj_light_creature_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_creature_Create_0");
    code.Line(1);
    InitLight(code, 100);
    code.Line(2);
    code.Set(slot::alpha_max, Random(code, 0.3, 0.7));
    code.Line(3);
    LightUp(code, 64, 192);
    // Has to come after LightUp, which passes light_init an alpha of 0.5. From 0, Step raises it
    // to alpha_max.
    code.Set(slot::alpha, 0.0);
    code.Line(4);
    MakeSwitch(code);
    code.Line(5);
    // Fires Alarm_0 after one step, which gives the creature its first direction and note; from
    // then on the alarm rearms itself.
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.Line(6);
    // The first note is only stored, not played. Both slots start equal so that the loop in
    // Alarm_0 runs and picks a different one.
    code.Set(slot::prev_choice, StringNote(code).value);
    code.Set(slot::choice, code.Var(slot::prev_choice));
}

void ksl_Object_obj_light_creature_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_creature_Alarm_0");
    code.Line(1);
    code.SetBuiltin(var::speed, 0.8);
    // One of the four axis directions, which may be the one it already has.
    code.SetBuiltin(var::direction, code.Call(fn::choose, 90, 180, 270, 0).Real());
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 8, Element(0));
    // The two slots are equal on entry, through Create or through the copy below, so the loop
    // picks at least once. Each pick has a 1 in 7 chance of repeating the last note, so it ends
    // after a few tries at most in practice.
    code.Line(3);
    while (Cell_Equal(code.Var(slot::choice), code.Var(slot::prev_choice))) code.Set(slot::choice, StringNote(code).value);
    code.Line(4);
    // Makes the slots equal again for the next alarm; without it the loop would be skipped and the
    // same note played again.
    code.Set(slot::prev_choice, code.Var(slot::choice));
    code.Line(5);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::choice), 10, false).value);
}

// The wrap lands a creature leaving through the bottom (right) edge at -radius (the top and left
// tests need it below -radius), so it comes back into the room on its way down (right).
void ksl_Object_obj_light_creature_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_creature_Step_0");
    const double radius = code.Real(slot::radius);
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    // With height 1000 and radius 100, a creature at y = -100.5 moves to 1100. The next test needs
    // more than 1101, and that extra 1 keeps it from being sent straight back. The x tests follow
    // the same pattern.
    if (Real_Less(code.BuiltinReal(var::y), -radius)) code.SetBuiltin(var::y, height + radius);
    code.Line(2);
    if (Real_Above(code.BuiltinReal(var::y), height + radius + 1)) code.SetBuiltin(var::y, -radius);
    code.Line(3);
    if (Real_Less(code.BuiltinReal(var::x), -radius)) code.SetBuiltin(var::x, width + radius);
    code.Line(4);
    if (Real_Above(code.BuiltinReal(var::x), width + radius + 1)) code.SetBuiltin(var::x, -radius);
    code.Line(5);
    // Each step adds 5 / room_speed of alpha_max, so the fade takes about a fifth of a second: 12
    // steps at a room speed of 60. The last addition may pass alpha_max by less than one
    // increment.
    if (Real_Less(code.Real(slot::alpha), code.Real(slot::alpha_max)))
        code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alpha_max) / code.BuiltinReal(var::room_speed) * 5);
}

void ksl_Object_obj_light_creature_Destroy_0(CInstance* self, CInstance* other)
{
    FreeSurface(self, other, "ksl_Object_obj_light_creature_Destroy_0");
}

void ksl_Object_obj_light_creature_Other_5(CInstance* self, CInstance* other)
{
    FreeSurface(self, other, "ksl_Object_obj_light_creature_Other_5");
}

void ksl_Object_obj_light_switch_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_switch_Create_0");
    code.Line(1);
    // An ID of 0 means that no light is linked yet.
    code.Set(slot::ID, 0.0);
    code.Set(slot::radius, 0.0);
    // Matches the light, which is active when its switch is made.
    code.Set(slot::on, 1.0);
}

void ksl_Object_obj_light_switch_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_switch_Step_0");
    code.Line(1);
    code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::ID), var::x).Real());
    code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::ID), var::y).Real());
    code.Line(2);
    // Without a linked light there is nothing to cull.
    if (Real_IsZero(code.Real(slot::ID))) return;
    code.Line(3);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double radius = code.Real(slot::radius);
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    const double right = left + code.BuiltinReal(var::view_wview, Element(0));
    const double bottom = top + code.BuiltinReal(var::view_hview, Element(0));
    // Tests the square around the light's circle against view 0. Touching an edge counts as in
    // view: with left = 100 and radius 64, x = 36 reaches exactly 100 and stays on, while x = 35
    // reaches 99 and is out.
    const bool inView = !Real_Less(x + radius, left) && !Real_Less(y + radius, top) && !Real_Above(x - radius, right) &&
                        !Real_Above(y - radius, bottom);
    code.Line(4);
    // The on flag limits the activate and deactivate calls to the steps where visibility changes.
    if (inView && !code.True(slot::on)) {
        code.Call(fn::instance_activate_object, code.Var(slot::ID));
        code.Set(slot::on, 1.0);
    }
    code.Line(5);
    if (!inView && code.True(slot::on)) {
        // A deactivated instance runs no events, so a culled light stops drifting, and a culled
        // creature also stops fading in and playing notes. The switch is a separate instance so
        // that something is still running to wake it.
        code.Call(fn::instance_deactivate_object, code.Var(slot::ID));
        code.Set(slot::on, 0.0);
    }
}

void ksl_Object_obj_light_switch_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_switch_Other_5");
    code.Line(1);
    // Wakes the light whatever on says, because a light that is still deactivated would get no
    // Room End event and so not reach its own FreeSurface call.
    code.Call(fn::instance_activate_object, code.Var(slot::ID));
}
