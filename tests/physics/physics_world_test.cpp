// The world's stepping within a frame, the instances written back from their bodies, and the
// bodies made from fixture definitions.
#include <cmath>
#include <vector>

#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Google Test builds a new fixture for each test, so each starts with its own room and no physics
// world. Tests make the world themselves, because scale, update speed and room speed differ
// between them; what is still there at the end is deleted by the room's destructor.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // Object 0 is the ball, the one that the tests below make their instances from.
    void SetUp() override { ASSERT_TRUE(room.world.Load({Object("ball"), Object("wall")})); }
    PhysicsRoom room;
};

// The library's integration of a body falling from rest: velocity first, then position.
double FallAfterSteps(double gravity, int updateSpeed, int frameRate)
{
    const float dt = static_cast<float>(1.0 / updateSpeed);
    // The number of steps in one frame, which need not be whole. 100 steps a second at 30 frames
    // give 3.33: three full steps of 0.01 s and a last one of 0.0033 s. 30 steps at 60 frames give
    // 0.5, a single step of 1/60 s.
    float n = static_cast<float>(static_cast<double>(updateSpeed) / frameRate);
    float v = 0.0f;
    float y = 0.0f;
    while (n > 0.0f) {
        // Only the last step is cut short; at exactly 1 both branches give a full step.
        const float h = n > 1.0f ? dt : static_cast<float>(static_cast<double>(n) * dt);
        v += h * static_cast<float>(gravity);
        // The new velocity is used, so the distance depends on the cut. With gravity 10 at 30
        // frames a second, one step falls 0.0111 m, while two steps of 1/60 s fall 0.0028 + 0.0056
        // = 0.0083 m.
        y += h * v;
        n = static_cast<float>(static_cast<double>(n) - 1.0);
    }
    return y;
}

// Velocity alone could not tell the cuts apart, as it comes out the same for each of them; the
// distance fallen shows which steps were really taken.
TEST_F(PhysicsWorldTest, OneFrameCutsOneFrameOfTimeIntoStepsOfTheUpdateSpeed)
{
    struct Case {
        int updateSpeed;
        int frameRate;
    } cases[] = {{60, 30}, {30, 60}, {100, 30}, {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.updateSpeed) + " steps/s at " + std::to_string(c.frameRate) + " fps");
        room.MakeWorld(0.1f, c.updateSpeed, c.frameRate);
        CInstance* ball = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
        room.Frame();
        // The ball was made at 100 pixels, which is 10 metres at the scale of 0.1.
        const double fallen = BodyOf(ball).GetPosition().y - 10.0;
        EXPECT_NEAR(fallen, FallAfterSteps(10.0, c.updateSpeed, c.frameRate), 1e-6);
        // A whole frame of time has passed whatever the cut: v = g / frame rate.
        EXPECT_NEAR(BodyOf(ball).GetLinearVelocity().y, 10.0 / c.frameRate, 1e-5);
        // MakeWorld overwrites the room's pointer without deleting, so the world has to go before
        // the next case makes its own. The pointer is cleared after the deletion, or the room's
        // destructor would delete it again.
        delete room.world.room.physicsWorld;
        room.world.room.physicsWorld = nullptr;
        EXPECT_EQ(ball->physicsBody, nullptr);
    }
}

// A frame rate of zero gives no frame time to cut into steps, so the update must leave the body
// alone. The last part lets the same world run again, which proves that the pause, and not
// something else, held the ball.
TEST_F(PhysicsWorldTest, NoStepAtAFrameRateOfZeroOrWhilePaused)
{
    CPhysicsWorld& world = room.MakeWorld();
    CInstance* ball = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    world.Update(0, false);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetPosition().y, 10.0f);
    world.paused = true;
    room.Frame();
    EXPECT_FLOAT_EQ(BodyOf(ball).GetPosition().y, 10.0f);
    world.paused = false;
    room.Frame();
    EXPECT_GT(BodyOf(ball).GetPosition().y, 10.0f);
    EXPECT_GT(ball->y, 100.0f);
}

// Two frames are needed: after the first one the previous position is still the place where the
// body was made. After the second it must be where the first frame left the body, in metres and
// not in pixels.
TEST_F(PhysicsWorldTest, PreviousPositionIsTheBodyOriginBeforeTheUpdate)
{
    room.MakeWorld();
    CInstance* ball = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    room.Frame();
    const float before = BodyOf(ball).GetPosition().y;
    room.Frame();
    EXPECT_FLOAT_EQ(ball->physicsBody->previousY, before);
    EXPECT_GT(BodyOf(ball).GetPosition().y, before);
}

// The body stands at the instance's position minus the turned offset. With an offset of (0, 20)
// pixels it is at (100, 80) unturned, or (10, 8) metres; at an image angle of 90 the offset points
// along x and the body is at (8, 10). The write-back must undo this exactly, or instances would
// drift each frame.
TEST_F(PhysicsWorldTest, TheBindingOffsetPlacesTheBodyAndTurnsWithIt)
{
    struct Case {
        float imageAngle;
        float bodyX, bodyY;
    } cases[] = {{0.0f, 10.0f, 8.0f}, {90.0f, 8.0f, 10.0f}};
    CPhysicsWorld& world = room.MakeWorld(0.1f);
    // Density zero makes the body static, so the frame does not move it and any change of the
    // instance comes from the conversion.
    CPhysicsFixture& still = PhysicsRoom::Circle(1.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageAngle);
        CInstance* instance = room.Make(0, 100.0f, 100.0f);
        instance->imageAngle = c.imageAngle;
        ASSERT_EQ(world.CreateBodyForInstance(still, *instance, 0.0f, 20.0f), 0);
        EXPECT_NEAR(BodyOf(instance).GetPosition().x, c.bodyX, 1e-5);
        EXPECT_NEAR(BodyOf(instance).GetPosition().y, c.bodyY, 1e-5);
        room.Frame();
        EXPECT_NEAR(instance->x, 100.0f, 1e-3);
        EXPECT_NEAR(instance->y, 100.0f, 1e-3);
        EXPECT_NEAR(instance->imageAngle, c.imageAngle, 1e-3);
    }
}

// The body is made at (40, 50) pixels, 10 to the left of the instance. Turned by 90 degrees about
// its own origin, the offset points down, so the instance lands at (40, 60).
TEST_F(PhysicsWorldTest, WriteBackTurnsTheOffsetByTheBodyAngle)
{
    CPhysicsWorld& world = room.MakeWorld(0.1f);
    CInstance* instance = room.MakeBound(0, 50.0f, 50.0f, PhysicsRoom::Circle(1.0f, 0.0f), 10.0f, 0.0f);
    const b2Vec2 origin = BodyOf(instance).GetPosition();
    instance->physicsBody->SetRotation(90.0f);
    EXPECT_NEAR(BodyOf(instance).GetAngle(), kPi / 2, 1e-6);
    world.Update(30, false);
    EXPECT_NEAR(instance->x, origin.x * 10.0f, 1e-3);
    EXPECT_NEAR(instance->y, origin.y * 10.0f + 10.0f, 1e-3);
    // The image angle runs opposite to the body's angle, hence the minus sign.
    EXPECT_NEAR(instance->imageAngle, -90.0f, 1e-4);
}

// A density above zero makes the body dynamic whatever the kinematic flag says; the flag only
// chooses between static and kinematic when the density is zero.
TEST_F(PhysicsWorldTest, TheDefinitionDecidesTheBodyType)
{
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    } cases[] = {{0.0f, false, b2_staticBody}, {0.0f, true, b2_kinematicBody}, {0.5f, true, b2_dynamicBody},
                 {0.5f, false, b2_dynamicBody}};
    room.MakeWorld();
    for (const Case& c : cases) {
        CPhysicsFixture& fixture = PhysicsRoom::Circle(1.0f, c.density);
        fixture.kinematic = c.kinematic;
        CInstance* instance = room.MakeBound(0, 0.0f, 0.0f, fixture);
        EXPECT_EQ(BodyOf(instance).GetType(), c.type) << c.density << " " << c.kinematic;
    }
}

// An index is a lasting handle: after 0 is removed, the next fixture gets 2, so an index kept from
// before cannot come to mean another fixture.
TEST_F(PhysicsWorldTest, FixtureIndicesCountPerBodyAndAreNeverReused)
{
    CPhysicsWorld& world = room.MakeWorld();
    CPhysicsFixture& circle = PhysicsRoom::Circle(1.5f, 1.0f);
    CInstance* instance = room.Make(0, 10.0f, 10.0f);
    EXPECT_EQ(world.CreateBodyForInstance(circle, *instance, 0.0f, 0.0f), 0);
    EXPECT_EQ(world.CreateBodyForInstance(circle, *instance, 0.0f, 0.0f), 1);
    // Both sit at the body origin: the second binding's offset is not used.
    for (b2Fixture* f = BodyOf(instance).GetFixtureList(); f; f = f->GetNext())
        EXPECT_EQ(static_cast<b2CircleShape*>(f->GetShape())->m_p, b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(instance->physicsBody->RemoveFixture(0));
    EXPECT_FALSE(instance->physicsBody->RemoveFixture(0));
    EXPECT_EQ(world.CreateBodyForInstance(circle, *instance, 0.0f, 0.0f), 2);
    EXPECT_EQ(instance->physicsBody->Fixture(0), nullptr);
    // A removed index reads as zero friction, while fixture 1 still has the 0.2 of its definition.
    EXPECT_FLOAT_EQ(instance->physicsBody->GetFriction(0), 0.0f);
    EXPECT_FLOAT_EQ(instance->physicsBody->GetFriction(1), 0.2f);
    // Changing the definition afterwards leaves the fixtures as they were made.
    circle.SetCircleShape(3.0f);
    EXPECT_FLOAT_EQ(instance->physicsBody->Fixture(1)->GetShape()->m_radius, 1.5f);
}

// A missing shape is reported as an error that names the object. The call gives -1 instead of a
// fixture index, and the instance stays without a body.
TEST_F(PhysicsWorldTest, ADefinitionWithoutShapeEndsTheGameAndMakesNoBody)
{
    CPhysicsWorld& world = room.MakeWorld();
    CInstance* instance = room.Make(0, 10.0f, 10.0f);
    EXPECT_EQ(world.CreateBodyForInstance(*PhysicsFixture_Create(), *instance, 0.0f, 0.0f), -1);
    EXPECT_EQ(instance->physicsBody, nullptr);
    EXPECT_NE(Error_LastText().find("No fixture shape data present for ball"), std::string::npos);
    EXPECT_TRUE(ErrorState_Get().endedByError);
}

// Box2D ignores a velocity set on a static body, so the type has to change for the body to move.
// Writing zero must not change it, or stopping a wall would turn it kinematic.
TEST_F(PhysicsWorldTest, VelocityOnAStaticBodyMakesItKinematicOnlyWhenNotZero)
{
    room.MakeWorld();
    CInstance* still = room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 0.0f));
    still->physicsBody->SetLinearVelocity(0.0f, 0.0f);
    EXPECT_EQ(BodyOf(still).GetType(), b2_staticBody);
    still->physicsBody->SetLinearVelocity(1.0f, 0.0f);
    EXPECT_EQ(BodyOf(still).GetType(), b2_kinematicBody);
    room.Frame();
    // 10 pixels are 1 metre, and one frame at 1 m/s adds 1/30 m.
    EXPECT_NEAR(BodyOf(still).GetPosition().x, 1.0f + 1.0f / 30.0f, 1e-5);
}

TEST_F(PhysicsWorldTest, ForcesMoveOnlyDynamicBodiesAndLeaveOthersAsleep)
{
    room.MakeWorld();
    CPhysicsFixture& kinematic = PhysicsRoom::Circle(1.0f, 0.0f);
    kinematic.kinematic = true;
    kinematic.awake = false;
    CInstance* k = room.MakeBound(0, 10.0f, 10.0f, kinematic);
    CPhysicsFixture& dynamic = PhysicsRoom::Circle(1.0f, 1.0f);
    dynamic.awake = false;
    CInstance* d = room.MakeBound(0, 100.0f, 10.0f, dynamic);
    // Without gravity the applied force and torque are the only source of speed; setting zero
    // gravity does not wake the sleeping bodies either.
    room.World().SetGravity(0.0f, 0.0f);
    for (CInstance* instance : {k, d}) {
        instance->physicsBody->ApplyForce(0.0f, 0.0f, 100.0f, 0.0f);
        instance->physicsBody->ApplyTorque(5.0f);
    }
    EXPECT_FALSE(BodyOf(k).IsAwake());
    EXPECT_TRUE(BodyOf(d).IsAwake());
    room.Frame();
    EXPECT_EQ(BodyOf(k).GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_GT(BodyOf(d).GetLinearVelocity().x, 0.0f);
    EXPECT_GT(BodyOf(d).GetAngularVelocity(), 0.0f);
    // Forces last one update: the next frame adds nothing.
    const float speed = BodyOf(d).GetLinearVelocity().x;
    room.Frame();
    // With the forces gone and no gravity, the speed must stay as it was; a force that was kept
    // would raise it again.
    EXPECT_FLOAT_EQ(BodyOf(d).GetLinearVelocity().x, speed);
}

// A static body counts as awake from its making when its fixture makes it awake, and from its first
// wake on: a speed written to it, a joint, a body that comes to touch it. Nothing puts it to sleep.
TEST_F(PhysicsWorldTest, AStaticBodyIsAwakeFromItsMakingOrItsFirstWake)
{
    enum class Wake { None, Speed, Joint, Touch };
    const struct {
        bool madeAwake;
        Wake wake;
        bool awake;
    } cases[] = {
        {true, Wake::None, true},   {false, Wake::None, false}, {false, Wake::Speed, true},
        {false, Wake::Joint, true}, {false, Wake::Touch, true}, {true, Wake::Touch, true},
    };
    // A room of its own, because the fixture's objects were loaded without a collision event and
    // the ball would fall through the floor.
    PhysicsRoom fresh;
    // Bodies collide only where a collision event joins their objects: one with itself.
    auto thing = Object("thing");
    On(thing, EventType::Collision, 0, fresh.world.Bind([](CInstance*, CInstance*) {}));
    ASSERT_TRUE(fresh.world.Load({thing}));
    fresh.MakeWorld().SetGravity(0.0f, 10.0f);
    // Each case's floor far from the others, with a ball falling onto it or far beside it.
    std::vector<CInstance*> floors;
    float x = 0.0f;
    for (const auto& c : cases) {
        CPhysicsFixture& ground = PhysicsRoom::Box(2.0f, 0.5f, 0.0f);
        ground.awake = c.madeAwake;
        CInstance* floor = fresh.MakeBound(0, x, 100.0f, ground);
        ASSERT_EQ(BodyOf(floor).GetType(), b2_staticBody);
        // The ball's lowest point is 30 pixels, or 3 metres, above the floor's top, a fall of
        // about 0.8 s. A ball 300 pixels to the side misses the floor, which reaches only 20
        // pixels from its middle.
        CInstance* ball = fresh.MakeBound(0, c.wake == Wake::Touch ? x : x + 300.0f, 60.0f, PhysicsRoom::Circle(0.5f, 1.0f));
        if (c.wake == Wake::Speed) floor->physicsBody->SetAngularVelocity(90.0f);
        if (c.wake == Wake::Joint) {
            EXPECT_GE(PhysicsJoint_CreateWeld(fresh.World(), *floor->physicsBody, *ball->physicsBody, x, 100.0f, 0.0f, 0.0f, 0.0f, false), 0);
        }
        floors.push_back(floor);
        x += 1000.0f;
    }
    // 90 frames at 30 a second are 3 s: enough for the ball to land and to rest well beyond the
    // half second after which Box2D lets bodies sleep.
    for (int frame = 0; frame < 90; ++frame) fresh.Frame();
    for (size_t i = 0; i < floors.size(); ++i) {
        EXPECT_EQ(floors[i]->physicsBody->Awake(), cases[i].awake)
            << "made awake " << cases[i].madeAwake << ", wake " << int(cases[i].wake);
    }
}

// Zero is tried first, while the ball still sleeps; after the second call it is awake and could no
// longer show the difference.
TEST_F(PhysicsWorldTest, GravityWakesDynamicBodiesOnlyWhenNotZero)
{
    CPhysicsWorld& world = room.MakeWorld();
    CPhysicsFixture& sleeper = PhysicsRoom::Circle(1.0f, 1.0f);
    sleeper.awake = false;
    CInstance* ball = room.MakeBound(0, 10.0f, 10.0f, sleeper);
    world.SetGravity(0.0f, 0.0f);
    EXPECT_FALSE(BodyOf(ball).IsAwake());
    world.SetGravity(0.0f, 0.5f);
    EXPECT_TRUE(BodyOf(ball).IsAwake());
    EXPECT_EQ(world.Engine().GetGravity(), b2Vec2(0.0f, 0.5f));
}

// The pause is the one setting here that is not carried over: the copy of a paused world runs.
// Scale and update speed differ from the helper's defaults, so a world made with those would not
// pass.
TEST_F(PhysicsWorldTest, TheCopyTakesSettingsAndGravityButNoBodies)
{
    CPhysicsWorld& world = room.MakeWorld(0.25f, 45);
    world.iterations = 4;
    world.paused = true;
    world.SetGravity(1.0f, 2.0f);
    room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    CPhysicsWorld copy(world);
    EXPECT_FLOAT_EQ(copy.scale, 0.25f);
    EXPECT_EQ(copy.updateSpeed, 45);
    EXPECT_EQ(copy.iterations, 4);
    EXPECT_FALSE(copy.paused);
    EXPECT_EQ(copy.Engine().GetGravity(), b2Vec2(1.0f, 2.0f));
    EXPECT_EQ(copy.Engine().GetBodyCount(), 0);
}

// One NaN or infinity would spread through the body's state in a step, so each call with such a
// value has to leave the body as it was. A negative density is refused too, though it is a finite
// number.
TEST_F(PhysicsWorldTest, UndefinedNumbersNeverReachTheLibrary)
{
    room.MakeWorld();
    CInstance* ball = room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    CPhysicsObject& body = *ball->physicsBody;
    const float nan = std::nanf("");
    body.SetPosition(nan, 1.0f);
    body.SetRotation(INFINITY);
    body.SetLinearVelocity(nan, 0.0f);
    body.ApplyImpulse(0.0f, 0.0f, INFINITY, 0.0f);
    body.SetMassProperties(1.0f, 0.0f, 0.0f, nan);
    body.SetDensity(0, -1.0f);
    // The step comes before the checks, because a bad velocity or impulse reaches the position
    // only when the world is stepped.
    room.Frame();
    EXPECT_TRUE(BodyOf(ball).GetPosition().IsValid());
    EXPECT_FLOAT_EQ(body.GetDensity(0), 1.0f);
    CInstance* lost = room.Make(0, nan, 0.0f);
    // An instance whose own position is undefined gets no body at all.
    EXPECT_EQ(room.World().CreateBodyForInstance(PhysicsRoom::Circle(1.0f, 1.0f), *lost, 0.0f, 0.0f), -1);
    EXPECT_EQ(lost->physicsBody, nullptr);
}

// Box2D takes the inertia about the body's origin and subtracts mass times the squared distance of
// the centre. For 0.5 m that is 3 - 2 * 0.25 = 2.5, which is valid; for 5 m it is 3 - 2 * 25 =
// -47, which the library's own assertion would reject. Mass and centre must still be taken over.
TEST_F(PhysicsWorldTest, AMassCentreFarFromTheBodyKeepsNoRotationalInertiaInsteadOfFailing)
{
    room.MakeWorld();
    CInstance* ball = room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    ball->physicsBody->SetMassProperties(2.0f, 0.5f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetMass(), 2.0f);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetInertia(), 3.0f);
    ball->physicsBody->SetMassProperties(2.0f, 5.0f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetMass(), 2.0f);
    EXPECT_FLOAT_EQ(BodyOf(ball).GetLocalCenter().x, 5.0f);
}

// The library frees its bodies with the world, so an instance that kept its record would point at
// freed memory.
TEST_F(PhysicsWorldTest, DestroyingTheCurrentWorldTakesTheBodiesOfItsInstances)
{
    room.MakeWorld();
    CInstance* a = room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    CInstance* b = room.MakeBound(0, 50.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    delete room.world.room.physicsWorld;
    room.world.room.physicsWorld = nullptr;
    EXPECT_EQ(a->physicsBody, nullptr);
    EXPECT_EQ(b->physicsBody, nullptr);
}

TEST_F(PhysicsWorldTest, ABodyOfAWorldThatIsNoLongerCurrentIsOnlyLetGoOf)
{
    room.MakeWorld();
    CInstance* a = room.MakeBound(0, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    // The world goes while another room is current: the instance keeps its record.
    CGameRoom elsewhere;
    // The dying world clears the instances of the current room, so with another room current it
    // does not reach this one. Its record stays, but must no longer name a world.
    GameState_SetCurrentRoom(&elsewhere);
    delete room.world.room.physicsWorld;
    room.world.room.physicsWorld = nullptr;
    GameState_SetCurrentRoom(&room.world.room);
    ASSERT_NE(a->physicsBody, nullptr);
    EXPECT_EQ(a->physicsBody->World(), nullptr);
    // A new world, possibly at the same address, never sees the old record.
    room.MakeWorld();
    // The allocator may give the new world the old one's address, so comparing addresses would not
    // be enough to tell a stale record.
    EXPECT_EQ(a->physicsBody->World(), nullptr);
    // Index 0 shows that binding starts a new body with its own count instead of adding to the old
    // record.
    EXPECT_EQ(room.World().CreateBodyForInstance(PhysicsRoom::Circle(1.0f, 1.0f), *a, 0.0f, 0.0f), 0);
    EXPECT_EQ(a->physicsBody->World(), &room.World());
    EXPECT_EQ(room.World().Engine().GetBodyCount(), 1);
}

// Path instances lead their bodies: the kinematic one goes to 50 pixels, or 5 m, and the static
// one to 240 pixels, or 24 m. The dynamic ball belongs to the simulation and stays at 10 m, and
// the pause keeps gravity from moving it.
TEST_F(PhysicsWorldTest, APausedWorldStillMovesTheBodiesOfPathInstancesThatAreNotDynamic)
{
    CPhysicsWorld& world = room.MakeWorld(0.1f);
    CPhysicsFixture& kinematic = PhysicsRoom::Circle(1.0f, 0.0f);
    kinematic.kinematic = true;
    CInstance* follower = room.MakeBound(0, 10.0f, 10.0f, kinematic);
    CInstance* ball = room.MakeBound(0, 100.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    CInstance* still = room.MakeBound(0, 200.0f, 10.0f, PhysicsRoom::Circle(1.0f, 0.0f));
    world.paused = true;
    // Each has a path now and stands somewhere else than its body (the path step moved it).
    for (CInstance* instance : {follower, ball, still}) {
        instance->pathIndex = 0;
        instance->x += 40.0f;
    }
    world.Update(30, true);
    EXPECT_NEAR(BodyOf(follower).GetPosition().x, 5.0f, 1e-5);
    EXPECT_NEAR(BodyOf(still).GetPosition().x, 24.0f, 1e-5);
    EXPECT_NEAR(BodyOf(ball).GetPosition().x, 10.0f, 1e-5);
    // Without the flag no path instance is visited.
    follower->x += 40.0f;
    world.Update(30, false);
    // The instance is at 90 pixels by now, so a visit would have put the body at 9 m.
    EXPECT_NEAR(BodyOf(follower).GetPosition().x, 5.0f, 1e-5);
}

// The three speeds give one whole step, two steps and half a step for each frame at 60 frames a
// second. The result must not depend on them: the balls rest at 390, 395 and 380 pixels, the top
// edge less the radius.
TEST_F(PhysicsWorldTest, ABallDroppedOnAStaticBoxComesToRestOnItsTop)
{
    struct Case {
        float radius;   // metres
        int32_t updateSpeed;
    } cases[] = {{1.0f, 60}, {0.5f, 120}, {2.0f, 30}};
    for (const Case& c : cases) {
        PhysicsRoom fresh;
        // Bodies collide only where a collision event joins their objects: one with itself.
        auto ball = Object("ball");
        On(ball, EventType::Collision, 0, fresh.world.Bind([](CInstance*, CInstance*) {}));
        ASSERT_TRUE(fresh.world.Load({ball}));
        fresh.MakeWorld(0.1f, c.updateSpeed, 60);
        // The box's top edge at 400 pixels; the ball dropped from 200.
        fresh.MakeBound(0, 320.0f, 410.0f, PhysicsRoom::Box(20.0f, 1.0f, 0.0f));
        CInstance* dropped = fresh.MakeBound(0, 320.0f, 200.0f, PhysicsRoom::Circle(c.radius, 1.0f));
        // 240 frames are 4 s; the longest fall, 19.5 m for the smallest ball, takes about 2 s and
        // leaves the rest for settling.
        for (int i = 0; i < 240; ++i) fresh.Frame();
        // Resting: its lowest point on the top edge (the library lets bodies sink by at most its
        // slop, 0.05 pixels here), no longer moving, and the instance written back there.
        EXPECT_NEAR(dropped->y, 400.0f - c.radius * 10.0f, 0.25f) << c.radius;
        EXPECT_NEAR(dropped->x, 320.0f, 0.01f) << c.radius;
        EXPECT_LT(BodyOf(dropped).GetLinearVelocity().Length(), 0.01f) << c.radius;
    }
}

}  // namespace
