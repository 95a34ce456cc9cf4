// obj_charge_spread: the charge turret. A body within 400 pixels starts a charge of 3.6 seconds in
// which the barrel turns towards it by at most 4 degrees a step; then a fan of ten accelerating
// bullets (six in room_easydecisions) leaves the rim along the barrel.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/charge_turret_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_charge_spread_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_charge_spread_Create_0");
    ChargeCreate(code, 3.6, 400);
    // The ring shows the range at which a charge starts, so its 400 must change together with the
    // 400 given to ChargeCreate.
    RangeRing(code, 400, 40);
}

// The nearer body by bounding boxes, obj_player on a tie. With neither body there the turret
// starts nothing and holds its aim.
void ksl_Object_obj_charge_spread_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_charge_spread_Step_0");
    code.Line(1);
    if (!StateIs("active")) return;
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(2);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(3);
    if (Real_Above(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(),
                   code.Call(fn::distance_to_object, obj::obj_player2).Real()))
        code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player2).value);
    // Read after the choice above, so the range check and the aim use the same body.
    const double target = code.Real(slot::player);
    const bool present = TargetExists(code, target);
    code.Line(4);
    // `attack` keeps a running charge from being started again in every step. The distance must be
    // below `range`; a body exactly on it starts nothing.
    if (present && Real_Less(DistanceTo(code, target), code.Real(slot::range)) && !code.True(slot::attack)) {
        code.Line(5);
        StartCharge(code, false);
    }
    code.Line(11);
    if (code.True(slot::attack)) {
        code.Line(12);
        // The disc grows even with no body present: a charge once begun runs on to its shot, along
        // the aim held last.
        code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::growSize));
        if (present) {
            code.Line(13);
            // `image_angle` jumps straight to the body, while the turn below moves by at most 4
            // degrees. The barrel is drawn from `direction`, so it lags: a body 90 degrees off
            // takes 23 steps to reach.
            code.SetBuiltin(var::image_angle, DirectionTo(code, target));
            code.Line(14);
            code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, target), 4);
        }
    }
    code.Line(16);
    if (code.Call(fn::audio_is_playing, game_sound::snd_gunshotLow).True())
        code.Set(slot::pitch, code.Real(slot::pitch) - 0.002);
}

void ksl_Object_obj_charge_spread_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_charge_spread_Alarm_0");
    code.Line(1);
    // Outside the active state no shot is fired, and `attack` and `grow` keep their values.
    if (!StateIs("active")) return;
    code.Line(2);
    ShotSoundAndRing(code, false);
    code.Line(5);
    const bool easy = enemy_code::InRoom(code, turret_asset::room_easydecisions);
    // The count, the spread and half the spread change together: 10, 90 and 45, or 6, 30 and 15 in
    // the easy room. The function is handed each bullet's start point and direction and adds the
    // same two speeds, 0.1 and 1.0, for all.
    Fan(code, easy ? 6 : 10, easy ? 30 : 90, easy ? 15 : 45, [&](double x0, double y0, double d) {
        code.Run(ksl_Script_projectile_spawn_speedup, x0, y0, 0.1, 1.0, d);
    });
    code.Line(9);
    // Cleared after the shot, so the next active step can start a new charge. `grow` goes back to
    // 0 so that the next disc starts from nothing.
    code.Set(slot::attack, 0.0);
    code.Set(slot::grow, 0.0);
}

void ksl_Object_obj_charge_spread_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_charge_spread_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double rad = code.Real(slot::rad);
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Line(2);
    // The alpha was set just before this, so the base and barrel still use the value from before
    // the fade, while the charge disc sets it again and is 0.02 fainter in that draw.
    if (StateIs("complete")) code.Set(slot::alpha2, code.Real(slot::alpha2) - 0.02);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::turretBaseColor));
    code.Call(fn::draw_ellipse, x - rad, y - rad, x + rad, y + rad, false);
    code.Line(4);
    const double direction = code.BuiltinReal(var::direction);
    code.Call(fn::draw_set_colour, Colour(palette::turretColor));
    // The barrel ends on the rim, `rad` from the centre, and follows `direction`, the angle that
    // turns slowly.
    code.Call(fn::draw_line_width, x, y, MuzzleX(code, rad, direction), MuzzleY(code, rad, direction), 10);
    code.Line(5);
    if (code.True(slot::attack)) {
        const double grow = code.Real(slot::grow);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretColor));
        code.Call(fn::draw_ellipse, x - grow, y - grow, x + grow, y + grow, false);
    }
    code.Line(8);
    // Put back to 1, since the draw alpha carries over to whatever is drawn next.
    code.Call(fn::draw_set_alpha, 1);
}
