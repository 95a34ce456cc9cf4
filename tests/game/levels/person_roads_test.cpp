// The roads a player takes from the title beside the tutorials' (person_walk_test.cpp's), walked as
// a new player walks them: from a fresh save, every frame drawn and waited for as the program waits
// for it, the menus and selects answered with keys held as long as a press lasts half a second
// after what they wait for is drawn, and the level at the road's end played by the automatic player
// as a person (reacting half a second late, at the bodies' own speed, knowing only what is drawn),
// won, fair to a person, and left when its screen asks. The progress that opens the level select
// and the hard game comes as a player without it gets it: Options, "Unlock everything".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/editor/editor_test_kit.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/hard_game_road.h"
#include "game/levels/held_keys.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/menu_person.h"
#include "game/levels/shipped_levels.h"
#include "game/level_reader/level_text.h"
#include "game/level_flow/level_road_kit.h"
#include "game/levels/title_roads.h"
#include "game/levels/walk_road.h"
#include "game/story/story_assets.h"
#include "io/save_area.h"
#include "runner/app/frame_tick.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;
namespace obj = game_object;
namespace slot = instance_slot;

// The new-game menu's items.
constexpr int kLevelSelectItem = 1;
constexpr int kHardGameItem = 2;

// A fresh game at the title, played at the room's pace, the progress unlocked from the options;
// null when a step fails.
CInstance* UnlockedAtTheTitle(GameChild& game, menu_person::Person& person, std::map<int32_t, std::string>& levels)
{
    CInstance* any = FreshGameAtTheRoomsPace(game, levels);
    return any && title_roads::UnlockEverything(person) ? any : nullptr;
}

// Plays on from the room the title led to, through `first` (the road's level), to the room after it.
void WinTheRoadsLevel(GameChild& game, CInstance* any, Road& road, int32_t first, const std::chrono::steady_clock::time_point start)
{
    road.WalkTo(first + 1);
    PrintRoad(road);
    game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, first + 1), "the road's last room");
    game.CheckEqual(road.levelsWon, 1, "levels won on the road");
    game.CheckEqual(road.deaths, 0, "deaths on the road");
    std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
}

// What a road does after its level has been won, in the room the win led to.
using AfterTheWin = std::function<void(GameChild&, CInstance* any, menu_person::Person&)>;

void ChapterThroughItsSelect(int chapter, int32_t firstLevel, const AfterTheWin& after = {})
{
    ExpectInGameChild(
        [chapter, firstLevel, after](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            menu_person::Person person(game);
            std::map<int32_t, std::string> levels;
            CInstance* any = UnlockedAtTheTitle(game, person, levels);
            if (!any || !title_roads::ChooseNewGameItem(person, kLevelSelectItem) ||
                !title_roads::FirstLevelOfChapter(person, chapter))
                return;
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, firstLevel), "the select's first level");
            game.CheckEqual(Global_Real(global::current_chapter), double(chapter), "the chapter played");
            Road road = PersonsRoad(game, any, levels);
            WinTheRoadsLevel(game, any, road, firstLevel, start);
            if (after) after(game, any, person);
        },
        {.drawsFrames = true});
}

TEST(PersonRoads, ChapterOnesFirstLevelThroughTheLevelSelectAndItsSelect) { ChapterThroughItsSelect(1, room::room_art); }

// Chapter 2's select starts at the level after room_art2, which chapter 1's end leads into. Its
// first level's layer 5 lands in the corners where layer 4's diagonals leave the head.
TEST(PersonRoads, ChapterTwosFirstLevelThroughTheHubAndItsSelect)
{
    ChapterThroughItsSelect(2, room::room_8layer_easier);
}

// Chapter 3's select is a cursor steered along its paths with held keys, found on the screen by the
// mark it is drawn with. The first level's win leads into the second; from there the pause menu's
// "Level Select" brings the map back, its cursor at its start, and the second level is entered
// from the map in its turn.
TEST(PersonRoads, ChapterThreesFirstLevelsOneAfterAnotherThroughTheHubAndItsMap)
{
    ChapterThroughItsSelect(3, chapter_asset::room_prayinghands, [](GameChild& game, CInstance* any, menu_person::Person& person) {
        const int32_t second = chapter_asset::room_foldinghands;
        if (!level_play::WaitForActive(game, person.Frames(menu_person::kLookSeconds)))
            return game.Check(false, "the second level starts");
        if (!title_roads::BackToTheLevelSelect(person) || !title_roads::SecondLevelOfChapterThree(person)) return;
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, second), "the map's second level");
        game.CheckEqual(Global_Real(global::current_chapter), 3.0, "chapter 3 again");
        game.CheckEqual(Global_Real(global::current_level), 1.0, "its second level");
    });
}

// The new-game menu's hard game, before its opening has been seen, leads through the opening scene
// to room_hardmode: two bodies, one life, and an aiming turret that must not find the hard body at
// once.
TEST(PersonRoads, TheHardGamesFirstLevelThroughTheNewGameMenu)
{
    ExpectInGameChild(
        [](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            menu_person::Person person(game);
            std::map<int32_t, std::string> levels;
            CInstance* any = UnlockedAtTheTitle(game, person, levels);
            if (!any || !title_roads::ChooseNewGameItem(person, kHardGameItem)) return;
            if (!level_play::WaitToLeave(game, room::room_intro, person.Frames(menu_person::kLookSeconds)))
                return game.Check(false, "the hard game leaves the title");
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_vibrating_square), "the hard game's opening");
            Road road = PersonsRoad(game, any, levels);
            WinTheRoadsLevel(game, any, road, hard_game_road::kFirstLevel, start);
            game.CheckEqual(Global_Real(global::hard_mode), 1.0, "hard mode");
        },
        {.drawsFrames = true});
}

// The endings as a person meets them, each from the level before it (the last levels stood in for by
// small levels in the save area: the way an ending is met, not the levels, is walked): the new-age
// part's, room_newage_level6 won and left when its screen asks, room_newage_level2 won and its
// closing screen (three lines, the title picture, the black) back to the title by itself; the hard
// game's, room_electricfence won and its fade into the ending's scene; the normal game's,
// room_big_what won by a player never hit, the rooster room's fight (the automatic player's, as in
// every scene of the roads) and the credits it rolls, into the first ending's room.

// room_big_what's place among chapter 3's levels (the rooster's is the next).
constexpr double kBigWhatsLevel = 8;

// The game as the levels before a road's first leave it.
enum class Before { NewAge, HardGame, ChapterThreeUnhurt };

struct EndingRoad {
    const char* what;
    std::vector<int32_t> smallLevels;   // stood in for, in the order they are played
    std::string smallLevel;             // what stands in for each of them
    Before before;
    int32_t goal;
    const char* rooms;   // the rooms walked, the goal's included
};

void PrepareTheGame(Before before)
{
    if (before == Before::HardGame) {
        // Hard mode, chapter 4, the levels before room_electricfence won.
        const double won = double(hard_game_road::kLastLevel - hard_game_road::kFirstLevel);
        for (int32_t flag : {global::hard_mode, global::hard_game_opening}) Cell_Set(Global_Cell(flag), 1.0);
        for (int32_t chapter : {global::current_chapter, global::last_chapter}) Cell_Set(Global_Cell(chapter), 4.0);
        for (int32_t level : {global::current_level, global::last_level, global::chap4_levels_complete})
            Cell_Set(Global_Cell(level), won);
    }
    if (before == Before::ChapterThreeUnhurt) {
        // Chapter 3 played by a player no body of whom was hit since room_art (dmg 0): only such a
        // player is led from room_big_what to the rooster.
        Cell_Set(Global_Cell(global::hard_mode), 0.0);
        for (int32_t flag : {global::chapter1_unlocked, global::chapter2_unlocked, global::chapter3_unlocked})
            Cell_Set(Global_Cell(flag), 1.0);
        for (int32_t chapter : {global::current_chapter, global::last_chapter}) Cell_Set(Global_Cell(chapter), 3.0);
        for (int32_t level : {global::current_level, global::last_level}) Cell_Set(Global_Cell(level), kBigWhatsLevel);
        Cell_Set(Global_Cell(global::dmg), 0.0);
    }
}

// The rooster room's fight and the credits it rolls before the first ending's room.
constexpr int kRoosterFrames = 60 * 60 * 4;

TEST(PersonRoads, TheEndingsFromTheLevelsBeforeThem)
{
    ExpectInGameChild(
        [](GameChild& game) {
            // The small new-age levels stand in the rooms' left part, away from what the rooms' own code
            // puts in the middle and on the right (room_newage_level6's turning line, room_newage_level2's
            // following electric circles). room_electricfence's head must stay inside a seeker's circle (at
            // 960,192, radius 192), which chases only a hard body: the small level's body starts on the
            // circle's centre, its three walls beside and above it well inside, in the middle lane between the
            // fences.
            constexpr double kNewAgeLeftPartWidth = 640, kNewAgeRoomHeight = 720;
            constexpr double kSeekerX = 960, kSeekerY = 192;
            // room_big_what, chapter 3's last level, and its first view.
            constexpr int32_t kBigWhat = 63;
            constexpr double kBigWhatViewWidth = 1920, kBigWhatViewHeight = 1080;
            level_kit::LevelText underTheSeeker;
            underTheSeeker.Walls(0, 0, {level_kit::Item{kSeekerX - 96, kSeekerY - 32, 0.0}, level_kit::Item{kSeekerX + 96, kSeekerY - 32, 0.0},
                                        level_kit::Item{kSeekerX, kSeekerY - 96, 0.0}, level_kit::Item{kSeekerX, kSeekerY - 32, 5.0}});
            const EndingRoad roads[] = {
                {"the new-age ending", {9, 10}, shipped_levels::SmallFixture(0, 0, kNewAgeLeftPartWidth, kNewAgeRoomHeight),
                 Before::NewAge, room::room_intro, "room_newage_level6 room_newage_level2 room_intro "},
                {"the hard game's ending", {room::room_electricfence}, underTheSeeker.Build(), Before::HardGame,
                 story_asset::room_hardgame_ending, "room_electricfence room_hardgame_ending "},
                {"the first ending and the credits", {kBigWhat}, shipped_levels::SmallFixture(0, 0, kBigWhatViewWidth, kBigWhatViewHeight),
                 Before::ChapterThreeUnhurt, story_asset::room_ending, "room_big_what rooster room_ending "},
            };
            const auto start = std::chrono::steady_clock::now();
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            FrameTick_SetWaiting(true);
            for (const EndingRoad& ending : roads) {
                for (int32_t level : ending.smallLevels) {
                    levels[level] = ending.smallLevel;
                    level_road::WriteSaveFile(RoomName(any, level) + ".ini", &levels[level]);
                }
                PrepareTheGame(ending.before);
                if (!game.EnterRoom(ending.smallLevels.front())) {
                    game.Check(false, std::string(ending.what) + ": the level before it is entered");
                    continue;
                }
                Road road = PersonsRoad(game, any, levels);
                road.longScenes[room::rooster] = kRoosterFrames;
                road.WalkTo(ending.goal);
                std::fprintf(stderr, "%s: %s\n%d levels won in %d frames, %d deaths\n", ending.what, road.road.c_str(),
                             road.levelsWon, road.framesInLevels, road.deaths);
                std::string walked;
                for (int32_t here : road.roomsEntered) walked += RoomName(any, here) + " ";
                game.CheckEqual(walked, std::string(ending.rooms), std::string(ending.what) + ": the rooms of the road");
                game.CheckEqual(road.deaths, 0, std::string(ending.what) + ": deaths on the road");
            }
            std::fprintf(stderr, "the roads took %.1f s\n", SecondsSince(start));
        },
        {.drawsFrames = true});
}

// The editor's keys and the wall types a designer places (README, "Playing").
constexpr int32_t kEditorKey = 'N';
constexpr int32_t kSwitchEditor = 112;  // F1
constexpr int32_t kSave = 115;          // F4
constexpr int32_t kNextType = 'O';
constexpr int32_t kPreviousType = 'P';
constexpr int32_t kLeftButton = 1;
constexpr int kWallType = 0;
constexpr int kBodyType = 5;
constexpr double kCell = 32;
// The body stands left of the test room's turning bar, on a row of its own; three walls lie to its
// right on the row below.
constexpr int kBodyColumn = 6, kBodyRow = 4;
constexpr int kWallColumns[] = {10, 11, 12};
constexpr int kWallRow = 6;
// How long the body is steered in the test room, and how far it must have come.
constexpr double kSteerSeconds = 1.0;
constexpr double kMovedFar = 32;
// How long the hand takes between two taps of a key whose effect is not drawn.
constexpr double kBetweenTaps = 0.25;

double CellCentre(int cell) { return cell * kCell + kCell / 2; }

// The wall editor's cell holds a placed wall (or body) of that type: the editor draws it then.
bool Placed(GameChild& game, int column, int row, int type)
{
    CInstance* editor = game.Find(obj::obj_rectangle_editor);
    if (!editor) return false;
    const double group = editor_test::GroupOf(editor, 0, 0);
    return editor_test::CellOf(group, slot::rect_active, column, row) == 1 && editor_test::CellOf(group, slot::type, column, row) == type;
}

// The pointer moved onto the cell's centre and the left button held for a press's length.
bool PlaceAt(menu_person::Person& person, int column, int row, int type, const std::string& what)
{
    GameChild& game = person.Game();
    editor_test::PointAt(game, CellCentre(column), CellCentre(row));
    person.Wait(level_play::kNewPlayersReactionSeconds);
    editor_test::ButtonDown(kLeftButton);
    person.Wait(menu_person::kPressSeconds);
    editor_test::ButtonUp(kLeftButton);
    return person.See([&] { return Placed(game, column, row, type); }, what);
}

// Taps a key whose effect the editor does not draw, `times` times.
void Taps(menu_person::Person& person, int32_t key, int times)
{
    for (int tap = 0; tap < times; ++tap) {
        person.Press(key);
        person.Wait(kBetweenTaps);
    }
}

// A designer's first level: N on the title opens the editor; the wall editor switched on, a body
// and a row of walls placed with the mouse, F4 saves them as "room_test_group.ini", N goes on to the
// test room, which plays them: the body placed there, steered with D, moves.
// The title goes to the editor room as N goes down, and the editor room goes on to its test room in
// every step N is still held: a press of a person's length (an eighth of a second) on the title
// lands in the test room. That is checked first; the editor is then reached from the title again
// with N held for one step only, and the rest of the road is a person's.
TEST(PersonRoads, TheEditorsFirstLevelIsPlacedSavedAndPlayed)
{
    ExpectInGameChild(
        [](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            menu_person::Person person(game);
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            FrameTick_SetWaiting(true);
            const auto titleDrawn = [&] {
                CInstance* title = game.Find(obj::obj_title);
                return title && Cell_TextIs(Self_Cell(title, slot::currentScreen), "title");
            };
            if (!person.See(titleDrawn, "the title")) return;
            person.Press(kEditorKey);
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_level_editor_build),
                            "the room after N, held " + std::to_string(menu_person::kPressSeconds) + " s on the title");
            if (!game.EnterRoom(room::room_intro) || !person.See(titleDrawn, "the title again")) return;
            level_play::TapKey(game, kEditorKey);
            if (game.CurrentRoom() != room::room_level_editor)
                return game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_level_editor),
                                       "the room after N, held one step on the title");
            if (!person.See([&] { return game.Find(obj::obj_editor_controller) != nullptr; }, "the editor")) return;
            person.Press(kSwitchEditor);
            Taps(person, kNextType, kBodyType);
            if (!PlaceAt(person, kBodyColumn, kBodyRow, kBodyType, "the body placed")) return;
            Taps(person, kPreviousType, kBodyType - kWallType);
            for (int column : kWallColumns)
                if (!PlaceAt(person, column, kWallRow, kWallType, "the wall placed at column " + std::to_string(column))) return;
            const std::filesystem::path saved = LoadSave_MapSavePath("room_test_group.ini");
            person.Press(kSave);
            if (!person.See([&] { return std::filesystem::exists(saved); }, "F4's \"room_test_group.ini\"")) return;
            person.Press(kEditorKey);
            if (!level_play::WaitToLeave(game, room::room_level_editor, person.Frames(menu_person::kLookSeconds)))
                return game.Check(false, "N leaves the editor");
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_level_editor_build), "the editor's test room");
            CInstance* body = nullptr;
            if (!person.See([&] { return (body = game.Find(obj::obj_player)) != nullptr && level_play::WaitForActive(game, 0); },
                            "the placed body in the test room"))
                return;
            game.CheckNear(body->x, CellCentre(kBodyColumn), kCell, "the body's place in the test room");
            const double from = body->x;
            held_keys::HeldKeys keys(held_keys::kWasd);
            keys.Hold(game, {1, 0});
            person.Wait(kSteerSeconds);
            keys.Release(game);
            if (game.Find(obj::obj_player) != body) return game.Check(false, "the body lives on while it is steered");
            game.Check(body->x > from + kMovedFar,
                       "the body steered right moves (from " + std::to_string(from) + " to " + std::to_string(body->x) + ")");
            std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
        },
        {.drawsFrames = true});
}

}  // namespace
