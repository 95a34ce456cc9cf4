// obj_lethal_boundary: a lethal box in the rail colour that both bodies must stay inside. It closes
// in while the head is left of the hard body and opens back, half as fast, otherwise.
//
// The margin of its side tests is moveSpeed. Nothing gives the box one of its own, so before each
// body's tests it takes that body's own moveSpeed, the margin the bodies' movement keeps inside a
// drawn box.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

void MoveSides(GameCode& code, double dx, double dy)
{
    code.Set(slot::x1, code.Real(slot::x1) + dx);
    code.Set(slot::x2, code.Real(slot::x2) - dx);
    code.Set(slot::y1, code.Real(slot::y1) + dy);
    code.Set(slot::y2, code.Real(slot::y2) - dy);
}

// A missing body's x is undefined, which ranks above every number (and equals another undefined).
bool HeadLeftOfHardBody(GameCode& code)
{
    const bool head = hazard_code::Exists(code, obj::obj_player);
    const bool hard = hazard_code::Exists(code, obj::obj_gelShape_2);
    if (!head) return false;
    if (!hard) return true;
    return Real_Less(hazard_code::BodyX(obj::obj_player), hazard_code::BodyX(obj::obj_gelShape_2));
}

// The four side tests on the body `player` names, each a call of `hit` when it fails.
void TestSides(GameCode& code, void (*hit)(GameCode&))
{
    const double player = code.Real(slot::player);
    code.Set(slot::moveSpeed, Target_Real(player, slot::moveSpeed));
    const double margin = code.Real(slot::moveSpeed);
    const double x = Target_GetBuiltin(player, var::x).Real();
    const double y = Target_GetBuiltin(player, var::y).Real();
    if (Real_Less(x, code.Real(slot::x1) + margin)) hit(code);
    if (Real_Above(x, code.Real(slot::x2) - margin)) hit(code);
    if (Real_Less(y, code.Real(slot::y1) + margin)) hit(code);
    if (Real_Above(y, code.Real(slot::y2) - margin)) hit(code);
}

void HurtHead(GameCode& code) { code.Run(ksl_Script_player_death); }

}  // namespace

void ksl_Object_obj_lethal_boundary_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_boundary_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    code.Line(2);
    code.Set(slot::x1, 288.0);
    code.Set(slot::x2, code.BuiltinReal(var::room_width) - code.Real(slot::x1));
    code.Set(slot::y1, 160.0);
    code.Set(slot::y2, code.BuiltinReal(var::room_height) - code.Real(slot::y1) + 8.0);
    code.Line(6);
    code.Set(slot::x1_max, code.Real(slot::x1));
    code.Set(slot::x2_max, code.Real(slot::x2));
    code.Set(slot::y1_max, code.Real(slot::y1));
    code.Set(slot::y2_max, code.Real(slot::y2));
    code.Line(10);
    code.Set(slot::shrink_x, 0.8);
    code.Set(slot::shrink_y, code.Real(slot::shrink_x) * 9.0 / 16.0);
    code.Set(slot::grow_x, code.Real(slot::shrink_x) * 0.5);
    code.Set(slot::grow_y, code.Real(slot::shrink_y) * 0.5);
}

void ksl_Object_obj_lethal_boundary_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_boundary_Destroy_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::drawn_bound), 0.0);
}

void ksl_Object_obj_lethal_boundary_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_boundary_Step_0");
    code.Line(1);
    if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 0.01);
    code.Line(2);
    if (hazard_code::GameStateIs("complete")) code.Set(slot::alpha, code.Real(slot::alpha) - 0.02);
    code.Line(4);
    if (HeadLeftOfHardBody(code)) {
        code.Line(5);
        MoveSides(code, code.Real(slot::shrink_x), code.Real(slot::shrink_y));
    } else if (Real_Above(code.Real(slot::x1), code.Real(slot::x1_max))) {
        code.Line(10);
        MoveSides(code, -code.Real(slot::grow_x), -code.Real(slot::grow_y));
    } else {
        code.Line(15);
        code.Set(slot::x1, code.Real(slot::x1_max));
        code.Set(slot::x2, code.Real(slot::x2_max));
        code.Set(slot::y1, code.Real(slot::y1_max));
        code.Set(slot::y2, code.Real(slot::y2_max));
    }
    code.Line(21);
    if (hazard_code::Exists(code, obj::obj_player)) {
        code.Line(22);
        code.Set(slot::player, double(obj::obj_player));
        code.Line(23);
        TestSides(code, HurtHead);
    }
    code.Line(28);
    if (hazard_code::Exists(code, obj::obj_gelShape_2)) {
        code.Line(29);
        code.Set(slot::player, double(obj::obj_gelShape_2));
        code.Line(30);
        TestSides(code, hazard_code::HitHardBody);
    }
}

void ksl_Object_obj_lethal_boundary_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_boundary_Other_5");
    code.Line(1);
    Cell_Set(Global_Cell(global::drawn_bound), 0.0);
}

void ksl_Object_obj_lethal_boundary_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_boundary_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::railColor));
    code.Line(3);
    code.Call(fn::draw_rectangle, code.Var(slot::x1), code.Var(slot::y1), code.Var(slot::x2), code.Var(slot::y2), 1);
}
