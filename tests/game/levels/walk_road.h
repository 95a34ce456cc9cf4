#pragma once
// The road a new player walks through the game, for the walkthrough tests: from the title's new
// game (or a chapter's first room) room after room, each level won by the automatic player and
// left with Enter, each scene passed, the room after each win, the marks and the save checked.
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_child.h"
#include "game/levels/level_autoplayer.h"

class CInstance;

namespace walk_road {

std::string RoomName(CInstance* any, int32_t which);
// The save file's text, and the value of `key` in `section` of an INI text ("" when absent).
std::string SaveFileText();
std::string IniValue(const std::string& text, const std::string& section, const std::string& key);
double SecondsSince(std::chrono::steady_clock::time_point start);

// A failure for each threat of the level's play that reached the head's place within a person's
// reaction time of appearing (threat_watch.h).
void CheckFairToAPerson(game_test::GameChild& game, const std::string& level, const level_play::LevelRun& run);

// A fresh save whose save area holds the shipped levels (read into `levels`) and nothing else of
// earlier runs; the title room entered, the random numbers seeded (GS_WALK_SEED, else 1) from the
// title's start-up on. Returns any instance to call through (nullptr when the title failed).
CInstance* FreshGameWithShippedLevels(game_test::GameChild& game, std::map<int32_t, std::string>& levels);
// The same, played from here on at the room's pace: every frame waited for as the program waits for it.
CInstance* FreshGameAtTheRoomsPace(game_test::GameChild& game, std::map<int32_t, std::string>& levels);

class Road {
public:
    Road(game_test::GameChild& game, CInstance* any, std::map<int32_t, std::string> levels)
        : m_game(game), m_any(any), m_levels(std::move(levels))
    {
    }

    // From the title's new-game menu, item `item` (0 the tutorials, 2 the hard game), by keys.
    bool StartFromTitle(int item);

    // Plays on until the room `goal` is reached; false (with a failure) when the road stops.
    bool WalkTo(int32_t goal);

    // The save file holds the mark of every chapter level won on the road.
    void CheckSavedMarks();

    int levelsWon = 0;
    int framesInLevels = 0;
    int deaths = 0;
    std::string road;
    // Every room entered on the road, in order.
    std::vector<int32_t> roomsEntered;
    // Rooms without a level of their own that take longer than a scene may (a room to fight
    // through, a roll of credits): the frames each may take.
    std::map<int32_t, int> longScenes;
    // Levels the bodies cross at an enemy's pace (a seeker's circle carries the head from wall to
    // wall): the frames each may take.
    std::map<int32_t, int> longLevels;
    // Rooms the road leaves at their foot, as a player going on does, instead of winning their level.
    std::set<int32_t> leftDownwards;
    std::vector<std::pair<int, int>> marks;
    // The levels on the road teach (the tutorials): nothing that can hurt the head comes in layer 0,
    // which teaches the level's move.
    bool teachesFirst = false;
    // The automatic player's reaction time: it acts on the harm and the enemies as they were that
    // long ago (0: as they are).
    double reactionSeconds = 0;
    // The automatic player plays each level as a person (level_autoplayer.h's PlayLevel).
    bool asAPerson = false;

private:
    bool Fail(const std::string& what);

    bool PlayLevelRoom(int32_t here);

    // A room with no level of its own hands on by itself or with Enter. A level room (its level
    // controller switched on) that has no shipped level is named as a failure and gets the small
    // fixture level, so that the rest of the road is still walked.
    bool PassScene(int32_t here);

    std::string SmallFixtureForThisRoom();

    game_test::GameChild& m_game;
    CInstance* m_any;
    std::map<int32_t, int> m_visits;
    std::map<int32_t, std::string> m_levels;
};

// The road as a new player walks it: each level played as a person (level_autoplayer.h's
// PlayLevel), reacting half a second late.
Road PersonsRoad(game_test::GameChild& game, CInstance* any, const std::map<int32_t, std::string>& levels);

// Prints the road walked so far: its rooms, the levels won, the frames and the deaths.
void PrintRoad(const Road& road);

}  // namespace walk_road
