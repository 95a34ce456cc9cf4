// The motion, path and step actions and the instance, sprite and room actions, as scripts call
// them, on an instance of the test world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_test_support.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "runner/builtins/action_builtins.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/rooms_state.h"

using action_test::ActionBuiltinsTest;
using event_test::Object;
using event_test::On;

namespace {

TEST_F(ActionBuiltinsTest, MoveChoosesOnlyAmongTheCellsMarkedOne)
{
    // The text holds nine cells, row by row from the bottom left: index 1 is bottom middle, 4 the
    // centre and 8 top right. The centre sets the speed to 0, whatever speed is passed.
    Call("action_move", {Text("000010000"), R(4)});   // the centre alone stops
    EXPECT_EQ(self->speed, 0.0f);
    EXPECT_EQ(self->direction, 0.0f);

    // Values other than 0, so that leaving the instance alone can be told from stopping it.
    self->speed = 3.0f;
    self->direction = 90.0f;
    Call("action_move", {Text("000000000"), R(7)});   // no cell: nothing, not even the speed
    EXPECT_EQ(self->speed, 3.0f);
    EXPECT_EQ(self->direction, 90.0f);

    Call("action_move", {Text("000000001"), R(5)});   // top right
    EXPECT_EQ(self->direction, 45.0f);
    EXPECT_EQ(self->speed, 5.0f);
    // The flag affects the speed, 5 + 2 = 7, but not the direction, which becomes 270 and not 45 +
    // 270.
    SetRelative(true);
    Call("action_move", {Text("010000000"), R(2)});   // bottom middle, speed added
    EXPECT_EQ(self->direction, 270.0f);
    EXPECT_EQ(self->speed, 7.0f);
    EXPECT_EQ(Error_LastText(), "");

    // Four characters are not nine cells, so the text is reported as a wrong argument.
    Call("action_move", {Text("0100"), R(2)});
    EXPECT_NE(Error_LastText().find("Wrong argument to action_move()."), std::string::npos);
}

// Directions that are no text are the string getter's error, which ends the game; the instance
// does not move.
TEST_F(ActionBuiltinsTest, MoveDirectionsOfAnotherKindAreTheStringGettersFatalError)
{
    // Static so that the lambda needs no capture and can be passed as a plain function pointer. It
    // is cleared because a static keeps its content if the test runs again in the same process.
    static std::vector<int> exits;
    exits.clear();
    // Records the exit code instead of ending the process, so the test can go on after the fatal
    // error. It is taken out right after the call, ahead of the checks.
    TestProcessExit_Install([](int code) { exits.push_back(code); });
    self->speed = 3.0f;
    Call("action_move", {R(5), R(2)});
    TestProcessExit_Install(nullptr);
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_NE(Error_LastText().find("action_move argument 1 incorrect type"), std::string::npos) << Error_LastText();
    EXPECT_EQ(self->speed, 3.0f);
}

TEST_F(ActionBuiltinsTest, PositionsAndSpeedsAreOffsetsWhileTheFlagIsSet)
{
    self->x = 30.0f;
    self->y = 40.0f;
    SetRelative(true);
    // 30 + 10 = 40 for x, while y stays at 40 + 0. The two start values differ, so mixed-up axes
    // would show.
    Call("action_move_to", {R(10), R(0)});
    EXPECT_EQ(self->x, 40.0f);
    EXPECT_EQ(self->y, 40.0f);
    Call("action_set_motion", {R(90), R(2)});   // a resting instance starts upwards
    // y grows downwards, so direction 90 at speed 2 is a vspeed of -2. The other part is compared
    // with a tolerance because the cosine of 90 degrees does not come out as an exact 0.
    EXPECT_FLOAT_EQ(self->vspeed, -2.0f);
    EXPECT_NEAR(self->hspeed, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(self->speed, 2.0f);
    Call("action_set_hspeed", {R(3)});
    EXPECT_NEAR(self->hspeed, 3.0f, 1e-6);
    Call("action_set_friction", {R(0.5)});
    Call("action_set_friction", {R(0.25)});
    // 0.5 and 0.25 add up exactly in binary, so an exact comparison holds.
    EXPECT_EQ(self->friction, 0.75f);
    Call("action_set_gravity", {R(270), R(1)});
    // The instance starts with a gravity direction of 270, and 270 + 270 = 540 is not brought back
    // below 360.
    EXPECT_EQ(self->gravityDirection, 540.0f);   // stored directly, added as told
    SetRelative(false);
    Call("action_move_to", {R(10), R(0)});
    EXPECT_EQ(self->x, 10.0f);
    Call("action_set_gravity", {R(90), R(0.5)});
    EXPECT_EQ(self->gravityDirection, 90.0f);
    EXPECT_EQ(self->gravity, 0.5f);
    // With the flag clear the motion replaces the old one: nothing of the hspeed of 3 and vspeed
    // of -2 from above remains, and direction 180 at speed 4 gives -4.
    Call("action_set_motion", {R(180), R(4)});
    EXPECT_EQ(self->direction, 180.0f);
    EXPECT_FLOAT_EQ(self->hspeed, -4.0f);
    Call("action_reverse_xdir", {});
    EXPECT_FLOAT_EQ(self->hspeed, 4.0f);
    // Turning hspeed round also works out the direction afresh, from 180 to 0.
    EXPECT_FLOAT_EQ(self->direction, 0.0f);

    self->xStart = 1.0f;
    self->yStart = 2.0f;
    Call("action_move_start", {});
    EXPECT_EQ(self->x, 1.0f);
    EXPECT_EQ(self->y, 2.0f);
}

TEST_F(ActionBuiltinsTest, WrapTakesOnlyItsThreeDirections)
{
    // Width and height differ, so wrapping by the wrong one would give another result.
    world.room.width = 100;
    world.room.height = 80;
    self->x = -5.0f;
    self->y = -5.0f;
    self->hspeed = -1.0f;
    self->vspeed = -1.0f;
    // 5 is not one of the directions, so the instance stays outside the room.
    Call("action_wrap", {R(5)});
    EXPECT_EQ(self->x, -5.0f);
    // 0 wraps horizontally alone: -5 + 100 = 95, and y keeps its -5 until direction 1 brings it to
    // -5 + 80 = 75.
    Call("action_wrap", {R(0)});
    EXPECT_EQ(self->x, 95.0f);
    EXPECT_EQ(self->y, -5.0f);
    Call("action_wrap", {R(1)});
    EXPECT_EQ(self->y, 75.0f);
}

TEST_F(ActionBuiltinsTest, PathPositionIsClampedAndSpeedAdded)
{
    self->pathPosition = 0.5f;
    SetRelative(true);
    // 0.5 + 0.75 = 1.25 is cut to 1. The later absolute -3 is cut to 0, so both ends of the range
    // are covered.
    Call("action_path_position", {R(0.75)});
    EXPECT_EQ(self->pathPosition, 1.0f);
    self->pathSpeed = 2.0f;
    Call("action_path_speed", {R(1.5)});
    EXPECT_EQ(self->pathSpeed, 3.5f);
    SetRelative(false);
    Call("action_path_position", {R(-3)});
    EXPECT_EQ(self->pathPosition, 0.0f);
    // Any index other than -1 would do here: ending the path is seen by the index going to -1.
    self->pathIndex = 4;
    Call("action_path_end", {});
    EXPECT_EQ(self->pathIndex, -1);
}

TEST_F(ActionBuiltinsTest, SpriteTransformMirrorsAfterScalingAndSpriteSetKeepsANegativeSubimage)
{
    // The last argument chooses the mirroring: 3 turns both signs, 2 the vertical one and 4
    // neither. Scales are set afresh in each call, so signs from an earlier call do not build up.
    Call("action_sprite_transform", {R(2), R(3), R(45), R(3)});
    EXPECT_EQ(self->imageXScale, -2.0f);
    EXPECT_EQ(self->imageYScale, -3.0f);
    EXPECT_EQ(self->imageAngle, 45.0f);
    Call("action_sprite_transform", {R(2), R(3), R(0), R(4)});   // no mirror
    EXPECT_EQ(self->imageXScale, 2.0f);
    EXPECT_EQ(self->imageYScale, 3.0f);
    Call("action_sprite_transform", {R(2), R(3), R(0), R(2)});
    EXPECT_EQ(self->imageXScale, 2.0f);
    EXPECT_EQ(self->imageYScale, -3.0f);

    self->imageIndex = 1.0f;
    // The negative subimage keeps image_index at 1, but the speed beside it is still taken.
    Call("action_sprite_set", {R(-1), R(-1), R(0.5)});
    EXPECT_EQ(self->imageIndex, 1.0f);
    EXPECT_EQ(self->imageSpeed, 0.5f);
    EXPECT_EQ(self->spriteIndex, -1);

    Call("action_set_sprite", {R(-1), R(0)});   // a scale of 0 leaves the scales
    EXPECT_EQ(self->imageXScale, 2.0f);
    // One scale serves both axes and replaces the -3 left by the transform, sign included.
    Call("action_set_sprite", {R(-1), R(1.5)});
    EXPECT_EQ(self->imageXScale, 1.5f);
    EXPECT_EQ(self->imageYScale, 1.5f);
}

// A second object whose create event records what it sees.
class ActionCreationTest : public ActionBuiltinsTest {
protected:
    // Replaces the base set-up without calling it, because the world is loaded with other objects.
    // The watcher and its counters are therefore not in use, and score, lives and health are not
    // set here; the base TearDown still applies.
    void SetUp() override
    {
        Code_Function_FreeAll();
        Action_RegisterBuiltins();
        auto caller = Object("caller");
        auto made = Object("made");
        // Copies speed and direction at the moment the event runs, which is how the tests tell
        // motion set before the event from motion set after it.
        On(made, EventType::Create, 0, world.Bind([this](CInstance* instance, CInstance*) {
               seenSpeed = instance->speed;
               seenDirection = instance->direction;
               ++created;
           }));
        ASSERT_TRUE(world.Load({caller, made}));
        // Objects are numbered in load order, so this is the caller, object 0, and the created
        // object is 1. Its create event has not run yet.
        self = world.Make(0, 50.0f, 60.0f);
        ErrorVariables_Clear();
    }
    // Values the tests do not set, so an event that did not run cannot pass for one that saw 0.
    float seenSpeed = -1.0f;
    float seenDirection = -1.0f;
    int created = 0;
};

TEST_F(ActionCreationTest, CreationIsRelativeToTheCallerAndMotionComesBeforeTheCreateEvent)
{
    SetRelative(true);
    // Placed relative to the caller at 50, 60: x is 50 + 5 = 55 and y is 60 - 10 = 50. Speed 3 and
    // direction 90 follow the position.
    Call("action_create_object_motion", {R(1), R(5), R(-10), R(3), R(90)});
    EXPECT_EQ(created, 1);
    EXPECT_EQ(seenSpeed, 3.0f);
    EXPECT_EQ(seenDirection, 90.0f);
    // The caller is in the same list, so the walk goes on until it meets an instance of object 1.
    CInstance* made = world.room.activeInstances.first;
    while (made != nullptr && made->objectIndex != 1) made = made->next;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 55.0f);
    EXPECT_EQ(made->y, 50.0f);
    EXPECT_TRUE(made->createEventPerformed);

    SetRelative(false);
    Call("action_create_object", {R(1), R(5), R(6)});
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Error_LastText(), "");
    Call("action_create_object", {R(9), R(5), R(6)});
    EXPECT_NE(Error_LastText().find("Creating instance for non-existing object: 9"), std::string::npos);
    ErrorVariables_Clear();

    // The choice is made among the listed objects that exist. With none left nothing is created,
    // and unlike the plain create this is not reported.
    Call("action_create_object_random", {R(7), R(8), R(-1), R(12), R(0), R(0)});   // none exists
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Error_LastText(), "");
    // With a single candidate the random choice has one outcome, so the count can be checked
    // exactly.
    Call("action_create_object_random", {R(7), R(1), R(-1), R(12), R(0), R(0)});   // only object 1
    EXPECT_EQ(created, 3);
}

TEST_F(ActionCreationTest, TheCountAndPlaceTestsAskTheRoom)
{
    // The set-up makes no instance of object 1, so these two are the whole count that the cases
    // compare with.
    Call("action_create_object", {R(1), R(0), R(0)});
    Call("action_create_object", {R(1), R(0), R(0)});
    struct Case {
        double number, operation, expected;
    };
    // With a count of 2, operation 0 asks whether it equals the number, 1 whether it is less and 2
    // whether it is greater. Operation 7 is treated as 0, so {2, 7, 1} holds.
    const Case cases[] = {{2, 0, 1}, {3, 0, 0}, {3, 1, 1}, {2, 1, 0}, {1, 2, 1}, {2, 2, 0}, {2, 7, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Real("action_if_number", {R(1), R(c.number), R(c.operation)}), c.expected) << c.number << " " << c.operation;

    // Without sprites nothing meets anything: empty in both readings, no collision in either.
    EXPECT_EQ(Real("action_if_empty", {R(0), R(0), R(0)}), 1.0);
    EXPECT_EQ(Real("action_if_empty", {R(0), R(0), R(1)}), 1.0);
    EXPECT_EQ(Real("action_if_collision", {R(0), R(0), R(0)}), 0.0);
    EXPECT_EQ(Real("action_if_collision", {R(0), R(0), R(1)}), 0.0);
    // Two instances of object 1 stand at 0, 0, yet the answer is 0: without a sprite the position
    // alone is not a meeting.
    EXPECT_EQ(Real("action_if_object", {R(1), R(0), R(0)}), 0.0);
}

TEST_F(ActionCreationTest, KillObjectRunsTheDestroyOfTheCallerOnce)
{
    Call("action_kill_object", {});
    // The instance is marked, not freed at once, so it can still be read here.
    EXPECT_TRUE(self->markedForDestruction);
    EXPECT_TRUE(self->destroyEventPerformed);
    // Called directly because the helper passes self, and this case needs a null caller.
    action_kill_object_typed(nullptr);   // no caller: nothing
}

TEST_F(ActionBuiltinsTest, TheRelativeFlagIsTheLowByteGivenToItsSetter)
{
    SV_ArgumentRelative(1);
    EXPECT_EQ(ObjectsState_Get().actionRelative, 1);
    // 0x100 is not 0, but its low byte is, so the flag ends up clear.
    SV_ArgumentRelative(0x100);
    EXPECT_EQ(ObjectsState_Get().actionRelative, 0);
    // A real becomes a whole number first: 0.7 gives 1 and 0.3 gives 0, so not every value above 0
    // sets the flag.
    Call("action_set_relative", {R(0.7)});
    EXPECT_EQ(ObjectsState_Get().actionRelative, 1);
    Call("action_set_relative", {R(0.3)});
    EXPECT_EQ(ObjectsState_Get().actionRelative, 0);
}

TEST_F(ActionBuiltinsTest, RoomActionsSetThePendingChange)
{
    Call("action_end_game", {});
    // The request is stored as a negative code for later, and the restart below simply overwrites
    // it with its own.
    EXPECT_EQ(GameState_Get().pendingRoomChange, -100);
    Call("action_restart_game", {});
    EXPECT_EQ(GameState_Get().pendingRoomChange, -200);
}

}  // namespace
