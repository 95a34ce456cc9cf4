#pragma once
// An instance's part in physics: one body of its room's world, the offset from the body origin to
// the instance position (in the body's own frame, pixels), the body origin before the last update,
// the instance's collision category slot and the fixtures bound to the body, numbered per body
// from 0. Positions and lengths here are in metres; callers convert.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>

class CPhysicsWorld;

// Wakes a body of the library: through its physics object, so that a static body counts as awake.
void Physics_WakeBody(b2Body* body);

class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld& world, b2Body* body, int32_t slot, float offsetX, float offsetY);
    // Removes the body (its joints first) from its world while that world still exists; a body
    // whose world has gone is only forgotten.
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    b2Body* Body() const { return m_body; }
    // The world the body lives in, or null when that world has been destroyed.
    CPhysicsWorld* World() const;
    // The body left the library world with it (the world destroyed it wholesale).
    void ForgetBody() { m_body = nullptr; }

    int32_t AddFixture(b2Fixture* fixture);
    bool RemoveFixture(int32_t index);
    b2Fixture* Fixture(int32_t index) const;

    float GetFriction(int32_t index) const;
    float GetDensity(int32_t index) const;
    float GetRestitution(int32_t index) const;
    void SetFriction(int32_t index, float value);
    void SetDensity(int32_t index, float value);
    void SetRestitution(int32_t index, float value);

    // Whether the body is awake. The library holds no static body awake, so a static body's state is
    // kept here: awake from its making when its fixture made it awake, and from its first wake on.
    bool Awake() const;
    // Wakes the body or puts it to sleep, a static one too.
    void SetAwake(bool awake);

    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float x, float y);
    void SetAngularVelocity(float degreesPerSecond);
    void SetMassProperties(float mass, float centreX, float centreY, float inertia);

    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float px, float py, float fx, float fy);
    void ApplyLocalImpulse(float px, float py, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // Draws the body's circle and polygon fixtures and its joints in the current draw colour, k
    // pixels per metre.
    void DrawDebug(float k) const;

    float offsetX;
    float offsetY;
    float previousX;
    float previousY;
    int32_t categorySlot;
    bool staticAwake = true;   // a static body's awake state (see Awake)

private:
    void DrawFixtures(float k) const;
    void DrawJoints(float k) const;
    bool Dynamic() const { return m_body != nullptr && m_body->GetType() == b2_dynamicBody; }

    CPhysicsWorld* m_world;
    uint64_t m_worldSerial;
    b2Body* m_body;
    int32_t m_nextIndex = 0;
    std::map<int32_t, b2Fixture*> m_fixtures;
};
