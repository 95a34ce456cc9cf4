// obj_line_drawing: the hatched trail a projectile or triangle enemy leaves: ticks across the
// direction of travel at the points its owner appends, erased from the oldest on four seconds
// after creation (about one drawing in ten first stays dimmed for forty seconds); and
// bg_spawn_lines, which places a dots drawing at a random point of a band of the room.
#include <cmath>

#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

constexpr int32_t kOsPsVita = 12;

bool OnHandheld(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPsVita; }

// Called from Destroy and from Other_5, the Room End event. A room change does not run Destroy, so
// both are needed to release the lists, which GameMaker does not free with the instance.
void FreeLists(GameCode& code)
{
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::dirs));
    code.Call(fn::ds_list_destroy, code.Var(slot::y_coords));
    code.Call(fn::ds_list_destroy, code.Var(slot::x_coords));
}

}  // namespace

void ksl_Object_obj_line_drawing_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Create_0");
    code.Line(1);
    // Parallel lists, as in the line drawer: one index in all three is one point, so appends and
    // deletions have to be made in step.
    code.Set(slot::x_coords, code.Call(fn::ds_list_create).value);
    code.Set(slot::y_coords, code.Call(fn::ds_list_create).value);
    code.Set(slot::dirs, code.Call(fn::ds_list_create).value);
    code.Line(2);
    code.Set(slot::surface_alpha, Random(code, 0.8, 1));
    code.Line(3);
    code.Set(slot::dead, 0.0);
    code.Set(slot::count, 0.0);
    code.Set(slot::length, 3.0);
    code.Set(slot::ID, 0.0);
    code.Line(4);
    code.Set(slot::fade, 0.0);
    code.Set(slot::time_to_fade, code.BuiltinReal(var::room_speed) * 4.0);
    // Four seconds until Alarm_1 sets the fade flag.
    code.SetBuiltin(var::alarm, code.Real(slot::time_to_fade), Element(1));
    code.Line(5);
    code.Set(slot::total_points, 0.0);
    code.Set(slot::cross_hatch, code.Call(fn::choose, 0, 0, 0, 1).value);
    code.Line(6);
    // Decides whether the drawing may linger. It may not on the handheld, nor when more than 19
    // drawings exist, which limits how many lists are kept and drawn for long; otherwise a roll
    // above 90 out of 100 lets about one in ten stay.
    if (OnHandheld(code)) {
        code.Set(slot::stay_alive, 0.0);
    } else if (Real_Above(code.Call(fn::instance_number, game_object::obj_line_drawing).Real(), 19.0)) {
        code.Line(7);
        code.Set(slot::stay_alive, 0.0);
    } else {
        code.Line(8);
        code.Set(slot::j, code.Call(fn::random, 100).value);
        code.Set(slot::dead, 0.0);
        code.Set(slot::stay_alive, Real_Above(code.Real(slot::j), 90.0) ? 1.0 : 0.0);
    }
}

void ksl_Object_obj_line_drawing_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Alarm_1");
    code.Line(1);
    code.Set(slot::fade, 1.0);
    // Starts the 40 seconds after which Alarm_3 ends the lingering, so a drawing that stays begins
    // to lose points about 44 seconds after creation. For one whose stay_alive is already 0,
    // Alarm_3 changes nothing.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 40.0, Element(3));
}

void ksl_Object_obj_line_drawing_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Alarm_3");
    code.Line(1);
    // Step then moves from the dimming branch to the erasing one, as fade is already set.
    code.Set(slot::stay_alive, 0.0);
}

void ksl_Object_obj_line_drawing_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Alarm_2");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_line_drawing_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    // The drop of 900 is a multiple of 3, so count keeps its remainder by 3 and the deletions
    // below keep their rhythm.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    code.Line(2);
    // Once dead, nothing more is deleted and the destroy alarm is not set again, which would
    // otherwise push it back on each step.
    if (code.True(slot::dead)) return;
    code.Line(3);
    if (code.True(slot::fade) && code.True(slot::stay_alive)) {
        code.Line(4);
        // Dims in steps of 0.004 and stops at about 0.2; a start of 1 takes about 200 steps.
        if (Real_Above(code.Real(slot::surface_alpha), 0.2))
            code.Set(slot::surface_alpha, code.Real(slot::surface_alpha) - 0.004);
    }
    code.Line(5);
    if (code.True(slot::fade) && !code.True(slot::stay_alive)) {
        code.Line(6);
        // Every third step the oldest point leaves all three lists, so the trail vanishes from the
        // end where it began. Deleting from only one list would pair the remaining points with the
        // wrong directions.
        if (Real_IsZero(std::fmod(code.Real(slot::count), 3.0))) {
            code.Call(fn::ds_list_delete, code.Var(slot::x_coords), 0);
            code.Call(fn::ds_list_delete, code.Var(slot::y_coords), 0);
            code.Call(fn::ds_list_delete, code.Var(slot::dirs), 0);
        }
        code.Line(7);
        // Uses the size measured at the end of the previous step, so the drawing is marked dead
        // one step after its last point has gone.
        if (!Real_Above(code.Real(slot::total_points), 0.0)) {
            code.Set(slot::dead, 1.0);
            // Destruction waits 5 steps, through Alarm_2. The lists still exist during that time,
            // because only Destroy and Room End free them, while Draw skips them.
            code.SetBuiltin(var::alarm, 5, Element(2));
        }
        code.Line(8);
        code.Set(slot::surface_alpha, code.Real(slot::surface_alpha) - 0.0004);
    }
    code.Line(9);
    // Has to come after the deletions, so that the next step tests the size they left.
    code.Set(slot::total_points, code.Call(fn::ds_list_size, code.Var(slot::x_coords)).value);
}

void ksl_Object_obj_line_drawing_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Draw_0");
    // Draws a line through the point held in xx and yy, which the loop below has to set first.
    // With length 3, point (50, 50) and direction 0, the angles 90 and -90 give a line from (50,
    // 47) to (50, 53), as angle 90 points up the screen.
    const auto tick = [&](double from, double to) {
        const double length = code.Real(slot::length);
        const double xx = code.Real(slot::xx);
        const double yy = code.Real(slot::yy);
        code.Call(fn::draw_line, xx + code.Call(fn::lengthdir_x, length, from).Real(),
                  yy + code.Call(fn::lengthdir_y, length, from).Real(), xx + code.Call(fn::lengthdir_x, length, to).Real(),
                  yy + code.Call(fn::lengthdir_y, length, to).Real());
    };
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::surface_alpha));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Line(2);
    if (!code.True(slot::dead)) {
        // The size is asked for again on each pass, and an empty list draws nothing.
        for (code.Set(slot::i, 0.0);
             Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::x_coords)).Real());
             code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            code.Line(3);
            code.Set(slot::xx, code.Call(fn::ds_list_find_value, code.Var(slot::x_coords), code.Var(slot::i)).value);
            code.Set(slot::yy, code.Call(fn::ds_list_find_value, code.Var(slot::y_coords), code.Var(slot::i)).value);
            code.Set(slot::dir, code.Call(fn::ds_list_find_value, code.Var(slot::dirs), code.Var(slot::i)).value);
            code.Line(4);
            const double dir = code.Real(slot::dir);
            tick(dir + 90.0, dir - 90.0);
            code.Line(5);
            // One drawing in four adds a tick along the direction of travel, which makes a cross
            // at each point.
            if (code.True(slot::cross_hatch)) tick(dir, dir - 180.0);
        }
    }
    code.Line(6);
    // Undoes the partial alpha, which would otherwise carry over to whatever is drawn next.
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_line_drawing_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Destroy_0");
    FreeLists(code);
}

void ksl_Object_obj_line_drawing_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawing_Other_5");
    FreeLists(code);
}

// bg_spawn_lines(low, high, on_room): one dots drawing in the band [low, high] of the room's height
// and of the room's (or view 0's) width.
void ksl_Script_bg_spawn_lines(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_bg_spawn_lines");
    code.Line(1);
    // On the handheld no instance is made and the caller's dots slot keeps its old value.
    if (OnHandheld(code)) return;
    const double low = Cell_Real(*argument[0]);
    const double high = Cell_Real(*argument[1]);
    code.Line(2);
    // on_room only chooses the width; the height below is that of the room in both cases.
    const double width =
        Cell_True(*argument[2]) ? code.BuiltinReal(var::room_width) : code.BuiltinReal(var::view_wview, Element(0));
    code.Line(3);
    const double height = code.BuiltinReal(var::room_height);
    // low and high are fractions used on both axes. With a height of 1000, a width of 1600, low
    // 0.25 and high 0.75, y falls between 250 and 750 and x between 400 and 1200. Swapping the two
    // draws would change the positions that a given random seed produces.
    const double y = Random(code, height * low, height * high);
    const double x = Random(code, width * low, width * high);
    code.Line(4);
    // The id is kept in the calling instance, and each call overwrites it, so only the latest
    // drawing can be reached through dots.
    code.Set(slot::dots, code.Call(fn::instance_create, x, y, game_object::obj_dots_drawing).value);
}
