// The game from a fresh save as a new player meets it: the new game from the title into the
// tutorials, every level on the road finished by the automatic player reacting as late as a person,
// Enter after each win, the room reached after each win and the marks checked; no tutorial brings
// anything that can hurt in layer 0, and no threat reaches the body's place of the moment it
// appears within a person's reaction time. And every shipped level entered straight
// away: it starts without an error, has walls to paint and a body to steer, does not kill the body
// standing still where it starts and has every wall inside the room and apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/walk_road.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/threat_watch.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;
namespace obj = game_object;

// The body's half size: the head's square is a cell.
constexpr double kBodyHalf = 16.0;

// "" when the body at the start lies inside view 0 and clear of the level timer's box, which the
// level controller's GUI draws at a tenth of the window from its top-left corner (the window shows
// view 0, so the box covers the same share of the view); else where it lies.
std::string BodyOutOfTheFirstViewOrUnderTheTimer(CInstance* any, CInstance* body)
{
    const auto view = [&](const GameLinkName& variable) { return Builtin_Real(any, variable, Element(0)); };
    const double vx = view(game_variable::view_xview), vy = view(game_variable::view_yview);
    const double vw = view(game_variable::view_wview), vh = view(game_variable::view_hview);
    const std::string at = "the body at " + std::to_string(int(body->x)) + "," + std::to_string(int(body->y)) +
                           ", view 0 at " + std::to_string(int(vx)) + "," + std::to_string(int(vy)) + " " +
                           std::to_string(int(vw)) + " x " + std::to_string(int(vh));
    if (body->x - kBodyHalf < vx || body->x + kBodyHalf > vx + vw || body->y - kBodyHalf < vy ||
        body->y + kBodyHalf > vy + vh)
        return at + ": outside the first view";
    const double width = Global_Real(global::game_window_width), height = Global_Real(global::game_window_height);
    CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, instance_slot::font_22));
    const double boxRight = (width * 0.1 + CallNamed(any, "string_width", "2000").Real() + 50) / width * vw + vx;
    const double boxTop = (height * 0.1 - 20) / height * vh + vy, boxBottom = (height * 0.1 + 20) / height * vh + vy;
    if (body->x - kBodyHalf < boxRight && body->y + kBodyHalf > boxTop && body->y - kBodyHalf < boxBottom)
        return at + ": under the timer's box";
    return "";
}

// The frames a level runs before its body and walls are looked at.
constexpr int kFramesBeforeTheLook = 5;

// Each shipped level entered straight away.
void EnterEveryLevel(GameChild& game, CInstance* any, const std::map<int32_t, std::string>& levels)
{
    for (const auto& [which, text] : levels) {
        const std::string name = RoomName(any, which);
        ErrorVariables_Clear();
        Cell_Set(Global_Cell(global::gameState), "pause");
        if (!game.EnterRoom(which)) {
            game.Check(false, name + " is entered");
            continue;
        }
        if (!level_play::WaitForActive(game, 120)) {
            game.Check(false, name + ": gameState \"active\" is reached");
            continue;
        }
        // The body stands where it starts for the time a person takes to see what the level brings.
        const int stillFrames = int(level_play::kSecondsToReactToAThreat * Builtin_Real(any, game_variable::room_speed));
        level_play::ThreatWatch watch(game);
        const auto run = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                game.RunFrames(1);
                watch.Frame();
            }
        };
        run(kFramesBeforeTheLook);
        game.Check(level_play::WallsToPaint(game) > 0, name + ": a wall to paint");
        game.Check(game.Find(obj::obj_player) != nullptr, name + ": a body to steer");
        if (CInstance* body = game.Find(obj::obj_player)) {
            const std::string misplacedBody = BodyOutOfTheFirstViewOrUnderTheTimer(any, body);
            game.Check(misplacedBody.empty(), name + ": " + misplacedBody);
        }
        const std::string misplaced = level_play::MisplacedWall(game);
        game.Check(misplaced.empty(), name + ": " + misplaced);
        run(stillFrames - kFramesBeforeTheLook);
        game.Check(Cell_TextIs(Global_Cell(global::gameState), "active") && game.Find(obj::obj_player),
                   name + ": the body standing still lives through its first " + std::to_string(stillFrames) + " frames");
        for (const std::string& unfair : watch.Unfair()) game.Check(false, name + ": fair to a person: " + unfair);
        game.Check(!Error_Occurred(), name + ": no runtime error: " + Error_LastText());
    }
}

// The road as far as the automatic player plays it today: from the title's new game through the
// ten tutorials (room_altogether's win opens chapter 1) to chapter 1's first room, room_art.
constexpr int32_t kRoadEnd = room::room_art;

TEST(Walkthrough, FromAFreshSaveTheTutorialsAreWonInOrderAndOpenChapterOne)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        game.CheckEqual(Global_Real(global::chapter1_unlocked), 0.0, "a fresh save: chapter 1 closed");
        Road road(game, any, levels);
        road.teachesFirst = true;
        // It reacts as late as a person does: no tutorial needs quicker timing.
        road.reactionSeconds = level_play::kPersonsReactionSeconds;
        if (road.StartFromTitle(0)) {
            game.CheckEqual(game.CurrentRoom(), int32_t(room::room_paint_walls_tut), "the new game's first room");
            road.WalkTo(kRoadEnd);
        }
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(game.CurrentRoom(), kRoadEnd, "the road's last room");
        game.CheckEqual(Global_Real(global::chapter1_unlocked), 1.0, "chapter 1 open after the tutorials");
        // Entering a level room asks for the save, which is written within a few frames.
        game.RunFrames(10);
        game.CheckEqual(IniValue(SaveFileText(), "chapter unlocked", "1"), std::string("\"1.000000\""), "the save: chapter 1 open");
        road.CheckSavedMarks();
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

TEST(Walkthrough, EveryShippedLevelStartsFairly)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        EnterEveryLevel(game, any, levels);
        std::fprintf(stderr, "entering every level took %.1f s\n", SecondsSince(start));
    });
}

// Two levels no walk wins: room_trapped1 lies on no road (no room's code goes to it, and the room
// before it in the room order is the credits menu), and the chapter 3 walk leaves room_art3 at its
// foot, the way its story goes on. Each is entered straight away and won, and its win leads on
// without an error.
TEST(Walkthrough, TheLevelsNoWalkWinsAreWonWhenEntered)
{
    ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (const int32_t which : {int32_t(room::room_trapped1), int32_t(room::room_art3)}) {
            const std::string name = RoomName(any, which);
            ErrorVariables_Clear();
            if (!game.EnterRoom(which)) {
                game.Check(false, name + " is entered");
                continue;
            }
            const level_play::LevelRun run = level_play::PlayLevel(game, 1800);
            game.Check(run.completed, name + " is won within 1,800 frames (left: " + run.left + ")");
            game.CheckEqual(run.deaths, 0, name + ": no death (last: " + run.lastDeath + ")");
            CheckFairToAPerson(game, name, run);
            game.Check(level_play::PlayOn(game, 1200), name + ": the win leads on");
            game.Check(game.CurrentRoom() != which, name + ": another room after the win");
            game.Check(!Error_Occurred(), name + ": no runtime error: " + Error_LastText());
        }
    });
}

}  // namespace
