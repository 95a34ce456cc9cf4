// The keys a person holds: each of the eight ways held with W, A, S and D moves the head where the
// automatic player expects one frame's step to land it, and with the keys let go the head stays.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/levels/held_keys.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/shipped_levels.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::GameChild;
namespace var = game_variable;

// Where the game's step leaves the head is where it is drawn: to a hundredth of a pixel.
constexpr double kSamePlace = 0.01;

TEST(HeldKeys, EachWayHeldMovesTheHeadWhereItsStepLandsAndLetGoItStays)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        // The small level's walls stand 64 pixels and more below the head: the steps below meet none.
        constexpr int32_t kRoom = game_room::room_paint_walls_tut;
        if (!game.EnterRoom(kRoom)) return game.Check(false, "the first tutorial's room is entered");
        const std::string fixture =
            shipped_levels::SmallFixture(0, 0, Builtin_Real(any, var::room_width), Builtin_Real(any, var::room_height));
        level_road::WriteSaveFile(walk_road::RoomName(any, kRoom) + ".ini", &fixture);
        if (!game.EnterRoom(kRoom) || !level_play::WaitForActive(game, 600))
            return game.Check(false, "the small level comes into play");
        held_keys::HeldKeys keys(held_keys::kWasd);
        for (const held_keys::Way way : {held_keys::Way{1, 0}, held_keys::Way{-1, 0}, held_keys::Way{0, -1},
                                         held_keys::Way{0, 1}, held_keys::Way{1, -1}, held_keys::Way{-1, 1},
                                         held_keys::Way{-1, -1}, held_keys::Way{1, 1}}) {
            CInstance* head = game.Find(game_object::obj_player);
            if (!head) return game.Check(false, "the head is there");
            const std::string named = "way " + std::to_string(way.x) + "," + std::to_string(way.y);
            const autoplayer_kit::Point landing = held_keys::Landing(head, way, held_keys::Step(head));
            keys.Hold(game, way);
            game.RunFrames(1);
            head = game.Find(game_object::obj_player);
            if (!head) return game.Check(false, "the head is there after a step");
            game.CheckNear(head->x, landing.x, kSamePlace, named + ": x after one frame held");
            game.CheckNear(head->y, landing.y, kSamePlace, named + ": y after one frame held");
            keys.Release(game);
            const double x = head->x, y = head->y;
            game.RunFrames(1);
            game.CheckNear(head->x, x, kSamePlace, named + ": x after the keys are let go");
            game.CheckNear(head->y, y, kSamePlace, named + ": y after the keys are let go");
        }
    });
}

}  // namespace
