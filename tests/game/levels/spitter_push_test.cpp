// The hard game's spitters as a player who knows only the screen sees them: a spitter riding out
// along its spiral is not taken as waiting to be pushed; one that has come to a stop at the
// spiral's end is, half a second after it stopped, and it is pushed from the spiral drawn, nearer
// its nest than where it was drawn; the hard body held there pushes it back towards its nest.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/spitter_push.h"
#include "game/levels/walk_road.h"

namespace {

using autoplayer_kit::Point;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kHermitsRoom = 89;  // room_teodricshermits: three spitters
constexpr int kMostFramesToStop = 3000;
constexpr int kMostFramesToPush = 1200;
// How near the spiral a place of it is found, and how much nearer the nest the push starts.
constexpr double kOnTheSpiral = 6.0;

TEST(SpitterPush, APlayerWhoSeesOnlyTheScreenTellsAWaitingSpitterAndPushesItHome)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        if (!walk_road::FreshGameWithShippedLevels(game, levels)) return;
        Cell_Set(Global_Cell(global::hard_mode), 1.0);
        Cell_Set(Global_Cell(global::current_chapter), 4.0);
        if (!game.EnterRoom(kHermitsRoom) || !level_play::WaitForActive(game, 600))
            return game.Check(false, "the spitters' level comes into play");
        const int reaction = int(level_play::kNewPlayersReactionSeconds * 120);
        spitter_push::SpitterSight sight(reaction);
        const auto attacking = [&](CInstance* spitter) { return Self_Real(spitter, slot::attack) > 0.5; };
        // The first spitter to stop, and the frame it stopped in (its state's flag).
        CInstance* spitter = nullptr;
        std::optional<int> stoppedAt;
        std::optional<int> seenWaitingAt;
        bool seenTooEarly = false;
        for (int frame = 0; frame < kMostFramesToStop && !seenWaitingAt; ++frame) {
            game.RunFrames(1);
            sight.Look(game);
            for (CInstance* candidate : autoplayer_kit::InstancesOf(game, obj::obj_pathEnemy_multi))
                if (!stoppedAt && attacking(candidate)) {
                    spitter = candidate;
                    stoppedAt = frame;
                }
            if (sight.Waiting()) {
                if (!stoppedAt || frame < *stoppedAt + reaction) seenTooEarly = true;
                seenWaitingAt = frame;
            }
        }
        if (!spitter || !stoppedAt) return game.Check(false, "a spitter comes to a stop at its spiral's end");
        game.Check(!seenTooEarly, "no spitter is seen waiting before one has stopped, and a reaction time after");
        game.Check(seenWaitingAt && *seenWaitingAt <= *stoppedAt + reaction + 20,
                   "the stopped spitter is seen waiting a reaction time after it stopped");
        if (!seenWaitingAt) return;
        // It is pushed from the spiral it is drawn on, nearer its nest than it is.
        const std::optional<spitter_push::SpitterSight::Seen> seen = sight.Waiting();
        const Point nest = {Self_Real(spitter, slot::pathStartX), Self_Real(spitter, slot::pathStartY)};
        const double path = Self_Real(spitter, slot::path);
        const double position = Builtin_Real(spitter, game_variable::path_position);
        const Point where = sight.OnTheSpiral(seen->nest, seen->along);
        game.Check(std::hypot(where.x - spitter->x, where.y - spitter->y) < kOnTheSpiral,
                   "the spitter is found where it is drawn on its spiral");
        game.Check(std::fabs(seen->along - position) < 0.01, "and as far along it as it is");
        const Point homeward = sight.OnTheSpiral(nest, seen->along - 0.05);
        const Point onThePath = {nest.x + autoplayer_kit::Call(spitter, "path_get_x", path, position - 0.05).Real() -
                                     autoplayer_kit::Call(spitter, "path_get_x", path, 0.0).Real(),
                                 nest.y + autoplayer_kit::Call(spitter, "path_get_y", path, position - 0.05).Real() -
                                     autoplayer_kit::Call(spitter, "path_get_y", path, 0.0).Real()};
        game.Check(std::hypot(homeward.x - onThePath.x, homeward.y - onThePath.y) < kOnTheSpiral,
                   "the way home is the spitter's own path, nearer its nest");
        // The hard body pushes it home: held on the spiral ahead of it, it takes the spitter back.
        CInstance* hard = game.Find(obj::obj_gelShape_2);
        if (!hard) return game.Check(false, "a hard body");
        const level_play::BodyMoves moves = {[](CInstance* body, Point to) {
                                                 autoplayer_kit::Place(body, to);
                                                 return true;
                                             },
                                             [](CInstance*, Point) { return true; }};
        const double before = position;
        for (int frame = 0; frame < kMostFramesToPush && Builtin_Real(spitter, game_variable::path_position) > before - 0.05; ++frame) {
            sight.Push(hard, moves);
            game.RunFrames(1);
            sight.Look(game);
        }
        game.Check(Builtin_Real(spitter, game_variable::path_position) <= before - 0.05,
                   "the spitter is pushed back towards its nest (from " + std::to_string(before) + " to " +
                       std::to_string(Builtin_Real(spitter, game_variable::path_position)) + ")");
    });
}

}  // namespace
