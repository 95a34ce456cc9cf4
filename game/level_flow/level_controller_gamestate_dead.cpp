// level_controller_gamestate_dead: what the level controller does each step while the players lie
// dead. The confirm input (Enter as it goes down, the first face button while held) starts one
// restart per room start: the bullets go, everything is activated and the room restarts, at once
// or, on the two consoles, through alarm 10. The first call plays the death effects once: the
// shake, the death message and the rattle twice at two pitches.
#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

void ksl_Script_level_controller_gamestate_dead(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                                ScriptValue**)
{
    namespace fn = game_function;
    namespace var = game_variable;
    namespace slot = instance_slot;
    namespace obj = game_object;
    using namespace menu_input;
    GameCode code(self, other, "ksl_Script_level_controller_gamestate_dead");
    code.Line(1);
    if (PadHeld(code, gp_face1) || KeyPressed(code, vk_enter)) {
        code.Line(2);
        if (!code.True(slot::restarting)) {
            code.Line(3);
            for (WithBlock with(obj::obj_projectile, code.self, code.other); with.Active(); with.Next())
                code.Call(fn::instance_destroy);
            code.Line(4);
            code.Call(fn::instance_activate_all);
            code.Line(5);
            const int32_t os = Real_TruncateToInt32(code.BuiltinReal(var::os_type));
            if (os == int32_t(os_ps4)) {
                SetAlarm(code, 10, RoomSpeed(code) * 0.05);
            } else if (os == int32_t(os_psvita)) {
                SetAlarm(code, 10, RoomSpeed(code) * 0.05);
                for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
                    code.Set(slot::blackout, 1.0);
            } else {
                code.Call(fn::room_restart);
            }
            code.Line(6);
            code.Set(slot::restarting, 1.0);
            code.Set(slot::restart, 1.0);
            code.Set(slot::num_of_restarts, code.Real(slot::num_of_restarts) + 1.0);
        }
    }
    code.Line(7);
    if (code.True(slot::dead)) return;
    code.Line(8);
    code.Set(slot::g, code.Call(fn::instance_create, self->x, self->y, obj::obj_screenShake).value);
    Target_SetReal(code.Real(slot::g), slot::shakeAmt, 10.0);
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::g)), code.self, code.other); with.Active(); with.Next())
        SetAlarm(code, 0, 20.0);
    code.Line(9);
    code.Call(fn::instance_create, self->x, self->y, obj::obj_youDied);
    code.Line(10);
    code.Set(slot::dead, 1.0);
    code.Line(11);
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 0.5);
    code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 20, false);
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 2);
    code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 20, false);
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 1);
}
