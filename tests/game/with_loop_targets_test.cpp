// With-loops that run code on instances of another kind than the one they were written for: a
// hazard's loop over the second bodies also visits the hard body, a child object with no stun of
// its own. It may not end the game with a runtime error.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/value.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "game/menus/menu_assets.h"

namespace {

namespace obj = game_object;
namespace slot = instance_slot;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using level_kit::Item;
using level_road::Var;

constexpr int32_t kRoom = menu_asset::room_niceslowline;   // 1920 x 1080 at 60 steps a second
constexpr int kWallHead = 5, kWallHardBody = 6, kWallSecondBody = 7, kWallSquare = 0;
constexpr int kEnemyCross = 14;   // obj_obst_cross_540

bool FailsOnARuntimeError(GameChild& game, const std::string& what)
{
    game.Check(!Error_Occurred(), what + ": no runtime error: " + Error_LastText());
    return Error_Occurred();
}

// The head picks up the second-body power-up where it stands (its record comes before the hard
// body's, so the level makes both) inside a rotating cross, which the head passes through: the
// cross's hit on the second body runs over every obj_player2, the hard body (its child)
// included. The second body is stunned; the hard body, which has no stun of its own, is left to
// its own hit rule and is neither stunned nor hit.
void HardBodyInTheSecondBodiesLoop(GameChild& game)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {Item{300, 540, kWallHead}, Item{300, 540, kWallSecondBody}, Item{1600, 540, kWallHardBody},
                      Item{1800, 1000, kWallSquare}});
    text.Enemies(0, 0, {Item{300, 540, kEnemyCross}});
    text.RoomType(0, 0);
    const std::string level = text.Build();
    level_road::WriteSaveFile("room_niceslowline.ini", &level);
    if (!game.EnterRoom(kRoom)) return game.Check(false, "the level room is entered");
    CInstance* ghost = nullptr;
    bool powered = false;
    for (int frame = 0; frame < 300 && !Error_Occurred() && !(ghost && Var(ghost, slot::stun) == 1.0); ++frame) {
        game.RunFrames(1);
        CInstance* head = game.Find(obj::obj_player);
        powered = powered || (head && Var(head, slot::player2_powerup) == 1.0);
        ghost = game.Find(obj::obj_player2);
    }
    if (FailsOnARuntimeError(game, "the cross touching the second body beside a hard body")) return;
    game.Check(powered, "the head took the second-body power-up");
    game.Check(ghost && Var(ghost, slot::stun) == 1.0, "the cross stuns the second body");
    CInstance* hardBody = game.Find(obj::obj_gelShape_2);
    if (!hardBody) return game.Check(false, "the hard body");
    game.Check(Self_Cell(hardBody, slot::stun).Is(ValueKind::Unset), "the hard body is not stunned as a second body");
}

TEST(WithLoopTargets, AHazardsLoopOverTheSecondBodiesPassesTheHardBodyWithoutARuntimeError)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        HardBodyInTheSecondBodiesLoop(game);
    });
}

}  // namespace
