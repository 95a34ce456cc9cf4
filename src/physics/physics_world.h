#pragma once
// The physics world of a room: one library world with the scale between room pixels and metres,
// its own update speed (steps per second) stepped inside the frame's motion stage, the two-way
// synchronisation between instances and their bodies, 32 collision categories derived from the
// objects' collision events, and the contacts handed over as collision events.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/pass_slot.h"
#include "physics/physics_contacts.h"
#include "physics/physics_debug_draw.h"
#include "physics/physics_particle_system.h"

class CInstance;
class CSprite;
class IBuffer;
class CPhysicsFixture;
class CPhysicsObject;

struct PhysicsCollisionCategory {
    int32_t owner = -1;          // object index; -1 when the slot is free
    uint32_t categoryBits = 0;   // 1 << slot
    uint32_t maskBits = 0;       // the category bits of every slot this one collides with
};

class CPhysicsWorld {
public:
    static constexpr int32_t kCategorySlots = 32;

    CPhysicsWorld(float scale, int32_t updateSpeed);
    // A new world with the other's iterations, update speed, scale and gravity, and nothing else.
    explicit CPhysicsWorld(const CPhysicsWorld& other);
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    b2World& Engine() { return *m_engine; }
    uint64_t Serial() const { return m_serial; }
    // The live world with this serial, or null.
    static CPhysicsWorld* FindLive(CPhysicsWorld* world, uint64_t serial);

    void SetGravity(float x, float y);
    // The world's turn in the frame (see the update steps in the source).
    void Update(int32_t framesPerSecond, bool movePathInstances);

    int32_t GetCollisionCategory(int32_t objectIndex);
    void ApplyCategoryFilters();
    const PhysicsCollisionCategory& Category(int32_t slot) const { return m_categories[slot]; }

    // Draws the whole world through the library's debug drawing with the script's debug flags.
    void DrawDebug(uint32_t scriptFlags);
    // The renderer's library flags: 0 outside DrawDebug.
    uint32_t DebugDrawFlags() const { return m_debugRender->GetFlags(); }

    bool TestOverlap(CInstance& instance, CInstance& other, float x, float y, float angle);

    // Binds the definition to the instance: makes its body from it (placed from the instance and
    // the offset in pixels) or adds a fixture to the body it has. The fixture's index, or -1.
    int32_t CreateBodyForInstance(CPhysicsFixture& fixture, CInstance& instance, float offsetX, float offsetY);
    // Deletes the body's joints through their records, then the body with its fixtures.
    void DestroyBody(CPhysicsObject& object);

    void RecordContact(b2Contact& contact) { m_contacts.Push(contact); }
    PhysicsContactStack& Contacts() { return m_contacts; }
    void DispatchCollisionEvents();
    int32_t GetCollisionPointCount(CInstance& instance) const;
    bool GetCollisionPoint(CInstance& instance, int32_t n, float& x, float& y) const;
    bool GetCollisionNormal(CInstance& instance, int32_t n, float& x, float& y) const;

    // Particles (physics_particle_world.cpp, physics_particle_draw.cpp). Positions and lengths in
    // pixels, velocities in pixels per second, angles in degrees, colours as script colours with
    // an alpha of 0 to 1; groups by the slot EndParticleGroup gave them.
    PhysicsParticleSystem& Particles() { return *m_particles; }
    const PhysicsParticleSystem& Particles() const { return *m_particles; }
    // The new particle's index, or -1 (at the maximum count, or a value that is not finite).
    int32_t CreateParticle(uint32_t flags, float x, float y, float xVelocity, float yVelocity, int32_t colour,
                           float alpha, int32_t category);
    void DeleteParticle(int32_t index);
    // Each answers how many particles it marked for removal.
    int32_t DeleteParticlesInCircle(float x, float y, float radius);
    int32_t DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight);
    // At most the first 8 points are used.
    int32_t DeleteParticlesInPolygon(const b2Vec2* points, int32_t count);
    void SetParticleFlags(int32_t index, uint32_t flags);
    // Category 0: every particle.
    void SetParticleCategoryFlags(int32_t category, uint32_t flags);
    // The pending group definition: kept from one group to the next, shape included.
    void BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle, float xVelocity,
                            float yVelocity, float angularVelocity, int32_t colour, float alpha, float strength,
                            int32_t category);
    void SetParticleGroupCircle(float radius);
    void SetParticleGroupBox(float halfWidth, float halfHeight);
    void SetParticleGroupPolygon();
    void AddParticleGroupPoint(float x, float y);
    int32_t EndParticleGroup();
    void JoinParticleGroups(int32_t slotA, int32_t slotB);
    void DeleteParticleGroup(int32_t slot);
    void SetParticleGroupFlags(int32_t slot, uint32_t flags);
    // Readings of a group; 0 for a slot that holds none.
    uint32_t GetParticleGroupFlags(int32_t slot) const;
    int32_t GetParticleGroupCount(int32_t slot) const;
    float GetParticleGroupMass(int32_t slot) const;
    float GetParticleGroupInertia(int32_t slot) const;
    float GetParticleGroupCentreX(int32_t slot) const;
    float GetParticleGroupCentreY(int32_t slot) const;
    float GetParticleGroupVelX(int32_t slot) const;
    float GetParticleGroupVelY(int32_t slot) const;
    float GetParticleGroupAngVel(int32_t slot) const;
    float GetParticleGroupX(int32_t slot) const;
    float GetParticleGroupY(int32_t slot) const;
    float GetParticleGroupAngle(int32_t slot) const;
    // The first empty slot, the table growing to (size x 3 + 3) / 2 slots when there is none.
    int32_t FindFreeGroupSlot();
    int32_t GroupSlotCount() const { return static_cast<int32_t>(m_groupSlots.size()); }
    ParticleGroup* GroupInSlot(int32_t slot) const;
    // Records of particles first to end - 1 at the buffer's position, which is then put back.
    void WriteParticleData(IBuffer& buffer, uint32_t flags, int32_t first, int32_t end) const;
    void GetParticleData(IBuffer& buffer, uint32_t flags) const;
    void GetParticleDataParticle(int32_t index, IBuffer& buffer, uint32_t flags) const;
    void GetParticleGroupData(int32_t slot, IBuffer& buffer, uint32_t flags) const;
    // One quad of the sprite's frame per particle that passes the type mask and category; the Ext
    // form scales and turns the quads (angle in radians) and colours them all alike.
    void DrawParticles(uint32_t typeMask, int32_t category, const CSprite& sprite, int32_t subImage) const;
    void DrawParticlesExt(uint32_t typeMask, int32_t category, const CSprite& sprite, int32_t subImage, float xScale,
                          float yScale, float angle, int32_t colour, float alpha) const;

    float ToMetres(float pixels) const;
    float ToPixels(float metres) const;

    float scale;
    int32_t updateSpeed;
    int32_t iterations = 10;
    bool paused = false;

private:
    void Init();
    void ReserveContacts();
    void MovePathInstances();
    void SyncInstancesFromBodies();
    void DestroyInstanceBodies();
    int32_t AssignCollisionCategory(int32_t owner, int32_t objectIndex);
    // The manifold holding point n of the current contact, and the point's index in it.
    const PhysicsContactEntry* ContactOf(const CInstance& instance) const;
    bool FindPoint(const CInstance& instance, int32_t n, int32_t& manifold, int32_t& point) const;

    PhysicsContactStack m_contacts;
    const PhysicsContactEntry* m_currentContact = nullptr;
    std::unique_ptr<b2World> m_engine;
    std::unique_ptr<CRunnerContactListener> m_listener;
    std::unique_ptr<CPhysicsDebugRender> m_debugRender;
    CRunnerContactFilter m_filter;
    PhysicsCollisionCategory m_categories[kCategorySlots];
    uint64_t m_serial = 0;
    std::unique_ptr<PhysicsParticleSystem> m_particles;
    ParticleGroupDef m_pendingGroup;
    std::unique_ptr<b2Shape> m_pendingShape;
    std::vector<ParticleGroup*> m_groupSlots;
};

// The worlds that exist in a pass (physics/physics_pass.h), by address, with the serial each was
// made with: a body record whose world has gone (or was replaced at the same address) never
// touches it.
struct LivePhysicsWorlds {
    std::unordered_map<const CPhysicsWorld*, uint64_t> serials;
};
extern constinit PassSlot<LivePhysicsWorlds> PhysicsWorldsPass;

// The instance of a body, from its user data; null for a body of no instance.
CInstance* Physics_BodyInstance(const b2Body* body);
