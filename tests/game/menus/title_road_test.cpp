// A player's keys on the title screen, pressed as a player presses them: into options, down to
// "language", right, and back out with Escape, which writes the save file with the next language
// and leaves the window alone; 9, 3, 7 typed with the options open lead to room_newage 300 frames
// later; then R for a fresh title and Down, Down, Enter, which ends the game.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"
#include "runner/rooms/rooms_state.h"

namespace {

using game_test::GameChild;
using level_road::IniValue;
using level_road::SaveFileText;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkR = 'R';
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;
constexpr int kLanguageItem = 9;   // the ninth move down from the first item

TEST(TitleRoad, LanguageChangedInOptionsIsSavedOnTheWayOutAndQuitEndsTheGame)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        auto [title, options] = menu_test::FindTitleMenus(game);
        if (!title) return;
        game.RunFrames(45);
        Tap(game, title, kVkDown);
        Tap(game, title, kVkEnter);
        if (!menu_test::OpensWithin40(game, options, "the options menu opens")) return;
        for (int move = 0; move < kLanguageItem; ++move) {
            game.RunFrames(11);
            Tap(game, options, kVkDown);
        }
        game.CheckEqual(Var(options, slot::current_pos), double(kLanguageItem), "the cursor on language");
        // From Italian, the third of the menu's languages, Right gives French.
        Cell_Set(Global_Cell(global::language), "italian");
        Cell_Set(Self_Cell(options, slot::current_language), 2.0);
        Tap(game, options, kVkRight);
        game.CheckEqual(game_test::ValueText(Global_Cell(global::language)), Quoted("french"), "the next language");

        level_road::RemoveSaveFile();
        Tap(game, title, kVkEscape);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "back on the title page");
        game.CheckEqual(Var(options, slot::active), 0.0, "the options menu closed");
        game.CheckEqual(Builtin_Real(options, var::alarm, Element(1)), -1.0,
                        "no window change asked for without a new resolution");
        bool written = false;
        for (int frame = 0; frame < 60 && !written; ++frame) {
            game.RunFrames(1);
            written = level_road::SaveFileWritten();
        }
        game.Check(written, "leaving options writes the save file");
        game.CheckEqual(IniValue(SaveFileText(), "options", "language"), std::string("\"french\""),
                        "the save file holds the new language");

        // Options again, now with a new resolution chosen: leaving asks for the window change.
        game.RunFrames(13);
        Tap(game, title, kVkEnter);
        if (!menu_test::OpensWithin40(game, options, "the options menu opens again")) return;
        Cell_Set(Self_Cell(options, slot::resolution_changed), 1.0);
        game_test::CallNamed(title, "keyboard_key_press", kVkEscape);
        game.RunFrames(1);
        game_test::CallNamed(title, "keyboard_key_release", kVkEscape);
        game.CheckEqual(Builtin_Real(options, var::alarm, Element(1)), 1.0, "the options menu's window change one step later");
        game.RunFrames(1);

        // With the options menu open again, 9, 3, 7 typed: room_newage 300 frames after the 7.
        game.RunFrames(13);
        Tap(game, title, kVkEnter);
        if (!menu_test::OpensWithin40(game, options, "the options menu opens for the code")) return;
        Tap(game, title, '9');
        Tap(game, title, '3');
        // The once-a-second trim of the typed digits removes nothing.
        game.RunFrames(61);
        game.CheckEqual(Text(title, slot::keyboard_inputs), Quoted("39"), "the digits kept after a second");
        game_test::CallNamed(title, "keyboard_key_press", '7');
        game.RunFrames(1);
        game_test::CallNamed(title, "keyboard_key_release", '7');
        int frames = 0;
        for (; frames < 310 && game.CurrentRoom() == game_room::room_intro; ++frames) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_newage, "the code leads to room_newage");
        game.CheckEqual(frames, 300, "frames from the code to room_newage");
        if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "back in room_intro");
        title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "a title after room_newage");

        // R starts the title room afresh; there Down, Down, Enter: "quit" ends the game at the end
        // of that frame.
        Tap(game, title, kVkR);
        title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "a title after R");
        game.CheckEqual(Text(title, slot::currentPosition), Quoted("new game"), "a fresh title's cursor");
        for (int move = 0; move < 2; ++move) {
            game.RunFrames(13);
            Tap(game, title, kVkDown);
        }
        game.CheckEqual(Text(title, slot::currentPosition), Quoted("quit"), "the cursor on quit");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        game.CheckEqual(int(GameState_Get().runState), 1, "running before the choice");
        game_test::CallNamed(title, "keyboard_key_press", kVkEnter);
        game.RunFrames(1);
        game.CheckEqual(int(GameState_Get().runState), 0, "Enter on quit ends the game");
        game.CheckEqual(GameState_Get().pendingRoomChange, kRoomChangeEndGame, "as an end of the game");
    });
}

}  // namespace
