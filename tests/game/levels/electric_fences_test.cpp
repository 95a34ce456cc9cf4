// The automatic player's sight of the electric fences: read from the game's state, or, for a player
// that knows only the screen, from how each fence is drawn. A quiet fence is no harm either way; a
// fence the head has set off is seen armed both ways; a ring just set off is kept out of at once by
// the player who sees only its drawing, while the state's reader waits for its last frames. A
// player who reacts late keeps out of the fences as it saw them, not as they are now.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/electric_fences.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"

namespace {

using autoplayer_kit::Point;
using game_test::CallNamed;
using game_test::GameChild;
namespace obj = game_object;

// Far enough from the head that nothing is set off before the head is put there.
constexpr double kFenceBelowTheHead = 200.0;
constexpr double kAlongTheFence = 300.0;
constexpr double kRingRightOfTheHead = 400.0;
// Frames for a touch to be met and drawn.
constexpr int kFramesToSetOff = 3;

TEST(ElectricFences, APlayerWhoSeesOnlyTheScreenTellsAnArmedFenceByItsDrawing)
{
    game_test::ExpectInGameChild(
        [](GameChild& game) {
            std::map<int32_t, std::string> levels;
            CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            if (!game.EnterRoom(game_room::room_paint_walls_tut) || !level_play::WaitForActive(game, 240))
                return game.Check(false, "the first tutorial comes into play");
            CInstance* head = game.Find(obj::obj_player);
            if (!head) return game.Check(false, "a head");
            const Point start = {head->x, head->y};
            const auto sees = [&](Point at, bool asDrawn) { return electric_fences::InAFiringBand(game, at, asDrawn); };

            const double fenceY = start.y + kFenceBelowTheHead;
            const double fence =
                CallNamed(any, "instance_create", 0.0, fenceY, CallNamed(any, "asset_get_index", "obj_electricfence_horiz").Real()).Real();
            game.RunFrames(kFramesToSetOff);
            const Point onTheBand = {start.x + kAlongTheFence, fenceY};
            game.Check(!sees(onTheBand, false), "a quiet fence read from its state is no harm");
            game.Check(!sees(onTheBand, true), "a quiet fence as drawn is no harm");
            const std::vector<electric_fences::ArmedFence> seenQuiet = electric_fences::ArmedNow(game, true);
            autoplayer_kit::Place(head, {start.x, fenceY});
            game.RunFrames(kFramesToSetOff);
            game.Check(sees(onTheBand, false), "a fence set off, read from its state, is armed");
            game.Check(sees(onTheBand, true), "a fence set off, as drawn, is armed");
            // A player who reacts late goes by the fences as it saw them: quiet ones stay quiet in
            // that sight, and armed ones armed, along their own line only.
            const std::vector<electric_fences::ArmedFence> seenArmed = electric_fences::ArmedNow(game, true);
            game.Check(!electric_fences::InAFiringBand(seenQuiet, onTheBand), "the fence seen before it was set off is no harm in that sight");
            game.Check(electric_fences::InAFiringBand(seenArmed, onTheBand), "the fence seen set off is armed in that sight");
            game.Check(!electric_fences::InAFiringBand(seenArmed, {onTheBand.x, fenceY - kFenceBelowTheHead}),
                       "the fence seen set off is no harm away from its line");
            if (CInstance* made = Instance_FindById(int32_t(fence))) CallNamed(made, "instance_destroy");
            game.RunFrames(1);
            game.Check(!sees(onTheBand, true), "a fence gone is no harm now");
            game.Check(electric_fences::InAFiringBand(seenArmed, onTheBand), "the fence seen armed is still armed in that sight");
            autoplayer_kit::Place(head, start);
            game.RunFrames(1);

            const Point centre = {start.x + kRingRightOfTheHead, start.y};
            const double ring = CallNamed(any, "instance_create", centre.x, centre.y,
                                          CallNamed(any, "asset_get_index", "obj_electricfence_circle").Real())
                                    .Real();
            game.RunFrames(kFramesToSetOff);
            game.Check(!sees(centre, true), "a quiet ring as drawn is no harm");
            autoplayer_kit::Place(head, centre);
            game.RunFrames(kFramesToSetOff);
            game.Check(sees(centre, true), "a ring just set off, as drawn, is kept out of");
            game.Check(!sees(centre, false), "a ring just set off, read from its timer, is left in the last frames before it fires");
            if (CInstance* made = Instance_FindById(int32_t(ring))) CallNamed(made, "instance_destroy");
        },
        {.drawsFrames = true});
}

}  // namespace
