// Painted-wall bookkeeping: painting the controller's wall i counts it off its group and the
// level, opens the subgroups of a finished group and closes the group (numbers below 11), and
// takes in a wall the spawn walk had not registered yet. Also the unused reversal of a paint and
// the activation of a wall instance, kept as the game's scripts.
#include "core/value_operators.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace wall_code;

constexpr double kLastSubgroup = 10.0;

bool IsMainGroup(double group) { return !Real_Above(group, 0.0) || Real_Above(group, kLastSubgroup); }

// group_sub[master] gains the group unless it already holds it (or its master names no group).
void RegisterSubgroup(GameCode& code, double group)
{
    double master;
    if (!MasterOf(code, "wall_painted_control", group, master)) return;
    const double subs = Group(code, slot::group_sub, master);
    const double count = Size(code, subs);
    for (double n = 0; Real_Less(n, count); n += 1.0)
        if (Real_Equal(ListAt(code, subs, n), group)) return;
    code.Call(fn::ds_list_add, subs, group);
}

// Opens every subgroup listed in group_sub[group] of the controller `code` runs as: activates it and
// plays the entry animation of each wall in its container. j and k are the controller's counters.
void OpenSubgroups(GameCode& code, double group, double controller)
{
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), Size(code, Group(code, slot::group_sub, group)));
         code.Set(slot::j, code.Real(slot::j) + 1.0)) {
        const double sub = ListAt(code, Group(code, slot::group_sub, group), code.Real(slot::j));
        SetGroup(code, slot::group_active, sub, 1.0);
        for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), Size(code, Group(code, slot::group_container, sub)));
             code.Set(slot::k, code.Real(slot::k) + 1.0)) {
            code.Run(ksl_Script_wall_spawn_animation, ListAt(code, Group(code, slot::group_container, sub), code.Real(slot::k)),
                     controller);
        }
    }
}

}  // namespace

void ksl_Script_wall_painted_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_painted_control");
    const double wall = code.Real(slot::i);
    code.Line(1);
    const double group = double(Real_TruncateToInt32(At(code, slot::group, wall)));
    code.Line(2);
    Put(code, slot::painted, wall, 1.0);
    code.Line(3);
    code.Set(slot::active_walls, code.Real(slot::active_walls) - 1.0);
    code.Line(4);
    Put(code, slot::outline, wall, 0.0);
    code.Line(5);
    Put(code, slot::draw, wall, 1.0);
    code.Line(6);
    AddGroup(code, slot::group_num, group, -1.0);
    code.Line(7);
    if (!Real_Equal(code.BuiltinReal(game_variable::room), game_room::room_trapped1)) {
        HeldValue raised;
        ScriptValue_Add_VD(raised.value, Cell_Element(code.Var(slot::group_alpha), Element(group)), 0.01);
        Cell_SetElement(code.Var(slot::group_alpha), Element(group), raised.value);
    }
    code.Line(8);
    if (!Real_Above(Group(code, slot::group_num, group), 0.0)) {
        OpenSubgroups(code, group, code.BuiltinReal(game_variable::id));
        if (Real_Less(group, 11.0)) SetGroup(code, slot::group_active, group, 0.0);
    }
    code.Line(9);
    if (Real_IsTrue(At(code, slot::spawned, code.Real(slot::i)))) return;
    const double type = At(code, slot::wall_type, code.Real(slot::i));
    if (IsMainGroup(group)) {
        if (Real_Less(type, 100.0)) {
            AddGroup(code, slot::group_num, group, 1.0);
            code.Call(fn::ds_list_add, Group(code, slot::group_container, group), code.Real(slot::i));
            SetGroup(code, slot::group_active, group, 1.0);
            Put(code, slot::spawned, code.Real(slot::i), 1.0);
        }
        if (Real_Above(type, 7.0))
            code.Run(ksl_Script_wall_spawn_animation, code.Real(slot::i), code.BuiltinReal(game_variable::id));
    } else {
        code.Call(fn::ds_list_add, Group(code, slot::group_container, group), code.Real(slot::i));
        RegisterSubgroup(code, group);
    }
}

void ksl_Script_wall_unpaint_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_unpaint_control");
    const double controller = Cell_Real(*argument[0]);
    const double wall = Cell_Real(*argument[1]);
    for (WithBlock with(Real_TruncateToInt32(controller), code.self, code.other); with.Active(); with.Next()) {
        code.Line(1);
        const double group = At(code, slot::group, wall);
        code.Line(2);
        Put(code, slot::painted, wall, 0.0);
        code.Line(3);
        code.Set(slot::active_walls, code.Real(slot::active_walls) + 1.0);
        code.Line(4);
        Put(code, slot::outline, wall, 1.0);
        code.Line(5);
        Put(code, slot::draw, wall, 0.0);
        code.Line(6);
        AddGroup(code, slot::group_num, group, 1.0);
    }
}

void ksl_Script_activate_wall(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_activate_wall");
    code.Line(1);
    code.SetBuiltin(game_variable::visible, 1.0);
    code.Line(2);
    if (!code.True(slot::painted)) code.Set(slot::outline, Global_Cell(global_slot::outline_walls));
}
