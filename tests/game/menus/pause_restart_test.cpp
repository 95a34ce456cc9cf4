// The pause menu's Restart and its lines in the rooms the menu treats apart: the chapter and level
// it resets after a completion and in the triangle prince's room, the level controller's restart
// count, the plain room restart where no level controller is, and the four lines of the two rooms
// without a level controller that still count as levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkDown = 40;

std::string Words(const std::vector<const char*>& words)
{
    std::string lines;
    for (const char* word : words) lines += Quoted(word) + " ";
    return lines;
}

void SetGlobal(int32_t variable, double value) { Cell_Set(Global_Cell(variable), value); }

// Enters a room with a fixture level written for it, at the chapter and level given; the pause
// control, or null with a failure.
CInstance* Enter(GameChild& game, int32_t target, const char* name, double chapter, double level)
{
    const std::string fixture = level_road::FixtureLevel({0});
    level_road::WriteSaveFile(std::string(name) + ".ini", &fixture);
    SetGlobal(global::current_chapter, chapter);
    SetGlobal(global::current_level, level);
    if (!game.EnterRoom(target)) {
        game.Check(false, std::string(name) + " is entered");
        return nullptr;
    }
    game.RunFrames(5);
    level_road::WriteSaveFile(std::string(name) + ".ini", nullptr);
    CInstance* pause = game.Find(obj::obj_pause_control);
    game.Check(pause != nullptr, std::string(name) + ": the pause control came along");
    return pause;
}

// Pauses, sets the game state, the chapter, the level and the controller's counts while paused
// (nothing reacts to them before the menu does), then chooses Restart, the second line.
void PauseAndRestart(GameChild& game, CInstance* pause, const char* state, double chapter, double level)
{
    Tap(game, pause, kVkEscape);
    Cell_Set(Global_Cell(global::gameState), state);
    SetGlobal(global::current_chapter, chapter);
    SetGlobal(global::current_level, level);
    Tap(game, pause, kVkDown);
    // The Enter that chooses Restart is the one the level controller's death routine reads.
    game_test::CallNamed(pause, "keyboard_key_press", kVkEnter);
    game.RunFrames(1);
    game_test::CallNamed(pause, "keyboard_key_release", kVkEnter);
}

TEST(PauseRestart, RestartResetsTheLevelByTheRoomAndStateAndCountsTheRestart)
{
    ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        SetGlobal(global::time_mode, 0);
        struct Row {
            int32_t room;
            const char* name;
            const char* state;
            double chapter, level;     // when Restart is chosen
            double restarts;           // the level controller's count then
            double wantChapter, wantLevel, wantRestarts;
        };
        // The controller's own opera_secret_restart_num is 35: a count equal to it is kept (then
        // raised by the restart itself), any other becomes 99 before the restart adds one.
        const Row rows[] = {
            {menu_asset::room_niceslowline, "room_niceslowline", "complete", 4, 3, 5, 4, 2, 100},
            {menu_asset::room_niceslowline, "room_niceslowline", "active", 4, 3, 35, 4, 3, 36},
            {room::room_big, "room_big", "complete", 7, 3, 0, 1, 14, 100},
            {room::room_triangleprince, "room_triangleprince", "active", 7, 0, 0, 2, 10, 100},
            {room::room_triangleprince, "room_triangleprince", "complete", 2, 10, 0, 2, 10, 100},
        };
        for (const Row& row : rows) {
            const std::string what = std::string(row.name) + " " + row.state + ": ";
            CInstance* pause = Enter(game, row.room, row.name, row.chapter, row.level);
            CInstance* level = game.Find(obj::obj_level_controller);
            if (!pause || !level) return game.Check(false, what + "a level controller");
            const double player = game.Find(obj::obj_player) ? game.Find(obj::obj_player)->id : -1;
            Tap(game, pause, kVkEscape);
            game.CheckEqual(Var(pause, slot::max_pos), 4.0, what + "four lines");
            Tap(game, pause, kVkEscape);
            level_road::SetVar(level, slot::num_of_restarts, row.restarts);
            PauseAndRestart(game, pause, row.state, row.chapter, row.level);
            game.CheckEqual(Global_Real(global::vita), 0.0, what + "unpaused");
            game.CheckEqual(Global_Real(global::current_chapter), row.wantChapter, what + "current_chapter");
            game.CheckEqual(Global_Real(global::current_level), row.wantLevel, what + "current_level");
            game.CheckEqual(Var(level, slot::num_of_restarts), row.wantRestarts, what + "num_of_restarts");
            game.CheckEqual(game.CurrentRoom(), row.room, what + "the same room");
            CInstance* body = game.Find(obj::obj_player);
            game.Check(player < 0 || !body || body->id != player, what + "the room started again");
            game.RunFrames(1);
        }

        // room_shmupsnake has no level controller: its pause shows the four lines of a chapter's
        // level all the same, and Restart restarts the room itself, after the completion rule.
        CInstance* pause = Enter(game, room::room_shmupsnake, "room_shmupsnake", 1, 14);
        if (!pause) return;
        game.CheckEqual(game.CountOf(obj::obj_level_controller), 0, "room_shmupsnake: no level controller");
        CInstance* snakes = game.Find(obj::obj_big_shmupsnake_controller);
        const double before = snakes ? snakes->id : -1;
        Tap(game, pause, kVkEscape);
        game.CheckEqual(menu_test::PauseLines(pause), Words({"Resume", "Restart", "Level Select", "Exit to Menu"}),
                        "room_shmupsnake: four lines");
        Tap(game, pause, kVkEscape);
        PauseAndRestart(game, pause, "complete", 1, 3);
        game.CheckEqual(Global_Real(global::current_level), 14.0, "room_shmupsnake complete: level 14");
        game.CheckEqual(Global_Real(global::current_chapter), 1.0, "room_shmupsnake complete: chapter 1");
        snakes = game.Find(obj::obj_big_shmupsnake_controller);
        game.Check(before >= 0 && snakes && snakes->id != before, "room_shmupsnake: the room restarted");

        // rooster: four lines in chapter 3, three in chapter 0, with no level controller.
        for (const double chapter : {3.0, 0.0}) {
            pause = Enter(game, room::rooster, "rooster", chapter, 9);
            if (!pause) return;
            SetGlobal(global::current_chapter, chapter);
            Tap(game, pause, kVkEscape);
            game.CheckEqual(menu_test::PauseLines(pause),
                            chapter == 0 ? Words({"Resume", "Restart", "Exit to Menu"})
                                         : Words({"Resume", "Restart", "Level Select", "Exit to Menu"}),
                            "rooster in chapter " + std::to_string(int(chapter)));
            Tap(game, pause, kVkEscape);
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
