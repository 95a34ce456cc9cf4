#include "walk_road.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/random.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/builtin_spy.h"
#include "game/level_flow/level_road_kit.h"
#include "game/levels/level_autoplayer.h"
#include "runner/app/frame_tick.h"
#include "game/levels/prompt_keys.h"
#include "game/levels/shipped_levels.h"
#include "game/menus/menu_test_kit.h"
#include "io/save_area.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace walk_road {

namespace {

using game_test::CallNamed;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkDown = 40;
// What one level may take: half a minute of play (the player places the bodies, it does not travel).
constexpr int kFramesPerLevel = 30 * 60;
// A person, at the body's own speed, takes longer than the automatic player's glide.
constexpr int kPersonsFramesFactor = 4;
// A room that is no level (a scene, a select screen) must hand on within this many frames, with
// Enter pressed now and then.
constexpr int kFramesPerScene = 60 * 60;
constexpr int kRoomsOnTheRoad = 160;
// A won level's screen asks to go on within this many frames.
constexpr int kFramesToAsk = 10 * 60;
// Visits of one room on one walk (chapter 3's select screen is seen between its levels).
constexpr int kMostVisits = 12;
// Rooms whose win does not move on with Enter: they lead on by themselves.
const std::set<int32_t> kOwnEndings = {room::room_big, room::room_triangleprince, room::room_electricfence,
                                       room::room_electricfence_ngp, room::room_newage_level2};
const std::set<int32_t> kDrawnEndings = {room::room_electricfence, room::room_electricfence_ngp};

double Mark(int chapter, int level) { return Cell_ElementReal(Global_Cell(global::chap_room), Element2(chapter, level)); }

}  // namespace

std::string RoomName(CInstance* any, int32_t which)
{
    const std::string quoted = game_test::ValueText(CallNamed(any, "room_get_name", which).value);
    return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted;
}

std::string SaveFileText()
{
    std::ifstream file(LoadSave_MapSavePath("asyncsavegroup/gelshapesave.sav"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of `key` in `section` of an INI text, as written ("" when absent).
std::string IniValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fresh save whose save area holds the shipped levels and nothing else of earlier runs; the
// title room entered. Returns any instance to call through (nullptr when the title failed).
CInstance* FreshGameWithShippedLevels(GameChild& game, std::map<int32_t, std::string>& levels)
{
    level_road::RemoveSaveFile();
    // The game seeds its random numbers from the clock at start-up: the walk starts from a seed of
    // its own (GS_WALK_SEED, else 1; printed), so that a walk is the same every time. The title's
    // start-up seeds them, then draws the background circles that stay for the whole game (their
    // sizes, turns, drifts and shades): its randomize takes the walk's seed too.
    const char* seedText = std::getenv("GS_WALK_SEED");
    const double seed = seedText ? std::atof(seedText) : 1.0;
    CInstance* any = nullptr;
    {
        const world_kit::BuiltinSpy clockSeed({"randomize"}, [seed](const std::string&, const std::vector<double>&) {
            Random_SetSeed(int32_t(uint32_t(seed)));
            return seed;
        });
        any = menu_test::EnterIntroLoaded(game);
    }
    if (!any) return nullptr;
    CallNamed(any, "random_set_seed", seed);
    std::fprintf(stderr, "random seed %g\n", seed);
    levels = shipped_levels::Read(any);
    std::fprintf(stderr, "%zu shipped levels in %s\n", levels.size(), shipped_levels::Folder().c_str());
    game.Check(!levels.empty(), "shipped levels are found in " + shipped_levels::Folder());
    for (int32_t which = 0; CallNamed(any, "room_exists", which).True(); ++which) {
        const auto level = levels.find(which);
        level_road::WriteSaveFile(RoomName(any, which) + ".ini", level == levels.end() ? nullptr : &level->second);
    }
    return any;
}

CInstance* FreshGameAtTheRoomsPace(game_test::GameChild& game, std::map<int32_t, std::string>& levels)
{
    CInstance* any = FreshGameWithShippedLevels(game, levels);
    if (any) FrameTick_SetWaiting(true);
    return any;
}

Road PersonsRoad(game_test::GameChild& game, CInstance* any, const std::map<int32_t, std::string>& levels)
{
    Road road(game, any, levels);
    road.asAPerson = true;
    road.reactionSeconds = level_play::kNewPlayersReactionSeconds;
    return road;
}

void PrintRoad(const Road& road)
{
    std::fprintf(stderr, "the road: %s\n%d levels won in %d frames, %d deaths\n", road.road.c_str(), road.levelsWon, road.framesInLevels,
                 road.deaths);
}

bool Road::StartFromTitle(int item)
{
    if (m_game.CurrentRoom() != room::room_intro && !m_game.EnterRoom(room::room_intro))
        return Fail("the title room is entered");
    CInstance* title = m_game.Find(obj::obj_title);
    if (!title) return Fail("the title is there");
    CInstance* menu = Instance_FindById(int32_t(menu_test::Var(title, slot::newgame_select)));
    if (!menu) return Fail("the new-game menu is there");
    m_game.RunFrames(25);
    level_play::TapKey(m_game, kVkEnter);
    m_game.RunFrames(35);
    for (int down = 0; down < item; ++down) {
        level_play::TapKey(m_game, kVkDown);
        m_game.RunFrames(15);
    }
    if (menu_test::Var(menu, slot::current_pos) != double(item))
        return Fail("the new-game menu's item " + std::to_string(item) + " can be chosen (it is at " +
                    std::to_string(int(menu_test::Var(menu, slot::current_pos))) + ")");
    level_play::TapKey(m_game, kVkEnter);
    return level_play::WaitToLeave(m_game, room::room_intro, 240) || Fail("the new game leaves the title");
}

bool Road::WalkTo(int32_t goal)
{
    for (int rooms = 0; rooms < kRoomsOnTheRoad; ++rooms) {
        const int32_t here = m_game.CurrentRoom();
        road += (road.empty() ? "" : " > ") + RoomName(m_any, here);
        roomsEntered.push_back(here);
        if (here == goal) return true;
        if (++m_visits[here] > kMostVisits) return Fail("the road comes back to " + RoomName(m_any, here) + " again and again");
        if (leftDownwards.count(here)) {
            if (!level_play::LeaveDownwards(m_game, kFramesPerScene))
                return Fail(RoomName(m_any, here) + " is left at its foot within " + std::to_string(kFramesPerScene) + " frames");
            continue;
        }
        const bool ledOn = m_levels.count(here) ? PlayLevelRoom(here) : PassScene(here);
        if (!ledOn) return false;
    }
    return Fail("the road reaches room " + RoomName(m_any, goal) + " within " + std::to_string(kRoomsOnTheRoad) + " rooms");
}

void Road::CheckSavedMarks()
{
    const std::string save = SaveFileText();
    for (const auto& [chapter, level] : marks)
        m_game.CheckEqual(IniValue(save, "chapter" + std::to_string(chapter), "level " + std::to_string(level) + " complete"),
                          std::string("\"1.000000\""),
                          "the save: chapter " + std::to_string(chapter) + " level " + std::to_string(level) + " won");
}

void CheckFairToAPerson(GameChild& game, const std::string& level, const level_play::LevelRun& run)
{
    for (const std::string& unfair : run.unfair) game.Check(false, level + ": fair to a person: " + unfair);
}

bool Road::Fail(const std::string& what)
{
    m_game.Check(false, what);
    return false;
}

bool Road::PlayLevelRoom(int32_t here)
{
    const std::string name = RoomName(m_any, here);
    const int chapter = int(Global_Real(global::current_chapter));
    const int level = int(Global_Real(global::current_level));
    const auto started = std::chrono::steady_clock::now();
    const auto longer = longLevels.find(here);
    const int glidersBound = longer == longLevels.end() ? kFramesPerLevel : longer->second;
    const int bound = asAPerson ? glidersBound * kPersonsFramesFactor : glidersBound;
    const level_play::LevelRun run = level_play::PlayLevel(m_game, bound, reactionSeconds, asAPerson);
    framesInLevels += run.frames;
    deaths += run.deaths;
    road += " (" + std::to_string(run.frames) + " frames, " + std::to_string(int(SecondsSince(started) * 10) / 10.0).substr(0, 4) + " s" +
            (run.deaths ? ", " + std::to_string(run.deaths) + " deaths, the last with " + run.lastDeath : "") + ")";
    // A long walk shows where it is as it goes.
    std::fprintf(stderr, "the road: %s %s in %d frames\n", name.c_str(), run.completed ? "won" : "not won", run.frames);
    if (!run.completed)
        return Fail(name + " is won within " + std::to_string(bound) + " frames (" + std::to_string(run.deaths) +
                    " deaths" + (run.lastDeath.empty() ? "" : ", the last with " + run.lastDeath) + "; left: " + run.left + ")");
    CheckFairToAPerson(m_game, name, run);
    if (teachesFirst)
        m_game.Check(run.firstThreatLayer != 0, name + ": layer 0 teaches its move before anything can hurt the head");
    ++levelsWon;
    m_game.Check(!Error_Occurred(), name + ": no runtime error: " + Error_LastText());
    if (chapter >= 1 && chapter <= 5) marks.push_back({chapter, level});
    if (chapter >= 1 && chapter <= 5)
        m_game.CheckEqual(Mark(chapter, level), 1.0, name + ": the mark of chapter " + std::to_string(chapter) +
                                                         " level " + std::to_string(level));
    if (here == room::room_altogether)
        m_game.CheckEqual(Global_Real(global::chapter1_unlocked), 1.0, "room_altogether opens chapter 1");
    if (here == room::room_triangleprince)
        m_game.CheckEqual(Global_Real(global::chapter3_unlocked), 1.0, "room_triangleprince opens chapter 3");
    if (kOwnEndings.count(here)) {
        // The fade that leads on from the electric fences' wins runs in its GUI draw event.
        const auto drewBefore = GameState_Get().drawEnabled;
        if (kDrawnEndings.count(here)) GameState_Get().drawEnabled = 1;
        const bool ledOn = level_play::PlayOn(m_game, kFramesPerScene);
        GameState_Get().drawEnabled = drewBefore;
        return ledOn || Fail(name + ": its ending leads on from the room");
    }
    const bool chapterThree = int(Global_Real(global::current_chapter)) == 3;
    // A person goes on when the screen asks; the automatic player at once.
    if (asAPerson)
        m_game.Check(prompt_keys::ContinueWhenAsked(m_game, reactionSeconds, kFramesToAsk), name + ": the won level asks to go on");
    else
        level_play::TapKey(m_game, kVkEnter);
    // room_longg's win closes with a scene of its own in the room.
    if (!level_play::WaitToLeave(m_game, here, 120) && !level_play::PlayOn(m_game, kFramesPerScene))
        return Fail(name + ": Enter after the win leads on from the room");
    const int32_t next = m_game.CurrentRoom();
    if (!chapterThree && here != room::room_longg)
        m_game.CheckEqual(RoomName(m_any, next), RoomName(m_any, here + 1), name + ": the room after the win");
    return true;
}

bool Road::PassScene(int32_t here)
{
    m_game.RunFrames(20);
    if (m_game.CurrentRoom() == here && m_game.Find(obj::obj_level_controller) && !m_game.Find(obj::obj_player) &&
        Cell_TextIs(Global_Cell(global::gameState), "active")) {
        m_game.Check(false, RoomName(m_any, here) + " is a level room on the road with no shipped level");
        const std::string fixture = SmallFixtureForThisRoom();
        level_road::WriteSaveFile(RoomName(m_any, here) + ".ini", &fixture);
        m_levels[here] = fixture;
        if (CInstance* level = m_game.Find(obj::obj_level_controller)) Cell_Set(Self_Cell(level, slot::file), "blank");
        CallNamed(m_any, "room_restart");
        m_game.RunFrames(2);
        return PlayLevelRoom(here);
    }
    const auto longer = longScenes.find(here);
    const int bound = longer == longScenes.end() ? kFramesPerScene : longer->second;
    const auto started = std::chrono::steady_clock::now();
    const bool ledOn = level_play::PlayOn(m_game, bound);
    road += " (" + std::to_string(int(SecondsSince(started) * 10) / 10.0).substr(0, 4) + " s)";
    return ledOn ||
           Fail("the road goes on from " + RoomName(m_any, here) + " within " + std::to_string(bound) +
                " frames (a room without a shipped level)");
}

std::string Road::SmallFixtureForThisRoom()
{
    namespace var = game_variable;
    const CGameRoom* shown = Room_Current();
    if (!shown || !shown->viewsEnabled)
        return shipped_levels::SmallFixture(0, 0, Builtin_Real(m_any, var::room_width), Builtin_Real(m_any, var::room_height));
    return shipped_levels::SmallFixture(Builtin_Real(m_any, var::view_xview, Element(0)), Builtin_Real(m_any, var::view_yview, Element(0)),
                                        Builtin_Real(m_any, var::view_wview, Element(0)), Builtin_Real(m_any, var::view_hview, Element(0)));
}

}  // namespace walk_road
