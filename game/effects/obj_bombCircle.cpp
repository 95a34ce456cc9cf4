// obj_bombCircle: the blast of a bomb. It sounds, shakes the gamepad, starts a radial blur when
// none runs, draws a white ring growing 20 pixels a step, clears every projectile one frame
// after it was made, starts a dots drawing and ends after a second (carried into a new room).
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using effect_code::Random;

constexpr int32_t kOsPsVita = 12;
constexpr double kWhite = 16777215;

// On this platform the blast goes without the radial blur and the dots drawing; the rest of it is
// the same.
bool OnHandheld(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPsVita; }

}  // namespace

void ksl_Object_obj_bombCircle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Create_0");
    code.Line(1);
    code.Set(slot::radius, 0.0);
    code.Set(slot::growAmt, 20.0);
    code.Line(2);
    // The vibration holds until it is set again, so alarm 1 has to switch it off; at a room speed
    // of 60 that is after 10 steps.
    code.Call(fn::gamepad_set_vibration, 0, 0.7, 0.7);
    code.Line(3);
    // Read by alarm 2 one step later, so clearing it on the new instance before then spares the
    // projectiles.
    code.Set(slot::clear, 1.0);
    code.Line(4);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Alarm 0 bounds the ring as well: at a room speed of 60 and 20 pixels a step, the radius
    // reaches about 1200 before the instance is destroyed.
    code.SetBuiltin(var::alarm, roomSpeed, Element(0));
    code.SetBuiltin(var::alarm, roomSpeed / 6.0, Element(1));
    code.SetBuiltin(var::alarm, 1, Element(2));
    code.Line(5);
    code.Call(fn::audio_play_sound, game_sound::snd_bomb, 20, false);
    code.Call(fn::audio_play_sound, game_sound::snd_lowNote, 20, false);
    code.Line(6);
    // From here on only the blur is handled, and both early returns skip it. Anything each blast
    // needs must stay above this line.
    if (OnHandheld(code)) return;
    code.Line(7);
    if (code.Call(fn::instance_exists, game_object::obj_radial_blur).True()) return;
    code.Line(8);
    code.Set(slot::blur, code.Call(fn::instance_create, code.BuiltinReal(var::xstart), code.BuiltinReal(var::ystart),
                                   game_object::obj_radial_blur)
                             .value);
    code.Line(9);
    // instance_create has already run the blur's own Create event, so this value replaces whatever
    // that event set. The loop makes the blur self, so the slot written is the blur's and not the
    // bomb's.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::blur)), code.self, code.other); with.Active(); with.Next())
        code.Set(slot::offset_per_frame, 0.003);
}

void ksl_Object_obj_bombCircle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_bombCircle_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Alarm_1");
    code.Line(1);
    code.Call(fn::gamepad_set_vibration, 0, 0, 0);
}

void ksl_Object_obj_bombCircle_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Alarm_2");
    code.Line(1);
    // The dots drawing does not depend on clear: it is created even when the projectiles are
    // spared.
    if (!OnHandheld(code)) {
        code.Line(2);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_dots_drawing);
    }
    code.Line(3);
    if (!code.True(slot::clear)) return;
    code.Line(4);
    // Looping over a parent object also visits the instances of its child objects, so one loop
    // reaches the different kinds of projectile.
    for (WithBlock with(game_object::obj_projectileParent, code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
}

void ksl_Object_obj_bombCircle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Step_0");
    code.Line(1);
    code.Set(slot::radius, code.Real(slot::radius) + code.Real(slot::growAmt));
}

void ksl_Object_obj_bombCircle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bombCircle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Line(2);
    // The last argument asks for an outline, which makes the blast a ring and not a filled disc.
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::radius), true);
}
