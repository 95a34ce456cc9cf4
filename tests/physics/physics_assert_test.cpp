// Inputs the library would stop the process on are refused; in debug mode each refusal is reported
// as the library's failed assertion, a runtime error that lets the game go on.
#include "core/error_report.h"
#include "core/runner_options.h"
#include "physics/physics_assert.h"
#include "physics_test_support.h"

namespace {

using namespace physics_test;

class PhysicsAssertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(room.world.Load({Object("ball")}));
        room.MakeWorld(0.1f);
        ball = room.MakeBound(0, 100, 100, PhysicsRoom::Circle(1.0f, 1.0f));
        other = room.MakeBound(0, 200, 100, PhysicsRoom::Circle(1.0f, 1.0f));
        Error_ResetState();
    }
    void TearDown() override
    {
        g_RunnerOptions.physicsAssertHook = false;
        Error_ResetState();
    }
    static bool Reported(const char* expression)
    {
        return Error_LastText().find(std::string("\n") + expression + " \n") != std::string::npos;
    }

public:
    PhysicsRoom room;
    CInstance* ball = nullptr;
    CInstance* other = nullptr;
};

TEST_F(PhysicsAssertTest, RefusedInputsAreReportedOnlyInDebugMode)
{
    struct Case {
        const char* expression;
        void (*refuse)(PhysicsAssertTest&);
    } cases[] = {
        {"def->bodyA != def->bodyB",
         [](PhysicsAssertTest& t) {
             CPhysicsObject& body = *t.ball->physicsBody;
             EXPECT_EQ(PhysicsJoint_CreateDistance(t.room.World(), body, body, 0, 0, 1, 1, false), -1);
         }},
        {"def->ratio != 0.0f",
         [](PhysicsAssertTest& t) {
             EXPECT_EQ(PhysicsJoint_CreatePulley(t.room.World(), *t.ball->physicsBody, *t.other->physicsBody, 100, 0,
                                                 200, 0, 100, 100, 200, 100, 0.0f, false),
                       -1);
         }},
        {"b2IsValid(density) && density >= 0.0f",
         [](PhysicsAssertTest& t) {
             t.ball->physicsBody->SetDensity(0, -1.0f);
             EXPECT_FLOAT_EQ(BodyOf(t.ball).GetFixtureList()->GetDensity(), 1.0f);
         }},
        {"3 <= count && count <= b2_maxPolygonVertices",
         [](PhysicsAssertTest& t) {
             const b2Vec2 line[3] = {{0, 0}, {10, 10}, {20, 20}};
             EXPECT_EQ(t.room.World().DeleteParticlesInPolygon(line, 3), 0);
         }},
    };
    for (const Case& c : cases) {
        g_RunnerOptions.physicsAssertHook = false;
        Error_ResetState();
        c.refuse(*this);
        EXPECT_FALSE(Error_Occurred()) << c.expression;
        g_RunnerOptions.physicsAssertHook = true;
        c.refuse(*this);
        EXPECT_TRUE(Reported(c.expression)) << c.expression << ": " << Error_LastText();
        EXPECT_FALSE(EndedByError) << c.expression;
    }
}

}  // namespace
