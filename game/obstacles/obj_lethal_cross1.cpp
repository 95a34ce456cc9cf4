// obj_lethal_cross1: the invisible anchor of the homing cross. It makes its obj_lethal_cross2 and
// creeps one pixel a step towards the head.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

void ksl_Object_obj_lethal_cross1_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_cross1_Create_0");
    code.Line(1);
    code.Set(slot::move_speed, 1.0);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(3);
    code.Set(slot::cross1, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                     obstacle_asset::obj_lethal_cross2)
                               .Real());
    code.Line(4);
    for (WithBlock with(int32_t(code.Real(slot::cross1)), code.self, code.other); with.Active(); with.Next()) {
        code.Line(5);
        code.SetBuiltin(var::direction, 0.0);
        code.Line(6);
        code.SetBuiltin(var::image_angle, 0.0);
        code.Line(7);
        code.Set(slot::ID, Builtin_Real(code.other, var::id));
    }
}

// With no head there is no point to aim at: the anchor stops where it is.
void ksl_Object_obj_lethal_cross1_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_cross1_Step_0");
    code.Line(1);
    const double target = code.Real(slot::player);
    if (!hazard_code::Exists(code, target)) {
        code.SetBuiltin(var::speed, 0.0);
        return;
    }
    code.Call(fn::move_towards_point, hazard_code::BodyX(int32_t(target)), hazard_code::BodyY(int32_t(target)),
              code.Var(slot::move_speed));
}
