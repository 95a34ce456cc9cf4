#include "electric_fences.h"

#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace electric_fences {

namespace {

using namespace autoplayer_kit;
namespace slot = instance_slot;
namespace obj = game_object;

// Half the band's width (16) and a body's half box, and a margin for the step the body takes.
constexpr double kBandReach = 16.0 + 24.0 + 16.0;
constexpr double kRingReach = 24.0 + 16.0;
// The steps a body takes to leave a ring from its middle, with some to spare.
constexpr double kRingLeaveFrames = 12.0;

// A fence and a ring are drawn at full alpha while they warm up or fire, fainter while quiet.
constexpr double kDrawnArmed = 1.0;
bool DrawnArmed(CInstance* fence) { return Self_Real(fence, slot::alpha) >= kDrawnArmed; }

bool Armed(CInstance* fence)
{
    const ScriptValue& state = Self_Cell(fence, slot::state);
    return Cell_TextIs(state, "warmup") || Cell_TextIs(state, "firing");
}

// A ring warms up for a second before it fires: a body has time to paint a wall inside it and
// leave, so it keeps out only of a ring that fires or is about to (it leaves within a few steps).
bool AboutToFire(CInstance* ring)
{
    const ScriptValue& state = Self_Cell(ring, slot::state);
    return Cell_TextIs(state, "firing") ||
           (Cell_TextIs(state, "warmup") && Builtin_Real(ring, game_variable::alarm, Element(0)) <= kRingLeaveFrames);
}

}  // namespace

std::vector<ArmedFence> ArmedNow(game_test::GameChild& game, bool asDrawn)
{
    const auto armed = [asDrawn](CInstance* fence) { return asDrawn ? DrawnArmed(fence) : Armed(fence); };
    // Seen only as drawn, a ring gives no sign of how soon it fires: it is kept out of once armed.
    const auto aboutToFire = [asDrawn](CInstance* ring) { return asDrawn ? DrawnArmed(ring) : AboutToFire(ring); };
    static double horizontal = -1, vertical = -1, ring = -1;
    std::vector<ArmedFence> fences;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return fences;
    if (horizontal < 0) {
        horizontal = Call(any, "asset_get_index", "obj_electricfence_horiz").Real();
        vertical = Call(any, "asset_get_index", "obj_electricfence_vert").Real();
        ring = Call(any, "asset_get_index", "obj_electricfence_circle").Real();
    }
    for (CInstance* fence : InstancesOf(game, int32_t(horizontal)))
        if (armed(fence)) fences.push_back({ArmedFence::Kind::Horizontal, {fence->x, fence->y}});
    for (CInstance* fence : InstancesOf(game, int32_t(vertical)))
        if (armed(fence)) fences.push_back({ArmedFence::Kind::Vertical, {fence->x, fence->y}});
    for (CInstance* fence : InstancesOf(game, int32_t(ring)))
        if (aboutToFire(fence)) fences.push_back({ArmedFence::Kind::Ring, {fence->x, fence->y}, Self_Real(fence, slot::rad)});
    return fences;
}

bool InAFiringBand(const std::vector<ArmedFence>& fences, Point at)
{
    for (const ArmedFence& fence : fences) {
        switch (fence.kind) {
        case ArmedFence::Kind::Horizontal:
            if (std::fabs(at.y - fence.at.y) < kBandReach) return true;
            break;
        case ArmedFence::Kind::Vertical:
            if (std::fabs(at.x - fence.at.x) < kBandReach) return true;
            break;
        case ArmedFence::Kind::Ring:
            // A ring hits what is inside it: the body keeps its box and a step beyond the ring.
            if (std::hypot(at.x - fence.at.x, at.y - fence.at.y) < fence.rad + kRingReach) return true;
            break;
        }
    }
    return false;
}

bool InAFiringBand(game_test::GameChild& game, Point at, bool asDrawn) { return InAFiringBand(ArmedNow(game, asDrawn), at); }

}  // namespace electric_fences
