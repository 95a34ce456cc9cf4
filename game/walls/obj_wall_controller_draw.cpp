// The wall controller's draw: every spawned wall in view, in number order. The global outline_walls
// picks the look for the whole event: outlined (every wall in wallColor; a square or circle as an
// outline while its outline entry is set, a triangle filled once painted) or filled (painted walls
// in wallPaintedColor). Unpainted walls of a group of animation type 1 take the group's alpha.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace wall_code;

void DrawShape(GameCode& code, int32_t type, double x, double y, bool outlined, bool triangleFilled)
{
    switch (type) {
    case 33: {
        const double size = code.Real(slot::size);
        code.Call(fn::draw_rectangle, x, y, x + size, y + size, outlined ? 1 : 0);
        break;
    }
    case 1: code.Call(fn::draw_circle, x, y, 32, outlined ? 1 : 0); break;
    case 2: code.Call(fn::draw_circle, x, y, 64, outlined ? 1 : 0); break;
    case 3:
    case 4:
    case 5:
    case 6:
        code.Run(ksl_Script_wall_tri_outline, x, y, type);
        if (triangleFilled) code.Run(ksl_Script_wall_tri_filled, x, y, type);
        break;
    default: break;
    }
}

}  // namespace

void ksl_Object_obj_wall_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Draw_0");
    code.Line(1);
    const bool outlinedLook = Real_IsTrue(Global_Real(global_slot::outline_walls));
    code.Line(2);
    const double count = code.Real(slot::num);
    for (double wall = 0; Real_Less(wall, count); wall += 1.0) {
        if (!Real_IsTrue(At(code, slot::spawned, wall)) || !Real_IsTrue(At(code, slot::draw, wall))) continue;
        const double x = At(code, slot::xx, wall);
        const double y = At(code, slot::qm, wall);
        const double outline = At(code, slot::outline, wall);
        const int32_t type = Real_TruncateToInt32(At(code, slot::wall_type, wall));
        const double group = At(code, slot::group, wall);
        const bool fadesIn = Real_TruncateToInt32(Group(code, slot::group_anim_type, group)) == 1;
        const bool painted = Real_IsTrue(At(code, slot::painted, wall));
        if (outlinedLook) {
            code.Call(fn::draw_set_colour, Colour(palette::wallColor));
            code.Call(fn::draw_set_alpha, !painted && fadesIn ? Group(code, slot::group_alpha, group) : 1.0);
            const bool asOutline = type == 1 || type == 2 ? Real_IsTrue(outline) : Real_TruncateToInt32(outline) > 0;
            DrawShape(code, type, x, y, asOutline, painted);
        } else {
            code.Call(fn::draw_set_alpha, fadesIn ? Group(code, slot::group_alpha, group) : 1.0);
            if (painted) {
                code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
                code.Call(fn::draw_set_alpha, 1);
            } else {
                code.Call(fn::draw_set_colour, Colour(palette::wallColor));
            }
            DrawShape(code, type, x, y, false, true);
        }
    }
    code.Line(3);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(4);
    code.Call(fn::draw_set_font, game_font::font_arial16);
}
