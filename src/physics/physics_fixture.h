#pragma once
// Fixture definitions: reusable descriptions of one fixture (shape and points in metres, material,
// group, sensor) and of the body a first binding makes (damping, awake, kinematic). Scripts build
// them step by step and bind them to instances as often as they like. They are numbered from 1 by
// one counter, never reused in a pass, and live in the pass's table (physics/physics_pass.h) until
// deleted.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/pass_slot.h"

class CInstance;

namespace PhysicsShapeKind {
constexpr int32_t None = -1;
constexpr int32_t Circle = 0;
constexpr int32_t Edge = 1;
constexpr int32_t Polygon = 2;   // boxes too
constexpr int32_t Chain = 3;
}  // namespace PhysicsShapeKind

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id);

    // The library shape, or null before a shape is set.
    b2Shape* Shape() const { return m_shape.get(); }
    int32_t ShapeKind() const;
    bool HasPointList() const { return m_pointCapacity > 0; }
    int32_t PointCount() const { return static_cast<int32_t>(m_points.size()); }
    int32_t PointCapacity() const { return m_pointCapacity; }
    const std::vector<b2Vec2>& Points() const { return m_points; }

    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // Appends a point to a polygon of fewer than 8 points (then answers the convexity test) or to
    // a chain; false for every other shape and for a ninth polygon point.
    bool AddPoint(float x, float y);
    // False, after the fatal runtime error, when a point lies on the wrong side of an edge (the
    // polygon is concave or runs anticlockwise on the screen); collinear points pass.
    bool CheckConvex() const;
    // Builds a polygon or chain shape from the points for a binding to the instance. False, after
    // the fatal "too few vertices" error, for a polygon that does not enclose an area (or has a
    // point that is not finite); false for a chain the library would refuse (too few, coincident
    // or undefined points), reported as the library's assertion.
    bool FinishShape(CInstance& instance);

    int32_t id;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool awake = true;
    bool kinematic = false;
    bool loop = false;
    // The library definition: material, sensor and group. The 32-bit category and mask words of
    // the collision filter are written at every binding.
    b2FixtureDef def;
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFF;

private:
    void DropShape();

    std::unique_ptr<b2Shape> m_shape;
    std::vector<b2Vec2> m_points;
    int32_t m_pointCapacity = 0;
};

// True when the points (metres) span an area the library can make a polygon of: all finite, at
// least three apart by more than the library's weld distance and not all on one line.
bool PhysicsPolygon_EnclosesArea(const b2Vec2* points, int32_t count);

// The library assertion a binding of the shape would fail, or null when the library takes it:
// values that are not finite, and, where the body computes its mass from the shape (a density
// above 0 on a dynamic body), a polygon without area (a box of a zero, negative or tiny side).
const char* PhysicsShape_Refusal(const b2Shape& shape, bool massComputed);

struct FixtureTable {
    std::map<int32_t, std::unique_ptr<CPhysicsFixture>> byId;
    int32_t lastId = 0;
};
extern constinit PassSlot<FixtureTable> PhysicsFixturesPass;

CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
