// Effects: the speed factor, each kind's particle counts and lives in its system, and the two
// systems and the effect types made on the first call.
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "draw/draw_pass.h"
#include "draw/effects.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"

namespace {

// Checks what Effect_Create puts into two particle systems, one below and one above the rest of
// the drawing, for a room whose speed, frame rate and size are set here. The effects read those
// values through EffectRoom, which holds a pointer to the fixture's own room, so the pointer is
// cleared before the fixture dies. A test sets room.speed and room.fps first, calls Effect_Create,
// then reads the particles straight from the system its first argument chose: true for below,
// false for above.
class FakeRoom final : public EffectRoomService {
public:
    double Speed() override { return speed; }
    double MeasuredFps() override { return fps; }
    int32_t Width() override { return 300; }
    int32_t Height() override { return 200; }
    double speed = 30;
    double fps = 30;
};

class EffectTest : public ::testing::Test {
protected:
    // The fixed seed makes the random lives and places repeat from run to run, so a range check
    // that fails once fails again in the same way.
    void SetUp() override
    {
        DrawPass_Begin();
        Random_SetSeed(7);
        EffectRoom.Install(&room);
    }
    void TearDown() override
    {
        EffectRoom.Install(nullptr);
        DrawPass_Begin();
        Random_SetSeed(0);
    }
    // Looks the system up by its current index at each call. Use it only after an Effect_Create in
    // the same test, since that call makes both systems.
    const ParticleSystem& Above() const { return *ParticleSystem_Get(EffectState_Get().aboveSystem); }
    const ParticleSystem& Below() const { return *ParticleSystem_Get(EffectState_Get().belowSystem); }

    FakeRoom room;
};

TEST_F(EffectTest, TheSpeedFactorScalesOnlyRoomsFasterThanThirty)
{
    struct Case {
        double speed, fps, factor;
    };
    // The factor is 30 divided by a rate and is not above 1. At speed 60 the measured rate counts:
    // 40 gives 30 / 40 = 0.75, and 20 would give 1.5 but is held at 1. At speed 90 with 80
    // measured, the room's speed is the divisor: 30 / 90, not 30 / 80.
    for (const Case c : {Case{30, 30, 1}, Case{20, 60, 1}, Case{60, 60, 0.5}, Case{60, 40, 0.75}, Case{60, 20, 1},
                         Case{90, 80, 30.0 / 90.0}, Case{60, 50, 0.6}}) {
        room.speed = c.speed;
        room.fps = c.fps;
        EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " at " << c.fps;
    }
}

TEST_F(EffectTest, ASmallExplosionAtSpeedThirtyIsTwentyParticlesAndOneBlackCore)
{
    Effect_Create(false, kEffectExplosion, 50, 60, 0, 0x0080FF);
    ASSERT_EQ(Above().count, 21);
    EXPECT_EQ(Below().count, 0);
    // The coloured particles are made first, so they hold indices 0 to 19 and the black core
    // follows at 20.
    for (int32_t i = 0; i < 20; ++i) {
        const Particle& p = Above().particles[size_t(i)];
        EXPECT_EQ(p.colour, 0x0080FFu);
        EXPECT_FLOAT_EQ(p.speed, 2.0f);
        EXPECT_GE(p.life, 10);
        EXPECT_LE(p.life, 15);
        EXPECT_EQ(p.x, 50.0f);
    }
    const Particle& core = Above().particles[20];
    EXPECT_EQ(core.colour, 0u);
    EXPECT_EQ(core.life, 15);
    EXPECT_FLOAT_EQ(core.size, 0.1f);
}

TEST_F(EffectTest, AtSixtyStepsASmallRingLivesTwiceAsLongAndGrowsHalfAsFast)
{
    room.speed = 60;
    room.fps = 60;
    Effect_Create(true, kEffectRing, 0, 0, 0, 0xFFFFFF);
    ASSERT_EQ(Below().count, 1);
    const Particle& ring = Below().particles[0];
    // The factor is 30 / 60 = 0.5 here, which divides the life range and multiplies the growth: 10
    // to 12 steps become 20 to 24, and 0.15 a step becomes 0.075.
    EXPECT_GE(ring.life, 20);
    EXPECT_LE(ring.life, 24);
    EXPECT_EQ(ring.size, 0.0f);
    const ParticleType* type = ParticleType_Get(ring.type);
    EXPECT_FLOAT_EQ(type->sizeIncrement, 0.075f);
    EXPECT_EQ(type->lifeMin, 20);
    EXPECT_EQ(type->lifeMax, 24);
}

TEST_F(EffectTest, EachKindAndSizeMakesItsNumberOfParticles)
{
    struct Case {
        int32_t kind;
        int32_t counts[3];
    };
    const Case cases[] = {
        {kEffectExplosion, {21, 21, 21}}, {kEffectRing, {1, 1, 1}},    {kEffectEllipse, {1, 1, 1}},
        {kEffectFirework, {75, 150, 250}}, {kEffectSmoke, {6, 11, 16}}, {kEffectSmokeUp, {6, 11, 16}},
        {kEffectStar, {1, 1, 1}},          {kEffectSpark, {1, 1, 1}},   {kEffectFlare, {1, 1, 1}},
        {kEffectCloud, {1, 1, 1}},         {kEffectRain, {2, 5, 9}},    {kEffectSnow, {1, 3, 7}},
    };
    for (const Case& c : cases) {
        for (int32_t size = 0; size < 3; ++size) {
            // Counts add up in the system from call to call, so it is emptied before each kind and
            // size.
            Effect_Clear();
            Effect_Create(true, c.kind, 100, 100, size, 0xFF);
            EXPECT_EQ(Below().count, c.counts[size]) << "kind " << c.kind << " size " << size;
        }
        Effect_Clear();
        Effect_Create(true, c.kind, 100, 100, 17, 0xFF);
        EXPECT_EQ(Below().count, c.counts[1]) << "kind " << c.kind << ": an unknown size is medium";
    }
}

TEST_F(EffectTest, LivesAndPlacesFollowTheKind)
{
    Effect_Create(false, kEffectSmoke, 100, 100, 2, 0);
    for (int32_t i = 0; i < Above().count; ++i) {
        const Particle& p = Above().particles[size_t(i)];
        EXPECT_EQ(p.life, 50);
        // A large smoke spreads up to 30 pixels from the asked point on both axes, the upper end
        // excluded: 70 up to 130 around 100.
        EXPECT_TRUE(p.x >= 70 && p.x < 130 && p.y >= 70 && p.y < 130) << p.x << ", " << p.y;
    }
    // The small star is given a maximum size below its minimum: it is drawn at the minimum.
    Effect_Clear();
    Effect_Create(false, kEffectStar, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Above().particles[0].size, 0.4f);
    EXPECT_EQ(Above().particles[0].life, 20);
    // Rain and snow fall from above the whole room wherever they are asked for.
    Effect_Clear();
    Effect_Create(false, kEffectRain, -500, 900, 2, 0);
    // Rain goes first, so its nine particles are indices 0 to 8 and the seven of snow are 9 to 15;
    // the loop tells them apart by index alone.
    Effect_Create(false, kEffectSnow, -500, 900, 2, 0);
    ASSERT_EQ(Above().count, 16);
    for (int32_t i = 0; i < Above().count; ++i) {
        const Particle& p = Above().particles[size_t(i)];
        const bool snow = i >= 9;
        // Both bands are 60 wider than the 300 of the room, rain on the right (0 to 360) and snow
        // on the left (-60 to 300). The asked place, -500, 900, has no part in it.
        EXPECT_GE(p.x, snow ? -60.0f : 0.0f);
        EXPECT_LT(p.x, snow ? 300.0f : 360.0f);
        EXPECT_GE(p.y, -30.0f);
        EXPECT_LT(p.y, -10.0f);
        EXPECT_EQ(p.life, snow ? 100 : 40);
    }
}

TEST_F(EffectTest, AnUnknownKindStillMakesTheSystemsAndTypes)
{
    Effect_Create(true, 12, 0, 0, 1, 0);
    const EffectState& state = EffectState_Get();
    ASSERT_TRUE(ParticleSystem_Exists(state.belowSystem));
    ASSERT_TRUE(ParticleSystem_Exists(state.aboveSystem));
    EXPECT_EQ(Below().depth, 100000.0f);
    EXPECT_EQ(Above().depth, -100000.0f);
    EXPECT_EQ(Below().count + Above().count, 0);
    EXPECT_TRUE(state.typesMade);
    for (int32_t type : state.types) EXPECT_TRUE(ParticleType_Exists(type));
    // The types have consecutive indices, so the last less the first is one less than their
    // number.
    EXPECT_EQ(state.types[kEffectTypeCount - 1] - state.types[0], kEffectTypeCount - 1);
    // A second call makes no new systems or types.
    Effect_Create(false, kEffectFlare, 0, 0, 1, 0);
    // The next free type index equals the number of effect types only if they start at 0 and the
    // second Effect_Create added none.
    EXPECT_EQ(ParticleType_Create(), kEffectTypeCount);
}

TEST_F(EffectTest, ClearingRemovesTheParticlesOfBothSystems)
{
    Effect_Create(true, kEffectFirework, 0, 0, 0, 0);
    Effect_Create(false, kEffectFirework, 0, 0, 0, 0);
    Effect_Clear();
    EXPECT_EQ(Below().count, 0);
    EXPECT_EQ(Above().count, 0);
}

}  // namespace
