// The new-game menu entered again after a level, as a player goes: keys held for several frames
// through the window's input path (not the script's key writes), the tutorial played and left by
// the pause menu's Exit to Menu, the menu opened again from the title, and Down pressed a few
// seconds after it opens.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"
#include "runner/input/input_messages.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkDown = 40;
constexpr int32_t kVkW = 'W';
constexpr int32_t kVkD = 'D';
constexpr int kStepsPerSecond = 60;

void SetGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }


TEST(NewGameSelect, EnteredAgainAfterALevelTakesTheFirstDownPress)
{
    ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        // Chapter 1 open and nothing played yet, whatever the save area held.
        SetGlobal(global::chapter1_unlocked, 1.0);
        SetGlobal(global::chapter2_unlocked, 0.0);
        SetGlobal(global::chapter3_unlocked, 0.0);
        SetGlobal(global::last_chapter, -1.0);
        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_paint_walls_tut.ini", &fixture);
        // The title room afresh, so that its new-game menu works its items out with the chapter open.
        if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "the title room");

        // Enter on the title's "new game"; the menu once it is open (and, with `takesInput`, once its
        // controls are on too).
        const auto openMenu = [&game](bool takesInput = true) -> CInstance* {
            CInstance* title = game.Find(obj::obj_title);
            CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
            if (!menu) return game.Check(false, "the title and its new-game menu"), nullptr;
            for (int frame = 0; frame < 120 && menu_test::Text(title, slot::currentScreen) != Quoted("title"); ++frame)
                game.RunFrames(1);
            game.RunFrames(kStepsPerSecond);
            menu_test::TapThroughWindow(game, kVkEnter);
            const auto ready = [menu, takesInput] {
                return Var(menu, slot::active) == 1.0 && (!takesInput || Var(menu, slot::controls) == 1.0);
            };
            for (int frame = 0; frame < 120 && !ready(); ++frame) game.RunFrames(1);
            if (!ready()) return game.Check(false, "the new-game menu opens"), nullptr;
            return menu;
        };

        CInstance* menu = openMenu();
        if (!menu) return;
        game.CheckEqual(Var(menu, slot::max_pos), 2.0, "two items open");
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "the highlight on Normal game");
        game.RunFrames(kStepsPerSecond);
        menu_test::TapThroughWindow(game, kVkEnter);
        for (int frame = 0; frame < 200 && game.CurrentRoom() != game_room::room_paint_walls_tut; ++frame) game.RunFrames(1);
        if (game.CurrentRoom() != game_room::room_paint_walls_tut) return game.Check(false, "the tutorial's first room");

        // A few seconds of play with the movement keys held as a player holds them.
        game.RunFrames(3 * kStepsPerSecond);
        IO_OnKeyDown(kVkD, false);
        game.RunFrames(40);
        IO_OnKeyDown(kVkW, false);
        game.RunFrames(25);
        IO_OnKeyUp(kVkD);
        game.RunFrames(20);
        IO_OnKeyUp(kVkW);
        game.RunFrames(kStepsPerSecond);

        // Exit to Menu: Escape, Down twice, Enter.
        menu_test::TapThroughWindow(game, kVkEscape);
        game.RunFrames(30);
        menu_test::TapThroughWindow(game, kVkDown);
        game.RunFrames(20);
        menu_test::TapThroughWindow(game, kVkDown);
        game.RunFrames(20);
        menu_test::TapThroughWindow(game, kVkEnter);
        for (int frame = 0; frame < 30 && game.CurrentRoom() != game_room::room_intro; ++frame) game.RunFrames(1);
        if (game.CurrentRoom() != game_room::room_intro) return game.Check(false, "Exit to Menu leads to the title room");

        menu = openMenu();
        if (!menu) return;
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "the highlight on Normal game again");
        // Two and a half seconds after the menu opens, the first Down moves the highlight.
        game.RunFrames(kStepsPerSecond * 5 / 2);
        menu_test::TapThroughWindow(game, kVkDown);
        game.CheckEqual(Var(menu, slot::current_pos), 1.0, "the first Down press moves to Level select");

        // Back from the chapter hub, which the last chapter played opens on: Enter opens it, Escape
        // leaves it, and Down a few seconds later moves the highlight round to Normal game.
        SetGlobal(global::last_chapter, 1.0);
        if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "the title room again");
        menu = openMenu();
        if (!menu) return;
        game.CheckEqual(Var(menu, slot::current_pos), 1.0, "the highlight on Level select");
        game.RunFrames(kStepsPerSecond);
        menu_test::TapThroughWindow(game, kVkEnter);
        game.RunFrames(kStepsPerSecond);
        game.CheckEqual(Var(menu, slot::active), 0.0, "the hub has the input");
        menu_test::TapThroughWindow(game, kVkEscape);
        game.RunFrames(2);
        game.CheckEqual(Var(menu, slot::active), 1.0, "the menu has the input again");
        game.RunFrames(kStepsPerSecond * 5 / 2);
        menu_test::TapThroughWindow(game, kVkDown);
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "the first Down press after the hub moves round to Normal game");

        // With chapter 2 newly open the menu's first step puts up its notice, and the menu takes no
        // input until the notice is closed: a Down while it shows is not a move; Enter closes it
        // and the first Down after that moves.
        SetGlobal(global::chapter2_unlocked, 1.0);
        SetGlobal(global::unlock_1_notice, 0.0);
        SetGlobal(global::last_chapter, -1.0);
        if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "the title room with the notice due");
        menu = openMenu(false);
        if (!menu) return;
        game.RunFrames(kStepsPerSecond);
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 1, "the chapter notice shows");
        game.CheckEqual(Var(menu, slot::controls), 0.0, "the menu's controls are off under the notice");
        menu_test::TapThroughWindow(game, kVkDown);
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "a Down while the notice shows");
        menu_test::TapThroughWindow(game, kVkEnter);
        for (int frame = 0; frame < 60 && Var(menu, slot::controls) != 1.0; ++frame) game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 0, "Enter closed the notice");
        game.RunFrames(kStepsPerSecond);
        menu_test::TapThroughWindow(game, kVkDown);
        game.CheckEqual(Var(menu, slot::current_pos), 1.0, "the first Down after the notice");
        level_road::WriteSaveFile("room_paint_walls_tut.ini", nullptr);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
