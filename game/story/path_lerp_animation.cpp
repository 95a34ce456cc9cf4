// path_lerp_animation and its object: a one-second line effect along a path asset. One step after
// its creation the object reads the path's points and lays a polyline of eight points per
// segment; then every step each point closes part of the gap to the point before it, so the line
// contracts onto the path's first point while it fades. It never removes itself.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;
using namespace story_code;

// The factor 0.125 in Alarm_0 is 1 / 8 and has to change together with this number.
constexpr int kPointsPerSegment = 8;

}  // namespace

void ksl_Script_path_lerp_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                    ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_path_lerp_animation");
    const ScriptValue none = ScriptValue::MakeUndefined();
    // An index past argumentCount reads as undefined instead of reaching outside the arguments
    // array.
    auto argument = [&](int32_t index) -> const ScriptValue& { return index < argumentCount ? *arguments[index] : none; };
    code.Line(1);
    // The object's Create event runs inside instance_create, so the two settings below replace its
    // defaults for pathID and lerpAmt. They are in place before Alarm_0 reads the path one step
    // later.
    code.Set(slot::a, code.Call(fn::instance_create, Cell_Real(argument(0)), Cell_Real(argument(1)),
                                asset::obj_path_lerp_animation)
                          .value);
    code.Line(2);
    Target_Set(code.Real(slot::a), slot::pathID, argument(2));
    Target_Set(code.Real(slot::a), slot::lerpAmt, argument(3));
}

void ksl_Object_obj_path_lerp_animation_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_lerp_animation_Create_0");
    code.Line(1);
    Put(code, slot::xx, 400, 0);
    Put(code, slot::qm, 400, 0);
    Put(code, slot::path_x, 100, 0);
    Put(code, slot::path_y, 100, 0);
    // xx and qm are the x and y of the line's points, path_x and path_y those of the path. 100
    // path points make 99 segments and 792 line points, which stay within these 800.
    for (int i = 0; i < 800; ++i) {
        Put(code, slot::xx, i, 0);
        Put(code, slot::qm, i, 0);
    }
    for (int i = 0; i < 100; ++i) {
        Put(code, slot::path_x, i, 0);
        Put(code, slot::path_y, i, 0);
    }
    code.Set(slot::i, 100.0);
    code.Line(2);
    code.Set(slot::num, 0.0);
    code.Set(slot::pathID, 0.0);
    code.Line(3);
    // The default share of the gap closed per step, for an object made without the script: 5 / 60,
    // about 0.083, at 60 steps a second.
    code.Set(slot::lerpAmt, 5 / code.BuiltinReal(var::room_speed));
    code.Line(4);
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.Line(5);
    code.Set(slot::max_points, 0.0);
    code.Set(slot::active, 0.0);
    code.Line(6);
    code.Set(slot::time_to_destroy, code.BuiltinReal(var::room_speed));
    code.Set(slot::alpha, 1.0);
    // One second of steps takes alpha from 1 to 0; time_to_destroy serves here just as this
    // divisor.
    code.Set(slot::alpha_subtract, 1 / code.Real(slot::time_to_destroy));
}

void ksl_Object_obj_path_lerp_animation_Destroy_0(CInstance*, CInstance*) {}

void ksl_Object_obj_path_lerp_animation_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_lerp_animation_Alarm_0");
    code.Line(1);
    const double points = code.Call(fn::path_get_number, code.Var(slot::pathID)).Real();
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), points); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Put(code, slot::path_x, i, code.Call(fn::path_get_point_x, code.Var(slot::pathID), i).Real());
        Put(code, slot::path_y, i, code.Call(fn::path_get_point_y, code.Var(slot::pathID), i).Real());
    }
    code.Line(3);
    // One pass per segment, so a path with fewer than two points lays nothing: max_points stays 0
    // and the loops in Step and Draw do not run.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), points - 1); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double x0 = At(code, slot::path_x, i);
        const double y0 = At(code, slot::path_y, i);
        const double x1 = At(code, slot::path_x, i + 1);
        const double y1 = At(code, slot::path_y, i + 1);
        const double distance = code.Call(fn::point_distance, x0, y0, x1, y1).Real();
        const double direction = code.Call(fn::point_direction, x0, y0, x1, y1).Real();
        code.Line(4);
        Put(code, slot::xx, code.Real(slot::num), x0);
        Put(code, slot::qm, code.Real(slot::num), y0);
        code.Set(slot::num, code.Real(slot::num) + 1);
        code.Line(5);
        // The segment's start is already laid; these seven points follow at eighths of its length,
        // and its end is left to the next segment. From x 0 to x 80 the points are 0, 10 and so on
        // up to 70, so the line stops an eighth of the last segment short of the path's last
        // point.
        for (int m = 1; m < kPointsPerSegment; ++m) {
            const double along = m * 0.125 * distance;
            Put(code, slot::xx, code.Real(slot::num), x0 + code.Call(fn::lengthdir_x, along, direction).Real());
            Put(code, slot::qm, code.Real(slot::num), y0 + code.Call(fn::lengthdir_y, along, direction).Real());
            code.Set(slot::num, code.Real(slot::num) + 1);
        }
    }
    code.Line(6);
    // Set after the points exist, because Step and Draw return early until then and use max_points
    // as their bound.
    code.Set(slot::active, 1.0);
    code.Set(slot::max_points, code.Real(slot::num));
}

void ksl_Object_obj_path_lerp_animation_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_lerp_animation_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    const double amount = code.Real(slot::lerpAmt);
    // The loop starts at 1 because point 0 has none before it; it stays fixed and the others are
    // drawn towards it. Going upwards, each point follows the already moved one before it: with
    // amount 0.5, the values 0, 10, 20 become 0, 5, 12.5. Going downwards the last would be 15.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_points));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Put(code, slot::xx, i, Lerp(At(code, slot::xx, i), At(code, slot::xx, i - 1), amount));
        Put(code, slot::qm, i, Lerp(At(code, slot::qm, i), At(code, slot::qm, i - 1), amount));
    }
    code.Line(3);
    code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_subtract));
}

void ksl_Object_obj_path_lerp_animation_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_lerp_animation_Draw_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    // One line fewer than there are points, since each joins point i to point i + 1.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_points) - 1);
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_line, At(code, slot::xx, i), At(code, slot::qm, i), At(code, slot::xx, i + 1),
                  At(code, slot::qm, i + 1));
    }
}
