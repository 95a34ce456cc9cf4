#include "threat_watch_rings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "autoplayer_kit.h"
#include "threat_reach.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace level_play {

namespace ring_watch {

namespace {

using autoplayer_kit::Call;
using autoplayer_kit::InstancesOf;
using autoplayer_kit::Point;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// How far a body reaches from its place for a shape that touches it: half the head's box, as the
// rest of the watch takes it. The rings' rules read the bodies' places themselves.
constexpr double kBodyReach = 16.0;
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

enum class Body { Head, HardBody };

// A ring hurts a body standing strictly on this side of its rim.
enum class Side { Inside, Outside };

struct RingRule {
    Body body;
    Side hurts;
};

// The rings whose centres orbit the room centre, with their rules in the order the game tests them.
struct OrbitRing {
    const char* object;
    bool speedsUp;      // its turn grows to its top rate (else it turns at one rate)
    bool innerCircle;   // it carries a circle the hard body must stay inside too
    int ruleCount;
    RingRule rules[2];
};

constexpr OrbitRing kOrbitRings[] = {
    {"obj_obst_rot_circle_gelshape", true, false, 1, {{Body::Head, Side::Outside}}},
    {"obj_obst_rot_circle_hardbody", true, false, 2, {{Body::HardBody, Side::Outside}, {Body::Head, Side::Inside}}},
    {"obj_obst_rotcirc_slow_gelshape", true, false, 2, {{Body::HardBody, Side::Inside}, {Body::Head, Side::Outside}}},
    {"obj_obst_rotcirc_slow_hardbody", true, false, 1, {{Body::HardBody, Side::Outside}}},
    {"obj_small_lethal_circ", false, false, 2, {{Body::HardBody, Side::Outside}, {Body::Head, Side::Inside}}},
    {"obj_small_lethal_circ_ngp", false, true, 2, {{Body::HardBody, Side::Outside}, {Body::Head, Side::Inside}}},
    {"obj_large_lethal_circ", false, false, 2, {{Body::HardBody, Side::Inside}, {Body::Head, Side::Outside}}},
    {"obj_large_lethal_circ_ngp", false, false, 2, {{Body::HardBody, Side::Inside}, {Body::Head, Side::Outside}}},
};
// The inner circle turns at this part of its ring's rate.
constexpr double kInnerCircleRate = 0.25;

// The following circles: their inner circle turns towards the head, this much turned.
struct FollowingCircle {
    const char* object;
    double turn;
};
constexpr FollowingCircle kFollowingCircles[] = {{"obj_circ_follows_soft", 0.0}, {"obj_circ_follows_soft180", 180.0}};
constexpr double kOuterCircleRadii = 2.0;

// The seeker with a spoke: it grows by this much a step until full, then chases the hard body at a
// speed that rises by a pixel a step each second to its top speed; the spoke is twice its radius.
constexpr const char* kSpokeSeeker = "obj_lethal_circle_seeker_line";
constexpr double kSpokeSeekerGrowth = 1.5;
constexpr double kSpokeSeekerTopSpeed = 3.0;
constexpr double kSpokeRadii = 2.0;

// The turning crosses: the arms of their mask reach this far from the middle, this thick about it;
// their alarm 1 starts the turn.
constexpr const char* kCrosses[] = {"obj_obst_cross_540", "obj_obst_cross_540_clockwise"};
constexpr double kCrossArm = 540.0;
constexpr double kCrossBarHalf = 2.0;
constexpr int kCrossTurnAlarm = 1;
constexpr int kRingStartAlarm = 0;

double Gap(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// point_direction, in degrees, counter-clockwise with y pointing down.
double DirectionTo(Point from, Point to) { return std::atan2(-(to.y - from.y), to.x - from.x) / kDegrees; }

Point Along(Point from, double length, double direction)
{
    return {from.x + length * std::cos(direction * kDegrees), from.y - length * std::sin(direction * kDegrees)};
}

// The first instance's place; none for a hard body knocked off the room (it stands nowhere).
std::optional<Point> FirstOf(game_test::GameChild& game, int32_t object)
{
    const std::vector<CInstance*> found = InstancesOf(game, object);
    if (found.empty() || (object == obj::obj_gelShape_2 && KnockedOff(found.front()))) return std::nullopt;
    return Point{found.front()->x, found.front()->y};
}

// Frames until an alarm of the instance fires (-1 when it is not set).
int FramesToAlarm(CInstance* instance, int alarm)
{
    const double left = Builtin_Real(instance, var::alarm, Element(alarm));
    return left > 0 ? int(std::ceil(left)) : -1;
}

// One frame of a wait for an alarm: true in the frame it fires.
bool AlarmFires(int& wait)
{
    if (wait <= 0) return false;
    return --wait == 0;
}

struct Bodies {
    std::optional<Point> head, hardBody;
};

// How an orbiting ring, played on from where it is, hurts bodies that stay where they are: empty when
// it does not within `frames`. Each frame its alarm 0 may start it; a moving ring speeds up (when it
// does), turns and goes onto its orbit; then its rules are tested as the game tests them.
std::string OrbitRingHarm(CInstance* ring, const OrbitRing& kind, Point centre, const Bodies& bodies, int frames)
{
    double rot = Self_Real(ring, slot::rot), rate = Self_Real(ring, slot::rot_increment);
    const double topRate = kind.speedsUp ? Self_Real(ring, slot::rot_increment_max) : rate;
    const double rateGrowth = kind.speedsUp ? Self_Real(ring, slot::rot_increment_increment) : 0;
    const double distance = Self_Real(ring, slot::dist_from_center), rad = Self_Real(ring, slot::rad);
    double innerRot = kind.innerCircle ? Self_Real(ring, slot::rot_2) : 0;
    const double innerDistance = kind.innerCircle ? Self_Real(ring, slot::dist_from_center_2) : 0;
    const double innerRad = kind.innerCircle ? Self_Real(ring, slot::rad_2) : 0;
    bool active = Cell_True(Self_Cell(ring, slot::active));
    int wait = FramesToAlarm(ring, kRingStartAlarm);
    Point at = {ring->x, ring->y};
    Point inner = kind.innerCircle ? Point{Self_Real(ring, slot::xx), Self_Real(ring, slot::qm)} : at;
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) {
            if (!active && AlarmFires(wait)) active = true;
            if (active) {
                if (kind.speedsUp) rate = rate < topRate ? rate + rateGrowth : topRate;
                rot += rate;
                at = {centre.x + std::sin(rot * kDegrees) * distance, centre.y + std::cos(rot * kDegrees) * distance};
                if (kind.innerCircle) {
                    innerRot += rate * kInnerCircleRate;
                    inner = {at.x + std::sin(innerRot * kDegrees) * innerDistance, at.y + std::cos(innerRot * kDegrees) * innerDistance};
                }
            }
        }
        const std::string after = " after " + std::to_string(frame) + " frames";
        for (int k = 0; k < kind.ruleCount; ++k) {
            const RingRule& rule = kind.rules[k];
            const std::optional<Point>& body = rule.body == Body::Head ? bodies.head : bodies.hardBody;
            if (!body) continue;
            const double gap = Gap(at, *body);
            if (rule.hurts == Side::Outside ? gap > rad : gap < rad)
                return std::string(rule.hurts == Side::Outside ? "leaves " : "takes ") + (rule.body == Body::Head ? "the head" : "the hard body") +
                       (rule.hurts == Side::Outside ? " outside its rim" : " inside its rim") + after + " (the body " +
                       std::to_string(int(gap)) + " px from its middle, radius " + std::to_string(int(rad)) + ")";
        }
        if (kind.innerCircle && bodies.hardBody && Gap(inner, *bodies.hardBody) > innerRad)
            return "leaves the hard body outside its inner circle" + after + " (" + std::to_string(int(Gap(inner, *bodies.hardBody))) +
                   " px from its middle, radius " + std::to_string(int(innerRad)) + ")";
    }
    return {};
}

// How the following circles hurt bodies that stay where they are: as long as the head is still, the
// inner circle stays turned to it, so what they do at once they do all along.
std::string FollowingCircleHarm(CInstance* circle, const FollowingCircle& kind, const Bodies& bodies)
{
    if (!Cell_TextIs(Self_Cell(circle, slot::state), "active")) return {};
    const Point at = {circle->x, circle->y};
    const double rad = Self_Real(circle, slot::rad);
    double dir = Self_Real(circle, slot::dir);
    if (bodies.head) {
        dir = DirectionTo(at, *bodies.head) + kind.turn;
        // The game's own measure, from its place to the head's box, with the head where it is.
        const double gap = Call(circle, "distance_to_object", double(obj::obj_player)).Real();
        if (gap < rad * kOuterCircleRadii)
            return "takes the head's box into its outer circle (" + std::to_string(int(gap)) + " px from its middle, radius " +
                   std::to_string(int(rad * kOuterCircleRadii)) + ")";
    }
    if (bodies.hardBody) {
        const Point inner = Along(at, rad, dir);
        const double gap = Gap(inner, *bodies.hardBody);
        if (gap > rad)
            return "leaves the hard body outside its inner circle (" + std::to_string(int(gap)) + " px from its middle, radius " +
                   std::to_string(int(rad)) + ")";
    }
    return {};
}

// The gap between a body's place and a segment from `from` along `direction`, over [start, end] of it.
double FromTheSegment(Point from, double direction, double start, double end, Point body)
{
    const double ux = std::cos(direction * kDegrees), uy = -std::sin(direction * kDegrees);
    const double along = (body.x - from.x) * ux + (body.y - from.y) * uy;
    const double across = std::fabs((body.x - from.x) * uy - (body.y - from.y) * ux);
    const double beyond = along < start ? start - along : along > end ? along - end : 0.0;
    return std::hypot(beyond, across);
}

// How the seeker's spoke hurts bodies that stay where they are: the seeker grows where it is, then
// comes straight at the still hard body, so its spoke keeps one line, from its middle as far as
// twice its radius. Without a hard body it neither turns its spoke nor moves.
std::string SpokeHarm(CInstance* seeker, const Bodies& bodies, double roomSpeed, int frames)
{
    const Point start = {seeker->x, seeker->y};
    const double direction = bodies.hardBody ? DirectionTo(start, *bodies.hardBody) : Self_Real(seeker, slot::dir);
    const double full = Self_Real(seeker, slot::rad_max);
    double rad = Self_Real(seeker, slot::rad), speed = Self_Real(seeker, slot::move_speed), travelled = 0;
    bool active = Cell_True(Self_Cell(seeker, slot::active));
    for (int frame = 1; frame <= frames; ++frame) {
        double step = 0;
        if (active) {
            speed = speed < kSpokeSeekerTopSpeed ? speed + 1.0 / roomSpeed : kSpokeSeekerTopSpeed;
            if (bodies.hardBody) step = speed;
        }
        if (rad < full) rad += kSpokeSeekerGrowth;
        else active = true;
        const double tip = travelled + rad * kSpokeRadii;
        const std::string after = " after " + std::to_string(frame) + " frames";
        if (bodies.head && FromTheSegment(start, direction, travelled, tip, *bodies.head) <= kBodyReach)
            return "its spoke comes over the head" + after;
        if (bodies.hardBody && FromTheSegment(start, direction, travelled, tip, *bodies.hardBody) <= kBodyReach)
            return "its spoke comes over the hard body" + after + " (" + std::to_string(int(Gap(start, *bodies.hardBody))) +
                   " px from where it came)";
        travelled += step;
    }
    return {};
}

// The gap between a place and the plus of a cross's mask turned by `angle` (its arms are alike).
double FromTheCross(Point middle, double angle, Point body)
{
    return std::min(FromTheSegment(middle, angle, -kCrossArm, kCrossArm, body),
                    FromTheSegment(middle, angle + 90.0, -kCrossArm, kCrossArm, body));
}

// The second bodies a cross's touch would hurt, where they stand: the hard body always (it pops),
// a ghost when its hit counts (the head carries the ghost power-up, or the game is hard or co-op).
std::vector<Point> SecondBodiesItHurts(game_test::GameChild& game)
{
    const bool everyHitCounts = Cell_TextIs(Global_Cell(global_slot::difficulty_mode), "hard") || Cell_True(Global_Cell(global_slot::coop_mode));
    const std::vector<CInstance*> heads = InstancesOf(game, obj::obj_player);
    const bool ghostHitsCount = everyHitCounts || (!heads.empty() && Self_Real(heads.front(), slot::player2_powerup) == 1.0);
    std::vector<Point> places;
    for (CInstance* body : InstancesOf(game, obj::obj_player2))
        if (body->objectIndex == obj::obj_gelShape_2 ? !KnockedOff(body) : ghostHitsCount) places.push_back({body->x, body->y});
    return places;
}

// How a cross, played on from where it stands (still until its alarm 1, then turning by `rot` a
// step), comes over a second body that stays where it is.
std::string CrossHarm(CInstance* cross, const std::vector<Point>& bodies, int frames)
{
    if (bodies.empty()) return {};
    const Point middle = {cross->x, cross->y};
    double angle = Builtin_Real(cross, var::image_angle), direction = Builtin_Real(cross, var::direction);
    const double rot = Self_Real(cross, slot::rot);
    bool active = Cell_True(Self_Cell(cross, slot::active));
    int wait = FramesToAlarm(cross, kCrossTurnAlarm);
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) {
            if (!active && AlarmFires(wait)) active = true;
            if (active) {
                direction -= rot;
                angle = direction;
            }
        }
        for (const Point& body : bodies)
            if (FromTheCross(middle, angle, body) <= kBodyReach + kCrossBarHalf)
                return "an arm comes over the second body at " + At(body) + " after " + std::to_string(frame) + " frames";
    }
    return {};
}

// Looked up once a run: the watch asks every frame.
int32_t ObjectNamed(CInstance* any, const char* name)
{
    static std::map<std::string, int32_t> known;
    const auto found = known.find(name);
    if (found != known.end()) return found->second;
    return known[name] = int32_t(Call(any, "asset_get_index", name).Real());
}

}  // namespace

}  // namespace ring_watch

void RingWatch::Frame(int frame, int frames, std::vector<std::string>& unfair, std::vector<std::string>& seen, int& firstThreatLayer)
{
    using namespace ring_watch;
    CInstance* any = m_game.Find(obj::obj_globalvars);
    if (!any) return;
    const Bodies bodies = {FirstOf(m_game, obj::obj_player), FirstOf(m_game, obj::obj_gelShape_2)};
    if (!bodies.head) return;
    CInstance* level = m_game.Find(obj::obj_level_controller);
    const int layer = level ? int(Self_Real(level, slot::wall_controller)) : -1;
    const std::string headText = " with the head at " + At(*bodies.head);
    // Each new instance of `object`: seen (unless the watch sees it already) and played forward by `harm`.
    const auto watch = [&](const char* name, bool seenElsewhere, const auto& harm) {
        const int32_t object = ObjectNamed(any, name);
        if (object < 0) return;
        for (CInstance* instance : InstancesOf(m_game, object)) {
            if (!m_known.insert(instance->id).second) continue;
            if (firstThreatLayer < 0) firstThreatLayer = layer;
            if (!seenElsewhere)
                seen.push_back(std::string(name) + " at " + At({instance->x, instance->y}) + " in layer " + std::to_string(layer) +
                               ", the head at " + At(*bodies.head));
            const std::string how = harm(instance);
            if (!how.empty()) unfair.push_back(std::string(name) + " seen at frame " + std::to_string(frame) + headText + ": " + how);
        }
    };
    const Point centre = {Builtin_Real(any, var::room_width) * 0.5, Builtin_Real(any, var::room_height) * 0.5};
    for (const OrbitRing& kind : kOrbitRings)
        watch(kind.object, false, [&](CInstance* ring) { return OrbitRingHarm(ring, kind, centre, bodies, frames); });
    for (const FollowingCircle& kind : kFollowingCircles)
        watch(kind.object, false, [&](CInstance* circle) { return FollowingCircleHarm(circle, kind, bodies); });
    const double roomSpeed = Builtin_Real(any, var::room_speed);
    watch(kSpokeSeeker, true, [&](CInstance* seeker) { return SpokeHarm(seeker, bodies, roomSpeed, frames); });
    for (const char* cross : kCrosses)
        watch(cross, false, [&](CInstance* instance) { return CrossHarm(instance, SecondBodiesItHurts(m_game), frames); });
}

}  // namespace level_play
