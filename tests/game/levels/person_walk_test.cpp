// The tutorials and chapter 1's first levels as a new player meets them: from a fresh save,
// every frame drawn and waited for as the program waits for it, the automatic player reacting half
// a second late, moving the bodies at their own speed and knowing only what the screen shows.
// Each level is won, fair to a person (no threat reaches the body's place within a person's
// reaction time of appearing) and with nothing that can hurt in layer 0. The other roads from the
// title are person_roads_test.cpp's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/game_child.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace room = game_room;

// Tutorials 1 to 10 and chapter 1 levels 1 to 3, to the room after them.
constexpr int32_t kRoadEnd = room::room_aim_multi;
// The new-game menu's first item.
constexpr int kTutorialsItem = 0;

TEST(PersonWalk, ANewPlayerWinsTheTutorialsAndChapterOnesFirstLevelsAtTheRoomsPace)
{
    ExpectInGameChild(
        [](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameAtTheRoomsPace(game, levels);
            if (!any) return;
            Road road = PersonsRoad(game, any, levels);
            road.teachesFirst = true;
            if (road.StartFromTitle(kTutorialsItem)) road.WalkTo(kRoadEnd);
            PrintRoad(road);
            game.CheckEqual(game.CurrentRoom(), kRoadEnd, "the road's last room");
            game.CheckEqual(road.deaths, 0, "deaths on the road");
            // The last level's mark is saved as the room after it starts.
            game.RunFrames(10);
            road.CheckSavedMarks();
            std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
        },
        {.drawsFrames = true});
}

}  // namespace
