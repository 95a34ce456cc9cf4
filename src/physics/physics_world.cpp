/*
 * Runs a Box2D world and its particles for the instances of a room. Instance positions become
 * bodies when fixtures are bound; Update then moves path instances, steps the engine in slices,
 * copies bodies back to instances and replays recorded contacts as collision events. The contact
 * being replayed is shared state, from which the point and normal queries answer. Collision pairs
 * between objects become category bits and masks, which are pushed to the fixtures whenever a new
 * body may have changed them. Each world is also registered under a serial, so a remembered
 * pointer can be checked before use.
 */
#include "physics/physics_world.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/error_report.h"
#include "core/instance.h"
#include "physics/physics_assert.h"
#include "physics/physics_fixture.h"
#include "physics/physics_host.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_process.h"
#include "physics/physics_units.h"

namespace {

// The register belongs to the pass, so this call makes a pass if none is living.
std::unordered_map<const CPhysicsWorld*, uint64_t>& LiveWorlds() { return PhysicsWorldsPass.Get().serials; }

// (x, y) turned by angle a; a zero vector stays zero.
void RotateVector(float x, float y, float a, float& rx, float& ry)
{
    // Besides saving the trigonometry, this keeps a zero offset at zero when the angle is not
    // finite, where 0 times not-a-number would spoil the result.
    if (x == 0.0f && y == 0.0f) {
        rx = ry = 0.0f;
        return;
    }
    const double c = std::cos(static_cast<double>(a));
    const double s = std::sin(static_cast<double>(a));
    // Each product is rounded to a float before the sum, which can change the last bits. (10, 0)
    // turned by a quarter turn gives about (0, 10), clockwise on a screen whose y points down.
    rx = PhysicsF(PhysicsF(x * c) - PhysicsF(y * s));
    ry = PhysicsF(PhysicsF(x * s) + PhysicsF(y * c));
}

// Partners of the object in the collision pair list, one per pair, -1 skipped.
int32_t CountPartners(int32_t objectIndex, int32_t* partners, int32_t room)
{
    // Meant to be called twice: with a null array to learn the count, then with an array of that
    // size. The count goes on past the room given, while the writes stop there.
    PhysicsHost& host = Physics_Host();
    const int32_t pairs = host.CollisionPairCount();
    int32_t count = 0;
    for (int32_t i = 0; i < pairs; ++i) {
        int32_t first = -1;
        int32_t second = -1;
        host.CollisionPair(i, first, second);
        int32_t partner;
        // An object paired with itself matches here once and becomes its own partner.
        if (first == objectIndex)
            partner = second;
        else if (second == objectIndex)
            partner = first;
        else
            continue;
        if (partner == -1) continue;
        if (partners != nullptr && count < room) partners[count] = partner;
        ++count;
    }
    return count;
}

}  // namespace

CInstance* Physics_BodyInstance(const b2Body* body)
{
    // The user data is the instance address stored by CreateBodyForInstance; a body without one
    // gives null.
    return body != nullptr ? reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

// The starting gravity is 10 metres per second squared towards positive y, which is down the
// screen.
CPhysicsWorld::CPhysicsWorld(float worldScale, int32_t speed)
    : scale(worldScale), updateSpeed(speed), m_engine(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f)))
{
    Init();
}

// Copies settings only: scale, speed, iterations and gravity. Bodies, joints, particles and groups
// stay with the other world, and the copy starts unpaused with its own serial.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& other)
    : scale(other.scale), updateSpeed(other.updateSpeed), iterations(other.iterations),
      m_engine(std::make_unique<b2World>(other.m_engine->GetGravity()))
{
    Init();
}

void CPhysicsWorld::Init()
{
    paused = false;
    m_particles = std::make_unique<PhysicsParticleSystem>();
    m_currentContact = nullptr;
    m_listener = std::make_unique<CRunnerContactListener>(*this);
    // The engine keeps plain pointers to the listener, filter and debug renderer, so these must
    // stay alive for as long as it can call them.
    m_engine->SetContactListener(m_listener.get());
    m_engine->SetContactFilter(&m_filter);
    m_debugRender = std::make_unique<CPhysicsDebugRender>(*this);
    m_engine->SetDebugDraw(m_debugRender.get());
    for (PhysicsCollisionCategory& slot : m_categories)
        slot = PhysicsCollisionCategory{};
    // Incremented before use, so no world made this way has serial 0.
    m_serial = ++PhysicsProcess_Get().lastWorldSerial;
    LiveWorlds()[this] = m_serial;
}

CPhysicsWorld::~CPhysicsWorld()
{
    // Detached first because tearing down bodies ends their contacts, and the engine would report
    // those to a listener that is already gone.
    m_engine->SetContactListener(nullptr);
    m_listener.reset();
    if (Physics_Host().CurrentWorld() == this) {
        DestroyInstanceBodies();
        PhysicsJoint_DeleteAll(*this);
    }
    // Records of joints the library world takes with it.
    PhysicsJoint_ForgetWorld(*this);
    LiveWorlds().erase(this);
    // The slots point at groups of the particle system, so they are emptied before it is
    // destroyed. The engine goes last.
    m_groupSlots.clear();
    m_particles.reset();
    m_engine.reset();
}

CPhysicsWorld* CPhysicsWorld::FindLive(CPhysicsWorld* world, uint64_t serial)
{
    // The pointer serves only as a key and is not followed, so a stale one may be passed. If a new
    // world sits at the same address, its different serial makes the answer null.
    auto found = LiveWorlds().find(world);
    return found != LiveWorlds().end() && found->second == serial ? world : nullptr;
}

void CPhysicsWorld::DestroyInstanceBodies()
{
    for (CInstance* instance = Physics_Host().FirstActiveInstance(); instance; instance = instance->next) {
        CPhysicsObject* object = instance->physicsBody;
        // Instances bound to another world keep their bodies.
        if (object == nullptr || object->World() != this) continue;
        delete object;
        instance->physicsBody = nullptr;
    }
}

void CPhysicsWorld::SetGravity(float x, float y)
{
    // Gravity goes to the engine as given, in its own units; the pixel scale is not applied.
    m_engine->SetGravity(b2Vec2(x, y));
    if (x == 0.0f && y == 0.0f) return;
    // A sleeping body would not notice the change and would hang where it rested, so dynamic
    // bodies are woken. With zero gravity there is nothing to fall to, and sleepers are left
    // alone.
    for (b2Body* body = m_engine->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

void CPhysicsWorld::Update(int32_t framesPerSecond, bool movePathInstances)
{
    // Guards the division by the frame rate below.
    if (framesPerSecond <= 0) return;
    if (movePathInstances) MovePathInstances();
    // Paths still advance while paused, but nothing after this point runs: no steps, no copying
    // back, no events and no clearing of forces.
    if (paused) return;
    for (b2Body* body = m_engine->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = Physics_BodyInstance(body);
        if (instance == nullptr || instance->physicsBody == nullptr) continue;
        // Keeps where the body stood before this update's steps, in metres.
        instance->physicsBody->previousX = body->GetPosition().x;
        instance->physicsBody->previousY = body->GetPosition().y;
    }
    if (updateSpeed > 0) {
        ReserveContacts();
        const float dt = PhysicsF(1.0 / updateSpeed);
        float steps = PhysicsF(static_cast<double>(updateSpeed) / framesPerSecond);
        while (steps > 0.0f) {
            // The slices add up to one frame. At 60 updates and 40 frames per second, steps starts
            // at 1.5: one full slice of 1/60 second, then half a slice, together 1/40. At 30
            // updates and 60 frames it is a single slice of 1/60.
            const float step = steps > 1.0f ? dt : PhysicsF(static_cast<double>(steps) * dt);
            m_engine->Step(step, iterations, iterations);
            m_particles->Step(step, *m_engine);
            steps = PhysicsF(static_cast<double>(steps) - 1.0);
        }
    }
    // Also reached when the update speed is 0 and no step ran, so forces do not pile up from frame
    // to frame.
    m_engine->ClearForces();
    // Instances are moved before the events, so collision handlers see the positions after the
    // steps.
    SyncInstancesFromBodies();
    DispatchCollisionEvents();
}

// Room for every pair that can touch in this update's steps, so that recording never grows the
// stack in a step. Such a pair is one of the library's contacts (with half as many again for pairs
// that begin during the steps), and convex shapes resting on one another in a plane touch in at
// most three pairs per shape: the smaller bound is kept, so a pile that keeps settling into more
// contacts stops growing the stack once it has room for three pairs per fixture.
void CPhysicsWorld::ReserveContacts()
{
    int32_t fixtures = 0;
    for (b2Body* body = m_engine->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) ++fixtures;
    const int32_t contacts = m_engine->GetContactCount();
    const int32_t bound = 3 * fixtures + 10;
    const int32_t wanted = std::min(contacts + contacts / 2, bound);
    if (wanted <= m_contacts.Capacity()) return;
    // Doubling makes growth rare and the bound caps it. With 10 fixtures the bound is 40: 12
    // contacts and a capacity of 16 give 32; 36 contacts then want 40, and doubling to 64 is cut
    // back to 40.
    m_contacts.Reserve(std::min(std::max(wanted, 2 * m_contacts.Capacity()), bound));
}

void CPhysicsWorld::MovePathInstances()
{
    PhysicsHost& host = Physics_Host();
    for (CInstance* instance = host.FirstActiveInstance(); instance; instance = instance->next) {
        if (instance->pathIndex < 0) continue;
        // The path moves the instance whether or not it has a body in this world; the checks below
        // only decide if a body follows.
        host.AdvancePath(*instance);
        CPhysicsObject* object = instance->physicsBody;
        if (object == nullptr || object->World() != this || object->Body() == nullptr) continue;
        // The simulation owns the place of a dynamic body, and the copy back after the steps
        // overwrites what the path set.
        if (object->Body()->GetType() == b2_dynamicBody) continue;
        object->SetPosition(PhysicsF(static_cast<double>(instance->x) * scale),
                            PhysicsF(static_cast<double>(instance->y) * scale));
    }
}

void CPhysicsWorld::SyncInstancesFromBodies()
{
    PhysicsHost& host = Physics_Host();
    const float k = Physics_PixelsPerMetre(scale);
    for (b2Body* body = m_engine->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = Physics_BodyInstance(body);
        if (instance == nullptr || instance->physicsBody == nullptr) continue;
        const CPhysicsObject& object = *instance->physicsBody;
        const float a = body->GetAngle();
        float rx = 0.0f;
        float ry = 0.0f;
        RotateVector(object.offsetX, object.offsetY, a, rx, ry);
        // The offset is in pixels and turns with the body, so it is added after the conversion. At
        // a scale of 0.1, a body at 5 metres with an offset of 10 and no rotation puts the
        // instance at 60, undoing the subtraction in CreateBodyForInstance.
        instance->x = PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(body->GetPosition().x) * k)) + rx);
        instance->y = PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(body->GetPosition().y) * k)) + ry);
        host.SetAngle(*instance, Physics_RadiansToDegrees(-static_cast<double>(a)));
        host.MarkMoved(*instance);
    }
}

// Finds or takes the slot whose bits describe what this object collides with, and returns -1 when
// it has no partners or no slot is free.
int32_t CPhysicsWorld::GetCollisionCategory(int32_t objectIndex)
{
    const int32_t count = CountPartners(objectIndex, nullptr, 0);
    if (count == 0) return -1;
    std::vector<int32_t> partners(static_cast<size_t>(count));
    CountPartners(objectIndex, partners.data(), count);

    PhysicsHost& host = Physics_Host();
    int32_t owner = objectIndex;
    // Climbs to the highest ancestor reached while the number of partners stays equal, so that a
    // family can share one slot. The numbers are compared, not the partners themselves. The limit
    // ends the walk if the parents form a loop.
    for (int32_t guard = 0; guard < 10000; ++guard) {
        const int32_t parent = host.ObjectParent(owner);
        if (parent < 0 || !host.ObjectExists(parent)) break;
        if (CountPartners(parent, nullptr, 0) != count) break;
        owner = parent;
    }
    const int32_t slot = AssignCollisionCategory(owner, objectIndex);
    if (slot < 0) return -1;
    for (int32_t partner : partners) {
        for (PhysicsCollisionCategory& other : m_categories) {
            if (other.owner != partner) continue;
            // Both sides must list each other, so both masks are widened. A partner with no slot
            // yet is skipped and linked when its own turn comes. The bits are only ever added, so
            // repeating the call changes nothing.
            m_categories[slot].maskBits |= other.categoryBits;
            other.maskBits |= m_categories[slot].categoryBits;
        }
    }
    return slot;
}

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t owner, int32_t objectIndex)
{
    for (int32_t slot = 0; slot < kCategorySlots; ++slot)
        if (m_categories[slot].owner == owner) return slot;
    for (int32_t slot = 0; slot < kCategorySlots; ++slot) {
        if (m_categories[slot].owner != -1) continue;
        // Each slot owns one bit: slot 3 gets 0x8. The mask starts empty and is filled by
        // GetCollisionCategory.
        m_categories[slot] = PhysicsCollisionCategory{owner, 1u << slot, 0u};
        return slot;
    }
    char message[1024];
    std::snprintf(message, sizeof message,
                  "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                  "collision overheads where possible.",
                  Physics_Host().ObjectName(objectIndex));
    Error_ReportRuntime(message, false);
    return -1;
}

// Visits every body, not just the newest, because giving one object a slot can widen the masks of
// slots already in use.
void CPhysicsWorld::ApplyCategoryFilters()
{
    for (b2Body* body = m_engine->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = Physics_BodyInstance(body);
        if (instance == nullptr || instance->physicsBody == nullptr) continue;
        const int32_t slot = instance->physicsBody->categorySlot;
        if (slot < 0) continue;
        // The group index is read back and passed through, so just the two masks change.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            PhysicsFilter_Set(*fixture, m_categories[slot].categoryBits, m_categories[slot].maskBits,
                              fixture->GetFilterData().groupIndex);
    }
}

bool CPhysicsWorld::TestOverlap(CInstance& instance, CInstance& other, float x, float y, float angle)
{
    CPhysicsObject* a = instance.physicsBody;
    CPhysicsObject* b = other.physicsBody;
    if (a == nullptr || b == nullptr || a->Body() == nullptr || b->Body() == nullptr) return false;
    if (!Physics_CheckFinite({x, y, angle}, "xfA")) return false;
    // Asks what would happen if the first instance stood at this place; its body is not moved. The
    // values are used directly as metres and radians, while the other body is taken where it is
    // now.
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& current = b->Body()->GetTransform();
    for (b2Fixture* fa = a->Body()->GetFixtureList(); fa; fa = fa->GetNext())
        for (b2Fixture* fb = b->Body()->GetFixtureList(); fb; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed, current)) return true;
    return false;
}

// Binds a fixture to an instance and returns the fixture's index in its body record, or -1 if
// refused. The refusals come before the category slot is taken and before the engine is touched.
int32_t CPhysicsWorld::CreateBodyForInstance(CPhysicsFixture& fixture, CInstance& instance, float offsetX,
                                             float offsetY)
{
    if (!fixture.FinishShape(instance)) return -1;
    if (fixture.Shape() == nullptr) {
        char message[1024];
        std::snprintf(message, sizeof message, "No fixture shape data present for %s\n",
                      Physics_Host().ObjectName(instance.objectIndex));
        Error_Show(message, true);
        return -1;
    }
    CPhysicsObject* existing = instance.physicsBody;
    // A record from another world, or one whose body is gone, does not count: the instance then
    // gets a new body here.
    const bool addsToBody = existing != nullptr && existing->World() == this && existing->Body() != nullptr;
    // The engine cannot create bodies or fixtures while it is stepping, for instance from a
    // contact callback.
    if (m_engine->IsLocked()) {
        Physics_ReportAssertion(addsToBody ? "m_world->IsLocked() == false" : "IsLocked() == false");
        return -1;
    }

    // A density above 0 makes a new body dynamic; the body's mass is then computed from the shape.
    float density = fixture.def.density;
    // Written as a negated comparison so that not-a-number is caught as well; a bad density is
    // reported and replaced by 0 instead of refusing the fixture.
    if (!(density >= 0.0f) || !Physics_Finite(density)) {
        Physics_ReportAssertion("b2IsValid(density) && density >= 0.0f");
        density = 0.0f;
    }
    // Mass matters for dynamic bodies alone, so the shape is held to the stricter test just when
    // the receiving body is, or will be, dynamic.
    const bool massComputed =
        density > 0.0f && (addsToBody ? existing->Body()->GetType() == b2_dynamicBody : fixture.def.density > 0.0f);
    if (const char* refusal = PhysicsShape_Refusal(*fixture.Shape(), massComputed)) {
        Physics_ReportAssertion(refusal);
        return -1;
    }

    b2BodyDef body;
    const float a = Physics_DegreesToRadians(-static_cast<double>(instance.imageAngle));
    if (!addsToBody) {
        float rx = 0.0f;
        float ry = 0.0f;
        RotateVector(offsetX, offsetY, a, rx, ry);
        body.angle = a;
        // The turned offset is taken off in pixels before scaling: at a scale of 0.1, an instance
        // at 60 with an offset of 10 and no rotation gives a body at 5 metres.
        body.position.Set(PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(instance.x) - rx)) * scale),
                          PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(instance.y) - ry)) * scale));
        if (!body.position.IsValid()) {
            Physics_ReportAssertion("bd->position.IsValid()");
            return -1;
        }
        if (!Physics_Finite(body.angle)) {
            Physics_ReportAssertion("b2IsValid(bd->angle)");
            return -1;
        }
    }

    const int32_t slot = GetCollisionCategory(instance.objectIndex);
    // Without a slot both masks are 0, so the fixture carries no category and accepts none.
    fixture.categoryBits = slot >= 0 ? m_categories[slot].categoryBits : 0u;
    fixture.maskBits = slot >= 0 ? m_categories[slot].maskBits : 0u;

    // Works on a copy, so the corrected density and the packed filter do not leak into the
    // definition, which can be bound again.
    b2FixtureDef def = fixture.def;
    // The category bits and mask travel in the fixture's user data, since the engine's own filter
    // fields are 16 bits wide. Those are opened fully below.
    def.userData.pointer = PhysicsFilter_Pack(fixture.categoryBits, fixture.maskBits);
    def.filter.categoryBits = 0xFFFF;
    def.filter.maskBits = 0xFFFF;
    def.density = density;

    // An existing body keeps its type, damping and sleep state; the fixture's values for these are
    // read just for a new body.
    if (addsToBody) return existing->AddFixture(existing->Body()->CreateFixture(&def));

    if (fixture.def.density > 0.0f)
        body.type = b2_dynamicBody;
    else
        body.type = fixture.kinematic ? b2_kinematicBody : b2_staticBody;
    body.linearDamping = fixture.linearDamping;
    if (!(body.linearDamping >= 0.0f) || !Physics_Finite(body.linearDamping)) {
        Physics_ReportAssertion("b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f");
        body.linearDamping = 0.0f;
    }
    body.angularDamping = fixture.angularDamping;
    if (!(body.angularDamping >= 0.0f) || !Physics_Finite(body.angularDamping)) {
        Physics_ReportAssertion("b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f");
        body.angularDamping = 0.0f;
    }
    body.allowSleep = true;
    body.awake = fixture.awake;
    // This link leads from a body back to its instance in every loop over bodies. It is a plain
    // address, so the body must not outlive the instance.
    body.userData.pointer = reinterpret_cast<uintptr_t>(&instance);

    b2Body* made = m_engine->CreateBody(&body);
    b2Fixture* first = made->CreateFixture(&def);
    // A body record of a world that has gone is only let go of.
    delete instance.physicsBody;
    instance.physicsBody = new CPhysicsObject(*this, made, slot, offsetX, offsetY);
    instance.physicsBody->staticAwake = body.awake;
    const int32_t index = instance.physicsBody->AddFixture(first);
    // Has to follow the assignment of physicsBody, because bodies whose instance has no record are
    // skipped.
    ApplyCategoryFilters();
    return index;
}

// Does nothing for a body already forgotten or owned by another world, so a repeated call is
// harmless.
void CPhysicsWorld::DestroyBody(CPhysicsObject& object)
{
    b2Body* body = object.Body();
    if (body == nullptr || object.World() != this) return;
    // Queued contacts hold fixture pointers, so they are told while the fixtures still exist.
    // Joints go next, because the engine destroys attached joints along with the body and their
    // records would be left behind.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        m_contacts.ForgetFixture(fixture);
    PhysicsJoint_DeleteAttached(*this, *body);
    m_engine->DestroyBody(body);
    // Drops the pointer to the body just freed.
    object.ForgetBody();
}

void CPhysicsWorld::DispatchCollisionEvents()
{
    PhysicsHost& host = Physics_Host();
    while (PhysicsContactEntry* entry = m_contacts.Pop()) {
        // A handler run earlier in this loop may have destroyed a body of a pair still waiting.
        if (entry->fixtureA == nullptr || entry->fixtureB == nullptr) continue;
        CInstance* a = Physics_BodyInstance(entry->fixtureA->GetBody());
        CInstance* b = Physics_BodyInstance(entry->fixtureB->GetBody());
        if (a == nullptr || b == nullptr) continue;
        // Handlers cannot record contacts (the world is not stepping), so the entry stays put; the
        // second event runs even when the first removed one of the pair's fixtures.
        m_currentContact = entry;
        host.PerformCollision(*a, *b);
        host.PerformCollision(*b, *a);
        // Outside the handlers there is no current contact, and the queries below answer nothing.
        m_currentContact = nullptr;
    }
}

const PhysicsContactEntry* CPhysicsWorld::ContactOf(const CInstance& instance) const
{
    const PhysicsContactEntry* entry = m_currentContact;
    // A pair that lost either fixture in an earlier handler answers nothing to either instance.
    if (entry == nullptr || entry->fixtureA == nullptr || entry->fixtureB == nullptr) return nullptr;
    const bool inA = Physics_BodyInstance(entry->fixtureA->GetBody()) == &instance;
    const bool inB = Physics_BodyInstance(entry->fixtureB->GetBody()) == &instance;
    return inA || inB ? entry : nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(CInstance& instance) const
{
    const PhysicsContactEntry* entry = ContactOf(instance);
    return entry != nullptr ? entry->PointCount() : 0;
}

// Turns a point number counted across all manifolds into a manifold and a point within it. With 2,
// 1 and 2 points, n = 3 skips the first two manifolds and gives point 0 of the third.
bool CPhysicsWorld::FindPoint(const CInstance& instance, int32_t n, int32_t& manifold, int32_t& point) const
{
    const PhysicsContactEntry* entry = ContactOf(instance);
    if (entry == nullptr || n < 0 || n >= entry->PointCount()) return false;
    int32_t before = 0;
    for (int32_t i = 0; i < entry->manifoldCount; ++i) {
        const int32_t total = before + entry->manifolds[i].pointCount;
        if (total > n) {
            manifold = i;
            point = n - before;
            return true;
        }
        before = total;
    }
    return false;
}

bool CPhysicsWorld::GetCollisionPoint(CInstance& instance, int32_t n, float& x, float& y) const
{
    int32_t manifold = 0;
    int32_t point = 0;
    // On failure x and y are left as the caller set them.
    if (!FindPoint(instance, n, manifold, point)) return false;
    const float k = Physics_PixelsPerMetre(scale);
    // The world manifolds run parallel to the manifolds that FindPoint counts, so one index fits
    // both.
    const b2Vec2& p = m_currentContact->worldManifolds[manifold].points[point];
    x = PhysicsF(static_cast<double>(p.x) * k);
    y = PhysicsF(static_cast<double>(p.y) * k);
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(CInstance& instance, int32_t n, float& x, float& y) const
{
    int32_t manifold = 0;
    int32_t point = 0;
    if (!FindPoint(instance, n, manifold, point)) return false;
    // The normal belongs to the manifold, so its points share it. It is a direction, hence no
    // scaling, and it is the same whichever of the two instances asks.
    const b2Vec2& normal = m_currentContact->worldManifolds[manifold].normal;
    x = normal.x;
    y = normal.y;
    return true;
}
