/*
 * Supplies the obstacles' common steps: circle tests on the head and the hard body, placement on
 * an orbit, changes to the wall group's count, completion, tick rings and outlines. The functions
 * keep no state of their own and work on the calling instance's slots and built-ins, the globals
 * and the level controller. The circle tests go through BodyBeyond and end in HurtHead or
 * PopHardBody. They use x and y as they stand, so a caller that moves its circle first tests it at
 * its new place.
 */
#include "game/obstacles/obstacle_code.h"

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace obstacle_code {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// Reads the body's position without checking that there is one, so callers test for existence
// first, as BodyBeyond does.
double DistanceFrom(GameCode& code, double cx, double cy, int32_t body)
{
    return code.Call(fn::point_distance, cx, cy, hazard_code::BodyX(body), hazard_code::BodyY(body)).Real();
}

bool BodyBeyond(GameCode& code, double cx, double cy, double radius, int32_t body, Side side)
{
    // A missing body is neither inside nor outside, so neither kind of test reacts to it.
    if (!hazard_code::Exists(code, body)) return false;
    const double d = DistanceFrom(code, cx, cy, body);
    return side == Side::Inside ? Real_Less(d, radius) : Real_Above(d, radius);
}

void HurtHead(GameCode& code)
{
    code.Set(slot::player, double(obj::obj_player));
    code.Run(ksl_Script_player_death);
}

void PopHardBody(GameCode& code) { code.Run(ksl_Script_hardbody_popcollision); }

void TestHead(GameCode& code, double radius, Side side)
{
    if (BodyBeyond(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), radius, obj::obj_player, side))
        HurtHead(code);
}

void TestHardBody(GameCode& code, double radius, Side side)
{
    if (BodyBeyond(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), radius, obj::obj_gelShape_2, side))
        PopHardBody(code);
}

// Computes the position afresh from rot and the room size, so rounding errors do not build up lap
// after lap. With a distance of 270, rot 270 gives x = centre - 270 and y = centre, the leftmost
// point. As y grows downward, a rising rot runs anticlockwise on screen.
void MoveOntoOrbit(GameCode& code)
{
    const double rot = code.Real(slot::rot);
    const double distance = code.Real(slot::dist_from_center);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5 + code.Call(fn::dsin, rot).Real() * distance);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5 + code.Call(fn::dcos, rot).Real() * distance);
}

namespace {

bool IsNumber(const ScriptValue& value)
{
    return value.Is(ValueKind::Real) || value.Is(ValueKind::Int32) || value.Is(ValueKind::Int64) || value.Is(ValueKind::Bool);
}

}  // namespace

// Checks each link of the chain before following it, and returns 0 as the one answer for "none",
// which HoldWalls tests for.
double CurrentWallController(GameCode& code)
{
    if (!hazard_code::Exists(code, obj::obj_level_controller)) return 0.0;
    // A level controller that has built no wall groups yet names no controller.
    const HeldValue group = Target_Get(obj::obj_level_controller, slot::wall_controller);
    if (!IsNumber(group.value)) return 0.0;
    const HeldValue controllers = Target_Get(obj::obj_level_controller, slot::current_wall);
    if (!controllers.value.Is(ValueKind::Array)) return 0.0;
    // The group number is cut to a whole index: 2.7 reads entry 2.
    const HeldValue controller = Target_Get(obj::obj_level_controller, slot::current_wall, Element(std::trunc(group.Real())));
    // An entry of 0 would name object 0, not a wall controller.
    if (!IsNumber(controller.value) || Real_IsZero(controller.Real()) || !hazard_code::Exists(code, controller.Real()))
        return 0.0;
    return controller.Real();
}

void HoldWalls(GameCode& code, double delta)
{
    const double controller = CurrentWallController(code);
    if (controller != 0.0) Target_AddReal(controller, slot::active_walls, delta);
}

void SetLevelControllerComplete()
{
    const CallArgument complete("complete");
    Target_Set(obj::obj_level_controller, slot::state, *complete.Get());
}

void SetGameStateComplete() { Cell_Set(Global_Cell(global::gameState), "complete"); }

// Each test reads x or y again after the one before may have moved it. If the view is too small
// for the circle, the later limit wins: right over left, and top over bottom. With radius 192 and
// a view 1920 wide at 0, x stays within 192 to 1728.
void KeepInsideView(GameCode& code, double radius)
{
    const double right = code.BuiltinReal(var::view_xview, Element(0)) + code.BuiltinReal(var::view_wview, Element(0)) - radius;
    const double bottom = code.BuiltinReal(var::view_yview, Element(0)) + code.BuiltinReal(var::view_hview, Element(0)) - radius;
    if (Real_Less(code.BuiltinReal(var::x), radius)) code.SetBuiltin(var::x, radius);
    if (Real_Above(code.BuiltinReal(var::x), right)) code.SetBuiltin(var::x, right);
    if (Real_Above(code.BuiltinReal(var::y), bottom)) code.SetBuiltin(var::y, bottom);
    if (Real_Less(code.BuiltinReal(var::y), radius)) code.SetBuiltin(var::y, radius);
}

void TurnTicks(GameCode& code)
{
    code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_grow));
    // One subtraction is enough while rot_grow stays at or below 360; a rot of exactly 360 is left
    // as it is.
    if (Real_Above(code.Real(slot::rot), 360.0)) code.Set(slot::rot, code.Real(slot::rot) - 360.0);
}

// The loop overwrites self's `i` and leaves it at max_lines, so the instance cannot keep a value
// of its own there across a draw. A max_lines of 0 draws nothing.
void DrawTicks(GameCode& code)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_lines));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // Spreads the ticks evenly from rot onward: with 30 lines they stand 12 degrees apart, and
        // tick 5 is at rot + 60.
        const double angle = code.Real(slot::i) / code.Real(slot::max_lines) * 360.0 + code.Real(slot::rot);
        const double start = code.Real(slot::length_start);
        const double end = code.Real(slot::length_end);
        code.Call(fn::draw_line_width, x + hazard_code::LengthdirX(code, start, angle),
                  y + hazard_code::LengthdirY(code, start, angle), x + hazard_code::LengthdirX(code, end, angle),
                  y + hazard_code::LengthdirY(code, end, angle), 2.0);
    }
}

void DrawCircleWidth(GameCode& code, double x, double y, double radius, double width, double pieces)
{
    code.Run(ksl_Script_draw_circle_width, x, y, radius, width, pieces);
}

void SetAlphaAndBulletColour(GameCode& code)
{
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, std::trunc(Global_Real(global::first_colour + palette::bulletColor)));
}

// Counts draws, not steps: from alpha 1 at room_speed 60 the fade takes about 60 draws. The last
// subtraction may leave alpha slightly below 0, where the test then stops it.
void FadeInDraw(GameCode& code)
{
    if (hazard_code::GameStateIs("complete") && Real_Above(code.Real(slot::alpha), 0.0))
        code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / code.BuiltinReal(var::room_speed));
}

}  // namespace obstacle_code
