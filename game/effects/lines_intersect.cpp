// lines_intersect: where two lines (or, with the segment flag, two segments) cross, as the
// fraction t along the first; 0 when they do not.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

// lines_intersect(x1, y1, x2, y2, x3, y3, x4, y4, segment)
void ksl_Script_lines_intersect(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_lines_intersect");
    const auto at = [&](int32_t n) { return Cell_Real(*argument[n]); };
    code.Line(1);
    double t = 0;
    const double ux = at(2) - at(0), uy = at(3) - at(1);
    const double vx = at(6) - at(4), vy = at(7) - at(5);
    const double wx = at(0) - at(4), wy = at(1) - at(5);
    code.Line(2);
    const double d = vy * ux - vx * uy;
    code.Line(3);
    if (!Real_IsZero(d)) {
        code.Line(4);
        t = (vx * wy - vy * wx) / d;
        code.Line(5);
        if (Cell_True(*argument[8])) {
            code.Line(6);
            const double s = (ux * wy - uy * wx) / d;
            code.Line(7);
            if (Real_Less(t, 0.0) || Real_Above(t, 1.0) || Real_Less(s, 0.0) || Real_Above(s, 1.0)) t = 0;
        }
    }
    code.Line(8);
    result.SetReal(t);
}
