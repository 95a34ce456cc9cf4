// The electric fences in the threat watch. A fence is quiet until a body sets it off: a straight
// fence by a body touching its line, a ring by a body within 8 pixels beyond its radius (the big
// ring by the head or the body it finds as obj_player2). It then warms up (half a second, a ring a
// second) and discharges over its band (32 pixels across its whole length) or inside its ring,
// hitting every body there. The square zap comes warming up and discharges over its square a
// second later. The ring that chases the head comes after it as it warms up. With the bodies
// standing where they are when a fence appears, it fires within a person's reaction time only when
// it came warming up or a body already sets it off; it is unfair when its discharge then reaches
// the head or the hard body where they stand.
#include <cmath>
#include <vector>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "threat_reach.h"
#include "threat_watch.h"

namespace level_play {

namespace {

using autoplayer_kit::Call;
using autoplayer_kit::InstancesOf;
using autoplayer_kit::Point;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

enum class Discharge { AcrossTheRoom, DownTheRoom, InsideTheRing, InsideTheSquare };

struct FenceKind {
    const char* object;
    Discharge discharge;
    double warmUpSeconds;
    // It chases the head while it warms up, at most at its top speed.
    bool chasesTheHead = false;
};

// A ring is set off by a body closer than its radius and this.
constexpr double kRingSetOffBeyondItsRadius = 8.0;

constexpr FenceKind kFences[] = {
    {"obj_electricfence_horiz", Discharge::AcrossTheRoom, 0.5},
    {"obj_electricfence_vert", Discharge::DownTheRoom, 0.5},
    {"obj_electricfence_circle", Discharge::InsideTheRing, 1.0},
    {"obj_electricfence_circle_big", Discharge::InsideTheRing, 1.0},
    {"obj_electriccircle_follows", Discharge::InsideTheRing, 1.0, true},
    {"obj_electric_rectangle", Discharge::InsideTheSquare, 1.0},
};

struct KnownFence {
    int32_t object;
    const FenceKind* kind;
};

const std::vector<KnownFence>& Fences(CInstance* any)
{
    static std::vector<KnownFence> known;
    if (known.empty())
        for (const FenceKind& kind : kFences) {
            const double index = Call(any, "asset_get_index", kind.object).Real();
            if (index >= 0) known.push_back({int32_t(index), &kind});
        }
    return known;
}

const FenceKind* KindOf(CInstance* any, CInstance* fence)
{
    for (const KnownFence& known : Fences(any))
        if (known.object == fence->objectIndex) return known.kind;
    return nullptr;
}

bool FenceStateIs(CInstance* fence, const char* word) { return Cell_TextIs(Self_Cell(fence, slot::state), word); }

double Apart(CInstance* a, CInstance* b) { return std::hypot(a->x - b->x, a->y - b->y); }

// The body sets the fence off where both stand.
bool SetsOff(CInstance* fence, const FenceKind& kind, CInstance* body)
{
    switch (kind.discharge) {
    case Discharge::AcrossTheRoom:
    case Discharge::DownTheRoom: return Call(fence, "place_meeting", fence->x, fence->y, double(body->id)).True();
    case Discharge::InsideTheRing: return Apart(fence, body) < Self_Real(fence, slot::rad) + kRingSetOffBeyondItsRadius;
    case Discharge::InsideTheSquare: return false;
    }
    return false;
}

// The fence's discharge hits the body where it stands: the fence where it stands, or, one that
// chases the head, anywhere on the way it can come in `frames`.
bool Hits(CInstance* fence, const FenceKind& kind, CInstance* body, bool theHead, double frames)
{
    if (kind.chasesTheHead && theHead)
        return Apart(fence, body) < Self_Real(fence, slot::rad) + frames * Self_Real(fence, slot::move_speed_max);
    switch (kind.discharge) {
    case Discharge::AcrossTheRoom: {
        const double height = Self_Real(fence, slot::height);
        return Call(fence, "collision_rectangle", 0, fence->y - height, Builtin_Real(fence, var::room_width), fence->y + height,
                    double(body->id), false, true)
            .True();
    }
    case Discharge::DownTheRoom: {
        const double height = Self_Real(fence, slot::height);
        return Call(fence, "collision_rectangle", fence->x - height, 0, fence->x + height, Builtin_Real(fence, var::room_height),
                    double(body->id), false, true)
            .True();
    }
    case Discharge::InsideTheRing: return Apart(fence, body) < Self_Real(fence, slot::rad);
    case Discharge::InsideTheSquare: {
        const double rad = Self_Real(fence, slot::rad);
        return std::fabs(body->x - fence->x) <= rad && std::fabs(body->y - fence->y) <= rad;
    }
    }
    return false;
}

}  // namespace

// How a fence just come could hurt a body that stays where it is within a person's reaction time:
// set off already (or warming up), it fires before the time is up over a body's place. Empty when
// it does not.
std::string ThreatWatch::FenceHarm(CInstance* any, CInstance* fence, CInstance* head) const
{
    const FenceKind* kind = KindOf(any, fence);
    if (!kind) return {};
    // The bodies that can set it off: the head and obj_player2 with its child, the hard body.
    std::vector<CInstance*> bodies = InstancesOf(m_game, obj::obj_player2);
    bodies.insert(bodies.begin(), head);
    std::string setOffBy;
    double framesToFire = -1;
    if (FenceStateIs(fence, "firing")) {
        framesToFire = 0;
        setOffBy = "it comes firing";
    } else if (FenceStateIs(fence, "warmup")) {
        framesToFire = Builtin_Real(fence, var::alarm, Element(0));
        setOffBy = "it comes warming up";
    } else if (FenceStateIs(fence, "active")) {
        for (CInstance* body : bodies)
            if (SetsOff(fence, *kind, body)) {
                framesToFire = kind->warmUpSeconds * Builtin_Real(any, var::room_speed);
                setOffBy = std::string(body == head ? "the head" : "a second body") + " at " + At({body->x, body->y}) + " sets it off";
                break;
            }
    }
    const double frames = std::lround(kSecondsToReactToAThreat * Builtin_Real(any, var::room_speed));
    if (framesToFire < 0 || framesToFire > frames) return {};
    std::vector<CInstance*> hurt = {head};
    if (CInstance* hardBody = HardBody(); hardBody && !KnockedOff(hardBody)) hurt.push_back(hardBody);
    for (CInstance* body : hurt)
        if (Hits(fence, *kind, body, body == head, framesToFire))
            return setOffBy + ", and it fires after " + std::to_string(int(framesToFire)) + " frames over " +
                   (body == head ? "the head" : "the hard body") + " at " + At({body->x, body->y});
    return {};
}

void ThreatWatch::SeeNewFences(CInstance* head)
{
    CInstance* any = m_game.Find(obj::obj_globalvars);
    CInstance* level = m_game.Find(obj::obj_level_controller);
    const int layer = level ? int(Self_Real(level, slot::wall_controller)) : -1;
    for (const KnownFence& known : Fences(any))
        for (CInstance* fence : InstancesOf(m_game, known.object)) {
            // Seen once its creation has set it up.
            if (m_fences.count(fence->id) || Self_Cell(fence, slot::state).Is(ValueKind::Unset)) continue;
            m_fences.insert(fence->id);
            // A ring that chases the head is watched as a threat as well, and seen there.
            if (!m_threats.count(fence->id)) {
                if (m_firstThreatLayer < 0) m_firstThreatLayer = layer;
                m_seen.push_back(std::string(known.kind->object) + " at " + At({fence->x, fence->y}) + " in layer " + std::to_string(layer) +
                                 ", the head at " + At({head->x, head->y}));
            }
            const std::string how = FenceHarm(any, fence, head);
            if (!how.empty())
                m_unfair.push_back(std::string(known.kind->object) + " seen at frame " + std::to_string(m_frame) + " with the head at " +
                                   At({head->x, head->y}) + ": " + how);
        }
}

}  // namespace level_play
