// obj_turretParent: the invisible block a spin turret lays over its own square. A player body that
// touches it is pushed back out, one axis and one side at a time, by its own moveSpeed.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

// Run with each body as self: a block m pixels to one side moves it m pixels to the other.
void PushOut(GameCode& code)
{
    const double m = code.Real(slot::moveSpeed);
    const auto meets = [&](double dx, double dy) {
        return code
            .Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy,
                  turret_asset::obj_turretParent)
            .True();
    };
    code.Line(2);
    if (meets(m, 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) - m);
    code.Line(3);
    if (meets(-m, 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) + m);
    code.Line(4);
    if (meets(0, m)) code.SetBuiltin(var::y, code.BuiltinReal(var::y) - m);
    code.Line(5);
    if (meets(0, -m)) code.SetBuiltin(var::y, code.BuiltinReal(var::y) + m);
}

void PushEveryBody(GameCode& code, int32_t bodyObject)
{
    code.Line(1);
    for (WithBlock with(bodyObject, code.self, code.other); with.Active(); with.Next()) PushOut(code);
}

}  // namespace

void ksl_Object_obj_turretParent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turretParent_Create_0");
    code.Line(1);
    code.SetBuiltin(var::image_alpha, 0.35);
}

void ksl_Object_obj_turretParent_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turretParent_Collision_161");
    PushEveryBody(code, game_object::obj_player);
}

void ksl_Object_obj_turretParent_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turretParent_Collision_162");
    PushEveryBody(code, game_object::obj_player2);
}
