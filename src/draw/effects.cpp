/*
 * Turns a simple effect request into particles. Effect_Create makes sure that the two systems and
 * the table of types exist, gathers the request into a Build and passes it to the function for its
 * kind. That function sets up its particle types afresh on each call, then creates the particles.
 * Figures are written for 30 steps a second, and Build scales them by Effect_SpeedFactor so that
 * effects look alike in faster rooms. Systems and types live in EffectState and are reused from
 * one effect to the next.
 */
#include "draw/effects.h"
#include "platform/service_slot.h"

#include <cmath>

#include "core/random.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "graphics/camera_manager.h"
#include "platform/gs_assert.h"

namespace {

class NoEffectRoom final : public EffectRoomService {
public:
    double Speed() override { return Unwired(30.0); }
    double MeasuredFps() override { return Unwired(30.0); }
    int32_t Width() override { return int32_t(Unwired(0.0)); }
    int32_t Height() override { return int32_t(Unwired(0.0)); }

private:
    // The fallback speeds of 30 give a speed factor of 1, since Effect_SpeedFactor asks for more
    // than 30.
    static double Unwired(double value)
    {
        GS_UNWIRED("EffectRoom");
        return value;
    }
};

NoEffectRoom g_noRoom;

constexpr float kBelowDepth = 100000.0f;
constexpr float kBelowDepthCameraMode = 50.0f;
constexpr float kAboveDepth = -100000.0f;
constexpr uint32_t kBlack = 0;

// Where each kind's types start in the table.
constexpr int32_t kExplosionTypes = 0;   // burst, core per size
// Kinds with a type per size take three entries in a row, indexed by first + size: a large ring is
// 6 + 2 = 8. Moving a start means moving those after it, or two kinds overwrite each other's
// settings.
constexpr int32_t kRingTypes = 6;
constexpr int32_t kEllipseTypes = 9;
constexpr int32_t kFireworkType = 12;
constexpr int32_t kSmokeTypes = 14;
constexpr int32_t kSmokeUpTypes = 17;
constexpr int32_t kStarTypes = 20;
constexpr int32_t kSparkTypes = 23;
constexpr int32_t kFlareTypes = 26;
constexpr int32_t kCloudTypes = 29;
constexpr int32_t kRainType = 32;
constexpr int32_t kSnowType = 33;

// The values index the per-size tables below directly, so they must stay 0 to 2 in this order.
enum Size { kSmall = 0, kMedium = 1, kLarge = 2 };

// One effect being built: its system, place, size, colour and speed factor.
struct Build {
    // Either the below or the above system of EffectState, chosen in Effect_Create.
    int32_t system;
    float x, y;
    int32_t size;
    uint32_t colour;
    // At most 1 and above 0, so Steps can divide by it. At 0.5 a life of 10 steps becomes 20 and a
    // speed of 2 becomes 1, which covers the same distance in the same time.
    double factor;

    // n steps at this speed, rounded to the nearest (halves to even).
    int32_t Steps(double n) const { return int32_t(std::nearbyint(n / factor)); }
    float Fast(double v) const { return float(v * factor); }
    // Only for kinds with one type per size; explosion, firework, rain and snow index the table
    // themselves.
    int32_t Type(int32_t first) const { return EffectState_Get().types[first + size]; }
    void Make(int32_t type, int32_t number, uint32_t colour) const
    {
        // Puts all the particles at the effect's own place. Smoke and Fall scatter theirs and so
        // create them one by one.
        ParticleSystem_CreateParticlesColour(system, x, y, type, colour, number);
    }
};

void MakeSystems()
{
    // Existence is checked at each effect, so a system destroyed in the meantime is made again.
    // The depth is set only at creation: a later change of camera mode does not move a system that
    // still exists.
    EffectState& state = EffectState_Get();
    if (!ParticleSystem_Exists(state.belowSystem)) {
        state.belowSystem = ParticleSystem_Create();
        ParticleSystem_SetDepth(state.belowSystem, Camera_Mode() ? kBelowDepthCameraMode : kBelowDepth);
    }
    if (!ParticleSystem_Exists(state.aboveSystem)) {
        state.aboveSystem = ParticleSystem_Create();
        ParticleSystem_SetDepth(state.aboveSystem, kAboveDepth);
    }
}

void MakeTypes()
{
    EffectState& state = EffectState_Get();
    // One set of types serves every effect until EffectState is replaced, which clears typesMade
    // along with the table.
    if (state.typesMade) return;
    for (int32_t& type : state.types) type = ParticleType_Create();
    state.typesMade = true;
}

void Explosion(const Build& b)
{
    struct Row {
        float size, sizeIncrement, speed, speedIncrement;
        int32_t lifeMin, lifeMax;
        float coreSize, coreIncrement;
        int32_t coreLife;
    };
    static constexpr Row kRows[] = {
        {0.1f, 0.05f, 2.0f, -0.1f, 10, 15, 0.1f, 0.1f, 15},
        {0.3f, 0.1f, 4.0f, -0.18f, 12, 17, 0.3f, 0.2f, 17},
        {0.4f, 0.2f, 7.0f, -0.2f, 15, 20, 0.4f, 0.4f, 20},
    };
    const Row& row = kRows[b.size];
    // Two types per size, side by side: medium uses 2 for the burst and 3 for the core.
    const int32_t burst = EffectState_Get().types[kExplosionTypes + 2 * b.size];
    const int32_t core = EffectState_Get().types[kExplosionTypes + 2 * b.size + 1];
    ParticleType_Shape(burst, kShapeExplosion);
    ParticleType_Size(burst, row.size, row.size, b.Fast(row.sizeIncrement), 0.0f);
    ParticleType_SetOrientation(burst, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetSpeed(burst, b.Fast(row.speed), b.Fast(row.speed), b.Fast(row.speedIncrement), 0.0f);
    ParticleType_SetDirection(burst, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_SetAlpha2(burst, 0.6f, 0.0f);
    ParticleType_SetLife(burst, b.Steps(row.lifeMin), b.Steps(row.lifeMax));
    ParticleType_Shape(core, kShapeExplosion);
    ParticleType_Size(core, row.coreSize, row.coreSize, b.Fast(row.coreIncrement), 0.0f);
    ParticleType_SetOrientation(core, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetAlpha2(core, 0.8f, 0.0f);
    ParticleType_SetLife(core, b.Steps(row.coreLife), b.Steps(row.coreLife));
    // The burst is 20 particles in the asked colour; the core is a single one, black whatever the
    // colour, which is given no speed here.
    b.Make(burst, 20, b.colour);
    b.Make(core, 1, kBlack);
}

void RingOrEllipse(const Build& b, bool ellipse)
{
    static constexpr float kRingIncrement[] = {0.15f, 0.25f, 0.4f};
    static constexpr float kEllipseIncrement[] = {0.2f, 0.35f, 0.6f};
    static constexpr int32_t kLifeMin[] = {10, 13, 18};
    static constexpr int32_t kLifeMax[] = {12, 15, 20};
    const int32_t type = b.Type(ellipse ? kEllipseTypes : kRingTypes);
    ParticleType_Shape(type, kShapeRing);
    ParticleType_SetAlpha2(type, 1.0f, 0.0f);
    const float increment = ellipse ? kEllipseIncrement[b.size] : kRingIncrement[b.size];
    // Starts at size 0 and only grows: a small ring gains 0.15 a step for 10 to 12 steps and ends
    // at about 1.5 to 1.8.
    ParticleType_Size(type, 0.0f, 0.0f, b.Fast(increment), 0.0f);
    ParticleType_SetLife(type, b.Steps(kLifeMin[b.size]), b.Steps(kLifeMax[b.size]));
    // Halving the height is what makes the ring an ellipse.
    if (ellipse) ParticleType_SetScale(type, 1.0f, 0.5f);
    b.Make(type, 1, b.colour);
}

void Firework(const Build& b)
{
    static constexpr float kSpeedMax[] = {3.0f, 6.0f, 8.0f};
    static constexpr int32_t kLifeMin[] = {15, 20, 30};
    static constexpr int32_t kLifeMax[] = {25, 30, 40};
    static constexpr float kGravity[] = {0.1f, 0.15f, 0.17f};
    static constexpr int32_t kCount[] = {75, 150, 250};
    // The three sizes share this one type, so speed, life and gravity are set again for the size
    // at hand.
    const int32_t type = EffectState_Get().types[kFireworkType];
    ParticleType_Shape(type, kShapeFlare);
    ParticleType_Size(type, 0.1f, 0.2f, 0.0f, 0.0f);
    ParticleType_SetDirection(type, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_SetAlpha2(type, 1.0f, 0.4f);
    ParticleType_SetSpeed(type, b.Fast(0.5), b.Fast(kSpeedMax[b.size]), 0.0f, 0.0f);
    ParticleType_SetLife(type, b.Steps(kLifeMin[b.size]), b.Steps(kLifeMax[b.size]));
    // Direction 270 is down, so the sparks that flew out in all directions sink.
    ParticleType_SetGravity(type, b.Fast(kGravity[b.size]), 270.0f);
    b.Make(type, kCount[b.size], b.colour);
}

void Smoke(const Build& b, bool up)
{
    static constexpr float kSizeMin[] = {0.2f, 0.4f, 0.4f};
    static constexpr float kSizeMax[] = {0.4f, 0.7f, 1.0f};
    static constexpr int32_t kLife[] = {25, 30, 50};
    static constexpr int32_t kCount[] = {6, 11, 16};
    static constexpr int32_t kSpread[] = {5, 15, 30};
    static constexpr float kUpSpeedMin[] = {3.0f, 5.0f, 6.0f};
    static constexpr float kUpSpeedMax[] = {4.0f, 6.0f, 7.0f};
    const int32_t type = b.Type(up ? kSmokeUpTypes : kSmokeTypes);
    ParticleType_Shape(type, kShapeExplosion);
    ParticleType_Size(type, kSizeMin[b.size], kSizeMax[b.size], b.Fast(-0.01), 0.0f);
    ParticleType_SetAlpha2(type, 0.4f, 0.0f);
    ParticleType_SetLife(type, b.Steps(kLife[b.size]), b.Steps(kLife[b.size]));
    if (up) {
        ParticleType_SetSpeed(type, b.Fast(kUpSpeedMin[b.size]), b.Fast(kUpSpeedMax[b.size]), 0.0f, 0.0f);
        ParticleType_SetDirection(type, 90.0f, 90.0f, 0.0f, 0.0f);
    }
    // Half the side of the square the puffs are scattered over: for small smoke r is 5, and an
    // offset drawn as 3 puts the puff at x - 5 + 3, 2 left of the centre.
    const int32_t r = kSpread[b.size];
    for (int32_t i = 0; i < kCount[b.size]; ++i) {
        // Separate statements fix the order of the two draws, dy first; swapped, the same random
        // sequence would place the puffs elsewhere.
        const float dy = float(Random_Int(2 * r));
        const float dx = float(Random_Int(2 * r));
        ParticleSystem_CreateParticlesColour(b.system, b.x - float(r) + dx, b.y - float(r) + dy, type, b.colour, 1);
    }
}

void Glint(const Build& b, int32_t firstType, int32_t shape)
{
    static constexpr float kSize[] = {0.4f, 0.75f, 1.2f};
    // Matched to the lives below so that the particle shrinks to nothing as it ends: 0.4 - 20 *
    // 0.02, 0.75 - 25 * 0.03 and 1.2 - 30 * 0.04 are all 0. Change one table and the other must
    // follow.
    static constexpr float kSizeIncrement[] = {-0.02f, -0.03f, -0.04f};
    static constexpr int32_t kLife[] = {20, 25, 30};
    const int32_t type = b.Type(firstType);
    ParticleType_Shape(type, shape);
    ParticleType_SetOrientation(type, 0.0f, 360.0f, 0.0f, 0.0f, false);
    // The small star is given a maximum below its minimum, which draws the minimum.
    const float sizeMax = (shape == kShapeStar && b.size == kSmall) ? 0.3f : kSize[b.size];
    ParticleType_Size(type, kSize[b.size], sizeMax, b.Fast(kSizeIncrement[b.size]), 0.0f);
    ParticleType_SetLife(type, b.Steps(kLife[b.size]), b.Steps(kLife[b.size]));
    b.Make(type, 1, b.colour);
}

void Cloud(const Build& b)
{
    static constexpr float kSize[] = {2.0f, 4.0f, 8.0f};
    const int32_t type = b.Type(kCloudTypes);
    ParticleType_Shape(type, kShapeExplosion);
    ParticleType_Size(type, kSize[b.size], kSize[b.size], 0.0f, 0.0f);
    ParticleType_SetScale(type, 1.0f, 0.5f);
    // Fades in from 0 to 0.3 and out again over its life, so the cloud neither pops up nor
    // vanishes at once.
    ParticleType_SetAlpha3(type, 0.0f, 0.3f, 0.0f);
    ParticleType_SetLife(type, b.Steps(100), b.Steps(100));
    b.Make(type, 1, b.colour);
}

// Rain and snow fall over the whole room from just above it; the given place is not used.
void Fall(const Build& b, bool snow)
{
    static constexpr int32_t kRainCount[] = {2, 5, 9};
    static constexpr int32_t kSnowCount[] = {1, 3, 7};
    const int32_t type = EffectState_Get().types[snow ? kSnowType : kRainType];
    const double height = EffectRoom().Height(), width = EffectRoom().Width();
    if (snow) {
        ParticleType_Shape(type, kShapeSnow);
        ParticleType_Size(type, 0.1f, 0.25f, 0.0f, 0.0f);
        ParticleType_SetAlpha1(type, 0.6f);
        ParticleType_SetOrientation(type, 0.0f, 360.0f, 0.0f, 0.0f, false);
        ParticleType_SetSpeed(type, b.Fast(2.5), b.Fast(3.0), 0.0f, 0.0f);
        ParticleType_SetDirection(type, 240.0f, 300.0f, 0.0f, 20.0f);
        // Long enough to cross the room: at height 1000 and factor 1 it lasts 500 steps, and even
        // the slowest flake, at 2.5 a step and 30 degrees off straight down, falls about 1080.
        const int32_t life = int32_t(std::nearbyint(height * 0.5 / b.factor));
        ParticleType_SetLife(type, life, life);
    } else {
        ParticleType_Shape(type, kShapeLine);
        ParticleType_Size(type, 0.2f, 0.3f, 0.0f, 0.0f);
        ParticleType_SetOrientation(type, 0.0f, 0.0f, 0.0f, 0.0f, true);
        ParticleType_SetSpeed(type, b.Fast(7.0), b.Fast(7.0), 0.0f, 0.0f);
        ParticleType_SetDirection(type, 260.0f, 260.0f, 0.0f, 0.0f);
        ParticleType_SetAlpha1(type, 0.4f);
        // Rain is faster and needs fewer steps: at height 1000 it lives 200, and 7 a step makes
        // 1400. The factor slows the speed and lengthens the life alike, so the distance stays the
        // same.
        const int32_t life = int32_t(std::nearbyint(height * 0.2 / b.factor));
        ParticleType_SetLife(type, life, life);
    }
    const int32_t count = snow ? kSnowCount[b.size] : kRainCount[b.size];
    // Snow starts further left; the spread of 1.2 widths still reaches past the right edge in wide
    // rooms. In a room 1000 wide, r1 = 0.5 gives x = 600 - 60 = 540.
    const double xShift = snow ? -60.0 : 0.0;
    for (int32_t i = 0; i < count; ++i) {
        // Drawn before r1 to keep the order of the random sequence. It sets the height: a draw of
        // 5 gives y = -25, above the room's top edge.
        const double r2 = Random_Real(20.0);
        const double r1 = Random_Real(1.0);
        ParticleSystem_CreateParticlesColour(b.system, float(r1 * 1.2 * width + xShift), float(r2 - 30.0), type,
                                             b.colour, 1);
    }
}

}  // namespace

constinit ServiceSlot<EffectRoomService> EffectRoom{"EffectRoom", g_noRoom};
const ServiceListing g_roomListed{EffectRoom};

double Effect_SpeedFactor()
{
    const double a = EffectRoom().Speed(), b = EffectRoom().MeasuredFps();
    // Uses the room speed while the measured rate keeps up with it, else the measured rate: 60 and
    // 60 give 30 / 60 = 0.5, but 60 and 40 have a ratio of 1.5 and give 30 / 40 = 0.75. If either
    // is 30 or less nothing is scaled, which also keeps zero out of the divisions.
    if (a > 30.0 && b > 30.0) return a / b < 1.2 ? 30.0 / a : 30.0 / b;
    return 1.0;
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour)
{
    MakeSystems();
    MakeTypes();
    const EffectState& state = EffectState_Get();
    // The size indexes the tables unchecked from here on, so an unknown one becomes medium first.
    if (size < kSmall || size > kLarge) size = kMedium;
    const Build b{below ? state.belowSystem : state.aboveSystem, x, y, size, colour, Effect_SpeedFactor()};
    switch (kind) {
    case kEffectExplosion: Explosion(b); break;
    case kEffectRing: RingOrEllipse(b, false); break;
    case kEffectEllipse: RingOrEllipse(b, true); break;
    case kEffectFirework: Firework(b); break;
    case kEffectSmoke: Smoke(b, false); break;
    case kEffectSmokeUp: Smoke(b, true); break;
    case kEffectStar: Glint(b, kStarTypes, kShapeStar); break;
    case kEffectSpark: Glint(b, kSparkTypes, kShapeSpark); break;
    case kEffectFlare: Glint(b, kFlareTypes, kShapeFlare); break;
    case kEffectCloud: Cloud(b); break;
    case kEffectRain: Fall(b, false); break;
    case kEffectSnow: Fall(b, true); break;
    // An unknown kind creates no particles, though the systems and types have been made by then.
    default: break;
    }
}

void Effect_Clear()
{
    const EffectState& state = EffectState_Get();
    // Removes the particles only; both systems and the types stay for the next effect.
    ParticleSystem_ClearParticles(state.belowSystem);
    ParticleSystem_ClearParticles(state.aboveSystem);
}
