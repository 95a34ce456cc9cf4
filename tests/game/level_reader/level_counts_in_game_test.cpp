// A level's counts in the game itself, in one child run: levels larger than any shipped one (three
// full groups of walls, paths of 5,000 points, triangles past a grid's cells) are read whole, and a
// count far past the records the text holds reads no more than those. Each level is entered, its
// first layer is let go and spawns its first entries (the paths among them), frames are drawn, and
// no runtime error ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "game/level_reader/records_readable.h"
#include "runner/runner_test_support.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using game_test::CallNamed;
using game_test::GameChild;
using level_kit::CutLines;
using level_kit::Direction;
using level_kit::LevelText;
using level_kit::PairName;
using namespace level_road;

constexpr int kWalls = 920;
constexpr int kPathPoints = 5000;
constexpr int kTriangles = 800;
// The editor's grid: 40 columns of 32-pixel cells.
constexpr int kColumns = 40;
constexpr double kCell = 32.0;
// The level's group of the one square wall no body reaches (the level never completes).
constexpr int kFarGroup = 15;
// The steps the layer spawns in (one entry a step), then the frames drawn.
constexpr int kSpawnSteps = 30;
constexpr int kDrawnFrames = 3;

std::vector<level_kit::Item> Grid(int count, double type)
{
    std::vector<level_kit::Item> items;
    for (int i = 0; i < count; ++i) items.push_back({kCell * (i % kColumns), kCell * ((i / kColumns) % 23), type});
    return items;
}

std::vector<std::pair<double, double>> Points(int count)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < count; ++i) points.emplace_back(kCell * (i % kColumns), kCell * ((i / kColumns) % 18));
    return points;
}

// A path of `points` points of the type in group g of layer 0.
void PathOf(LevelText& text, int g, int points, double type)
{
    text.Path(0, g, points, 64.0, 64.0, type, 0, 0);
    for (int n = 1; n < points; ++n) {
        text.Real(PairName("x path ", 0, g), std::to_string(n), 64.0 + (n * 7) % 1100);
        text.Real(PairName("y path ", 0, g), std::to_string(n), 64.0 + (n * 3) % 600);
    }
}

// The keys of a level text: the records no count reads past.
int KeysOf(const std::string& text)
{
    int keys = 0;
    size_t line = 0;
    while (line < text.size()) {
        const size_t end = std::min(text.find('\n', line), text.size());
        if (text[line] != '[' && text.find('=', line) < end) ++keys;
        line = end + 1;
    }
    return keys;
}

struct Case {
    const char* name;
    LevelText text;
    double records;                 // layer 0's entries
    std::vector<std::string> cut;   // the reader's cut lines
    int paintPaths = 0;             // each given kPathPoints points
    int walkerPaths = 0;
    int powerUps = 0;               // -1: as many as the records left after the walls
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const auto add = [&cases](const char* name, double records, std::vector<std::string> cut) -> LevelText& {
        cases.push_back({name, LevelText(), records, std::move(cut)});
        LevelText& text = cases.back().text;
        text.Walls(0, kFarGroup, {{1152.0, 640.0, 0.0}});
        text.RoomType(0, 0);
        return text;
    };
    add("three full groups of walls", 3 * kWalls + 1, {})
        .Walls(0, 0, Grid(kWalls, 0))
        .Walls(0, 1, Grid(kWalls, 0))
        .Walls(0, 2, Grid(kWalls, 0));
    // The paths are the layer's first entries: they spawn in its first steps.
    add("long paths and many triangles", 2 + 2 * kTriangles + 1, {})
        .Triangles(Direction::Up, 0, 4, Points(kTriangles))
        .Triangles(Direction::Left, 0, 5, Points(kTriangles));
    PathOf(cases.back().text, 0, kPathPoints, 8);
    PathOf(cases.back().text, 1, kPathPoints, 0);
    cases.back().paintPaths = 1;
    cases.back().walkerPaths = 1;
    // Layer 0 is read first, its far wall unpainted; layer 1's count takes every record left and the
    // margin past the keys, each an untyped wall (a ghost power-up, no entry).
    add("a count of 1e9", 3 + 1, {"\"max wall 1,0\" is 1e+09; only ", "the level's counts come to 1000000004 items; only the first "})
        .Walls(0, 0, Grid(3, 0))
        .Real("max wall", "max wall 1,0", 1e9);
    cases.back().powerUps = -1;
    return cases;
}

// Enters the room with the level and answers layer 0's controller once the level is read (null,
// with a failure, when it is not), with the reader's lines in `console`.
CInstance* EnterAndRead(GameChild& game, const Case& c, std::string& console)
{
    const std::string text = c.text.Build();
    WriteSaveFile("room_aim_multi.ini", &text);
    // The room entered again reads its level file again only when the level controller does not
    // hold that file already; the last level's layer controller goes in the room's first steps.
    CInstance* held = game.Find(obj::obj_level_controller);
    CInstance* lastLayer = held ? LayerController(held, 0) : nullptr;
    const int32_t lastLayerId = lastLayer ? lastLayer->id : -1;
    if (held) SetVar(held, slot::file, 0.0);
    if (!game.EnterRoom(game_room::room_aim_multi)) return game.Check(false, std::string(c.name) + ": the room is entered"), nullptr;
    CInstance* level = game.Find(obj::obj_level_controller);
    if (!level) return game.Check(false, std::string(c.name) + ": the level controller"), nullptr;
    runner_test::ConsoleCapture capture;  // the level is read two steps after room start
    CInstance* layer = nullptr;
    for (int step = 0; step < 10 && !layer; ++step) {
        game.RunFrames(1);
        layer = LayerController(level, 0);
        if (layer && layer->id == lastLayerId) layer = nullptr;
    }
    console = capture.Text();
    if (!layer) game.Check(false, std::string(c.name) + ": layer 0's wall controller");
    return layer;
}

void CheckPaths(GameChild& game, const Case& c)
{
    const std::string name = c.name;
    game.CheckEqual(game.CountOf(obj::obj_paintpath), c.paintPaths, name + ": paint paths");
    game.CheckEqual(game.CountOf(obj::obj_path_multi), c.walkerPaths, name + ": path walkers");
    for (CInstance* path = RoomInstances_CurrentList()->first; path; path = path->next) {
        if (path->objectIndex == obj::obj_paintpath) {
            game.CheckEqual(Var(path, slot::max_path), double(kPathPoints), name + ": a paint path's points");
            game.Check(Var(path, slot::num) > 0.0, name + ": a paint path lays out its points");
        }
        if (path->objectIndex == obj::obj_path_multi)
            game.CheckEqual(CallNamed(path, "path_get_number", Var(path, slot::path_main)).Real(), double(kPathPoints),
                            name + ": a path walker's points");
    }
}

void PlayCase(GameChild& game, const Case& c)
{
    const std::string name = c.name;
    std::string console;
    CInstance* layer = EnterAndRead(game, c, console);
    if (!layer) return;
    game.CheckEqual(Var(layer, slot::num), c.records, name + ": layer 0's entries");
    const int powerUps = c.powerUps >= 0 ? c.powerUps : KeysOf(c.text.Build()) + int(kRecordsPastTheKeys) - int(c.records);
    game.CheckEqual(game.CountOf(obj::obj_ghostbody_powerup), powerUps, name + ": power-ups of the untyped walls");
    game.CheckEqual(CutLines(console), int(c.cut.size()), name + ": cut lines in\n" + console);
    for (const std::string& line : c.cut) game.Check(console.find(line) != std::string::npos, name + ": " + line + " in\n" + console);
    // The layer is let go a quarter second after room start and spawns its first entries, then
    // frames are drawn.
    for (int step = 0; step < 30 && Text(layer, slot::state) == Quoted("queue"); ++step) game.RunFrames(1);
    game.CheckEqual(Text(layer, slot::state), Quoted("active"), name + ": layer 0 let go");
    game.RunFrames(kSpawnSteps);
    GameState_Get().drawEnabled = 1;
    game.RunFrames(kDrawnFrames);
    GameState_Get().drawEnabled = 0;
    CheckPaths(game, c);
    game.Check(!Error_Occurred(), name + ": no runtime error: " + Error_LastText());
    game.CheckEqual(game.CurrentRoom(), game_room::room_aim_multi, name + ": still in the level's room");
}

TEST(LevelCountsInGame, LargeLevelsReadWholeAndAHostileCountReadsTheRecordsHeldEnterAndPlay)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        for (const Case& c : Cases()) PlayCase(game, c);
    });
}

}  // namespace
