// obj_camera_positionalzoom sizes view 0 in every step so that both bodies fit in it with a margin,
// in the 16 : 9 shape; the player camera, which tests for it, centres the view between them.
#include <cmath>

#include "game/cameras/zoom_step.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using zoom_camera::SetView;

}  // namespace

void ksl_Object_obj_camera_positionalzoom_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_positionalzoom_Create_0");
    code.Line(1);
    code.Set(slot::x_space, 960.0);
    code.Set(slot::y_space, 540.0);
    code.Set(slot::x_dist, 0.0);
    code.Set(slot::y_dist, 0.0);
}

void ksl_Object_obj_camera_positionalzoom_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_positionalzoom_Step_0");
    code.Line(1);
    const int32_t second = Cell_True(Global_Cell(global::hard_mode)) ? obj::obj_gelShape_2 : obj::obj_player2;
    // Without both bodies there is no distance to frame: the view keeps its size.
    if (!code.Call(fn::instance_exists, obj::obj_player).True() || !code.Call(fn::instance_exists, second).True())
        return;
    code.Line(2);
    const auto distance = [&](const GameLinkName& axis) {
        return code.Call(fn::abs, Target_GetBuiltin(obj::obj_player, axis).Real() - Target_GetBuiltin(second, axis).Real())
            .Real();
    };
    code.Set(slot::x_dist, distance(var::x));
    code.Set(slot::y_dist, distance(var::y));
    code.Line(3);
    if (Real_Less(code.Real(slot::x_dist) * 9.0, code.Real(slot::y_dist) * 16.0)) {
        const double height = code.Real(slot::y_dist) + code.Real(slot::y_space);
        SetView(code, var::view_wview, height * 1.777777);
        SetView(code, var::view_hview, height);
    } else {
        code.Line(4);
        const double width = code.Real(slot::x_dist) + code.Real(slot::x_space);
        SetView(code, var::view_wview, width);
        SetView(code, var::view_hview, width * 0.5625);
    }
}
