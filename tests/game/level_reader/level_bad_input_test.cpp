// Damaged and foreign level texts: the reader finishes, sets up only what the counts ask for and
// reports what cannot be done with the line of the statement that failed.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"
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

TEST(LevelBadInput, HugeCountsReadNoMoreItemsThanTheTextHoldsKeys)
{
    LevelWorld world;
    // Items past those written have no keys: walls of type 7 at (0, 0), here the ghost power-up. The
    // text holds six keys (the three counts and an enemy's three), so six items are read in all: the
    // walls' count, read first, takes them.
    world.Read(LevelText()
                   .Real("max wall", "max wall 0,0", 1e300)
                   .Enemies(0, 0, {{64, 64, 0}})
                   .Real("max enemy", "max enemy 0,0", 12000)
                   .Real("max path", "max path 0,0", 1e300)
                   .Build());
    EXPECT_EQ(world.created.size(), 6u);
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

}  // namespace
