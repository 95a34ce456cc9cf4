// obj_spin_multi: the spinning trail turret of the layered rooms. It lays its block over its own
// square, starts invisible and follows the state of the layer `layerID` names: deactivated while
// the layer queues (unless the player is dead), shown while it is active or complete.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/spin_trail_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_spin_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_multi_Create_0");
    // The function handed over holds this turret's own part of the setup, the block. It uses code
    // by reference, so it is valid only while this event runs.
    SpinTrailCreate(code, [&] {
        code.Line(4);
        // Half the sprite's size is taken off to get from its centre to its top left corner: a
        // sprite 64 wide at x = 200 puts the block at 168.
        code.Call(fn::instance_create, code.BuiltinReal(var::x) - code.BuiltinReal(var::sprite_width) / 2,
                  code.BuiltinReal(var::y) - code.BuiltinReal(var::sprite_height) / 2, turret_asset::obj_turretParent);
    });
    code.Line(6);
    // Zero leaves the turret without a layer, and Step then never touches visible.
    code.Set(slot::layerID, 0.0);
    code.Line(7);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_spin_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_multi_Alarm_0");
    code.Line(1);
    // Outside the active state the method ends before NextVolley, so no further shot is arranged
    // from here.
    if (!StateIs("active")) return;
    const double direction = code.BuiltinReal(var::direction);
    code.Line(2);
    code.Run(ksl_Script_projectile_spawn_trail, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 0.375,
             direction, 3);
    code.Line(3);
    NextVolley(code, 0.0833333333333333);
}

void ksl_Object_obj_spin_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_multi_Alarm_1");
    HideUntilChecked(code);
}

void ksl_Object_obj_spin_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_multi_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    if (!Real_IsZero(code.Real(slot::layerID))) {
        const double layer = code.Real(slot::layerID);
        code.Line(3);
        // The turret stops running steps once deactivated and needs other code to activate it
        // again. The call does not end this event: visibility and the turn below are still
        // handled.
        if (Cell_TextIs(Target_Get(layer, slot::state).value, "queue") && !StateIs("dead"))
            code.Call(fn::instance_deactivate_object, code.Builtin(var::id));
        code.Line(5);
        const HeldValue state = Target_Get(layer, slot::state);
        // Hidden in any other layer state, so a queued layer's turret is not drawn.
        const bool shown = Cell_TextIs(state.value, "complete") || Cell_TextIs(state.value, "active");
        code.SetBuiltin(var::visible, shown ? 1 : 0);
    }
    // Outside the layer test, so the barrel also turns when layerID is 0 or the turret is hidden.
    SpinTrailTurnAndFade(code, 1.6);
}

void ksl_Object_obj_spin_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_multi_Draw_0");
    SpinTrailDraw(code, false);
}
