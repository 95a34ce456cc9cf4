#pragma once
// What the wall controller's scripts share: reading and writing one entry of the controller's
// per-wall lists and one element of its per-group arrays, creating an instance through the game's
// own call, and setting variables and alarms on an instance the scripts made.
#include "core/console.h"
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace wall_code {

// list[| index] of a per-wall list held in a variable of self.
inline double At(GameCode& code, int32_t list, double index) { return code.ListReal(code.Var(list), index); }
inline void Put(GameCode& code, int32_t list, double index, double value)
{
    code.Call(game_function::ds_list_replace, code.Var(list), index, value);
}
inline void Append(GameCode& code, int32_t list, double value) { code.ListAdd(code.Var(list), value); }

// array[group] of a per-group array of self, with the runtime's error for a missing element.
inline double Group(GameCode& code, int32_t array, double group) { return Cell_ElementReal(code.Var(array), Element(group)); }
inline void SetGroup(GameCode& code, int32_t array, double group, double value)
{
    Cell_SetElement(code.Var(array), Element(group), value);
}
inline void AddGroup(GameCode& code, int32_t array, double group, double delta)
{
    SetGroup(code, array, group, Group(code, array, group) + delta);
}

// The group a group's subgroup master names, when it is one of the controller's groups (max_groups
// of self): a hand-edited or shared level file can give any number (-1, 16, 1e9), and the master
// indexes group_sub. Otherwise a line in the debug output, and false: the group is listed under
// no master.
inline bool MasterOf(GameCode& code, const char* script, double group, double& master)
{
    master = Group(code, instance_slot::group_master, group);
    const double groups = code.Real(instance_slot::max_groups);
    if (master >= 0.0 && master < groups) return true;
    ReleaseConsole.Output("%s: group %g's subgroup master %g names no group (0 to %g); not listed under one\n", script,
                          group, master, groups - 1.0);
    return false;
}

inline double Size(GameCode& code, double list) { return code.Call(game_function::ds_list_size, list).Real(); }
inline double ListAt(GameCode& code, double list, double index)
{
    return code.Call(game_function::ds_list_find_value, list, index).Real();
}

inline double Create(GameCode& code, double x, double y, int32_t object)
{
    return code.Call(game_function::instance_create, x, y, object).Real();
}

// target.alarm[alarm] := steps on the instance a target number names.
inline void SetAlarmOn(double target, int32_t alarm, double steps)
{
    const ScriptValue real = ScriptValue::MakeReal(steps);
    Variable_SetOnTarget(Real_TruncateToInt32(target), game_variable::alarm.id, Element(alarm), &real);
}

// A palette colour of the globals.
inline const ScriptValue& Colour(int32_t position) { return Global_Cell(global_slot::first_colour + position); }

// x and y of the first instance of an object (0 when there is none).
inline double XOf(int32_t object) { return Target_GetBuiltin(object, game_variable::x).Real(); }
inline double YOf(int32_t object) { return Target_GetBuiltin(object, game_variable::y).Real(); }

// The global count of unpainted wall instances.
inline void AddToTotalEnemies(double delta)
{
    Cell_Set(Global_Cell(global_slot::totalEnemies), Global_Real(global_slot::totalEnemies) + delta);
}

// A wall instance gives its count back when it goes while unpainted (painted equal to 0).
inline void CountOffUnpaintedWall(GameCode& code)
{
    if (Real_IsZero(code.Real(instance_slot::painted))) AddToTotalEnemies(-1.0);
}

// numParticlePaint wall particles at a point (the count truncated; none below 1).
inline void PaintParticles(GameCode& code, double x, double y)
{
    for (int32_t n = Real_TruncateToInt32(Global_Real(global_slot::numParticlePaint)); n > 0; --n)
        Create(code, x, y, game_object::obj_wallParticles);
}

// What a projectile hit leaves besides the wall's flash: a[0] and a[1], two quickly fading
// particles in bulletColor at (x, y), drifting at random; i is the loop counter.
inline void ProjectileHitParticles(GameCode& code, double x, double y)
{
    namespace slot = instance_slot;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 2.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t element = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::a), element, Create(code, x, y, game_object::obj_wallParticles));
        const double particle = Cell_ElementReal(code.Var(slot::a), element);
        Target_Set(particle, slot::color, Colour(palette::bulletColor));
        effect_code::SetBuiltinOn(particle, game_variable::hspeed, code.Call(game_function::random_range, -1, 1).Real());
        effect_code::SetBuiltinOn(particle, game_variable::vspeed, code.Call(game_function::random_range, -1, 1).Real());
        Target_SetReal(particle, slot::alphaDecrease, -0.2);
    }
}

}  // namespace wall_code
