// The title picture's timing in a room of 30 steps a second: the picture fades in over 15 steps,
// the cover starts to lift at step 21 and is no longer drawn from step 36; with the cue taken back
// and the cover asked for again (as the options menu does for the credits) the step leaves the
// cover alone. And the new-game menu's step counter falls from 900 back to 240.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Var;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

TEST(TitlePicture, AtThirtyStepsTheFadeAndTheCoverKeepTheirSteps)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        game.RunFrames(30);
        Builtin_SetReal(globals, var::room_speed, 30);
        CInstance* picture = Instance_FindById(int32_t(CallNamed(globals, "instance_create", 0, 0, obj::obj_gelshape_title).Real()));
        if (!picture) return game.Check(false, "a title picture");
        const struct {
            int step;
            double alpha, cover, coverDrawn;
        } steps[] = {{1, 1.0 / 15, 1, 1},  {14, 14.0 / 15, 1, 1}, {15, 1, 1, 1},         {20, 1, 1, 1},
                     {21, 1, 14.0 / 15, 1}, {30, 1, 5.0 / 15, 1}, {35, 1, 0, 1},          {36, 1, 0, 0}};
        int done = 0;
        for (const auto& expected : steps) {
            game.RunFrames(expected.step - done);
            done = expected.step;
            const std::string what = "step " + std::to_string(expected.step) + ": ";
            game.CheckNear(Var(picture, slot::alpha), expected.alpha, 1e-9, what + "the picture's alpha");
            game.CheckNear(Var(picture, slot::b_alpha), expected.cover, 1e-9, what + "the cover's alpha");
            game.CheckEqual(Var(picture, slot::fade_from_black), expected.coverDrawn, what + "the cover drawn");
        }
        // The options menu's black-out: cue off, cover on; the step no longer lowers it.
        Cell_Set(Self_Cell(picture, slot::b_alpha), 1.0);
        Cell_Set(Self_Cell(picture, slot::b_alpha_cue), 0.0);
        Cell_Set(Self_Cell(picture, slot::fade_from_black), 1.0);
        game.RunFrames(10);
        game.CheckEqual(Var(picture, slot::b_alpha), 1.0, "the cover stays");
        Builtin_SetReal(globals, var::room_speed, 60);

        // The new-game menu's counter: at 15 seconds' worth of steps it falls back to 4 seconds'.
        CInstance* newgame = game.Find(obj::obj_newgame_select);
        if (!newgame) return game.Check(false, "the new-game menu");
        Cell_Set(Self_Cell(newgame, slot::counter), 898.0);
        game.RunFrames(1);
        game.CheckEqual(Var(newgame, slot::counter), 899.0, "the counter below 900");
        game.RunFrames(1);
        game.CheckEqual(Var(newgame, slot::counter), 240.0, "900 falls to 240");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
