/*
 * Wraps one Box2D body for an instance and guards the calls the game makes on it. The setters and
 * force methods check for a missing body and non-finite input before they touch the library, and
 * an index that names no fixture reads as 0 or is ignored. Setters that place or move the body end
 * in SetAwake, which keeps the wrapper's own flag for static bodies in step. The world is looked
 * up again by pointer and serial at each use, so an object may outlive its world.
 */
#include "physics/physics_object.h"

#include "core/instance.h"
#include "physics/physics_assert.h"
#include "physics/physics_fixture.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

// The previous position starts at the body's current one, so a new object shows no movement before
// its first update.
CPhysicsObject::CPhysicsObject(CPhysicsWorld& world, b2Body* body, int32_t slot, float x, float y)
    : offsetX(x), offsetY(y), previousX(body->GetPosition().x), previousY(body->GetPosition().y),
      categorySlot(slot), m_world(&world), m_worldSerial(world.Serial()), m_body(body)
{
}

void Physics_WakeBody(b2Body* body)
{
    CInstance* instance = Physics_BodyInstance(body);
    // The instance may by now hold a different body, so its object is used only when it wraps this
    // very one; otherwise the body is woken directly.
    if (instance != nullptr && instance->physicsBody != nullptr && instance->physicsBody->Body() == body)
        instance->physicsBody->SetAwake(true);
    else if (body != nullptr)
        body->SetAwake(true);
}

bool CPhysicsObject::Awake() const
{
    if (m_body == nullptr) return false;
    return m_body->GetType() == b2_staticBody ? staticAwake : m_body->IsAwake();
}

void CPhysicsObject::SetAwake(bool awake)
{
    if (m_body == nullptr) return;
    // Recorded for every body type, but Awake reads it only while the body is static.
    staticAwake = awake;
    m_body->SetAwake(awake);
}

CPhysicsObject::~CPhysicsObject()
{
    if (CPhysicsWorld* world = World())
        world->DestroyBody(*this);
}

CPhysicsWorld* CPhysicsObject::World() const
{
    // The stored pointer may dangle, so it is passed on with the serial and not dereferenced here.
    return CPhysicsWorld::FindLive(m_world, m_worldSerial);
}

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture)
{
    // Indices are not reused: after adding 0 and 1 and removing 0, the next fixture gets 2, so an
    // old index cannot come to mean another fixture.
    const int32_t index = m_nextIndex++;
    m_fixtures[index] = fixture;
    return index;
}

b2Fixture* CPhysicsObject::Fixture(int32_t index) const
{
    // After ForgetBody the map still holds pointers to fixtures that went with the body, so none
    // may be handed out.
    if (m_body == nullptr) return nullptr;
    auto found = m_fixtures.find(index);
    return found != m_fixtures.end() ? found->second : nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t index)
{
    b2Fixture* fixture = Fixture(index);
    CPhysicsWorld* world = World();
    if (fixture == nullptr || world == nullptr) return false;
    // Box2D cannot destroy fixtures while it is stepping, for example from inside a contact
    // callback.
    if (world->Engine().IsLocked()) {
        Physics_ReportAssertion("m_world->IsLocked() == false");
        return false;
    }
    // The contact records must let go of the fixture while its pointer is still valid;
    // DestroyFixture frees it.
    world->Contacts().ForgetFixture(fixture);
    m_body->DestroyFixture(fixture);
    m_fixtures.erase(index);
    return true;
}

float CPhysicsObject::GetFriction(int32_t index) const
{
    const b2Fixture* fixture = Fixture(index);
    return fixture != nullptr ? fixture->GetFriction() : 0.0f;
}

float CPhysicsObject::GetDensity(int32_t index) const
{
    const b2Fixture* fixture = Fixture(index);
    return fixture != nullptr ? fixture->GetDensity() : 0.0f;
}

float CPhysicsObject::GetRestitution(int32_t index) const
{
    const b2Fixture* fixture = Fixture(index);
    return fixture != nullptr ? fixture->GetRestitution() : 0.0f;
}

void CPhysicsObject::SetFriction(int32_t index, float value)
{
    if (b2Fixture* fixture = Fixture(index)) fixture->SetFriction(value);
}

void CPhysicsObject::SetDensity(int32_t index, float value)
{
    b2Fixture* fixture = Fixture(index);
    // The library refuses a negative or undefined density.
    if (fixture == nullptr) return;
    // The negated comparison also catches not-a-number; the second test catches infinity.
    if (!(value >= 0.0f) || !Physics_Finite(value)) {
        Physics_ReportAssertion("b2IsValid(density) && density >= 0.0f");
        return;
    }
    // A dynamic body computes its mass from every fixture with a density above 0.
    if (value > 0.0f && Dynamic()) {
        // Checked before anything is stored, so a refused shape keeps its old density.
        if (const char* refusal = PhysicsShape_Refusal(*fixture->GetShape(), true)) {
            Physics_ReportAssertion(refusal);
            return;
        }
    }
    fixture->SetDensity(value);
    // Box2D does not update the mass when a density changes. This recomputes it from the fixtures
    // and so replaces values given through SetMassProperties.
    m_body->ResetMassData();
}

void CPhysicsObject::SetRestitution(int32_t index, float value)
{
    if (b2Fixture* fixture = Fixture(index)) fixture->SetRestitution(value);
}

void CPhysicsObject::SetPosition(float x, float y)
{
    if (m_body == nullptr || !Physics_CheckFinite({x, y}, "position")) return;
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    SetAwake(true);
}

void CPhysicsObject::SetRotation(float degrees)
{
    const float radians = Physics_DegreesToRadians(degrees);
    // The check is on the converted angle, the value the library receives.
    if (m_body == nullptr || !Physics_CheckFinite({radians}, "angle")) return;
    m_body->SetTransform(m_body->GetPosition(), radians);
    SetAwake(true);
}

void CPhysicsObject::SetLinearVelocity(float x, float y)
{
    if (m_body == nullptr || !Physics_CheckFinite({x, y}, "v")) return;
    // Box2D ignores a velocity set on a static body, so the type changes first. A zero velocity
    // leaves the body static.
    if (x * x + y * y > 0.0f && m_body->GetType() == b2_staticBody) m_body->SetType(b2_kinematicBody);
    m_body->SetLinearVelocity(b2Vec2(x, y));
    SetAwake(true);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    const float radians = Physics_DegreesToRadians(degreesPerSecond);
    if (m_body == nullptr || !Physics_CheckFinite({radians}, "w")) return;
    m_body->SetAngularVelocity(radians);
    SetAwake(true);
}

void CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia)
{
    if (m_body == nullptr || !Physics_CheckFinite({mass, centreX, centreY, inertia}, "massData")) return;
    b2MassData data;
    data.mass = mass;
    data.center.Set(centreX, centreY);
    data.I = inertia;
    // The library insists on an inertia about the centre of mass above zero when one is given;
    // a smaller one leaves the body without rotational inertia.
    const float effectiveMass = mass > 0.0f ? mass : 1.0f;
    // The inertia is given about the body origin, and the library subtracts mass times the squared
    // distance to the centre. With mass 2, centre (1, 0) and inertia 1.5 that leaves -0.5, so the
    // inertia is dropped to 0. A mass of 0 or less counts as 1, as in the library.
    if (data.I > 0.0f && data.I - effectiveMass * b2Dot(data.center, data.center) <= 0.0f) {
        Physics_ReportAssertion("m_I > 0.0f");
        data.I = 0.0f;
    }
    m_body->SetMassData(&data);
}

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    // The point and force are in world coordinates. Dynamic also covers a missing body.
    if (!Dynamic() || !Physics_CheckFinite({fx, fy}, "force") || !Physics_CheckFinite({px, py}, "point")) return;
    m_body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    if (!Dynamic() || !Physics_CheckFinite({ix, iy}, "impulse") || !Physics_CheckFinite({px, py}, "point")) return;
    m_body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy)
{
    if (!Dynamic()) return;
    // The point is turned and moved with the body, the force only turned: for a body at (3, 4)
    // turned 90 degrees, point (1, 0) becomes (3, 5) and force (2, 0) becomes (0, 2).
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 force = m_body->GetWorldVector(b2Vec2(fx, fy));
    ApplyForce(point.x, point.y, force.x, force.y);
}

void CPhysicsObject::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    if (!Dynamic()) return;
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 impulse = m_body->GetWorldVector(b2Vec2(ix, iy));
    ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}

void CPhysicsObject::ApplyTorque(float torque)
{
    if (!Dynamic() || !Physics_CheckFinite({torque}, "torque")) return;
    m_body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (!Dynamic() || !Physics_CheckFinite({impulse}, "impulse")) return;
    m_body->ApplyAngularImpulse(impulse, true);
}
