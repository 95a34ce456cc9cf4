#pragma once
// The physics world of a room: one library world with the scale between room pixels and metres,
// its own update speed (steps per second) stepped inside the frame's motion stage, the two-way
// synchronisation between instances and their bodies, 32 collision categories derived from the
// objects' collision events, and the contacts handed over as collision events.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "physics/physics_contacts.h"
#include "physics/physics_debug_draw.h"

class CInstance;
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

    float scale;
    int32_t updateSpeed;
    int32_t iterations = 10;
    bool paused = false;

private:
    void Init();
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
};

// The instance of a body, from its user data; null for a body of no instance.
CInstance* Physics_BodyInstance(const b2Body* body);
