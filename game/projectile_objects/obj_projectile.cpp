// obj_projectile: the basic instance bullet. Its shooter sets direction and speed after creating
// it; the first step takes the speed over and from then on the bullet moves itself, twice a
// frame below 120 steps a second. obj_projectileParent, the family's parent, only repeats the
// step of the children that have no begin step of their own.
#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/projectile_objects/projectile_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// Takes a bullet's speed away from the engine and moves it by explicit position changes in Step.
// double_speed marks the takeover: until it is set the bullet waits for a speed, and afterwards
// move_speed and direction decide its path. The handheld test picks between repeating the step and
// doubling move_speed, and also sizes the trail set-up and the completion burst. Endings go
// through instance_destroy, so the Destroy event adds its burst to each of them.
constexpr int32_t kOsPsVita = 12;

// The begin step and the speed takeover must both rely on this same test: a platform that skips
// the repeat needs the doubled move_speed, and one that repeats must not get it.
bool OnHandheld(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPsVita; }

// Palette positions are offsets from first_colour, so the colour globals must stay consecutive and
// in the order of the palette constants.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

}  // namespace

void ksl_Object_obj_projectileParent_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileParent_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_projectile_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Step_1");
    code.Line(1);
    // Without the repeat the bullet steps once, and Step_0 makes up the distance by storing twice
    // the speed.
    if (OnHandheld(code)) return;
    code.Line(2);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_projectile_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Create_0");
    code.Line(1);
    code.Set(slot::lifeTimer, code.BuiltinReal(var::room_speed) * 8);
    code.SetBuiltin(var::alarm, code.Real(slot::lifeTimer), Element(0));
    // Alarm 1 gathers the trail points again one step later, when the code that created the bullet
    // has had its chance to place it.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(2);
    // With speed and double_speed both 0 the bullet stands still until its shooter gives it a
    // speed. Its life alarm runs meanwhile, so one that never gets a speed still ends.
    code.SetBuiltin(var::speed, 0);
    code.Set(slot::double_speed, 0.0);
    code.Set(slot::trailNum, 0.0);
    code.Set(slot::count, 0.0);
    Cell_SetElement(code.Var(slot::xx), Element(0), 0.0);
    Cell_SetElement(code.Var(slot::qm), Element(0), 0.0);
    code.Line(3);
    code.Set(slot::bulletTrail, 1.0);
    code.Set(slot::trailEveryNumFrames, 20.0);
    code.Set(slot::maxTrailNum, 15.0);
    code.Set(slot::trailMaxed, 0.0);
    code.Set(slot::trailSize, 1.0);
    code.Line(4);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow2, 0.0);
    code.Set(slot::particle, 0.0);
    code.Set(slot::size, 6.0);
    code.Set(slot::lerpAmt, 0.3);
    code.Line(5);
    if (!OnHandheld(code)) {
        code.Set(slot::partMax, 8.0);
        projectile_code::GatherTrailPoints(code);
    }
    code.Line(6);
    code.Set(slot::j_alpha, 1.0);
    code.Set(slot::num, 0.0);
    code.Set(slot::alphaVar, 0.0);
    // irandom gives a whole number from 0 to 100, both included, while random below gives a
    // fraction between 0 and 2.
    code.Set(slot::jitter, code.Call(fn::irandom, 100).value);
    code.Set(slot::jGrow, code.Call(fn::random, 2).value);
    code.Set(slot::draw, 1.0);
}

void ksl_Object_obj_projectile_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Step_0");
    code.Line(1);
    // This happens once. A shooter's speed of 4 becomes a move_speed of 4, or 8 on the handheld,
    // and the built-in speed is zeroed so that the engine does not move the bullet as well. A
    // speed assigned later is not taken over, and the engine would add it to the movement below.
    if (!Real_IsZero(code.BuiltinReal(var::speed)) && !code.True(slot::double_speed)) {
        const double speed = code.BuiltinReal(var::speed);
        code.Set(slot::move_speed, OnHandheld(code) ? speed * 2 : speed);
        code.SetBuiltin(var::speed, 0);
        code.Set(slot::double_speed, 1.0);
    }
    code.Line(2);
    // This is a separate test and not an else, so the bullet already moves in the step that takes
    // its speed over.
    if (code.True(slot::double_speed)) {
        const double direction = code.BuiltinReal(var::direction);
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Call(fn::dcos, direction).Real() * code.Real(slot::move_speed));
        // Room y grows downwards, hence the -1: direction 90 with a move_speed of 4 changes y by
        // -4 and leaves x alone.
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) +
                                    code.Call(fn::dsin, code.BuiltinReal(var::direction)).Real() * code.Real(slot::move_speed) * -1);
    }
    code.Line(3);
    // grow gains 0.1 a step, so it takes about thirty steps from 0 to reach this drop. grow2 has
    // no test of its own and falls along with grow.
    if (Real_Above(code.Real(slot::grow), 3)) {
        code.Set(slot::grow, code.Real(slot::grow) - effect_code::Random(code, 3, 3.5));
        code.Set(slot::grow2, code.Real(slot::grow2) - effect_code::Random(code, 3, 3.5));
    }
    code.Set(slot::grow, code.Real(slot::grow) + 0.1);
    code.Set(slot::grow2, code.Real(slot::grow2) + 0.1);
    code.Line(4);
    // The event goes on after this call, so the completion test and the boundary script still run
    // for a bullet that has just left the room.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(5);
    if (projectile_code::LevelComplete()) {
        const double count = OnHandheld(code) ? 2 : 8;
        // This burst is in the first player's colour and centred half a sprite from the position;
        // instance_destroy then adds the Destroy event's own burst in the bullet colour.
        code.Run(ksl_Script_particle_burst, code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) * 0.5,
                 code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) * 0.5, 1, count,
                 Colour(palette::player1Color));
        code.Call(fn::instance_destroy);
    }
    code.Line(6);
    // Placed after the move so that the script works with this step's position.
    code.Run(ksl_Script_draw_check_boundaries);
}

void ksl_Object_obj_projectile_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Alarm_1");
    code.Line(1);
    projectile_code::GatherTrailPoints(code);
}

void ksl_Object_obj_projectile_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Destroy_0");
    code.Line(1);
    // Timeout, leaving the room and room changes get their burst from here, so those handlers only
    // need to call instance_destroy.
    code.Run(ksl_Script_particle_burst, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 5, 5, Colour(palette::bulletColor));
}

void ksl_Object_obj_projectile_Other_4(CInstance* self, CInstance* other)
{
    // Other 4 is the room start event and Other 5 the room end event, so bullets are cleared at
    // both sides of a room change.
    GameCode code(self, other, "ksl_Object_obj_projectile_Other_4");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Other_5");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_Draw_0");
    code.Line(1);
    // A hidden bullet also skips the two writes below, so element 0 keeps the last drawn position.
    if (!code.True(slot::draw)) return;
    code.Line(2);
    Cell_SetElement(code.Var(slot::xx), Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::qm), Element(0), code.BuiltinReal(var::y));
    code.Line(3);
    // A set bulletTrail selects the plain circle here and a cleared one the eased trail, the
    // reverse of obj_largeProjectile. The radius is drawn anew each time between 6 and 8, which
    // makes the circle flicker.
    if (code.True(slot::bulletTrail)) {
        code.SetBuiltin(var::image_alpha, 1);
        code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 7 + effect_code::Random(code, -1, 1), false);
        return;
    }
    code.Line(4);
    // The easing grows with the number of repeats per step: 0.3 with a repeat value of 2 gives
    // 0.6.
    projectile_code::DrawEasedTrail(code, {.easing = code.Real(slot::lerpAmt) * Global_Real(global::global_repeat_per_step),
                                           .insetStep = 1, .segmentGrowth = 2, .headLow = 1, .headHigh = 4,
                                           .instanceValues = true});
}
