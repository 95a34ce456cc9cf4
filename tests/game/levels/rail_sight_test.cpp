// The automatic player's sight of a rail: a player that knows only the screen takes a rail's head as
// waiting to be pushed back once it has seen the head stop at the far end, not while it grows out,
// and as done once it is back at the rail's start.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/rail_sight.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::GameChild;
namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;

// Frames for the first layer to be painted and the rail to grow out and arrive, and the frames a
// person may take to see a head stop or come back.
constexpr int kFramesToArrive = 60 * 30;
constexpr int kFramesToSee = 10;
// A path position near the rail's start, where a pushed head ends.
constexpr double kNearTheStart = 0.0005;

// A rail's state is set once it has come in.
bool Attacking(CInstance* rail)
{
    return Self_Real(rail, slot::spawned) > 0.5 && Self_Real(rail, slot::attack) > 0.5 && Self_Real(rail, slot::dead) < 0.5;
}

TEST(RailSight, APlayerWhoSeesOnlyTheScreenTellsAWaitingRailHeadByItsStop)
{
    game_test::ExpectInGameChild(
        [](GameChild& game) {
            std::map<int32_t, std::string> levels;
            if (!walk_road::FreshGameWithShippedLevels(game, levels)) return;
            if (!game.EnterRoom(game_room::room_ghost_push_tut) || !level_play::WaitForActive(game, 240))
                return game.Check(false, "the rail tutorial comes into play");
            rail_sight::RailsSeen seen;
            CInstance* rail = nullptr;
            bool waitingTooSoon = false;
            int frame = 0;
            for (; frame < kFramesToArrive && !(rail && Attacking(rail)); ++frame) {
                CInstance* head = game.Find(obj::obj_player);
                const std::vector<autoplayer_kit::Point> walls = level_play::WallPlaces(game);
                if (head && !walls.empty()) autoplayer_kit::Place(head, walls.front());
                game.RunFrames(1);
                seen.Frame(game);
                rail = game.Find(obj::obj_path_multi);
                waitingTooSoon = waitingTooSoon || (rail && !Attacking(rail) && !seen.Waiting().empty());
            }
            if (!rail || !Attacking(rail)) return game.Check(false, "the rail's head arrives at its far end");
            game.Check(!waitingTooSoon, "a head growing out is not taken as waiting");
            for (int wait = 0; wait < kFramesToSee; ++wait) {
                game.RunFrames(1);
                seen.Frame(game);
            }
            game.CheckEqual(int(seen.Waiting().size()), 1, "a head seen stopped at the far end waits to be pushed back");

            // Pushed home: the rail ends at its start.
            Builtin_SetReal(rail, var::path_position, kNearTheStart);
            Cell_Set(Self_Cell(rail, slot::paused), 0.0);
            for (int wait = 0; wait < kFramesToSee; ++wait) {
                game.RunFrames(1);
                seen.Frame(game);
            }
            game.Check(Self_Real(rail, slot::dead) > 0.5, "the rail's head pushed home ends the rail");
            game.Check(seen.Waiting().empty(), "a head seen back at its start waits no more");
        });
}

}  // namespace
