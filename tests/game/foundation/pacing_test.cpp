// boxstep's ramp, the fixed time step, the counter reset and the window-border scripts through
// the runner's built-in stand-in of the border library.
#include <gtest/gtest.h>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/level_reader/level_world.h"

namespace {

namespace global = global_slot;

TEST(Pacing, BoxstepIsAClampedRamp)
{
    // This test needs only a level world, not the running game, so it uses the gtest macros
    // directly.
    level_kit::LevelWorld world;
    // The expected value is (x - a) / (b - a), held between 0 and 1. A falling ramp works too: for
    // 10, 0 and 2.5 it is -7.5 / -10 = 0.75. With a equal to b there is no ramp, and the answer is
    // -1, which no real ramp gives.
    const struct {
        double a, b, x, expected;
    } cases[] = {{0, 10, 5, 0.5}, {0, 10, -1, 0}, {0, 10, 12, 1}, {3, 3, 7, -1}, {10, 0, 2.5, 0.75}, {0, 10, 10, 1}, {0, 10, 0, 0}};
    for (const auto& c : cases) {
        const HeldValue result = Game_RunScript(ksl_Script_boxstep, world.levelController, world.levelController, c.a, c.b, c.x);
        EXPECT_EQ(result.Real(), c.expected) << c.a << " " << c.b << " " << c.x;
    }
}

TEST(Pacing, TheTimeStepIsFixedAndTheCountersReset)
{
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        CInstance* self = game.Find(game_object::obj_load_save);
        if (!self) return game.Check(false, "the save object exists");
        // Values other than 0, so that the reset is visible. It happens in the create event,
        // before a step runs.
        Cell_Set(Global_Cell(global::totalEnemies), 5.0);
        Cell_Set(Global_Cell(global::totalUnpaintedObjects), 7.0);
        Game_Call(self, self, game_function::instance_create, 0, 0, game_object::obj_control_reset_globals);
        game.CheckEqual(Global_Real(global::totalEnemies), 0.0, "totalEnemies");
        game.CheckEqual(Global_Real(global::totalUnpaintedObjects), 0.0, "totalUnpaintedObjects");
        Game_Call(self, self, game_function::instance_create, 0, 0, game_object::obj_SteadyDeltaTime);
        game.CheckEqual(Global_Real(global::dt_steady), 0.0, "dt_steady before the first begin step");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(game_object::obj_control_reset_globals), 0, "reset objects after their create event");
        // The literal is 1/60 as a rounded decimal, which is not the same double as 1.0 / 60.0.
        game.CheckEqual(Global_Real(global::dt_steady), 0.0166666666666667, "dt_steady after a begin step");
    });
}

TEST(Pacing, TheBorderScriptsCallTheLibraryAndKeepTheFlag)
{
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        CInstance* self = game.Find(game_object::obj_load_save);
        if (!self) return game.Check(false, "the save object exists");
        // Has to come first, as it defines the two library functions that the other scripts call.
        // Only the kind of its answer is checked, not the value.
        const HeldValue init = Game_RunScript(ksl_Script_InitBC, self, self);
        game.Check(init.value.Is(ValueKind::Real), "InitBC answers the library's real");
        game.CheckEqual(Global_Real(global::window_has_border), 1.0, "window_has_border after InitBC");
        game.Check(Global_Real(global::_RemoveBorder) >= 0 && Global_Real(global::_RestoreBorder) >= 0, "the two functions are defined");
        // Removing comes before restoring because the flag is already 1 after InitBC; restoring
        // first would show no change.
        Game_RunScript(ksl_Script_RemoveBorderBC, self, self);
        game.CheckEqual(Global_Real(global::window_has_border), 0.0, "window_has_border after RemoveBorderBC");
        Game_RunScript(ksl_Script_RestoreBorderBC, self, self);
        game.CheckEqual(Global_Real(global::window_has_border), 1.0, "window_has_border after RestoreBorderBC");
    });
}

}  // namespace
