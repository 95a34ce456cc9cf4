// The next-level rule of chapter 3: its table of destinations, the examples of its rule, the bonus
// route from room_big_what, and data that breaks the count rule or leaves the table.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"
#include "core/pending_room_change.h"
#include "runner/rooms/rooms_state.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace var = game_variable;

// Expected wherever the search finds no level to play: candidates 10 and -1, and flags with
// nothing left to pick, all end here with current_level unchanged.
constexpr int32_t kSelectRoom = 53;
// The same room as kRooms[8], as kRooster is kRooms[9]. Running the rule in this room is what
// selects the bonus route.
constexpr int32_t kBigWhat = 63;
constexpr int32_t kRooster = 64;
constexpr int32_t kOpera = 123;
// Rooms of indices 0 to 9.
constexpr int32_t kRooms[] = {54, 55, 56, 57, 58, 59, 60, 61, 63, 64};

// One run of the rule: flags to room are its inputs, destination and currentLevel its expected
// results. Rows are filled by position, so swapping two number fields still compiles.
struct Case {
    const char* what;
    const char* flags;   // row 3 of chap_room, index 0 first ("" for no row at all)
    // Set apart from the flags, so a row can make the two disagree, such as a count of 2 with ten
    // flags set.
    double completed;
    // Written to current_level before the run, as the index the search starts from. With
    // "1100000001" and candidate 9, index 9 is beaten, the search wraps past 0 and 1, and 2 is the
    // result.
    double candidate;
    double dmg;
    int32_t room;        // the room the rule runs in
    int32_t destination;
    // The destination's index in kRooms, or the untouched candidate when the destination is
    // kSelectRoom.
    double currentLevel; // after the run
};

void SetFlags(const char* flags)
{
    ScriptValue& rooms = Global_Cell(global::chap_room);
    // Replaces the previous case's array with a plain number. Without this, the "no flag row" case
    // would still see the ten zeros set by the case before it.
    Cell_Set(rooms, 0.0);
    for (int index = 0; flags[index]; ++index) Cell_SetElement(rooms, Element2(3, index), flags[index] == '1' ? 1.0 : 0.0);
}

// Calls the rule directly and reads the room change it requests, with no frame run in between, so
// the cases can follow one another in the same game.
void RunCase(GameChild& game, CInstance* runner, const Case& row)
{
    SetFlags(row.flags);
    SetGlobal(global::softgame_chapter3_levels_complete, row.completed);
    SetGlobal(global::chap3_max_levels, 10);
    SetGlobal(global::current_level, row.candidate);
    SetGlobal(global::dmg, row.dmg);
    RoomsState& rooms = RoomsState_Get();
    const int32_t room = rooms.currentRoomIndex;
    // The room is faked only for the call, so the rule takes its room-dependent branches without
    // the game going there.
    rooms.currentRoomIndex = row.room;
    game.CheckEqual(Builtin_Real(runner, var::room), double(row.room), std::string(row.what) + ": the room the rule sees");
    ScriptValue result = ScriptValue::MakeUndefined();
    ksl_Script_chapter3_next_level(runner, runner, result, 0, nullptr);
    rooms.currentRoomIndex = room;
    game.CheckEqual(double(GameState_Get().pendingRoomChange), double(row.destination), std::string(row.what) + ": the destination");
    game.CheckEqual(Global_Real(global::current_level), row.currentLevel, std::string(row.what) + ": current_level");
    // Drops the request so that it is neither carried out by a later frame nor mistaken for the
    // next case's result.
    GameState_Get().pendingRoomChange = kRoomChangeNone;
}

TEST(ChapterThreeNextLevel, TheRuleTableItsExamplesAndDataOutsideTheCountRule)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        CInstance* runner = title;
        // It is outside kRooms and differs from kOpera, so these rows show the rule without a
        // room's special route.
        const int32_t other = 21;   // a room that is none of the tests'
        // Index 9 is not treated like the others: candidate 7 with 7 and 8 beaten goes to 0
        // although 9 is unbeaten, while candidate 8 with 8 beaten goes to 9.
        const Case cases[] = {
            // The table's rows.
            {"beaten, few, forward", "1110000000", 3, 2, 1, other, kRooms[3], 3},
            {"beaten, few, from the last index", "1100000001", 3, 9, 1, other, kRooms[2], 2},
            {"beaten, all", "1111111111", 10, 4, 1, other, kRooms[4], 4},
            {"beaten, all but one, big what", "1111111110", 9, 8, 1, kBigWhat, kSelectRoom, 8},
            {"beaten, all but one, other room", "1111111011", 9, 8, 1, other, kRooms[8], 8},
            {"unbeaten, few", "1000000000", 1, 1, 1, other, kRooms[1], 1},
            {"unbeaten, few, last index", "1101000000", 3, 9, 1, other, kRooms[2], 2},
            {"unbeaten, many, big what", "1111111110", 9, 9, 1, kBigWhat, kSelectRoom, 9},
            {"unbeaten, many, other room", "1111111110", 9, 9, 1, other, kRooms[9], 9},
            // The Part's examples.
            {"index 0 finished", "1000000000", 1, 1, -1, kRooms[0], kRooms[1], 1},
            {"5 finished, 6 and 7 beaten", "0000011100", 3, 6, 1, kRooms[5], kRooms[8], 8},
            {"6 finished, 7 and 8 beaten", "0000001110", 3, 7, 1, kRooms[6], kRooms[0], 0},
            {"7 finished, 8 beaten, rooster not", "0000000110", 2, 8, 1, kRooms[7], kRooster, 9},
            {"big what without a death", "0000000010", 1, 9, 0, kBigWhat, kRooster, 9},
            {"big what, a death, rooster unbeaten", "1011111110", 8, 9, 1, kBigWhat, kRooms[1], 1},
            {"big what, a death, 0 to 8 beaten", "1111111110", 9, 9, -1, kBigWhat, kSelectRoom, 9},
            {"big what, all beaten", "1111111111", 10, 9, 1, kBigWhat, kRooster, 9},
            {"all beaten, index 3 finished", "1111111111", 10, 4, 1, kRooms[3], kRooms[4], 4},
            {"from the cut scene, no death", "1111111110", 9, 9, 0, kOpera, kRooster, 9},
            {"from the cut scene, a death", "1111111110", 9, 9, 1, kOpera, kRooster, 9},
            // Leaving the table: candidate 8 with 8 and 9 beaten steps past 9 and wraps to 0.
            {"8 and 9 beaten, candidate 8", "0000000011", 2, 8, 1, other, kRooms[0], 0},
            // Data that breaks the count rule: no unbeaten index to find.
            {"count below the flags, forward", "1111111111", 2, 3, 1, other, kSelectRoom, 3},
            {"count below the flags, from start", "1111111111", 2, 9, 1, other, kSelectRoom, 9},
            {"count below the flags, unbeaten last", "1111111110", 2, 9, 1, other, kSelectRoom, 9},
            // A candidate outside the table, and a save without the flag row.
            {"candidate 10", "1111111111", 10, 10, 1, other, kSelectRoom, 10},
            {"candidate -1", "0000000000", 0, -1, 1, other, kSelectRoom, -1},
            {"no flag row", "", 1, 1, 1, other, kRooms[1], 1},
            {"short flag row", "111", 3, 3, 1, other, kRooms[3], 3},
        };
        for (const Case& row : cases) RunCase(game, runner, row);
        game.CheckEqual(ElementOf(runner, slot::level, 9), double(kRooster), "the running instance keeps the table");
        // Holds because RunCase restores the room index and clears each request.
        game.CheckEqual(game.CurrentRoom(), 1, "no room change was carried out");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
