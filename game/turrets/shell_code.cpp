/*
 * Carries a shell turret's volley from detection to reset, with all state held in the instance's
 * variables. `fire` is the latch: VolleyDue needs it at 0, StartVolley raises it and arms two
 * alarms, and ResetVolley lowers it so that another volley can begin. In between, MarkDue paces
 * the points and WarningSlide bends the warning tone.
 */
#include "game/turrets/shell_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/turret_code.h"

namespace turret_code {

namespace fn = game_function;
namespace slot = instance_slot;

// `array` is the slot of the variable that holds the array, not the array itself. The index is not
// checked here.
double ElementAt(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }

void SetElementAt(GameCode& code, int32_t array, double index, double value)
{
    Cell_SetElement(code.Var(array), Element(index), value);
}

void ShellWarningTone(GameCode& code)
{
    code.Set(slot::warning, 0.0);
    code.Set(slot::warning_pitch_start, 1.0);
    code.Set(slot::warning_pitch_end, 0.75);
    code.Set(slot::warning_pitch, 1.0);
    code.Set(slot::warning_sound, double(game_sound::snd_tails_warning));
}

bool VolleyDue(GameCode& code)
{
    return Real_Less(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(), code.Real(slot::range)) &&
           Real_Equal(code.Real(slot::fire), 0);
}

void StartVolley(GameCode& code)
{
    code.Set(slot::fire, 1.0);
    // The two timers are used as they stand, without the room speed, so they must already be in
    // steps.
    SetAlarm(code, 1, code.Real(slot::warning_timer));
    SetAlarm(code, 2, code.Real(slot::reload_timer));
}

// Only answers the question: the caller has to advance `counter` and `num`. Zero is a multiple
// too, so with a spacing of 10 marks fall due at counts 0, 10 and 20.
bool MarkDue(GameCode& code)
{
    return enemy_code::ModZero(code.Real(slot::counter), code.Real(slot::time_between_draw)) &&
           Real_Less(code.Real(slot::num), code.Real(slot::max_projectile));
}

void ResetVolley(GameCode& code, double fireAlpha)
{
    code.Set(slot::counter, 0.0);
    code.Set(slot::warning, 0.0);
    // A pitch_start of 1 gives a random pitch from 0.75 to 1.5.
    code.Set(slot::pitch, code.Call(fn::random_range, code.Real(slot::pitch_start) - 0.25,
                                    code.Real(slot::pitch_start) + 0.5)
                              .value);
    code.Set(slot::num, 0.0);
    // Copied back from its start value, so a pace changed during one volley does not carry into
    // the next.
    code.Set(slot::time_between_draw, code.Var(slot::time_between_draw_start));
    code.Set(slot::fire, 0.0);
    code.Set(slot::fire_alpha, fireAlpha);
    code.Set(slot::warning_pitch, code.Var(slot::warning_pitch_start));
}

void WarningSlide(GameCode& code)
{
    if (!Real_Equal(code.Real(slot::warning), 1)) return;
    // Each call lowers the pitch by 0.005, so 50 calls take it from 1 to 0.75. The slide lasts as
    // long as `warning` is 1.
    code.Set(slot::warning_pitch, code.Real(slot::warning_pitch) - 0.005);
    code.Call(fn::audio_sound_pitch, code.Var(slot::warning_sound), code.Var(slot::warning_pitch));
}

}  // namespace turret_code
