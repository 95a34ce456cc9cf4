// obj_path_multi: the rail enemy. Created at a rail's first point with the rail's points in
// path_main, it lays its rail one point at a time, rides it with the behaviour its path_type
// chooses (or shuttles to and fro, firing rings, for type 4), and when pushed back to the start
// retracts its rail, bursts and is destroyed, telling its wall group.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::InRoom;

// Three of the values path_type can take. Types 1 and 2 appear directly in Step's switch, and any
// other value, including the 0 set at creation, rides as a normal rail.
constexpr int32_t kShuttle = 4;
constexpr int32_t kAutoRail = 5;
constexpr int32_t kHintRail = 3;

// Slots hold reals, so the type is truncated before it is compared: 3.7 counts as 3. Step and Draw
// both go through here and so agree on the type.
int32_t PathType(GameCode& code) { return Real_TruncateToInt32(code.Real(slot::path_type)); }

void Shuttle(GameCode& code)
{
    code.Line(20);
    // Alarm_2 starts the ride with end action 0, which stops at the end of the path. Setting 3 on
    // each step turns that into a reversal and keeps the enemy going to and fro.
    code.SetBuiltin(var::path_endaction, 3.0);
    code.Line(21);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(22);
    // Fires every three seconds, at counts 180, 360 and so on when room_speed is 60. The count of
    // 900 also fires, then Step sets it back to 240, so the next ring comes at 360, only two
    // seconds later.
    if (!enemy_code::ModZero(code.Real(slot::counter), code.BuiltinReal(var::room_speed) * 3.0)) return;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 6.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(23);
        code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_projectile).value);
        // Spreads six bullets evenly round the circle: i = 0 gives 0 degrees, 1 gives 60, and 5
        // gives 300. The loop index lives in the instance's slot i, so it overwrites whatever was
        // there and is left at 6.
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::direction, code.Real(slot::i) / 6.0 * 360.0);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::speed, 0.5);
    }
}

// The outline square of side 4 x width on the rail's start, widened by `spread` on every side.
void StartSquare(GameCode& code, double spread)
{
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    code.Call(fn::draw_rectangle, cx - 2.0 * code.Real(slot::width) - spread, cy - 2.0 * code.Real(slot::height) - spread,
              cx + 2.0 * code.Real(slot::width) + spread, cy + 2.0 * code.Real(slot::height) + spread, true);
}

// The rail's paths exist once the start-up has made them; path_main from the creation on.
void ReleasePaths(GameCode& code)
{
    // Before the start-up, path and pathClone hold no paths of this enemy, so they are not even
    // read. The path_exists tests make a second release harmless while the paths stay deleted.
    if (code.True(slot::spawned))
        for (int32_t held : {slot::path, slot::pathClone})
            if (code.Call(fn::path_exists, code.Var(held)).True()) code.Call(fn::path_delete, code.Var(held));
    if (code.Call(fn::path_exists, code.Var(slot::path_main)).True()) code.Call(fn::path_delete, code.Var(slot::path_main));
}

}  // namespace

void ksl_Object_obj_path_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Create_0");
    code.Line(1);
    // The path is created empty and open here so that whoever creates the enemy can add points as
    // soon as instance_create returns. Open means the last point is not joined back to the first.
    code.Set(slot::path_main, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path_main), false);
    code.Line(2);
    code.Set(slot::player, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y), obj::obj_player).value);
    code.Line(3);
    code.Set(slot::spawn_spot, 0.0);
    // One step later Alarm_6 sets active, so the creator has the rest of the current step to fill
    // in the rail and its type.
    code.SetBuiltin(var::alarm, 1, Element(6));
    code.Line(4);
    // Keeps the rail's start, since x and y will travel. The start squares, the marker and the
    // drawn rail are all placed from it.
    code.Set(slot::pathStartX, code.Builtin(var::x).value);
    code.Set(slot::pathStartY, code.Builtin(var::y).value);
    code.Line(5);
    // These are defaults, with path_type 0 meaning a normal rail. A creator that wants another
    // type must write it after the creation, because this event would overwrite an earlier value.
    for (int32_t cleared : {slot::path_type, slot::alpha, slot::spawned, slot::hit, slot::dead, slot::active})
        code.Set(cleared, 0.0);
    code.Set(slot::path_start_speed, 20.0);
    code.Set(slot::touched, 0.0);
    code.Set(slot::touchCounter, 0.0);
    // Despite its name, Draw uses this as the radius of the large disc that stands for a type 5
    // enemy.
    code.Set(slot::player_2_color, 64.0);
    code.Set(slot::path_ending, 1.0);
}

// GameMaker's begin step event, so repeat_step runs before the rail's own Step_0 in each frame.
void ksl_Object_obj_path_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_path_multi_Alarm_6(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Alarm_6");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_path_multi_Alarm_3(CInstance*, CInstance*) {}

void ksl_Object_obj_path_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Step_0");
    code.Line(1);
    // Called on each step until the start-up sets spawned. The flag is read again just below, so
    // the step that completes the start-up already goes on to the behaviour.
    if (!code.True(slot::spawned)) code.Run(ksl_Script_path_multi_spawn);
    code.Line(2);
    if (code.True(slot::spawned)) {
        code.Line(3);
        // In this one room the sound source is placed on the player, so the distance to the enemy
        // does not affect it; elsewhere it travels with the enemy. The emitter exists only after
        // the start-up, which is why this sits inside the spawned test.
        if (InRoom(code, game_room::room_longg))
            code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), Target_GetBuiltin(obj::obj_player, var::x),
                      Target_GetBuiltin(obj::obj_player, var::y), 0);
        else
            code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), code.Builtin(var::x), code.Builtin(var::y), 0);
        code.Line(6);
        // Refreshed before the switch so that the behaviour scripts work with the target chosen in
        // this step.
        code.Run(ksl_Script_nearest_player);
        code.Line(7);
        switch (PathType(code)) {
        case 1:
            code.Run(ksl_Script_path_multi_heavy_rail);
            break;
        case 2:
            code.Run(ksl_Script_path_multi_spitter_rail);
            break;
        // Moves exactly like a normal rail and adds only the ghost hint, whose text Draw shows for
        // the same type.
        case kHintRail:
            code.Run(ksl_Script_path_multi_normal_rail);
            code.Run(ksl_Script_path_detachghost_touch);
            break;
        case kShuttle:
            Shuttle(code);
            break;
        case kAutoRail:
            code.Run(ksl_Script_path_auto_move);
            break;
        default:
            code.Run(ksl_Script_path_multi_normal_rail);
            break;
        }
    }
    code.Line(30);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Runs after the behaviour has used the counter, so the top value is still seen by Shuttle
    // before it falls back. At a room_speed of 60 it goes from 900 to 240.
    if (!Real_Less(code.Real(slot::counter), roomSpeed * 15.0)) code.Set(slot::counter, roomSpeed * 4.0);
}

void ksl_Object_obj_path_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Alarm_2");
    code.Line(1);
    // Copies one point per call from the clone, which holds the complete rail, into path. With
    // pathNumber 5 and 3 points laid, it adds the fourth and re-arms; the call that finds 5 clears
    // spawning instead. The 100 is the point's speed in percent, so the ride is not slowed there.
    if (Real_Less(code.Call(fn::path_get_number, code.Var(slot::path)).Real(), code.Real(slot::pathNumber))) {
        code.Line(2);
        code.Call(fn::path_add_point, code.Var(slot::path),
                  code.Call(fn::path_get_point_x, code.Var(slot::pathClone), code.Var(slot::pathPointPos)),
                  code.Call(fn::path_get_point_y, code.Var(slot::pathClone), code.Var(slot::pathPointPos)), 100);
        code.Set(slot::pathPointPos, code.Real(slot::pathPointPos) + 1.0);
        code.SetBuiltin(var::alarm, code.Real(slot::time_between_points_spawn), Element(2));
    } else {
        code.Line(5);
        code.Set(slot::spawning, 0.0);
    }
    code.Line(7);
    // Tested after the branch above, so the ride starts in the same call that finds the rail
    // complete. That call does not re-arm the alarm, which keeps the path from being restarted
    // later.
    if (Real_IsZero(code.Real(slot::spawning)))
        code.Call(fn::path_start, code.Var(slot::path), code.Var(slot::path_start_speed), 0, false);
}

void ksl_Object_obj_path_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Alarm_0");
    code.Line(1);
    // Throws 36 fireworks from the creation point, 10 degrees apart from 0 to 350, which closes
    // the circle without doubling a direction.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 36.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(2);
        code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::xstart), code.Builtin(var::ystart), obj::obj_fireworks).value);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::direction, code.Real(slot::i) * 10.0);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::speed, 10.0);
    }
    code.Line(5);
    // The enemy outlives its burst by a tenth of a second, 6 steps at a room_speed of 60, before
    // Alarm_1 destroys it.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.1, Element(1));
}

void ksl_Object_obj_path_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Alarm_1");
    code.Line(1);
    if (InRoom(code, game_room::room_longg)) {
        code.Call(fn::audio_play_sound, game_sound::snd_intro_05, 10, false);
    } else {
        code.Line(3);
        const HeldValue voice = code.Call(fn::audio_play_sound, game_sound::snd_gunshotLow, 10, false);
        // The pitch is applied to the voice just started, so only this playback is raised and the
        // sound asset keeps its own pitch for other users.
        code.Call(fn::audio_sound_pitch, voice, 2);
    }
    code.Line(5);
    // Unlike the spiral enemies, this one is destroyed in any game state.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_path_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Destroy_0");
    // The emitter is made by the start-up: before it, s_emit holds none of this enemy's own.
    code.Line(1);
    if (code.True(slot::spawned)) code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
    code.Line(2);
    // An enemy removed before its start-up leaves without any effects. The flags, the wall logic
    // and the path release further down still run for it.
    if (code.True(slot::spawned)) {
        code.Line(3);
        // Only one blur is allowed at a time: when several rails die together, the first one makes
        // it and the others go without. It is centred on the rail's start, while the vibration and
        // shake below use the current position.
        if (!code.Call(fn::instance_exists, obj::obj_radial_blur).True()) {
            code.Set(slot::blur, code.Call(fn::instance_create, code.Builtin(var::xstart), code.Builtin(var::ystart),
                                           obj::obj_radial_blur)
                                     .value);
            Target_SetReal(code.Real(slot::blur), slot::offset_per_frame, 0.003);
        }
        code.Line(7);
        code.Set(slot::i, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_vibration).value);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::i), var::alarm, 40, Element(1));
        Target_SetReal(code.Real(slot::i), slot::vib, 0.8);
        code.Line(8);
        code.Set(slot::f, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_screenShake).value);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::f), var::alarm, 20, Element(0));
        code.Line(9);
        path_enemy::WhiteFlashRings(code);
    }
    code.Line(20);
    // The mode is recorded twice, in the global and in the projectile controller, and both are
    // cleared together so that they do not disagree. The test does not look at path_type, so any
    // rail that dies while the mode is on ends it.
    if (Cell_True(Global_Cell(global_slot::auto_rail))) {
        Cell_Set(Global_Cell(global_slot::auto_rail), 0.0);
        Target_SetReal(obj::obj_projectile_controller, slot::auto_rail, 0.0);
    }
    code.Line(23);
    // The ghost exists only in some situations, so its presence is checked before its slot is
    // written.
    if (code.Call(fn::instance_exists, obj::obj_tut_mergeghost).True()) Target_SetReal(obj::obj_tut_mergeghost, slot::fade_out, 1.0);
    code.Line(25);
    // Runs before the paths are deleted, so the wall logic can still rely on them, and it runs
    // whether or not the start-up took place.
    code.Run(ksl_Script_enemy_wall_destroy_logic);
    ReleasePaths(code);
}

// The room end event stands in for Destroy, which a room change does not trigger. It frees the
// emitter and the paths but starts no effects and does not report to the wall group.
void ksl_Object_obj_path_multi_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Other_5");
    code.Line(1);
    if (code.True(slot::spawned)) code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
    ReleasePaths(code);
}

void ksl_Object_obj_path_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_multi_Draw_0");
    code.Line(1);
    // Until the start-up is done there is no rail to draw, and slots such as path and grow are not
    // set by Create.
    if (!code.True(slot::spawned)) return;
    code.Line(2);
    // Fades everything drawn below. The alpha is not restored afterwards, so whatever is drawn
    // next must set its own.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Colour(palette::railColor));
    code.Line(3);
    // Dead is tested first, so even a type 5 rail shows its clone while it retracts. Type 5
    // otherwise shows the full path_main, and the rest show path, which lengthens as Alarm_2 adds
    // points.
    const int32_t rail = code.True(slot::dead) ? slot::pathClone : PathType(code) == kAutoRail ? slot::path_main : slot::path;
    code.Run(ksl_Script_draw_path_workaround, code.Var(rail), code.Real(slot::pathStartX) + code.Real(slot::grow) / 4.0,
             code.Real(slot::pathStartY) + code.Real(slot::grow2) / 4.0, false);
    code.Line(4);
    StartSquare(code, code.Real(slot::grow));
    code.Line(5);
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    const double marker = code.Real(slot::spawnGrow);
    // The marker is drawn before the colour changes, so it shares the rail's colour here, whereas
    // the spiral enemies give theirs the player colour.
    code.Call(fn::draw_rectangle, cx - marker, cy - marker, cx + marker, cy + marker, true);
    code.Line(6);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(7);
    // Type 5 is drawn as one large disc with a painted rim and leaves early, skipping the small
    // head, the contact ring and the hint text. Its death square therefore has to be drawn inside
    // this branch as well.
    if (PathType(code) == kAutoRail) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Call(fn::draw_circle, x, y, code.Var(slot::player_2_color), false);
        code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
        code.Run(ksl_Script_draw_circle_width, x, y, code.Var(slot::player_2_color), 3, 64);
        if (code.True(slot::dead)) StartSquare(code, code.Real(slot::grow2));
        return;
    }
    code.Line(14);
    code.Call(fn::draw_circle, x, y, code.Real(slot::width) * 0.5 + code.Real(slot::grow), false);
    code.Line(15);
    if (code.True(slot::collision))
        code.Run(ksl_Script_draw_circle_width, x, y, code.Real(slot::width) + code.Real(slot::grow), 1, 48);
    code.Line(16);
    // Drawn with grow2 on top of the square drawn with grow, so the two can shake apart while the
    // enemy dies.
    if (code.True(slot::dead)) StartSquare(code, code.Real(slot::grow2));
    if (PathType(code) == kHintRail) {
        code.Line(17);
        code.Run(ksl_Script_path_detachghost_text);
    }
}
