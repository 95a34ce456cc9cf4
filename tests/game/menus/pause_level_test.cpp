// The pause control in a level of chapter 0 and in the title room: the title room's pause key
// resumes paused sounds; the tutorial is reached from the title by keys; there the pause shows three lines, destroys the radial
// blurs, and a second press resumes as Resume does; Exit to Menu returns to the title room and
// writes the save file.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkDown = 40;

TEST(PauseControl, ATutorialLevelPausesWithThreeLinesAndExitToMenuWritesTheSave)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control");
        // In the title room the pause key only ends a pause: paused sounds play on.
        const HeldValue sound = CallNamed(pause, "audio_play_sound", game_sound::snd_gong, 0, true);
        CallNamed(pause, "audio_pause_sound", sound);
        Tap(game, pause, kVkEscape);
        game.Check(!CallNamed(pause, "audio_is_paused", sound).True(), "the title room's pause key resumes the sound");
        CallNamed(pause, "audio_stop_sound", sound);

        // Into the tutorial as a player goes: Enter on "new game", the highlight up to the first
        // item of the new-game menu, Enter, and the tutorial's first room 90 steps later.
        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_paint_walls_tut.ini", &fixture);
        CInstance* title = game.Find(obj::obj_title);
        CInstance* newgame = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
        if (!newgame) return game.Check(false, "the title and its new-game menu");
        for (int frame = 0; frame < 60 && menu_test::Text(title, slot::currentScreen) != Quoted("title"); ++frame) game.RunFrames(1);
        Tap(game, title, kVkEnter);
        const auto takesInput = [newgame] { return Var(newgame, slot::active) == 1.0 && Var(newgame, slot::controls) == 1.0; };
        for (int frame = 0; frame < 120 && !takesInput(); ++frame) game.RunFrames(1);
        if (!takesInput()) return game.Check(false, "the new-game menu takes input");
        for (int move = 0; move < 3 && Var(newgame, slot::current_pos) != 0.0; ++move) {
            game.RunFrames(11);
            Tap(game, newgame, kVkUp);
        }
        game.CheckEqual(Var(newgame, slot::current_pos), 0.0, "the highlight on the tutorial");
        Tap(game, newgame, kVkEnter);
        int frames = 2;
        for (; frames < 100 && game.CurrentRoom() != game_room::room_paint_walls_tut; ++frames) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_paint_walls_tut, "the tutorial's first room");
        game.Check(frames >= 90, "the tutorial starts after 90 steps: " + std::to_string(frames));
        game.CheckEqual(Global_Real(global::current_chapter), 0.0, "chapter 0");
        game.CheckEqual(Global_Real(global::current_level), 0.0, "level 0");
        game.RunFrames(5);
        pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control came along");
        CallNamed(pause, "instance_create", 0, 0, obj::obj_radial_blur);
        game.CheckEqual(game.CountOf(obj::obj_radial_blur), 1, "a radial blur before the pause");
        Tap(game, pause, kVkEscape);
        game.CheckEqual(Global_Real(global::vita), 1.0, "paused");
        game.CheckEqual(menu_test::PauseLines(pause), Quoted("Resume") + " " + Quoted("Restart") + " " + Quoted("Exit to Menu") + " ",
                        "three lines in a level of chapter 0");
        game.CheckEqual(game.CountOf(obj::obj_radial_blur), 0, "the pause destroys the radial blurs");

        // The pause key while paused resumes as Resume does.
        Tap(game, pause, kVkDown);
        Tap(game, pause, kVkEscape);
        game.CheckEqual(Global_Real(global::vita), 0.0, "the pause key resumes");
        game.CheckEqual(Var(pause, slot::current_pos), 0.0, "the highlight back on the first line");
        game.Check(CallNamed(pause, "instance_exists", obj::obj_globalvars).True(), "the set-up object runs again");

        // Exit to Menu: the title room, and the save file written.
        level_road::RemoveSaveFile();
        Tap(game, pause, kVkEscape);
        Tap(game, pause, kVkDown);
        Tap(game, pause, kVkDown);
        Tap(game, pause, kVkEnter);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "Exit to Menu leads to the title room");
        game.CheckEqual(Global_Real(global::vita), 0.0, "unpaused");
        game.CheckEqual(Global_Real(global::goto_levelselect), 0.0, "no level select asked for");
        bool written = false;
        for (int frame = 0; frame < 60 && !written; ++frame) {
            game.RunFrames(1);
            written = level_road::SaveFileWritten();
        }
        game.Check(written, "the save file is written");
        level_road::WriteSaveFile("room_paint_walls_tut.ini", nullptr);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
