// Paths drawn by joining their defining points with lines (absolute, or moved so that the first
// point lies at a given position), and the filled and outlined shape of a triangle goon.
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
using effect_code::Random;

constexpr double kTriangleFan = 6;
constexpr double kLineStrip = 3;

struct Point {
    double x, y;
};

Point PathPoint(GameCode& code, const ScriptValue& path, double index)
{
    const double x = code.Call(fn::path_get_point_x, path, index).Real();
    const double y = code.Call(fn::path_get_point_y, path, index).Real();
    return {x, y};
}

bool Before(GameCode& code, const ScriptValue& path, double index)
{
    return Real_Less(index, code.Call(fn::path_get_number, path).Real() - 1.0);
}

// The common scheme: segments S(i) from `first` (relative mode) or 0 (absolute mode), each drawn
// by `draw`, moved by the offset of the first point in relative mode.
template <typename Draw>
void DrawSegments(GameCode& code, ScriptValue** argument, double relativeStart, const Draw& draw)
{
    const ScriptValue& path = *argument[0];
    double dx = 0;
    double dy = 0;
    double start = 0;
    code.Line(1);
    if (!Cell_True(*argument[3])) {
        code.Line(2);
        const Point first = PathPoint(code, path, 0);
        dx = Cell_Real(*argument[1]) - first.x;
        dy = Cell_Real(*argument[2]) - first.y;
        start = relativeStart;
    }
    code.Line(3);
    for (double i = start; Before(code, path, i); i += 1.0) {
        code.Line(4);
        const Point from = PathPoint(code, path, i);
        const Point to = PathPoint(code, path, i + 1.0);
        draw(from.x + dx, from.y + dy, to.x + dx, to.y + dy);
    }
}

}  // namespace

// draw_path_workaround(path, x, y, absolute): each segment drawn twice.
void ksl_Script_draw_path_workaround(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_path_workaround");
    DrawSegments(code, argument, 0, [&](double x1, double y1, double x2, double y2) {
        code.Call(fn::draw_line, x1, y1, x2, y2);
        code.Call(fn::draw_line, x1, y1, x2, y2);
    });
}

// draw_path_workaround_width(path, x, y, absolute, width)
void ksl_Script_draw_path_workaround_width(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_path_workaround_width");
    DrawSegments(code, argument, 0, [&](double x1, double y1, double x2, double y2) {
        code.Call(fn::draw_line_width, x1, y1, x2, y2, *argument[4]);
    });
}

// draw_path_workaround_mirror(path, x, y, absolute)
void ksl_Script_draw_path_workaround_mirror(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_path_workaround_mirror");
    DrawSegments(code, argument, 0,
                 [&](double x1, double y1, double x2, double y2) { code.Call(fn::draw_line, x1, y1, x2, y2); });
}

// draw_path_circular_geometry(path, x, y, absolute): in relative mode from the second segment on.
void ksl_Script_draw_path_circular_geometry(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_path_circular_geometry");
    DrawSegments(code, argument, 1,
                 [&](double x1, double y1, double x2, double y2) { code.Call(fn::draw_line, x1, y1, x2, y2); });
}

// draw_path_triangle_goon(path, x, y): points 1 to n - 2 filled as a fan and outlined, point 0 at
// (x, y).
void ksl_Script_draw_path_triangle_goon(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_path_triangle_goon");
    const ScriptValue& path = *argument[0];
    code.Line(1);
    const Point first = PathPoint(code, path, 0);
    const double dx = Cell_Real(*argument[1]) - first.x;
    const double dy = Cell_Real(*argument[2]) - first.y;
    const auto vertex = [&](double i) {
        const Point point = PathPoint(code, path, i);
        code.Call(fn::draw_vertex, point.x + dx, point.y + dy);
    };
    code.Line(2);
    if (Real_Equal(Global_Real(global::room_type), 0.0))
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallColor));
    else
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_bgColor));
    code.Line(3);
    code.Call(fn::draw_primitive_begin, kTriangleFan);
    for (double i = 1; Before(code, path, i); i += 1.0) vertex(i);
    code.Call(fn::draw_primitive_end);
    code.Line(4);
    if (Real_TruncateToInt32(Global_Real(global::room_type)) == 0)
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallPaintedColor));
    else
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallColor));
    code.Line(5);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    for (double i = 1; Before(code, path, i); i += 1.0) vertex(i);
    vertex(1);
    code.Call(fn::draw_primitive_end);
}
