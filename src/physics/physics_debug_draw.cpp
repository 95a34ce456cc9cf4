/*
 * Draws physics shapes in room pixels by two separate routes. CPhysicsWorld::DrawDebug translates
 * the script's flags and lets the library walk the world, calling back into the renderer, which
 * scales metres to pixels and sets a colour for what it draws. CPhysicsObject::DrawDebug walks the
 * fixtures and joints of one body itself, with the scale given by its caller, and leaves the
 * current draw colour as it is.
 */
#include "physics/physics_debug_draw.h"

#include "graphics/draw_state.h"
#include "graphics/primitive_shapes.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

namespace {

int32_t Component(float value)
{
    // The mask wraps rather than clamps: 0.5 gives 128, while 1.0 gives 256, whose low 8 bits are
    // 0.
    return static_cast<int32_t>(static_cast<int64_t>(PhysicsF(static_cast<double>(value) * 256.0)) & 0xFF);
}

}  // namespace

uint32_t PhysicsDebug_Colour(const b2Color& colour)
{
    return Colour_MakeRGB(Component(colour.r), Component(colour.g), Component(colour.b));
}

uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags)
{
    // The script's bits are not the library's, so they cannot be passed straight through: script 4
    // (centre of mass) is 16 in the library and script 8 (boxes) is 4, so 12 becomes 20. Script
    // bits 16 and 32 select nothing here.
    uint32_t flags = 0;
    if (scriptFlags & 1u) flags |= b2Draw::e_shapeBit;
    if (scriptFlags & 2u) flags |= b2Draw::e_jointBit;
    if (scriptFlags & 4u) flags |= b2Draw::e_centerOfMassBit;
    if (scriptFlags & 8u) flags |= b2Draw::e_aabbBit;
    if (scriptFlags & 64u) flags |= b2Draw::e_pairBit;
    return flags;
}

// Read from the world on each call, so a changed scale applies to the next shape drawn.
float CPhysicsDebugRender::K() const { return Physics_PixelsPerMetre(m_world.scale); }

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    const float k = K();
    Draw_SetColour(PhysicsDebug_Colour(colour));
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = vertices[i];
        // The remainder closes the outline: with 4 vertices, the last edge runs from vertex 3 back
        // to vertex 0.
        const b2Vec2& b = vertices[(i + 1) % count];
        Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    const float k = K();
    Draw_SetColour(PhysicsDebug_Colour(colour));
    // A fan from vertex 0, which covers the shape because the library's polygons are convex. Four
    // vertices give triangles 0-1-2 and 0-2-3; fewer than three give none.
    for (int32 i = 1; i + 1 < count; ++i)
        Draw_Triangle(vertices[0].x * k, vertices[0].y * k, vertices[i].x * k, vertices[i].y * k,
                      vertices[i + 1].x * k, vertices[i + 1].y * k, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    const float k = K();
    Draw_SetColour(PhysicsDebug_Colour(colour));
    // The ellipse is given by the corners of its bounding box. The last argument is all that
    // differs from DrawSolidCircle.
    Draw_Ellipse((centre.x - radius) * k, (centre.y - radius) * k, (centre.x + radius) * k, (centre.y + radius) * k,
                 true);
}

// The axis is ignored, so a solid circle does not show its body's rotation.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour)
{
    const float k = K();
    Draw_SetColour(PhysicsDebug_Colour(colour));
    Draw_Ellipse((centre.x - radius) * k, (centre.y - radius) * k, (centre.x + radius) * k, (centre.y + radius) * k,
                 false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    const float k = K();
    Draw_SetColour(PhysicsDebug_Colour(colour));
    Draw_Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& transform)
{
    const float k = K();
    const b2Vec2 p = transform.p;
    const float c = transform.q.c;
    const float s = transform.q.s;
    Draw_SetColour(0xFFu);
    // The body's x axis is (c, s) and its y axis (-s, c), each drawn 0.4 metres long. An unturned
    // body has c = 1 and s = 0, so the lines end at p + (0.4, 0) and p + (0, 0.4).
    Draw_Line(p.x * k, p.y * k, (p.x + 0.4f * c) * k, (p.y + 0.4f * s) * k);
    Draw_SetColour(0xFF0000u);
    Draw_Line(p.x * k, p.y * k, (p.x - 0.4f * s) * k, (p.y + 0.4f * c) * k);
}

// Centres of mass and particles are not drawn by this renderer's points.
void CPhysicsDebugRender::DrawPoint(const b2Vec2&, float, const b2Color&) {}

void CPhysicsWorld::DrawDebug(uint32_t scriptFlags)
{
    m_debugRender->SetFlags(PhysicsDebug_LibraryFlags(scriptFlags));
    m_engine->DebugDraw();
    // The callbacks have all run inside DebugDraw, so the flags can go back to none until the next
    // request.
    m_debugRender->SetFlags(0);
}

void CPhysicsObject::DrawDebug(float k) const
{
    // The two helpers use m_body unchecked and rely on this test.
    if (m_body == nullptr) return;
    DrawFixtures(k);
    DrawJoints(k);
}

void CPhysicsObject::DrawFixtures(float k) const
{
    const b2Vec2 p = m_body->GetPosition();
    const double a = m_body->GetAngle();
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Circles and polygons are drawn; edge and chain shapes produce nothing.
    for (const b2Fixture* fixture = m_body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const float r = shape->m_radius;
            // Drawn about the body's position without reading the shape's own centre, which
            // SetCircleShape leaves at zero.
            Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32 count = polygon->m_count;
            // Vertices are stored relative to the body: rotate first, then add the position. At a
            // quarter turn (c = 0, s = 1), vertex (1, 0) lands at p + (0, 1).
            auto world = [&](const b2Vec2& v) {
                return b2Vec2(PhysicsF(v.x * c - v.y * s + p.x), PhysicsF(v.x * s + v.y * c + p.y));
            };
            for (int32 i = 0; i < count; ++i) {
                const b2Vec2 from = world(polygon->m_vertices[i]);
                const b2Vec2 to = world(polygon->m_vertices[(i + 1) % count]);
                Draw_Line(from.x * k, from.y * k, to.x * k, to.y * k);
            }
        }
    }
}

void CPhysicsObject::DrawJoints(float k) const
{
    // The library lists a joint under both of its bodies, so drawing both objects visits it twice.
    for (const b2JointEdge* edge = m_body->GetJointList(); edge; edge = edge->next) {
        b2Joint* joint = edge->joint;
        const b2Vec2 anchorA = joint->GetAnchorA();
        const b2Vec2 anchorB = joint->GetAnchorB();
        const CPhysicsJoint* record = PhysicsJoint_FindByEngineJoint(joint);
        // The runner's own record decides the kind; a joint without one falls back to the
        // library's type number, read on the same scale.
        const int32_t kind = record != nullptr ? record->kind : static_cast<int32_t>(joint->GetType());
        switch (kind) {
        case PhysicsJointKind::Revolute: {
            const float x = anchorA.x * k;
            const float y = anchorA.y * k;
            // The cross is 4 pixels wide at any scale, as the offsets are added after scaling.
            Draw_Line(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f);
            Draw_Line(x - 2.0f, y + 2.0f, x + 2.0f, y - 2.0f);
            break;
        }
        case PhysicsJointKind::Prismatic:
            // Ends at this object's body, so the two bodies of the joint draw different lines.
            Draw_Line(anchorA.x * k, anchorA.y * k, m_body->GetPosition().x * k, m_body->GetPosition().y * k);
            break;
        case PhysicsJointKind::Distance:
            Draw_Line(anchorA.x * k, anchorA.y * k, anchorB.x * k, anchorB.y * k);
            break;
        case PhysicsJointKind::Pulley: {
            // The cast is unchecked: kind must be Pulley only for a real pulley joint.
            const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
            const b2Vec2 groundA = pulley->GetGroundAnchorA();
            const b2Vec2 groundB = pulley->GetGroundAnchorB();
            // Each body draws its own side of the rope, so the full pulley appears only when both
            // objects are drawn.
            if (joint->GetBodyA() == m_body)
                Draw_Line(anchorA.x * k, anchorA.y * k, groundA.x * k, groundA.y * k);
            else
                Draw_Line(anchorB.x * k, anchorB.y * k, groundB.x * k, groundB.y * k);
            Draw_Line(groundA.x * k, groundA.y * k, groundB.x * k, groundB.y * k);
            break;
        }
        default:
            break;
        }
    }
}
