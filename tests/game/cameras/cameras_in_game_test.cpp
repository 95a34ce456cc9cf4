// In the game itself, in one child run: the trapped room opening on a fixture level through its
// placed zoom-out camera, the level-complete controller's four emitters, and the colour-trail
// timeline run by the runner from the game's container.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "runner/app/frame_tick.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

constexpr int32_t timeline_colorTrail = 0;

double View(CInstance* any, const GameLinkName& variable) { return Builtin_Real(any, variable, Element(0)); }

bool EmitterExists(CInstance* any, double emitter) { return CallNamed(any, "audio_emitter_exists", emitter).True(); }

// `entered` runs once the room is entered (the room before it has ended).
template <typename Entered>
void TrappedRoomOpensAndEndsItsWallLayer(GameChild& game, Entered entered)
{
    const std::string fixture = FixtureLevel({0});
    WriteSaveFile("room_trapped1.ini", &fixture);
    if (!game.EnterRoom(game_room::room_trapped1)) return game.Check(false, "room_trapped1 is entered");
    entered();
    CInstance* camera = game.Find(obj::obj_camera_zoomout);
    if (!camera) return game.Check(false, "the placed zoom-out camera");
    game.CheckEqual(double(camera->x), 0.0, "camera x");
    game.CheckEqual(Builtin_Real(camera, var::room_speed), 60.0, "room_speed");
    game.CheckEqual(View(camera, var::view_wview), 64.0, "view 0 starts 64 wide");
    game.CheckEqual(View(camera, var::view_hview), 36.0, "view 0 starts 36 high");
    // The overlay: black, its alpha clamped to 1 at the start and about a third near the end.
    const auto overlayAlpha = [&] {
        ksl_Object_obj_camera_zoomout_Draw_64(camera, camera);
        game.CheckEqual(CallNamed(camera, "draw_get_colour").Real(), 0.0, "the overlay is black");
        return CallNamed(camera, "draw_get_alpha").Real();
    };
    game.CheckEqual(overlayAlpha(), 1.0, "the overlay's alpha at the start");
    game.RunFrames(1300);
    if (game.CountOf(obj::obj_camera_zoomout) != 1) return game.Check(false, "the camera zooms for 1300 steps");
    const double late = overlayAlpha();
    game.Check(late > 0.3 && late < 0.4, "the overlay's alpha near the end: " + std::to_string(late));
    game.RunFrames(100);
    CInstance* level = game.Find(obj::obj_level_controller);
    game.CheckEqual(game.CountOf(obj::obj_camera_zoomout), 0, "the camera is gone");
    game.CheckEqual(View(level, var::view_xview), 0.0, "view x");
    game.CheckEqual(View(level, var::view_yview), 0.0, "view y");
    game.CheckEqual(View(level, var::view_wview), 1280.0, "view width");
    game.CheckEqual(View(level, var::view_hview), 720.0, "view height");
    game.CheckEqual(GlobalReal(global::view_width), 1280.0, "global view_width");
    game.CheckEqual(GlobalReal(global::view_height), 720.0, "global view_height");
    CInstance* layer = level ? LayerController(level, 0) : nullptr;
    game.Check(!layer || Text(layer, slot::state) != Quoted("active"), "the layer's wall controller is past \"active\"");
    game.Check(!Error_Occurred(), "no runtime error in the trapped room: " + Error_LastText());
}

// The second holder's emitters and one made by other code, to be checked after the room ends.
struct LeftAtRoomEnd {
    std::set<double> holders;
    double bystander = -1;
};

LeftAtRoomEnd LevelCompleteControllerHoldsAndFreesItsEmitters(GameChild& game, CInstance* globals)
{
    LeftAtRoomEnd left;
    CInstance* holder = Made(game, globals, 0, 0, obj::obj_level_complete_controller);
    if (!holder) {
        game.Check(false, "a level-complete controller");
        return left;
    }
    std::set<double> emitters;
    for (int k = 0; k < 4; ++k) {
        const double emitter = Var(holder, slot::s_emit1 + k);
        game.Check(EmitterExists(holder, emitter), "emitter " + std::to_string(k + 1) + " exists");
        emitters.insert(emitter);
    }
    game.CheckEqual(double(emitters.size()), 4.0, "four distinct emitters");
    for (int k = 0; k < 20; ++k) {
        CInstance* other = Made(game, globals, 0, 0, obj::obj_level_complete_controller);
        const double steps = other ? Alarm(other, 0) : 0;
        game.Check(steps >= 1800 && steps <= 3000, "alarm 0 within 1800 to 3000 steps: " + std::to_string(steps));
        if (other) CallNamed(other, "instance_destroy");
    }
    // Alarm 0 arms alarm 1 for four seconds.
    Builtin_SetReal(holder, var::alarm, 1, Element(0));
    game.RunFrames(1);
    int steps = 0;
    while (steps < 400 && Alarm(holder, 1) >= 0) {
        game.RunFrames(1);
        ++steps;
    }
    game.CheckEqual(double(steps), 240.0, "alarm 1 fires 240 steps after alarm 0");

    // Destroyed: its four go. A second holder lives on to the room's end, and an emitter made in
    // between (which may take a freed number) outlives both.
    CallNamed(holder, "instance_destroy");
    for (const double emitter : emitters) game.Check(!EmitterExists(globals, emitter), "freed at destroy");
    CInstance* second = Made(game, globals, 0, 0, obj::obj_level_complete_controller);
    left.bystander = CallNamed(globals, "audio_emitter_create").Real();
    if (second)
        for (int k = 0; k < 4; ++k) left.holders.insert(Var(second, slot::s_emit1 + k));
    game.Check(!Error_Occurred(), "no runtime error with the emitters: " + Error_LastText());
    return left;
}

void EmittersAfterTheRoomEnded(GameChild& game, CInstance* globals, const LeftAtRoomEnd& left)
{
    game.CheckEqual(double(left.holders.size()), 4.0, "the second holder's emitters");
    for (const double emitter : left.holders)
        game.Check(!EmitterExists(globals, emitter) || emitter == left.bystander, "freed at room end");
    game.Check(EmitterExists(globals, left.bystander), "an emitter made in between is not freed twice over");
    CallNamed(globals, "audio_emitter_free", left.bystander);
}

void ColourTrailRunsFromTheContainer(GameChild& game, CInstance* globals)
{
    CInstance* runner = Made(game, globals, 0, 0, obj::obj_layer);
    if (!runner) return game.Check(false, "an instance to run the timeline");
    runner->timelineIndex = timeline_colorTrail;
    runner->timelinePosition = 0;
    runner->timelineRunning = true;
    // A moment runs in the frame whose travel starts at its position: the one at 4 in the fifth.
    // The palette colours change from step to step in the intro, so the fixed yellows show the
    // moments' order.
    const auto colour = [&] { return Var(runner, slot::color); };
    const auto rgb = [](int r, int g, int b) { return double(r + g * 256 + b * 65536); };
    game.RunFrames(4);
    game.Check(!Self_Cell(runner, slot::color).Is(ValueKind::Real), "no color before the moment at 4");
    game.RunFrames(1);
    game.CheckEqual(colour(), 16777215.0, "white at step 4");
    game.RunFrames(3);
    game.CheckEqual(colour(), 16777215.0, "still white before step 8");
    game.RunFrames(1);
    game.Check(colour() != 16777215.0, "the wall colour at step 8");
    game.RunFrames(4);
    game.CheckEqual(colour(), rgb(244, 244, 155), "the first yellow at step 12");
    game.RunFrames(32);
    game.CheckEqual(colour(), rgb(236, 236, 62), "the last yellow at step 44");
    game.RunFrames(4);
    game.Check(colour() != rgb(236, 236, 62), "the first player's colour at step 48");
}

TEST(CamerasInGame, TrappedRoomEmittersAndColourTrail)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        ColourTrailRunsFromTheContainer(game, globals);
        const LeftAtRoomEnd left = LevelCompleteControllerHoldsAndFreesItsEmitters(game, globals);
        TrappedRoomOpensAndEndsItsWallLayer(game, [&] { EmittersAfterTheRoomEnded(game, globals, left); });
    });
}

}  // namespace
