// A player's way from start-up into a new game: the save loads, the title screen follows, Enter
// opens the new-game menu and Enter again starts the tutorial; no runtime error on the way.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;

TEST(FrontEnd, APlayerGoesFromStartUpThroughTheTitleIntoTheTutorial)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        int frames = 0;
        // Stops at the first frame in the title room; the limit of 420 turns a load that never
        // ends into a failed check instead of a hang.
        for (; frames < 420 && game.CurrentRoom() != game_room::room_intro; ++frames) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the title room after the load");
        CInstance* title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "the title controller exists");
        game.RunFrames(25);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title screen shows");

        Tap(game, title, kVkEnter);
        game.RunFrames(35);
        // Looked up only after the tap and its 35 frames, and the test ends here without it, since
        // the reads below need the instance.
        CInstance* menu = game.Find(obj::obj_newgame_select);
        if (!menu) return game.Check(false, "the new-game menu exists");
        // The next Enter acts on whatever is highlighted, so these three checks tell a menu that
        // is not ready from a tutorial that fails to start.
        game.CheckEqual(Var(menu, slot::active), 1.0, "the new-game menu is open");
        game.CheckEqual(Var(menu, slot::controls), 1.0, "and takes input");
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "the tutorial is highlighted");

        Tap(game, menu, kVkEnter);
        // Any change of room ends the wait, so arriving in a wrong room fails the check below at
        // once rather than after 95 frames.
        for (int frame = 0; frame < 95 && game.CurrentRoom() == game_room::room_intro; ++frame) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_paint_walls_tut, "the tutorial's room");
        // Comes last so that an error raised at any earlier step is still reported, with its text.
        game.Check(!Error_Occurred(), "no runtime error on the way: " + Error_LastText());
    });
}

}  // namespace
