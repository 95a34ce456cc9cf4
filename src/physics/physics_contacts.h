#pragma once
// The contacts of one world update: every touching pair of fixtures recorded while the library
// steps (a sensor pair once, when it begins to touch; a solid pair after every step it touches
// in), one entry per pair with up to 8 manifolds. After the steps the world runs the collision
// events of the entries, last recorded first.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

class CPhysicsWorld;

struct PhysicsContactEntry {
    static constexpr int32_t kMostManifolds = 8;
    int32_t manifoldCount = 0;
    b2Fixture* fixtureA = nullptr;   // null once the fixture was removed
    b2Fixture* fixtureB = nullptr;
    b2Manifold manifolds[kMostManifolds];
    b2WorldManifold worldManifolds[kMostManifolds];

    // Drops the manifold with a console warning once the entry holds 8.
    void AddManifold(const b2Manifold& manifold, const b2WorldManifold& world);
    int32_t PointCount() const;
};

class PhysicsContactStack {
public:
    PhysicsContactStack();
    void Push(b2Contact& contact);
    // The last entry, or null when empty; the entry stays valid until the next push.
    PhysicsContactEntry* Pop();
    void ForgetFixture(const b2Fixture* fixture);
    // Makes room for at least `count` entries ahead of the steps, in whole steps of 10, so that
    // recording during the steps does not grow the array.
    void Reserve(int32_t count);
    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return static_cast<int32_t>(m_entries.size()); }
    const PhysicsContactEntry& At(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }

private:
    void Grow(size_t entries);
    // The slot of the pair's entry in the index table, or the empty slot where it would go.
    size_t Slot(const b2Fixture* a, const b2Fixture* b) const;
    void ClearIndex();

    std::vector<PhysicsContactEntry> m_entries;   // grows by 10 when full, never shrinks
    int32_t m_count = 0;
    // The entries by fixture pair (open addressing, -1 empty, at least twice as many slots as
    // entries), so that finding a pair's entry does not walk every entry of the update.
    std::vector<int32_t> m_index;
    int32_t m_indexed = 0;   // slots in use
};

// Records contacts into its world's stack.
class CRunnerContactListener final : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsWorld& world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override;

private:
    CPhysicsWorld& m_world;
};

// The collision filter with 32-bit category and mask words, kept in each fixture's user data; the
// signed 16-bit group stays in the library's own filter and decides first, as the library's does.
class CRunnerContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

uintptr_t PhysicsFilter_Pack(uint32_t categoryBits, uint32_t maskBits);
uint32_t PhysicsFilter_Category(const b2Fixture& fixture);
uint32_t PhysicsFilter_Mask(const b2Fixture& fixture);
// Writes the words and the group on a live fixture; the library then looks at its pairs again.
void PhysicsFilter_Set(b2Fixture& fixture, uint32_t categoryBits, uint32_t maskBits, int16_t group);
