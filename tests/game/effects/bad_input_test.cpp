// Arguments and variables of the wrong kind: each is a fatal runtime error at the entry's line, so
// each runs in a child process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/runner_options.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_reader/level_world.h"

namespace {

namespace slot = instance_slot;

TEST(EffectsBadInput, AStringCentreOfAWideCircleCannotTakeANumber)
{
    EXPECT_EXIT(
        {
            level_kit::LevelWorld world;
            g_RunnerOptions.headless = true;   // the report goes to standard error
            CInstance* self = world.levelController;
            Game_RunScript(ksl_Script_draw_circle_width, self, self, "centre", 100, 50, 3, 4);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "unable to add a number to string.*called from - ksl_Script_draw_circle_width \\(line 5\\)");
}

TEST(EffectsBadInput, ARippleTimeThatHoldsAStringCannotAdvance)
{
    EXPECT_EXIT(
        {
            level_kit::LevelWorld world;
            g_RunnerOptions.headless = true;
            CInstance* self = world.levelController;
            Cell_Set(Self_Cell(self, slot::var_time_var), "late");
            ksl_Object_obj_controller_ripple_Draw_64(self, self);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1),
        "unable to add a number to string.*called from - ksl_Object_obj_controller_ripple_Draw_64 \\(line 1\\)");
}

// A spark whose partMax was raised after its Create reads past the end of its trail arrays.
TEST(EffectsBadInput, AFireworkWithMorePointsThanItsTrailHoldsReadsPastItsArrays)
{
    EXPECT_EXIT(
        {
            level_kit::LevelWorld world;
            g_RunnerOptions.headless = true;
            CInstance* self = world.levelController;
            for (const int32_t colour : {palette::bullet_merge_color_1, palette::bullet_merge_color_2, palette::railColor})
                world.SetGlobal(global_slot::first_colour + colour, 255);
            ksl_Object_obj_fireworks_Create_0(self, self);
            Cell_Set(Self_Cell(self, slot::partMax), 13.0);
            ksl_Object_obj_fireworks_Draw_0(self, self);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "out of bounds.*called from - ksl_Object_obj_fireworks_Draw_0 \\(line 6\\)");
}

}  // namespace
