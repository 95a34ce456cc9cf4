// How value texts and counts read: the leading number of a text, 0 for a text without one, the
// default only for a missing key; a count that is not 0 sets the layer up and reads every item
// below it.
#include <gtest/gtest.h>

#include <string>

#include "core/value_compare.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"

namespace {

using level_kit::LevelText;
using level_kit::LevelWorld;

// One wall at layer 0, group 0; the x key's line and the type key's line are the cases.
TEST(LevelValues, ValueTextsReadAsTheirLeadingNumber)
{
    struct Case {
        const char* line;  // the key's line as it stands in the file
        double value;
    };
    const Case cases[] = {
        {"0=160.000000", 160}, {"0=160", 160},  {"0=\"160\"", 160}, {"0=3 walls", 3}, {"0=abc", 0},
        {"0=", 0},             {"0=  2", 2},    {"0=-1.5e1", -15},  {"0=0.25", 0.25},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        world.Read(std::string("[max wall]\nmax wall 0,0=1\n[x wall 0,0]\n") + c.line + "\n[wall type 0,0]\n0=0\n");
        EXPECT_EQ(world.ControllerOf(0).lists.at("xx"), std::vector<double>{c.value}) << c.line;
    }
}

// An empty value reads 0, not the default; a key whose line ends right after "=" is not stored,
// so it reads the default (wall type 7: the ghost power-up, no entry). At the very end of the text
// such a key is stored with an empty value.
TEST(LevelValues, AWallTypeTextWithoutANumberIsType0AndADroppedKeyIsType7)
{
    struct Case {
        const char* line;
        const char* after;  // what follows the line
        bool entry;
        double code;
    };
    const Case cases[] = {{"0=", "\n", false, 0},     {"0=", "", true, 33},        {"0=abc", "\n", true, 33},
                          {"0=1.5", "\n", true, 1.5}, {"0=2 walls", "\n", true, 2}, {"0=\"9\"", "\n", true, 9},
                          {"0=  ;1", "\n", false, 0}};
    for (const Case& c : cases) {
        LevelWorld world;
        world.Read(std::string("[max wall]\nmax wall 0,0=1\n[wall type 0,0]\n") + c.line + c.after);
        const std::vector<double> codes = c.entry ? std::vector<double>{c.code} : std::vector<double>{};
        EXPECT_EQ(world.ControllerOf(0).lists.at("wall_type"), codes) << c.line;
        EXPECT_EQ(world.created.size(), c.entry ? 0u : 1u) << c.line;
    }
}

TEST(LevelValues, CountsDecideTheSetUpAndTheNumberOfItems)
{
    struct Case {
        const char* count;
        bool setUp;
        double items;
    };
    const Case cases[] = {
        {"0", false, 0},   {"-1", true, 0},   {"-2.5", true, 0},  {"1", true, 1},   {"2.5", true, 3},
        {"2.000000", true, 2}, {"1e-12", false, 0}, {"3 walls", true, 3}, {"abc", false, 0}, {"", false, 0},
        {"0.3", true, 1},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        // Each item has a type key (7) of its own: a count reads no more items than the text holds keys.
        world.Read(std::string("[max wall]\nmax wall 2,0=") + c.count + "\n[room type 2]\n0=6\n[wall type 2,0]\n0=7\n1=7\n2=7\n");
        EXPECT_EQ(world.Layers(), c.setUp ? std::vector<double>{2} : std::vector<double>{}) << c.count;
        if (!c.setUp) continue;
        const auto records = world.ControllerOf(2);
        EXPECT_EQ(records.roomType, 6);
        // Missing position keys: at (0, 0); wall type 7 is the ghost power-up (no entry).
        EXPECT_EQ(static_cast<double>(world.created.size()), c.items) << c.count;
        EXPECT_EQ(records.num, 0);
    }
}

TEST(LevelValues, TheCountTestFollowsTheRuntimeEpsilon)
{
    LevelWorld world;
    const double saved = CoreSettings_Get().mathEpsilon;
    CoreSettings_Get().mathEpsilon = 0.01;
    // 0.005 is 0 within this epsilon; 2.005 reads two walls (2 equals 2.005 within it).
    world.Read(LevelText().Real("max wall", "max wall 0,0", 0.005).Real("max wall", "max wall 1,0", 2.005).Build());
    CoreSettings_Get().mathEpsilon = saved;
    EXPECT_EQ(world.Layers(), std::vector<double>{1});
    EXPECT_EQ(world.created.size(), 2u);
}

TEST(LevelValues, MissingKeysTakeTheirDefaults)
{
    LevelWorld world;
    world.Read(LevelText()
                   .Real("max wall", "max wall 0,0", 1)
                   .Real("max enemy", "max enemy 0,0", 1)
                   .Real("max triangle vert", "max tri up 0,0", 1)
                   .Real("max path", "max path 0,0", 1)
                   .Build());
    const auto records = world.ControllerOf(0);
    // The wall is type 7 (no entry), the enemy type 7, the path type 7; positions 0.
    EXPECT_EQ(records.lists.at("wall_type"), (std::vector<double>{107, 3, 57}));
    EXPECT_EQ(records.lists.at("xx"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(records.roomType, 0);
    EXPECT_EQ(world.created.size(), 1u);
}

}  // namespace
