// obj_shmupsnake: the shooting snake of the shmup room. It chases the nearer player body or
// travels, starts an aiming cycle when its target comes within 150 pixels (a weak point, about
// half of its segments as guns, a volley 3.7 seconds later), sends rings of slow shots from its
// first segment, and is hurt only where the second body touches its weak point.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using snake_code::Chain;
using snake_code::Segment;

// These are the primitive kinds handed to draw_primitive_begin. A line strip joins each vertex to
// the one before it, and a triangle fan fills triangles that share the first vertex.
constexpr double kLineStrip = 3;
constexpr double kTriangleFan = 6;

// Moves grow up and down in even steps, once per step of the snake; Draw_0 sizes the weak point
// with it. A set grow_trigger means shrinking. With an increment of 0.07 and a maximum of 1.2,
// grow climbs past 1.19 to 1.26 before it turns, then falls to about 0, a cycle of roughly 36
// steps.
void Pulse(GameCode& code)
{
    code.Line(21);
    const double grow = code.Real(slot::grow);
    const double increment = code.Real(slot::grow_increment);
    if (code.True(slot::grow_trigger)) {
        // The step that finds the end also makes the first move the other way, so the pulse does
        // not rest there.
        if (!Real_Above(grow, 0)) {
            code.Set(slot::grow_trigger, 0.0);
            code.Set(slot::grow, grow + increment);
        } else {
            code.Set(slot::grow, grow - increment);
        }
    } else if (Real_Less(grow, code.Real(slot::grow_max))) {
        // The limit is tested before the addition, so grow can pass grow_max by up to one
        // increment.
        code.Set(slot::grow, grow + increment);
    } else {
        code.Set(slot::grow_trigger, 1.0);
        code.Set(slot::grow, grow - increment);
    }
}

// A diamond through the corners at distance r and 0, 90, 180, 270 degrees (and 0 again to close
// an outline).
void Diamond(GameCode& code, double x, double y, double r, double kind, bool close)
{
    code.Call(fn::draw_primitive_begin, kind);
    // A line strip needs the first corner again as a fifth vertex to draw its last side. A fan of
    // four already fills the diamond with two triangles.
    const int corners = close ? 5 : 4;
    for (int n = 0; n < corners; ++n) {
        // The remainder brings the fifth vertex back to 0 degrees, exactly onto the first.
        const double angle = (n % 4) * 90.0;
        code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, r, angle).Real(),
                  y + code.Call(fn::lengthdir_y, r, angle).Real());
    }
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_shmupsnake_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Create_0");
    code.Line(1);
    code.Set(slot::bodylength, 34.0);
    code.Set(slot::stepdelay, 14.0);
    code.Set(slot::size, 8.0);
    code.SetBuiltin(var::speed, 3);
    code.Set(slot::color, 16777215.0);
    snake_code::SetFightState(code, 3);
    code.Set(slot::line_width, 0.0);
    code.Line(2);
    snake_code::BuildSegments(code, Chain::Snake);
    code.Line(3);
    snake_code::StartTimers(code, 3.7, 3.3);
    code.Set(slot::alpha, 0.5);
    // The pulse starts at its smallest and growing. Pulse reads all four of these values, so they
    // must be set before the first Step_0.
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow_max, 1.2);
    code.Set(slot::grow_increment, 0.07);
    code.Set(slot::grow_trigger, 0.0);
}

void ksl_Object_obj_shmupsnake_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Step_1");
    snake_code::Follow(code, Chain::Snake);
}

void ksl_Object_obj_shmupsnake_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Alarm_0");
    snake_code::StunRecovery(code);
}

void ksl_Object_obj_shmupsnake_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Step_0");
    code.Line(1);
    // Hard mode is read again at each step, so a change takes effect at once. The script must run
    // before ChaseOrTravel and AimingStart, which act on the target it picks.
    if (Real_IsTrue(Global_Real(global_slot::hard_mode)))
        code.Run(ksl_Script_nearest_player_softhard);
    else
        code.Run(ksl_Script_nearest_player);
    snake_code::ChaseOrTravel(code);
    snake_code::AimingStart(code, 150);
    snake_code::Steer(code, 1.5);
    snake_code::ScanForHit(code, nullptr);
    code.Line(19);
    // The test follows the hit scan, so a fatal hit ends the snake in the same step. Destroy_0
    // runs inside this call, and then Charge and Pulse still finish the step on the dying
    // instance.
    if (!Real_Above(code.Real(slot::hp), 0)) code.Call(fn::instance_destroy);
    snake_code::Charge(code);
    Pulse(code);
}

void ksl_Object_obj_shmupsnake_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Alarm_1");
    snake_code::DestinationAlarm(code);
}

void ksl_Object_obj_shmupsnake_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Alarm_2");
    snake_code::Volley(code, true);
}

void ksl_Object_obj_shmupsnake_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Alarm_3");
    snake_code::WarningAlarm(code);
}

void ksl_Object_obj_shmupsnake_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Alarm_4");
    snake_code::HeadRing(code);
    code.Line(3);
    // The alarm goes off once per setting, so without this line the rings would stop after the
    // first. The next one comes 2, 4 or 8 seconds later, chosen at random.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * code.Call(fn::choose, 2, 4, 8).Real(), Element(4));
}

void ksl_Object_obj_shmupsnake_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    snake_code::DrawBody(code);
    code.Line(4);
    const double size = code.Real(slot::size);
    // The loop checks the whole body and does not stop at the first match, so every segment marked
    // vulnerable gets its own diamonds.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        if (!Real_IsTrue(Segment(code, slot::vulnerable, i))) continue;
        code.Call(fn::draw_set_colour, enemy_code::Colour(palette::wallColor));
        // The alpha follows the charge, so the weak point is unseen at charge 0.
        code.Call(fn::draw_set_alpha, code.Var(slot::charge_alpha));
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        const double grow = code.Real(slot::grow);
        // With size 8 the outline's radius runs from 26.4 at grow 0 to about 36.5 at grow 1.26,
        // and the filled diamond's from 16 to about 21. The filled one grows at half the rate, so
        // a gap always stays between them.
        Diamond(code, x, y, size * (3.3 + grow), kLineStrip, true);
        Diamond(code, x, y, size * (2 + grow / 2), kTriangleFan, false);
    }
    code.Line(5);
    // Puts back full alpha, so the charge's fading does not carry over to what is drawn next. The
    // colour is left as it was last set.
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_shmupsnake_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shmupsnake_Destroy_0");
    snake_code::DeathBurst(code);
}
