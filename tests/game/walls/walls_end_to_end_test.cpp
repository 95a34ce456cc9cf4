// A whole level played by the walls alone: room_art's five square walls around the head spawn one
// per step and are painted, the layer comes down and the level is won; Enter moves on to
// room_slow_tide, whose spawn has the win saved in the game's save file.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "game/level_reader/level_text.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

constexpr int32_t kEnter = 13;
constexpr double kHeadX = 200.0;
constexpr double kHeadY = 360.0;

// The head (record type 5) and five squares whose nearest points lie 40 from it (the corner one
// 56.6): all within the 64 that paints.
std::string ArtLevel()
{
    level_kit::LevelText text;
    text.Walls(0, 0,
               {{240.0, 344.0, 0.0}, {128.0, 344.0, 0.0}, {184.0, 400.0, 0.0}, {184.0, 288.0, 0.0}, {240.0, 400.0, 0.0},
                {kHeadX, kHeadY, 5.0}});
    text.RoomType(0, 3.0);
    return text.Build();
}

// How many of the layer's entries are marked painted.
int PaintedEntries(CInstance* layer)
{
    const double painted = Var(layer, slot::painted);
    const int size = int(CallNamed(layer, "ds_list_size", painted).Real());
    int count = 0;
    for (int entry = 0; entry < size; ++entry) count += CallNamed(layer, "ds_list_find_value", painted, entry).Real() == 1.0 ? 1 : 0;
    return count;
}

TEST(WallsEndToEnd, RoomArtIsPaintedAndWonAndRoomSlowTideSavesTheWin)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        RemoveSaveFile();
        const std::string art = ArtLevel();
        const std::string slowTide = FixtureLevel({3});
        WriteSaveFile("room_art.ini", &art);
        WriteSaveFile("room_slow_tide.ini", &slowTide);
        game.Check(game.EnterRoom(room::room_art), "room_art is entered");
        CInstance* level = game.Find(obj::obj_level_controller);
        if (!level) return game.Check(false, "the level controller");
        // The level is read two steps after room start; from then on one wall spawns per step.
        CInstance* layer = nullptr;
        for (int step = 0; step < 10 && !layer; ++step) {
            game.RunFrames(1);
            if (game.CountOf(obj::obj_wall_controller) > 0) layer = LayerController(level, 0);
        }
        if (!layer) return game.Check(false, "the layer's wall controller");
        CInstance* head = game.Find(obj::obj_player);
        if (!head) return game.Check(false, "the head from the level's record");
        game.CheckEqual(double(head->x), kHeadX, "the head's x");
        game.CheckEqual(double(head->y), kHeadY, "the head's y");
        game.CheckEqual(Var(layer, slot::num), 5.0, "entries of the layer (the head's record is none)");
        // The level controller lets its layers go a quarter second after room start.
        for (int step = 0; step < 30 && Text(layer, slot::state) == Quoted("queue"); ++step) game.RunFrames(1);
        game.CheckEqual(Text(layer, slot::state), Quoted("active"), "the layer's state once let go");
        // spawn_count step by step from the first active step: one wall per step, and the cycle
        // completes in the step after the fifth.
        std::vector<std::string> spawnCounts{game_test::ValueText(Self_Cell(layer, slot::spawn_count))};
        while (spawnCounts.size() < 8 && Var(layer, slot::spawn_cycle_complete) == 0.0) {
            game.RunFrames(1);
            spawnCounts.push_back(game_test::ValueText(Self_Cell(layer, slot::spawn_count)));
        }
        game.CheckEqual(Joined(spawnCounts), std::string("1; 2; 3; 4; 5; 5"), "spawn_count by step");

        // Every square is within the head's reach: all painted, the group closes and the layer goes.
        bool won = false;
        int mostPainted = PaintedEntries(layer);
        std::vector<std::string> layerStates{Text(layer, slot::state)};
        for (int step = 0; step < 120 && !won; ++step) {
            game.RunFrames(1);
            won = GlobalText(global::gameState) == Quoted("complete");
            layer = LayerController(level, 0);
            if (!layer) continue;
            mostPainted = std::max(mostPainted, PaintedEntries(layer));
            if (Text(layer, slot::state) != layerStates.back()) layerStates.push_back(Text(layer, slot::state));
        }
        game.CheckEqual(mostPainted, 5, "walls painted");
        // The level is won once no wall is left unpainted; the layer is still coming down then.
        game.CheckEqual(Joined(layerStates), Joined({Quoted("active"), Quoted("destroy")}), "the layer's states by the win");
        game.Check(won, "the level is won");
        if (!won) return;
        for (int step = 0; step < 10 && layer && Text(layer, slot::state) == Quoted("destroy"); ++step) {
            game.RunFrames(1);
            layer = LayerController(level, 0);
        }
        if (layer) game.CheckEqual(Text(layer, slot::state), Quoted("complete"), "the layer once down");
        if (layer) game.CheckEqual(Var(layer, slot::spawn_count), 0.0, "spawn_count once down");
        game.CheckEqual(game.CountOf(obj::obj_pressA), 1, "the continue prompt");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(1, 0)), 1.0, "chap_room[1, 0]");
        game.CheckEqual(GlobalReal(global::current_level), 1.0, "current_level moves on");

        // Enter moves on; the next room's spawn asks the save object for a save.
        CInstance* any = game.Find(obj::obj_globalvars);
        CallNamed(any, "keyboard_key_press", kEnter);
        game.RunFrames(1);
        CallNamed(any, "keyboard_key_release", kEnter);
        for (int step = 0; step < 20 && game.CurrentRoom() != room::room_slow_tide; ++step) game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), room::room_slow_tide, "Enter moves on to room_slow_tide");
        for (int step = 0; step < 20 && !SaveFileWritten(); ++step) game.RunFrames(1);
        game.RunFrames(2);
        game.Check(SaveFileWritten(), "room_slow_tide's spawn wrote gelshapesave.sav");

        any = game.Find(obj::obj_globalvars);
        const std::string saved = SaveFileText();
        CallNamed(any, "ini_open_from_string", saved.c_str());
        const double complete = CallNamed(any, "ini_read_real", "chapter1", "level 0 complete", -1.0).Real();
        const double best = CallNamed(any, "ini_read_real", "chapter1", "best 0 time", -1.0).Real();
        const double chapter = CallNamed(any, "ini_read_real", "last played", "chapter", -1.0).Real();
        const double levelPlayed = CallNamed(any, "ini_read_real", "last played", "level", -1.0).Real();
        CallNamed(any, "ini_close");
        game.CheckEqual(complete, 1.0, "\"level 0 complete\" in chapter1");
        game.Check(best > 0.0, "\"best 0 time\" in chapter1 above 0: " + std::to_string(best));
        game.CheckEqual(chapter, 1.0, "\"chapter\" in last played");
        game.CheckEqual(levelPlayed, 1.0, "\"level\" in last played");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
