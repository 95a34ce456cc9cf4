// The call layer's errors: an element read outside an array and a call through a function row
// that names nothing are reported as the runtime reports them, with the entry's current line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/runner_options.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/level_world.h"

namespace {

constexpr const char* kEntry = "ksl_Script_test_entry";
const GameLinkName kMissing{"no_such_builtin", -1};

// Such an error is fatal: the game ends with it, so each read runs in a child process.
TEST(GameCalls, AnElementOutsideTheArrayIsAFatalErrorAtTheEntrysLine)
{
    struct Case {
        int32_t row;
        int32_t column;
        const char* report;
    };
    const Case cases[] = {
        {1, 5, "second index out of bounds request 1,5 maximum size is 2"},
        {3, 0, "first index out of bounds request 3 maximum size is 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                level_kit::LevelWorld world;
                g_RunnerOptions.headless = true;   // the report goes to standard error
                GameCode code(world.levelController, world.levelController, kEntry);
                ScriptValue& array = code.Var(instance_slot::level_description);
                Cell_SetElement(array, Element2(1, 0), "Art");
                Cell_SetElement(array, Element2(1, 1), 7.0);
                code.Line(15);
                if (Cell_ElementReal(array, Element2(1, 1)) != 7.0) std::_Exit(3);
                Cell_ElementReal(array, Element2(c.row, c.column));
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(1),
            std::string(c.report) + ".*called from - ksl_Script_test_entry \\(line 15\\)");
    }
}

TEST(GameCalls, AFunctionRowThatNamesNothingIsAFatalErrorNamingIt)
{
    EXPECT_EXIT(
        {
            level_kit::LevelWorld world;
            g_RunnerOptions.headless = true;
            GameCode code(world.levelController, world.levelController, kEntry);
            code.Line(3);
            code.Call(kMissing, 1.0, "text");
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "Unable to find function no_such_builtin.*called from - ksl_Script_test_entry \\(line 3\\)");
}

TEST(GameCalls, ACallThroughAResolvedRowRunsTheBuiltin)
{
    level_kit::LevelWorld world;
    GameCode code(world.levelController, world.levelController, kEntry);
    const HeldValue colour = code.Call(game_function::make_colour_rgb, 255, 234, 98);
    EXPECT_EQ(colour.Real(), 255 + 256 * 234 + 65536 * 98);
}

}  // namespace
