// level_controller_spawn: the first statement of a level room's creation code. It makes sure the
// persistent level controller exists, turns hard mode on in co-op and, when the room's level file
// ("<room>.ini") is not the one the controller holds, loads its whole text into temp_ini, asks the
// save object to save and scatters the background circles. A restart of the same room finds its
// file held and loads nothing.
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

void ksl_Script_level_controller_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    namespace fn = game_function;
    namespace var = game_variable;
    namespace slot = instance_slot;
    namespace obj = game_object;
    GameCode code(self, other, "ksl_Script_level_controller_spawn");
    code.Line(1);
    if (!code.Call(fn::instance_exists, obj::obj_level_controller).True())
        code.Call(fn::instance_create, -500, -500, obj::obj_level_controller);
    code.Line(2);
    if (Cell_True(Global_Cell(global_slot::coop_mode))) Cell_Set(Global_Cell(global_slot::hard_mode), 1.0);
    code.Line(3);
    const HeldValue roomName = code.Call(fn::room_get_name, code.Builtin(var::room));
    const std::string name = std::string(roomName.Text() ? roomName.Text() : "") + ".ini";
    code.Line(4);
    if (Cell_TextIs(Target_Get(obj::obj_level_controller, slot::file).value, name.c_str())) return;
    code.Line(5);
    const CallArgument file(name.c_str());
    Target_Set(obj::obj_level_controller, slot::file, *file.Get());
    code.Line(6);
    code.Call(fn::ini_open, name.c_str());
    Target_Set(obj::obj_level_controller, slot::temp_ini, code.Call(fn::ini_close).value);
    code.Line(7);
    for (WithBlock with(obj::obj_load_save, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::game_saving, 1.0);
    code.Line(8);
    if (code.Call(fn::instance_exists, obj::obj_bgCircles).True())
        for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next()) {
            code.SetBuiltin(var::x, code.Call(fn::random, code.Builtin(var::room_width)).Real());
            code.SetBuiltin(var::y, code.Call(fn::random, code.Builtin(var::room_height)).Real());
        }
}
