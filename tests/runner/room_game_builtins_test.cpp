// The room and game built-ins: pending room changes, the room order queries, the transition
// stubs, sleep, the save and load built-ins' hand-over, and the pixel-row helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/timing.h"
#include "game_builtins_test_support.h"
#include "runner/rooms/game_save_service.h"
#include "runner/rooms/game_save.h"
#include "runner/builtins/pixel_rows.h"
#include "runner/builtins/room_game_builtins.h"
#include "runner/rooms/rooms_state.h"
#include "runner_test_support.h"

using game_builtins_test::GameWorld;
using game_builtins_test::Real;
using room_test::RoomRecord;
using runner_test::ConsoleCapture;

namespace {

// Twenty rooms in the order 0..19.
class RoomGameBuiltins : public ::testing::Test {
protected:
    void SetUp() override { BeginWorld(); }
    // The world of a new pass (the one before ends first): a fatal error ends the game, and only a
    // new pass shows and records errors again.
    void BeginWorld()
    {
        world.reset();
        world.emplace();
        std::vector<int32_t> order;
        for (int32_t i = 0; i < 20; ++i)
            order.push_back(i);
        // A failed ASSERT_TRUE returns from BeginWorld alone. Called from SetUp, gtest then skips
        // the test body; called from inside a test, the caller runs on with the failure recorded.
        ASSERT_TRUE(world->LoadRooms(std::vector<RoomRecord>(20), order));
        // Because the order is 0..19, an index and its room number are the same here, and room 5
        // has a neighbour on both sides: 4 and 6.
        RoomsState_Get().currentRoomIndex = 5;
    }
    static void Call(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        GameWorld::Call(name, nullptr, nullptr, arguments);
    }

    // Optional, so that one test can end its world and build a new one as often as it needs.
    std::optional<GameWorld> world;
};

TEST_F(RoomGameBuiltins, RoomChangesOnlySetThePendingRoomTheLastOneWinning)
{
    struct Case {
        const char* name;
        double argument;   // NaN: none
        int32_t current;
        int32_t pending;
        const char* fatal;
    };
    const double none = __builtin_nan("");
    // Rooms and requests to end or restart share one pending field: a value from 0 up is a room,
    // -100 is what game_end leaves and -200 what game_restart leaves. room_restart asks for the
    // current room, 5, again.
    const std::vector<Case> cases = {
        {"room_goto", 7, 5, 7, nullptr},
        {"room_goto", 999, 5, -400, "Unexisting room number: 999"},
        {"room_goto_next", none, 5, 6, nullptr},
        {"room_goto_next", none, 19, -400, "Moving to next room after the last room."},
        {"room_goto_previous", none, 5, 4, nullptr},
        {"room_goto_previous", none, 0, -400, "Moving to previous room before the first room."},
        {"room_restart", none, 5, 5, nullptr},
        {"game_end", none, 5, -100, nullptr},
        {"game_restart", none, 5, -200, nullptr},
    };
    for (const Case& c : cases) {
        BeginWorld();   // a pass for each case: a refused change ends the game
        ConsoleCapture console;
        // A known start for every case, so that the value checked below comes from this call and
        // not from the case before.
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        // Any value but 0 would do: the check below can then see that a room change clears it.
        GameState_Get().transitionKind = 4;
        // Must follow BeginWorld, which puts the current room back to 5.
        RoomsState_Get().currentRoomIndex = c.current;
        // NaN is the one value unequal to itself, so this is false just for the cases without an
        // argument.
        if (c.argument == c.argument)
            Call(c.name, {Real(c.argument)});
        else
            Call(c.name, {});
        EXPECT_EQ(GameState_Get().pendingRoomChange, c.pending) << c.name;
        // Checked both ways: a refused change must end the game, and an accepted one must not.
        EXPECT_EQ(ErrorState_Get().endedByError, c.fatal != nullptr) << c.name;
        if (c.fatal != nullptr) {
            EXPECT_TRUE(console.Contains(c.fatal)) << c.name;
        }
        // Leaves out the refused changes and the end and restart requests, whose pending values
        // are negative.
        if (c.pending >= 0) {
            EXPECT_EQ(GameState_Get().transitionKind, 0) << c.name;
        }
    }
    BeginWorld();
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    Call("game_end", {});
    Call("room_goto", {Real(2)});
    EXPECT_EQ(GameState_Get().pendingRoomChange, 2);
    game_end_typed();
    EXPECT_EQ(GameState_Get().pendingRoomChange, -100);
    // The next room counts from the current room, not from the pending one: 3 gives 4, whatever
    // was asked for before.
    RoomsState_Get().currentRoomIndex = 3;
    room_goto_next_typed();
    EXPECT_EQ(GameState_Get().pendingRoomChange, 4);
}

TEST_F(RoomGameBuiltins, NeighboursInTheOrderAndTheTransitionStubs)
{
    struct Case {
        const char* name;
        double room;
        double expected;
    };
    // The ends of the order and numbers outside it (25, -5) get -1 as an answer, where
    // room_goto_next from room 19 is a fatal error.
    const std::vector<Case> cases = {
        {"room_next", 5, 6}, {"room_next", 19, -1}, {"room_next", 25, -1},
        {"room_previous", 5, 4}, {"room_previous", 0, -1}, {"room_previous", -5, -1},
        {"transition_exists", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameWorld::CallReal(c.name, nullptr, nullptr, {Real(c.room)}), c.expected) << c.name << " " << c.room;
    EXPECT_EQ(GameWorld::CallReal("transition_define", nullptr, nullptr, {Real(1), Real(2)}), -1.0);
}

// The sleep's plan: the time asked for, measured on a clock the coarse wait advances.
struct FakeClock {
    // In microseconds. Static, because the functions handed to TestSleep_Install have no object to
    // keep it in.
    static inline int64_t now = 0;
    static inline std::vector<int64_t> waits;
    static int64_t Now() { return now; }
    static void Wait(int64_t ms)
    {
        waits.push_back(ms);
        // Milliseconds to microseconds: a wait of 20 moves the clock by 20000.
        now += ms * 1000;
    }
    // Each pump costs one millisecond, so a loop that only pumps still sees time pass and can end.
    static void Pump() { now += 1000; }
};

TEST_F(RoomGameBuiltins, SleepBlocksAtMostThreeSecondsAndNotAtAllForNothing)
{
    struct Case {
        double milliseconds;
        int64_t slept;   // microseconds
    };
    // 5000 ms meets the limit of 3000000 microseconds. 2147484 ms makes 2147484000, which as a
    // signed 32-bit number is -2147483296; 4294968 ms makes 4294968000, less 2^32 is 704.
    const std::vector<Case> cases = {
        {5000, 3000000}, {20, 20000}, {0, 0}, {-1, 0},
        // The microseconds are a 32-bit product: past 2^31 it turns negative (no sleep), and
        // 4294968 ms wraps round to 704 microseconds.
        {2147484, 0}, {3000000, 0}, {4294968, 704},
    };
    for (const Case& c : cases) {
        TestSleep_Install(FakeClock::Now, FakeClock::Wait, FakeClock::Pump);
        // Starting from 0 makes the clock's reading after the call the time slept.
        FakeClock::now = 0;
        Call("sleep", {Real(c.milliseconds)});
        // Taken out before the checks, so that the fake clock doesn't reach later tests.
        TestSleep_Install(nullptr, nullptr, nullptr);
        EXPECT_GE(FakeClock::now, c.slept) << c.milliseconds;
        // The sleep may overshoot by less than 2 ms, as the pump moves in whole milliseconds: a
        // sleep of 704 can end at 1000.
        EXPECT_LT(FakeClock::now, c.slept + 2000) << c.milliseconds;
    }
}

// Writes down each request as text in one list, so a single comparison checks the names, the
// arguments and the order of the calls.
class SaveCalls final : public GameSaveService {
public:
    // A null name is recorded as "(none)", since a std::string can't be made from a null pointer.
    void SaveToFile(const char* name) override { calls.push_back(std::string("save ") + (name ? name : "(none)")); }
    bool SaveToBuffer(int32_t buffer) override
    {
        calls.push_back("save buffer " + std::to_string(buffer));
        return true;
    }
    void QueueLoadFile(const char* name) override { calls.push_back(std::string("load ") + (name ? name : "(none)")); }
    void ApplyQueuedLoad() override {}
    bool QueueLoadBuffer(int32_t buffer) override
    {
        calls.push_back("load buffer " + std::to_string(buffer));
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(RoomGameBuiltins, SaveAndLoadHandTheirArgumentsToTheSaveModule)
{
    value_test::Held name("slot1.sav");
    SaveCalls save;
    GameSave.Install(&save);
    Call("game_save", {*name});
    Call("game_load", {*name});
    Call("game_save_buffer", {Real(3)});
    // The fraction is dropped: 4.7 arrives as buffer 4, where rounding would give 5.
    Call("game_load_buffer", {Real(4.7)});
    // The runner's own service goes back before `save` is destroyed at the end of the test, or the
    // installed pointer would outlive its object.
    GameSave.Install(&GameSave_Runner());
    EXPECT_EQ(save.calls,
              (std::vector<std::string>{"save slot1.sav", "load slot1.sav", "save buffer 3", "load buffer 4"}));
}

// Without a save module every request is refused, and the console says why.
TEST_F(RoomGameBuiltins, WithoutASaveModuleEachRequestReportsItsRefusal)
{
    GameSave.Install(nullptr);   // no save module
    value_test::Held name("slot1.sav");
    struct Case {
        const char* builtin;
        ScriptValue argument;
        const char* printed;   // null: nothing printed
    };
    const std::vector<Case> cases = {
        {"game_save", *name, "WARNING: Game save failed, slot1.sav not written: saved games are not available\n"},
        {"game_load", *name, "WARNING: Game load failed, slot1.sav not read: saved games are not available\n"},
        {"game_load_buffer", Real(4), "WARNING: No buffer available for 4\n"},
        {"game_save_buffer", Real(4), nullptr},   // a missing buffer gets nothing written, silently
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the text holds this call's output alone.
        ConsoleCapture console;
        Call(c.builtin, {c.argument});
        // Compares the whole output, so an extra line fails too; a null expectation stands for no
        // output.
        EXPECT_EQ(console.Text(), c.printed ? c.printed : "") << c.builtin;
    }
    ConsoleCapture console;
    // With null installed, GameSave() still gives a service to call, and that one reports the
    // refusals.
    GameSave().QueueLoadFile(nullptr);
    EXPECT_EQ(console.Text(), "WARNING: Game load failed, null filename passed\n");
    GameSave.Install(&GameSave_Runner());
}

TEST(PixelRows, SetOpaqueAndSwapRedBlueTouchEveryPixelAndAnswerTheEnd)
{
    // Three by two pixels of four bytes each. All 24 values differ, so a byte moved to the wrong
    // place shows.
    std::vector<uint8_t> pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    // Swaps the first and third byte of each pixel, 1 2 3 4 becoming 3 2 1 4; SetOpaque then turns
    // the fourth into 255.
    EXPECT_EQ(Pixels_SwapRedBlue(pixels.data(), 3, 2), pixels.data() + 24);
    EXPECT_EQ(Pixels_SetOpaque(pixels.data(), 3, 2), pixels.data() + 24);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{3,  2,  1,  255, 7,  6,  5,  255, 11, 10, 9,  255,
                                            15, 14, 13, 255, 19, 18, 17, 255, 23, 22, 21, 255}));
    // A negative width or a height of zero covers no pixels, so the end returned is the start.
    EXPECT_EQ(Pixels_SetOpaque(pixels.data(), -3, 2), pixels.data());
    EXPECT_EQ(Pixels_SwapRedBlue(pixels.data(), 3, 0), pixels.data());
}

}  // namespace
