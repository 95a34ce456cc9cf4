// obj_screenShake: view 0's size jitters around the resting size held in the globals, anew every
// step, until its alarm 0 ends it and its Destroy puts the resting size back.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// choose(random(shakeAmt), random(-shakeAmt)), both drawn first, in that order.
double Jitter(GameCode& code)
{
    // The first draw lies between 0 and shakeAmt and the second between -shakeAmt and 0, so with 5
    // the result is somewhere from -5 to 5. Separate statements fix the order of the two draws,
    // because C++ does not fix the order in which the arguments of one call are evaluated.
    const HeldValue up = code.Call(fn::random, code.Real(slot::shakeAmt));
    const HeldValue down = code.Call(fn::random, -code.Real(slot::shakeAmt));
    return code.Call(fn::choose, up, down).Real();
}

}  // namespace

void ksl_Object_obj_screenShake_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenShake_Create_0");
    code.Line(1);
    // A twelfth of a second: at a room speed of 60 the shake lasts 5 steps.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0 / 12.0, Element(0));
    code.Line(2);
    code.Set(slot::shakeAmt, 5.0);
    code.Line(3);
    // The resting size is copied once, and Step adds its jitter to this copy.
    code.Set(slot::screen_width, Global_Cell(global::view_width));
    code.Set(slot::screen_height, Global_Cell(global::view_height));
}

void ksl_Object_obj_screenShake_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenShake_Step_0");
    code.Line(1);
    // Starting from the stored size and not from the view's current one keeps offsets from piling
    // up: the width stays within 5 of rest. Width and height take separate jitters, so the
    // proportions wobble too.
    code.SetBuiltin(var::view_wview, code.Real(slot::screen_width) + Jitter(code), Element(0));
    code.Line(2);
    code.SetBuiltin(var::view_hview, code.Real(slot::screen_height) + Jitter(code), Element(0));
}

void ksl_Object_obj_screenShake_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenShake_Alarm_0");
    code.Line(1);
    // Destroying the instance runs its Destroy event, which is where the view is restored.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_screenShake_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenShake_Destroy_0");
    code.Line(1);
    // This reads the globals again and not the copies made at creation, so a resting size changed
    // during the shake is the one that takes effect.
    code.SetBuiltin(var::view_wview, Global_Real(global::view_width), Element(0));
    code.Line(2);
    code.SetBuiltin(var::view_hview, Global_Real(global::view_height), Element(0));
}
