// obj_banging_end closes room_ilookedaway: on the step the level state first reads "complete" it
// jumps to the view's centre and fires 36 sparks in a full circle; a tenth of a second later it
// destroys itself, and its destroy event sets off a rumble, a shake and four flash circles there.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace story_code;

// Tied to the 10-degree step in the Step event: 36 sparks times 10 degrees is 360, so changing one
// number without the other leaves a gap in the circle or doubles some directions.
constexpr int kSparks = 36;

// One row describes one flash circle. The holder is a variable of the ending object, while the
// five numbers are written to the circle's own variables of the same names.
struct Flash {
    int32_t holder;   // the variable that keeps its id
    double size, growRate, growMax, bullet, outline;
};

// Rows are created from top to bottom. The first row's holder, slot::a, is also where the Step
// event keeps its spark ids, so once the destroy event has run it holds a circle's id instead.
constexpr Flash kFlashes[] = {
    {slot::a, 32, 1, 7, 0, 1},
    {slot::b, 64, 2, 12, 0, 1},
    {slot::c, 90, 3, 6, 1, 0},
    {slot::d, 200, 3, 12, 0, 1},
};

}  // namespace

void ksl_Object_obj_banging_end_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_banging_end_Create_0");
    code.Line(1);
    code.Set(slot::trigger, 0.0);
}

void ksl_Object_obj_banging_end_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_banging_end_Step_0");
    code.Line(1);
    // The trigger, set at the end of this event, lets the body run once. Without it, each further
    // step in the "complete" state would fire 36 more sparks and set the alarm back to its full
    // delay.
    if (!Cell_TextIs(Global_Cell(global::gameState), "complete") || code.True(slot::trigger)) return;
    code.Line(2);
    // Moving the instance itself matters beyond this step, because the destroy event reads the
    // same x and y for its effects. A view at x 100 that is 640 wide gives 100 + 320 = 420.
    code.SetBuiltin(var::x, View(code, var::view_xview) + View(code, var::view_wview) / 2);
    code.SetBuiltin(var::y, View(code, var::view_yview) + View(code, var::view_hview) / 2);
    code.Line(3);
    // Fills entries 0 to 35 with 0 before the second loop replaces them with spark ids. The
    // counter is an instance variable, so its value outlives the loop.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kSparks); code.Set(slot::i, code.Real(slot::i) + 1))
        Put(code, slot::a, code.Real(slot::i), 0);
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kSparks); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double spark = Create(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_fireworks);
        Put(code, slot::a, i, spark);
        // Spark 0 flies right at 0 degrees, spark 9 straight up at 90, and spark 35 at 350, one
        // step short of closing the circle.
        SetBuiltinOn(spark, var::direction, i * 10);
        SetBuiltinOn(spark, var::speed, 10);
    }
    code.Line(5);
    // Alarms count steps, not seconds: at a room speed of 60 the delay is 6 steps.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.1, Element(1));
    code.Line(6);
    code.Set(slot::trigger, 1.0);
}

void ksl_Object_obj_banging_end_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_banging_end_Alarm_1");
    code.Line(1);
    // Destroying the instance is what starts the second half of the effect, since GameMaker runs
    // the destroy event from this call.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_banging_end_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_banging_end_Destroy_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::i, Create(code, x, y, obj::obj_vibration));
    // From here slot::i holds an instance id rather than a loop count. The alarm is set on the new
    // instance, not on this one, and runs for 40 steps there.
    SetBuiltinOn(code.Real(slot::i), var::alarm, 40, Element(1));
    Target_SetReal(code.Real(slot::i), slot::vib, 0.8);
    code.Line(2);
    code.Set(slot::f, Create(code, x, y, obj::obj_screenShake));
    SetBuiltinOn(code.Real(slot::f), var::alarm, 20, Element(0));
    // The four table rows carry on the line count as 3, 4, 5 and 6.
    int line = 3;
    for (const Flash& flash : kFlashes) {
        code.Line(line++);
        code.Set(flash.holder, Create(code, x, y, obj::obj_flashCircle));
        const double circle = code.Real(flash.holder);
        Target_SetReal(circle, slot::size, flash.size);
        Target_Set(circle, slot::color, Global_Cell(global::first_colour + palette::dots_lines_color));
        Target_SetReal(circle, slot::growRate, flash.growRate);
        Target_SetReal(circle, slot::growMax, flash.growMax);
        Target_SetReal(circle, slot::bullet, flash.bullet);
        Target_SetReal(circle, slot::outline, flash.outline);
    }
}
