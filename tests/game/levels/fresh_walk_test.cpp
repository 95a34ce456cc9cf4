// A walk's fresh game is the same every time: two game children, each started afresh with the
// shipped levels and the walk's seed, hold the same instances in the same places, the title's
// background circles drawn alike, and draw the same random numbers next.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace slot = instance_slot;
namespace obj = game_object;

// The random numbers drawn after the fresh start, to compare the generators' states by.
constexpr int kDrawsCompared = 4;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// What a fresh game holds: every instance of the room (its object, id and place; the background
// circles' own shapes, turns, drifts and shades) and the random numbers it draws next. The child
// writes it into `file`, which the parent reads once the child has ended.
std::string FreshGameText(const std::filesystem::path& file)
{
    ExpectInGameChild([&file](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        std::string text;
        int circles = 0;
        for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) {
            text += std::to_string(instance->objectIndex) + " #" + std::to_string(instance->id) + " at " +
                    Number(instance->x) + "," + Number(instance->y);
            if (instance->objectIndex == obj::obj_bgCircles) {
                ++circles;
                for (const int32_t shape : {slot::len, slot::rotation, slot::rot, slot::alpha, slot::view_div})
                    text += " " + Number(Self_Real(instance, shape));
                text += " moving " + Number(instance->hspeed) + "," + Number(instance->vspeed);
            }
            text += "\n";
        }
        game.Check(circles > 0, "the title's background circles are there");
        text += "next random";
        for (int draw = 0; draw < kDrawsCompared; ++draw) text += " " + Number(CallNamed(any, "random", 1.0).Real());
        std::ofstream(file) << text;
    });
    std::ifstream written(file);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return text;
}

TEST(FreshWalk, TwoFreshGamesWithTheWalksSeedHoldTheSame)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string stem = "fresh_walk_" + std::to_string(getpid());
    const std::string first = FreshGameText(folder / (stem + "_1.txt"));
    const std::string second = FreshGameText(folder / (stem + "_2.txt"));
    ASSERT_FALSE(first.empty()) << "the first child wrote what its game holds";
    EXPECT_EQ(first, second);
}

}  // namespace
