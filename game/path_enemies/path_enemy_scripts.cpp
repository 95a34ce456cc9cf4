// The square-spiral path enemy's step scripts: the start of its ride, the outer end and the
// centre, the push by the gel body, the retraction of a dead enemy's rail with the spawn
// countdown, and the spawn at the spiral's centre that its tilted twin uses.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kSpiralPath = 0;   // path_pathEnemy
constexpr double kReverse = 3;

// Speeds and gains are given per step, so a room at 120 needs other values than the rest.
bool AtRoomSpeed120(GameCode& code) { return Real_Equal(code.BuiltinReal(var::room_speed), 120.0); }

}  // namespace

// Can be called in each step: it does nothing until the enemy is visible, and nothing again once
// `spawned` is set.
void ksl_Script_pathEnemy_path_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_pathEnemy_path_spawn");
    code.Line(1);
    if (Real_TruncateToInt32(code.BuiltinReal(var::visible)) <= 0 || code.True(slot::spawned)) return;
    code.Line(2);
    code.Set(slot::path, kSpiralPath);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    code.Line(3);
    // Copied after the path was opened, so the clone is open too. The ride uses the shared asset,
    // while the clone is what the retraction cuts, so other users of the asset keep their points.
    code.Set(slot::pathClone, code.Call(fn::path_duplicate, kSpiralPath).value);
    code.Set(slot::pathNumber, code.Call(fn::path_get_number, kSpiralPath).value);
    code.Line(4);
    // 10 pixels a step at 120 and 20 at 60 both make 1200 pixels a second.
    code.Call(fn::path_start, code.Var(slot::path), AtRoomSpeed120(code) ? 10 : 20, kReverse, false);
    code.Line(7);
    // Set last: it tells the other scripts that `pathClone` and `pathNumber` now hold real values.
    code.Set(slot::spawned, 1.0);
}

void ksl_Script_pathEnemy_path_checkposition(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_pathEnemy_path_checkposition");
    code.Line(1);
    // `path_position` runs from 0 to 1. In the last 2 percent the speed goes back to 0 in each
    // run, so a push adds up from run to run only after the enemy has been moved to 0.98 or below.
    if (!code.True(slot::paused) && Real_Above(code.BuiltinReal(var::path_position), 0.98)) {
        code.Line(2);
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::attack, 1.0);
    }
    code.Line(4);
    if (Real_Less(code.BuiltinReal(var::path_position), 0.02) && !code.True(slot::paused)) {
        code.Line(5);
        code.SetBuiltin(var::path_speed, 0.0);
        // Back at the centre the enemy counts as dead, which ends its shots and lets the
        // retraction begin.
        code.Set(slot::dead, 1.0);
    }
}

void ksl_Script_pathEnemy_collisions(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_pathEnemy_collisions");
    // One run of contact takes 0.3 and a free run gives back 0.05, so six free runs undo one push.
    path_enemy::PushAndRelease(code, {.push = 0.3, .release = 0.05, .aim = path_enemy::AimAtHardBody, .vibrate = true});
}

void ksl_Script_pathEnemy_statechecking(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_pathEnemy_statechecking");
    code.Line(1);
    // Before the ride starts there is no clone to cut and no point count to go by.
    if (code.True(slot::spawned)) path_enemy::Retract(code, -0.08);
    code.Line(12);
    if (Cell_True(Global_Cell(global::pathEnemy_spawn))) {
        code.Line(13);
        // The share of `spawnSize` for one run, so `timeToSpawn` must not be 0. At 120, a size of
        // 24 over 1200 runs grows by 0.02 a run.
        const double gain = code.Real(slot::spawnSize) / code.Real(slot::timeToSpawn);
        code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) + (AtRoomSpeed120(code) ? gain : gain / 2.0));
    }
    // Runs after the retraction and so sees its reset: when a cut turns the counter from 4 to 0,
    // the jitter falls in that same run.
    path_enemy::DeadJitter(code);
}

void ksl_Script_pathEnemy_spawn_enemy(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_pathEnemy_spawn_enemy");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    // `timeToSpawn` doubles as a marker. This script leaves it at 10 seconds' worth, so a first
    // spawn with any other value gives a turtle, and the later ones give circle enemies.
    if (!Real_Equal(code.Real(slot::timeToSpawn), roomSpeed * 10.0)) {
        code.Line(2);
        code.Set(slot::a, code.Call(fn::instance_create, code.Var(slot::pathStartX), code.Var(slot::pathStartY), obj::obj_turtle).value);
    } else {
        code.Line(4);
        code.Set(slot::a, code.Call(fn::instance_create, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                                    obj::obj_circleEnemy)
                              .value);
        const double cue = code.Real(slot::a);
        code.Line(5);
        Target_SetReal(cue, slot::cued, 1.0);
        Target_SetReal(cue, slot::hor_speed, 0.0);
        Target_SetReal(cue, slot::len, 32.0);
        code.Line(6);
        // Five seconds in steps, 300 at a room speed of 60.
        enemy_code::Target_SetBuiltinReal(cue, var::alarm, roomSpeed * 5.0, Element(0));
    }
    code.Line(8);
    code.Set(slot::spawnGrow, 0.0);
    code.Set(slot::timeToSpawn, roomSpeed * 10.0);
    // Alarm 1 takes the same length as the countdown just stored, so growth and alarm start
    // together from 0.
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
}
