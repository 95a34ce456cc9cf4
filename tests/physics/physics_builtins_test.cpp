// The physics built-ins as scripts call them: units at the boundary, targets, results and the
// messages of failed checks.
#include "../runner/builtin_call_test_support.h"
#include "core/error_variables.h"
#include "physics_test_support.h"
#include "runner/app/builtin_registrars.h"

namespace {

using namespace physics_test;
using builtin_test::CallByName;
using builtin_test::Reals;

// Runs the physics built-ins by name, as a script would, and checks three things: the real they
// answer, the text they report and the state they leave in the Box2D objects behind them. SetUp
// loads three objects, so index 0 is ball, 1 is box and 2 is empty, but makes no world; a test
// makes its own with physics_world_create or MakeWorld before it binds anything. Each Call clears
// the error text first, so Reported and Says speak of the latest call alone. Tests that need a
// room without a world take the pointer out of the room for a while and put it back at the end.
class PhysicsBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKSLFunctions();
        ASSERT_TRUE(room.world.Load({Object("ball"), Object("box"), Object("empty")}));
    }
    // Arguments all travel as reals, ids and indexes included, which is why callers cast ids to
    // double. The result starts at -12345 and a result that is not a real is turned into -99999,
    // so neither case can pass for the -1, 0 or 1 the tests expect.
    double Call(const char* name, std::initializer_list<double> values, CInstance* self = nullptr,
                CInstance* other = nullptr)
    {
        ErrorVariables_Clear();
        std::vector<ScriptValue> args = Reals(values);
        ScriptValue result;
        result.SetReal(-12345.0);
        CallByName(result, name, self, other, args);
        const double value = result.Is(ValueKind::Real) ? result.real : -99999.0;
        // The number has been copied out by now, so the result can let go of whatever it holds.
        result.Release();
        return value;
    }
    std::string Reported() const { return Error_LastText(); }
    // Looks for a part of the text, so a message still matches when the built-in puts its own name
    // in front of it.
    bool Says(const char* message) const { return Reported().find(message) != std::string::npos; }

    // Builds a ball through the built-ins themselves, so the radius is in pixels: 5 at a scale of
    // 0.1 gives 0.5 m. The room needs a world before this is called. The instance is of object 0,
    // so a call that targets object 0 reaches every ball made here.
    CInstance* BoundBall(float x, float y, float radius = 5.0f, float density = 1.0f)
    {
        const double fixture = Call("physics_fixture_create", {});
        Call("physics_fixture_set_circle_shape", {fixture, radius});
        Call("physics_fixture_set_density", {fixture, density});
        CInstance* instance = room.Make(0, x, y);
        // Target -1 is the self passed along with the call. The answer is the index of the new
        // fixture, 0 for the first one on a body.
        EXPECT_EQ(Call("physics_fixture_bind", {fixture, -1}, instance), 0.0);
        return instance;
    }

    PhysicsRoom room;
};

TEST_F(PhysicsBuiltinsTest, WorldCreateMakesAWorldOrRescalesTheOneThereIs)
{
    // The speed is set before the world is made because creation takes it over as the world's
    // updateSpeed; the second create below picks up 20 in the same way.
    room.world.room.speed = 40;
    Call("physics_world_create", {0.1});
    ASSERT_NE(room.world.room.physicsWorld, nullptr);
    CPhysicsWorld* world = room.world.room.physicsWorld;
    EXPECT_FLOAT_EQ(world->scale, 0.1f);
    EXPECT_EQ(world->updateSpeed, 40);
    // Gravity starts at 10 along positive y, which is down the screen.
    EXPECT_EQ(world->Engine().GetGravity(), b2Vec2(0.0f, 10.0f));
    CInstance* ball = BoundBall(100, 100);
    // A gravity unlike the default shows that the second create leaves it alone: (1, 2) has to
    // survive, along with the ball's body, while scale and updateSpeed change.
    Call("physics_world_gravity", {1, 2});
    room.world.room.speed = 20;
    Call("physics_world_create", {0.5});
    EXPECT_EQ(room.world.room.physicsWorld, world);
    EXPECT_FLOAT_EQ(world->scale, 0.5f);
    EXPECT_EQ(world->updateSpeed, 20);
    EXPECT_EQ(world->Engine().GetGravity(), b2Vec2(1.0f, 2.0f));
    EXPECT_NE(ball->physicsBody, nullptr);
    Call("physics_world_update_iterations", {3});
    EXPECT_EQ(world->iterations, 3);
    Call("physics_pause_enable", {1});
    EXPECT_TRUE(world->paused);
}

TEST_F(PhysicsBuiltinsTest, WorldRowsReportAMissingRoomOrWorld)
{
    // With room false there is no current room; with room true there is one, but it has no world.
    // No row has a self instance, and fixture 0 has not been created, so the last two rows fail on
    // the fixture and on the instance rather than on the missing world.
    struct Case {
        const char* name;
        bool room;
        const char* message;
    } cases[] = {
        {"physics_world_gravity", false, "No room is available to create a physics world for"},
        {"physics_world_gravity", true, "The current room does not have a physics world representation"},
        {"physics_world_update_speed", true, "The current room does not have a physics world representation"},
        {"physics_world_create", false, "No room is available to create a physics world for"},
        {"physics_pause_enable", true,
         "physics_pause_enable() The current room does not have a physics world representation"},
        {"physics_fixture_bind", true, "The physics fixture does not exist"},
        {"physics_apply_force", true, "The instance does not have an associated physics representation"},
    };
    for (const Case& c : cases) {
        GameState_SetCurrentRoom(c.room ? &room.world.room : nullptr);
        Call(c.name, {0, 0, 0, 0});
        EXPECT_TRUE(Says(c.message)) << c.name << ": " << Reported();
        // The failed checks report their text but do not end the game.
        EXPECT_FALSE(ErrorState_Get().endedByError) << c.name;
    }
    // Makes the room current again whatever the last row asked for, so that rows can be added or
    // moved freely.
    GameState_SetCurrentRoom(&room.world.room);
}

TEST_F(PhysicsBuiltinsTest, FixtureRowsStoreWhatTheyAreGiven)
{
    room.MakeWorld(0.1f);
    const int32_t id = static_cast<int32_t>(Call("physics_fixture_create", {}));
    // The reference is to the stored fixture itself, so what later calls write by id can be read
    // here directly.
    CPhysicsFixture& fixture = *PhysicsFixture_Find(id);
    // The group ends up as a signed 16-bit number: 65537 is 65536 + 1, and the low 16 bits leave
    // 1. The -1 below fits and stays as it is.
    Call("physics_fixture_set_collision_group", {static_cast<double>(id), 65537});
    EXPECT_EQ(fixture.def.filter.groupIndex, 1);
    Call("physics_fixture_set_collision_group", {static_cast<double>(id), -1});
    EXPECT_EQ(fixture.def.filter.groupIndex, -1);
    Call("physics_fixture_set_kinematic", {static_cast<double>(id)});
    EXPECT_TRUE(fixture.kinematic);
    Call("physics_fixture_set_box_shape", {static_cast<double>(id), 20, 10});
    const auto* box = static_cast<const b2PolygonShape*>(fixture.Shape());
    // The box takes half sizes in pixels, so 20 and 10 become 2 m and 1 m at a scale of 0.1. Box2D
    // lists the corners of a box from (-x, -y) onwards, which makes vertex 2 the one with both
    // signs positive.
    EXPECT_FLOAT_EQ(box->m_vertices[2].x, 2.0f);
    EXPECT_FLOAT_EQ(box->m_vertices[2].y, 1.0f);
    // Box2D keeps a box as a polygon too, yet a fixture that was given a box shape refuses further
    // points.
    Call("physics_fixture_add_point", {static_cast<double>(id), 1, 1});
    EXPECT_TRUE(Says("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points"));
    // Deleting an id that names no fixture is silent. The error of the call before is gone
    // already, because Call clears it.
    Call("physics_fixture_delete", {999});
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(PhysicsBuiltinsTest, BindVisitsItsTargetsAndAnswersTheLastIndex)
{
    room.MakeWorld(0.1f);
    const double fixture = Call("physics_fixture_create", {});
    Call("physics_fixture_set_circle_shape", {fixture, 5});
    // No instance at all: -1 without a message.
    EXPECT_EQ(Call("physics_fixture_bind", {fixture, -3}), -1.0);
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(Call("physics_fixture_bind", {fixture, 77}), -1.0);
    EXPECT_FALSE(Error_Occurred());
    CInstance* first = room.Make(0, 10, 10);
    CInstance* second = room.Make(0, 50, 10);
    CInstance* gone = room.Make(0, 90, 10);
    // An instance marked for destruction is passed over by the object target and by -3, so it
    // still has no body after both calls.
    gone->markedForDestruction = true;
    EXPECT_EQ(Call("physics_fixture_bind", {fixture, 0}), 0.0);
    // The call before gave first and second their fixture 0, so this one adds a second fixture to
    // each and the last index is 1.
    EXPECT_EQ(Call("physics_fixture_bind", {fixture, -3}), 1.0);
    EXPECT_NE(first->physicsBody, nullptr);
    EXPECT_NE(second->physicsBody, nullptr);
    EXPECT_EQ(gone->physicsBody, nullptr);
    EXPECT_EQ(Call("physics_fixture_bind", {fixture, 999999}), -1.0);
    EXPECT_TRUE(Says("  is not valid."));
    // By id the instance is bound whatever its flags.
    EXPECT_EQ(Call("physics_fixture_bind_ext", {fixture, static_cast<double>(gone->id), 0, 20}), 0.0);
    // The offset (0, 20) pixels lies below the body origin: (90, 10 - 20) x 0.1.
    EXPECT_NEAR(BodyOf(gone).GetPosition().x, 9.0f, 1e-5);
    EXPECT_NEAR(BodyOf(gone).GetPosition().y, -1.0f, 1e-5);
}

TEST_F(PhysicsBuiltinsTest, RemoveFixtureAnswersPerTargetAndMaterialsPerIndex)
{
    room.MakeWorld(0.1f);
    CInstance* ball = BoundBall(100, 100);
    CInstance* bare = room.Make(2, 10, 10);
    // An instance without a body gives -1 here without a message, while the friction query further
    // down reports the same situation.
    EXPECT_EQ(Call("physics_remove_fixture", {2, 0}), -1.0);
    EXPECT_FALSE(Error_Occurred());
    // 0.2 is the friction a fixture has when none was set. An index past the last fixture answers
    // 0, so 0 may mean a missing fixture as well as no friction.
    EXPECT_FLOAT_EQ(Call("physics_get_friction", {0}, ball), 0.2);
    EXPECT_EQ(Call("physics_get_friction", {5}, ball), 0.0);
    EXPECT_EQ(Call("physics_get_friction", {0}, bare), -1.0);
    EXPECT_TRUE(Says("The instance does not have an associated physics representation"));
    EXPECT_EQ(Call("physics_set_density", {5, 3}, ball), 0.0);
    EXPECT_EQ(Call("physics_set_density", {0, 3}, ball), 0.0);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetFixtureList()->GetDensity(), 3.0f);
    // Box2D does not update the mass when a fixture's density changes, so this fails if the
    // built-in does not ask for a recalculation. The radius is 0.5 m, the area pi x 0.25 and the
    // density 3, about 2.356 in all.
    EXPECT_NEAR(BodyOf(ball).GetMass(), 3.0 * kPi * 0.25, 1e-4);
    EXPECT_EQ(Call("physics_remove_fixture", {-1, 0}, ball), 1.0);
    // The body outlives its last fixture: a second removal answers 0 for nothing removed, not the
    // -1 of an instance without a body.
    EXPECT_EQ(Call("physics_remove_fixture", {-1, 0}, ball), 0.0);
}

TEST_F(PhysicsBuiltinsTest, ForcesTakePixelPointsAndTorqueNeedsNoWorld)
{
    room.MakeWorld(0.1f);
    // Without gravity the impulses are the sole source of motion, so the velocities can be
    // compared with plain numbers.
    Call("physics_world_gravity", {0, 0});
    CInstance* ball = BoundBall(100, 100);
    Call("physics_apply_impulse", {100, 100, 2, 0}, ball);
    // The pixel point (100, 100) is the body's centre (10, 10) in metres, so the impulse gives
    // speed and no spin. The mass is pi x 0.25, about 0.785, and 2 / 0.785 is about 2.55 m/s.
    EXPECT_NEAR(BodyOf(ball).GetLinearVelocity().x, 2.0 / BodyOf(ball).GetMass(), 1e-4);
    EXPECT_NEAR(BodyOf(ball).GetAngularVelocity(), 0.0, 1e-6);
    // Off the centre (a pixel point 10 below it) the impulse turns the body too.
    Call("physics_apply_impulse", {100, 110, 2, 0}, ball);
    // The lever is (0, 1) m and the impulse (2, 0), so the turn is 0 x 0 - 1 x 2 = -2, hence the
    // negative sign.
    EXPECT_LT(BodyOf(ball).GetAngularVelocity(), 0.0f);

    room.world.room.physicsWorld->paused = true;
    CPhysicsWorld* world = room.world.room.physicsWorld;
    // The body lives on while the room no longer points to its world. The angular impulse then has
    // to report the missing world and leave the spin untouched.
    room.world.room.physicsWorld = nullptr;
    const float spin = BodyOf(ball).GetAngularVelocity();
    Call("physics_apply_angular_impulse", {1}, ball);
    EXPECT_TRUE(Says("The current room does not have a physics world representation"));
    EXPECT_FLOAT_EQ(BodyOf(ball).GetAngularVelocity(), spin);
    room.world.room.physicsWorld = world;
}

// The body is looked at first: without one nothing is drawn and nothing reported, whether the
// room has a world or not; a body in a room without a world reports the missing world.
TEST_F(PhysicsBuiltinsTest, DrawDebugLooksForTheBodyBeforeTheWorld)
{
    CInstance* plain = room.Make(2, 10, 10);
    Call("physics_draw_debug", {}, plain);
    EXPECT_EQ(Reported(), "") << "no world, no body";
    room.MakeWorld(0.1f);
    Call("physics_draw_debug", {}, plain);
    EXPECT_EQ(Reported(), "") << "a world, no body";
    CInstance* ball = BoundBall(100, 100);
    CPhysicsWorld* world = room.world.room.physicsWorld;
    // The ball keeps its body, so the call gets past the first check and comes to the missing
    // world.
    room.world.room.physicsWorld = nullptr;
    Call("physics_draw_debug", {}, ball);
    EXPECT_TRUE(Says("The current room does not have a physics world representation")) << Reported();
    room.world.room.physicsWorld = world;
}

TEST_F(PhysicsBuiltinsTest, TestOverlapPlacesSelfAtThePointAndAngleGiven)
{
    room.MakeWorld(0.1f);
    CInstance* self = BoundBall(100, 100);
    CInstance* target = BoundBall(300, 100);
    // Both radii are 5 pixels, so the balls overlap when their centres are less than 10 apart.
    // From (100, 100) the target is 200 away; from (295, 100) it is 5 away.
    EXPECT_EQ(Call("physics_test_overlap", {100, 100, 0, static_cast<double>(target->id)}, self), 0.0);
    EXPECT_EQ(Call("physics_test_overlap", {295, 100, 0, static_cast<double>(target->id)}, self), 1.0);
    // Here the target is object index 0 instead of an instance id, and the angle makes no
    // difference to a circle.
    EXPECT_EQ(Call("physics_test_overlap", {295, 100, 90, 0}, self), 1.0);
    EXPECT_EQ(Call("physics_test_overlap", {295, 100, 0, 999999}, self), 0.0);
    EXPECT_TRUE(Says("physics_test_overlap:   is not valid."));
    // The place given to the test is not kept: self is still at 100 x 0.1 = 10 on both axes,
    // compared exactly.
    EXPECT_EQ(BodyOf(self).GetPosition(), b2Vec2(10.0f, 10.0f));
}

TEST_F(PhysicsBuiltinsTest, JointRowsResolveTheirInstancesAndReportInOrder)
{
    room.MakeWorld(0.1f);
    CInstance* a = BoundBall(100, 100);
    CInstance* b = BoundBall(200, 100);
    CInstance* bare = room.Make(2, 0, 0);
    // Neither id exists, and the message names the first of the two.
    EXPECT_EQ(Call("physics_joint_distance_create", {777777, 888888, 0, 0, 0, 0, 0}), -1.0);
    EXPECT_TRUE(Says("Unable to find instance: 777777"));
    EXPECT_EQ(Call("physics_joint_rope_create", {-1, static_cast<double>(bare->id), 0, 0, 0, 0, 10, 0}, a), -1.0);
    EXPECT_TRUE(Says("physics_rope_distance_create: An instance does not have an associated physics representation"));

    // -1 stands for self and -2 for other, so the joint ties a to b at the point halfway between
    // them.
    const double revolute = Call("physics_joint_revolute_create",
                                 {-1, -2, 150, 100, -45, 45, 1, 0, 0, 0, 0}, a, b);
    ASSERT_GT(revolute, 0.0);
    const auto* joint = static_cast<b2RevoluteJoint*>(PhysicsJoint_Find(static_cast<int32_t>(revolute))->joint);
    // Scripts give degrees and the joint holds radians: 45 x pi / 180 is about 0.785398. Values
    // read and set through code 20 are turned back the same way, so a script sees 45 and then 30.
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), -0.7853981852531433f);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), 0.7853981852531433f);
    EXPECT_NEAR(Call("physics_joint_get_value", {revolute, 20}), 45.0, 1e-4);
    Call("physics_joint_set_value", {revolute, 20, 30});
    EXPECT_NEAR(Call("physics_joint_get_value", {revolute, 20}), 30.0, 1e-4);
    EXPECT_EQ(Call("physics_joint_gear_create", {-1, -2, revolute, 4242, 1}, a, b), -1.0);
    EXPECT_TRUE(Says("A joint does not exist"));
    Call("physics_joint_enable_motor", {4242});
    EXPECT_TRUE(Says("A joint does not exist"));
    // An object index picks the first instance of the object.
    const double distance = Call("physics_joint_distance_create", {0, static_cast<double>(b->id), 100, 100, 200, 100, 0});
    // A joint made later gets a higher id than one made earlier.
    EXPECT_GT(distance, revolute);
    Call("physics_joint_delete", {distance});
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(distance)), nullptr);

    CPhysicsWorld* world = room.world.room.physicsWorld;
    room.world.room.physicsWorld = nullptr;
    Call("physics_joint_delete", {revolute});
    EXPECT_TRUE(Says("The current room does not have a physics world representation"));
    // The delete stops at the missing world, before it touches the joint, so the id can still be
    // found.
    EXPECT_NE(PhysicsJoint_Find(static_cast<int32_t>(revolute)), nullptr);
    // No world and no body: the world message, not the body message.
    EXPECT_EQ(Call("physics_joint_weld_create", {static_cast<double>(bare->id), -1, 0, 0, 0, 0, 0, 0}, a), -1.0);
    EXPECT_TRUE(Says("The current room does not have a physics world representation"));
    room.world.room.physicsWorld = world;
}

TEST_F(PhysicsBuiltinsTest, AGearLooksUpItsJointsBeforeItAsksForTheWorld)
{
    room.MakeWorld(0.1f);
    CInstance* a = BoundBall(100, 100);
    CInstance* b = BoundBall(200, 100);
    const double revolute = Call("physics_joint_revolute_create", {-1, -2, 150, 100, 0, 0, 0, 0, 0, 0, 0}, a, b);
    ASSERT_GT(revolute, 0.0);
    CPhysicsWorld* world = room.world.room.physicsWorld;
    room.world.room.physicsWorld = nullptr;
    // Both bodies are there: a joint id that names nothing is told before the missing world.
    EXPECT_EQ(Call("physics_joint_gear_create", {-1, -2, revolute, 4242, 1}, a, b), -1.0);
    EXPECT_TRUE(Says("A joint does not exist")) << Reported();
    // The same joint serves for both ids so that the lookups succeed and the missing world is the
    // next thing to be noticed.
    EXPECT_EQ(Call("physics_joint_gear_create", {-1, -2, revolute, revolute, 1}, a, b), -1.0);
    EXPECT_TRUE(Says("The current room does not have a physics world representation")) << Reported();
    room.world.room.physicsWorld = world;
}

TEST_F(PhysicsBuiltinsTest, JointValueCodesAreReadAsSignedIntegers)
{
    room.MakeWorld(0.1f);
    CInstance* a = BoundBall(100, 100);
    CInstance* b = BoundBall(200, 100);
    const double revolute = Call("physics_joint_revolute_create", {-1, -2, 150, 100, -45, 45, 1, 0, 0, 0, 0}, a, b);
    ASSERT_GT(revolute, 0.0);
    // 2^32 + 20 is no 32-bit integer: it names no value code, not code 20.
    const double beyond = 4294967296.0 + 20.0;
    // An unknown code reads as 0, and setting it changes nothing: code 20 still answers 45
    // afterwards, not 30.
    EXPECT_EQ(Call("physics_joint_get_value", {revolute, beyond}), 0.0);
    Call("physics_joint_set_value", {revolute, beyond, 30});
    EXPECT_NEAR(Call("physics_joint_get_value", {revolute, 20}), 45.0, 1e-4);
    EXPECT_NEAR(Call("physics_joint_get_value", {revolute, 20.75}), 45.0, 1e-4) << "a fraction is cut off";
}

}  // namespace
