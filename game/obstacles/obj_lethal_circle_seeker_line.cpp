// obj_lethal_circle_seeker_line: a seeker without ticks that aims a lethal spoke, twice its radius
// long, from its centre at the hard body; the spoke hurts the head and pops the hard body it meets.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/seekers.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

// dir := the direction to the hard body, when there is one.
void AimAtHardBody(GameCode& code)
{
    if (hazard_code::Exists(code, obj::obj_gelShape_2))
        code.Set(slot::dir, hazard_code::DirectionTo(code, obj::obj_gelShape_2));
}

bool SpokeMeets(GameCode& code, int32_t body)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double reach = code.Real(slot::rad) * 2.0;
    const double dir = code.Real(slot::dir);
    const double found = code.Call(fn::collision_line, x, y, x + hazard_code::LengthdirX(code, reach, dir),
                                   y + hazard_code::LengthdirY(code, reach, dir), body, 1, 1)
                             .Real();
    return !Real_Equal(found, -4.0);
}

}  // namespace

// dir starts at the direction to the hard body (0 with none), so the spoke's first test has an aim.
void ksl_Object_obj_lethal_circle_seeker_line_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_line_Create_0");
    seekers::CreateCircle(code, false);
    code.Set(slot::dir, 0.0);
    AimAtHardBody(code);
}

void ksl_Object_obj_lethal_circle_seeker_line_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_line_Step_0");
    seekers::Step(code, false, false);
    code.Line(30);
    AimAtHardBody(code);
    code.Line(32);
    if (hazard_code::Exists(code, obj::obj_player) && SpokeMeets(code, obj::obj_player)) {
        code.Line(33);
        obstacle_code::HurtHead(code);
    }
    code.Line(36);
    if (hazard_code::Exists(code, obj::obj_gelShape_2) && SpokeMeets(code, obj::obj_gelShape_2)) {
        code.Line(37);
        obstacle_code::PopHardBody(code);
    }
}

// Without a hard body the spoke has no aim and is not drawn.
void ksl_Object_obj_lethal_circle_seeker_line_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_line_Draw_0");
    seekers::DrawCircle(code);
    code.Line(5);
    if (!hazard_code::Exists(code, obj::obj_gelShape_2)) return;
    code.Set(slot::dir, hazard_code::DirectionTo(code, obj::obj_gelShape_2));
    code.Line(6);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double reach = code.Real(slot::rad) * 2.0;
    const double dir = code.Real(slot::dir);
    code.Call(fn::draw_line_width, x, y, x + hazard_code::LengthdirX(code, reach, dir),
              y + hazard_code::LengthdirY(code, reach, dir), 3);
}
