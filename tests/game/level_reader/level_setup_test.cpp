// The reader's frame: which layers get a wall controller, when their room type is read, and what
// the reader leaves in the level controller's variables.
#include <gtest/gtest.h>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"

namespace {

using level_kit::Item;
using level_kit::LevelText;
using level_kit::LevelWorld;
namespace slot = instance_slot;

TEST(LevelSetUp, LayersWithContentGetOneControllerEachInAscendingOrder)
{
    LevelWorld world;
    // Layer 4 has enemies only, layer 1 walls in groups 0 and 3; layer 2 has a room type but nothing else.
    world.Read(LevelText()
                   .Enemies(4, 2, {{10, 20, 3}})
                   .Walls(1, 0, {{1, 2, 0}})
                   .Walls(1, 3, {{3, 4, 0}})
                   .RoomType(1, 5)
                   .RoomType(2, 6)
                   .RoomType(4, 7)
                   .Build());
    EXPECT_EQ(world.Layers(), (std::vector<double>{1, 4}));
    EXPECT_EQ(world.ControllerCount(), 2);
    EXPECT_EQ(world.ControllerOf(1).roomType, 5);
    EXPECT_EQ(world.ControllerOf(4).roomType, 7);
    EXPECT_EQ(world.ControllerOf(1).lists.at("group"), (std::vector<double>{0, 3}));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(world.SelfElement(slot::wall_check, k), (k == 1 || k == 4) ? 1 : 0) << k;
    EXPECT_EQ(world.SelfElement(slot::current_wall, 2), 0);
    // The counters stay set after the read: k and g end at max_layers.
    EXPECT_EQ(world.SelfReal(slot::k), 16);
    EXPECT_EQ(world.SelfReal(slot::g), 16);
}

}  // namespace
