// The hard body's side of the threat watch: what pops the hard body, watched from where the hard
// body stood when the threat appeared.
#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "threat_reach.h"
#include "threat_watch.h"

namespace level_play {

namespace {

using autoplayer_kit::Point;

// The pool's shot types as the hard body meets them: it pops the first player's mines and is
// popped by the second player's within this distance of its origin.
constexpr int kMineTheHardBodyPops = 3;
constexpr int kMineThatPopsTheHardBody = 4;
constexpr double kHardBodysMineReach = 2.0;

struct HardBodyKind {
    const char* object;
    HardBodyHarm harm;
};

// What pops the hard body besides the shots: the lethal lines and the turning crosses by their
// contact with it (obj_lethal_cross2 takes its contacts from obj_line_enemy_540), the orbs and the
// triangle goons by their contact (they are obj_invincible_enemy_parent's children), and the
// tracker that chases it, laying the mines that pop it. The other threats of the watch meet it
// only with their shots: the hunters, diamonds, turtles, path enemies, snakes and the triangle
// prince are beaten by its touch, the trackers of the head lay mines it pops, and the turrets push.
constexpr HardBodyKind kHardBodyThreats[] = {
    {"obj_line_enemy", HardBodyHarm::Shape},
    {"obj_line_enemy_540", HardBodyHarm::Shape},
    {"obj_line_enemy_540_clockwise", HardBodyHarm::Shape},
    {"obj_line_enemy_center", HardBodyHarm::Shape},
    {"obj_line_enemy_cross", HardBodyHarm::Shape},
    {"obj_line_enemy_faster", HardBodyHarm::Shape},
    {"obj_line_enemy_end", HardBodyHarm::Shape},
    {"obj_line_end_2", HardBodyHarm::Shape},
    {"obj_lethal_line_slow", HardBodyHarm::Shape},
    {"obj_lethal_line_slower", HardBodyHarm::Shape},
    {"obj_lethal_line_follow_hard", HardBodyHarm::Shape},
    {"obj_lethal_cross2", HardBodyHarm::Shape},
    {"obj_orb64_multi", HardBodyHarm::Shape},
    {"obj_orb128_multi", HardBodyHarm::Shape},
    {"obj_orb_projectile", HardBodyHarm::Shape},
    {"obj_triangle_goon_multi", HardBodyHarm::Shape},
    {"obj_tracker_2", HardBodyHarm::Chases},
    // Rings that chase the head and fire only once set off: the fence watch takes them.
    {"obj_electriccircle_follows", HardBodyHarm::None},
};

HardBodyHarm HardBodyHarmOf(const std::string& object)
{
    for (const HardBodyKind& kind : kHardBodyThreats)
        if (object == kind.object) return kind.harm;
    return HardBodyHarm::ShotsOnly;
}

}  // namespace

bool KnockedOff(CInstance* hardBody)
{
    const ScriptValue& dead = Self_Cell(hardBody, instance_slot::hardbody_dead);
    return !dead.Is(ValueKind::Unset) && Cell_True(dead);
}

// Notes where the hard body stands as the threat appears and how the threat can pop it, and finds
// the threat unfair when it comes onto that place.
void ThreatWatch::SeeTheHardBody(CInstance* any, CInstance* instance, Watched& threat)
{
    if (threat.ended) return;
    CInstance* hardBody = HardBody();
    if (!hardBody || KnockedOff(hardBody)) return;
    threat.hardBody = {hardBody->x, hardBody->y};
    threat.hardBodyHarm = HardBodyHarmOf(threat.name);
    if (threat.hardBodyHarm == HardBodyHarm::Shape && ShapeReaches(any, instance, threat.hardBody))
        Report(threat, "appears on the hard body at " + At(threat.hardBody));
}

void ThreatWatch::FollowOnTheHardBody(CInstance* any, CInstance* instance, Watched& threat)
{
    const std::string after = " after " + std::to_string(m_frame - threat.seenAt) + " frames";
    switch (threat.hardBodyHarm) {
    case HardBodyHarm::Shape:
        if (ShapeReaches(any, instance, threat.hardBody)) Report(threat, "comes onto the hard body at " + At(threat.hardBody) + after);
        return;
    case HardBodyHarm::Chases:
        // Had it come straight at the hard body's place, the way it has travelled would have taken
        // it across its gap there.
        if (threat.travelled >= FromTheHeadsBox(threat.hardBody, threat.start) - threat.radius)
            Report(threat, "could reach the hard body at " + At(threat.hardBody) + after + " (" + std::to_string(int(threat.travelled)) +
                               " px travelled from " + At(threat.start) + ")");
        return;
    case HardBodyHarm::None:
    case HardBodyHarm::ShotsOnly: return;
    }
}

// A shot of the pool just fired by the watched shooter, taken as aimed at the hard body's place at
// its top speed (`perFrame`), reaches it within the `framesLeft` of the shooter's time.
void ThreatWatch::SeeShotOnTheHardBody(Watched& shooter, Point shot, int type, double size, double perFrame, int framesLeft)
{
    if (shooter.ended || shooter.hardBodyHarm == HardBodyHarm::None || type == kMineTheHardBodyPops) return;
    const double reach = type == kMineThatPopsTheHardBody ? kHardBodysMineReach : size;
    const double gap = std::hypot(shot.x - shooter.hardBody.x, shot.y - shooter.hardBody.y) - reach;
    if (gap <= perFrame * framesLeft)
        Report(shooter, "fires a shot after " + std::to_string(m_frame - shooter.seenAt) + " frames that reaches the hard body at " +
                            At(shooter.hardBody) + " (" + std::to_string(int(gap)) + " px at " + std::to_string(perFrame) + " px a frame)");
}

}  // namespace level_play
