// Two scripts that tie instances to a layer's state word: activate_enemy_on_layer deactivates an
// object while its layer waits in "queue" and shows the running instance only while the layer is
// "active" or "complete"; layer_dead_animations flashes a layer's walls and circles while it is
// "active".
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

// On each instance of `target`: a circle flash of this size at its position, kept in its `a`.
void CircleFlashes(GameCode& code, const ScriptValue& target, double size)
{
    for (WithBlock with(Real_TruncateToInt32(Cell_Real(target)), code.self, code.other); with.Active(); with.Next()) {
        code.Set(slot::a, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    obj::obj_flashCircle)
                              .Real());
        const double flash = code.Real(slot::a);
        player_bodies::SetTargetBuiltin(flash, var::depth, -20.0);
        Target_SetReal(flash, slot::size, size);
        Target_SetReal(flash, slot::growRate, 1.0);
        Target_SetReal(flash, slot::growMax, 21.0);
    }
}

}  // namespace

void ksl_Script_activate_enemy_on_layer(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_activate_enemy_on_layer");
    code.Line(1);
    const double layer = Cell_Real(*argument[0]);
    if (Real_IsZero(layer)) return;
    // A layer instance that is gone has no state to follow: nothing changes.
    if (!code.Call(fn::instance_exists, layer).True()) return;
    code.Line(2);
    const HeldValue state = Target_Get(layer, slot::state);
    if (Cell_TextIs(state.value, "queue") && !Cell_TextIs(Global_Cell(global::gameState), "dead"))
        code.Call(fn::instance_deactivate_object, *argument[1]);
    code.Line(3);
    const bool shown = Cell_TextIs(state.value, "complete") || Cell_TextIs(state.value, "active");
    code.SetBuiltin(var::visible, shown ? 1.0 : 0.0);
}

void ksl_Script_layer_dead_animations(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_layer_dead_animations");
    code.Line(1);
    if (!Cell_TextIs(*argument[0], "active")) return;
    code.Line(2);
    for (WithBlock with(Real_TruncateToInt32(Cell_Real(*argument[1])), code.self, code.other); with.Active(); with.Next()) {
        const double x = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2.0;
        const double y = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2.0;
        code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).Real());
        Target_SetReal(code.Real(slot::a), slot::growMax, 6.0);
    }
    code.Line(3);
    CircleFlashes(code, *argument[2], 32.0);
    code.Line(4);
    CircleFlashes(code, *argument[3], 64.0);
}
