#include "game/level_flow/room_code.h"

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace room_code {

namespace fn = game_function;
namespace var = game_variable;

void RoomCode::Spawn()
{
    Next();
    code.Run(ksl_Script_level_controller_spawn);
}

void RoomCode::Destroy()
{
    Next();
    code.Run(ksl_Script_level_controller_destroy);
}

void RoomCode::FileAfterSpawn(const char* name)
{
    Next();
    for (WithBlock with(game_object::obj_level_controller, code.self, code.other); with.Active(); with.Next())
        code.Set(instance_slot::file, name);
}

void RoomCode::RoomType(double type)
{
    Next();
    Cell_Set(Global_Cell(global_slot::room_type), type);
}

void RoomCode::Music(int32_t track, double fadeOut, double fadeIn, double volume)
{
    Next();
    code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global_slot::music_track), Element(track)), fadeOut,
             fadeIn, volume);
}

void RoomCode::Global(int32_t slot, double value)
{
    Next();
    Cell_Set(Global_Cell(slot), value);
}

void RoomCode::AddToGlobal(int32_t slot, double delta)
{
    Next();
    Cell_Set(Global_Cell(slot), Global_Real(slot) + delta);
}

double RoomCode::Create(double x, double y, int32_t object)
{
    Next();
    return code.Call(fn::instance_create, x, y, object).Real();
}

void RoomCode::SetOn(double instance, int32_t slot, double value) { Target_SetReal(instance, slot, value); }

double RoomCode::RoomWidth() { return code.BuiltinReal(var::room_width); }
double RoomCode::RoomHeight() { return code.BuiltinReal(var::room_height); }
bool RoomCode::HardGame() { return Cell_True(Global_Cell(global_slot::hard_mode)); }

}  // namespace room_code
