// obj_largeProjectile: a bullet without a sprite, moved by the engine at 2 pixels a frame, whose
// trail widens towards the back behind a small head.
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

namespace {

// Runs a bullet from engine events: Create starts its life alarms and trail, Step varies two
// growth values and looks for reasons to end, and Draw stores the current position and paints. The
// engine's own speed does the moving, so Step never writes the position. Timeout, collision,
// leaving the room, a completed level and room changes all end in action_kill_object. Draw also
// advances count, which therefore follows draw events and not steps.
constexpr double kDrawColour = 13404222;   // 0xCC883E

}  // namespace

void ksl_Object_obj_largeProjectile_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Create_0");
    code.Line(1);
    // At a room_speed of 60 this gives a lifeTimer of 480, with alarm 0 after 480 steps and alarm
    // 2 after 456.
    StartLife(code);
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    code.Set(slot::trailNum, 0.0);
    code.Set(slot::count, 0.0);
    // Element 0 of both arrays is only a starting value, since Draw overwrites it with the
    // position before it draws the trail.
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
    code.Set(slot::size, 19.0);
    code.Line(5);
    code.Set(slot::partMax, 8.0);
    projectile_code::GatherTrailPoints(code);
    code.Line(6);
    code.Set(slot::surfaceDraw, 0.0);
    code.Set(slot::lerpAmt, 0.3);
}

void ksl_Object_obj_largeProjectile_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Step_0");
    code.Line(1);
    // Only grow is tested, but both values drop, each by its own random amount, so they drift
    // apart. A grow of 3.1 falls to between -0.4 and 0.1 before the 0.1 below is added.
    if (Real_Above(code.Real(slot::grow), 3)) {
        code.Set(slot::grow, code.Real(slot::grow) - effect_code::Random(code, 3, 3.5));
        code.Set(slot::grow2, code.Real(slot::grow2) - effect_code::Random(code, 3, 3.5));
    }
    code.Set(slot::grow, code.Real(slot::grow) + 0.1);
    code.Set(slot::grow2, code.Real(slot::grow2) + 0.1);
    code.Line(2);
    // Killing the instance does not leave the event, so the completion test below still runs in
    // the same step.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::action_kill_object);
    code.Line(3);
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::action_kill_object);
    }
}

void ksl_Object_obj_largeProjectile_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Alarm_0");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_largeProjectile_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Alarm_1");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.025);
}

void ksl_Object_obj_largeProjectile_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Alarm_2");
    code.Line(1);
    // The animation starts for the last twentieth of the bullet's life, 24 of 480 steps at a
    // room_speed of 60.
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_largeProjectile_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Collision_184");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_largeProjectile_Other_4(CInstance* self, CInstance* other)
{
    // Other 4 is the engine's room start event and Other 5 its room end event, so a bullet does
    // not carry over from one room to the next.
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Other_4");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_largeProjectile_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Other_5");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_largeProjectile_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_largeProjectile_Draw_0");
    code.Line(1);
    code.Call(fn::action_color, kDrawColour);
    code.Line(2);
    code.Set(slot::count, code.Real(slot::count) + 1);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // At a room_speed of 60, count runs up to 900 and then falls back to 240, not to 0.
    if (!Real_Less(code.Real(slot::count), roomSpeed * 15)) code.Set(slot::count, roomSpeed * 4);
    code.Line(3);
    // The newest point has to be stored before the trail is drawn; the other elements are not
    // written here.
    Cell_SetElement(code.Var(slot::xx), Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::qm), Element(0), code.BuiltinReal(var::y));
    code.Line(4);
    if (code.True(slot::bulletTrail)) {
        projectile_code::DrawEasedTrail(code, {.easing = code.Real(slot::lerpAmt), .insetStep = 1.5, .segmentGrowth = 1.5,
                                               .headLow = 1, .headHigh = 5});
        return;
    }
    // Reached only when bulletTrail has been cleared, as the trail branch returns.
    code.Line(5);
    code.SetBuiltin(var::image_alpha, 1);
    code.Call(fn::draw_sprite, game_sprite::spr_bullet, 0, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}
