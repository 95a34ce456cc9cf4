#pragma once
// Effects: twelve ready-made particle bursts in three sizes and any colour, made behind everything
// (the below system) or in front of everything (the above system). They are built from particle
// types of their own that each call sets up again before it makes its particles. Their speeds,
// increments and lives are those of a game at 30 steps per second, scaled by the speed factor when
// the room runs faster.
#include <cstdint>

#include "core/pass_slot.h"
#include "platform/service_slot.h"

enum EffectKind : int32_t {
    kEffectExplosion = 0, kEffectRing, kEffectEllipse, kEffectFirework, kEffectSmoke, kEffectSmokeUp, kEffectStar,
    kEffectSpark, kEffectFlare, kEffectCloud, kEffectRain, kEffectSnow,
};
constexpr int32_t kEffectKindCount = 12;
constexpr int32_t kEffectTypeCount = 34;

// What effects read of the playing room. The runner installs the real one; the null one answers a
// room of speed 30 and size 0 and fails loudly in test builds (the program is wired wrongly).
class EffectRoomService {
public:
    virtual ~EffectRoomService() = default;
    // Steps per second the game is meant to run at.
    virtual double Speed() = 0;
    // The frame rate measured over the last second.
    virtual double MeasuredFps() = 0;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<EffectRoomService> EffectRoom;

struct EffectState {
    int32_t belowSystem = -1;
    int32_t aboveSystem = -1;
    bool typesMade = false;
    // In the order they are made: explosion (burst and core per size), ring, ellipse, firework (two,
    // one used), smoke, smoke going up, star, spark, flare, cloud (one per size), rain, snow.
    int32_t types[kEffectTypeCount] = {};
};
// The systems and types belong to the particle tables, which free them.
extern constinit PassSlot<EffectState> EffectsPass;
inline EffectState& EffectState_Get() { return EffectsPass.Get(); }

// Makes the two systems and the effect types when missing, then the effect of that kind (none for a
// kind outside 0..11); sizes 0 small, 1 medium, 2 large, anything else medium.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Removes every particle of both systems; also done when a room starts.
void Effect_Clear();
// 1 up to 30 steps per second; above that 30 / speed, or 30 / measured rate when the game runs
// 20% or more behind its speed.
double Effect_SpeedFactor();
