#include "physics/physics_contacts.h"

#include "core/console.h"
#include "physics/physics_world.h"

namespace {

constexpr size_t kGrowth = 10;

}  // namespace

void PhysicsContactEntry::AddManifold(const b2Manifold& manifold, const b2WorldManifold& world)
{
    if (manifoldCount >= kMostManifolds) {
        ReleaseConsole.Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    manifolds[manifoldCount] = manifold;
    worldManifolds[manifoldCount] = world;
    ++manifoldCount;
}

int32_t PhysicsContactEntry::PointCount() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < manifoldCount; ++i)
        total += manifolds[i].pointCount;
    return total;
}

PhysicsContactStack::PhysicsContactStack() : m_entries(kGrowth) {}

void PhysicsContactStack::Push(b2Contact& contact)
{
    b2Fixture* a = contact.GetFixtureA();
    b2Fixture* b = contact.GetFixtureB();
    b2WorldManifold world;
    world.Initialize(contact.GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                     b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    for (int32_t i = 0; i < m_count; ++i) {
        PhysicsContactEntry& entry = m_entries[static_cast<size_t>(i)];
        if ((entry.fixtureA == a && entry.fixtureB == b) || (entry.fixtureA == b && entry.fixtureB == a)) {
            entry.AddManifold(*contact.GetManifold(), world);
            return;
        }
    }
    if (static_cast<size_t>(m_count) == m_entries.size())
        m_entries.resize(m_entries.size() + kGrowth);
    PhysicsContactEntry& entry = m_entries[static_cast<size_t>(m_count++)];
    entry.manifoldCount = 1;
    entry.fixtureA = a;
    entry.fixtureB = b;
    entry.manifolds[0] = *contact.GetManifold();
    entry.worldManifolds[0] = world;
}

PhysicsContactEntry* PhysicsContactStack::Pop()
{
    if (m_count == 0) return nullptr;
    return &m_entries[static_cast<size_t>(--m_count)];
}

void PhysicsContactStack::ForgetFixture(const b2Fixture* fixture)
{
    for (PhysicsContactEntry& entry : m_entries) {
        if (entry.fixtureA == fixture) entry.fixtureA = nullptr;
        if (entry.fixtureB == fixture) entry.fixtureB = nullptr;
    }
}

void CRunnerContactListener::BeginContact(b2Contact* contact)
{
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_world.RecordContact(*contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_world.RecordContact(*contact);
}

uintptr_t PhysicsFilter_Pack(uint32_t categoryBits, uint32_t maskBits)
{
    return (static_cast<uintptr_t>(categoryBits) << 32) | maskBits;
}

// The library reads user data only through a non-constant fixture.
uint32_t PhysicsFilter_Category(const b2Fixture& fixture)
{
    return static_cast<uint32_t>(const_cast<b2Fixture&>(fixture).GetUserData().pointer >> 32);
}

uint32_t PhysicsFilter_Mask(const b2Fixture& fixture)
{
    return static_cast<uint32_t>(const_cast<b2Fixture&>(fixture).GetUserData().pointer & 0xFFFFFFFFu);
}

void PhysicsFilter_Set(b2Fixture& fixture, uint32_t categoryBits, uint32_t maskBits, int16_t group)
{
    fixture.GetUserData().pointer = PhysicsFilter_Pack(categoryBits, maskBits);
    b2Filter filter = fixture.GetFilterData();
    filter.groupIndex = group;
    fixture.SetFilterData(filter);
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const int16_t groupA = fixtureA->GetFilterData().groupIndex;
    const int16_t groupB = fixtureB->GetFilterData().groupIndex;
    if (groupA == groupB && groupA != 0) return groupA > 0;
    return (PhysicsFilter_Mask(*fixtureA) & PhysicsFilter_Category(*fixtureB)) != 0 &&
           (PhysicsFilter_Mask(*fixtureB) & PhysicsFilter_Category(*fixtureA)) != 0;
}
