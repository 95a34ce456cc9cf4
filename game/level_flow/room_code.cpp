/*
 * Runs the steps of a room's creation code as small methods over one shared GameCode. Each step
 * that counts as a line of the entry calls Next() first, so the number moves on even when the step
 * finds nothing to do; SetOn and the plain queries leave it alone. Apart from that counter, steps
 * pass state through game globals and instance variables, so their order matters: EnsureController
 * goes before LoadOwnFile, which reads the controller's file, and HardModeInCoop before a
 * PassOverInHardGame that is to see its change.
 */
#include "game/level_flow/room_code.h"

#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace room_code {

namespace fn = game_function;
namespace var = game_variable;
namespace obj = game_object;
namespace slot = instance_slot;

namespace {
constexpr double kConsoleOs = 14.0;   // os_ps4
}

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

// Writes the name only and opens no file. A later LoadOwnFile compares against this name.
void RoomCode::FileAfterSpawn(const char* name)
{
    Next();
    // Inside the loop code.self is the controller being visited, so Set writes to it and not to
    // the room code's own instance.
    for (WithBlock with(obj::obj_level_controller, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::file, name);
}

void RoomCode::EnsureController()
{
    Next();
    if (!code.Call(fn::instance_exists, obj::obj_level_controller).True())
        code.Call(fn::instance_create, -500, -500, obj::obj_level_controller);
}

// Only ever switches hard mode on; outside co-op the global keeps its value.
void RoomCode::HardModeInCoop()
{
    Next();
    if (Coop()) Cell_Set(Global_Cell(global_slot::hard_mode), 1.0);
}

bool RoomCode::OnConsole() { return Real_Equal(code.BuiltinReal(var::os_type), kConsoleOs); }

void RoomCode::LoadOwnFile(bool consoleVariant, OwnLoad load)
{
    Next();
    const HeldValue roomName = code.Call(fn::room_get_name, code.Builtin(var::room));
    // A room named rm_a gives rm_a.ini, or rm_a_ps4.ini when consoleVariant is set and OnConsole()
    // holds. A name without text counts as empty, since std::string must not be built from null.
    const std::string name =
        std::string(roomName.Text() ? roomName.Text() : "") + (consoleVariant && OnConsole() ? "_ps4.ini" : ".ini");
    // A matching name ends the whole step, so the side steps in load run only when the file
    // changes.
    if (Cell_TextIs(Target_Get(obj::obj_level_controller, slot::file).value, name.c_str())) return;
    const CallArgument file(name.c_str());
    Target_Set(obj::obj_level_controller, slot::file, *file.Get());
    code.Call(fn::ini_open, name.c_str());
    // ini_close returns the ini's contents as text, so temp_ini holds the level data after the
    // file is closed.
    Target_Set(obj::obj_level_controller, slot::temp_ini, code.Call(fn::ini_close).value);
    if (load.saveRequest)
        for (WithBlock with(obj::obj_load_save, code.self, code.other); with.Active(); with.Next())
            code.Set(slot::game_saving, 1.0);
    if (load.scatterCircles && code.Call(fn::instance_exists, obj::obj_bgCircles).True())
        for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next()) {
            // Both coordinates come from the same random sequence, so swapping the two draws would
            // change the places a given seed produces.
            code.SetBuiltin(var::x, code.Call(fn::random, code.Builtin(var::room_width)).Real());
            code.SetBuiltin(var::y, code.Call(fn::random, code.Builtin(var::room_height)).Real());
        }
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

void RoomCode::GlobalText(int32_t slot, const char* text)
{
    Next();
    Cell_Set(Global_Cell(slot), text);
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

// Has no Next(), so it stays on the line of the step before it, usually the Create that returned
// the instance.
void RoomCode::SetOn(double instance, int32_t slot, double value) { Target_SetReal(instance, slot, value); }

void RoomCode::SetOnEvery(int32_t object, int32_t slot, double value)
{
    Next();
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Set(slot, value);
}

void RoomCode::VisibleOnEvery(int32_t object, double visible)
{
    Next();
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.SetBuiltin(var::visible, visible);
}

void RoomCode::ScatterEvery(int32_t object)
{
    Next();
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) {
        code.SetBuiltin(var::x, code.Call(fn::random, code.Builtin(var::room_width)).Real());
        code.SetBuiltin(var::y, code.Call(fn::random, code.Builtin(var::room_height)).Real());
    }
}

void RoomCode::ColorPalettes()
{
    Next();
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

void RoomCode::BgSpawnLines(double low, double high, double wholeRoom)
{
    Next();
    code.Run(ksl_Script_bg_spawn_lines, low, high, wholeRoom);
}

void RoomCode::BackgroundColour(double colour)
{
    Next();
    code.SetBuiltin(var::background_color, colour);
}

// The room change waits until the running event ends, so the level count after room_goto_next
// still goes up, for example from 3 to 4, and so do any later steps of the room's code run.
void RoomCode::PassOverInHardGame()
{
    Next();
    if (!HardGame()) return;
    code.Call(fn::room_goto_next);
    Cell_Set(Global_Cell(global_slot::current_level), Global_Real(global_slot::current_level) + 1.0);
}

double RoomCode::RoomWidth() { return code.BuiltinReal(var::room_width); }
double RoomCode::RoomHeight() { return code.BuiltinReal(var::room_height); }
bool RoomCode::HardGame() { return Cell_True(Global_Cell(global_slot::hard_mode)); }
bool RoomCode::Coop() { return Cell_True(Global_Cell(global_slot::coop_mode)); }

}  // namespace room_code
