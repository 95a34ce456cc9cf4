#pragma once
// The soft particles of a physics world: single particles and groups of them, simulated together
// with the world's bodies at every step of the world. Positions are metres, velocities metres per
// second, as in the library world.
//
// The library the world is built on has no particles, so this is our own simulation. It is a
// particle-pair method on a spatial grid, kept stable for steps of any length by measuring every
// force in the speed that moves a particle one diameter in a step (the critical speed), which no
// particle exceeds, and by capping what the pair and body forces may change in one step:
//   - neighbours are the particles closer than one diameter; each pair weighs 1 - distance / diameter;
//   - every particle's weight is the sum of its pairs' (and its body contacts'); a particle whose
//     weight is above 1 is under pressure and pushes its neighbours and the bodies it touches apart
//     (the liquid behaviour of every particle);
//   - approaching pairs are damped, and pairs that would end the step closer than half a diameter
//     are slowed so that they do not; flags add viscosity (neighbours' velocities averaged), powder
//     (pairs closer than the rest spacing pushed apart, no cohesion), surface tension (pairs drawn
//     to the rest spacing), springs (pairs made at group creation kept at their first length),
//     elasticity (triangles made at group creation pulled back to their first shape), walls
//     (particles that never move) and colour mixing;
//   - solid groups push other groups' particles out; rigid groups move as one body (their particles'
//     mean motion, projected on a translation and a turn, keeps their first shape);
//   - particles collide with the fixtures of the world (a ray along each move, then pushed out to one
//     radius from the surface) and give the bodies the impulses they take;
//   - a particle flagged zombie (deleted) is removed at the start of the next step; the others keep
//     their order, so groups stay contiguous index ranges.
// Nothing here allocates during a step once the arrays have grown to the particle count.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ParticleFlag {
constexpr uint32_t Water = 0;
constexpr uint32_t Zombie = 1u << 1;
constexpr uint32_t Wall = 1u << 2;
constexpr uint32_t Spring = 1u << 3;
constexpr uint32_t Elastic = 1u << 4;
constexpr uint32_t Viscous = 1u << 5;
constexpr uint32_t Powder = 1u << 6;
constexpr uint32_t Tensile = 1u << 7;
constexpr uint32_t ColourMixing = 1u << 8;
}  // namespace ParticleFlag

namespace ParticleGroupFlag {
constexpr uint32_t Solid = 1u << 0;
constexpr uint32_t Rigid = 1u << 1;
}  // namespace ParticleGroupFlag

struct ParticleColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct ParticleDef {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    ParticleColour colour;
    int32_t category = 0;
};

struct ParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    ParticleColour colour;
    float strength = 1.0f;
    bool destroyAutomatically = true;
    int32_t category = 0;
};

class PhysicsParticleSystem;

// A group: a contiguous range of the system's particles with its own flags and, for rigid
// groups, the transform that places their first shape.
class ParticleGroup {
public:
    int32_t BufferIndex() const { return m_first; }
    int32_t ParticleCount() const { return m_count; }
    uint32_t GroupFlags() const { return m_groupFlags; }
    void SetGroupFlags(uint32_t flags) { m_groupFlags = flags; }

    // Sums over the group's particles (about its centre of mass), recomputed at each call.
    float Mass() const;
    float Inertia() const;
    b2Vec2 Centre() const;
    b2Vec2 LinearVelocity() const;
    float AngularVelocity() const;
    // The transform given at creation; for rigid groups, where the motion has taken it since.
    b2Vec2 Position() const { return m_transform.p; }
    float Angle() const { return m_transform.q.GetAngle(); }

private:
    friend class PhysicsParticleSystem;
    explicit ParticleGroup(PhysicsParticleSystem& system) : m_system(system) {}

    PhysicsParticleSystem& m_system;
    int32_t m_first = 0;
    int32_t m_count = 0;
    uint32_t m_groupFlags = 0;
    float m_strength = 1.0f;
    b2Transform m_transform;
    // Deleted: goes once its particles have been removed.
    bool m_doomed = false;
};

class PhysicsParticleSystem {
public:
    // The most particles a system holds when no maximum count is set: what keeps a script's huge
    // group from taking all memory.
    static constexpr int32_t kHardLimit = 1 << 20;

    PhysicsParticleSystem();
    ~PhysicsParticleSystem();
    PhysicsParticleSystem(const PhysicsParticleSystem&) = delete;
    PhysicsParticleSystem& operator=(const PhysicsParticleSystem&) = delete;

    // Settings. Radius, density, damping and gravity scale keep their value when given one that is
    // not finite (a radius also when it is not above 0, a density when it is below 0).
    int32_t MaxCount() const { return m_maxCount; }
    void SetMaxCount(int32_t count) { m_maxCount = count > 0 ? count : 0; }
    float Radius() const { return m_diameter * 0.5f; }
    void SetRadius(float radius);
    float Density() const { return m_density; }
    void SetDensity(float density);
    float Damping() const { return m_damping; }
    void SetDamping(float damping);
    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    // Spacing of the particles a group is filled with, and the mass of one particle.
    float Stride() const { return m_diameter * kStrideFactor; }
    float ParticleMass() const { return m_density * Stride() * Stride(); }

    int32_t Count() const { return static_cast<int32_t>(m_flags.size()); }
    // The new particle's index; -1 at the maximum count or for a value that is not finite.
    int32_t CreateParticle(const ParticleDef& def);
    // Marks the particle for removal at the next step (nothing for an index out of range).
    void DestroyParticle(int32_t index);
    // Marks every particle inside the shape placed at the transform; how many were marked.
    int32_t DestroyParticlesInShape(const b2Shape& shape, const b2Transform& transform);

    // Fills the shape (at the definition's position and angle) with particles one stride apart.
    // A null shape gives a group without particles.
    ParticleGroup* CreateGroup(const ParticleGroupDef& def, const b2Shape* shape);
    // Moves b's particles to follow a's and deletes b.
    void JoinGroups(ParticleGroup& a, ParticleGroup& b);
    // Marks the group's particles for removal; the group goes with them.
    void DestroyGroup(ParticleGroup& group);

    uint32_t Flags(int32_t index) const { return m_flags[index]; }
    void SetFlags(int32_t index, uint32_t flags);
    const b2Vec2& Position(int32_t index) const { return m_positions[index]; }
    const b2Vec2& Velocity(int32_t index) const { return m_velocities[index]; }
    const ParticleColour& Colour(int32_t index) const { return m_colours[index]; }
    int32_t Category(int32_t index) const { return m_categories[index]; }
    const ParticleGroup* Group(int32_t index) const { return m_groupOf[index]; }

    // One step of the simulation with the world (after the library world's own step).
    void Step(float dt, b2World& world);

    // Counts for tests and benchmarks: neighbour pairs and body contacts of the last step.
    int32_t PairCount() const { return static_cast<int32_t>(m_pairs.size()); }
    int32_t BodyContactCount() const { return static_cast<int32_t>(m_bodyContacts.size()); }

private:
    friend class ParticleGroup;
    static constexpr float kStrideFactor = 0.75f;

    struct Pair {
        int32_t a, b;
        float weight;    // 1 - distance / diameter
        b2Vec2 normal;   // from a towards b
        uint32_t flags;  // both particles' flags
    };
    struct BodyContact {
        int32_t index;
        b2Fixture* fixture;
        int32_t child;
        float weight;    // 1 - distance / diameter; 0 beyond one diameter
        b2Vec2 normal;   // out of the fixture, towards the particle
    };
    struct Spring {
        int32_t a, b;
        float length;
    };
    struct Triad {
        int32_t a, b, c;
        b2Vec2 pa, pb, pc;   // first offsets from the triangle's centre
    };
    struct Proxy {
        uint64_t key;
        int32_t index;
        bool operator<(const Proxy& other) const { return key < other.key || (key == other.key && index < other.index); }
    };

    int32_t Room() const;
    void Append(const ParticleDef& def, ParticleGroup* group, b2Vec2 local);
    void RemoveZombies();
    // Puts the particles in the order given (order[new index] = old index) and remaps everything
    // that names them; old indices missing from the order are dropped.
    void Reorder(const std::vector<int32_t>& order);
    void RecountGroups();
    void AddGroupBonds(const std::vector<int32_t>& cells, int32_t columns, uint32_t flags);

    void FindPairs();
    void FindBodyContacts(b2World& world);
    void ApplyPairForces();
    void ApplyBodyForces();
    void ApplyBonds(float dt);
    void SolveRigidGroups(float dt);
    void CollideWithBodies();
    void MixColours();
    void LimitVelocities();
    void MatchShape(const ParticleGroup& group, b2Vec2& centre, float& angle, b2Vec2& localCentre) const;

    // Settings.
    int32_t m_maxCount = 0;
    float m_diameter = 1.0f;
    float m_density = 1.0f;
    float m_damping = 1.0f;
    float m_gravityScale = 1.0f;

    // Particles, one entry each per array.
    std::vector<uint32_t> m_flags;
    std::vector<b2Vec2> m_positions;
    std::vector<b2Vec2> m_velocities;
    std::vector<ParticleColour> m_colours;
    std::vector<int32_t> m_categories;
    std::vector<ParticleGroup*> m_groupOf;
    std::vector<b2Vec2> m_local;   // position in the group's first frame (rigid groups)
    uint32_t m_allFlags = 0;

    std::vector<std::unique_ptr<ParticleGroup>> m_groups;
    std::vector<Spring> m_springs;
    std::vector<Triad> m_triads;

    // Scratch of a step, kept to reuse its memory.
    float m_dt = 0.0f;
    float m_criticalSpeed = 0.0f;
    std::vector<Proxy> m_proxies;
    std::vector<Pair> m_pairs;
    std::vector<BodyContact> m_bodyContacts;
    std::vector<float> m_weights;
    std::vector<float> m_pressures;
    std::vector<b2Vec2> m_deltas;
    std::vector<b2Vec2> m_separations;
    std::vector<b2Vec2> m_previous;
    std::vector<b2Vec2> m_rigidVelocities;
    std::vector<int32_t> m_remap;
};
