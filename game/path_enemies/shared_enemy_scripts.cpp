// The scripts enemies of every family share: the level's count of live counted enemies, the
// choice of the player body an enemy aims at, and a bounded turn towards a direction.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

// The count is read from the first level controller and written back to every one; with none
// there is no count to change.
void ChangeEnemyCount(GameCode& code, double delta)
{
    if (!code.Call(fn::instance_exists, obj::obj_level_controller).True()) return;
    Target_AddReal(obj::obj_level_controller, slot::enemy_count, delta);
}

// distance_to_object measures between bounding boxes rather than origins, so overlapping bodies
// are at distance 0; given an object, it takes the nearest instance.
double DistanceTo(GameCode& code, double target) { return code.Call(fn::distance_to_object, target).Real(); }

}  // namespace

// Must be matched by one ksl_Script_destroy_enemy per enemy, since the count is a plain running
// sum with no lower limit here.
void ksl_Script_create_enemy(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_create_enemy");
    code.Line(1);
    ChangeEnemyCount(code, 1.0);
}

void ksl_Script_destroy_enemy(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_destroy_enemy");
    code.Line(1);
    ChangeEnemyCount(code, -1.0);
}

// Leaves an object index in player, not an instance id. obj_player2 is considered only when no
// obj_gelShape_2 exists, even if it is closer.
void ksl_Script_nearest_player(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_nearest_player");
    code.Line(1);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(2);
    if (code.Call(fn::instance_exists, obj::obj_gelShape_2).True()) {
        code.Line(3);
        // The comparison is strict, so equal distances keep obj_player; at 100 against 80 the
        // target changes.
        if (Real_Above(DistanceTo(code, obj::obj_player), DistanceTo(code, obj::obj_gelShape_2)))
            code.Set(slot::player, double(obj::obj_gelShape_2));
    } else if (code.Call(fn::instance_exists, obj::obj_player2).True()) {
        code.Line(5);
        if (Real_Above(DistanceTo(code, obj::obj_player), DistanceTo(code, obj::obj_player2)))
            code.Set(slot::player, double(obj::obj_player2));
    }
}

// Here player starts as the id of one particular obj_player instance, yet becomes an object index
// if obj_gelShape_2 is nearer, so readers must accept both. obj_player2 plays no part.
void ksl_Script_nearest_player_softhard(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_nearest_player_softhard");
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y), obj::obj_player).value);
    code.Line(2);
    if (!code.Call(fn::instance_exists, obj::obj_gelShape_2).True()) return;
    code.Line(3);
    if (Real_Above(DistanceTo(code, code.Real(slot::player)), DistanceTo(code, obj::obj_gelShape_2)))
        code.Set(slot::player, double(obj::obj_gelShape_2));
}

// Takes the target direction and the largest turn per call, and writes the result to the built-in
// direction. The arithmetic expects both angles within 0 to 360 and a step that is not negative.
void ksl_Script_turn_towards_direction(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                       ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_turn_towards_direction");
    const double target = enemy_code::ArgumentReal(argumentCount, arguments, 0);
    const double step = enemy_code::ArgumentReal(argumentCount, arguments, 1);
    double d = code.BuiltinReal(var::direction);
    code.Line(1);
    // More than 180 degrees apart means the shorter way crosses 0, so the target is shifted by a
    // full turn before measuring.
    if (Real_Above(std::fabs(target - d), 180.0)) {
        code.Line(2);
        if (Real_Above(target, 180.0)) {
            // Target 350 from direction 10 becomes -10, which is 20 away: a step of 5 turns down
            // to 5, while a step of 30 lands on 350 itself.
            const double t = target - 360.0;
            d = Real_Above(std::fabs(t - d), step) ? d - step : target;
        } else {
            // The mirror case: target 10 from direction 350 becomes 370, and a step of 5 turns up
            // to 355.
            const double t = target + 360.0;
            d = Real_Above(std::fabs(t - d), step) ? d + step : target;
        }
    } else {
        code.Line(8);
        // Within one step the direction takes the target exactly, which stops it swinging from
        // side to side around it. Angles exactly 180 apart are also handled here: from 20 to 200
        // it turns upwards.
        if (Real_Above(std::fabs(target - d), step))
            d = Real_Above(target, d) ? d + step : d - step;
        else
            d = target;
    }
    code.Line(12);
    code.SetBuiltin(var::direction, d);
}
