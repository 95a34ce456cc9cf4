/*
 * Tests the instance commands and the room commands through the state they leave behind. The
 * instance tests load two objects whose create and destroy handlers append to vectors in the
 * fixture, so one comparison checks which events ran, in which order and for which instance. The
 * room tests set the current room by hand, run one command and read the pending room change,
 * because a command only records a request there. Errors come in two strengths: a missing object
 * or sprite is reported and the game goes on, while an impossible room move ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/builtin_variables.h"
#include "core/game_state.h"
#include "core/counted_array.h"
#include "room_test_support.h"
#include "runner/objects/game_object.h"
#include "runner/instances/motion_commands.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/rooms/room_commands.h"
#include "runner/rooms/rooms_state.h"
#include "runner_test_support.h"

using event_test::Object;
using event_test::On;
using room_test::RoomRecord;
using room_test::RoomWorld;
using runner_test::ConsoleCapture;

namespace {

// One event of one instance, as the test handlers record it.
struct Ran {
    int32_t type;
    int32_t id;
    // Lets EXPECT_EQ compare whole vectors of events, order included.
    bool operator==(const Ran&) const = default;
};

// Objects 0 "plain" and 1 "other", each with a create and a destroy event that are recorded.
class InstanceCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto plain = Object("plain");
        auto other = Object("other");
        // The loop goes through pointers so that the events land in the two records themselves.
        // Load must come after it, since it is handed the finished records.
        for (auto* record : {&plain, &other}) {
            On(*record, EventType::Create, 0, Recorder(EventType::Create));
            On(*record, EventType::Destroy, 0, Recorder(EventType::Destroy));
        }
        ASSERT_TRUE(world.Load({plain, other}));
    }

    // Returns the value from Bind that On takes as the event's handler. The handler captures the
    // fixture, so it may only run while the fixture lives.
    int32_t Recorder(int32_t type)
    {
        return world.Bind([this, type](CInstance* self, CInstance*) {
            ran.push_back({type, self->id});
            createdFlagSeen.push_back(self->createEventPerformed);
        });
    }

    RoomWorld world;
    std::vector<Ran> ran;
    // Runs parallel to `ran`, but holds the flag as it stood during the event. Clearing `ran` does
    // not clear this one.
    std::vector<bool> createdFlagSeen;
};

// The handler must still see the flag as false, and the caller must find it true, which pins the
// order: event first, flag second.
TEST_F(InstanceCommands, CreatingRunsTheCreateEventThenSetsTheCreatedFlag)
{
    CInstance* made = Command_CreateInstance(1, 12.0f, 34.0f);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, made->id}}));
    EXPECT_EQ(createdFlagSeen, (std::vector<bool>{false}));
    EXPECT_TRUE(made->createEventPerformed);
    EXPECT_EQ(made->objectIndex, 1);
    EXPECT_EQ(made->x, 12.0f);
    EXPECT_EQ(Instance_FindById(made->id), made);
    EXPECT_EQ(world.room.activeInstances.first, made);

    // Depth -50 puts the new instance at the front of the active list, ahead of the one made
    // before it.
    CInstance* deep = Command_CreateInstanceDepth(0, 0.0f, 0.0f, -50.0f);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->depth, -50.0f);
    EXPECT_EQ(world.room.activeInstances.first, deep);
}

TEST_F(InstanceCommands, CreatingAMissingObjectIsReportedAndMakesNothing)
{
    // Has to exist before the commands run, or their messages would not be captured.
    ConsoleCapture console;
    EXPECT_EQ(Command_CreateInstance(7, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(Command_CreateInstanceDepth(-2, 0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_TRUE(console.Contains("Creating instance for non-existing object: 7"));
    EXPECT_TRUE(console.Contains("Creating instance for non-existing object: -2"));
    EXPECT_EQ(world.room.activeInstances.count, 0);
    EXPECT_TRUE(ran.empty());
    // A missing object is not fatal: no error end is recorded and no room change is requested,
    // unlike the failing room moves further down.
    EXPECT_FALSE(ErrorState_Get().endedByError);
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeNone);
}

TEST_F(InstanceCommands, DestroyingTwiceRunsTheDestroyEventOnce)
{
    CInstance* made = Command_CreateInstance(0, 0.0f, 0.0f);
    // Drops the create event, so that the comparison below sees only what destroying ran.
    ran.clear();
    Command_DestroyInstance(made);
    Command_DestroyInstance(made);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Destroy, made->id}}));
    EXPECT_TRUE(made->markedForDestruction);
    EXPECT_EQ(Command_DestroyedCount(), 1);
    EXPECT_EQ(world.room.activeInstances.count, 1);   // until the removal pass
}

TEST_F(InstanceCommands, ChangingRunsTheOldDestroyAndTheNewCreateEventWhenAsked)
{
    struct Case {
        const char* what;
        bool performEvents;
        // Preset into destroyEventPerformed, to show that a destroy event that has already run is
        // not run again by the change.
        bool destroyedBefore;
        int32_t into;
        std::vector<int32_t> eventTypes;
        int32_t objectAfter;
    };
    // With events, a change from object 0 to 1 gives Destroy, then Create. Changing object 0 into
    // 0 gives no events even though they were asked for.
    const std::vector<Case> cases = {
        {"with events", true, false, 1, {EventType::Destroy, EventType::Create}, 1},
        {"destroy event already run", true, true, 1, {EventType::Create}, 1},
        {"without events", false, false, 1, {}, 1},
        {"into its own object", true, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        CInstance* made = Command_CreateInstance(0, 0.0f, 0.0f);
        made->destroyEventPerformed = c.destroyedBefore;
        ran.clear();
        Command_ChangeInstance(made, c.into, c.performEvents);
        std::vector<int32_t> types;
        for (const Ran& event : ran)
            types.push_back(event.type);
        EXPECT_EQ(types, c.eventTypes) << c.what;
        EXPECT_EQ(made->objectIndex, c.objectAfter) << c.what;
        // Running the destroy event as part of a change must not mark the instance itself for
        // removal.
        EXPECT_FALSE(made->markedForDestruction) << c.what;
    }
}

TEST_F(InstanceCommands, ChangingIntoAMissingObjectOrSettingAMissingSpriteIsReported)
{
    ConsoleCapture console;
    CInstance* made = Command_CreateInstance(0, 0.0f, 0.0f);
    ran.clear();
    Command_ChangeInstance(made, 9, true);
    EXPECT_TRUE(console.Contains("Asking to change into non-existing object: 9"));
    EXPECT_EQ(made->objectIndex, 0);
    EXPECT_TRUE(ran.empty());

    Command_SetSprite(made, 4);
    EXPECT_TRUE(console.Contains("Setting instance to non-existing sprite: 4"));
    // The rejected index 4 leaves the sprite at -1, the value it had before. Index 2 exists in
    // this world and is taken.
    EXPECT_EQ(made->spriteIndex, -1);
    Command_SetSprite(made, 2);
    EXPECT_EQ(made->spriteIndex, 2);
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

// --- Room changes ---

struct RoomMove {
    const char* what;
    // A room index, not a position in the room order.
    int32_t current;
    void (*command)();
    int32_t pending;              // the pending change afterwards
    const char* message;          // the fatal error, or null
};

// Command_GotoRoom takes an argument, so these wrappers give it the plain signature the table
// needs.
void GotoNine() { Command_GotoRoom(9); }
void GotoZero() { Command_GotoRoom(0); }

TEST(RoomCommands, MovesAlongTheRoomOrderAndRefusesToLeaveIt)
{
    // Room order 2, 0, 1: room 2 is the first, room 1 the last.
    const std::vector<RoomMove> moves = {
        {"next from the middle", 0, Command_GotoNextRoom, 1, nullptr},
        {"previous from the middle", 0, Command_GotoPreviousRoom, 2, nullptr},
        {"next from the first", 2, Command_GotoNextRoom, 0, nullptr},
        {"goto", 1, GotoZero, 0, nullptr},
        {"restart", 0, Command_RestartRoom, 0, nullptr},
        {"end the game", 0, Command_EndGame, -100, nullptr},
        {"restart the game", 0, Command_RestartGame, -200, nullptr},
        {"next from the last", 1, Command_GotoNextRoom, -400, "Moving to next room after the last room."},
        {"previous from the first", 2, Command_GotoPreviousRoom, -400,
         "Moving to previous room before the first room."},
        {"goto a missing room", 0, GotoNine, -400, "Unexisting room number: 9"},
        {"restart without a room", 5, Command_RestartRoom, -400, "Unexisting room number: 5"},
    };
    for (const RoomMove& move : moves) {
        RoomWorld world;
        ConsoleCapture console;
        ASSERT_TRUE(world.LoadRooms({RoomRecord{}, RoomRecord{}, RoomRecord{}}, {2, 0, 1}));
        RoomsState_Get().currentRoomIndex = move.current;
        // Any value but 0 would do: it makes the reset checked at the end of the loop visible.
        GameState_Get().transitionKind = 3;
        move.command();
        EXPECT_EQ(GameState_Get().pendingRoomChange, move.pending) << move.what;
        if (move.message != nullptr) {
            EXPECT_TRUE(console.Contains(move.message)) << move.what;
            EXPECT_NE(Error_LastText().find("FATAL"), std::string::npos) << move.what;
            EXPECT_TRUE(ErrorState_Get().endedByError) << move.what;
        } else {
            EXPECT_FALSE(Error_Occurred()) << move.what;
            EXPECT_FALSE(ErrorState_Get().endedByError) << move.what;
        }
        // Only a pending value of 0 or more names a room; the negative ones are special requests,
        // for which the transition is not checked.
        if (move.pending >= 0) {
            EXPECT_EQ(GameState_Get().transitionKind, 0) << move.what;
        }
    }
}

// Reading gives the current index 1 as a real. Writing 0 goes the same way as a goto command and
// shows up as a pending change.
TEST(RoomCommands, TheRoomVariableReadsTheIndexAndItsSetterAsksForTheRoom)
{
    RoomWorld world;
    ASSERT_TRUE(world.LoadRooms({RoomRecord{}, RoomRecord{}}, {0, 1}));
    RoomsState_Get().currentRoomIndex = 1;
    // Fills the table that the lookup by name searches, so it must precede Find; FreeAll at the
    // end releases it.
    BuiltinVariables_Init();
    const BuiltinVariable* row = BuiltinVariable_Row(BuiltinVariable_Find("room"));
    ASSERT_NE(row, nullptr);
    ScriptValue read = ScriptValue::MakeUndefined();
    ASSERT_TRUE(row->getter(nullptr, NoArrayIndex, &read));
    EXPECT_EQ(read.real, 1.0);
    const ScriptValue written = ScriptValue::MakeReal(0);
    ASSERT_TRUE(row->setter(nullptr, NoArrayIndex, &written));
    EXPECT_EQ(GameState_Get().pendingRoomChange, 0);
    BuiltinVariable_FreeAll();
}

}  // namespace
