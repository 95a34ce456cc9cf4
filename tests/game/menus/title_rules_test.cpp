// The title screen's rules the first tests leave out: Enter before the title shows and Enter while
// the game is complete do nothing; a later visit shows the title one frame after creation; R starts
// the title room afresh; on the console system 14 the menu has two entries.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkR = 82;

CInstance* Revisit(GameChild& game)
{
    if (!game.EnterRoom(game_room::room_newage) || !game.EnterRoom(game_room::room_intro))
        return game.Check(false, "room_intro entered again"), nullptr;
    CInstance* title = game.Find(obj::obj_title);
    if (!title) game.Check(false, "a new title");
    return title;
}

TEST(TitleScreen, EnterActsOnlyOnTheTitlePageAndNotOnACompleteGameLaterVisitsAreQuick)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "the title");
        // Before the title shows, Enter does nothing.
        Tap(game, title, kVkEnter);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing"), "still before the title");
        game.CheckEqual(Var(title, slot::screenPos), 0.0, "Enter before the title shows does nothing");
        game.RunFrames(25);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title shows");

        // While the game is complete only "quit" acts: "new game" under the cursor does nothing.
        Cell_Set(Global_Cell(global::gameState), "complete");
        Tap(game, title, kVkEnter);
        game.CheckEqual(Var(title, slot::screenPos), 0.0, "new game on a complete game does nothing");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title page stays");
        Cell_Set(Global_Cell(global::gameState), "pause");

        // A later visit: the title shows one frame after creation.
        title = Revisit(game);
        if (!title) return;
        const double untilTitle = menu_test::Var(title, slot::anim_pos);
        game.CheckEqual(untilTitle, 0.0, "a later visit starts the background at frame 0");
        game.RunFrames(1);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title one frame after a later visit");

        // R starts the title room afresh (the placed title keeps its id; its variables start over).
        Cell_Set(Self_Cell(title, slot::count), 500.0);
        Tap(game, title, kVkR);
        CInstance* fresh = game.Find(obj::obj_title);
        game.Check(fresh && Var(fresh, slot::count) < 10, "R makes a new title");
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "in room_intro");

        // On the console system 14 the menu has two entries.
        {
            const level_road::PlatformAs console(14);
            title = Revisit(game);
            if (!title) return;
            game.CheckEqual(Cell_ElementReal(Self_Cell(title, slot::maxPosNumScreen), Element(0)), 1.0, "the last entry is 1 on 14");
        }
        title = Revisit(game);
        if (!title) return;
        game.CheckEqual(Cell_ElementReal(Self_Cell(title, slot::maxPosNumScreen), Element(0)), 2.0, "and 2 on the desktop");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
