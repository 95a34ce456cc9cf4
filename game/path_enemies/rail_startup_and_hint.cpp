// The rail enemy's start-up in its first step (the laying timer, the path the body rides and the
// copy a death shrinks, the behaviour values, and the looping rail sound on an emitter of its own)
// and the hint picture of path type 3 that shows until a body touches the enemy.
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::InRoom;

// Value of path_type whose head carries the automatic flag, fades in and gets a collider.
constexpr int32_t kAutoRail = 5;
// Value of path_type whose points are laid about three times as fast.
constexpr int32_t kQuickRail = 7;

}  // namespace

// Prepares all the state the per-step rail behaviours read. It needs path_main and path_type to be
// set beforehand, and leaves spawning at 1, which holds those behaviours back until the laying is
// over.
void ksl_Script_path_multi_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_multi_spawn");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::spawning, 1.0);
    code.Set(slot::pathPointPos, 0.0);
    code.Line(2);
    // A twelfth of a second per point: 5 steps at a room speed of 60.
    code.Set(slot::time_between_points_spawn, roomSpeed * 0.083333);
    // The alarm takes its value before path_type is looked at, so the first wait is the same for
    // every type; the quick type's shorter time counts only where the variable is read later.
    code.SetBuiltin(var::alarm, code.Real(slot::time_between_points_spawn), Element(2));
    code.Line(3);
    // A new, empty, open path, separate from path_main.
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    code.Line(4);
    // The copy gives the retraction something to cut without touching path_main. pathNumber must
    // be the point count of this same path, since the retraction deletes index pathNumber - 1 from
    // the copy.
    code.Set(slot::pathClone, code.Call(fn::path_duplicate, code.Var(slot::path_main)).value);
    code.Line(5);
    code.Set(slot::pathNumber, code.Call(fn::path_get_number, code.Var(slot::path_main)).value);
    code.Line(6);
    const int32_t type = Real_TruncateToInt32(code.Real(slot::path_type));
    if (type == kQuickRail) {
        code.Set(slot::time_between_points_spawn, roomSpeed * 0.02777);
        code.Set(slot::alpha, 1.0);
    } else if (type == kAutoRail) {
        code.Line(9);
        code.Set(slot::alpha, 0.0);
        // The flag is kept twice, as a global and on the projectile controller, so whoever changes
        // one must consider the other.
        Cell_Set(Global_Cell(global_slot::auto_rail), 1.0);
        Target_SetReal(obj::obj_projectile_controller, slot::auto_rail, 1.0);
        code.Set(slot::collider,
                 code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_collider_circ128).value);
        // Gives the collider this instance's id, its link back to the enemy.
        Target_SetReal(code.Real(slot::collider), slot::ID, double(self->id));
    } else {
        code.Set(slot::alpha, 1.0);
    }
    code.Line(14);
    // Stays 1 until the first contact or, for the automatic kind, until arrival; while it is set
    // the head can neither be released nor die.
    code.Set(slot::paused, 1.0);
    for (int32_t cleared : {slot::dead, slot::collision, slot::grow, slot::grow2, slot::attack, slot::counter, slot::hit,
                            slot::spawnGrow})
        code.Set(cleared, 0.0);
    code.Set(slot::width, 16.0);
    code.Set(slot::height, 16.0);
    code.Line(17);
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    code.Call(fn::audio_play_sound_on, code.Var(slot::s_emit), game_sound::snd_pathSound1, true, 5);
    // Both distances scale with the room: 1000 pixels wide gives a reference distance of 600 and a
    // maximum of 1200.
    code.Call(fn::audio_emitter_falloff, code.Var(slot::s_emit), code.BuiltinReal(var::room_width) * 0.6,
              code.BuiltinReal(var::room_width) * 1.2, 1);
    code.Line(20);
    code.Set(slot::audioPitch, 1.0);
    // The emitter's pitch is this value minus the path position, so the sound starts near 2 and
    // drops towards 1 on the way out.
    code.Set(slot::initPitch, 2.0);
    code.Set(slot::touched, 0.0);
    code.Set(slot::touchCounter, 0.0);
    code.Set(slot::spawned, 1.0);
    code.Line(22);
    if (InRoom(code, game_room::room_art3)) {
        // The loop keeps playing at gain 0 in this room, and the return skips the warning sound.
        code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 0);
        return;
    }
    code.Line(25);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_tails_warning, 10, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.7, 1.3));
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 1);
    if (InRoom(code, game_room::room_art2)) {
        code.Line(28);
        Target_SetReal(obj::obj_secret_gradient_controller, slot::emitter_spawned, 1.0);
    }
}

// Looks for a touch and runs the clock that ksl_Script_path_detachghost_text reads. At a room
// speed of 60, touches count only above 240 steps, and at 900 the clock goes back to 240. Once
// set, touched is not cleared here.
void ksl_Script_path_detachghost_touch(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_detachghost_touch");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::touchCounter, code.Real(slot::touchCounter) + 1.0);
    code.Line(2);
    if (Real_Above(code.Real(slot::touchCounter), roomSpeed * 4.0)) {
        const auto touching = [&](int32_t body) {
            return code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), 20, body, false, true).True();
        };
        code.Line(3);
        if (touching(obj::obj_body) || touching(obj::obj_body2)) code.Set(slot::touched, 1.0);
    }
    code.Line(5);
    // Going back to 4 seconds rather than 0 keeps touch detection running, while the hint, which
    // needs more than 8 seconds, disappears and returns: about 4 seconds hidden, then 7 shown.
    if (!Real_Less(code.Real(slot::touchCounter), roomSpeed * 15.0)) code.Set(slot::touchCounter, roomSpeed * 4.0);
}

// Draws nothing once touched is set, or until touchCounter has passed 8 seconds.
void ksl_Script_path_detachghost_text(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_detachghost_text");
    code.Line(1);
    if (code.True(slot::touched)) return;
    code.Line(2);
    if (!Real_Above(code.Real(slot::touchCounter), code.BuiltinReal(var::room_speed) * 8.0)) return;
    code.Line(3);
    code.SetBuiltin(var::depth, -20.0);
    code.Line(4);
    code.Call(fn::draw_set_colour, 0);
    code.Call(fn::draw_set_halign, 1);
    code.Call(fn::draw_set_colour, 16777215);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(7);
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_useghost, 0, x, y + 40.0, 0.67, 0.67, 0,
              enemy_code::Colour(palette::wallPaintedColor), 1);
    code.Line(8);
    // Each drawn frame also creates one particle, 5 to 200 pixels to the left and 39 above.
    code.Call(fn::instance_create, x + code.Call(fn::random_range, -200, -5).Real(), y - 39.0, obj::obj_wallParticles);
}
