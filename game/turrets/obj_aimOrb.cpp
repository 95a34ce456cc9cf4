// obj_aimOrb: the aiming turret that launches an orb. It aims at the nearer body in every active
// step, charges while that body is within 400 pixels and launches an obj_orb_projectile at it;
// its gunshot's pitch slides down while any low gunshot plays.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

double X(GameCode& code) { return code.BuiltinReal(var::x); }
double Y(GameCode& code) { return code.BuiltinReal(var::y); }

}  // namespace

void ksl_Object_obj_aimOrb_Create_0(CInstance* self, CInstance* other)
{
    // `player` gets a first value here because the step event reads it even while the turret is
    // not active.
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::player, code.Call(fn::instance_nearest, X(code), Y(code), obj::obj_player).value);
    code.Line(3);
    // `grow` gains this much in each active step of a charge. At 60 steps a second, 3.6 seconds
    // are 216 steps and 216 x 0.13 is about 28, so the growing disc stays inside the base's radius
    // of 32.
    code.Set(slot::growSize, 0.13);
    code.Set(slot::reloadTime, RoomSpeed(code) * 3.6);
    // The warning begins 2.8 seconds into the charge and so lasts 0.8 seconds before the launch.
    code.Set(slot::warningTime, RoomSpeed(code) * 2.8);
    code.Set(slot::warning, 0.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::attack, 0.0);
    code.Set(slot::pitch, 3.5);
    code.Line(4);
    // This sets the pitch on the sound itself. The slide and the launch change the emitter's pitch
    // instead.
    code.Call(fn::audio_sound_pitch, game_sound::snd_gunshotLow, code.Var(slot::pitch));
    code.Line(5);
    // The emitter is not freed along with the instance. The room-end and destroy events free it by
    // this number, so `s_emit` must not be overwritten while it holds a live emitter.
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), X(code), Y(code), 0);
    code.Line(6);
    code.Set(slot::alpha2, 0.0);
    // One second of active steps takes `alpha2` from 0 to about 1.
    code.Set(slot::alpha_increment, 1 / RoomSpeed(code));
    code.Line(7);
    code.Call(fn::instance_create, X(code), Y(code), obj::obj_flashCircle);
    code.Call(fn::instance_create, X(code), Y(code), obj::obj_bulletCircle);
}

// With no body where `player` points, the turret holds its aim and starts nothing.
void ksl_Object_obj_aimOrb_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Step_0");
    code.Line(1);
    if (StateIs("active")) {
        code.Line(2);
        // The choice comes first, because `target` is read from `player` just after it.
        code.Run(ksl_Script_nearest_player_softhard);
        const double target = code.Real(slot::player);
        if (TargetExists(code, target)) {
            code.Line(3);
            const double aim = DirectionTo(code, target);
            code.SetBuiltin(var::image_angle, aim);
            code.SetBuiltin(var::direction, aim);
            code.Line(4);
            // `attack` keeps the alarms from being armed again in every step, which would put the
            // launch off for as long as the body stays near. A body at exactly 400 starts nothing,
            // and one that walks away later does not stop the charge.
            if (Real_Less(DistanceTo(code, target), 400) && !code.True(slot::attack)) {
                code.Line(5);
                code.Set(slot::attack, 1.0);
                SetAlarm(code, 0, code.Real(slot::reloadTime));
                SetAlarm(code, 1, code.Real(slot::warningTime));
            }
        }
        code.Line(8);
        // Outside the check for a body, so a charge already begun keeps growing when its target is
        // gone.
        if (code.True(slot::attack)) code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::growSize));
        code.Line(9);
        if (code.Call(fn::audio_is_playing, game_sound::snd_gunshotLow).True()) {
            code.Line(10);
            // The slide is small: 60 steps take off 0.12. The next launch sets `pitch` afresh from
            // the distance.
            code.Set(slot::pitch, code.Real(slot::pitch) - 0.002);
            code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), code.Var(slot::pitch));
        }
        code.Line(12);
        if (Real_Less(code.Real(slot::alpha2), 1))
            code.Set(slot::alpha2, code.Real(slot::alpha2) + code.Real(slot::alpha_increment));
    }
    code.Line(14);
    code.Call(fn::event_inherited);
    code.Line(15);
    // Read again, since the inherited step has run in between. The emitter follows the body in
    // every state and stays where it was when there is none.
    const double target = code.Real(slot::player);
    if (TargetExists(code, target))
        code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), TargetX(target), TargetY(target), 0);
}

void ksl_Object_obj_aimOrb_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Alarm_1");
    code.Line(1);
    // From here until alarm 0 the draw event shows the thick line and the larger arrow in place of
    // the faint one.
    code.Set(slot::warning, 1.0);
}

// With no body where `player` points the orb leaves along the turret's last aim, at pitch 2.
void ksl_Object_obj_aimOrb_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Alarm_0");
    code.Line(1);
    // In any other state nothing is launched, and `attack`, `warning` and `grow` keep their
    // values.
    if (!StateIs("active")) return;
    const double target = code.Real(slot::player);
    const bool present = TargetExists(code, target);
    code.Line(2);
    code.Set(slot::warning, 0.0);
    code.Line(3);
    const double distance = present ? code.Call(fn::distance_to_point, TargetX(target), TargetY(target)).Real() : 0.0;
    // The farther the body, the higher the shot's first pitch: 300 pixels away gives 2.3.
    code.Set(slot::pitch, distance / 1000 + 2);
    code.Line(4);
    // Pitch and gain are set before the sound starts, so it is heard with them from its first
    // moment.
    code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), code.Var(slot::pitch));
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 1.4);
    code.Call(fn::audio_play_sound_on, code.Var(slot::s_emit), game_sound::snd_gunshotLow, false, 10);
    code.Line(5);
    ShortShake(code);
    code.Line(7);
    const double aim = present ? DirectionTo(code, target) : code.BuiltinReal(var::direction);
    code.Line(8);
    code.Set(slot::a, code.Call(fn::instance_create, X(code), Y(code), turret_asset::obj_orb_projectile).value);
    code.Line(9);
    const double orb = code.Real(slot::a);
    // The orb's create event has run by now, so these speeds and the direction below replace any
    // it set for itself.
    Target_SetReal(orb, slot::h_speed, 6.0);
    Target_SetReal(orb, slot::v_speed, 6.0);
    Target_SetReal(orb, slot::move_speed, 6.0);
    enemy_code::Target_SetBuiltinReal(orb, var::direction, aim);
    code.Line(10);
    // Clearing `attack` lets the next active step start a new charge if a body is within range.
    // `grow` must go back to 0 with it, or the next disc would start at its old size.
    code.Set(slot::attack, 0.0);
    code.Set(slot::grow, 0.0);
}

// Destroyed before its room ends (by a level's completion or the big snake's room controller), the
// turret would never reach the room-end event that frees its emitter: it frees it here. After that
// event (destroyed later in the same room end) it holds no emitter number (-1) and frees nothing.
void ksl_Object_obj_aimOrb_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Destroy_0");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
}

void ksl_Object_obj_aimOrb_Other_5(CInstance* self, CInstance* other)
{
    // The free reads `s_emit`, so the number may be replaced by -1 only after it.
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Other_5");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
    // The number may go to another emitter now; a destroy later in this room's end must not free it.
    code.Set(slot::s_emit, -1.0);
}

void ksl_Object_obj_aimOrb_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_aimOrb_Draw_0");
    code.Line(1);
    // The step event raises `alpha2` only while active, so the two do not work against each other.
    // From 1 the fade takes about 50 draws.
    if (StateIs("complete")) code.Set(slot::alpha2, code.Real(slot::alpha2) - 0.02);
    const double x = X(code), y = Y(code);
    code.Line(2);
    if (code.True(slot::draw)) {
        code.Line(3);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretBaseColor));
        code.Call(fn::draw_ellipse, x - 32, y - 32, x + 32, y + 32, false);
        code.Line(4);
        // `grow` is the radius of the inner disc, drawn over the base to show how far the charge
        // has come.
        const double grow = code.Real(slot::grow);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretColor));
        code.Call(fn::draw_ellipse, x - grow, y - grow, x + grow, y + grow, false);
    }
    code.Line(6);
    const double target = code.Real(slot::player);
    // This stands outside the check of `draw`, so the aim marks appear even when the two discs are
    // hidden.
    if (code.True(slot::attack) && TargetExists(code, target)) {
        const double tx = TargetX(target), ty = TargetY(target);
        code.Line(7);
        if (code.True(slot::warning)) {
            code.Line(8);
            code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
            // No colour is set in this branch: the line and arrow take the last one used,
            // turretColor if the discs were drawn.
            code.Call(fn::draw_line_width, x, y, tx, ty, 3);
            code.Call(fn::draw_arrow, x, y, tx, ty, 30);
        } else {
            code.Line(10);
            // The arrow grows clearer as the body comes closer: alpha is 0.25 at 400 pixels, 0.5
            // at 200 and 1 at 100.
            const double alpha =
                StateIs("complete") ? code.Real(slot::alpha2) : 100 / code.Call(fn::point_distance, x, y, tx, ty).Real();
            code.Call(fn::draw_set_alpha, alpha);
            code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
            code.Call(fn::draw_arrow, x, y, tx, ty, 20);
        }
    }
    code.Line(13);
    // The draw alpha is shared by everything drawn afterwards, so it goes back to 1.
    code.Call(fn::draw_set_alpha, 1);
}
