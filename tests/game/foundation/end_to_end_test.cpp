// The game from its first room, as the program runs it (no display, not headless, sound on the
// loopback device): the save file loads, room_intro follows about six seconds later with the
// set-up object, hundreds of frames run without a runtime error, and a save request writes the
// save file into the save area.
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

namespace {

namespace fs = std::filesystem;

fs::path SaveFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home ? home : ::testing::TempDir()) / "gelshape" / "asyncsavegroup" / "gelshapesave.sav";
}

TEST(GameEndToEnd, TheGameLoadsItsSaveEntersTheIntroAndSaves)
{
    fs::remove(SaveFile());
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        int introFrame = -1;
        for (int frame = 1; frame <= 420; ++frame) {
            game.RunFrames(1);
            if (introFrame < 0 && game.CurrentRoom() == game_room::room_intro) introFrame = frame;
        }
        game.Check(introFrame >= 355 && introFrame <= 370, "room_intro entered at frame " + std::to_string(introFrame));
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the room after 420 frames");
        game.CheckEqual(game.CountOf(game_object::obj_globalvars), 1, "set-up objects");
        game.CheckEqual(game.CountOf(game_object::obj_load_save), 1, "save objects (persistent)");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());

        CInstance* save = game.Find(game_object::obj_load_save);
        if (save) Cell_Set(Self_Cell(save, instance_slot::game_saving), 1.0);
        game.RunFrames(3);
        game.Check(fs::exists(SaveFile()), "the save file is written: " + SaveFile().string());
        game.Check(!Error_Occurred(), "no runtime error after the save: " + Error_LastText());
    });
    fs::remove(SaveFile());
}

}  // namespace
