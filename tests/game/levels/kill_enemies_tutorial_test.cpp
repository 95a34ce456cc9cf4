// The fifth tutorial, room_kill_enemies, as a person meets it, in one game child: each layer painted
// at the body's pace, wall after nearest wall, by a player who knows nothing of the ghost power-up,
// then the hunters a layer brings met as a new player meets them. The ghost must be merged on the
// way through layer 0, before the first hunter comes. The body then stands where it was when the
// hunters appeared, for the time a person takes to see them, and lives; then the head walks at the
// body's own speed straight at them: the merged ghost beats them and the body lives.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/paced_head.h"
#include "game/levels/walk_road.h"

namespace {

using autoplayer_kit::Point;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// What a person needs to see a new enemy and decide what to do.
constexpr double kSecondsToReact = 1.5;
// The frames a head may take to reach a hunter across the room at the body's speed.
constexpr int kMostFramesToMeet = 900;
constexpr int kMostFramesToTheNextHunter = 3000;

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

// A hunter once it has grown in (it acts only then).
CInstance* GrownHunter(GameChild& game)
{
    for (CInstance* hunter : autoplayer_kit::InstancesOf(game, obj::obj_orange_multi))
        if (!(Self_Real(hunter, slot::spawnGrow) > 0)) return hunter;
    return nullptr;
}

bool Alive(GameChild& game) { return game.Find(obj::obj_player) != nullptr && !StateIs("dead"); }

// Paints on at the body's pace until a hunter is there; false when none comes or the body dies.
bool PaintUntilAHunter(GameChild& game)
{
    level_play::PacedHead paced;
    for (int frame = 0; frame < kMostFramesToTheNextHunter && Alive(game) && !StateIs("complete"); ++frame) {
        if (!autoplayer_kit::InstancesOf(game, obj::obj_orange_multi).empty()) return true;
        if (StateIs("active")) paced.TowardsTheNearestWall(game, game.Find(obj::obj_player));
        game.RunFrames(1);
    }
    return !autoplayer_kit::InstancesOf(game, obj::obj_orange_multi).empty();
}

// The body stands still for the time a person takes to react; whether it lives.
bool LivesStandingStill(GameChild& game, double speed)
{
    for (int frame = 0; frame < kSecondsToReact * speed && Alive(game); ++frame) game.RunFrames(1);
    return Alive(game);
}

// The head walks at the body's speed straight at each grown hunter until none is left.
void MeetHeadOn(GameChild& game, const std::string& which)
{
    for (int frame = 0; frame < kMostFramesToMeet && Alive(game) && GrownHunter(game); ++frame) {
        CInstance* head = game.Find(obj::obj_player);
        CInstance* hunter = GrownHunter(game);
        const double step = Self_Real(head, slot::moveSpeed);
        const double dx = hunter->x - head->x, dy = hunter->y - head->y, distance = std::hypot(dx, dy);
        if (distance > step) autoplayer_kit::Place(head, {head->x + dx / distance * step, head->y + dy / distance * step});
        game.RunFrames(1);
    }
    game.Check(Alive(game), which + ": the body meeting its hunters head-on lives");
    game.Check(!GrownHunter(game), which + ": and beats them");
}

TEST(KillEnemiesTutorial, PaintedAtAPersonsPaceTheGhostComesFirstAndEachHunterIsSeenThenBeatenHeadOn)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        if (!game.EnterRoom(game_room::room_kill_enemies) || !level_play::WaitForActive(game, 240))
            return game.Check(false, "room_kill_enemies comes into play");
        const double speed = Builtin_Real(any, game_variable::room_speed);
        for (int layer = 1; layer <= 2; ++layer) {
            const std::string which = "layer " + std::to_string(layer);
            if (!PaintUntilAHunter(game)) {
                CInstance* body = game.Find(obj::obj_player);
                return game.Check(false, which + ": a hunter comes, the body alive (state " +
                                             game_test::ValueText(Global_Cell(global::gameState)) + ", " +
                                             std::to_string(level_play::WallsToPaint(game)) + " walls to paint, the head at " +
                                             (body ? std::to_string(int(body->x)) + "," + std::to_string(int(body->y)) : "none") + ")");
            }
            CInstance* head = game.Find(obj::obj_player);
            if (!head) return game.Check(false, which + ": a body when its hunters come");
            game.CheckEqual(Self_Real(head, slot::player2_powerup), 1.0, which + ": the ghost is merged when it comes");
            game.Check(LivesStandingStill(game, speed), which + ": standing still, the body lives " +
                                                            std::to_string(kSecondsToReact) + " s after its hunters appear");
            if (!Alive(game)) return;
            MeetHeadOn(game, which);
            if (!Alive(game)) return;
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
