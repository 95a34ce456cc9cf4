/*
 * Runs the events of a triangular wall that starts hidden, is painted once by a touch and then
 * swells for a few frames. Create sets the instance variables, Paint flips painted and visible,
 * and Draw reads them to choose colour, fill and size. The swell advances inside Draw, so it moves
 * per drawn frame, not per step. Orientation enters only through Draw, which builds three corners
 * from a pair of angles.
 */
#include "game/layered_walls/triangle_walls.h"

#include "core/value_convert.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr double kLineStrip = 3.0;
constexpr double kTriangleStrip = 5.0;
constexpr double kSideLength = 45.0;
constexpr double kGrowRate = 5.0;
constexpr double kGrowMax = 40.0;
constexpr double kGrowLerp = 0.02;

// The directions of the corners B and C, as the single-precision constants they are.
struct Legs {
    float b;
    float c;
};
// With y growing downwards on screen, 63.44 degrees points up and right and 116.56 up and left, so
// a length of 45 puts both corners about 40 above the apex and 20 to either side.
constexpr Legs kDownLegs{63.44f, 116.56f};
constexpr Legs kUpLegs{296.56f, 243.44f};
constexpr Legs kSideLegs{26.56f, 333.44f};
constexpr Legs kLeftSwellLegs{30.0f, 330.0f};

struct Triangle {
    WallPoint a, b, c;
};

// The corners for a drawn size of length + grow; the apex moves out by grow / 3 along the axis.
Triangle Corners(GameCode& code, TriangleApex apex, Legs legs, double grow, double side)
{
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    // Both legs are measured from the wall's own position, not from the shifted apex: at side 45
    // and grow 15 they are 60 long while the apex moves only 5.
    const double length = side + grow;
    const auto leg = [&](float direction, double sign) {
        return WallPoint{x + sign * code.Call(fn::lengthdir_x, length, double(direction)).Real(),
                         y + sign * code.Call(fn::lengthdir_y, length, double(direction)).Real()};
    };
    switch (apex) {
    case TriangleApex::Down: return {{x, y + grow / 3.0}, leg(legs.b, 1), leg(legs.c, 1)};
    case TriangleApex::Up: return {{x, y - grow / 3.0}, leg(legs.b, 1), leg(legs.c, 1)};
    case TriangleApex::Left: return {{x - grow / 3.0, y}, leg(legs.b, 1), leg(legs.c, 1)};
    case TriangleApex::Right: return {{x + grow / 3.0, y}, leg(legs.b, -1), leg(legs.c, -1)};
    }
    return {};
}

Legs LegsOf(TriangleApex apex)
{
    switch (apex) {
    case TriangleApex::Down: return kDownLegs;
    case TriangleApex::Up: return kUpLegs;
    default: return kSideLegs;
    }
}

void Primitive(GameCode& code, double kind, const Triangle& t, bool closed)
{
    code.Call(fn::draw_primitive_begin, kind);
    code.Call(fn::draw_vertex, t.a.x, t.a.y);
    code.Call(fn::draw_vertex, t.b.x, t.b.y);
    code.Call(fn::draw_vertex, t.c.x, t.c.y);
    // A line strip does not join its ends, so the outline repeats the first corner to get its
    // third side.
    if (closed) code.Call(fn::draw_vertex, t.a.x, t.a.y);
    code.Call(fn::draw_primitive_end);
}

// The test of a plain operand inside a compound condition: truncated, positive.
bool IntegerTrue(double value) { return Real_TruncateToInt32(value) > 0; }

}  // namespace

void TriangleWall_Create(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::side_length, kSideLength);
    code.Set(slot::painted, 0.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow_rate, kGrowRate);
    code.Set(slot::grow_max, kGrowMax);
    code.Set(slot::grow_done, 0.0);
    code.Line(3);
    code.SetBuiltin(var::visible, 0.0);
    code.Line(4);
    code.Set(slot::drawn, 0.0);
}

void TriangleWall_Inherited(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
}

void TriangleWall_Paint(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // Returns before painted is touched, so a wall met while its layer is inactive can still be
    // painted later.
    if (!Wall_LayerIsActive(code)) return;
    code.Line(2);
    if (!Wall_IfEqual(code, code.Var(slot::painted), 0)) return;
    code.Line(3);
    // A body resting on the wall repeats the collision each step; without this flag every such
    // step would take one more from the layer and group counts.
    code.Set(slot::painted, 1.0);
    code.Line(4);
    code.Run(ksl_Script_wall_paintSound_hum);
    code.Line(5);
    Wall_Particles(code, Wall_Centre(code));
    code.Line(6);
    code.SetBuiltin(var::visible, 1.0);
    code.Line(7);
    LayeredRecord_LowerCount(code.Real(slot::layerID));
    code.Line(8);
    LayeredRecord_LowerCount(code.Real(slot::groupID));
}

void TriangleWall_Destroy(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    Wall_Particles(code, Wall_Centre(code));
}

void TriangleWall_Draw(TriangleApex apex, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    const Legs legs = LegsOf(apex);
    const double side = code.Real(slot::side_length);
    code.Line(1);
    const int32_t colour = code.True(slot::painted) ? palette::wallPaintedColor : palette::wallColor;
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + colour));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (!Cell_True(Global_Cell(global::outline_walls)) || IntegerTrue(code.Real(slot::painted))) {
        // The right triangle's fill stays at its resting size.
        const double grow = apex == TriangleApex::Right ? 0.0 : code.Real(slot::grow);
        Primitive(code, kTriangleStrip, Corners(code, apex, legs, grow, side), false);
    }
    code.Line(3);
    Primitive(code, kLineStrip, Corners(code, apex, legs, code.Real(slot::grow), side), true);
    code.Line(4);
    if (IntegerTrue(code.Real(slot::painted)) && !code.True(slot::grow_done)) {
        const Legs swell = apex == TriangleApex::Left ? kLeftSwellLegs : legs;
        Primitive(code, kTriangleStrip, Corners(code, apex, swell, code.Real(slot::grow), side), false);
        const double grow = code.Real(slot::grow);
        // For Down and Up the lerp result is added to grow, not put in its place, so the size
        // about doubles each frame: 0, 0.8, 2.38, 5.52, 11.73, 24.03, then 48.37, which passes 40
        // and ends the swell. The side triangles add 5 a frame and pass 40 on the ninth, at 45.
        if (apex == TriangleApex::Down || apex == TriangleApex::Up)
            code.Set(slot::grow, grow + code.Call(fn::lerp, grow, code.Var(slot::grow_max), kGrowLerp).Real());
        else
            code.Set(slot::grow, grow + code.Real(slot::grow_rate));
        if (Real_Above(code.Real(slot::grow), code.Real(slot::grow_max))) {
            // grow_done keeps the swell from starting again, and grow goes back to 0 so that later
            // frames draw at the resting size.
            code.Set(slot::grow_done, 1.0);
            code.Set(slot::grow, 0.0);
        }
    }
    if (apex != TriangleApex::Down && apex != TriangleApex::Up) return;
    code.Line(5);
    if (!IntegerTrue(code.BuiltinReal(var::visible)) || code.True(slot::drawn)) return;
    // Set before the random number is tested, so a wall that stays silent does not try again on
    // the next frame.
    code.Set(slot::drawn, 1.0);
    code.Set(slot::f, code.Call(fn::irandom, 1000).value);
    const double threshold = apex == TriangleApex::Down ? 400.0 : 500.0;
    // irandom(1000) gives 0 to 1000 inclusive, so Down goes on for 401 of 1001 values, about 40
    // percent, and Up for 501, about half.
    if (Real_Above(code.Real(slot::f), threshold)) return;
    if (apex == TriangleApex::Down)
        Wall_FirstDrawBlip(code, 1.5, 5);
    else
        Wall_FirstDrawBlip(code, 2, 3);
}
