/*
 * Builds fixture definitions step by step and keeps them in a table by id. Circles, boxes and
 * edges are complete as soon as they are set. Polygons and chains start as an empty shape that
 * only marks the kind, collect points through AddPoint, and become usable in FinishShape, which
 * first refuses points that would fail a library assertion. The fixture owns its shape while
 * def.shape merely points at it, so code that replaces the shape must set that pointer again.
 */
#include "physics/physics_fixture.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "physics/physics_assert.h"
#include "physics/physics_host.h"

namespace {

// The library's own limit on polygon vertices.
constexpr int32_t kPolygonMostPoints = 8;
constexpr int32_t kFirstPointCapacity = 8;
// Slightly below zero, so that points in a straight line pass despite rounding.
constexpr float kConcaveLimit = -0.00001f;

FixtureTable& Fixtures() { return PhysicsFixturesPass.Get(); }

bool FinitePoint(const b2Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The library's chain needs two points (three for a loop) with neighbours apart by more than its
// weld distance: the assertion it would fail on the points, or null. Points that are not finite
// fail its distance test too.
const char* ChainRefusal(const std::vector<b2Vec2>& points, bool loop)
{
    if (points.size() < (loop ? 3u : 2u)) return loop ? "count >= 3" : "count >= 2";
    for (size_t i = 0; i < points.size(); ++i) {
        // With the library's usual slop of 0.005, neighbours 0.004 apart are refused and 0.006
        // apart accepted. The gap between the last and first point of a loop is not tested.
        if (!FinitePoint(points[i]) ||
            (i > 0 && !(b2DistanceSquared(points[i - 1], points[i]) > b2_linearSlop * b2_linearSlop)))
            return loop ? "b2DistanceSquared(v1, v2) > b2_linearSlop * b2_linearSlop"
                        : "b2DistanceSquared(vertices[i-1], vertices[i]) > b2_linearSlop * b2_linearSlop";
    }
    return nullptr;
}

// The polygon's area as the library's mass computation sums it: triangles fanned from the first
// vertex, in single precision.
float PolygonArea(const b2PolygonShape& polygon)
{
    const b2Vec2 s = polygon.m_vertices[0];
    float area = 0.0f;
    for (int32_t i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 e1 = polygon.m_vertices[i] - s;
        // The last vertex is paired with the first, which adds nothing. For (0,0), (2,0), (2,1),
        // (0,1) the steps add 0, 1, 1 and 0, giving 2.
        const b2Vec2 e2 = (i + 1 < polygon.m_count ? polygon.m_vertices[i + 1] : polygon.m_vertices[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

}  // namespace

bool PhysicsPolygon_EnclosesArea(const b2Vec2* points, int32_t count)
{
    // Half the slop is the distance under which the library merges polygon vertices, so points are
    // counted here as it would count them after merging.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> distinct;
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& p = points[i];
        if (!FinitePoint(p)) return false;
        bool unique = true;
        for (const b2Vec2& q : distinct)
            if (b2DistanceSquared(p, q) < weld * weld) unique = false;
        if (unique) distinct.push_back(p);
    }
    if (distinct.size() < 3) return false;
    for (size_t i = 2; i < distinct.size(); ++i) {
        // Measures how far each further point lies off the line through the first two. (0,0),
        // (1,0), (2,0) gives 0 and is refused; adding (0,1) gives 1 and is accepted.
        const float cross = b2Cross(distinct[1] - distinct[0], distinct[i] - distinct[0]);
        if (std::fabs(cross) > 1e-6f) return true;
    }
    return false;
}

CPhysicsFixture::CPhysicsFixture(int32_t fixtureId) : id(fixtureId)
{
    def.friction = 0.2f;
    def.restitution = 0.0f;
    def.density = 0.0f;
    def.isSensor = false;
    // Group 0 leaves collisions to the category and mask words.
    def.filter.groupIndex = 0;
}

int32_t CPhysicsFixture::ShapeKind() const
{
    if (!m_shape) return PhysicsShapeKind::None;
    switch (m_shape->GetType()) {
    case b2Shape::e_circle: return PhysicsShapeKind::Circle;
    case b2Shape::e_edge: return PhysicsShapeKind::Edge;
    // A box answers Polygon as well, since SetBoxShape builds a polygon shape.
    case b2Shape::e_polygon: return PhysicsShapeKind::Polygon;
    default: return PhysicsShapeKind::Chain;
    }
}

void CPhysicsFixture::DropShape()
{
    m_shape.reset();
    // Cleared together with the shape, so the definition never points at a freed one.
    def.shape = nullptr;
    m_points.clear();
    m_points.shrink_to_fit();
    m_pointCapacity = 0;
}

void CPhysicsFixture::SetCircleShape(float radius)
{
    DropShape();
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = radius;
    m_shape = std::move(circle);
    def.shape = m_shape.get();
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    DropShape();
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(halfWidth, halfHeight);
    m_shape = std::move(box);
    def.shape = m_shape.get();
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    DropShape();
    m_points = {b2Vec2(x1, y1), b2Vec2(x2, y2)};
    m_pointCapacity = 2;
    auto edge = std::make_unique<b2EdgeShape>();
    // Two-sided, so the edge collides from either side and the order of its points does not
    // matter.
    edge->SetTwoSided(m_points[0], m_points[1]);
    m_shape = std::move(edge);
    def.shape = m_shape.get();
}

void CPhysicsFixture::SetPolygonShape()
{
    DropShape();
    m_points.reserve(kFirstPointCapacity);
    m_pointCapacity = kFirstPointCapacity;
    m_shape = std::make_unique<b2PolygonShape>();
    def.shape = m_shape.get();
}

void CPhysicsFixture::SetChainShape(bool closed)
{
    DropShape();
    loop = closed;
    m_points.reserve(kFirstPointCapacity);
    m_pointCapacity = kFirstPointCapacity;
    m_shape = std::make_unique<b2ChainShape>();
    def.shape = m_shape.get();
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    if (!HasPointList()) return false;
    const int32_t kind = ShapeKind();
    if (kind == PhysicsShapeKind::Polygon) {
        if (PointCount() >= kPolygonMostPoints) return false;
        m_points.emplace_back(x, y);
        // Checked after the point is added, so the test includes the new closing edge back to the
        // first point.
        return CheckConvex();
    }
    if (kind != PhysicsShapeKind::Chain) return false;
    if (PointCount() >= m_pointCapacity) {
        // Grows by half: 8, 12, 18, 27. The integer division would stay stuck at a capacity of 1,
        // so the starting capacity matters.
        m_pointCapacity = m_pointCapacity * 3 / 2;
        m_points.reserve(static_cast<size_t>(m_pointCapacity));
    }
    m_points.emplace_back(x, y);
    return true;
}

bool CPhysicsFixture::CheckConvex() const
{
    const int32_t count = PointCount();
    if (count <= 2) return true;
    // Every other point must lie on the same side of each edge. For (0,0), (1,0), (1,1) the first
    // edge gives 1 * 1 - 1 * 0 = 1 and passes. In the order (0,0), (1,1), (1,0) it gives 0 * 1 - 1
    // * 1 = -1, which is reported.
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& a = m_points[static_cast<size_t>(i)];
        const b2Vec2& b = m_points[static_cast<size_t>((i + 1) % count)];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        for (int32_t j = 0; j < count; ++j) {
            // The edge's own end points always lie on it and say nothing about the side.
            if (j == i || j == (i + 1) % count) continue;
            const b2Vec2& p = m_points[static_cast<size_t>(j)];
            const float dy = p.y - a.y;
            const float dx = p.x - a.x;
            const float first = dy * ex;
            const float second = dx * ey;
            const float cross = first - second;
            if (cross <= kConcaveLimit) {
                VM_Error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
                return false;
            }
        }
    }
    return true;
}

bool CPhysicsFixture::FinishShape(CInstance& instance)
{
    if (!HasPointList()) return true;
    const int32_t kind = ShapeKind();
    if (kind == PhysicsShapeKind::Polygon) {
        // Must come before Set, which asserts when merging leaves too few vertices or the points
        // are collinear.
        if (PointCount() <= 2 || !PhysicsPolygon_EnclosesArea(m_points.data(), PointCount())) {
            char message[1024];
            std::snprintf(message, sizeof message, "Too few vertices in polygon shape fixture for %s",
                          Physics_Host().ObjectName(instance.objectIndex));
            Error_ReportRuntime(message, true);
            return false;
        }
        static_cast<b2PolygonShape*>(m_shape.get())->Set(m_points.data(), PointCount());
        return true;
    }
    if (kind == PhysicsShapeKind::Chain) {
        if (const char* refusal = ChainRefusal(m_points, loop)) {
            Physics_ReportAssertion(refusal);
            return false;
        }
        // A fresh chain is made because the library asserts that a chain is still empty when its
        // points are created; this lets a fixture be finished more than once.
        auto chain = std::make_unique<b2ChainShape>();
        // An open chain gets its own end points as the neighbours beyond its ends. ChainRefusal
        // has ruled out an empty list, which front and back need.
        if (loop)
            chain->CreateLoop(m_points.data(), PointCount());
        else
            chain->CreateChain(m_points.data(), PointCount(), m_points.front(), m_points.back());
        m_shape = std::move(chain);
        // The assignment above freed the old shape, so the definition must be pointed at the new
        // one.
        def.shape = m_shape.get();
    }
    return true;
}

// Answers null for an acceptable shape, otherwise the assertion text to report. Polygon vertices
// are tested in every case, the area only when the library will compute mass from it. Chains are
// accepted here, as FinishShape has already checked their points.
const char* PhysicsShape_Refusal(const b2Shape& shape, bool massComputed)
{
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        return std::isfinite(circle.m_radius) && FinitePoint(circle.m_p) ? nullptr : "target > tolerance";
    }
    case b2Shape::e_edge: {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        return FinitePoint(edge.m_vertex1) && FinitePoint(edge.m_vertex2) ? nullptr : "b2IsValid(v1) && b2IsValid(v2)";
    }
    case b2Shape::e_polygon: {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (int32_t i = 0; i < polygon.m_count; ++i)
            if (!FinitePoint(polygon.m_vertices[i])) return "area > b2_epsilon";
        // Twice the library's limit: its own sum may round a hair lower than ours.
        if (massComputed && !(PolygonArea(polygon) > 2.0f * b2_epsilon)) return "area > b2_epsilon";
        return nullptr;
    }
    default: return nullptr;
    }
}

CPhysicsFixture* PhysicsFixture_Create()
{
    // The counter only rises and deletion does not lower it, so a deleted id is not handed out
    // again.
    const int32_t id = ++Fixtures().lastId;
    auto fixture = std::make_unique<CPhysicsFixture>(id);
    // Taken before the move empties the local owner. The object itself stays put as the table
    // changes, so the pointer holds until the fixture is deleted.
    CPhysicsFixture* made = fixture.get();
    Fixtures().byId.emplace(id, std::move(fixture));
    return made;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    auto found = Fixtures().byId.find(id);
    return found != Fixtures().byId.end() ? found->second.get() : nullptr;
}

bool PhysicsFixture_Delete(int32_t id)
{
    // Destroys the fixture and its shape, leaving pointers from PhysicsFixture_Create or
    // PhysicsFixture_Find dangling. An unknown id answers false.
    return Fixtures().byId.erase(id) > 0;
}
