// obj_vibration: both motors of gamepad 0 at `vib` from the step after its creation until its alarm
// 1 runs out; a room starting or ending stops them and ends it.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kPad = 0;

// Gamepad vibration holds its last strength until it is set again, so every way of ending the
// effect has to come through here.
void StopMotors(GameCode& code) { code.Call(fn::gamepad_set_vibration, kPad, 0, 0); }

// Shared by alarm 1 and the two room events. Destroying the instance also runs Destroy, which
// stops the motors again; the repeat changes nothing.
void StopAndEnd(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    StopMotors(code);
    code.Line(2);
    code.Call(fn::instance_destroy);
}

}  // namespace

void ksl_Object_obj_vibration_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_vibration_Create_0");
    code.Line(1);
    // Alarm 0 reads the strength one step later, so a creator can still replace this default after
    // Create.
    code.Set(slot::vib, 0.5);
    code.Line(2);
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.Line(3);
    // A quarter of a second counted from creation: at a room speed of 60 that is 15 steps, the
    // first of which passes before the motors start.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.25, Element(1));
}

void ksl_Object_obj_vibration_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_vibration_Alarm_0");
    code.Line(1);
    code.Call(fn::gamepad_set_vibration, kPad, code.Var(slot::vib), code.Var(slot::vib));
}

void ksl_Object_obj_vibration_Alarm_1(CInstance* self, CInstance* other)
{
    StopAndEnd(self, other, "ksl_Object_obj_vibration_Alarm_1");
}

void ksl_Object_obj_vibration_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_vibration_Destroy_0");
    code.Line(1);
    // Covers an instance destroyed from elsewhere before alarm 1, which would otherwise leave the
    // motors running.
    StopMotors(code);
}

void ksl_Object_obj_vibration_Other_4(CInstance* self, CInstance* other)
{
    StopAndEnd(self, other, "ksl_Object_obj_vibration_Other_4");
}

void ksl_Object_obj_vibration_Other_5(CInstance* self, CInstance* other)
{
    StopAndEnd(self, other, "ksl_Object_obj_vibration_Other_5");
}
