#include "spitter_push.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"

namespace spitter_push {

namespace {

using namespace autoplayer_kit;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// The spiral's length in pixels: a path position times this is a distance along it.
constexpr double kSpiralLength = 3264.0;
// The hard body drops a collider on the step after its counter has reached this.
constexpr double kDropCount = 8.0;
// How far ahead of the spitter (along its way home) a collider is dropped: the ground it covers in
// a few steps at its speed, no further than it can reach before the collider is taken up again.
constexpr double kStepsAhead = 5.0;
constexpr double kMostAhead = 48.0;
// Where the hard body waits between drops: this far from the nest, out of the spiral.
constexpr double kWaitingDistance = 300.0;
// The drawn spiral is taken as this many points along it.
constexpr int kSpiralPoints = 1024;
// A spitter seen this little way out from its nest is at home (riding out, or dead there), and
// one seen going out by less than this share in a moment has come to a stop.
constexpr double kAtHome = 0.05;
constexpr double kStopped = 0.5 / kSpiralPoints;
// The moment over which a person sees a spitter move, in frames.
constexpr int kMoment = 12;
// A person holds the hard body on the spiral for longer than the colliders' fall takes (nine
// steps), and draws back at most this long before coming again.
constexpr int kHoldingFrames = 12;
constexpr int kMostDrawingBackFrames = 120;

bool Waiting(CInstance* spitter)
{
    return Self_Real(spitter, slot::attack) > 0.5 && Self_Real(spitter, slot::dead) < 0.5 && Self_Real(spitter, slot::paused) < 0.5;
}

// The point of the spitter's spiral `back` pixels nearer its nest than the spitter.
Point OnTheWayHome(CInstance* spitter, double back)
{
    const double path = Self_Real(spitter, slot::path);
    const double position = Builtin_Real(spitter, var::path_position);
    const double ahead = std::max(0.0, position - back / kSpiralLength);
    return {spitter->x + Call(spitter, "path_get_x", path, ahead).Real() - Call(spitter, "path_get_x", path, position).Real(),
            spitter->y + Call(spitter, "path_get_y", path, ahead).Real() - Call(spitter, "path_get_y", path, position).Real()};
}

CInstance* Any(game_test::GameChild& game) { return game.Find(obj::obj_globalvars); }

}  // namespace

void SpitterSight::Look(game_test::GameChild& game)
{
    ++m_frame;
    CInstance* any = Any(game);
    if (!any) return;
    if (m_spiral.empty()) {
        // The spiral every spitter is drawn on, as offsets from its first point.
        const double spiral = Call(any, "asset_get_index", "path_pathEnemy").Real();
        const double x0 = Call(any, "path_get_x", spiral, 0.0).Real(), y0 = Call(any, "path_get_y", spiral, 0.0).Real();
        for (int point = 0; point <= kSpiralPoints; ++point) {
            const double share = double(point) / kSpiralPoints;
            m_spiral.push_back({Call(any, "path_get_x", spiral, share).Real() - x0, Call(any, "path_get_y", spiral, share).Real() - y0});
        }
    }
    std::map<int32_t, std::vector<Sample>> kept;
    for (CInstance* spitter : InstancesOf(game, obj::obj_pathEnemy_multi)) {
        if (Builtin_Real(spitter, var::visible) < 0.5) continue;
        // The nest is the middle of the box drawn round the spiral.
        const Point nest = {Self_Real(spitter, slot::pathStartX), Self_Real(spitter, slot::pathStartY)};
        size_t nearest = 0;
        double best = 1e18;
        for (size_t point = 0; point < m_spiral.size(); ++point) {
            const double d = std::hypot(nest.x + m_spiral[point].x - spitter->x, nest.y + m_spiral[point].y - spitter->y);
            if (d < best) {
                best = d;
                nearest = point;
            }
        }
        std::vector<Sample>& samples = kept[spitter->id];
        samples = std::move(m_samples[spitter->id]);
        samples.push_back({nest, double(nearest) / kSpiralPoints});
        const size_t most = size_t(2 * m_late + kMoment + 1);
        if (samples.size() > most) samples.erase(samples.begin(), samples.begin() + long(samples.size() - most));
    }
    m_samples = std::move(kept);
}

std::vector<SpitterSight::Seen> SpitterSight::SeenLate() const
{
    std::vector<Seen> seen;
    for (const auto& [id, samples] : m_samples) {
        const size_t then = size_t(m_late + kMoment), earlier = size_t(2 * m_late);
        if (samples.size() <= std::max(then, earlier)) continue;
        const Sample& late = samples[samples.size() - 1 - size_t(m_late)];
        seen.push_back({id, late.nest, late.along, samples[samples.size() - 1 - then].along, samples[samples.size() - 1 - earlier].along});
    }
    return seen;
}

std::optional<SpitterSight::Seen> SpitterSight::Waiting() const
{
    for (const Seen& spitter : SeenLate())
        if (spitter.along > kAtHome && spitter.along <= spitter.alongBefore + kStopped) return spitter;
    return std::nullopt;
}

Point SpitterSight::OnTheSpiral(Point nest, double along) const
{
    if (m_spiral.empty()) return nest;
    const Point& offset = m_spiral[size_t(std::lround(std::clamp(along, 0.0, 1.0) * kSpiralPoints))];
    return {nest.x + offset.x, nest.y + offset.y};
}

bool SpitterSight::Push(CInstance* hardBody, const level_play::BodyMoves& moves)
{
    const std::optional<Seen> spitter = Waiting();
    if (!spitter) {
        m_phase = Phase::Coming;
        return false;
    }
    // Where it has got to since it was seen, going home as it went over the reaction time before.
    const double now = std::max(0.0, spitter->along - std::max(0.0, spitter->alongEarlier - spitter->along));
    const double pace = std::max(0.0, spitter->alongBefore - spitter->along) * kSpiralLength / kMoment;
    const Point drop = OnTheSpiral(spitter->nest, now - std::min(kMostAhead, pace * kStepsAhead) / kSpiralLength);
    ++m_phaseFrames;
    if (m_phase == Phase::DrawingBack) {
        const double dx = hardBody->x - spitter->nest.x, dy = hardBody->y - spitter->nest.y;
        const double distance = std::max(1.0, std::hypot(dx, dy));
        const bool there = moves.glide(hardBody, {spitter->nest.x + dx / distance * kWaitingDistance,
                                                  spitter->nest.y + dy / distance * kWaitingDistance});
        if (there || m_phaseFrames > kMostDrawingBackFrames) {
            m_phase = Phase::Coming;
            m_phaseFrames = 0;
        }
        return true;
    }
    const bool there = moves.glide(hardBody, drop);
    if (m_phase == Phase::Coming && there) {
        m_phase = Phase::Holding;
        m_phaseFrames = 0;
    } else if (m_phase == Phase::Holding && m_phaseFrames > kHoldingFrames) {
        m_phase = Phase::DrawingBack;
        m_phaseFrames = 0;
    }
    return true;
}

bool SpittersLeft(game_test::GameChild& game) { return !InstancesOf(game, obj::obj_pathEnemy_multi).empty(); }

bool PushSpittersHome(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves)
{
    CInstance* spitter = nullptr;
    for (CInstance* candidate : InstancesOf(game, obj::obj_pathEnemy_multi))
        if (Waiting(candidate)) {
            spitter = candidate;
            break;
        }
    if (!spitter) return false;
    const Point nest = {Self_Real(spitter, slot::pathStartX), Self_Real(spitter, slot::pathStartY)};
    const double speed = std::fabs(Builtin_Real(spitter, var::path_speed));
    const Point drop = OnTheWayHome(spitter, std::min(kMostAhead, speed * kStepsAhead));
    if (Self_Real(hardBody, slot::body_collider_counter) >= kDropCount && moves.safe(hardBody, drop)) {
        Place(hardBody, drop);
        return true;
    }
    const double dx = hardBody->x - nest.x, dy = hardBody->y - nest.y;
    const double distance = std::max(1.0, std::hypot(dx, dy));
    moves.glide(hardBody, {nest.x + dx / distance * kWaitingDistance, nest.y + dy / distance * kWaitingDistance});
    return true;
}

}  // namespace spitter_push
