// Surfaces lost between frames, as a device reset loses them: the light map, the lights, the three
// radial blurs and the post-process each have theirs again after the next frames, with no runtime
// error.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "game/effects/effects_test_kit.h"
#include "graphics/device_setup.h"

namespace {

using namespace effects_test::names;

// The test adds three blurs and a post-process to a lit room, then resets the device three times,
// running a few frames after each reset and asking surface_exists about each owner's surface. The
// same instances go through every round, so a later reset meets what the earlier recovery left.
bool Exists(CInstance* any, const ScriptValue& surface) { return CallNamed(any, "surface_exists", surface).True(); }

TEST(LostSurfaces, TheLitRoomTheBlursAndThePostProcessMakeThemAgain)
{
    ExpectInGameChild(
        [](GameChild& game) {
            CInstance* globals = effects_test::Start(game);
            if (!globals) return;
            if (!game.EnterRoom(game_room::room_brain_exploration_3)) return game.Check(false, "into the third lit room");
            game.RunFrames(3);
            // The ids are kept rather than pointers, so each round can look the instances up again
            // and report one that has gone.
            const double pulse = Create(globals, 200, 150, obj::obj_radial_blur);
            const double completion = Create(globals, 0, 0, obj::obj_radial_blur_completion);
            const double moving = Create(globals, 300, 200, obj::obj_radial_blur_moving);
            const double post = Create(globals, 0, 0, obj::postprocess);
            game.RunFrames(2);
            for (int round = 1; round <= 3; ++round) {
                const std::string at = "after reset " + std::to_string(round) + ": ";
                if (!GR_D3D_Reset()) return game.Check(false, at + "the device is reset");
                // Checked before any frame runs, because a frame may make the map again. Without
                // this, the checks below could pass on a reset that lost nothing.
                game.Check(!Exists(globals, Self_Cell(game.Find(obj::obj_lightmap), slot::lightmap)), at + "the map is lost");
                // The round number is also the number of frames allowed for recovery: one after
                // the first reset, then two, then three.
                game.RunFrames(round);
                CInstance* map = game.Find(obj::obj_lightmap);
                if (!map) return game.Check(false, at + "a light map");
                game.Check(Exists(globals, Self_Cell(map, slot::lightmap)), at + "the light map");
                int lights = 0, lit = 0;
                for (CInstance* light = RoomInstances_CurrentList()->first; light; light = light->next) {
                    // Lights that are not live are left out of both counts, so they need no
                    // surface here.
                    if (light->objectIndex != obj::obj_light || !light->IsLive()) continue;
                    ++lights;
                    lit += Exists(globals, Self_Cell(light, slot::lightsurface)) ? 1 : 0;
                }
                // With no live light the comparison below would pass as 0 == 0.
                game.Check(lights > 0, at + "active lights");
                game.CheckEqual(lit, lights, at + "lights with their surface");
                for (double blur : {pulse, completion, moving}) {
                    CInstance* instance = Instance(blur);
                    if (!instance) return game.Check(false, at + "the blur " + std::to_string(blur) + " lives");
                    game.Check(Exists(globals, Self_Cell(instance, slot::surf)), at + "the blur " + std::to_string(blur) + "'s surface");
                }
                game.Check(Exists(globals, Builtin_Get(globals, var::view_surface_id, Element(0)).value),
                           at + "view 0 draws into a surface that exists");
                const HeldValue application = Builtin_Get(globals, var::application_surface);
                // Existence alone would not show the right size: a window width of 1280 needs a
                // surface 2560 wide.
                game.CheckEqual(CallNamed(globals, "surface_get_width", application).Real(),
                                2 * Global_Real(global::game_window_width), at + "the doubled application surface");
                game.Check(Alive(post), at + "the post-process lives");
                // Checked in each round, so the message names the reset after which the error
                // first showed.
                game.Check(!Error_Occurred(), at + "no runtime error: " + Error_LastText());
            }
        },
        effects_test::kDrawnFrames);
}

}  // namespace
