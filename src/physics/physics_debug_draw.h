#pragma once
// The library's debug drawing turned into the runner's 2-D primitives, in room pixels.
#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;

class CPhysicsDebugRender final : public b2Draw {
public:
    explicit CPhysicsDebugRender(const CPhysicsWorld& world) : m_world(world) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    float K() const;
    const CPhysicsWorld& m_world;
};

// A library colour as a script colour: each component x 256, truncated, low 8 bits.
uint32_t PhysicsDebug_Colour(const b2Color& colour);
// The library's debug-draw bits selected by the script's debug flags.
uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags);
