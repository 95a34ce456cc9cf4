// The level world's reset, on which the level fuzz target relies to read text after text in one
// world: a text read after another and a reset reads as it does in a new world, with as many or
// fewer layers and groups, and the wall controllers the first text made are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "level_world.h"

namespace {

using level_kit::LevelWorld;

// Walls (one of type 5, which makes a player, and one of type 6, which sets hard_mode) on layers
// 0 and 2, enemies on layer 3.
constexpr const char* kFirst =
    "[max wall]\nmax wall 0,0=3\nmax wall 2,1=1\n"
    "[x wall 0,0]\n0=32\n1=64\n2=96\n[y wall 0,0]\n0=32\n1=32\n2=32\n[wall type 0,0]\n0=0\n1=5\n2=6\n"
    "[x wall 2,1]\n0=5000\n[y wall 2,1]\n0=0\n[wall type 2,1]\n0=9\n"
    "[max enemy]\nmax enemy 3,3=2\n[x enemy 3,3]\n0=10\n1=20\n[y enemy 3,3]\n0=10\n1=20\n"
    "[room type 0]\n0=2\n[room type 2]\n0=1\n";
// Walls on layer 1 and a triangle on layer 0.
constexpr const char* kSecond =
    "[max wall]\nmax wall 1,2=2\n[x wall 1,2]\n0=128\n1=160\n[y wall 1,2]\n0=64\n1=64\n[wall type 1,2]\n0=0\n1=8\n"
    "[max triangle vert]\nmax tri up 0,1=1\n[x tri up 0,1]\n0=40\n[y tri up 0,1]\n0=80\n"
    "[subgroup 1,2]\n0=1\n[room type 1]\n0=3\n";

struct Outcome {
    std::vector<double> layers;
    std::vector<std::string> controllers;
    std::vector<level_kit::Created> created;
    int controllerCount = 0;
    double hardMode = 0.0;
};

Outcome Read(LevelWorld& world, const char* text)
{
    world.Read(text);
    Outcome outcome;
    outcome.layers = world.Layers();
    for (const level_kit::ControllerRecords& records : world.Controllers()) outcome.controllers.push_back(records.Describe());
    outcome.created = world.created;
    outcome.controllerCount = world.ControllerCount();
    outcome.hardMode = world.Global(global_slot::hard_mode);
    return outcome;
}

TEST(LevelWorldReset, ATextReadAfterAResetReadsAsInANewWorld)
{
    for (const int layers : {16, 4}) {
        Outcome fresh, again;
        {
            LevelWorld world(324, layers);
            fresh = Read(world, kSecond);
        }
        {
            LevelWorld world(324, layers);
            const Outcome first = Read(world, kFirst);
            EXPECT_EQ(first.layers, (std::vector<double>{0, 2, 3})) << layers;
            EXPECT_EQ(first.hardMode, 1.0) << layers;
            EXPECT_EQ(first.created.size(), 2u) << layers;
            for (const double layer : first.layers) {
                CInstance* controller = world.ListLengthsOf(int(layer)).controller;
                ASSERT_NE(controller, nullptr) << layers;
                ksl_Object_obj_wall_controller_Alarm_1(controller, controller);
                ksl_Object_obj_wall_controller_Alarm_0(controller, controller);
            }
            world.Reset();
            EXPECT_EQ(world.ControllerCount(), 0) << layers;
            EXPECT_TRUE(world.Layers().empty()) << layers;
            again = Read(world, kSecond);
        }
        EXPECT_EQ(again.layers, fresh.layers) << layers;
        EXPECT_EQ(again.layers, (std::vector<double>{0, 1})) << layers;
        EXPECT_EQ(again.controllers, fresh.controllers) << layers;
        EXPECT_EQ(again.created, fresh.created) << layers;
        EXPECT_EQ(again.controllerCount, 2) << layers;
        EXPECT_EQ(again.hardMode, 0.0) << layers;
    }
}

// Lengths without the values, as the fuzz target checks them: the nine lists of a controller as
// long as its record count.
TEST(LevelWorldReset, ListLengthsMatchTheRecordsRead)
{
    LevelWorld world;
    world.Read(kSecond);
    const level_kit::RecordListLengths lengths = world.ListLengthsOf(1);
    ASSERT_NE(lengths.controller, nullptr);
    EXPECT_EQ(lengths.num, 2.0);
    EXPECT_EQ(lengths.lengths, std::vector<int32_t>(9, 2));
    EXPECT_EQ(world.ListLengthsOf(5).controller, nullptr);
}

}  // namespace
