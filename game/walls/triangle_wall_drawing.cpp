// The drawing of a triangle wall at an anchor, outlined or filled, in the current colour and alpha.
#include "game/foundation/compiled_entries.h"
#include "game/walls/wall_code.h"

namespace fn = game_function;

// The two drawing scripts: the apex, then the corners 45 away in the type's two directions
// (single-precision constants and offsets; type 6 is type 5 turned half a turn).
namespace {

void DrawTriangle(GameCode& code, ScriptValue** argument, bool outline)
{
    code.Line(1);
    const int32_t type = Real_TruncateToInt32(Cell_Real(*argument[2]));
    if (type < 3 || type > 6) return;
    code.Line(2);
    static constexpr float kDirections[4][2] = {{296.56f, 243.44f}, {63.44f, 116.56f}, {26.56f, 333.44f}, {26.56f, 333.44f}};
    const double sign = type == 6 ? -1.0 : 1.0;
    const double x = Cell_Real(*argument[0]);
    const double y = Cell_Real(*argument[1]);
    double corner[2][2];
    for (int n = 0; n < 2; ++n) {
        const float across = float(code.Call(fn::lengthdir_x, 45, kDirections[type - 3][n]).Real());
        const float down = float(code.Call(fn::lengthdir_y, 45, kDirections[type - 3][n]).Real());
        corner[n][0] = double(float(x + sign * double(across)));
        corner[n][1] = double(float(y + sign * double(down)));
    }
    code.Line(3);
    code.Call(fn::draw_triangle, x, y, corner[0][0], corner[0][1], corner[1][0], corner[1][1], outline ? 1 : 0);
}

}  // namespace

void ksl_Script_wall_tri_outline(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_tri_outline");
    DrawTriangle(code, argument, true);
}

void ksl_Script_wall_tri_filled(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_tri_filled");
    DrawTriangle(code, argument, false);
}
