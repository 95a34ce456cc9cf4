// obj_fullcircle_multi: the full-circle turret. A body within 400 pixels starts a charge of 3.4
// seconds with a growing disc and a brightened range ring; then a ring of 50 pool projectiles
// leaves outward, the screen shakes and a growl plays on the turret's emitter, which follows the
// tracked body.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/full_circle_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

// Moves the turret's emitter to the tracked body, so a sound played on it is heard from there and
// not from the turret. It reads s_emit and player, so Create stores both before its call.
void PlaceEmitter(GameCode& code)
{
    const double target = code.Real(slot::player);
    code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), TargetX(target), TargetY(target), 0);
}

}  // namespace

void ksl_Object_obj_fullcircle_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Create_0");
    FullCircleCreateStart(code, {.growSize = 0.26, .reloadSeconds = 3.4, .warningSeconds = 2.6});
    code.Line(6);
    code.Set(slot::pitch, 0.5);
    // player holds the object index at first, so PlaceEmitter has a value to read before Step has
    // run its first search.
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::range, 400.0);
    code.Line(7);
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    PlaceEmitter(code);
    FullCircleCreateEnd(code);
}

void ksl_Object_obj_fullcircle_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Step_0");
    code.Line(1);
    if (StateIs("active")) {
        code.Line(2);
        code.Run(ksl_Script_nearest_player_softhard);
        // Read after the search script has run, so the distance test below uses the body chosen in
        // this step.
        const double target = code.Real(slot::player);
        code.Line(3);
        // The existence test comes first, so no distance is taken to a missing target. While
        // attack is true the block is skipped, so a body that stays in range doesn't restart the
        // charge or add another ring each step.
        if (TargetExists(code, target) && Real_Less(DistanceTo(code, target), code.Real(slot::range)) &&
            !code.True(slot::attack)) {
            code.Line(4);
            FullCircleChargeStart(code);
            code.Line(12);
            code.Set(slot::flash, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                            obj::obj_flashCircle)
                                      .value);
            const double flash = code.Real(slot::flash);
            Target_SetReal(flash, slot::color, 16777215.0);
            // Derived from range: 400 - 30 = 370.
            Target_SetReal(flash, slot::size, code.Real(slot::range) - 30);
            Target_SetReal(flash, slot::outline, 1.0);
            Target_SetReal(flash, slot::growRate, 4.0);
            Target_SetReal(flash, slot::growMax, 35.0);
        }
        // Runs in each active step, even after the body has left the range: distance decides only
        // whether a charge starts, not whether it goes on.
        FullCircleCharging(code);
    }
    code.Line(25);
    // Outside the state test, so the emitter keeps up with the body in other states too.
    PlaceEmitter(code);
}

void ksl_Object_obj_fullcircle_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Alarm_1");
    code.Line(1);
    code.Set(slot::warning, 1.0);
}

void ksl_Object_obj_fullcircle_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Alarm_2");
    Growl(code, 1);
}

void ksl_Object_obj_fullcircle_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Alarm_0");
    code.Line(1);
    // The alarm can still run out after the state has changed during the charge; the volley is
    // then dropped.
    if (!StateIs("active")) return;
    FullCircleShotStart(code);
    code.Line(5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 50); code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Line(6);
        // The shots are 360 / 50 = 7.2 degrees apart: i = 0 gives 0, i = 25 gives 180 and i = 49
        // gives 352.8.
        const double a = 360 * (code.Real(slot::i) / 50);
        // The muzzle angle is half a turn from the heading, so a shot with heading 0 takes its
        // start from angle 180, at a distance of 32. Its life is fifteen seconds' worth of steps.
        code.Run(ksl_Script_projectile_spawn_life, MuzzleX(code, 32, a + 180), MuzzleY(code, 32, a + 180), 0.3, a,
                 RoomSpeed(code) * 15);
    }
    FullCircleShotEnd(code);
}

void ksl_Object_obj_fullcircle_multi_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Alarm_3");
    SharedPitch(code);
}

void ksl_Object_obj_fullcircle_multi_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Other_5");
    code.Line(1);
    // An emitter is not released along with the instance that made it, so it is freed here when
    // the room ends.
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
}

void ksl_Object_obj_fullcircle_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_multi_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Line(2);
    // The fade advances per draw, not per step: from 1, alpha2 would reach 0 after 50 draws.
    if (StateIs("complete")) code.Set(slot::alpha2, code.Real(slot::alpha2) - 0.02);
    code.Line(3);
    code.Call(fn::draw_circle, x, y, 32, false);
    code.Line(4);
    if (code.True(slot::attack)) {
        // grow is the disc's full width, so half of it goes to each side: a grow of 40 spans x -
        // 20 to x + 20.
        const double half = code.Real(slot::grow) * 0.5;
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretColor));
        code.Call(fn::draw_ellipse, x - half, y - half, x + half, y + half, false);
    }
    code.Line(8);
    // Alpha is shared draw state; without this reset, whatever is drawn next would take on the
    // disc's alpha2.
    code.Call(fn::draw_set_alpha, 1);
}
