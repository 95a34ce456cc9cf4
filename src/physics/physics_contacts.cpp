/*
 * Turns the library's contact callbacks into a last-in, first-out stack of pair entries, and
 * decides which fixtures may collide. Push files a contact under its fixture pair, using a hash
 * index over the entry array to find an entry it can extend. Pop only lowers the count, so index
 * slots can outlive their entries; lookups skip such slots until a rebuild or the next push on an
 * empty stack clears them. The filter functions share no state with the stack: their words live in
 * each fixture's user data.
 */
#include "physics/physics_contacts.h"

#include <algorithm>

#include "core/console.h"
#include "physics/physics_object.h"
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
    // Both arrays are filled at the same index, so manifold i and world manifold i describe the
    // same step.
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

PhysicsContactStack::PhysicsContactStack()
{
    // The index must not be empty before the first lookup, because Slot derives its mask from the
    // table size minus one.
    Grow(kGrowth);
}

void PhysicsContactStack::Grow(size_t entries)
{
    m_entries.resize(entries);
    // The table size stays a power of two so that Slot can mask instead of divide. 10 entries need
    // 20 slots and get 32; 20 entries need 40 and get 64.
    size_t slots = 16;
    while (slots < 2 * entries) slots *= 2;
    if (slots > m_index.size()) m_index.resize(slots);
    // Entries past the count are gone; the index is rebuilt from those that remain.
    ClearIndex();
    for (int32_t i = 0; i < m_count; ++i) {
        const PhysicsContactEntry& entry = m_entries[static_cast<size_t>(i)];
        m_index[Slot(entry.fixtureA, entry.fixtureB)] = i;
        ++m_indexed;
    }
}

void PhysicsContactStack::ClearIndex()
{
    std::fill(m_index.begin(), m_index.end(), -1);
    m_indexed = 0;
}

size_t PhysicsContactStack::Slot(const b2Fixture* a, const b2Fixture* b) const
{
    // Either order of the pair hashes alike.
    const uintptr_t low = std::min(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
    const uintptr_t high = std::max(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
    const uint64_t hash = (static_cast<uint64_t>(low) * 0x9E3779B97F4A7C15ull) ^
                          (static_cast<uint64_t>(high) * 0xC2B2AE3D27D4EB4Full);
    const size_t mask = m_index.size() - 1;
    // Linear probing ends only at a match or an empty slot, so the table must never fill up; Push
    // keeps it at most half used.
    for (size_t slot = static_cast<size_t>(hash >> 32) & mask;; slot = (slot + 1) & mask) {
        const int32_t i = m_index[slot];
        if (i < 0) return slot;
        // The slot of a popped entry is stepped over, not treated as empty, since a live pair may
        // have been placed further along the same probe run.
        if (i >= m_count) continue;
        const PhysicsContactEntry& entry = m_entries[static_cast<size_t>(i)];
        if ((entry.fixtureA == a && entry.fixtureB == b) || (entry.fixtureA == b && entry.fixtureB == a)) return slot;
    }
}

void PhysicsContactStack::Reserve(int32_t count)
{
    if (count <= Capacity()) return;
    // Rounds up to a multiple of 10: for 23, (23 + 9) / 10 * 10 gives 30.
    Grow((static_cast<size_t>(count) + kGrowth - 1) / kGrowth * kGrowth);
}

void PhysicsContactStack::Push(b2Contact& contact)
{
    b2Fixture* a = contact.GetFixtureA();
    b2Fixture* b = contact.GetFixtureB();
    b2WorldManifold world;
    // The world manifold is worked out now, from the transforms of this step, because the bodies
    // may have moved on by the time the entry is popped.
    world.Initialize(contact.GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                     b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    // A new update starts with an empty stack; slots left by popped entries are dropped with it.
    if (m_count == 0 && m_indexed > 0) ClearIndex();
    size_t slot = Slot(a, b);
    if (m_index[slot] >= 0) {
        m_entries[static_cast<size_t>(m_index[slot])].AddManifold(*contact.GetManifold(), world);
        return;
    }
    if (static_cast<size_t>(m_count) == m_entries.size()) {
        Grow(m_entries.size() + kGrowth);
        // Grow rebuilt the index, perhaps at another size, so the slot found earlier no longer
        // holds.
        slot = Slot(a, b);
    } else if (2 * static_cast<size_t>(m_indexed + 1) > m_index.size()) {
        // Slots of entries popped before this push (an update whose events were not all run).
        Grow(m_entries.size());
        slot = Slot(a, b);
    }
    m_index[slot] = m_count;
    ++m_indexed;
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
    // The index is left alone here. The entry's memory stays in place too, which is what lets the
    // caller go on reading it.
    return &m_entries[static_cast<size_t>(--m_count)];
}

void PhysicsContactStack::ForgetFixture(const b2Fixture* fixture)
{
    // Walks the whole array, not just the first m_count entries, because a popped entry lies past
    // the count and may still be in use.
    for (PhysicsContactEntry& entry : m_entries) {
        if (entry.fixtureA == fixture) entry.fixtureA = nullptr;
        if (entry.fixtureB == fixture) entry.fixtureB = nullptr;
    }
}

void CRunnerContactListener::BeginContact(b2Contact* contact)
{
    // Fixtures that begin to touch wake both bodies; the library has woken the others and leaves
    // a static one as it was.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
        for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()})
            if (body->GetType() == b2_staticBody) Physics_WakeBody(body);
    }
    // The library does not solve sensor contacts, so PostSolve never sees them and they are
    // recorded here. Solid pairs wait for PostSolve.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_world.RecordContact(*contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_world.RecordContact(*contact);
}

uintptr_t PhysicsFilter_Pack(uint32_t categoryBits, uint32_t maskBits)
{
    // Category in the high half, mask in the low: 2 and 5 pack to 0x200000005. This needs a 64-bit
    // uintptr_t, and the cast must come before the shift.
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
    // Called even when the group is unchanged, since this call is what makes the library filter
    // the fixture's existing contacts again.
    fixture.SetFilterData(filter);
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const int16_t groupA = fixtureA->GetFilterData().groupIndex;
    const int16_t groupB = fixtureB->GetFilterData().groupIndex;
    // A shared non-zero group settles it: positive collides, negative does not. Otherwise both
    // masks must accept the other's category. With A at category 1, mask 2 and B at category 2,
    // mask 4, A accepts B but B refuses A, so they pass through each other.
    if (groupA == groupB && groupA != 0) return groupA > 0;
    return (PhysicsFilter_Mask(*fixtureA) & PhysicsFilter_Category(*fixtureB)) != 0 &&
           (PhysicsFilter_Mask(*fixtureB) & PhysicsFilter_Category(*fixtureA)) != 0;
}
