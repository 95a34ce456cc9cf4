// obj_projectile_trail_controller: the store of 1000 trails that follow pooled bullets, each a
// chain of points whose head sits on its bullet and whose other points ease after the point in
// front, drawn as shrinking, fading discs behind a bright head disc. All its work is in its draw.
// draw_check_boundaries_trail switches one trail's draw flag by the view.
#include "core/value_convert.h"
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

// The create event fills this many slots and the draw loop visits as many, so both must keep using
// the same constant.
constexpr double kSlots = 1000;
constexpr double kPointsPerTrail = 8;
// The margin, in pixels, lets a trail go on being drawn until its head is well past the edge of
// the view, so its discs do not vanish while still in sight.
constexpr double kViewMargin = 32;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// An amount of 0 gives from and 1 gives to; with 0.6, a point at 100 chasing one at 110 moves to
// 106.
double Lerp(double from, double to, double amount) { return from + (to - from) * amount; }

// Reads one coordinate from a two-dimensional array, with the trail slot as the first index and
// the point as the second; point 0 is the head.
double Point(GameCode& code, int32_t array, double trail, double point)
{
    return Cell_ElementReal(code.Var(array), Element2(trail, point));
}

double Of(GameCode& code, int32_t array, double trail) { return Cell_ElementReal(code.Var(array), Element(trail)); }

// Steps 1 to 4 of the draw pass for trail slot `trail` of a store whose bullets lie in the pool
// of `pool` (an object or instance).
void DrawTrail(GameCode& code, double pool, double trail)
{
    code.Line(4);
    // proj_id links the trail to its bullet: it is an index into the pool's projs_x and projs_y
    // arrays, not an instance id. The head is copied from there before the loop, so that the
    // points behind ease towards this frame's position.
    const double bullet = Of(code, slot::proj_id, trail);
    Cell_SetElement(code.Var(slot::part_xx), Element2(trail, 0), Target_Get(pool, slot::projs_x, Element(bullet)).value);
    Cell_SetElement(code.Var(slot::part_qm), Element2(trail, 0), Target_Get(pool, slot::projs_y, Element(bullet)).value);
    code.Line(5);
    const double points = Of(code, slot::part_max, trail);
    code.Set(slot::j_alpha, 1.0);
    code.Set(slot::draw_num, 0.0);
    code.Set(slot::alphaVar, 0.0);
    // Both increments are divided by the number of points, so a trail of any length fades and
    // shrinks over its whole run. With 8 points, alpha falls by 0.125 and the radius by 1 for each
    // point.
    code.Set(slot::alphaVar_increment, 1 / points);
    code.Set(slot::draw_num_increment, 8 / points);
    code.Line(6);
    // The loop starts at 1, as the head is placed above and drawn last, and must run from front to
    // back: each point eases towards the one before it, which has already moved in this pass. The
    // easing happens here in the draw, so a trail that is not drawn does not move either.
    for (code.Set(slot::j, 1.0); Real_Less(code.Real(slot::j), points); code.Set(slot::j, code.Real(slot::j) + 1)) {
        const double point = code.Real(slot::j);
        code.Set(slot::alphaVar, code.Real(slot::alphaVar) + code.Real(slot::alphaVar_increment));
        code.Set(slot::j_alpha, 1 - code.Real(slot::alphaVar));
        code.Set(slot::draw_num, code.Real(slot::draw_num) + code.Real(slot::draw_num_increment));
        const double easing = code.Real(slot::lerpAmt);
        const double x = Lerp(Point(code, slot::part_xx, trail, point), Point(code, slot::part_xx, trail, point - 1), easing);
        Cell_SetElement(code.Var(slot::part_xx), Element2(trail, point), x);
        const double y = Lerp(Point(code, slot::part_qm, trail, point), Point(code, slot::part_qm, trail, point - 1), easing);
        Cell_SetElement(code.Var(slot::part_qm), Element2(trail, point), y);
        // A fresh random growth for each disc makes the trail flicker. With half_size 6, point 1
        // gets a radius between 6.3 and 7 and point 7 one between 0.3 and 1, so the smallest disc
        // still has a positive radius.
        code.Set(slot::jGrow, code.Call(fn::random_range, 1.3, 2).value);
        // j_alpha serves twice, as the blend between the two palette colours and as the opacity:
        // near the head the disc is mostly bulletColor, and towards the tail it turns to
        // bulletTrailColor as it fades.
        code.Set(slot::col, code.Call(fn::merge_color, Colour(palette::bulletTrailColor), Colour(palette::bulletColor),
                                      code.Var(slot::j_alpha))
                                .value);
        code.Call(fn::draw_set_colour, code.Var(slot::col));
        code.Call(fn::draw_set_alpha, code.Var(slot::j_alpha));
        code.Call(fn::draw_circle, x, y, code.Real(slot::half_size) - code.Real(slot::draw_num) + code.Real(slot::jGrow), false);
    }
    code.Line(7);
    // Alpha goes back to 1 so that the head is solid and later drawing does not inherit the tail's
    // fade. The head comes after the loop to lie over the discs behind it; its radius is 6 plus 3
    // to 4 minus 1, so 8 to 9.
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Set(slot::jGrow, code.Call(fn::random_range, 3, 4).value);
    code.Call(fn::draw_circle, Point(code, slot::part_xx, trail, 0), Point(code, slot::part_qm, trail, 0),
              code.Real(slot::half_size) + code.Real(slot::jGrow) - 1, false);
}

}  // namespace

void ksl_Object_obj_projectile_trail_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_trail_controller_Create_0");
    code.Line(1);
    code.Set(slot::max_array, kSlots);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kSlots); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double trail = code.Real(slot::i);
        // With active and draw both 0, no slot is drawn until both have been switched on. proj_id
        // 0 is itself a valid index, so it does not mark a slot as free; the flags do that.
        Cell_SetElement(code.Var(slot::active), Element(trail), 0.0);
        Cell_SetElement(code.Var(slot::draw), Element(trail), 0.0);
        Cell_SetElement(code.Var(slot::proj_id), Element(trail), 0.0);
        Cell_SetElement(code.Var(slot::part_max), Element(trail), kPointsPerTrail);
        for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), kPointsPerTrail); code.Set(slot::j, code.Real(slot::j) + 1)) {
            Cell_SetElement(code.Var(slot::part_xx), Element2(trail, code.Real(slot::j)), 0.0);
            Cell_SetElement(code.Var(slot::part_qm), Element2(trail, code.Real(slot::j)), 0.0);
        }
    }
    code.Line(2);
    code.Set(slot::num, 0.0);
    code.Set(slot::lerpAmt, 0.6);
    code.Set(slot::half_size, 6.0);
    code.Set(slot::num_of_max_parts, kPointsPerTrail);
    // What is stored is an object index and not an instance id, so the draw can look the pool up
    // again each frame with instance_exists.
    code.Set(slot::projectile_controller, double(game_object::obj_projectile_controller));
    code.Line(3);
    // The count includes this instance, so a result above 1 means another controller is already
    // there. The newcomer removes itself and the first one keeps its trails.
    if (code.Call(fn::instance_number, game_object::obj_projectile_trail_controller).Real() > 1) code.Call(fn::instance_destroy);
}

// The step has no work: the trails move in the draw.
void ksl_Object_obj_projectile_trail_controller_Step_0(CInstance*, CInstance*) {}

void ksl_Object_obj_projectile_trail_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_trail_controller_Draw_0");
    code.Line(1);
    // The blend mode is set before the pool is looked up, so it is applied even in a frame that
    // draws no trails.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    // Without a pool there are no bullets to follow: nothing is drawn.
    const double pool = code.Real(slot::projectile_controller);
    if (!code.Call(fn::instance_exists, pool).True()) return;
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kSlots); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double trail = code.Real(slot::i);
        // Both flags are needed: active marks a slot in use, and draw says whether its head is
        // near the view. The slot number is passed on as a local value, while the inner loop
        // counts in j, so i is left alone.
        if (Real_IsTrue(Of(code, slot::active, trail)) && Real_IsTrue(Of(code, slot::draw, trail))) DrawTrail(code, pool, trail);
    }
}

// Works on the slot in the calling instance's i, so the caller must set i first, as a loop over
// the trails does. It only changes the draw flag; active is left as it is.
void ksl_Script_draw_check_boundaries_trail(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_check_boundaries_trail");
    const double trail = code.Real(slot::i);
    // The bounds are those of view 0, widened on all four sides. A view at x 100 that is 640 wide
    // gives a left bound of 68 and a right bound of 772.
    const double left = code.BuiltinReal(var::view_xview, Element(0)) - kViewMargin;
    const double top = code.BuiltinReal(var::view_yview, Element(0)) - kViewMargin;
    const double right = code.BuiltinReal(var::view_xview, Element(0)) + code.BuiltinReal(var::view_wview, Element(0)) + kViewMargin;
    const double bottom =
        code.BuiltinReal(var::view_yview, Element(0)) + code.BuiltinReal(var::view_hview, Element(0)) + kViewMargin;
    code.Line(1);
    if (Real_IsTrue(Of(code, slot::draw, trail))) {
        const double x = Point(code, slot::part_xx, trail, 0);
        const double y = Point(code, slot::part_qm, trail, 0);
        code.Line(2);
        if (Real_Less(x, left)) Cell_SetElement(code.Var(slot::draw), Element(trail), 0.0);
        code.Line(3);
        if (Real_Less(y, top)) Cell_SetElement(code.Var(slot::draw), Element(trail), 0.0);
        code.Line(4);
        if (Real_Above(x, right)) Cell_SetElement(code.Var(slot::draw), Element(trail), 0.0);
        code.Line(5);
        if (Real_Above(y, bottom)) Cell_SetElement(code.Var(slot::draw), Element(trail), 0.0);
        // Leaving here means one call switches the flag at most once. The comparisons are strict
        // both ways, so a head lying exactly on a bound keeps the flag it had.
        return;
    }
    code.Line(6);
    const double x = Point(code, slot::part_xx, trail, 0);
    const double y = Point(code, slot::part_qm, trail, 0);
    if (Real_Above(x, left) && Real_Less(x, right) && Real_Above(y, top) && Real_Less(y, bottom))
        Cell_SetElement(code.Var(slot::draw), Element(trail), 1.0);
}
