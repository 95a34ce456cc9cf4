// Inputs the library would stop the process on are refused; in debug mode each refusal is reported
// as the library's failed assertion, a runtime error that lets the game go on.
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "physics/physics_assert.h"
#include "physics/physics_units.h"
#include "physics_test_support.h"
#include "runner/builtins/physics_variable_access.h"

namespace {

using namespace physics_test;

// Gives every test a world with two bound circles. The joint ids are members because the case
// functions cannot capture locals and reach everything through the fixture reference, which is
// also why these members are public.
class PhysicsAssertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(room.world.Load({Object("ball")}));
        // One pixel is 0.1 metres, so the ball at pixel 100 has its body at 10.
        room.MakeWorld(0.1f);
        // Radius 1 and density 1 give the ball a mass of pi, which a later test relies on to show
        // that the mass was left alone.
        ball = room.MakeBound(0, 100, 100, PhysicsRoom::Circle(1.0f, 1.0f));
        other = room.MakeBound(0, 200, 100, PhysicsRoom::Circle(1.0f, 1.0f));
        // Cleared last, so that nothing reported during set-up can be taken for a refusal.
        ErrorVariables_Clear();
    }
    void TearDown() override
    {
        // The flag is global and would otherwise leave debug mode on for the next test. TearDown
        // also runs when an assertion ends the test body early.
        g_RunnerOptions.physicsAssertHook = false;
    }

public:
    static bool Reported(const char* expression)
    {
        // Matches the expression as a whole line. Without the trailing space and newline,
        // "b2IsValid(force)" would also be found in "b2IsValid(force) && force >= 0.0f".
        return Error_LastText().find(std::string("\n") + expression + " \n") != std::string::npos;
    }

    PhysicsRoom room;
    CInstance* ball = nullptr;
    CInstance* other = nullptr;
    // These stay -1 until the joint value test creates its joints; the other tests do not use
    // them.
    int32_t revolute = -1;
    int32_t friction = -1;
};

// A fresh instance of the ball object at (x, y) with the definition bound to it: the fixture
// index, or -1 with no body made.
int32_t BindNew(PhysicsRoom& room, CPhysicsFixture& fixture, float x = 300, float y = 100)
{
    // A new instance is needed each time, since ball and other already have bodies and could not
    // show that a refused binding makes none.
    CInstance* instance = room.Make(0, x, y);
    const int32_t index = room.World().CreateBodyForInstance(fixture, *instance, 0, 0);
    // Ties the two results together: a body exists exactly when the index is not negative.
    EXPECT_EQ(instance->physicsBody != nullptr, index >= 0);
    return index;
}

CPhysicsFixture& BoxOf(float halfWidth, float halfHeight, float density)
{
    return PhysicsRoom::Box(halfWidth, halfHeight, density);
}

struct RefusalCase {
    // Must equal the reported assertion text character for character, spaces included.
    const char* expression;
    // A plain function pointer, so only a lambda without captures fits. It runs twice on the same
    // fixture and must hold the second time too, when whatever the first run made is still in the
    // world.
    void (*refuse)(PhysicsAssertTest&);
};

// Each refusal twice: silent outside debug mode, then reported; neither ends the game, and the
// library never sees the input (it would stop the process on most of them).
void ExpectReportedOnlyInDebugMode(PhysicsAssertTest& t, const RefusalCase& c)
{
    g_RunnerOptions.physicsAssertHook = false;
    // Drops the error left by the case before; otherwise the silent half would fail for a report
    // that is not its own.
    ErrorVariables_Clear();
    c.refuse(t);
    EXPECT_FALSE(Error_Occurred()) << c.expression << ": " << Error_LastText();
    g_RunnerOptions.physicsAssertHook = true;
    // The same call again with only the flag changed, so the report can depend on nothing but
    // debug mode. The checks inside the function run in both modes, which shows that the refusal
    // itself does not depend on it.
    c.refuse(t);
    EXPECT_TRUE(PhysicsAssertTest::Reported(c.expression)) << c.expression << ": " << Error_LastText();
    // An error that ends the game would also be found by the text check, so the state is asked
    // separately.
    EXPECT_FALSE(ErrorState_Get().endedByError) << c.expression;
    // The world still steps.
    t.room.Frame();
    // A NaN that had slipped into the body would spread to its position during the step.
    EXPECT_TRUE(BodyOf(t.ball).GetPosition().IsValid()) << c.expression;
}

TEST_F(PhysicsAssertTest, RefusedInputsAreReportedOnlyInDebugMode)
{
    const RefusalCase cases[] = {
        {"def->bodyA != def->bodyB",
         [](PhysicsAssertTest& t) {
             CPhysicsObject& body = *t.ball->physicsBody;
             // Both ends are the same body, which is the one thing wrong with this joint.
             EXPECT_EQ(PhysicsJoint_CreateDistance(t.room.World(), body, body, 0, 0, 1, 1, false), -1);
         }},
        {"ratio > b2_epsilon",
         [](PhysicsAssertTest& t) {
             // Anchors and bodies are usable; only the ratio of 0 is refused.
             EXPECT_EQ(PhysicsJoint_CreatePulley(t.room.World(), *t.ball->physicsBody, *t.other->physicsBody, 100, 0,
                                                 200, 0, 100, 100, 200, 100, 0.0f, false),
                       -1);
         }},
        {"b2IsValid(density) && density >= 0.0f",
         [](PhysicsAssertTest& t) {
             t.ball->physicsBody->SetDensity(0, -1.0f);
             // The density from set-up is still there, so the negative one was neither stored nor
             // clamped to 0.
             EXPECT_FLOAT_EQ(BodyOf(t.ball).GetFixtureList()->GetDensity(), 1.0f);
         }},
        {"3 <= count && count <= b2_maxPolygonVertices",
         [](PhysicsAssertTest& t) {
             // Three points satisfy the count, but they lie on one line and enclose no area. The
             // refusal is reported under the count expression all the same.
             const b2Vec2 line[3] = {{0, 0}, {10, 10}, {20, 20}};
             EXPECT_EQ(t.room.World().DeleteParticlesInPolygon(line, 3), 0);
         }},
    };
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
}

// Shapes, places and materials the library would stop the process on (or spread undefined numbers
// from) when a definition is bound: no body or fixture is made from them.
TEST_F(PhysicsAssertTest, BindingsTheLibraryWouldFailOnMakeNoBody)
{
    // A box's area is four times the product of its half sizes. Two halves of 1e-4 give 4e-8,
    // below b2_epsilon at about 1.19e-7, so a box can be refused without any side being zero. One
    // negative half makes the area negative, and NaN fails every comparison, so that box is
    // refused even with no density.
    const RefusalCase cases[] = {
        // A dynamic body computes its mass from the box: one without area stops the library.
        {"area > b2_epsilon", [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, BoxOf(0, 0, 1)), -1); }},
        {"area > b2_epsilon", [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, BoxOf(0, 1, 1)), -1); }},
        {"area > b2_epsilon", [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, BoxOf(-1, 1, 1)), -1); }},
        {"area > b2_epsilon", [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, BoxOf(1e-4f, 1e-4f, 1)), -1); }},
        {"area > b2_epsilon", [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, BoxOf(NAN, 1, 0)), -1); }},
        {"target > tolerance",
         [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, PhysicsRoom::Circle(NAN, 0)), -1); }},
        {"b2IsValid(v1) && b2IsValid(v2)",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture* edge = PhysicsFixture_Create();
             // Just one coordinate of the second end point is infinite, which is enough to refuse
             // the edge.
             edge->SetEdgeShape(0, 0, INFINITY, 1);
             EXPECT_EQ(BindNew(t.room, *edge), -1);
         }},
        {"b2DistanceSquared(vertices[i-1], vertices[i]) > b2_linearSlop * b2_linearSlop",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture* chain = PhysicsFixture_Create();
             chain->SetChainShape(false);
             // The distance to a NaN point is NaN and never greater than the limit, so a bad
             // coordinate shows up as points too close together.
             for (const b2Vec2& p : {b2Vec2(0, 0), b2Vec2(NAN, 0), b2Vec2(2, 0)}) chain->AddPoint(p.x, p.y);
             EXPECT_EQ(BindNew(t.room, *chain), -1);
         }},
        {"b2DistanceSquared(v1, v2) > b2_linearSlop * b2_linearSlop",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture* chain = PhysicsFixture_Create();
             chain->SetChainShape(true);
             // The second and third points coincide, so their distance is 0. This chain is a loop,
             // and loops report a different expression from the open chain above.
             for (const b2Vec2& p : {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 0), b2Vec2(0, 1)}) chain->AddPoint(p.x, p.y);
             EXPECT_EQ(BindNew(t.room, *chain), -1);
         }},
        {"count >= 3",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture* chain = PhysicsFixture_Create();
             // A loop needs three points. The two added here would be enough for an open chain,
             // whose own minimum is tested next with a single point.
             chain->SetChainShape(true);
             chain->AddPoint(0, 0);
             chain->AddPoint(1, 0);
             EXPECT_EQ(BindNew(t.room, *chain), -1);
         }},
        {"count >= 2",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture* chain = PhysicsFixture_Create();
             chain->SetChainShape(false);
             chain->AddPoint(0, 0);
             EXPECT_EQ(BindNew(t.room, *chain), -1);
         }},
        {"bd->position.IsValid()",
         [](PhysicsAssertTest& t) { EXPECT_EQ(BindNew(t.room, PhysicsRoom::Circle(1, 1), NAN, 0), -1); }},
        {"b2IsValid(bd->angle)",
         [](PhysicsAssertTest& t) {
             CInstance* turned = t.room.Make(0, 300, 100);
             // The angle is taken from the instance when the body is made. BindNew has no
             // parameter for it, so this case makes its own instance and repeats the check for a
             // missing body.
             turned->imageAngle = INFINITY;
             EXPECT_EQ(t.room.World().CreateBodyForInstance(PhysicsRoom::Circle(1, 1), *turned, 0, 0), -1);
             EXPECT_EQ(turned->physicsBody, nullptr);
         }},
    };
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
}

// Values the library would fail on that are replaced by a usable one: the binding goes on.
TEST_F(PhysicsAssertTest, BindingValuesTheLibraryRefusesAreReplaced)
{
    const RefusalCase cases[] = {
        {"b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture& fixture = PhysicsRoom::Circle(1, 1);
             // A negative damping becomes 0, not its absolute value.
             fixture.linearDamping = -1.0f;
             CInstance* made = t.room.Make(0, 300, 100);
             // A failed ASSERT returns from this lambda only, which is enough to keep the next
             // line from using a body that was not made.
             ASSERT_GE(t.room.World().CreateBodyForInstance(fixture, *made, 0, 0), 0);
             EXPECT_EQ(BodyOf(made).GetLinearDamping(), 0.0f);
         }},
        {"b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f",
         [](PhysicsAssertTest& t) {
             CPhysicsFixture& fixture = PhysicsRoom::Circle(1, 1);
             fixture.angularDamping = NAN;
             CInstance* made = t.room.Make(0, 300, 100);
             ASSERT_GE(t.room.World().CreateBodyForInstance(fixture, *made, 0, 0), 0);
             EXPECT_EQ(BodyOf(made).GetAngularDamping(), 0.0f);
         }},
        {"b2IsValid(density) && density >= 0.0f",
         [](PhysicsAssertTest& t) {
             CInstance* made = t.room.Make(0, 300, 100);
             ASSERT_GE(t.room.World().CreateBodyForInstance(PhysicsRoom::Circle(1, NAN), *made, 0, 0), 0);
             // The NaN density is replaced by 0, and a body bound with no density is static.
             EXPECT_EQ(BodyOf(made).GetType(), b2_staticBody);
             EXPECT_EQ(BodyOf(made).GetFixtureList()->GetDensity(), 0.0f);
         }},
        {"m_I > 0.0f",
         [](PhysicsAssertTest& t) {
             // Mass 2 with its centre 5 away from the origin and an inertia of 3 about the origin
             // leaves 3 - 2 * 25 = -47 about the centre, which the library asserts to be positive.
             // The mass is still taken over.
             t.ball->physicsBody->SetMassProperties(2.0f, 5.0f, 0.0f, 3.0f);
             EXPECT_FLOAT_EQ(BodyOf(t.ball).GetMass(), 2.0f);
         }},
        {"b2IsValid(force) && force >= 0.0f",
         [](PhysicsAssertTest& t) {
             const int32_t id = PhysicsJoint_CreateFriction(t.room.World(), *t.ball->physicsBody,
                                                            *t.other->physicsBody, 150, 100, -1.0f, 1.0f, false);
             // The joint is made in spite of the negative force, which is replaced by 0.
             ASSERT_GE(id, 0);
             EXPECT_EQ(static_cast<b2FrictionJoint*>(PhysicsJoint_Find(id)->joint)->GetMaxForce(), 0.0f);
         }},
    };
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
}

// Operations on live bodies and joints that are refused whole.
TEST_F(PhysicsAssertTest, OperationsWithValuesTheLibraryCannotTakeChangeNothing)
{
    const RefusalCase cases[] = {
        {"b2IsValid(position)",
         [](PhysicsAssertTest& t) {
             // Two ways of moving the body are tried, one with a NaN coordinate and one with an
             // infinite one; both come under the same expression.
             t.ball->physicsBody->SetPosition(NAN, 1.0f);
             PhysicsAccess().SetTransform(*t.ball->physicsBody, 1.0f, INFINITY, 0.0f);
         }},
        {"b2IsValid(angle)", [](PhysicsAssertTest& t) { t.ball->physicsBody->SetRotation(INFINITY); }},
        {"b2IsValid(v)", [](PhysicsAssertTest& t) { t.ball->physicsBody->SetLinearVelocity(NAN, 0.0f); }},
        {"b2IsValid(w)", [](PhysicsAssertTest& t) { PhysicsAccess().SetAngularVelocity(*t.ball->physicsBody, NAN); }},
        {"b2IsValid(linearDamping)",
         [](PhysicsAssertTest& t) { PhysicsAccess().SetLinearDamping(*t.ball->physicsBody, NAN); }},
        {"b2IsValid(massData)",
         [](PhysicsAssertTest& t) {
             t.ball->physicsBody->SetMassProperties(NAN, 0.0f, 0.0f, 1.0f);
             // Still the mass of the circle from set-up, pi * 1 * 1 * density 1, so no part of the
             // bad mass data was applied.
             EXPECT_FLOAT_EQ(BodyOf(t.ball).GetMass(), b2_pi);
         }},
        {"b2IsValid(force)", [](PhysicsAssertTest& t) { t.ball->physicsBody->ApplyForce(0, 0, NAN, 0); }},
        {"b2IsValid(point)", [](PhysicsAssertTest& t) { t.ball->physicsBody->ApplyImpulse(0, INFINITY, 1, 0); }},
        {"b2IsValid(torque)", [](PhysicsAssertTest& t) { t.ball->physicsBody->ApplyTorque(NAN); }},
        {"b2IsValid(impulse)", [](PhysicsAssertTest& t) { t.ball->physicsBody->ApplyAngularImpulse(-INFINITY); }},
        {"b2IsValid(xfA)",
         [](PhysicsAssertTest& t) { EXPECT_FALSE(t.room.World().TestOverlap(*t.ball, *t.other, NAN, 0, 0)); }},
        // A zero box of no density may join a dynamic body; giving it a density would make the
        // library compute a mass from it.
        {"area > b2_epsilon",
         [](PhysicsAssertTest& t) {
             const int32_t index = t.room.World().CreateBodyForInstance(BoxOf(0, 0, 0), *t.ball, 0, 0);
             // The circle from set-up holds index 0, so an added box must come after it. Each run
             // adds another box, which is why the returned index is used below and not a fixed
             // one.
             ASSERT_GT(index, 0);
             t.ball->physicsBody->SetDensity(index, 1.0f);
             // Reading 0 back shows that the density was refused before it was stored, not just
             // left out of the mass.
             EXPECT_EQ(t.ball->physicsBody->GetDensity(index), 0.0f);
         }},
        // A polygon point that is not finite would stop the library's polygon set-up.
        {"3 <= count && count <= b2_maxPolygonVertices",
         [](PhysicsAssertTest& t) {
             // The count is right, so the infinite coordinate alone causes the refusal.
             const b2Vec2 points[3] = {{0, 0}, {INFINITY, 0}, {10, 10}};
             EXPECT_EQ(t.room.World().DeleteParticlesInPolygon(points, 3), 0);
         }},
    };
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
    // Gravity moved the ball down and nothing else moved it.
    EXPECT_FLOAT_EQ(BodyOf(ball).GetPosition().x, 10.0f);
    // The y position and velocity are left unchecked, since each case steps the world once and
    // gravity acts on them. Any change to these other values could only come from an operation
    // that was meant to be refused.
    EXPECT_EQ(BodyOf(ball).GetAngle(), 0.0f);
    EXPECT_EQ(BodyOf(ball).GetAngularVelocity(), 0.0f);
    EXPECT_EQ(BodyOf(ball).GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsAssertTest, JointsTheLibraryWouldFailOnAreNotMade)
{
    const RefusalCase cases[] = {
        {"m_lowerTranslation <= m_upperTranslation",
         [](PhysicsAssertTest& t) {
             // The limits are the wrong way round, lower 10 and upper -10, on a valid axis of (1,
             // 0).
             EXPECT_EQ(PhysicsJoint_CreatePrismatic(t.room.World(), *t.ball->physicsBody, *t.other->physicsBody, 150,
                                                    100, 1, 0, 10, -10, true, 0, 0, false, false),
                       -1);
         }},
        {"axis.LengthSquared() > 0.0f",
         [](PhysicsAssertTest& t) {
             // An axis of (0, 0) has no direction, so it cannot be brought to unit length.
             EXPECT_EQ(PhysicsJoint_CreateWheel(t.room.World(), *t.ball->physicsBody, *t.other->physicsBody, 150, 100,
                                                0, 0, false, 0, 0, 0, 0, false),
                       -1);
         }},
        {"b2IsValid(anchorB)",
         [](PhysicsAssertTest& t) {
             // Only the second anchor is bad, its x being NaN.
             EXPECT_EQ(PhysicsJoint_CreateDistance(t.room.World(), *t.ball->physicsBody, *t.other->physicsBody, 100,
                                                   100, NAN, 100, false),
                       -1);
         }},
    };
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
}

// A gear over a joint that is neither revolute nor prismatic is refused by the creator itself, so
// even debug mode reports nothing.
TEST_F(PhysicsAssertTest, AGearOverAnotherKindOfJointIsRefusedSilentlyEvenInDebugMode)
{
    // Switched on directly, since the usual helper expects a report and this refusal must give
    // none.
    g_RunnerOptions.physicsAssertHook = true;
    CPhysicsObject& a = *ball->physicsBody;
    CPhysicsObject& b = *other->physicsBody;
    CPhysicsJoint* distance = PhysicsJoint_Find(PhysicsJoint_CreateDistance(room.World(), a, b, 100, 100, 200, 100, false));
    CPhysicsJoint* revolute =
        PhysicsJoint_Find(PhysicsJoint_CreateRevolute(room.World(), a, b, 150, 100, 0, 0, false, 0, 0, false, false));
    // Both joints are dereferenced below, so a failed creation has to end the test here.
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(revolute, nullptr);
    // Creating the joints must not count, so the record is emptied just before the gear calls.
    ErrorVariables_Clear();
    // The distance joint is passed first and then second, because each position needs its own
    // check; the revolute joint would be acceptable in either.
    EXPECT_EQ(PhysicsJoint_CreateGear(room.World(), a, b, *distance, *revolute, 1.0f), -1);
    EXPECT_EQ(PhysicsJoint_CreateGear(room.World(), a, b, *revolute, *distance, 1.0f), -1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST_F(PhysicsAssertTest, JointValuesTheLibraryWouldFailOnAreNotWritten)
{
    // These pick the value that PhysicsJoint_SetValue and PhysicsJoint_GetValue work on. Being
    // constexpr, they can be used inside the lambdas without a capture, which a function pointer
    // would not allow.
    constexpr uint32_t kLowerAngle = 19;
    constexpr uint32_t kMotorSpeed = 7;
    constexpr uint32_t kFrictionMaxTorque = 23;
    const RefusalCase cases[] = {
        {"lower <= upper",
         [](PhysicsAssertTest& t) {
             CPhysicsJoint& joint = *PhysicsJoint_Find(t.revolute);
             PhysicsJoint_SetValue(joint, kLowerAngle, 90.0f);
             // The joint is created in radians but read back in degrees, hence the tolerance. A
             // lower limit of 90 would pass the upper one of 45, so -45 stays.
             EXPECT_NEAR(PhysicsJoint_GetValue(joint, kLowerAngle), -45.0, 1e-4);
         }},
        {"b2IsValid(value)",
         [](PhysicsAssertTest& t) {
             CPhysicsJoint& joint = *PhysicsJoint_Find(t.revolute);
             PhysicsJoint_SetValue(joint, kMotorSpeed, NAN);
             // The motor speed of 2 given at creation.
             EXPECT_EQ(PhysicsJoint_GetValue(joint, kMotorSpeed), 2.0);
         }},
        {"b2IsValid(torque) && torque >= 0.0f",
         [](PhysicsAssertTest& t) {
             CPhysicsJoint& joint = *PhysicsJoint_Find(t.friction);
             PhysicsJoint_SetValue(joint, kFrictionMaxTorque, -1.0f);
             // The maximum torque of 3 given at creation; here a bad value is refused, not
             // replaced by 0 as when the joint is made.
             EXPECT_EQ(PhysicsJoint_GetValue(joint, kFrictionMaxTorque), 3.0);
         }},
    };
    // The table above may come first, because its functions read the ids when they run. Both
    // joints must exist before the loop, or PhysicsJoint_Find would be asked for -1.
    revolute = PhysicsJoint_CreateRevolute(room.World(), *ball->physicsBody, *other->physicsBody, 150, 100,
                                           Physics_DegreesToRadians(-45.0), Physics_DegreesToRadians(45.0), true, 1,
                                           2, false, false);
    friction = PhysicsJoint_CreateFriction(room.World(), *ball->physicsBody, *other->physicsBody, 150, 100, 1, 3, false);
    ASSERT_GE(revolute, 0);
    ASSERT_GE(friction, 0);
    for (const RefusalCase& c : cases) ExpectReportedOnlyInDebugMode(*this, c);
}

}  // namespace
