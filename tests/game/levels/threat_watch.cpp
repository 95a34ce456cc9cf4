#include "threat_watch.h"

#include "threat_reach.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace level_play {

namespace {

using namespace autoplayer_kit;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// Half the head's box.
constexpr double kHeadHalf = 16.0;
// How far the hard body's mask reaches from its origin (its box is wider than its shape).
constexpr double kHardBodyHalf = kHeadHalf;
// A shot leaves its shooter within this distance of the shooter's origin.
constexpr double kMuzzleReach = 96.0;
// The pool's shot types: the first player's mines hurt the head only under its middle, the second
// player's are popped by it; the first type speeds up to its top speed.
constexpr int kSpeedingShot = 1;
constexpr int kFirstPlayersMine = 3;
constexpr int kSecondPlayersMine = 4;
constexpr double kMineHurtDistance = 2.0;

constexpr double kHunterReach = 30.0;
constexpr double kDiamondReach = 45.0;
// A turtle hurts the head only in its middle: a square of 0.8 shell sizes about (x, y) + its shell size.
constexpr double kTurtleMiddleHalf = 0.4;

struct ThreatKind {
    const char* object;
    Harm harm;
    // A head that carries the merged ghost beats it by touch (its shots still hurt).
    bool prey = false;
    // How far from its middle it hurts, where that is more than its box (a hunter tests a square
    // round itself, a diamond its outer diamond).
    double reach = 0;
    // Its shots are the pool's (a hunter's and a diamond's are homing shots of their own).
    bool poolShots = true;
    // The fastest it chases the hard body, in pixels a frame (a seeker).
    double topSpeed = 0;
};

// A seeker's circle grows from its first radius by this much a frame until it is full, and chases
// only once full.
constexpr double kSeekerFirstRadius = 64.0;
constexpr double kSeekerFullRadius = 192.0;
constexpr double kSeekerGrowth = 1.5;
constexpr double kSeekerTopSpeed = 3.0;
constexpr double kSlowSeekerTopSpeed = 1.5;
// A growing circle grows from nothing by this much a frame to its full radius, on the head.
constexpr double kGrowingCircleGrowth = 3.0;
constexpr double kGrowingCircleFull = 192.0;
constexpr double kWideGrowingCircleFull = 304.0;
// The circle midway between the bodies holds each within its full radius plus a widening: the
// farther body's distance to it over this, less the shrink, once it has measured (nothing before).
constexpr double kMidwayCircleFull = 192.0;
constexpr double kMidwayWideningDivisor = 6.4;
constexpr double kMidwayWideningShrink = 30.0;

// What a layer or a spawn brings that can hurt the head: the enemies and the turrets the wall
// records stand for, and the lethal lines and orbs. The triangle prince turns lethal only once its
// pawns are painted; the turning crosses hurt only the second body (the ring watch has them).
constexpr ThreatKind kThreats[] = {
    {"obj_orange_multi", Harm::Chases, true, kHunterReach, false},
    {"obj_straightshot_multi", Harm::Chases, true, kDiamondReach, false},
    {"obj_tracker", Harm::Chases},
    {"obj_tracker_2", Harm::Chases},
    {"obj_tracker_enemy", Harm::Chases},
    {"obj_electriccircle_follows", Harm::Chases},
    {"obj_lethal_line_follow_hard", Harm::Chases},
    {"obj_turtle_multi", Harm::TurtleMiddle},
    {"obj_bigTurtle_multi", Harm::TurtleMiddle},
    {"obj_circleBurst_multi", Harm::Shape, true},
    {"obj_pathEnemy_multi", Harm::Shape, true},
    {"obj_pathEnemy_30deg_multi", Harm::Shape, true},
    {"obj_orb64_multi", Harm::Shape},
    {"obj_orb128_multi", Harm::Shape},
    {"obj_orb_projectile", Harm::Shape},
    {"obj_triangle_goon_multi", Harm::Shape},
    {"obj_threesnake", Harm::Shape},
    {"obj_line_enemy", Harm::Shape},
    {"obj_line_enemy_540", Harm::Shape},
    {"obj_line_enemy_540_clockwise", Harm::Shape},
    {"obj_line_enemy_center", Harm::Shape},
    {"obj_line_enemy_cross", Harm::Shape},
    {"obj_line_enemy_faster", Harm::Shape},
    {"obj_line_enemy_end", Harm::Shape},
    {"obj_line_end_2", Harm::Shape},
    {"obj_lethal_line_slow", Harm::Shape},
    {"obj_lethal_line_slower", Harm::Shape},
    {"obj_lethal_cross2", Harm::Shape},
    {"obj_aim_multi", Harm::ShotsOnly},
    {"obj_spin_test", Harm::ShotsOnly},
    {"obj_3sec_simul_multi", Harm::ShotsOnly},
    {"obj_charge_spread", Harm::ShotsOnly},
    {"obj_spread_ring", Harm::ShotsOnly},
    {"obj_fullcircle_multi", Harm::ShotsOnly},
    {"obj_turret_evenshot_mult", Harm::ShotsOnly},
    {"obj_turret_4way_multi", Harm::ShotsOnly},
    {"obj_bigshell", Harm::ShotsOnly},
    {"obj_seashell", Harm::ShotsOnly},
    {"obj_spinburst_turret", Harm::ShotsOnly},
    {"obj_aimOrb", Harm::ShotsOnly},
    {"obj_turret_evenshot_quicker", Harm::ShotsOnly},
    {"obj_spinburst_infinite", Harm::ShotsOnly},
    {"obj_lethal_circle_seeker", Harm::HoldsTheHead, false, 0, true, kSeekerTopSpeed},
    {"obj_lethal_circle_seeker_line", Harm::HoldsTheHead, false, 0, true, kSeekerTopSpeed},
    {"obj_lethal_seeker_slow", Harm::HoldsTheHead, false, 0, true, kSlowSeekerTopSpeed},
    {"obj_lethal_circle", Harm::KeepsOutTheHardBody, false, kGrowingCircleFull},
    {"obj_lethal_circle_304", Harm::KeepsOutTheHardBody, false, kWideGrowingCircleFull},
    {"obj_lethal_circle_avg", Harm::HoldsBothBodies},
};

struct KnownThreat {
    int32_t object;
    const ThreatKind* kind;
};

const std::vector<KnownThreat>& Threats(CInstance* any)
{
    static std::vector<KnownThreat> known;
    if (known.empty())
        for (const ThreatKind& kind : kThreats) {
            const double index = Call(any, "asset_get_index", kind.object).Real();
            if (index >= 0) known.push_back({int32_t(index), &kind});
        }
    return known;
}

}  // namespace

std::string At(Point at) { return std::to_string(int(std::lround(at.x))) + "," + std::to_string(int(std::lround(at.y))); }

// The distance between the head's box at `head` and the point.
double FromTheHeadsBox(Point head, Point at)
{
    const double dx = std::max(0.0, std::fabs(at.x - head.x) - kHeadHalf);
    const double dy = std::max(0.0, std::fabs(at.y - head.y) - kHeadHalf);
    return std::hypot(dx, dy);
}

double HalfSize(CInstance* instance)
{
    return std::max(instance->bbox.right - instance->bbox.left, instance->bbox.bottom - instance->bbox.top) / 2.0;
}

// The instance's shape comes within the head's box at that place.
bool ShapeReaches(CInstance* any, CInstance* instance, Point head)
{
    const std::optional<SpriteBox> box = BoxOf(any, instance);
    if (box) return BoxReaches({instance->x, instance->y}, Builtin_Real(instance, var::image_angle), *box, head, kHeadHalf);
    return Call(any, "collision_circle", head.x, head.y, kHeadHalf, double(instance->id), true, false).Real() >= 0;
}

// The threat, where it is now, hurts a head at the place it watches.
bool ThreatWatch::Touches(CInstance* any, CInstance* instance, const Watched& threat)
{
    switch (threat.harm) {
    case Harm::Shape: return ShapeReaches(any, instance, threat.head);
    case Harm::Chases: return FromTheHeadsBox(threat.head, {instance->x, instance->y}) <= threat.radius;
    case Harm::TurtleMiddle: {
        const double size = Self_Real(instance, slot::shellSize);
        return FromTheHeadsBox(threat.head, {instance->x + size, instance->y + size}) <= kTurtleMiddleHalf * size;
    }
    case Harm::ShotsOnly:
    case Harm::HoldsTheHead:
    case Harm::KeepsOutTheHardBody:
    case Harm::HoldsBothBodies: return false;
    }
    return false;
}

// The hard body the game finds (the instance list may still hold one it has destroyed).
CInstance* ThreatWatch::HardBody() const
{
    const std::vector<CInstance*> found = InstancesOf(m_game, obj::obj_gelShape_2);
    return found.empty() ? nullptr : found.front();
}

// How a seeker just come, playing as the game plays it, could hurt a head and a hard body that stay
// where they are within `frames`: its circle, growing from its first radius, leaves the head outside
// its rim, or, full and chasing the hard body at its top speed, takes it into its disc. It is taken
// to flee the head as it chases, and to come straight at the hard body. Empty when neither happens.
std::string ThreatWatch::SeekerHarm(CInstance* seeker, Point head, double topSpeed, int frames) const
{
    double radius = kSeekerFirstRadius;
    bool chasing = false;
    const Point at = {seeker->x, seeker->y};
    const double headGap = std::hypot(head.x - at.x, head.y - at.y);
    CInstance* hardBody = HardBody();
    const double hardGap = hardBody ? std::hypot(hardBody->x - at.x, hardBody->y - at.y) - kHardBodyHalf : 0;
    double travelled = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        if (chasing) travelled += topSpeed;
        const std::string after = " after " + std::to_string(frame - 1) + " frames";
        if (headGap + travelled > radius)
            return "leaves the head outside its rim" + after + " (" + std::to_string(int(headGap)) + " px from its middle, radius " +
                   std::to_string(int(radius)) + ")";
        if (hardBody && chasing && hardGap - travelled <= radius) return "takes the hard body into its disc" + after + " (" + std::to_string(int(hardGap)) + " px from its rim)";
        if (radius < kSeekerFullRadius) radius += kSeekerGrowth;
        else chasing = true;
    }
    return {};
}

// How a growing circle just come, on the head's place, could pop a hard body that stays where it is
// within `frames`: its disc, growing to `full`, comes over it. Empty when it does not.
std::string ThreatWatch::GrowingCircleHarm(double full, Point head, int frames) const
{
    CInstance* hardBody = HardBody();
    if (!hardBody) return {};
    const double gap = std::hypot(hardBody->x - head.x, hardBody->y - head.y) - kHardBodyHalf;
    const double reach = std::min(full, kGrowingCircleGrowth * frames);
    if (gap > reach) return {};
    return "takes the hard body into its disc after " + std::to_string(int(std::ceil(std::max(gap, 0.0) / kGrowingCircleGrowth))) +
           " frames (" + std::to_string(int(gap)) + " px from the head)";
}

// How the circle midway between the bodies could hurt them, both staying where they are: each
// is half their gap from its middle, beyond its full radius at its first step (it has not measured
// yet) or beyond that and its widening after. Empty when neither.
std::string ThreatWatch::MidwayCircleHarm(Point head) const
{
    CInstance* hardBody = HardBody();
    if (!hardBody) return {};
    const double half = std::hypot(hardBody->x - head.x, hardBody->y - head.y) / 2;
    const double widening = (half - kHardBodyHalf) / kMidwayWideningDivisor - kMidwayWideningShrink;
    const double hold = kMidwayCircleFull + std::min(0.0, widening);
    if (half <= hold) return {};
    return "leaves the bodies outside it (each " + std::to_string(int(half)) + " px from its middle, held within " +
           std::to_string(int(hold)) + ")";
}

namespace {

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

int FramesToReact(CInstance* any) { return int(std::lround(kSecondsToReactToAThreat * Builtin_Real(any, var::room_speed))); }

}  // namespace

void ThreatWatch::Frame()
{
    ++m_frame;
    CInstance* any = m_game.Find(obj::obj_globalvars);
    CInstance* head = m_game.Find(obj::obj_player);
    if (!any) return;
    // A head that dies starts again where the level starts: the watches of that life end.
    if (!head || !StateIs("active")) {
        for (auto& [id, threat] : m_threats) threat.ended = true;
        return;
    }
    const int frames = FramesToReact(any);
    FollowThreats(frames);
    SeeNewShots(frames);
    SeeNewThreats(head);
    SeeNewFences(head);
    SeeNewShotInstances();
    m_rings.Frame(m_frame, frames, m_unfair, m_seen, m_firstThreatLayer);
}

void ThreatWatch::SeeNewThreats(CInstance* head)
{
    CInstance* any = m_game.Find(obj::obj_globalvars);
    CInstance* level = m_game.Find(obj::obj_level_controller);
    const int layer = level ? int(Self_Real(level, slot::wall_controller)) : -1;
    for (const KnownThreat& known : Threats(any))
        for (CInstance* instance : InstancesOf(m_game, known.object)) {
            if (m_threats.count(instance->id)) continue;
            const Point at = {instance->x, instance->y};
            Watched threat{known.kind->object, m_frame, {head->x, head->y}, at, at};
            // A head carrying the merged ghost beats what it touches of the ghost's prey.
            const bool beaten = known.kind->prey && Cell_True(Global_Cell(global_slot::player_return_counter));
            threat.harm = beaten ? Harm::ShotsOnly : known.kind->harm;
            threat.poolShots = known.kind->poolShots;
            threat.radius = std::max(HalfSize(instance), known.kind->reach);
            if (m_firstThreatLayer < 0) m_firstThreatLayer = layer;
            m_seen.push_back(threat.name + " at " + At(threat.last) + " in layer " + std::to_string(layer) + ", the head at " +
                             At(threat.head));
            auto& watched = m_threats.emplace(instance->id, threat).first->second;
            if (threat.harm == Harm::HoldsTheHead || threat.harm == Harm::KeepsOutTheHardBody || threat.harm == Harm::HoldsBothBodies) {
                const std::string how = threat.harm == Harm::HoldsTheHead ? SeekerHarm(instance, watched.head, known.kind->topSpeed, FramesToReact(any))
                                        : threat.harm == Harm::KeepsOutTheHardBody ? GrowingCircleHarm(known.kind->reach, watched.head, FramesToReact(any))
                                                                                   : MidwayCircleHarm(watched.head);
                if (!how.empty()) Report(watched, how);
                watched.ended = true;
                continue;
            }
            // A threat that comes onto the head's place is there already.
            if (Touches(any, instance, watched)) Report(watched, "appears on it");
            SeeTheHardBody(any, instance, watched);
        }
}

void ThreatWatch::FollowThreats(int frames)
{
    CInstance* any = m_game.Find(obj::obj_globalvars);
    for (auto& [id, threat] : m_threats) {
        if (threat.ended) continue;
        CInstance* instance = Instance_FindById(id);
        const bool timeUp = m_frame - threat.seenAt > frames;
        if (!instance || timeUp) {
            threat.ended = true;
            continue;
        }
        const Point now = {instance->x, instance->y};
        threat.travelled += std::hypot(now.x - threat.last.x, now.y - threat.last.y);
        threat.last = now;
        threat.radius = std::max(threat.radius, HalfSize(instance));
        FollowOnTheHardBody(any, instance, threat);
        if (threat.ended) continue;
        if (threat.harm == Harm::Chases) {
            // Had it come straight at the head's place, the way it has travelled would have taken it
            // across its gap there.
            if (threat.travelled >= FromTheHeadsBox(threat.head, threat.start) - threat.radius)
                Report(threat, "could reach it after " + std::to_string(m_frame - threat.seenAt) + " frames (" +
                                   std::to_string(int(threat.travelled)) + " px travelled from " + At(threat.start) + ")");
            continue;
        }
        if (Touches(any, instance, threat))
            Report(threat, "comes onto it after " + std::to_string(m_frame - threat.seenAt) + " frames");
    }
}

void ThreatWatch::SeeNewShots(int frames)
{
    CInstance* pool = m_game.Find(obj::obj_projectile_controller);
    if (!pool) return;
    const double delta = Builtin_Real(pool, var::room_speed) * Global_Real(global_slot::dt_steady);
    for (int k = 0;; ++k) {
        const std::optional<double> active = ElementOf(pool, slot::projs_active, k);
        if (!active) break;
        if (size_t(k) >= m_shotsActive.size()) m_shotsActive.resize(size_t(k) + 1, false);
        const bool now = *active > 0.5, before = m_shotsActive[size_t(k)];
        m_shotsActive[size_t(k)] = now;
        if (!now || before) continue;
        const std::optional<double> x = ElementOf(pool, slot::projs_x, k), y = ElementOf(pool, slot::projs_y, k);
        const int type = int(ElementOf(pool, slot::projs_type, k).value_or(0));
        if (!x || !y) continue;
        const Point shot = {*x, *y};
        Watched* shooter = ShooterOf(shot, true);
        if (!shooter) continue;
        const double speed = ElementOf(pool, slot::projs_speed, k).value_or(0);
        const double top = type == kSpeedingShot ? std::max(speed, ElementOf(pool, slot::projs_maxspeed, k).value_or(speed)) : speed;
        const double perFrame = 2 * top * delta;
        const int left = frames - (m_frame - shooter->seenAt);
        SeeShotOnTheHardBody(*shooter, shot, type, Self_Real(pool, slot::size), perFrame, left);
        if (type == kSecondPlayersMine || shooter->ended) continue;
        const double reach = type == kFirstPlayersMine ? kMineHurtDistance : Self_Real(pool, slot::size);
        const double gap = FromTheHeadsBox(shooter->head, shot) - reach;
        if (gap <= perFrame * left)
            Report(*shooter, "fires a shot after " + std::to_string(m_frame - shooter->seenAt) + " frames that reaches it (" +
                                 std::to_string(int(gap)) + " px at " + std::to_string(perFrame) + " px a frame)");
    }
}

ThreatWatch::Watched* ThreatWatch::ShooterOf(Point shot, bool fromThePool)
{
    Watched* shooter = nullptr;
    double nearest = kMuzzleReach;
    for (auto& [id, threat] : m_threats) {
        if (threat.ended || threat.isShot || (fromThePool && !threat.poolShots)) continue;
        const double distance = std::hypot(threat.last.x - shot.x, threat.last.y - shot.y);
        if (distance <= nearest) {
            nearest = distance;
            shooter = &threat;
        }
    }
    return shooter;
}

void ThreatWatch::SeeNewShotInstances()
{
    for (const int32_t object : {obj::obj_projectileParent, obj::obj_projectileSeeking})
        for (CInstance* instance : InstancesOf(m_game, object)) {
            if (m_threats.count(instance->id)) continue;
            const Point at = {instance->x, instance->y};
            Watched shot{"a shot", m_frame, at, at, at};
            shot.harm = Harm::Chases;
            shot.isShot = true;
            shot.ended = true;
            // A shot of a threat still watched flies for what is left of its shooter's time; it
            // homes, so it may come straight at the place.
            if (Watched* shooter = ShooterOf(at, false)) {
                shot.name = "a shot of " + shooter->name;
                shot.seenAt = shooter->seenAt;
                shot.head = shooter->head;
                shot.ended = false;
                shot.hardBody = shooter->hardBody;
                if (shooter->hardBodyHarm != HardBodyHarm::None) shot.hardBodyHarm = HardBodyHarm::Chases;
            }
            m_threats.emplace(instance->id, shot);
        }
}

void ThreatWatch::Report(Watched& threat, const std::string& how)
{
    m_unfair.push_back(threat.name + " seen at frame " + std::to_string(threat.seenAt) + " with the head at " + At(threat.head) +
                       ": " + how);
    threat.ended = true;
}

}  // namespace level_play
