/*
 * Keeps the totalObjects count in the records that walls name by instance id, and supplies the
 * walls' shared bursts, tests and sounds. Raising a count goes through a lookup that skips a
 * missing record, while lowering one reads and writes through the target directly. Table sounds
 * are range-checked first, then pass through the same already-playing test as the others. Helpers
 * that take a GameCode act on its current self, so inside a with block they read that block's
 * instance.
 */
#include "game/layered_walls/layered_wall_support.h"

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr double kCuePriority = 0.0;

}  // namespace

CInstance* LayeredRecord_Named(double id)
{
    // The negated >= also turns away NaN, which fails the comparison, before the conversion to an
    // integer.
    if (!(id >= kFirstInstanceId)) return nullptr;
    CInstance* named = Instance_FindById(Real_TruncateToInt32(id));
    return named != nullptr && !named->markedForDestruction ? named : nullptr;
}

void LayeredRecord_AddToCount(double id, double delta)
{
    CInstance* record = LayeredRecord_Named(id);
    if (record == nullptr) return;
    ScriptValue& count = Self_Cell(record, slot::totalObjects);
    Cell_Set(count, Cell_Real(count) + delta);
}

void LayeredRecord_LowerCount(double target)
{
    HeldValue count;
    // No lookup guards this path, unlike LayeredRecord_AddToCount, so the target must hold a
    // numeric count.
    Variable_GetSlotOnTarget(Real_TruncateToInt32(target), slot::totalObjects, NoArrayIndex, &count.value);
    HeldValue before;
    count.value.PostDecrement(before.value);
    Target_Set(target, slot::totalObjects, count.value);
}

WallPoint Wall_Centre(GameCode& code)
{
    // Adding half the sprite's size fits an origin at the top-left corner: x 100 with width 32
    // gives 116.
    return {code.BuiltinReal(game_variable::x) + code.BuiltinReal(game_variable::sprite_width) / 2.0,
            code.BuiltinReal(game_variable::y) + code.BuiltinReal(game_variable::sprite_height) / 2.0};
}

void Wall_Particles(GameCode& code, WallPoint at)
{
    const int32_t count = Real_TruncateToInt32(Global_Real(global::numParticlePaint));
    for (int32_t particle = 0; particle < count; ++particle)
        code.Call(fn::instance_create, at.x, at.y, game_object::obj_wallParticles);
}

void CueSound_PlayOnce(GameCode& code, double sound)
{
    if (!code.Call(fn::audio_exists, sound).True()) return;
    if (code.Call(fn::audio_is_playing, sound).True()) return;
    code.Call(fn::audio_play_sound, sound, kCuePriority, false);
}

void CueSound_PlayDelaySound(GameCode& code, double number)
{
    if (Real_IsZero(number)) return;
    const int32_t entry = Real_TruncateToInt32(number);
    // The test follows truncation: with delay_sound_max at 5, 4.9 plays entry 4 and 5 returns.
    if (entry < 0 || double(entry) >= Global_Real(global::delay_sound_max)) return;
    CueSound_PlayOnce(code, Cell_ElementReal(Global_Cell(global::delay_sound), Element(entry)));
}

bool Wall_IfEqual(GameCode& code, const ScriptValue& value, const CallArgument& wanted)
{
    return code.Call(fn::action_if_variable, value, *wanted.Get(), 0).True();
}

bool Wall_LayerIsActive(GameCode& code)
{
    const HeldValue state = Target_Get(code.Real(slot::layerID), slot::state);
    return Wall_IfEqual(code, state.value, "active");
}

void Wall_FirstDrawBlip(GameCode& code, double low, double high)
{
    constexpr int32_t kBlips = 8;
    constexpr double kBlipPriority = 5.0;
    for (int32_t k = 0; k < kBlips; ++k) Cell_SetElement(code.Var(slot::sound), Element(k), double(game_sound::snd_blipBlop1 + k));
    // irandom includes its upper bound, so 7 gives an index from 0 to 7 and reaches all eight
    // entries.
    code.Set(slot::j, Cell_Element(code.Var(slot::sound), Element(code.Call(fn::irandom, kBlips - 1).Real())));
    code.Call(fn::audio_sound_pitch, code.Var(slot::j), code.Call(fn::random_range, low, high));
    code.Call(fn::audio_play_sound, code.Var(slot::j), kBlipPriority, false);
}
