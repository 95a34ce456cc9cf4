// The world's particle operations in room units: pixels, pixels per second, degrees and script
// colours in, metres and radians kept; groups by slot; particle records written into buffers.
#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "io/buffer.h"
#include "physics/physics_assert.h"
#include "physics/physics_fixture.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

namespace {

// Matches the library's usual polygon limit. EndParticleGroup lists its eight vertices one by one,
// so a change here must be made there too.
constexpr int32_t kGroupPolygonMostPoints = 8;

namespace RecordBit {
// A caller ORs these bits to choose what a record holds. WriteParticleData lays the chosen fields
// out in ascending bit order whatever the request, so 0x06 gives four floats per particle: x, y,
// then the two velocity parts.
constexpr uint32_t Flags = 0x01;
constexpr uint32_t Position = 0x02;
constexpr uint32_t Velocity = 0x04;
constexpr uint32_t Colour = 0x08;
constexpr uint32_t Category = 0x10;
}  // namespace RecordBit

// trunc(value), as the processor's conversion gives it: out of range or not a number is the most
// negative 32-bit value.
int32_t Truncated(double value)
{
    // Both bounds are exclusive, so -2147483648.5 still passes and truncates to the lowest
    // integer. Not-a-number fails both comparisons, which keeps it away from a cast whose result
    // would be undefined.
    return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : INT32_MIN;
}

// Script colours carry red in the lowest byte: 0x0000FF gives r = 255 and 0xFF0000 gives b = 255.
// The top byte is ignored, since alpha comes separately.
ParticleColour ToParticleColour(int32_t colour, float alpha)
{
    ParticleColour out;
    out.r = static_cast<uint8_t>(colour & 0xFF);
    out.g = static_cast<uint8_t>((colour >> 8) & 0xFF);
    out.b = static_cast<uint8_t>((colour >> 16) & 0xFF);
    // Alpha wraps instead of clamping: 0.5 gives 127, 1.0 gives 255, but 2.0 gives 510, which the
    // mask turns into 254.
    out.a = static_cast<uint8_t>(Truncated(static_cast<double>(alpha * 255.0f)) & 0xFF);
    return out;
}

void Write(IBuffer& buffer, int32_t code, double value)
{
    buffer.Write(code, ScriptValue::MakeReal(value));
}

}  // namespace

// The scale is metres per pixel: at 0.1, 50 pixels become 5 metres.
float CPhysicsWorld::ToMetres(float pixels) const { return PhysicsF(static_cast<double>(pixels) * scale); }

float CPhysicsWorld::ToPixels(float metres) const
{
    // Multiplies by the reciprocal already rounded to a float instead of dividing by the scale, so
    // a value taken to metres and back can differ in its last bits.
    return PhysicsF(static_cast<double>(metres) * Physics_PixelsPerMetre(scale));
}

int32_t CPhysicsWorld::CreateParticle(uint32_t flags, float x, float y, float xVelocity, float yVelocity,
                                      int32_t colour, float alpha, int32_t category)
{
    ParticleDef def;
    def.flags = flags;
    def.position.Set(ToMetres(x), ToMetres(y));
    // Only the length part of a velocity changes unit. Seconds are the same on both sides, so the
    // plain length conversion serves.
    def.velocity.Set(ToMetres(xVelocity), ToMetres(yVelocity));
    def.colour = ToParticleColour(colour, alpha);
    def.category = category;
    return m_particles->CreateParticle(def);
}

void CPhysicsWorld::DeleteParticle(int32_t index) { m_particles->DestroyParticle(index); }

int32_t CPhysicsWorld::DeleteParticlesInCircle(float x, float y, float radius)
{
    b2CircleShape circle;
    circle.m_radius = ToMetres(radius);
    // The circle keeps its own centre at the origin, so this transform alone places it in the
    // world.
    const b2Transform at(b2Vec2(ToMetres(x), ToMetres(y)), b2Rot(0.0f));
    return m_particles->DestroyParticlesInShape(circle, at);
}

int32_t CPhysicsWorld::DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight)
{
    b2PolygonShape box;
    // SetAsBox takes half sizes: half sizes of 20 and 10 pixels cover an area 40 by 20 around (x,
    // y), unrotated.
    box.SetAsBox(ToMetres(halfWidth), ToMetres(halfHeight));
    const b2Transform at(b2Vec2(ToMetres(x), ToMetres(y)), b2Rot(0.0f));
    return m_particles->DestroyParticlesInShape(box, at);
}

int32_t CPhysicsWorld::DeleteParticlesInPolygon(const b2Vec2* points, int32_t count)
{
    b2Vec2 metres[kGroupPolygonMostPoints];
    // Points past the eighth are ignored. A negative count runs no loop and is then refused by the
    // test for fewer than three points.
    const int32_t used = count < kGroupPolygonMostPoints ? count : kGroupPolygonMostPoints;
    for (int32_t i = 0; i < used; ++i) metres[i].Set(ToMetres(points[i].x), ToMetres(points[i].y));
    // The library's polygon set-up would stop the process on points that span no area.
    if (used < 3 || !PhysicsPolygon_EnclosesArea(metres, used)) {
        Physics_ReportAssertion("3 <= count && count <= b2_maxPolygonVertices");
        return 0;
    }
    b2PolygonShape polygon;
    // Set builds the convex hull of the points, so particles in the hollow of a concave outline
    // are deleted as well.
    polygon.Set(metres, used);
    b2Transform identity;
    // The vertices are already world positions, so the shape must not be moved again.
    identity.SetIdentity();
    return m_particles->DestroyParticlesInShape(polygon, identity);
}

void CPhysicsWorld::SetParticleFlags(int32_t index, uint32_t flags)
{
    if (index >= 0 && index < m_particles->Count()) m_particles->SetFlags(index, flags);
}

void CPhysicsWorld::SetParticleCategoryFlags(int32_t category, uint32_t flags)
{
    // Category 0 acts as a wildcard here and reaches every particle, not just those whose own
    // category is 0.
    for (int32_t i = 0; i < m_particles->Count(); ++i)
        if (category == 0 || m_particles->Category(i) == category) m_particles->SetFlags(i, flags);
}

// Stores the settings of a group that does not exist yet; EndParticleGroup creates it. The pending
// shape is left alone here and there, so a group with no shape call of its own takes the shape
// last set.
void CPhysicsWorld::BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle,
                                       float xVelocity, float yVelocity, float angularVelocity, int32_t colour,
                                       float alpha, float strength, int32_t category)
{
    ParticleGroupDef& def = m_pendingGroup;
    def.flags = flags;
    def.groupFlags = groupFlags;
    def.position.Set(ToMetres(x), ToMetres(y));
    // Room angles run anticlockwise on the screen while the library's, with y pointing down, run
    // clockwise, hence the sign: 90 degrees is stored as about -1.5708.
    def.angle = Physics_DegreesToRadians(-static_cast<double>(angle));
    def.linearVelocity.Set(ToMetres(xVelocity), ToMetres(yVelocity));
    def.angularVelocity = Physics_DegreesToRadians(angularVelocity);
    def.colour = ToParticleColour(colour, alpha);
    def.strength = strength;
    def.destroyAutomatically = true;
    def.category = category;
}

void CPhysicsWorld::SetParticleGroupCircle(float radius)
{
    auto circle = std::make_unique<b2CircleShape>();
    // A negative radius gives the same circle as its positive value. Assigning the new shape frees
    // the one that was pending before.
    circle->m_radius = std::fabs(ToMetres(radius));
    m_pendingShape = std::move(circle);
}

void CPhysicsWorld::SetParticleGroupBox(float halfWidth, float halfHeight)
{
    auto box = std::make_unique<b2PolygonShape>();
    // A half size of exactly 0 counts as one pixel, so the box does not collapse to a line: at a
    // scale of 0.1 it becomes 0.1 metres.
    box->SetAsBox(ToMetres(halfWidth == 0.0f ? 1.0f : halfWidth), ToMetres(halfHeight == 0.0f ? 1.0f : halfHeight));
    m_pendingShape = std::move(box);
}

void CPhysicsWorld::SetParticleGroupPolygon()
{
    auto polygon = std::make_unique<b2PolygonShape>();
    // Starts an empty vertex list for AddParticleGroupPoint to fill. The points go in raw, without
    // hull or normals, so the shape is not usable until EndParticleGroup has called Set on it.
    polygon->m_count = 0;
    m_pendingShape = std::move(polygon);
}

void CPhysicsWorld::AddParticleGroupPoint(float x, float y)
{
    if (!m_pendingShape || m_pendingShape->GetType() != b2Shape::e_polygon) return;
    auto& polygon = static_cast<b2PolygonShape&>(*m_pendingShape);
    // A ninth point and those after it are dropped silently, which keeps the write inside the
    // library's fixed vertex array.
    if (polygon.m_count >= kGroupPolygonMostPoints) return;
    polygon.m_vertices[polygon.m_count++].Set(ToMetres(x), ToMetres(y));
}

// Finishes the pending shape, creates the group and returns the slot by which the other group
// calls know it.
int32_t CPhysicsWorld::EndParticleGroup()
{
    const b2Shape* shape = m_pendingShape.get();
    if (shape != nullptr && shape->GetType() == b2Shape::e_polygon) {
        auto& polygon = static_cast<b2PolygonShape&>(*m_pendingShape);
        // The points are copied out first because Set rewrites the very vertex array they are
        // stored in. Entries past m_count are copied too but not used.
        const b2Vec2 points[kGroupPolygonMostPoints] = {
            polygon.m_vertices[0], polygon.m_vertices[1], polygon.m_vertices[2], polygon.m_vertices[3],
            polygon.m_vertices[4], polygon.m_vertices[5], polygon.m_vertices[6], polygon.m_vertices[7]};
        // Points that span no area would stop the process in the library's set-up: such a group
        // gets no particles.
        if (polygon.m_count >= 3 && PhysicsPolygon_EnclosesArea(points, polygon.m_count)) {
            polygon.Set(points, polygon.m_count);
        } else {
            Physics_ReportAssertion("3 <= count && count <= b2_maxPolygonVertices");
            shape = nullptr;
        }
    }
    // A null shape, from a refused polygon or from no shape call, still makes a group, and that
    // group still takes a slot.
    ParticleGroup* group = m_particles->CreateGroup(m_pendingGroup, shape);
    const int32_t slot = FindFreeGroupSlot();
    m_groupSlots[static_cast<size_t>(slot)] = group;
    return slot;
}

// Returns the lowest empty slot, so the number of a deleted or joined group can later name a
// different one.
int32_t CPhysicsWorld::FindFreeGroupSlot()
{
    const int32_t size = static_cast<int32_t>(m_groupSlots.size());
    for (int32_t slot = 0; slot < size; ++slot)
        if (m_groupSlots[static_cast<size_t>(slot)] == nullptr) return slot;
    // Grows by about half and by at least one: sizes run 0, 1, 3, 6, 10. The old size is then the
    // first of the new empty slots.
    m_groupSlots.resize(static_cast<size_t>((size * 3 + 3) / 2), nullptr);
    return size;
}

ParticleGroup* CPhysicsWorld::GroupInSlot(int32_t slot) const
{
    // Negative, too large and emptied slots all come back as null, which the callers below turn
    // into no action or a zero result.
    return slot >= 0 && slot < static_cast<int32_t>(m_groupSlots.size()) ? m_groupSlots[static_cast<size_t>(slot)]
                                                                          : nullptr;
}

void CPhysicsWorld::JoinParticleGroups(int32_t slotA, int32_t slotB)
{
    ParticleGroup* a = GroupInSlot(slotA);
    ParticleGroup* b = GroupInSlot(slotB);
    // Joining a group to itself is refused; otherwise the last line would empty the slot of a
    // group that still exists.
    if (a == nullptr || b == nullptr || a == b) return;
    m_particles->JoinGroups(*a, *b);
    // The second group has been merged into the first, so its slot is freed and must not be used
    // as a name for the joined group.
    m_groupSlots[static_cast<size_t>(slotB)] = nullptr;
}

void CPhysicsWorld::DeleteParticleGroup(int32_t slot)
{
    ParticleGroup* group = GroupInSlot(slot);
    if (group == nullptr) return;
    // The slot is emptied before the group is destroyed, so the table holds no pointer to it while
    // it goes.
    m_groupSlots[static_cast<size_t>(slot)] = nullptr;
    m_particles->DestroyGroup(*group);
}

void CPhysicsWorld::SetParticleGroupFlags(int32_t slot, uint32_t flags)
{
    if (ParticleGroup* group = GroupInSlot(slot)) group->SetGroupFlags(flags);
}

uint32_t CPhysicsWorld::GetParticleGroupFlags(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    // Zero stands both for a missing group and for a group with no flags set; the caller cannot
    // tell them apart.
    return group != nullptr ? group->GroupFlags() : 0u;
}

int32_t CPhysicsWorld::GetParticleGroupCount(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? group->ParticleCount() : 0;
}

float CPhysicsWorld::GetParticleGroupMass(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    // Mass, like the inertia below, is returned in the library's own units and is not scaled to
    // pixels.
    return group != nullptr ? group->Mass() : 0.0f;
}

float CPhysicsWorld::GetParticleGroupInertia(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? group->Inertia() : 0.0f;
}

float CPhysicsWorld::GetParticleGroupCentreX(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->Centre().x) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupCentreY(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->Centre().y) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupVelX(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->LinearVelocity().x) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupVelY(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->LinearVelocity().y) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupAngVel(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? Physics_RadiansToDegrees(group->AngularVelocity()) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupX(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->Position().x) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupY(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? ToPixels(group->Position().y) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupAngle(int32_t slot) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    return group != nullptr ? Physics_RadiansToDegrees(group->Angle()) : 0.0f;
}

void CPhysicsWorld::WriteParticleData(IBuffer& buffer, uint32_t flags, int32_t first, int32_t end) const
{
    const PhysicsParticleSystem& particles = *m_particles;
    const int32_t count = particles.Count();
    // The range is half open. With 10 particles, 0 to 10 passes and a start of 10 is refused; with
    // no particles even 0 to 0 is refused. A bad range writes nothing at all instead of being
    // trimmed.
    if (!(first >= 0 && first < count && first <= end && end <= count)) return;
    const int32_t position = buffer.Position();
    for (int32_t i = first; i < end; ++i) {
        if (flags & RecordBit::Flags) Write(buffer, BufferCode::U32, particles.Flags(i));
        if (flags & RecordBit::Position) {
            Write(buffer, BufferCode::F32, ToPixels(particles.Position(i).x));
            Write(buffer, BufferCode::F32, ToPixels(particles.Position(i).y));
        }
        if (flags & RecordBit::Velocity) {
            Write(buffer, BufferCode::F32, ToPixels(particles.Velocity(i).x));
            Write(buffer, BufferCode::F32, ToPixels(particles.Velocity(i).y));
        }
        if (flags & RecordBit::Colour) {
            const ParticleColour& c = particles.Colour(i);
            // Packs alpha, red, green and blue from the top byte down, unlike script colours:
            // opaque red is written as 0xFFFF0000. A double holds every 32-bit value exactly, so
            // passing it as a real loses nothing.
            Write(buffer, BufferCode::U32,
                  static_cast<double>(static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
                                      static_cast<uint32_t>(c.g) << 8 | c.b));
        }
        if (flags & RecordBit::Category) Write(buffer, BufferCode::S32, particles.Category(i));
    }
    // Puts the buffer back where it stood before the first record, so the caller can read the data
    // without seeking. A second call made straight afterwards overwrites it.
    buffer.Seek(0, position);
}

void CPhysicsWorld::GetParticleData(IBuffer& buffer, uint32_t flags) const
{
    WriteParticleData(buffer, flags, 0, m_particles->Count());
}

void CPhysicsWorld::GetParticleDataParticle(int32_t index, IBuffer& buffer, uint32_t flags) const
{
    // Stops index + 1 from overflowing. Other bad indices, negative ones included, are refused by
    // the range test in WriteParticleData.
    if (index == INT32_MAX) return;
    WriteParticleData(buffer, flags, index, index + 1);
}

void CPhysicsWorld::GetParticleGroupData(int32_t slot, IBuffer& buffer, uint32_t flags) const
{
    const ParticleGroup* group = GroupInSlot(slot);
    if (group == nullptr) return;
    // Relies on a group's particles lying side by side in the system: a start of 20 and a count of
    // 5 writes particles 20 to 24.
    WriteParticleData(buffer, flags, group->BufferIndex(), group->BufferIndex() + group->ParticleCount());
}
