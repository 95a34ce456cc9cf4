// Particles and groups: creation, deletion, joining, the removal of deleted particles and the
// group readings. The step itself is in physics_particle_step.cpp.
#include "physics/physics_particle_system.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and both infinities fail this test. The vector overload below needs both coordinates to
// pass.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A group fill larger than this many grid points makes no spring or elastic bonds (their grid
// map would be larger than the particles it can hold).
constexpr double kMostBondCells = 4.0 * PhysicsParticleSystem::kHardLimit;

}  // namespace

// All particles weigh the same, density times stride squared: at the default diameter and density
// the stride is 0.75 and one particle weighs 0.5625, so a group of 100 weighs 56.25.
float ParticleGroup::Mass() const { return m_system.ParticleMass() * static_cast<float>(m_count); }

b2Vec2 ParticleGroup::Centre() const
{
    // An empty group would divide by zero below, so its centre is the origin.
    if (m_count == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = m_first; i < m_first + m_count; ++i) sum += m_system.m_positions[i];
    return (1.0f / static_cast<float>(m_count)) * sum;
}

b2Vec2 ParticleGroup::LinearVelocity() const
{
    if (m_count == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = m_first; i < m_first + m_count; ++i) sum += m_system.m_velocities[i];
    return (1.0f / static_cast<float>(m_count)) * sum;
}

float ParticleGroup::Inertia() const
{
    const b2Vec2 centre = Centre();
    float sum = 0.0f;
    // Particles count as point masses: only their distance from the centre enters, and an empty or
    // one-particle group gives 0.
    for (int32_t i = m_first; i < m_first + m_count; ++i) sum += (m_system.m_positions[i] - centre).LengthSquared();
    return m_system.ParticleMass() * sum;
}

// Angular momentum about the centre divided by the moment of inertia. The particle mass would
// appear in both sums and cancels out, so neither carries it. Particles at (1, 0) and (-1, 0)
// moving at (0, 2) and (0, -2) give a moment of 4 and an inertia of 2, hence 2 radians per second.
float ParticleGroup::AngularVelocity() const
{
    const b2Vec2 centre = Centre();
    const b2Vec2 velocity = LinearVelocity();
    float moment = 0.0f;
    float inertia = 0.0f;
    for (int32_t i = m_first; i < m_first + m_count; ++i) {
        const b2Vec2 r = m_system.m_positions[i] - centre;
        // The mean velocity is taken off first, so the group's drift does not count as turning.
        moment += b2Cross(r, m_system.m_velocities[i] - velocity);
        inertia += r.LengthSquared();
    }
    // The inertia is 0 when there are no particles or all of them sit on the centre; no turn can
    // be measured then.
    return inertia > 0.0f ? moment / inertia : 0.0f;
}

PhysicsParticleSystem::PhysicsParticleSystem() = default;
PhysicsParticleSystem::~PhysicsParticleSystem() = default;

void PhysicsParticleSystem::SetRadius(float radius)
{
    // Only the diameter is stored. Stride and particle mass derive from it, so a new radius also
    // changes the mass of particles that already exist, while their positions and spring lengths
    // stay as they were.
    if (Finite(radius) && radius > 0.0f) m_diameter = 2.0f * radius;
}

void PhysicsParticleSystem::SetDensity(float density)
{
    if (Finite(density) && density >= 0.0f) m_density = density;
}

void PhysicsParticleSystem::SetDamping(float damping)
{
    if (Finite(damping)) m_damping = damping;
}

void PhysicsParticleSystem::SetGravityScale(float scale)
{
    if (Finite(scale)) m_gravityScale = scale;
}

int32_t PhysicsParticleSystem::Room() const
{
    // A maximum of 0 means none was set; a larger one than kHardLimit is cut to it.
    const int32_t limit = m_maxCount > 0 ? std::min(m_maxCount, kHardLimit) : kHardLimit;
    // The maximum may be lowered below the present count, which deletes nothing: 100 particles
    // under a maximum of 80 give -20, clamped to 0. Zombies take up room until RemoveZombies runs.
    return std::max(0, limit - Count());
}

// The per-particle arrays must stay the same length, so a new array needs a line here, in Reorder
// and in RemoveZombies. Nothing is checked here: callers test Room() first.
void PhysicsParticleSystem::Append(const ParticleDef& def, ParticleGroup* group, b2Vec2 local)
{
    m_flags.push_back(def.flags);
    m_positions.push_back(def.position);
    m_velocities.push_back(def.velocity);
    m_colours.push_back(def.colour);
    m_categories.push_back(def.category);
    m_groupOf.push_back(group);
    m_local.push_back(local);
    m_allFlags |= def.flags;
}

int32_t PhysicsParticleSystem::CreateParticle(const ParticleDef& def)
{
    if (Room() == 0 || !Finite(def.position) || !Finite(def.velocity)) return -1;
    // A loose particle has no group frame, so its world position stands in as the local one.
    Append(def, nullptr, def.position);
    return Count() - 1;
}

void PhysicsParticleSystem::DestroyParticle(int32_t index)
{
    if (index < 0 || index >= Count()) return;
    m_flags[index] |= ParticleFlag::Zombie;
    // RemoveZombies returns early unless this bit is in the combined flags, so marking the
    // particle alone would not get it removed.
    m_allFlags |= ParticleFlag::Zombie;
}

int32_t PhysicsParticleSystem::DestroyParticlesInShape(const b2Shape& shape, const b2Transform& transform)
{
    int32_t destroyed = 0;
    // Marking shifts no index, so the loop can run forwards over the live arrays.
    for (int32_t i = 0; i < Count(); ++i) {
        if (!shape.TestPoint(transform, m_positions[i])) continue;
        DestroyParticle(i);
        ++destroyed;
    }
    return destroyed;
}

// Replaces the whole flag word, and the index must be in range. The combined flags only gain bits
// here, since other particles may still carry the old ones; RemoveZombies rebuilds them exactly.
void PhysicsParticleSystem::SetFlags(int32_t index, uint32_t flags)
{
    m_flags[index] = flags;
    m_allFlags |= flags;
}

ParticleGroup* PhysicsParticleSystem::CreateGroup(const ParticleGroupDef& def, const b2Shape* shape)
{
    // Particles keep raw pointers to their group, so each group has its own allocation and stays
    // put when this vector grows.
    m_groups.push_back(std::unique_ptr<ParticleGroup>(new ParticleGroup(*this)));
    ParticleGroup* group = m_groups.back().get();
    group->m_groupFlags = def.groupFlags;
    group->m_strength = def.strength;
    group->m_transform.Set(def.position, def.angle);
    group->m_first = Count();
    group->m_count = 0;

    const bool usable = shape != nullptr && Finite(def.position) && Finite(def.angle) &&
                        Finite(def.linearVelocity) && Finite(def.angularVelocity);
    // The caller still gets a valid, empty group for unusable input.
    if (!usable) return group;

    b2AABB box;
    b2Transform identity;
    identity.SetIdentity();
    shape->ComputeAABB(&box, identity, 0);
    // Grid sizes are worked out in doubles, so a huge shape cannot overflow an integer here.
    const double stride = Stride();
    // Grid points are whole multiples of the stride in the shape's own frame. With a stride of
    // 0.75, a box from -1 to 1 gives x0 = -2 and 1 - (-2) + 1 = 4 columns, at -1.5, -0.75, 0 and
    // 0.75; TestPoint then drops those outside the shape.
    const double x0 = std::floor(box.lowerBound.x / stride);
    const double y0 = std::floor(box.lowerBound.y / stride);
    const double columns = std::floor(box.upperBound.x / stride) - x0 + 1.0;
    const double rows = std::floor(box.upperBound.y / stride) - y0 + 1.0;
    // Written as a negated test so that NaN sizes also end here.
    if (!(columns >= 1.0 && rows >= 1.0)) return group;

    const bool bonded = (def.flags & (ParticleFlag::Spring | ParticleFlag::Elastic)) != 0 &&
                        columns * rows <= kMostBondCells;
    std::vector<int32_t> cells;
    // -1 marks a grid point without a particle, either outside the shape or not reached before the
    // room ran out.
    if (bonded) cells.assign(static_cast<size_t>(columns * rows), -1);

    ParticleDef particle;
    particle.flags = def.flags;
    particle.colour = def.colour;
    particle.category = def.category;
    const b2Transform& placed = group->m_transform;
    for (double row = 0.0; row < rows && Room() > 0; row += 1.0) {
        for (double column = 0.0; column < columns && Room() > 0; column += 1.0) {
            const b2Vec2 local(static_cast<float>((x0 + column) * stride), static_cast<float>((y0 + row) * stride));
            if (!shape->TestPoint(identity, local)) continue;
            particle.position = b2Mul(placed, local);
            // Each particle starts with the velocity of a body turning about the definition's
            // position: an angular velocity of 2 adds (0, 2) to a particle at offset (1, 0).
            particle.velocity = def.linearVelocity + b2Cross(def.angularVelocity, particle.position - def.position);
            // Must come before Append, while Count() is still the index the new particle will get.
            if (bonded) cells[static_cast<size_t>(row * columns + column)] = Count();
            Append(particle, group, local);
        }
    }
    group->m_count = Count() - group->m_first;
    if (bonded) AddGroupBonds(cells, static_cast<int32_t>(columns), def.flags);
    return group;
}

// Springs join each particle to its right and lower neighbours of the fill grid (the particles
// closer than one diameter); elastic triangles cover each grid square twice over its diagonal.
void PhysicsParticleSystem::AddGroupBonds(const std::vector<int32_t>& cells, int32_t columns, uint32_t flags)
{
    // The caller guarantees at least one column, so this division is sound.
    const int32_t rows = static_cast<int32_t>(cells.size()) / columns;
    auto at = [&](int32_t column, int32_t row) {
        // Neighbours past the last column or row read as -1, like empty grid points, so the edges
        // need no special case.
        return column < columns && row < rows ? cells[static_cast<size_t>(row) * columns + column] : -1;
    };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t a = at(column, row);
            const int32_t right = at(column + 1, row);
            const int32_t below = at(column, row + 1);
            const int32_t diagonal = at(column + 1, row + 1);
            // Straight neighbours are 0.75 diameters apart, but diagonal ones about 1.06, beyond
            // one diameter, so they get no spring.
            if (flags & ParticleFlag::Spring) {
                if (a >= 0 && right >= 0) m_springs.push_back({a, right, b2Distance(m_positions[a], m_positions[right])});
                if (a >= 0 && below >= 0) m_springs.push_back({a, below, b2Distance(m_positions[a], m_positions[below])});
            }
            if (flags & ParticleFlag::Elastic) {
                auto triad = [&](int32_t p, int32_t q, int32_t r) {
                    if (p < 0 || q < 0 || r < 0) return;
                    const b2Vec2 centre = (1.0f / 3.0f) * (m_positions[p] + m_positions[q] + m_positions[r]);
                    m_triads.push_back(
                        {p, q, r, m_positions[p] - centre, m_positions[q] - centre, m_positions[r] - centre});
                };
                // The two triangles share the edge from right to below. An empty corner drops only
                // the triangles that use it: without a, the second one is still made.
                triad(a, right, below);
                triad(right, diagonal, below);
            }
        }
    }
}

void PhysicsParticleSystem::JoinGroups(ParticleGroup& a, ParticleGroup& b)
{
    // Going on would erase the group as b while its particles still point to it.
    if (&a == &b) return;
    const int32_t n = Count();
    const int32_t lastOfA = a.m_first + a.m_count - 1;
    const int32_t bFirst = b.m_first;
    const int32_t bEnd = b.m_first + b.m_count;
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(n));
    auto pushB = [&] {
        for (int32_t i = bFirst; i < bEnd; ++i) order.push_back(i);
    };
    for (int32_t i = 0; i < n; ++i) {
        // B's particles are skipped here because pushB adds them as one block. With A at 0 to 2, a
        // loose particle at 3 and B at 4 and 5, the order becomes 0, 1, 2, 4, 5, 3.
        if (m_groupOf[i] == &b) continue;
        order.push_back(i);
        if (i == lastOfA) pushB();
    }
    if (a.m_count == 0) pushB();
    // B's particles keep their place in A's frame, for when A moves as one body.
    for (int32_t i = bFirst; i < bEnd; ++i) {
        // Done before Reorder, while B's old index range still holds; the permutation then carries
        // both values along.
        m_groupOf[i] = &a;
        m_local[i] = b2MulT(a.m_transform, m_positions[i]);
    }
    Reorder(order);
    // B is destroyed here, so the code below uses the saved bFirst and bEnd, and callers must drop
    // their references to it.
    m_groups.erase(std::find_if(m_groups.begin(), m_groups.end(),
                                [&](const std::unique_ptr<ParticleGroup>& g) { return g.get() == &b; }));
    // Gives A its enlarged range, which the seam search reads next.
    RecountGroups();

    // Springs across the seam: every pair of spring particles of the two parts closer than one
    // diameter.
    const int32_t end = a.m_first + a.m_count;
    const float reach = m_diameter * m_diameter;
    for (int32_t i = a.m_first; i < end; ++i) {
        if (!(m_flags[i] & ParticleFlag::Spring)) continue;
        for (int32_t j = i + 1; j < end; ++j) {
            if (!(m_flags[j] & ParticleFlag::Spring)) continue;
            const float d2 = b2DistanceSquared(m_positions[i], m_positions[j]);
            if (d2 >= reach) continue;
            // The order still maps each new index to its old one, and an old index within B's
            // former range tells which part the particle came from.
            const bool across = (order[i] >= bFirst && order[i] < bEnd) != (order[j] >= bFirst && order[j] < bEnd);
            if (across) m_springs.push_back({i, j, std::sqrt(d2)});
        }
    }
}

void PhysicsParticleSystem::DestroyGroup(ParticleGroup& group)
{
    for (int32_t i = group.m_first; i < group.m_first + group.m_count; ++i) DestroyParticle(i);
    group.m_doomed = true;
    // An empty group leaves no zombie to trigger RemoveZombies, so it is erased at once and the
    // reference is dead on return. Other groups stay until their particles have gone.
    if (group.m_count == 0)
        m_groups.erase(std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const std::unique_ptr<ParticleGroup>& g) { return g.get() == &group; }));
}

// Finds each range from its first particle and its count, which is right only while a group's
// particles are contiguous. Empty groups start at Count().
void PhysicsParticleSystem::RecountGroups()
{
    for (auto& group : m_groups) {
        group->m_count = 0;
        group->m_first = Count();
    }
    for (int32_t i = 0; i < Count(); ++i) {
        ParticleGroup* group = m_groupOf[i];
        if (group == nullptr) continue;
        if (group->m_count == 0) group->m_first = i;
        ++group->m_count;
    }
}

// Group ranges are not updated here, so the caller must run RecountGroups afterwards.
void PhysicsParticleSystem::Reorder(const std::vector<int32_t>& order)
{
    const int32_t n = Count();
    m_remap.assign(static_cast<size_t>(n), -1);
    // Builds the inverse of the order: {2, 0, 1} gives the remap {1, 2, 0}, so a spring that named
    // particle 2 now names 0.
    for (size_t k = 0; k < order.size(); ++k) m_remap[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
    auto permute = [&](auto& values) {
        // Reads come from a copy, as permuting in place would overwrite values still needed.
        auto copy = values;
        values.resize(order.size());
        for (size_t k = 0; k < order.size(); ++k) values[k] = copy[static_cast<size_t>(order[k])];
    };
    permute(m_flags);
    permute(m_positions);
    permute(m_velocities);
    permute(m_colours);
    permute(m_categories);
    permute(m_groupOf);
    permute(m_local);
    auto mapped = [&](int32_t& index) { return (index = m_remap[static_cast<size_t>(index)]) >= 0; };
    // Every index is remapped before the test, so none is left out by short-circuiting.
    std::erase_if(m_springs, [&](Spring& s) {
        const bool a = mapped(s.a), b = mapped(s.b);
        return !(a && b);
    });
    std::erase_if(m_triads, [&](Triad& t) {
        const bool a = mapped(t.a), b = mapped(t.b), c = mapped(t.c);
        return !(a && b && c);
    });
}

void PhysicsParticleSystem::RemoveZombies()
{
    if (!(m_allFlags & ParticleFlag::Zombie)) return;
    const int32_t n = Count();
    m_remap.assign(static_cast<size_t>(n), -1);
    int32_t kept = 0;
    uint32_t all = 0;
    // Compacts in place: kept never passes i, so no unread entry is overwritten and survivors keep
    // their order. With particle 1 of four deleted, the remap is {0, -1, 1, 2}.
    for (int32_t i = 0; i < n; ++i) {
        if (m_flags[i] & ParticleFlag::Zombie) continue;
        m_remap[static_cast<size_t>(i)] = kept;
        if (kept != i) {
            m_flags[kept] = m_flags[i];
            m_positions[kept] = m_positions[i];
            m_velocities[kept] = m_velocities[i];
            m_colours[kept] = m_colours[i];
            m_categories[kept] = m_categories[i];
            m_groupOf[kept] = m_groupOf[i];
            m_local[kept] = m_local[i];
        }
        all |= m_flags[kept];
        ++kept;
    }
    const size_t size = static_cast<size_t>(kept);
    m_flags.resize(size);
    m_positions.resize(size);
    m_velocities.resize(size);
    m_colours.resize(size);
    m_categories.resize(size);
    m_groupOf.resize(size);
    m_local.resize(size);
    // Rebuilt from the survivors, which clears the zombie bit and any flag that no particle
    // carries now.
    m_allFlags = all;
    auto mapped = [&](int32_t& index) { return (index = m_remap[static_cast<size_t>(index)]) >= 0; };
    // Every index is remapped before the test, so none is left out by short-circuiting.
    std::erase_if(m_springs, [&](Spring& s) {
        // A spring goes as soon as either end was removed, and a triangle below with any of its
        // corners.
        const bool a = mapped(s.a), b = mapped(s.b);
        return !(a && b);
    });
    std::erase_if(m_triads, [&](Triad& t) {
        const bool a = mapped(t.a), b = mapped(t.b), c = mapped(t.c);
        return !(a && b && c);
    });
    // Must precede the erase below, which tests the new counts. Groups that emptied without being
    // destroyed stay, so pointers to them remain valid.
    RecountGroups();
    std::erase_if(m_groups, [](const std::unique_ptr<ParticleGroup>& g) { return g->m_doomed && g->m_count == 0; });
}
