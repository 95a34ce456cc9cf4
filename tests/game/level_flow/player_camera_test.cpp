// The player camera, its events and scripts run directly in the front end: the lead and the
// share by view width, co-op without a hard body keeping the target, a parked camera sitting on
// obj_player (or staying put without one), an active one easing for 4 x room_speed - 1 steps and
// then sitting on its target, and the hand-over of view 0.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

TEST(PlayerCamera, ItLeadsTheBodyEasesInAndSitsOnItsTarget)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* camera = Made(game, game.Find(obj::obj_globalvars), 100, 50, obj::obj_player_camera);
        // An inert instance stands in for the body that runs the script.
        CInstance* body = Made(game, game.Find(obj::obj_globalvars), 100, 50, obj::obj_wall_fadein_timer);
        if (!camera || !body) return game.Check(false, "the camera and the body");
        game.CheckEqual(Var(camera, slot::xx), 100.0, "xx from create");
        game.CheckNear(Var(camera, slot::lerp_increment), 1.0 / 240.0, 1e-15, "lerp_increment at 60");
        SetVar(body, slot::camera, double(camera->id));
        SetGlobal(global::coop_mode, 0.0);
        struct Lead {
            double width, input, prediction, xx;
        };
        for (const Lead& c : {Lead{1280, 4, 300, 100 + 200 * 0.015}, Lead{1920, 4, 128, 100 + 28 * 0.02}}) {
            Builtin_SetReal(body, var::view_wview, c.width, Element(0));
            SetVar(camera, slot::xx, 100.0);
            SetVar(camera, slot::qm, 50.0);
            SetVar(body, slot::x_controller_input, c.input);
            SetVar(body, slot::y_controller_input, 0.0);
            RunScript(ksl_Script_player_camera, body);
            const std::string shown = "view " + std::to_string(int(c.width)) + ": ";
            game.CheckNear(Var(body, slot::x_pos_prediction), c.prediction, 1e-9, shown + "x_pos_prediction");
            game.CheckNear(Var(camera, slot::xx), c.xx, 1e-9, shown + "xx");
            game.CheckNear(Var(camera, slot::qm), 50.0, 1e-9, shown + "qm");
        }
        const double borderRoomWidth = Builtin_Real(body, var::room_width) / 2.0;
        game.CheckEqual(Builtin_Real(body, var::view_hborder, Element(0)), borderRoomWidth, "view_hborder");
        // Co-op without a hard body keeps the target.
        SetGlobal(global::coop_mode, 1.0);
        SetVar(camera, slot::xx, 7.0);
        RunScript(ksl_Script_player_camera, body);
        game.CheckEqual(Var(camera, slot::xx), 7.0, "co-op without a hard body keeps the target");
        SetGlobal(global::coop_mode, 0.0);

        // Parked, with no obj_player in the room: it stays put.
        camera->x = 11;
        ksl_Object_obj_player_camera_Step_0(camera, camera);
        game.CheckEqual(double(camera->x), 11.0, "a parked camera without a body stays");

        // Switched on: it eases for 239 steps at 60 and then sits on its target.
        SetVar(camera, slot::xx, 1000.0);
        SetVar(camera, slot::qm, 500.0);
        RunScript(ksl_Script_player_camera_start_following, body);
        game.CheckEqual(Var(camera, slot::active), 1.0, "active");
        game.CheckEqual(Builtin_Real(body, var::view_object, Element(0)), double(obj::obj_player_camera), "view_object");
        game.CheckEqual(Builtin_Real(body, var::view_hspeed, Element(0)), 8.0, "view_hspeed");
        for (int step = 1; step <= 238; ++step) ksl_Object_obj_player_camera_Step_0(camera, camera);
        game.CheckNear(Var(camera, slot::lerpAmt), 239.0 / 240.0, 1e-9, "lerpAmt after 238 easing steps");
        ksl_Object_obj_player_camera_Step_0(camera, camera);
        game.CheckNear(Var(camera, slot::lerpAmt), 1.0, 1e-9, "lerpAmt after 239 easing steps");
        // From the 240th step on it sits on its target, wherever that goes.
        SetVar(camera, slot::xx, 1234.0);
        SetVar(camera, slot::qm, 321.0);
        ksl_Object_obj_player_camera_Step_0(camera, camera);
        game.CheckEqual(double(camera->x), 1234.0, "on its target x in the 240th step");
        game.CheckEqual(double(camera->y), 321.0, "on its target y in the 240th step");
        game.CheckNear(Var(camera, slot::lerpAmt), 1.0, 1e-9, "lerpAmt stays");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
