// The game from its first room, as the program runs it (no display, not headless, sound on the
// loopback device), in one run because the way to the front end is long: the save file loads,
// room_intro follows room_speed x 6 steps after the load with the set-up object, hundreds of frames
// run without a runtime error, a save request writes the save file into the save area, and a
// player goes on from the title screen through the new-game menu into the tutorial.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

namespace fs = std::filesystem;
namespace slot = instance_slot;
namespace obj = game_object;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;

constexpr int32_t kVkEnter = 13;

fs::path SaveFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home ? home : ::testing::TempDir()) / "gelshape" / "asyncsavegroup" / "gelshapesave.sav";
}

// Whether the save object has finished loading the save file.
bool LoadDone(GameChild& game)
{
    CInstance* save = game.Find(obj::obj_load_save);
    return save && Var(save, slot::loading) == 0.0;
}

TEST(GameEndToEnd, TheGameLoadsItsSaveEntersTheIntroSavesAndStartsTheTutorial)
{
    fs::remove(SaveFile());
    game_test::ExpectInGameChild([](GameChild& game) {
        int loadFrame = -1;
        int introFrame = -1;
        for (int frame = 1; frame <= 420; ++frame) {
            game.RunFrames(1);
            if (loadFrame < 0 && LoadDone(game)) loadFrame = frame;
            if (introFrame < 0 && game.CurrentRoom() == game_room::room_intro) introFrame = frame;
            if (introFrame < 0 && frame - loadFrame == 355 && loadFrame > 0)
                game.CheckEqual(game.CurrentRoom(), game_room::room_load_save, "the room 355 steps after the load");
        }
        game.Check(loadFrame > 0 && loadFrame <= 20, "the save file is loaded within 20 frames: " + std::to_string(loadFrame));
        game.Check(introFrame >= 355 && introFrame <= 370, "room_intro entered at frame " + std::to_string(introFrame));
        // The load's alarm takes the first room to room_intro room_speed x 6 steps (360 at 60) later.
        const int afterLoad = introFrame - loadFrame;
        game.Check(afterLoad >= 359 && afterLoad <= 362, "steps from the load to room_intro: " + std::to_string(afterLoad));
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the room after 420 frames");
        game.CheckEqual(game.CountOf(obj::obj_globalvars), 1, "set-up objects");
        game.CheckEqual(game.CountOf(obj::obj_load_save), 1, "save objects (persistent)");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());

        CInstance* save = game.Find(obj::obj_load_save);
        if (save) Cell_Set(Self_Cell(save, slot::game_saving), 1.0);
        game.RunFrames(3);
        game.Check(fs::exists(SaveFile()), "the save file is written: " + SaveFile().string());
        game.Check(!Error_Occurred(), "no runtime error after the save: " + Error_LastText());

        // The title shows 20 steps after room_intro's start, well before now.
        CInstance* title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "the title controller exists");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title screen shows");
        Tap(game, title, kVkEnter);
        game.RunFrames(35);
        CInstance* menu = game.Find(obj::obj_newgame_select);
        if (!menu) return game.Check(false, "the new-game menu exists");
        game.CheckEqual(Var(menu, slot::active), 1.0, "the new-game menu is open");
        game.CheckEqual(Var(menu, slot::controls), 1.0, "and takes input");
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "the tutorial is highlighted");

        Tap(game, menu, kVkEnter);
        for (int frame = 0; frame < 95 && game.CurrentRoom() == game_room::room_intro; ++frame) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_paint_walls_tut, "the tutorial's room");
        game.Check(!Error_Occurred(), "no runtime error on the way: " + Error_LastText());
    });
    fs::remove(SaveFile());
}

}  // namespace
