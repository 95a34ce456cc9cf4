/*
 * Moves an instance towards a goal by single steps, either straight or turning aside to a free
 * direction, and can simulate a whole walk into a path. The two path functions repeat the matching
 * step function on the real instance, record where it lands, and put it back at the end.
 * Motion_IsFree decides for all of them whether a position is open. The potential steps also read
 * the shared settings, so changing those affects every later potential step and walk.
 */
#include "runner/instances/instance_motion.h"
#include "runner/instances/motion_planner.h"

#include <cmath>
#include <numbers>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_queries.h"
#include "draw/motion_path.h"
#include "runner/load/runner_process.h"

namespace {

PotentialSettings& Potential() { return RunnerProcess_Get().potential; }

constexpr float kPathPointSpeed = 100.0f;
constexpr int32_t kMaxStalledSteps = 100;
// Beyond this size an angle is reduced by the remainder first: whole turns subtracted one at a
// time would take too long, or never end once 360 is below the number's spacing.
constexpr double kDirectReductionLimit = 360.0 * 1024.0;

// NaN fails the comparison and so becomes 1 as well. The turning loop depends on a rotation step
// of at least 1 to come to an end.
float AtLeastOne(float value) { return value >= 1.0f ? value : 1.0f; }

// Gives an angle from 0 up to but not including 360: 725 becomes 5 and -450 becomes 270. Infinity
// and NaN are returned unchanged, since subtracting turns from infinity would never finish.
double IntoOneTurn(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    if (std::fabs(degrees) >= kDirectReductionLimit)
        degrees = std::fmod(degrees, 360.0);
    while (degrees < 0.0)
        degrees += 360.0;
    // Runs after the loop that adds turns, because a tiny negative angle plus 360 can round to
    // exactly 360, which has to become 0.
    while (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

float Radians(float degrees) { return degrees * kPiSingle / 180.0f; }

struct Place {
    float x;
    float y;
};

bool Finite(const CInstance& instance) { return std::isfinite(instance.x) && std::isfinite(instance.y); }

// Moves the instance onto (x, y), facing the way it moved.
void StepOnto(CInstance& instance, float x, float y)
{
    // The direction is worked out from the old position, so it must be set before the instance
    // moves.
    Instance_SetDirection(instance, static_cast<float>(Motion_PointDirection(instance.x, instance.y, x, y)));
    Instance_SetPosition(instance, x, y);
}

// One potential direction: within the turning limit, free a look-ahead away and free one step away.
bool TryDirection(CInstance& instance, float direction, float stepSize, int32_t object, bool checkAll)
{
    // The limit is measured against the direction the instance faces now, not against the goal.
    if (Motion_AngleDifference(direction, instance.direction) > Potential().maxRotation)
        return false;
    const float c = std::cos(Radians(direction));
    const float s = std::sin(Radians(direction));
    // With direction 0, a step of 4 and a look-ahead of 3, the instance must be free at x + 12 and
    // at x + 4; positions between are not tested. The instance is changed only once both tests
    // pass.
    const float aheadX = instance.x + c * stepSize * Potential().lookAhead;
    // The sine is subtracted because y grows downwards while angles turn counter-clockwise.
    const float aheadY = instance.y - s * stepSize * Potential().lookAhead;
    if (!Motion_IsFree(instance, aheadX, aheadY, object, checkAll))
        return false;
    const float x = instance.x + c * stepSize;
    const float y = instance.y - s * stepSize;
    if (!Motion_IsFree(instance, x, y, object, checkAll))
        return false;
    Instance_SetDirection(instance, direction);
    Instance_SetPosition(instance, x, y);
    return true;
}

// Saves the instance's position and direction and puts them back when the walk ends.
class WalkRestore {
public:
    explicit WalkRestore(CInstance& instance)
        : m_instance(instance), m_x(instance.x), m_y(instance.y), m_direction(instance.direction)
    {
    }
    // Runs on every way out of the path functions, so a failed walk leaves the instance at its
    // starting place too.
    ~WalkRestore()
    {
        Instance_SetPosition(m_instance, m_x, m_y);
        Instance_SetDirection(m_instance, m_direction);
    }
    // A copy would put the instance back a second time when it ended.
    WalkRestore(const WalkRestore&) = delete;
    WalkRestore& operator=(const WalkRestore&) = delete;

private:
    CInstance& m_instance;
    float m_x;
    float m_y;
    float m_direction;
};

// An open straight path lets AddPoint append one segment instead of rebuilding the path, which
// matters as the walks add a point per step.
void StartWalk(CMotionPath& path)
{
    path.Clear();
    path.SetKind(PathKind::Straight);
    path.SetClosed(false);
}

}  // namespace

void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnTheSpot)
{
    Potential().maxRotation = AtLeastOne(maxRotation);
    Potential().rotationStep = AtLeastOne(rotationStep);
    Potential().lookAhead = AtLeastOne(lookAhead);
    Potential().rotateOnTheSpot = rotateOnTheSpot;
}

const PotentialSettings& Motion_GetPotentialSettings() { return Potential(); }

bool Motion_IsFree(CInstance& instance, float x, float y, int32_t object, bool checkAll)
{
    if (object == kTargetAll)
        return checkAll ? Command_PlaceEmpty(&instance, x, y) : Command_PlaceFree(&instance, x, y);
    return !Command_PlaceMeeting(&instance, object, x, y);
}

// Vertical lines are handled apart and give exactly 90 or 270. Otherwise the sign is flipped for
// the downward y: from (0, 0) to (10, 10) the arctangent is 45 and the result 315.
double Motion_PointDirection(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0.0) {
        if (dy > 0.0)
            return 270.0;
        return dy < 0.0 ? 90.0 : 0.0;
    }
    const double d = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    return d <= 0.0 ? -d : 360.0 - d;
}

double Motion_AngleDifference(double a, double b)
{
    // Takes the shorter way round: 350 and 10 differ by 340, which becomes 20.
    const double difference = std::fabs(IntoOneTurn(b) - IntoOneTurn(a));
    return difference > 180.0 ? 360.0 - difference : difference;
}

bool Motion_LinearStep(CInstance& instance, float x, float y, float stepSize, int32_t object, bool checkAll)
{
    if (instance.x == x && instance.y == y)
        return true;
    const float dx = x - instance.x;
    const float dy = y - instance.y;
    const float distance = std::sqrt(dy * dy + dx * dx);
    Place target{x, y};
    const bool reached = stepSize >= distance;
    // Scales the offset to the step: an offset of (30, 40) is 50 long, so a step of 10 moves by
    // (6, 8).
    if (!reached)
        target = {dx * stepSize / distance + instance.x, dy * stepSize / distance + instance.y};
    // When the target is blocked the instance stays put and keeps its direction; the result still
    // only tells whether the goal was within the step.
    if (Motion_IsFree(instance, target.x, target.y, object, checkAll))
        StepOnto(instance, target.x, target.y);
    return reached;
}

bool Motion_PotentialStep(CInstance& instance, float x, float y, float stepSize, int32_t object, bool checkAll)
{
    if (instance.x == x && instance.y == y)
        return true;
    const float dx = x - instance.x;
    const float dy = y - instance.y;
    // This last step goes straight to the goal without looking at the turning limit or the
    // look-ahead.
    if (stepSize >= std::sqrt(dy * dy + dx * dx)) {
        if (Motion_IsFree(instance, x, y, object, checkAll))
            StepOnto(instance, x, y);
        return true;
    }
    const auto goal = static_cast<float>(Motion_PointDirection(instance.x, instance.y, x, y));
    // Fans out from the goal direction: with a rotation step of 10 it tries 0, then -10 and +10,
    // then -20 and +20, so the smallest detour wins and the side of the smaller angle is tried
    // first.
    for (float turn = 0.0f; turn < 180.0f; turn += Potential().rotationStep) {
        if (TryDirection(instance, goal - turn, stepSize, object, checkAll) ||
            TryDirection(instance, goal + turn, stepSize, object, checkAll))
            return false;
    }
    // Nothing was free within the limit. Turning in place brings other directions within the limit
    // for the next call.
    if (Potential().rotateOnTheSpot)
        Instance_SetDirection(instance, instance.direction + Potential().maxRotation);
    return false;
}

bool Motion_LinearPath(CInstance& instance, CMotionPath* path, float x, float y, float stepSize, int32_t object,
                       bool checkAll)
{
    // Written as a negated comparison so that a NaN step size is refused too. The path is not yet
    // cleared at this point.
    if (path == nullptr || !(stepSize > 0.0f))
        return false;
    WalkRestore restore(instance);
    StartWalk(*path);
    for (;;) {
        path->AddPoint(instance.x, instance.y, kPathPointSpeed);
        const Place before{instance.x, instance.y};
        if (Motion_LinearStep(instance, x, y, stepSize, object, checkAll)) {
            path->AddPoint(x, y, kPathPointSpeed);
            return true;
        }
        // A straight step that did not move would be repeated unchanged, so the walk can end at
        // once. The points recorded so far stay in the path.
        const bool moved = instance.x != before.x || instance.y != before.y;
        if (!moved || !Finite(instance))
            return false;
    }
}

bool Motion_PotentialPath(CInstance& instance, CMotionPath* path, float x, float y, float stepSize, float factor,
                          int32_t object, bool checkAll)
{
    if (path == nullptr || !(factor >= 1.0f) || !(stepSize > 0.0f))
        return false;
    WalkRestore restore(instance);
    StartWalk(*path);
    path->AddPoint(instance.x, instance.y, kPathPointSpeed);
    const float dx = x - instance.x;
    const float dy = y - instance.y;
    // The longest detour accepted: a factor of 3 over a straight distance of 200 allows 600.
    const float limit = factor * std::sqrt(dy * dy + dx * dx);
    float previousLength = path->Length();
    int32_t stalled = 0;
    for (;;) {
        if (Motion_PotentialStep(instance, x, y, stepSize, object, checkAll)) {
            path->AddPoint(x, y, kPathPointSpeed);
            return true;
        }
        path->AddPoint(instance.x, instance.y, kPathPointSpeed);
        const float length = path->Length();
        if (length > limit || !std::isfinite(length) || !Finite(instance))
            return false;
        // Turning on the spot adds no length yet may open a way, so standing still is allowed for
        // 100 steps in a row and fails on the next. Any growth in length starts the count again.
        if (length == previousLength) {
            if (++stalled > kMaxStalledSteps)
                return false;
        } else {
            stalled = 0;
        }
        previousLength = length;
    }
}
