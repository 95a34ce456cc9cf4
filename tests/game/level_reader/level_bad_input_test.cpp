// Damaged and foreign level texts: the reader finishes, sets up only what the counts ask for and
// reports what cannot be done with the line of the statement that failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/runner_options.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/records_readable.h"
#include "level_text.h"
#include "level_world.h"
#include "runner/instances/instance_commands.h"
#include "runner/runner_test_support.h"

namespace {

using level_kit::LevelText;
using level_kit::LevelWorld;

TEST(LevelBadInput, TextsThatHoldNoCountsSetNothingUp)
{
    const std::string texts[] = {
        "",
        "not an ini file at all\n\x01\x02\xff",
        "[max wall\nmax wall 0,0=3\n",
        "max wall 0,0=3\n",                       // a key before any section
        "[max wall]\nmax wall 0, 0=3\nmax wall 00,0=3\nmax wall 0,0 =\n",
        "[max wall]\nmax wall 16,0=3\nmax wall 0,16=3\n[max enemy]\nmax enemy 0,-1=2\n",
        "[MAX WALL]\nmax wall 0,0=abc\n",
    };
    for (const std::string& text : texts) {
        LevelWorld world;
        world.Read(text);
        EXPECT_TRUE(world.Layers().empty()) << text;
        EXPECT_EQ(world.ControllerCount(), 0) << text;
        EXPECT_EQ(world.SelfReal(instance_slot::k), 16);
    }
}

TEST(LevelBadInput, MaxLayersOfZeroReadsNothing)
{
    LevelWorld world;
    world.levelController->GetSlot(instance_slot::max_layers)->SetReal(0);
    world.Read(LevelText().Walls(0, 0, {{1, 1, 0}}).Build());
    EXPECT_TRUE(world.Layers().empty());
    EXPECT_EQ(world.SelfReal(instance_slot::k), 0);
}

TEST(LevelBadInput, HugeCountsReadNoMoreItemsThanTheTextHoldsKeysAndTheMargin)
{
    LevelWorld world;
    // Items past those written have no keys: walls of type 7 at (0, 0), here the ghost power-up. The
    // text holds six keys (the three counts and an enemy's three), so six items and the margin past
    // the keys are read in all: the walls' count, read first, takes them.
    world.Read(LevelText()
                   .Real("max wall", "max wall 0,0", 1e300)
                   .Enemies(0, 0, {{64, 64, 0}})
                   .Real("max enemy", "max enemy 0,0", 12000)
                   .Real("max path", "max path 0,0", 1e300)
                   .Build());
    EXPECT_EQ(world.created.size(), size_t(6 + kRecordsPastTheKeys));
    EXPECT_TRUE(world.Layers().empty() || world.ControllerOf(0).num == 0) << "no record is left for the enemies or the path";
}

TEST(LevelBadInput, AMissingObjectIsReportedWithTheReadersLine)
{
    runner_test::ConsoleCapture console;
    // Objects up to 186: the lethal circle (323) does not exist.
    LevelWorld world(187);
    world.Read(LevelText().Walls(0, 0, {{1, 1, 15}, {2, 2, 0}}).Build());
    EXPECT_TRUE(console.Contains("Creating instance for non-existing object: 323")) << console.Text();
    EXPECT_TRUE(console.Contains("called from - ksl_Script_level_controller_read_level (line 179)")) << console.Text();
    // The read goes on after the report.
    EXPECT_EQ(world.ControllerOf(0).lists.at("wall_type"), std::vector<double>{33});
}

// A wall controller made here, which layer 0 names as already set up, so that the reader
// registers its records there and not in one of its own.
CInstance* LayerZeroController(LevelWorld& world)
{
    CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
    if (controller == nullptr) return nullptr;
    ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::current_wall),
                             ScriptValue::MakeReal(controller->id), ArrayIndex_Pack(0, 0));
    ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::wall_check), ScriptValue::MakeReal(1),
                             ArrayIndex_Pack(0, 0));
    return controller;
}

// The record count is a postfix increment of the controller's `num`: an integer count stays an
// integer of its width, for the wall entries of either length.
TEST(LevelBadInput, AnIntegerRecordCountKeepsItsKind)
{
    const struct {
        const char* what;
        ScriptValue start;
        uint32_t kind;
    } counts[] = {
        {"a real", ScriptValue::MakeReal(5), ValueKind::Real},
        {"a 32-bit integer", ScriptValue::MakeInt32(5), ValueKind::Int32},
        {"a 64-bit integer", ScriptValue::MakeInt64(5), ValueKind::Int64},
    };
    for (const auto& count : counts) {
        for (const double type : {1.0, 0.0, 14.0}) {
            LevelWorld world;
            CInstance* controller = LayerZeroController(world);
            ASSERT_NE(controller, nullptr);
            *controller->GetSlot(instance_slot::num) = count.start;
            world.Read(LevelText().Walls(0, 0, {{1, 1, type}}).Build());
            const ScriptValue& num = *controller->GetSlot(instance_slot::num);
            EXPECT_EQ(num.Kind(), count.kind) << count.what << ", wall type " << type;
            EXPECT_EQ(ScriptValue_ToReal(const_cast<ScriptValue*>(&num)), 6) << count.what << ", wall type " << type;
        }
    }
}

// A count that holds no number cannot be incremented: the game ends with the operator's report,
// from the line of the entry's count, so the read runs in a child process.
TEST(LevelBadInput, ARecordCountThatIsNoNumberEndsTheGame)
{
    const struct {
        double type;
        const char* line;
    } walls[] = {{1, "57"}, {0, "37"}, {14, "176"}, {16, "192"}, {18, "210"}};
    for (const auto& wall : walls) {
        EXPECT_EXIT(
            {
                LevelWorld world;
                g_RunnerOptions.headless = true;   // the report goes to standard error
                CInstance* controller = LayerZeroController(world);
                if (controller == nullptr) std::_Exit(3);
                controller->GetSlot(instance_slot::num)->SetUndefined();
                world.Read(LevelText().Walls(0, 0, {{1, 1, wall.type}}).Build());
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(1),
            std::string("invalid type for \\+\\+ lhs=undefined \\(type=5\\).*"
                        "called from - ksl_Script_level_controller_read_level \\(line ") +
                wall.line + "\\)")
            << "wall type " << wall.type;
    }
}

}  // namespace
