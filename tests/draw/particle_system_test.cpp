// Particle types, systems and emitters: the random draws, lives, alphas, colours, motion, spawning,
// bursts and streams, and what indices that name nothing do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/random.h"
#include "draw/draw_pass.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "draw_console_lines.h"
#include "graphics/draw_state.h"

namespace {

// Runs the particle code without a graphics device. Each test gets one system and one type, and
// some tests count on these being the first and only ones, as when system + 1 or type + 5 must
// name nothing.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        DrawPass_Begin();
        Random_SetSeed(0);
        Random_SetSeed(1234);
        // Errors are reported through this host, so a test can read them back with Error_LastText
        // instead of being stopped by them.
        TestErrorHost_Install();
        system = ParticleSystem_Create();
        type = ParticleType_Create();
    }
    void TearDown() override
    {
        // Undoes SetUp in the opposite order, with the core pass ended last because it was begun
        // first.
        DrawPass_Begin();
        Random_SetSeed(0);
        TestErrorHost_Remove();
        CorePass_End();
    }
    // Returns a reference into the system's own list without checking the index. Creating or
    // updating particles can move or remove entries, so fetch the particle again after either.
    const Particle& At(int32_t i) const { return ParticleSystem_Get(system)->particles[size_t(i)]; }
    void Steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) ParticleSystem_Update(system);
    }

    int32_t system = -1;
    int32_t type = -1;
};

TEST_F(ParticleTest, RandomDrawsStayInTheirRangeAndAnEmptyRangeGivesItsStart)
{
    struct Case {
        float a, b;
        int32_t distribution;
    };
    // An end equal to the start or below it gives the start, 5, for each distribution tried, even
    // for the unknown number 9.
    for (const Case c : {Case{5, 5, 0}, Case{5, 3, 0}, Case{5, 5, 1}, Case{5, 3, 1}, Case{5, 3, 2}, Case{5, 3, 9}})
        EXPECT_EQ(Particle_Random(c.a, c.b, c.distribution), 5.0f) << c.b << " " << c.distribution;
    // Linear draws spread evenly, gaussian ones gather in the middle third and inverse gaussian ones
    // at both ends.
    for (int32_t distribution : {0, 1, 2}) {
        // The range 10 to 16 is cut into thirds and the draws in [12, 14) are counted. An even
        // spread puts about 2000 of the 6000 there; chance moves that share by less than 0.01 as a
        // rule, so the margin of 0.08 still tells the three distributions apart.
        int32_t middle = 0;
        const int32_t draws = 6000;
        for (int32_t i = 0; i < draws; ++i) {
            const float v = Particle_Random(10.0f, 16.0f, distribution);
            ASSERT_GE(v, 10.0f);
            ASSERT_LE(v, 16.0f);
            if (v >= 12.0f && v < 14.0f) ++middle;
        }
        const double share = double(middle) / draws;
        // Indexed by the distribution number: 0 linear, 1 gaussian, 2 inverse gaussian.
        const double expectedShare[] = {1.0 / 3.0, 0.7, 0.1};
        EXPECT_NEAR(share, expectedShare[distribution], 0.08) << "distribution " << distribution;
    }
}

TEST_F(ParticleTest, TheTriangleWaveRisesFromMinusOneToOneAndBack)
{
    struct Case {
        int32_t k, n;
        float expected;
    };
    // The wave has period n and peaks at n / 2. Counts past the period wrap round: 22 of 20 is
    // step 2, on the rise at -1 + 4 * 2 / 20 = -0.6, and 35 of 20 is step 15, falling through 3 -
    // 4 * 15 / 20 = 0.
    for (const Case c : {Case{0, 24, -1.0f}, Case{6, 24, 0.0f}, Case{12, 24, 1.0f}, Case{18, 24, 0.0f},
                         Case{24, 24, -1.0f}, Case{22, 20, -0.6f}, Case{35, 20, 0.0f}, Case{8, 16, 1.0f}})
        EXPECT_NEAR(Particle_Triangle(c.k, c.n), c.expected, 1e-6f) << c.k << " of " << c.n;
}

TEST_F(ParticleTest, ANewParticleDrawsItsValuesFromTheGeneratorInAFixedOrder)
{
    // Every value gets a real range, so a draw taken out of turn shows up as a wrong value in one
    // of the fields below.
    ParticleType_SetSpeed(type, 1, 3, 0, 0);
    ParticleType_SetDirection(type, 10, 20, 0, 0);
    ParticleType_SetOrientation(type, 0, 90, 0, 0, false);
    ParticleType_SetLife(type, 30, 60);
    ParticleType_ColourRGB(type, 0, 255, 10, 20, 100, 101);
    ParticleType_Size(type, 0.5f, 1.5f, 0, 0);
    // The last argument asks for a random starting frame. The number is drawn although -1 names no
    // sprite.
    ParticleType_SetSprite(type, -1, true, false, true);
    Random_SetSeed(99);
    ParticleSystem_CreateParticles(system, 4, 5, type, 1);

    // The same seed gives the same sequence again, so the lines below repeat by hand the draws
    // made at the particle's birth. Their order is what the test fixes: a draw added, dropped or
    // moved here or in the particle code shifts all that follow.
    Random_SetSeed(99);
    // Works in double and rounds to float once at the end. The fields are compared exactly, so a
    // sum done in float could differ in the last bit.
    auto linear = [](float a, float b) { return float(a + Random_Real(1.0) * (double(b) - double(a))); };
    // Declarators in one statement are evaluated from left to right, which makes these three draws
    // happen in this order. As arguments of a single function call they would have no fixed order.
    const float speed = linear(1, 3), direction = linear(10, 20), angle = linear(0, 90);
    // The conversion drops the fraction, so a draw of 59.9 gives a life of 59. The colour channels
    // are cut the same way, and blue from 100 to 101 is in practice 100.
    const int32_t life = int32_t(linear(30, 60));
    const int32_t red = int32_t(linear(0, 255)), green = int32_t(linear(10, 20)), blue = int32_t(linear(100, 101));
    const float size = linear(0.5f, 1.5f);
    const int32_t frame = int32_t(Random_Int(10000));
    const int32_t phase = int32_t(Random_Int(100000));

    // No update has run since the birth: the age is 0 and the previous position equals the
    // starting one.
    const Particle& p = At(0);
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.yPrevious, 5.0f);
    EXPECT_EQ(p.speed, speed);
    EXPECT_EQ(p.direction, direction);
    EXPECT_EQ(p.angle, angle);
    EXPECT_EQ(p.life, life);
    EXPECT_EQ(p.age, 0);
    // Red sits in the low byte and blue in the third, the reverse of 0xRRGGBB.
    EXPECT_EQ(p.colour, uint32_t(red | green << 8 | blue << 16));
    EXPECT_EQ(p.size, size);
    EXPECT_EQ(p.frameOffset, frame);
    EXPECT_EQ(p.phase, phase);
}

TEST_F(ParticleTest, AParticleLivesItsLifeInStepsAndLifeZeroDiesOnTheFirstUpdate)
{
    struct Case {
        int32_t life;
        int32_t stepsAlive;   // updates after which it is still alive
    };
    // An update raises the age and removes the particle once the age reaches its life. With life 5
    // the age is 4 after four updates, and the fifth removes it; lives 0 and 1 both end at the
    // first.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{5, 4}}) {
        ParticleSystem_ClearParticles(system);
        // The life is drawn when a particle is created, so it has to be set before the creation
        // below.
        ParticleType_SetLife(type, c.life, c.life);
        ParticleSystem_CreateParticles(system, 0, 0, type, 3);
        Steps(c.stepsAlive);
        EXPECT_EQ(ParticleSystem_Count(system), 3) << "life " << c.life;
        Steps(1);
        EXPECT_EQ(ParticleSystem_Count(system), 0) << "life " << c.life;
    }
}

TEST_F(ParticleTest, ACountASystemCannotHoldIsRefusedWholeAndTheSystemGoesOn)
{
    ParticleSystem_CreateParticles(system, 0, 0, type, 10);
    struct Case {
        int32_t number;
        bool made;
    };
    // Ten particles are already there. The limit less 9 would make one too many, and then none at
    // all are added; the limit less 10 fills the system exactly and is allowed.
    const Case cases[] = {{1000000000, false}, {kMaxParticlesPerSystem - 9, false}, {kMaxParticlesPerSystem - 10, true}};
    for (const Case& c : cases) {
        // Removes the message of the case before, which would otherwise be read as this one's.
        ErrorVariables_Clear();
        ParticleSystem_ClearParticles(system);
        ParticleSystem_CreateParticles(system, 0, 0, type, 10);
        ParticleSystem_CreateParticles(system, 0, 0, type, c.number);
        EXPECT_EQ(ParticleSystem_Count(system), c.made ? kMaxParticlesPerSystem : 10) << c.number;
        if (c.made) {
            EXPECT_TRUE(Error_LastText().empty()) << Error_LastText();
        } else {
            EXPECT_NE(Error_LastText().find("part_particles_create :: cannot create " + std::to_string(c.number) + " particles"),
                      std::string::npos)
                << Error_LastText();
        }
    }
    // The last case left the system full; clearing it must make room again.
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 0, 0, type, 3);
    EXPECT_EQ(ParticleSystem_Count(system), 3);
}

TEST_F(ParticleTest, AlphaMovesThroughItsThreeValuesOverTheLife)
{
    ParticleType_SetLife(type, 10, 10);
    // Two values set the start and the end, and the middle becomes their mean, (1 + 0) / 2 = 0.5.
    // The first half of the life runs from start to middle, the second from middle to end.
    ParticleType_SetAlpha2(type, 1.0f, 0.0f);
    const ParticleType* t = ParticleType_Get(type);
    EXPECT_EQ(t->alpha2, 0.5f);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    EXPECT_EQ(At(0).alpha, 1.0f);
    struct Case {
        int32_t age;
        float alpha;
    };
    int32_t age = 0;
    for (const Case c : {Case{1, 0.9f}, Case{5, 0.5f}, Case{8, 0.2f}, Case{9, 0.1f}}) {
        // The same particle serves all four cases, so just the missing steps are added and the
        // ages must rise. They stay below the life of 10, since At(0) needs a particle to read.
        Steps(c.age - age);
        age = c.age;
        EXPECT_NEAR(At(0).alpha, c.alpha, 1e-6f) << "age " << c.age;
    }
    ParticleType_SetAlpha3(type, 0.0f, 1.0f, 0.5f);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    Steps(5);
    EXPECT_NEAR(At(0).alpha, 1.0f, 1e-6f);
    // Age 8 is 0.6 of the way through the second half: 1 + 0.6 * (0.5 - 1) = 0.7.
    Steps(3);
    EXPECT_NEAR(At(0).alpha, 0.7f, 1e-6f);
}

TEST_F(ParticleTest, ColoursFollowTheirModeAlongTheLife)
{
    ParticleType_SetLife(type, 10, 10);
    ParticleType_Colour2(type, 0x000000, 0xC8C8C8);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    EXPECT_EQ(At(0).colour, 0x000000u);
    Steps(5);
    // Each channel goes from 0 to 200 (0xC8), so half way it is 100 (0x64).
    EXPECT_EQ(At(0).colour, 0x646464u) << "the even mix at half life";

    ParticleType_Colour3(type, 0x0000FF, 0x00FF00, 0xFF0000);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    EXPECT_EQ(At(0).colour, 0x0000FFu);
    Steps(5);
    EXPECT_EQ(At(0).colour, 0x00FF00u);
    Steps(4);
    // At age 9 of 10 the second half is 2 * 9 / 10 - 1 = 0.8 done, so the colour is mixed from the
    // middle one to the last by 0.8.
    EXPECT_EQ(At(0).colour, Colour_Lerp(0x00FF00, 0xFF0000, 0.8));

    // Picked at birth and then kept.
    ParticleType_ColourHSV(type, 0, 0, 0, 0, 200, 200);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    EXPECT_EQ(At(0).colour, 0xC8C8C8u);
    Steps(3);
    EXPECT_EQ(At(0).colour, 0xC8C8C8u);
    // Mixing black and white by one factor gives a grey, whatever the factor is. Separate draws
    // for the channels would nearly always give a tint.
    ParticleType_SetColourMix(type, 0x000000, 0xFFFFFF);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    const uint32_t mixed = At(0).colour;
    EXPECT_EQ(mixed & 0xFF, (mixed >> 8) & 0xFF) << "one mix factor for every channel";
    EXPECT_EQ(mixed & 0xFF, (mixed >> 16) & 0xFF);
}

TEST_F(ParticleTest, GravityTurnsAndSpeedsAParticleAtRest)
{
    ParticleType_SetGravity(type, 0.5f, 270.0f);
    ParticleSystem_CreateParticles(system, 10, 10, type, 1);
    // Gravity is added to the motion as a vector before the particle moves. From rest, the result
    // is gravity itself: speed 0.5 towards 270 degrees. That direction is down, and y grows
    // downwards, so y goes from 10 to 10.5 in this very step.
    Steps(1);
    const Particle& p = At(0);
    EXPECT_NEAR(p.speed, 0.5f, 1e-6f);
    EXPECT_NEAR(p.direction, 270.0f, 1e-3f);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 10.5f, 1e-5f);
    EXPECT_EQ(p.yPrevious, 10.0f);
}

TEST_F(ParticleTest, IncrementsChangeSpeedDirectionAngleAndSizeNeverBelowZero)
{
    ParticleType_SetSpeed(type, 2, 2, -0.75f, 0);
    ParticleType_SetDirection(type, 0, 0, 90, 0);
    ParticleType_SetOrientation(type, 10, 10, 5, 0, false);
    ParticleType_Size(type, 1, 1, -0.4f, 0);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    // The increments come before the move. Speed is 2 - 0.75 = 1.25 and direction 0 + 90, so the
    // first step already goes straight up, which is negative y.
    Steps(1);
    EXPECT_FLOAT_EQ(At(0).speed, 1.25f);
    EXPECT_FLOAT_EQ(At(0).direction, 90.0f);
    EXPECT_FLOAT_EQ(At(0).angle, 15.0f);
    EXPECT_NEAR(At(0).y, -1.25f, 1e-5f) << "moved up at the new direction and speed";
    // After three steps the plain sums would be 2 - 2.25 = -0.25 for speed and 1 - 1.2 = -0.2 for
    // size; both are held at 0.
    Steps(2);
    EXPECT_EQ(At(0).speed, 0.0f);
    EXPECT_EQ(At(0).size, 0.0f);
}

TEST_F(ParticleTest, DyingAndLivingParticlesSpawnByTheirNumbers)
{
    const int32_t child = ParticleType_Create();
    // The children must outlive the checks, and they have no spawning of their own, so the counts
    // below come from the parents alone.
    ParticleType_SetLife(child, 50, 50);
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 3, child);
    ParticleSystem_CreateParticles(system, 7, 8, type, 2);
    Steps(1);
    // Two parents die and leave three children each. The parents are gone from the list, so it
    // holds 6, all of the child type.
    ASSERT_EQ(ParticleSystem_Count(system), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(At(i).type, child);
        EXPECT_EQ(At(i).x, 7.0f);
        EXPECT_EQ(At(i).age, 1) << "spawned particles age in the pass that made them";
    }

    // Death number -4: about one dying particle in four leaves one.
    ParticleSystem_ClearParticles(system);
    ParticleType_SetDeath(type, -4, child);
    ParticleSystem_CreateParticles(system, 0, 0, type, 4000);
    Steps(1);
    // A quarter of 4000 is 1000, with a usual spread of about 27, so 120 leaves ample room for
    // chance while a wrong rate is still caught.
    EXPECT_NEAR(ParticleSystem_Count(system), 1000, 120);

    // Living particles spawn every step; a type may not spawn itself.
    draw_test::ConsoleLines console;
    ParticleSystem_ClearParticles(system);
    ParticleType_SetLife(type, 10, 10);
    // A death number of 0 switches the spawning at death off again.
    ParticleType_SetDeath(type, 0, 0);
    ParticleType_SetStep(type, 2, child);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    Steps(2);
    // One parent adds two children in each of two steps: 1 + 2 * 2 = 5.
    EXPECT_EQ(ParticleSystem_Count(system), 5);
    EXPECT_FALSE(Error_Occurred());
    ParticleSystem_ClearParticles(system);
    // Here the type names itself as its child. The step must add nothing and report the error, so
    // the count stays at 1.
    ParticleType_SetStep(type, 2, type);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    Steps(1);
    EXPECT_EQ(ParticleSystem_Count(system), 1);
    EXPECT_NE(Error_LastText().find("Error: a particle cannot spawn another of the same type"), std::string::npos);
}

TEST_F(ParticleTest, ParticlesOfADestroyedTypeFreezeButStillAgeAndDie)
{
    ParticleType_SetLife(type, 3, 3);
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    ParticleType_SetAlpha2(type, 1, 0);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    Steps(1);
    // Copies, not references, since the next update writes to the particle. They are taken after
    // one step, when both values have already begun to change.
    const float x = At(0).x, alpha = At(0).alpha;
    // Movement and alpha are worked out from the type and stop with it. The life is stored in the
    // particle, so age 3 still ends it, two updates from here.
    ParticleType_Destroy(type);
    Steps(1);
    EXPECT_EQ(At(0).x, x);
    EXPECT_EQ(At(0).alpha, alpha);
    Steps(1);
    EXPECT_EQ(ParticleSystem_Count(system), 0);
}

TEST_F(ParticleTest, BurstsFillTheirRegionShapeByTheirDistribution)
{
    const int32_t emitter = ParticleEmitter_Create(system);
    struct Case {
        int32_t shape, distribution;
    };
    for (const Case c : {Case{kEmitterRectangle, 0}, Case{kEmitterEllipse, 1}, Case{kEmitterEllipse, 2},
                         Case{kEmitterDiamond, 0}, Case{kEmitterLine, 2}}) {
        ParticleSystem_ClearParticles(system);
        // The region is given as left, right, top, bottom, so it is 100 wide and 20 high.
        ParticleEmitter_SetRegion(system, emitter, 100, 200, 50, 70, c.shape, c.distribution);
        ParticleEmitter_Burst(system, emitter, type, 500);
        ASSERT_EQ(ParticleSystem_Count(system), 500);
        for (int32_t i = 0; i < 500; ++i) {
            // The position is turned into fractions of the region, 0 to 1 each way, so one test
            // fits regions of any proportions. The ellipse becomes a circle of radius 0.5 (squared
            // 0.25), and the diamond the points whose distances from the centre add up to at most
            // 0.5.
            const float u = (At(i).x - 100.0f) / 100.0f, v = (At(i).y - 50.0f) / 20.0f;
            ASSERT_TRUE(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) << c.shape << "/" << c.distribution;
            if (c.shape == kEmitterEllipse) {
                ASSERT_LE((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f), 0.25f + 1e-5f);
            } else if (c.shape == kEmitterDiamond) {
                ASSERT_LE(std::fabs(u - 0.5f) + std::fabs(v - 0.5f), 0.5f + 1e-5f);
            } else if (c.shape == kEmitterLine) {
                // The line runs from the top left to the bottom right corner, so both fractions
                // are equal.
                ASSERT_NEAR(u, v, 1e-5f);
            }
        }
    }
    // -3: one particle about one time in three.
    ParticleSystem_ClearParticles(system);
    for (int32_t i = 0; i < 3000; ++i) ParticleEmitter_Burst(system, emitter, type, -3);
    // 3000 bursts at one in three give about 1000. The usual spread is about 26, so 90 is wide
    // enough for chance.
    EXPECT_NEAR(ParticleSystem_Count(system), 1000, 90);
}

TEST_F(ParticleTest, StreamsEmitEveryStepAndTheirParticlesMoveFromTheNextStep)
{
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    const int32_t emitter = ParticleEmitter_Create(system);
    // The region is the single point (20, 30), so a particle's distance from x = 20 tells how many
    // steps it has moved.
    ParticleEmitter_SetRegion(system, emitter, 20, 20, 30, 30, kEmitterRectangle, 0);
    ParticleEmitter_Stream(system, emitter, type, 2);
    // An update moves the particles first and lets the emitters add theirs afterwards, so the new
    // pair is still at 20. After the second update the older pair is at 21 and the newer one, at
    // the end of the list, at 20.
    Steps(1);
    ASSERT_EQ(ParticleSystem_Count(system), 2);
    EXPECT_EQ(At(0).x, 20.0f);
    Steps(1);
    EXPECT_EQ(ParticleSystem_Count(system), 4);
    EXPECT_EQ(At(0).x, 21.0f);
    EXPECT_EQ(At(3).x, 20.0f);
    ParticleEmitter_Destroy(system, emitter);
    EXPECT_FALSE(ParticleEmitter_Exists(system, emitter));
    // The emitter is gone and emits no more, but the particles it made stay in the system.
    Steps(1);
    EXPECT_EQ(ParticleSystem_Count(system), 4);
    EXPECT_EQ(ParticleEmitter_Create(system), emitter) << "the slot is taken again";
}

TEST_F(ParticleTest, IndicesThatNameNothingDoNothingAndCreationSaysWhy)
{
    draw_test::ConsoleLines console;
    ParticleSystem_CreateParticles(system + 1, 0, 0, type, 3);
    EXPECT_TRUE(console.Contains("part_particles_create :: particle system does not exist!"));
    ParticleSystem_CreateParticles(system, 0, 0, type + 5, 3);
    EXPECT_TRUE(console.Contains("part_particles_create :: particle type does not exist!"));
    EXPECT_EQ(ParticleSystem_Count(system), 0);
    ParticleEmitter_Stream(system + 1, 0, type, 1);
    EXPECT_TRUE(console.Contains("part_emitter_stream :: particle system does not exist!"));
    // The system exists but has no emitter yet, so the message names the emitter this time.
    ParticleEmitter_Stream(system, 4, type, 1);
    EXPECT_TRUE(console.Contains("part_emitter_stream :: specified emitter does not exist"));

    // One index below the range and one past the entries in use. Calls that return something must
    // give their empty answer: a count of 0, an emitter of -1, or false.
    for (int32_t bad : {-1, 7}) {
        ParticleType_SetLife(bad, 1, 1);
        ParticleType_Clear(bad);
        ParticleSystem_SetDepth(bad, 4);
        ParticleSystem_Update(bad);
        ParticleSystem_Draw(bad);
        ParticleEmitter_Burst(bad, 0, type, 5);
        EXPECT_EQ(ParticleSystem_Count(bad), 0);
        EXPECT_EQ(ParticleEmitter_Create(bad), -1);
        // This asks the existing system about a bad emitter index; the calls above use the bad
        // index as the system or type.
        EXPECT_FALSE(ParticleEmitter_Exists(system, bad));
    }
    // A burst of a type that does not exist ends.
    const int32_t emitter = ParticleEmitter_Create(system);
    // System and emitter are both valid here, so it is the missing type alone that keeps the count
    // at 0.
    ParticleEmitter_Burst(system, emitter, 42, 3);
    EXPECT_EQ(ParticleSystem_Count(system), 0);
}

TEST_F(ParticleTest, SlotsAreReusedAndClearingKeepsTheBlend)
{
    const int32_t second = ParticleType_Create();
    ParticleType_SetBlend(type, true);
    ParticleType_SetLife(type, 5, 6);
    // Clearing a type puts its values back to their defaults, such as a longest life of 100 in
    // place of 6, but leaves the additive flag as it was.
    ParticleType_Clear(type);
    EXPECT_TRUE(ParticleType_Get(type)->additive);
    EXPECT_EQ(ParticleType_Get(type)->lifeMax, 100);
    ParticleType_Destroy(type);
    EXPECT_FALSE(ParticleType_Exists(type));
    // A new type takes the free slot below the one still in use. With no gap left, the next goes
    // behind the last, at second + 1.
    EXPECT_EQ(ParticleType_Create(), type);
    EXPECT_EQ(ParticleType_Create(), second + 1);

    ParticleSystem_SetPosition(system, 3, 4);
    ParticleSystem_SetAutoDraw(system, false);
    // Clearing a system resets its position and turns automatic drawing on again. The system keeps
    // its index until it is destroyed.
    ParticleSystem_Clear(system);
    EXPECT_EQ(ParticleSystem_Get(system)->x, 0.0f);
    EXPECT_TRUE(ParticleSystem_Get(system)->autoDraw);
    ParticleSystem_Destroy(system);
    EXPECT_FALSE(ParticleSystem_Exists(system));
    EXPECT_EQ(ParticleSystem_Create(), system);
}

TEST_F(ParticleTest, DrawDepthsAreVisitedFromTheDeepestAmongAutomaticallyDrawnSystems)
{
    EXPECT_EQ(ParticleSystem_MaxDrawDepth(), 0.0f);
    ParticleSystem_SetDepth(system, 40);
    const int32_t second = ParticleSystem_Create(), hidden = ParticleSystem_Create();
    ParticleSystem_SetDepth(second, -5);
    ParticleSystem_SetDepth(hidden, 100);
    ParticleSystem_SetAutoDraw(hidden, false);
    // The hidden system at depth 100 is passed over because it is not drawn automatically, so 40
    // is the deepest.
    EXPECT_EQ(ParticleSystem_MaxDrawDepth(), 40.0f);
    // Gives the next depth below the one passed in. A drawing loop can start at the maximum and go
    // on, here 40 and then -5, until kNoParticleDepth says that none is left.
    EXPECT_EQ(ParticleSystem_NextDrawDepth(40.0f), -5.0f);
    EXPECT_EQ(ParticleSystem_NextDrawDepth(-5.0f), kNoParticleDepth);
    ParticleSystem_DestroyAll();
    // With no systems at all the maximum is the same end mark, so such a loop would not start.
    EXPECT_EQ(ParticleSystem_MaxDrawDepth(), kNoParticleDepth);
}

TEST_F(ParticleTest, UpdateAllStepsOnlySystemsWithAutomaticUpdate)
{
    const int32_t manual = ParticleSystem_Create();
    ParticleSystem_SetAutoUpdate(manual, false);
    // A life of 1 makes each particle a probe: a single update removes it, so the count shows
    // whether its system was stepped.
    ParticleType_SetLife(type, 1, 1);
    ParticleSystem_CreateParticles(system, 0, 0, type, 2);
    ParticleSystem_CreateParticles(manual, 0, 0, type, 2);
    ParticleSystem_UpdateAll();
    EXPECT_EQ(ParticleSystem_Count(system), 0);
    EXPECT_EQ(ParticleSystem_Count(manual), 2);
}

}  // namespace
