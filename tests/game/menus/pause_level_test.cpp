// The pause control in a level of chapter 0 and in the title room: the title room's pause key
// resumes paused sounds; in the tutorial level the pause shows three lines, destroys the radial
// blurs, and a second press resumes as Resume does; Exit to Menu returns to the title room and
// writes the save file.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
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
constexpr int32_t kVkDown = 40;

std::string Lines(CInstance* pause)
{
    std::string lines;
    for (int line = 0; line < int(Var(pause, slot::max_pos)); ++line)
        lines += game_test::ValueText(Cell_Element(Self_Cell(pause, slot::pos), Element(line))) + " ";
    return lines;
}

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

        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_paint_walls_tut.ini", &fixture);
        Cell_Set(Global_Cell(global::current_chapter), 0.0);
        Cell_Set(Global_Cell(global::current_level), 0.0);
        if (!game.EnterRoom(game_room::room_paint_walls_tut)) return game.Check(false, "room_paint_walls_tut is entered");
        game.RunFrames(5);
        pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control came along");
        CallNamed(pause, "instance_create", 0, 0, obj::obj_radial_blur);
        game.CheckEqual(game.CountOf(obj::obj_radial_blur), 1, "a radial blur before the pause");
        Tap(game, pause, kVkEscape);
        game.CheckEqual(Global_Real(global::vita), 1.0, "paused");
        game.CheckEqual(Lines(pause), Quoted("Resume") + " " + Quoted("Restart") + " " + Quoted("Exit to Menu") + " ",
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
