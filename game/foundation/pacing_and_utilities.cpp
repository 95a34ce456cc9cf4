// The window-border scripts (the library "RemoveBorder.dll" through the external-function
// built-ins, which answer it with the runner's built-in stand-in), step and draw repetition for
// rooms that run at another speed than 120, boxstep, the fixed time step of obj_SteadyDeltaTime
// and the counter reset of obj_control_reset_globals.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;

constexpr const char* kBorderLibrary = "RemoveBorder.dll";
constexpr int32_t kCdecl = 0;    // dll_cdecl
constexpr int32_t kTyReal = 0;   // ty_real
// One sixtieth, the length in seconds of a step at 60 steps a second.
constexpr double kSteadyStep = 0.0166666666666667;

// Runs the calling instance's event (type, number) once more when the room does not run 120
// steps a second.
void Repeat(CInstance* self, CInstance* other, const char* entry, int32_t eventType, int32_t eventNumber)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // Adds one extra run whatever the speed is: at 60 steps a second the event runs 120 times, but
    // at 30 it runs 60 times.
    if (!Real_Equal(code.BuiltinReal(var::room_speed), 120.0)) code.Call(fn::event_perform, eventType, eventNumber);
}

}  // namespace

// Must run before RemoveBorderBC and RestoreBorderBC, which call through the two function handles
// stored here. The script's result is what InitBorderControl returns.
void ksl_Script_InitBC(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_InitBC");
    code.Line(1);
    Cell_Set(Global_Cell(global::window_has_border), 1.0);
    code.Line(2);
    Cell_Set(Global_Cell(global::_RemoveBorder),
             code.Call(fn::external_define, kBorderLibrary, "RemoveBorder", kCdecl, kTyReal, 0).value);
    code.Line(3);
    Cell_Set(Global_Cell(global::_RestoreBorder),
             code.Call(fn::external_define, kBorderLibrary, "RestoreBorder", kCdecl, kTyReal, 0).value);
    code.Line(4);
    // Unlike the other two functions, this one takes an argument, the window handle, passed as a
    // real. It is called just once here, so its handle is held locally and not in a global.
    const HeldValue init = code.Call(fn::external_define, kBorderLibrary, "InitBorderControl", kCdecl, kTyReal, 1, kTyReal);
    result.Assign(code.Call(fn::external_call, init, code.Call(fn::window_handle)).value);
}

void ksl_Script_RemoveBorderBC(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_RemoveBorderBC");
    code.Line(1);
    // The flag is set before the library is called and does not depend on the call's result, so it
    // records what was last asked for.
    Cell_Set(Global_Cell(global::window_has_border), 0.0);
    code.Line(2);
    result.Assign(code.Call(fn::external_call, Global_Cell(global::_RemoveBorder)).value);
}

void ksl_Script_RestoreBorderBC(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_RestoreBorderBC");
    code.Line(1);
    Cell_Set(Global_Cell(global::window_has_border), 1.0);
    code.Line(2);
    result.Assign(code.Call(fn::external_call, Global_Cell(global::_RestoreBorder)).value);
}

void ksl_Script_repeat_step(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    // Performs event 3, 0, the normal step. obj_repeat_step calls this from its Step_1 event, so
    // the calling event does not start itself again; a call from Step_0 would.
    Repeat(self, other, "ksl_Script_repeat_step", 3, 0);
}

void ksl_Script_repeat_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    Repeat(self, other, "ksl_Script_repeat_draw", 8, 0);
}

// boxstep(a, b, x): where x lies on the ramp from a to b, clamped to 0 and 1; -1 when a equals b.
void ksl_Script_boxstep(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_boxstep");
    const double a = Cell_Real(*arguments[0]);
    const double b = Cell_Real(*arguments[1]);
    const double x = Cell_Real(*arguments[2]);
    code.Line(1);
    // Comes before the division, which would otherwise have a divisor of zero.
    if (Real_Equal(a, b)) return result.SetReal(-1.0);
    code.Line(2);
    // Works for falling ramps too. With a = 2, b = 6 and x = 3 it gives 1 / 4 = 0.25; with a = 10,
    // b = 0 and x = 4 it gives -6 / -10 = 0.6.
    const double p = (x - a) / (b - a);
    code.Line(3);
    if (!Real_Above(p, 0.0)) return result.SetReal(0.0);
    // With a = 2, b = 6 and x = 8, p is 1.5 and the result 1.
    if (!Real_Less(p, 1.0)) return result.SetReal(1.0);
    result.SetReal(p);
}

void ksl_Object_obj_repeat_step_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_repeat_step_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

// Code that reads dt_steady before the first Step_1 event sees 0, so it must not divide by it.
void ksl_Object_obj_SteadyDeltaTime_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_SteadyDeltaTime_Create_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::dt_steady), 0.0);
}

void ksl_Object_obj_SteadyDeltaTime_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_SteadyDeltaTime_Step_1");
    code.Line(1);
    // The same constant at each step, whatever time has really passed, so movement scaled by it
    // depends on the number of steps and not on the clock.
    Cell_Set(Global_Cell(global::dt_steady), kSteadyStep);
}

// Creating an instance is the whole reset: it zeroes the two counters and removes itself. Objects
// that add to the counters must do so after it, or their counts are lost.
void ksl_Object_obj_control_reset_globals_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_reset_globals_Create_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::totalUnpaintedObjects), 0.0);
    Cell_Set(Global_Cell(global::totalEnemies), 0.0);
    code.Line(2);
    code.Call(fn::instance_destroy);
}
