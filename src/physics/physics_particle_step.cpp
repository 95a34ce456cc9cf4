// One step of the particle simulation (the method is described in physics_particle_system.h).
// The strengths below are fractions of the critical speed (one diameter per step) or of the
// relative velocity a pair may change in one step; all of them stay below 1, which keeps the
// step stable whatever its length.
#include <algorithm>
#include <cmath>

#include "physics/physics_particle_system.h"

namespace {

constexpr float kPressureStrength = 0.05f;
constexpr float kMostPressureWeight = 1.0f;   // weight above 1 that still adds pressure
// The most the pair and body forces change a particle's velocity in one step.
constexpr float kMostChange = 0.1f;
// The closest two particles come in one step, in diameters, and the share of the excess a pair
// takes back per step (several pairs push on each particle at once).
constexpr float kClosest = 0.5f;
constexpr float kSeparationRelaxation = 0.5f;
constexpr float kViscousStrength = 0.25f;
constexpr float kPowderStrength = 0.5f;
constexpr float kTensileStrength = 0.8f;
constexpr float kSpringStrength = 0.25f;
constexpr float kElasticStrength = 0.25f;
constexpr float kEjectionStrength = 0.5f;
constexpr int32_t kColourMixing = 128;        // of 256 per pair and step
// The weight of a pair at the rest spacing of a filled group (0.75 diameters apart).
constexpr float kRestWeight = 0.25f;

constexpr int32_t kCellBias = 1 << 30;
constexpr size_t kMostPairsPerParticle = 32;
// Room made for pairs and body contacts up front, so that a liquid that settles into a denser
// heap, or flows along more fixtures, does not grow the lists during play.
constexpr size_t kUsualPairsPerParticle = 8;
constexpr size_t kUsualContactsPerParticle = 4;

int32_t Cell(float value, float inverse)
{
    constexpr double kMostCell = kCellBias - 2;
    double cell = std::floor(static_cast<double>(value) * inverse);
    if (!(cell > -kMostCell)) cell = -kMostCell;   // not-a-number lands here too
    if (cell > kMostCell) cell = kMostCell;
    return static_cast<int32_t>(cell);
}

// Rows first, then columns, so each row of cells is one run of keys.
uint64_t CellKey(int32_t x, int32_t y)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(y + kCellBias)) << 32) | static_cast<uint32_t>(x + kCellBias);
}

// The signed distance from p to the surface of the shape's child (negative inside) and the
// surface normal pointing towards p. Edges and chains count from their line.
void ShapeDistance(const b2Shape& shape, int32_t child, const b2Transform& xf, const b2Vec2& p, float& distance,
                   b2Vec2& normal)
{
    auto toSegment = [&](b2Vec2 a, b2Vec2 b, float radius) {
        const b2Vec2 wa = b2Mul(xf, a);
        const b2Vec2 wb = b2Mul(xf, b);
        const b2Vec2 e = wb - wa;
        const float length2 = e.LengthSquared();
        const float t = length2 > 0.0f ? std::clamp(b2Dot(p - wa, e) / length2, 0.0f, 1.0f) : 0.0f;
        const b2Vec2 d = p - (wa + t * e);
        const float length = d.Length();
        if (length > b2_epsilon) {
            normal = (1.0f / length) * d;
        } else {
            normal = b2Cross(e, 1.0f);
            normal.Normalize();
        }
        distance = length - radius;
    };
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const b2Vec2 d = p - b2Mul(xf, circle.m_p);
        const float length = d.Length();
        normal = length > b2_epsilon ? (1.0f / length) * d : b2Vec2(0.0f, -1.0f);
        distance = length - circle.m_radius;
        return;
    }
    case b2Shape::e_edge: {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        toSegment(edge.m_vertex1, edge.m_vertex2, edge.m_radius);
        return;
    }
    case b2Shape::e_chain: {
        b2EdgeShape edge;
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
        toSegment(edge.m_vertex1, edge.m_vertex2, edge.m_radius);
        return;
    }
    case b2Shape::e_polygon: {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        const b2Vec2 local = b2MulT(xf, p);
        float separation = -b2_maxFloat;
        int32_t face = 0;
        for (int32_t i = 0; i < polygon.m_count; ++i) {
            const float s = b2Dot(polygon.m_normals[i], local - polygon.m_vertices[i]);
            if (s > separation) {
                separation = s;
                face = i;
            }
        }
        if (separation <= 0.0f) {
            distance = separation - polygon.m_radius;
            normal = b2Mul(xf.q, polygon.m_normals[face]);
            return;
        }
        float best = b2_maxFloat;
        b2Vec2 bestNormal(0.0f, -1.0f);
        for (int32_t i = 0; i < polygon.m_count; ++i) {
            toSegment(polygon.m_vertices[i], polygon.m_vertices[(i + 1) % polygon.m_count], 0.0f);
            if (distance < best) {
                best = distance;
                bestNormal = normal;
            }
        }
        distance = best - polygon.m_radius;
        normal = bestNormal;
        return;
    }
    default:
        distance = b2_maxFloat;
        normal = b2Vec2(0.0f, -1.0f);
        return;
    }
}

bool IsDynamic(const b2Fixture& fixture) { return fixture.GetBody()->GetType() == b2_dynamicBody; }

}  // namespace

void PhysicsParticleSystem::Step(float dt, b2World& world)
{
    RemoveZombies();
    if (Count() == 0 || !(dt > 0.0f)) return;
    m_dt = dt;
    m_criticalSpeed = m_diameter / dt;
    const int32_t n = Count();

    const b2Vec2 gravity = (dt * m_gravityScale) * world.GetGravity();
    for (int32_t i = 0; i < n; ++i)
        if (!(m_flags[i] & ParticleFlag::Wall)) m_velocities[i] += gravity;
    LimitVelocities();

    FindPairs();
    FindBodyContacts(world);
    m_deltas.assign(static_cast<size_t>(n), b2Vec2(0.0f, 0.0f));
    m_separations.assign(static_cast<size_t>(n), b2Vec2(0.0f, 0.0f));
    ApplyPairForces();
    ApplyBodyForces();
    const float mostChange = kMostChange * m_criticalSpeed;
    for (int32_t i = 0; i < n; ++i) {
        const float change = m_deltas[i].Length();
        m_velocities[i] += change > mostChange ? (mostChange / change) * m_deltas[i] : m_deltas[i];
        m_velocities[i] += m_separations[i];
    }
    ApplyBonds(dt);
    SolveRigidGroups(dt);
    for (int32_t i = 0; i < n; ++i)
        if (m_flags[i] & ParticleFlag::Wall) m_velocities[i].SetZero();
    LimitVelocities();

    m_previous.assign(m_positions.begin(), m_positions.end());
    for (int32_t i = 0; i < n; ++i) m_positions[i] += dt * m_velocities[i];
    CollideWithBodies();
    for (auto& group : m_groups) {
        if (!(group->m_groupFlags & ParticleGroupFlag::Rigid) || group->m_count == 0) continue;
        b2Vec2 centre;
        b2Vec2 localCentre;
        float angle = 0.0f;
        MatchShape(*group, centre, angle, localCentre);
        group->m_transform.q.Set(angle);
        group->m_transform.p = centre - b2Mul(group->m_transform.q, localCentre);
    }
    if (m_allFlags & ParticleFlag::ColourMixing) MixColours();
}

void PhysicsParticleSystem::LimitVelocities()
{
    const float most = m_criticalSpeed * m_criticalSpeed;
    for (b2Vec2& v : m_velocities) {
        const float speed2 = v.LengthSquared();
        if (speed2 > most) v *= std::sqrt(most / speed2);
    }
}

void PhysicsParticleSystem::FindPairs()
{
    const int32_t n = Count();
    const float inverse = 1.0f / m_diameter;
    m_proxies.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        m_proxies[i] = {CellKey(Cell(m_positions[i].x, inverse), Cell(m_positions[i].y, inverse)), i};
    std::sort(m_proxies.begin(), m_proxies.end());

    m_pairs.clear();
    // Particles heaped on one spot would pair every one with every other: the search stops at this
    // many pairs, and the separation of the pairs found spreads the heap over the next steps.
    const size_t mostPairs = static_cast<size_t>(n) * kMostPairsPerParticle;
    if (m_pairs.capacity() < static_cast<size_t>(n) * kUsualPairsPerParticle)
        m_pairs.reserve(static_cast<size_t>(n) * kUsualPairsPerParticle);
    const float reach = m_diameter * m_diameter;
    auto tryPair = [&](int32_t a, int32_t b) {
        const uint32_t flags = m_flags[a] | m_flags[b];
        if ((m_flags[a] & m_flags[b] & ParticleFlag::Wall) != 0) return;
        const b2Vec2 d = m_positions[b] - m_positions[a];
        const float d2 = d.LengthSquared();
        if (d2 >= reach) return;
        const float distance = std::sqrt(d2);
        const b2Vec2 normal = distance > b2_epsilon ? (1.0f / distance) * d : b2Vec2(1.0f, 0.0f);
        m_pairs.push_back({a, b, 1.0f - distance * inverse, normal, flags});
    };
    const auto keyLess = [](const Proxy& p, uint64_t key) { return p.key < key; };
    for (int32_t s = 0; s < n && m_pairs.size() < mostPairs; ++s) {
        const Proxy& a = m_proxies[s];
        const int32_t cx = static_cast<int32_t>(static_cast<uint32_t>(a.key)) - kCellBias;
        const int32_t cy = static_cast<int32_t>(static_cast<uint32_t>(a.key >> 32)) - kCellBias;
        // The rest of this cell and the cell to the right, then three cells of the next row.
        const uint64_t rowEnd = CellKey(cx + 1, cy);
        for (int32_t t = s + 1; t < n && m_proxies[t].key <= rowEnd; ++t) tryPair(a.index, m_proxies[t].index);
        const uint64_t below = CellKey(cx - 1, cy + 1);
        const uint64_t belowEnd = CellKey(cx + 1, cy + 1);
        auto t = std::lower_bound(m_proxies.begin() + s + 1, m_proxies.end(), below, keyLess);
        for (; t != m_proxies.end() && t->key <= belowEnd; ++t) tryPair(a.index, t->index);
    }
}

void PhysicsParticleSystem::FindBodyContacts(b2World& world)
{
    m_bodyContacts.clear();
    if (m_bodyContacts.capacity() < static_cast<size_t>(Count()) * kUsualContactsPerParticle)
        m_bodyContacts.reserve(static_cast<size_t>(Count()) * kUsualContactsPerParticle);
    struct Query final : b2QueryCallback {
        PhysicsParticleSystem* system = nullptr;
        int32_t index = 0;
        b2AABB box;
        bool ReportFixture(b2Fixture* fixture) override
        {
            if (fixture->IsSensor()) return true;
            const b2Shape& shape = *fixture->GetShape();
            const b2Transform& xf = fixture->GetBody()->GetTransform();
            const b2Vec2 p = system->m_positions[index];
            for (int32_t child = 0; child < shape.GetChildCount(); ++child) {
                if (!b2TestOverlap(fixture->GetAABB(child), box)) continue;
                float distance = 0.0f;
                b2Vec2 normal;
                ShapeDistance(shape, child, xf, p, distance, normal);
                const float weight =
                    distance < system->m_diameter ? std::min(1.0f, 1.0f - distance / system->m_diameter) : 0.0f;
                system->m_bodyContacts.push_back({index, fixture, child, weight, normal});
            }
            return true;
        }
    } query;
    query.system = this;
    // Velocities are limited to one diameter per step: fixtures within two diameters are all a
    // particle can reach before the next search.
    const b2Vec2 reach(2.0f * m_diameter, 2.0f * m_diameter);
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_flags[i] & ParticleFlag::Wall) continue;
        query.index = i;
        query.box.lowerBound = m_positions[i] - reach;
        query.box.upperBound = m_positions[i] + reach;
        world.QueryAABB(&query, query.box);
    }
}

void PhysicsParticleSystem::ApplyPairForces()
{
    const int32_t n = Count();
    m_weights.assign(static_cast<size_t>(n), 0.0f);
    for (const Pair& pair : m_pairs) {
        m_weights[pair.a] += pair.weight;
        m_weights[pair.b] += pair.weight;
    }
    for (const BodyContact& contact : m_bodyContacts) m_weights[contact.index] += contact.weight;
    m_pressures.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        m_pressures[i] = kPressureStrength * std::clamp(m_weights[i] - 1.0f, 0.0f, kMostPressureWeight);

    const float vc = m_criticalSpeed;
    for (const Pair& pair : m_pairs) {
        const int32_t a = pair.a;
        const int32_t b = pair.b;
        const float w = pair.weight;
        const b2Vec2& n = pair.normal;
        b2Vec2 push = (vc * w * (m_pressures[a] + m_pressures[b])) * n;

        const b2Vec2 relative = m_velocities[b] - m_velocities[a];
        const float vn = b2Dot(relative, n);
        if (vn < 0.0f) push -= (0.5f * std::min(1.0f, m_damping * w) * vn) * n;

        if (pair.flags & ParticleFlag::Viscous) push -= (0.5f * kViscousStrength * w) * relative;
        if ((pair.flags & ParticleFlag::Powder) && w > kRestWeight)
            push += (kPowderStrength * vc * (w - kRestWeight)) * n;
        if (pair.flags & ParticleFlag::Tensile) push -= (kTensileStrength * vc * w * (kRestWeight - w)) * n;

        const ParticleGroup* ga = m_groupOf[a];
        const ParticleGroup* gb = m_groupOf[b];
        const bool solid = ga != gb && ((ga != nullptr && (ga->m_groupFlags & ParticleGroupFlag::Solid)) ||
                                        (gb != nullptr && (gb->m_groupFlags & ParticleGroupFlag::Solid)));
        if (solid && w > kRestWeight) push += (kEjectionStrength * vc * (w - kRestWeight)) * n;

        m_deltas[a] -= push;
        m_deltas[b] += push;

        // Pairs that would end the step closer than the closest spacing are slowed so that they
        // do not; this keeps fast impacts from piling particles onto each other.
        const float gap = (1.0f - w) * m_diameter - kClosest * m_diameter + vn * m_dt;
        if (gap < 0.0f) {
            const b2Vec2 apart = (0.5f * kSeparationRelaxation * -gap / m_dt) * n;
            m_separations[a] -= apart;
            m_separations[b] += apart;
        }
    }
}

void PhysicsParticleSystem::ApplyBodyForces()
{
    const float vc = m_criticalSpeed;
    const float mass = ParticleMass();
    for (const BodyContact& contact : m_bodyContacts) {
        if (contact.weight <= 0.0f) continue;
        const int32_t i = contact.index;
        const float w = contact.weight;
        b2Vec2 change = (vc * w * (m_pressures[i] + kPressureStrength * w)) * contact.normal;
        b2Body* body = contact.fixture->GetBody();
        const b2Vec2 p = m_positions[i];
        const float vn = b2Dot(m_velocities[i] - body->GetLinearVelocityFromWorldPoint(p), contact.normal);
        if (vn < 0.0f) change -= (std::min(1.0f, m_damping * w) * vn) * contact.normal;
        m_deltas[i] += change;
        if (IsDynamic(*contact.fixture)) body->ApplyLinearImpulse(-mass * change, p, true);
    }
}

void PhysicsParticleSystem::ApplyBonds(float dt)
{
    const float inverse = 1.0f / dt;
    for (const Spring& spring : m_springs) {
        if (!((m_flags[spring.a] | m_flags[spring.b]) & ParticleFlag::Spring)) continue;
        const b2Vec2 pa = m_positions[spring.a] + dt * m_velocities[spring.a];
        const b2Vec2 pb = m_positions[spring.b] + dt * m_velocities[spring.b];
        const b2Vec2 d = pb - pa;
        const float length = d.Length();
        if (length <= b2_epsilon) continue;
        const b2Vec2 f = (kSpringStrength * inverse * (spring.length - length) / length) * d;
        m_velocities[spring.a] -= f;
        m_velocities[spring.b] += f;
    }
    for (const Triad& triad : m_triads) {
        if (!((m_flags[triad.a] | m_flags[triad.b] | m_flags[triad.c]) & ParticleFlag::Elastic)) continue;
        const b2Vec2 pa = m_positions[triad.a] + dt * m_velocities[triad.a];
        const b2Vec2 pb = m_positions[triad.b] + dt * m_velocities[triad.b];
        const b2Vec2 pc = m_positions[triad.c] + dt * m_velocities[triad.c];
        const b2Vec2 centre = (1.0f / 3.0f) * (pa + pb + pc);
        const b2Vec2 qa = pa - centre;
        const b2Vec2 qb = pb - centre;
        const b2Vec2 qc = pc - centre;
        const float s = b2Cross(triad.pa, qa) + b2Cross(triad.pb, qb) + b2Cross(triad.pc, qc);
        const float c = b2Dot(triad.pa, qa) + b2Dot(triad.pb, qb) + b2Dot(triad.pc, qc);
        const float r = std::sqrt(s * s + c * c);
        if (r <= b2_epsilon) continue;
        b2Rot turn;
        turn.s = s / r;
        turn.c = c / r;
        const float strength = kElasticStrength * inverse;
        m_velocities[triad.a] += strength * (b2Mul(turn, triad.pa) - qa);
        m_velocities[triad.b] += strength * (b2Mul(turn, triad.pb) - qb);
        m_velocities[triad.c] += strength * (b2Mul(turn, triad.pc) - qc);
    }
}

void PhysicsParticleSystem::MatchShape(const ParticleGroup& group, b2Vec2& centre, float& angle,
                                       b2Vec2& localCentre) const
{
    const int32_t first = group.m_first;
    const int32_t end = first + group.m_count;
    const float share = 1.0f / static_cast<float>(group.m_count);
    centre.SetZero();
    localCentre.SetZero();
    for (int32_t i = first; i < end; ++i) {
        centre += m_positions[i];
        localCentre += m_local[i];
    }
    centre *= share;
    localCentre *= share;
    float s = 0.0f;
    float c = 0.0f;
    for (int32_t i = first; i < end; ++i) {
        const b2Vec2 l = m_local[i] - localCentre;
        const b2Vec2 p = m_positions[i] - centre;
        s += b2Cross(l, p);
        c += b2Dot(l, p);
    }
    angle = s != 0.0f || c != 0.0f ? std::atan2(s, c) : group.m_transform.q.GetAngle();
}

// A rigid group's particles take the motion of one body: the group's mean velocity and the turn
// its particles' velocities give about its centre, applied to the group's first shape placed
// where the particles best fit it.
void PhysicsParticleSystem::SolveRigidGroups(float dt)
{
    const float inverse = 1.0f / dt;
    for (auto& group : m_groups) {
        if (!(group->m_groupFlags & ParticleGroupFlag::Rigid) || group->m_count == 0) continue;
        b2Vec2 centre;
        b2Vec2 localCentre;
        float angle = 0.0f;
        MatchShape(*group, centre, angle, localCentre);
        const int32_t first = group->m_first;
        const int32_t end = first + group->m_count;
        b2Vec2 velocity(0.0f, 0.0f);
        for (int32_t i = first; i < end; ++i) velocity += m_velocities[i];
        velocity *= 1.0f / static_cast<float>(group->m_count);
        float moment = 0.0f;
        float inertia = 0.0f;
        for (int32_t i = first; i < end; ++i) {
            const b2Vec2 r = m_positions[i] - centre;
            moment += b2Cross(r, m_velocities[i] - velocity);
            inertia += r.LengthSquared();
        }
        const float spin = inertia > 0.0f ? moment / inertia : 0.0f;
        const b2Rot turn(angle + spin * dt);
        const b2Vec2 next = centre + dt * velocity;
        for (int32_t i = first; i < end; ++i)
            m_velocities[i] = inverse * (next + b2Mul(turn, m_local[i] - localCentre) - m_positions[i]);
    }
}

// Each particle meets the fixtures near it: a ray along its move stops it at the first surface it
// crosses, then it is pushed out to one radius from every surface and loses the velocity that
// drives it in (the body takes that impulse). A rigid group moves as one: every particle takes
// the largest push and the largest velocity change along each axis that any of them took.
void PhysicsParticleSystem::CollideWithBodies()
{
    if (m_bodyContacts.empty()) return;
    m_deltas.assign(m_positions.begin(), m_positions.end());
    m_rigidVelocities.assign(m_velocities.begin(), m_velocities.end());
    const float radius = Radius();
    const float mass = ParticleMass();
    for (const BodyContact& contact : m_bodyContacts) {
        const int32_t i = contact.index;
        const b2Shape& shape = *contact.fixture->GetShape();
        b2Body* body = contact.fixture->GetBody();
        const b2Transform& xf = body->GetTransform();
        b2Vec2& p = m_positions[i];
        const b2Vec2 from = m_previous[i];
        if (from != p) {
            b2RayCastInput ray;
            ray.p1 = from;
            ray.p2 = p;
            ray.maxFraction = 1.0f;
            b2RayCastOutput hit;
            if (shape.RayCast(&hit, ray, xf, contact.child))
                p = from + hit.fraction * (p - from) + b2_linearSlop * hit.normal;
        }
        float distance = 0.0f;
        b2Vec2 normal;
        ShapeDistance(shape, contact.child, xf, p, distance, normal);
        if (distance >= radius) continue;
        p += (radius - distance) * normal;
        b2Vec2& v = m_velocities[i];
        const float vn = b2Dot(v - body->GetLinearVelocityFromWorldPoint(p), normal);
        if (vn >= 0.0f) continue;
        v -= vn * normal;
        if (IsDynamic(*contact.fixture)) body->ApplyLinearImpulse((mass * vn) * normal, p, true);
    }
    for (auto& group : m_groups) {
        if (!(group->m_groupFlags & ParticleGroupFlag::Rigid) || group->m_count == 0) continue;
        const int32_t first = group->m_first;
        const int32_t end = first + group->m_count;
        b2Vec2 pushMost(0.0f, 0.0f), pushLeast(0.0f, 0.0f), turnMost(0.0f, 0.0f), turnLeast(0.0f, 0.0f);
        for (int32_t i = first; i < end; ++i) {
            const b2Vec2 push = m_positions[i] - m_deltas[i];
            const b2Vec2 change = m_velocities[i] - m_rigidVelocities[i];
            pushMost = b2Max(pushMost, push);
            pushLeast = b2Min(pushLeast, push);
            turnMost = b2Max(turnMost, change);
            turnLeast = b2Min(turnLeast, change);
        }
        const b2Vec2 push = pushMost + pushLeast;
        const b2Vec2 change = turnMost + turnLeast;
        for (int32_t i = first; i < end; ++i) {
            m_positions[i] = m_deltas[i] + push;
            m_velocities[i] = m_rigidVelocities[i] + change;
        }
    }
}

void PhysicsParticleSystem::MixColours()
{
    for (const Pair& pair : m_pairs) {
        if (!(m_flags[pair.a] & m_flags[pair.b] & ParticleFlag::ColourMixing)) continue;
        ParticleColour& a = m_colours[pair.a];
        ParticleColour& b = m_colours[pair.b];
        auto mix = [](uint8_t& x, uint8_t& y) {
            const int32_t d = (kColourMixing * (static_cast<int32_t>(y) - static_cast<int32_t>(x))) / 512;
            x = static_cast<uint8_t>(x + d);
            y = static_cast<uint8_t>(y - d);
        };
        mix(a.r, b.r);
        mix(a.g, b.g);
        mix(a.b, b.b);
        mix(a.a, b.a);
    }
}
