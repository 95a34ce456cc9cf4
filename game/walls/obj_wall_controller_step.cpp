// The wall controller's step: its state machine. "active" spawns one wall per step, takes down the
// cleared groups 0 to 10 one wall per step, fades delayed groups in (a delayed-sound object and a
// fade timer once per group and room) and tests every wall of an active group through the script
// of its kind; "destroy" takes the spawned walls down one per step, last first, and turns
// "complete"; "complete" empties the contact lists once. Every state ends with the hard-body check.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace wall_code;

constexpr double kLastTornDownGroup = 10.0;

void EmptyContactLists(GameCode& code)
{
    code.Call(fn::ds_list_clear, code.Var(slot::collision));
    code.Call(fn::ds_list_clear, code.Var(slot::collision_type));
}

void FadeGroupsIn(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_groups)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double group = code.Real(slot::i);
        if (!Real_IsTrue(Group(code, slot::group_active, group)) || Real_IsZero(Group(code, slot::group_anim_type, group)))
            continue;
        if (Real_IsTrue(Group(code, slot::group_fade, group))) {
            if (Real_Less(Group(code, slot::group_alpha, group), 1.0))
                AddGroup(code, slot::group_alpha, group, code.Real(slot::fade_in_increment));
            else
                SetGroup(code, slot::group_fade, group, 0.0);
        }
        if (Real_IsTrue(Group(code, slot::group_fade_trigger, group))) continue;
        const double speed = code.BuiltinReal(var::room_speed);
        const double delay = Group(code, slot::group_delay_time, group) / 1000.0 * speed;
        const double leadup = Group(code, slot::group_leadup_time, group) / 1000.0 * speed;
        code.Set(slot::sound, Create(code, 0, 0, obj::obj_delay_sound));
        SetAlarmOn(code.Real(slot::sound), 9, delay);
        Target_SetReal(code.Real(slot::sound), slot::delay_leadup_sound, Group(code, slot::group_delay_sound, group));
        SetAlarmOn(code.Real(slot::sound), 10, leadup);
        Target_SetReal(code.Real(slot::sound), slot::fade_timer, Group(code, slot::group_leadup_sound, group));
        code.Set(slot::group_number, Create(code, 0, 0, obj::obj_wall_fadein_timer));
        Target_SetReal(code.Real(slot::group_number), slot::ID, code.BuiltinReal(var::id));
        Target_SetReal(code.Real(slot::group_number), slot::_spawned, group);
        SetAlarmOn(code.Real(slot::group_number), 0, delay);
        SetGroup(code, slot::group_fade_trigger, group, 1.0);
    }
}

// list[| index] of a list whose variable's cell is at hand.
double ListItem(GameCode& code, const ScriptValue& list, double index) { return code.ListReal(list, index); }

void TestWalls(GameCode& code)
{
    // The variables read for every wall, each found once (a cell stays put while its instance
    // lives): a layer holds up to some seventy thousand walls, every one visited each step.
    ScriptValue& i = code.Var(slot::i);
    ScriptValue& num = code.Var(slot::num);
    Cell_Set(i, 0.0);
    if (!Real_Less(0.0, Cell_Real(num))) return;   // the others are not looked at, as in the loop
    ScriptValue& xxx = code.Var(slot::xxx);
    ScriptValue& qmy = code.Var(slot::qmy);
    ScriptValue& type = code.Var(slot::w_type);
    ScriptValue& group = code.Var(slot::_group);
    const ScriptValue& xs = code.Var(slot::xx);
    const ScriptValue& ys = code.Var(slot::qm);
    const ScriptValue& types = code.Var(slot::wall_type);
    const ScriptValue& groups = code.Var(slot::group);
    ScriptValue& active = code.Var(slot::group_active);
    for (; Real_Less(Cell_Real(i), Cell_Real(num)); Cell_Set(i, Cell_Real(i) + 1.0)) {
        const double wall = Cell_Real(i);
        Cell_Set(xxx, ListItem(code, xs, wall));
        Cell_Set(qmy, ListItem(code, ys, wall));
        Cell_Set(type, ListItem(code, types, wall));
        Cell_Set(group, ListItem(code, groups, wall));
        if (!Real_IsTrue(Cell_ElementReal(active, Element(Cell_Real(group))))) continue;
        switch (Real_TruncateToInt32(Cell_Real(type))) {
        case 33: code.Run(ksl_Script_wall32_controller_collisionList); break;
        case 1: code.Run(ksl_Script_circWall64_controller_collisionList); break;
        case 2: code.Run(ksl_Script_circWall128_controller_collisionList); break;
        case 3:
        case 4:
        case 5:
        case 6: code.Run(ksl_Script_tri_controller_collisionList, code.Var(slot::w_type)); break;
        default: break;
        }
        code.Run(ksl_Script_draw_check_boundaries_test_controller);
    }
}

void Active(GameCode& code)
{
    code.Line(1);
    EmptyContactLists(code);
    code.Line(2);
    if (Real_Less(code.Real(slot::spawn_count), code.Real(slot::num)))
        code.Run(ksl_Script_wall_spawn_controller);
    else
        code.Set(slot::spawn_cycle_complete, 1.0);
    code.Line(3);
    for (code.Set(slot::k, 0.0); !Real_Above(code.Real(slot::k), kLastTornDownGroup); code.Set(slot::k, code.Real(slot::k) + 1.0)) {
        const double container = Group(code, slot::group_container, code.Real(slot::k));
        if (!Real_IsZero(Group(code, slot::group_num, code.Real(slot::k))) || Real_IsZero(Size(code, container))) continue;
        code.Run(ksl_Script_wall_destroy_group_controller);
        code.Call(fn::ds_list_delete, Group(code, slot::group_container, code.Real(slot::k)), 0);
    }
    code.Line(4);
    FadeGroupsIn(code);
    code.Line(5);
    TestWalls(code);
}

void Destroy(GameCode& code)
{
    code.Line(1);
    if (Real_Above(code.Real(slot::spawn_count), 0.0)) code.Run(ksl_Script_wall_destroy_animation_controller);
    code.Line(2);
    if (Real_Less(code.Real(slot::spawn_count), 1.0)) {
        EmptyContactLists(code);
        code.Set(slot::state, "complete");
    }
    code.Line(3);
    TestWalls(code);
}

}  // namespace

void ksl_Object_obj_wall_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Step_0");
    const ScriptValue& state = code.Var(slot::state);
    if (Cell_TextIs(state, "active")) {
        Active(code);
    } else if (Cell_TextIs(state, "destroy")) {
        Destroy(code);
    } else if (Cell_TextIs(state, "complete")) {
        if (!code.True(slot::cleared_collision)) {
            EmptyContactLists(code);
            code.Set(slot::cleared_collision, 1.0);
        }
    }
    code.Line(6);
    code.Set(slot::hardmode, code.Call(fn::instance_exists, obj::obj_gelShape_2).True() ? 1.0 : 0.0);
}
