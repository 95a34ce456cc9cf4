// The shadow casters: squares of a few sizes and grey bars turned toward the room's centre that
// fade out, a grey trail behind another instance, and the wall square; each keeps its polygon
// in cast_points, cast_x and cast_y for the lights to project.
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using effect_code::Random;

// A fan joins every later vertex to the first one, so corners 0 to 3 fill the square as the
// triangles 0-1-2 and 0-2-3. That works for convex shapes whose corners are given in order.
constexpr double kTriangleFan = 6;
constexpr int32_t kCorners = 4;

// The corners are offsets from the caster's position, not room coordinates. The drawing scripts
// add x and y, so a caster can move without its polygon being rebuilt.
void SetCorner(GameCode& code, int32_t corner, double x, double y)
{
    Cell_SetElement(code.Var(slot::cast_x), Element(corner), x);
    Cell_SetElement(code.Var(slot::cast_y), Element(corner), y);
}

}  // namespace

// caster_init(side): a square of that side from the caster's position.
void ksl_Script_caster_init(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_caster_init");
    code.Line(1);
    code.Set(slot::side_length, *argument[0]);
    const double side = Cell_Real(*argument[0]);
    code.Line(2);
    // caster_draw uses this count as its loop bound, so it has to match the number of corners
    // stored below.
    code.Set(slot::cast_points, double(kCorners));
    code.Set(slot::rot, 0.0);
    code.Line(3);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::color, code.Call(fn::make_colour_rgb, 15, 15, 15).value);
    code.Set(slot::player, 0.0);
    code.Line(4);
    // The position is the top left corner, as y grows downward. A side of 64 gives (0,0), (64,0),
    // (64,64), (0,64), running round the edge as the triangle fan needs.
    SetCorner(code, 0, 0, 0);
    SetCorner(code, 1, side, 0);
    SetCorner(code, 2, side, side);
    SetCorner(code, 3, 0, side);
}

// caster_init_slant(width, length): a bar, turned toward the room's centre when drawn.
void ksl_Script_caster_init_slant(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_caster_init_slant");
    const double w = Cell_Real(*argument[0]);
    const double h = Cell_Real(*argument[1]);
    code.Line(1);
    code.Set(slot::side_length_1, *argument[0]);
    code.Set(slot::side_length_2, *argument[1]);
    code.Line(2);
    code.Set(slot::cast_points, double(kCorners));
    code.Set(slot::rot, 0.0);
    code.Line(3);
    code.Set(slot::color, code.Call(fn::make_colour_rgb, 120, 120, 120).value);
    code.Set(slot::player, 0.0);
    code.Line(4);
    // The extra 90 degrees point the bar's length at the centre. The far end of the length lies at
    // 270 in the upright bar; for a caster directly left of the centre the direction is 0, so that
    // end turns to 270 + 90 = 360, which is to the right.
    code.Set(slot::dirre, code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    code.BuiltinReal(var::room_width) / 2.0, code.BuiltinReal(var::room_height) / 2.0)
                                  .Real() +
                              90.0);
    code.Line(5);
    // Starting at 2 doubles the fade time: caster_draw_slant takes off 1 / (10 * room_speed) per
    // draw, so at a room_speed of 60 it needs 1200 draws to reach 0, the first 600 of them from 2
    // down to 1.
    code.Set(slot::alpha, 2.0);
    // These are the corners of the upright bar. Each is also kept as a distance and an angle from
    // corner 0, because turning the bar then takes just an addition to the angle.
    const double corners[kCorners][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int32_t k = 0; k < kCorners; ++k) {
        code.Line(6 + k);
        SetCorner(code, k, corners[k][0], corners[k][1]);
        // Corner 0 is the pivot. With a length of 0 it stays on the caster's position whatever the
        // angle, so its angle is simply stored as 0.
        if (k == 0) {
            Cell_SetElement(code.Var(slot::length), Element(0), 0.0);
            Cell_SetElement(code.Var(slot::dirr), Element(0), 0.0);
            continue;
        }
        // For a bar of 3 by 4, corner 2 gets a length of 5 and an angle of about 306.9, since
        // angles run counterclockwise while y grows downward.
        Cell_SetElement(code.Var(slot::length), Element(k),
                        code.Call(fn::point_distance, 0, 0, corners[k][0], corners[k][1]).value);
        Cell_SetElement(code.Var(slot::dirr), Element(k),
                        code.Call(fn::point_direction, 0, 0, corners[k][0], corners[k][1]).value);
    }
}

// Colour and alpha are set before the vertices because draw_vertex uses the current ones. Both
// stay set afterwards, so whatever draws next inherits them unless it sets its own.
void ksl_Script_caster_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_caster_draw");
    code.Line(1);
    code.Call(fn::draw_primitive_begin, kTriangleFan);
    code.Line(2);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    // The counter is the instance variable i, not a local: a value the caller kept in it is
    // overwritten, and it is left equal to cast_points.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::cast_points));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t corner = Element(code.Real(slot::i));
        code.Call(fn::draw_vertex, x + Cell_ElementReal(code.Var(slot::cast_x), corner),
                  y + Cell_ElementReal(code.Var(slot::cast_y), corner));
    }
    code.Line(4);
    code.Call(fn::draw_primitive_end);
}

void ksl_Script_caster_draw_slant(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_caster_draw_slant");
    code.Line(1);
    code.Call(fn::draw_primitive_begin, kTriangleFan);
    code.Line(2);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    // The fade comes after draw_set_alpha, so this draw still uses the old value and the first one
    // shows the full starting alpha. The fade follows the number of draws, not the clock.
    code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (code.BuiltinReal(var::room_speed) * 10.0));
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::cast_points));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t corner = Element(code.Real(slot::i));
        // The stored length and angle stay as the init made them, and dirre is added afresh on
        // each draw. Rounding errors therefore do not build up from one draw to the next.
        const double length = Cell_ElementReal(code.Var(slot::length), corner);
        const double direction = Cell_ElementReal(code.Var(slot::dirr), corner) + code.Real(slot::dirre);
        code.Line(5);
        // The turned corners are written back to cast_x and cast_y, so the polygon that lights
        // read is the one on screen. Until the first draw it is still the upright bar.
        Cell_SetElement(code.Var(slot::cast_x), corner, code.Call(fn::lengthdir_x, length, direction).value);
        Cell_SetElement(code.Var(slot::cast_y), corner, code.Call(fn::lengthdir_y, length, direction).value);
        code.Line(6);
        code.Call(fn::draw_vertex, x + Cell_ElementReal(code.Var(slot::cast_x), corner),
                  y + Cell_ElementReal(code.Var(slot::cast_y), corner));
    }
    code.Line(7);
    code.Call(fn::draw_primitive_end);
}

// Joins neighbouring trail points with lines, starting at 1 because each line needs a point before
// it: 100 points make 99 lines. It reads the trail arrays and not the cast polygon, and draws with
// an alpha of 1 whatever the instance's own alpha is.
void ksl_Script_caster_draw_snakeBody(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_caster_draw_snakeBody");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_points));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t point = Element(code.Real(slot::i));
        const int32_t previous = Element(code.Real(slot::i) - 1.0);
        code.Line(3);
        code.Call(fn::draw_line, Cell_ElementReal(code.Var(slot::xx), previous), Cell_ElementReal(code.Var(slot::yy), previous),
                  Cell_ElementReal(code.Var(slot::xx), point), Cell_ElementReal(code.Var(slot::yy), point));
    }
}

void ksl_Script_caster_draw_wall(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_caster_draw_wall");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(2);
    // The last argument asks for an outline, hence the negation: a painted wall is filled and an
    // unpainted one is an outline. The size is fixed at 32 and does not use side_length.
    code.Call(fn::draw_rectangle, x, y, x + 32, y + 32, !code.True(slot::painted));
}

// The square casters differ just in the side passed here, 64, 16 or 8. The init has to run in
// Create because the Draw event reads the colour, alpha and corners it stores.
void ksl_Object_obj_shadowcaster_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_Create_0");
    code.Line(1);
    code.Run(ksl_Script_caster_init, 64);
}

void ksl_Object_obj_shadowcaster_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_caster_draw);
}

void ksl_Object_obj_shadowcaster_16_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_16_Create_0");
    code.Line(1);
    code.Run(ksl_Script_caster_init, 16);
}

void ksl_Object_obj_shadowcaster_16_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_16_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_caster_draw);
}

void ksl_Object_obj_shadowcaster_8_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_8_Create_0");
    code.Line(1);
    code.Run(ksl_Script_caster_init, 8);
}

void ksl_Object_obj_shadowcaster_8_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_8_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_caster_draw);
}

void ksl_Object_obj_shadowcaster_rectSlant_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_rectSlant_Create_0");
    code.Line(1);
    // Width and length are drawn in separate statements so that the width always takes the first
    // random number.
    const double width = Random(code, 2, 5);
    const double length = Random(code, 150, 300);
    code.Run(ksl_Script_caster_init_slant, width, length);
}

void ksl_Object_obj_shadowcaster_rectSlant_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_rectSlant_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_caster_draw_slant);
}

// The bar init supplies the colour and a polygon. The Draw event of this object does not run
// caster_draw_slant, so that polygon stays upright and does not follow the trail.
void ksl_Object_obj_shadowcaster_snakeBody_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_snakeBody_Create_0");
    code.Line(1);
    const double width = Random(code, 2, 5);
    const double length = Random(code, 150, 700);
    code.Run(ksl_Script_caster_init_slant, width, length);
    code.Line(2);
    // This must agree with the loop below: Step and the drawing script go up to max_points, while
    // the loop fills exactly 100 points.
    code.Set(slot::max_points, 100.0);
    code.Line(3);
    // All points start on the instance itself, so the trail has no length until its head moves.
    for (int32_t point = 0; point < 100; ++point) {
        Cell_SetElement(code.Var(slot::xx), Element(point), code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::yy), Element(point), code.BuiltinReal(var::y));
    }
    code.Line(4);
    // Scaling by room_speed keeps the pace per second roughly equal: the share is 1/6 per step at
    // 60 and 1/3 at 30. At 10 it is 1, and each point lands on the one before it.
    code.Set(slot::lerpAmt, 10.0 / code.BuiltinReal(var::room_speed));
    // Zero stands for following nothing; Step returns at once until another value is stored here.
    code.Set(slot::ID, 0.0);
}

// While it follows an instance (ID), the trail's head takes that instance's position and every
// further point moves part of the way toward the one before it.
void ksl_Object_obj_shadowcaster_snakeBody_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_snakeBody_Step_0");
    code.Line(1);
    if (Real_IsZero(code.Real(slot::ID))) return;
    ScriptValue& xx = code.Var(slot::xx);
    ScriptValue& yy = code.Var(slot::yy);
    code.Line(2);
    // The head is placed before the loop because point 1 moves toward its new position in this
    // same step.
    Cell_SetElement(xx, Element(0), Target_GetBuiltin(code.Real(slot::ID), var::x).value);
    Cell_SetElement(yy, Element(0), Target_GetBuiltin(code.Real(slot::ID), var::y).value);
    code.Line(3);
    // Going upward matters: each point moves toward a neighbour that has already moved, so a jump
    // of the head reaches the whole trail in one step, weakened at each point. With a share of
    // 0.25 and a jump from 0 to 100, point 1 goes to 25, point 2 to 6.25 and point 3 to about
    // 1.56.
    for (int32_t point = 1; point < Real_TruncateToInt32(code.Real(slot::max_points)); ++point) {
        code.Line(4);
        Cell_SetElement(xx, Element(point),
                        code.Call(fn::lerp, Cell_Element(xx, Element(point)), Cell_Element(xx, Element(point - 1)),
                                  code.Var(slot::lerpAmt))
                            .value);
        Cell_SetElement(yy, Element(point),
                        code.Call(fn::lerp, Cell_Element(yy, Element(point)), Cell_Element(yy, Element(point - 1)),
                                  code.Var(slot::lerpAmt))
                            .value);
    }
}

void ksl_Object_obj_shadowcaster_snakeBody_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadowcaster_snakeBody_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_caster_draw_snakeBody);
}

// It gets the same polygon as the caster of side 8, but its Draw event runs a script of its own
// instead of caster_draw.
void ksl_Object_obj_music_piece_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_music_piece_Create_0");
    code.Line(1);
    code.Run(ksl_Script_caster_init, 8);
}

void ksl_Object_obj_music_piece_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_music_piece_Draw_0");
    code.Line(1);
    code.Run(ksl_Script_music_piece_draw);
}
