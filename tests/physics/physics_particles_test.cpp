// The world's particles: creation and deletion, groups in their slots, readings in room units,
// particle records in buffers, and what the simulation makes of flags, groups and fixtures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "io/buffer.h"
#include "physics/physics_units.h"
#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Checks a world's particles through PhysicsRoom, which holds the room, its objects and the world.
// A test makes the world first, then creates particles or groups in pixels, runs frames where
// motion matters, and reads results back. The scale is 0.1 metres per pixel throughout, so 100
// pixels are 10 metres, and y grows downward. The helpers use the world's scale and particle
// system, so they may run only after MakeWorld.
class PhysicsParticlesTest : public ::testing::Test {
protected:
    // The load order gives the object indices that MakeBound takes: 0 is the floor, 1 the crate.
    void SetUp() override { ASSERT_TRUE(room.world.Load({Object("floor"), Object("crate")})); }

    CPhysicsWorld& World() { return room.World(); }
    // Positions and velocities read from here are in metres, while the world's own calls take
    // pixels, so tests convert with ToPixels or compare with values already scaled by 0.1.
    PhysicsParticleSystem& Particles() { return room.World().Particles(); }

    // A static box whose top edge lies at `top` pixels, 'halfWidth' pixels either side of x.
    CInstance* Floor(float x, float top, float halfWidth)
    {
        // Box takes half sizes in metres, so pixels are scaled first. The box is 20 pixels high
        // and its centre lies 10 below the wanted top: Floor(320, 400, 300) is centred at y 410
        // and spans x 20 to 620.
        const float scale = World().scale;
        return room.MakeBound(0, x, top + 10.0f, PhysicsRoom::Box(halfWidth * scale, 10.0f * scale, 0.0f));
    }
    // A square group of the flags, half side `half` pixels, centred at (x, y).
    int32_t SquareGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float half)
    {
        // The group is only described here and by the box call after it; the particles come into
        // being in EndParticleGroup, which returns the slot. The zeros after x and y are the
        // angle, the velocity and the angular velocity.
        World().BeginParticleGroup(flags, groupFlags, x, y, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0);
        World().SetParticleGroupBox(half, half);
        return World().EndParticleGroup();
    }
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) room.Frame();
    }
    // Bounds of the group's particles in pixels: left, top, right, bottom.
    std::vector<float> Bounds(int32_t slot)
    {
        // The slot must hold a group, since GroupInSlot gives null for an emptied one.
        const ParticleGroup& group = *World().GroupInSlot(slot);
        // Inverted limits, so that the first particle sets all four sides. A group without
        // particles would return these limits unchanged, so callers need a filled group.
        std::vector<float> box = {1e30f, 1e30f, -1e30f, -1e30f};
        for (int32_t i = group.BufferIndex(); i < group.BufferIndex() + group.ParticleCount(); ++i) {
            const b2Vec2 p = Particles().Position(i);
            box[0] = std::min(box[0], World().ToPixels(p.x));
            box[1] = std::min(box[1], World().ToPixels(p.y));
            box[2] = std::max(box[2], World().ToPixels(p.x));
            box[3] = std::max(box[3], World().ToPixels(p.y));
        }
        return box;
    }

    PhysicsRoom room;
};

// A slot is a stable handle: deleting a group frees its slot for the next group and leaves the
// others in place.
TEST_F(PhysicsParticlesTest, GroupSlotsGrowAndAreTakenLowestFirst)
{
    room.MakeWorld(0.1f);
    // The circle is set once and no group is begun, so each EndParticleGroup below builds from the
    // same pending definition.
    World().SetParticleGroupCircle(10);
    EXPECT_EQ(World().EndParticleGroup(), 0);
    EXPECT_EQ(World().GroupSlotCount(), 1);
    EXPECT_EQ(World().EndParticleGroup(), 1);
    // The table grows past what is needed, by half of it: 1 + 0 = 1 for the first group, 2 + 1 = 3
    // for the second, 4 + 2 = 6 for the fourth. The third group fills the spare slot without
    // growth.
    EXPECT_EQ(World().GroupSlotCount(), 3);
    EXPECT_EQ(World().EndParticleGroup(), 2);
    EXPECT_EQ(World().EndParticleGroup(), 3);
    EXPECT_EQ(World().GroupSlotCount(), 6);
    World().DeleteParticleGroup(0);
    EXPECT_EQ(World().GetParticleGroupCount(0), 0);
    // Slots 4 and 5 are free as well, but the search starts from the bottom, so the freed slot 0
    // is taken.
    EXPECT_EQ(World().EndParticleGroup(), 0);
    // The same circle made each group: the pending shape stays after each end.
    EXPECT_GT(World().GetParticleGroupCount(0), 0);
    EXPECT_EQ(World().GetParticleGroupCount(0), World().GetParticleGroupCount(3));
}

TEST_F(PhysicsParticlesTest, JoiningMovesTheSecondGroupsParticlesIntoTheFirstAndEmptiesItsSlot)
{
    room.MakeWorld(0.1f);
    const int32_t a = SquareGroup(0, 0, 100, 100, 10);
    // The lone particle is created between the groups so that their index ranges don't touch: a,
    // then this one, then b. Joining must therefore reorder particles and not merely lengthen a
    // range. Category 7 lets the test find it afterwards.
    World().CreateParticle(0, 500, 500, 0, 0, 0, 1, 7);
    const int32_t b = SquareGroup(0, 0, 300, 100, 5);
    const int32_t countA = World().GetParticleGroupCount(a);
    const int32_t countB = World().GetParticleGroupCount(b);
    ASSERT_GT(countA, 0);
    ASSERT_GT(countB, 0);
    World().JoinParticleGroups(a, b);
    EXPECT_EQ(World().GetParticleGroupCount(b), 0);
    EXPECT_EQ(World().GroupInSlot(b), nullptr);
    EXPECT_EQ(World().GetParticleGroupCount(a), countA + countB);
    // The joined group is one range: its own particles, then the other's; the lone particle follows.
    const ParticleGroup& joined = *World().GroupInSlot(a);
    EXPECT_EQ(joined.BufferIndex(), 0);
    for (int32_t i = 0; i < countA + countB; ++i) EXPECT_EQ(Particles().Group(i), &joined) << i;
    EXPECT_EQ(Particles().Category(countA + countB), 7);
    // Index countA is now the first particle of the second group. That square reached 5 pixels
    // either side of x 300, which sets the tolerance; a particle of the first group would lie near
    // 100.
    EXPECT_NEAR(World().ToPixels(Particles().Position(countA).x), 300, 5.0f);
    // Invalid and equal slots change nothing.
    World().JoinParticleGroups(a, a);
    World().JoinParticleGroups(a, 99);
    EXPECT_EQ(World().GetParticleGroupCount(a), countA + countB);
}

TEST_F(PhysicsParticlesTest, GroupShapesFollowTheirUnits)
{
    room.MakeWorld(0.1f);
    // The radius is 0.05 metres, half a pixel, so that particles are fine enough to show a box
    // only two pixels wide. It has to be set before the group is made, because the spacing of the
    // fill follows it.
    World().Particles().SetRadius(0.05f);
    // A half width of exactly 0 counts as one pixel.
    World().SetParticleGroupBox(0, 10);
    World().BeginParticleGroup(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    const int32_t slot = World().EndParticleGroup();
    const std::vector<float> box = Bounds(slot);
    EXPECT_LE(box[2] - box[0], 2.0f);
    EXPECT_GT(box[3] - box[1], 15.0f);

    // A ninth polygon point is dropped: the ninth would have widened the triangle.
    World().SetParticleGroupPolygon();
    const float points[9][2] = {{0, 0}, {40, 0}, {0, 40}, {0, 0}, {40, 0}, {0, 40}, {0, 0}, {40, 0}, {400, 400}};
    for (const auto& p : points) World().AddParticleGroupPoint(p[0], p[1]);
    const int32_t triangle = World().EndParticleGroup();
    EXPECT_GT(World().GetParticleGroupCount(triangle), 0);
    EXPECT_LE(Bounds(triangle)[2], 41.0f);

    // Points that span no area make an empty group instead of stopping the process.
    World().SetParticleGroupPolygon();
    World().AddParticleGroupPoint(0, 0);
    World().AddParticleGroupPoint(10, 10);
    World().AddParticleGroupPoint(20, 20);
    const int32_t line = World().EndParticleGroup();
    EXPECT_EQ(World().GetParticleGroupCount(line), 0);
    // An empty group still occupies its slot, which sets it apart from a deleted one: both report
    // a count of 0, but only the deleted one reads as null.
    EXPECT_NE(World().GroupInSlot(line), nullptr);
}

// No frame runs here, so the readings are those of the group as created and can be compared
// directly with the values passed in.
TEST_F(PhysicsParticlesTest, GroupReadingsComeBackInRoomUnits)
{
    room.MakeWorld(0.1f);
    World().Particles().SetRadius(0.1f);
    World().BeginParticleGroup(0, ParticleGroupFlag::Rigid, 200, 100, 90, 30, -20, 90, 0xFF, 1, 1, 3);
    World().SetParticleGroupCircle(20);
    const int32_t slot = World().EndParticleGroup();
    // The angle comes back with its sign turned, 90 in and -90 out, while the angular velocity
    // below keeps its sign.
    EXPECT_NEAR(World().GetParticleGroupAngle(slot), -90.0, 1e-4);
    EXPECT_NEAR(World().GetParticleGroupX(slot), 200.0, 1e-3);
    EXPECT_NEAR(World().GetParticleGroupY(slot), 100.0, 1e-3);
    EXPECT_NEAR(World().GetParticleGroupAngVel(slot), 90.0, 0.5);
    EXPECT_NEAR(World().GetParticleGroupVelX(slot), 30.0, 0.01);
    EXPECT_NEAR(World().GetParticleGroupVelY(slot), -20.0, 0.01);
    // The centre is worked out from the particles, whose grid need not be symmetric about the
    // group's origin, so it may differ from it by up to a pixel. X and Y above follow the origin
    // and get a much tighter tolerance.
    EXPECT_NEAR(World().GetParticleGroupCentreX(slot), 200.0, 1.0);
    EXPECT_NEAR(World().GetParticleGroupCentreY(slot), 100.0, 1.0);
    const int32_t count = World().GetParticleGroupCount(slot);
    const float mass = Particles().ParticleMass();
    EXPECT_NEAR(World().GetParticleGroupMass(slot), mass * count, 1e-5);
    EXPECT_GT(World().GetParticleGroupInertia(slot), 0.0f);
    EXPECT_EQ(World().GetParticleGroupFlags(slot), ParticleGroupFlag::Rigid);
    World().SetParticleGroupFlags(slot, 0);
    EXPECT_EQ(World().GetParticleGroupFlags(slot), 0u);
    // One index below the table, one just past its end (a single group makes a single slot) and
    // one far beyond. The readings must answer zero for them and not touch the table.
    for (int32_t invalid : {-1, 1, 1000}) {
        EXPECT_EQ(World().GetParticleGroupCount(invalid), 0);
        EXPECT_EQ(World().GetParticleGroupMass(invalid), 0.0f);
        EXPECT_EQ(World().GetParticleGroupAngle(invalid), 0.0f);
        EXPECT_EQ(World().GetParticleGroupFlags(invalid), 0u);
    }
}

TEST_F(PhysicsParticlesTest, ParticlesKeepTheirColourCategoryAndUnits)
{
    room.MakeWorld(0.1f);
    struct Case {
        float alpha;
        uint8_t stored;
    } cases[] = {{1.0f, 255}, {1.5f, 126}, {0.5f, 127}, {0.0f, 0}};
    for (const Case& c : cases) {
        const int32_t index = World().CreateParticle(4, 30, 40, 50, -60, 0x123456, c.alpha, 9);
        ASSERT_GE(index, 0);
        EXPECT_EQ(Particles().Colour(index).a, c.stored) << c.alpha;
        // Colours carry red in the lowest byte, so 0x123456 splits into red 0x56, green 0x34 and
        // blue 0x12.
        EXPECT_EQ(Particles().Colour(index).r, 0x56);
        EXPECT_EQ(Particles().Colour(index).g, 0x34);
        EXPECT_EQ(Particles().Colour(index).b, 0x12);
        EXPECT_EQ(Particles().Category(index), 9);
        EXPECT_EQ(Particles().Flags(index), 4u);
        EXPECT_FLOAT_EQ(Particles().Position(index).x, 3.0f);
        EXPECT_FLOAT_EQ(Particles().Velocity(index).y, -6.0f);
    }
    // A position that is not a number is refused with -1 and takes up no index.
    EXPECT_EQ(World().CreateParticle(0, NAN, 0, 0, 0, 0, 1, 0), -1);
    // The loop left four particles, so a limit of five admits one more, at index 4, and refuses
    // the next. The refused one above must not have been counted, or index 4 would not come back.
    Particles().SetMaxCount(5);
    EXPECT_EQ(World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), 4);
    EXPECT_EQ(World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), -1);
}

TEST_F(PhysicsParticlesTest, FlagsChangeByIndexOrByCategory)
{
    room.MakeWorld(0.1f);
    for (int32_t category : {1, 2, 1}) World().CreateParticle(0, 0, 0, 0, 0, 0, 1, category);
    // Setting flags replaces the old ones and does not add to them, which is why the later call
    // leaves 64 and not 32 + 64.
    World().SetParticleCategoryFlags(1, 32);
    EXPECT_EQ(Particles().Flags(0), 32u);
    EXPECT_EQ(Particles().Flags(1), 0u);
    EXPECT_EQ(Particles().Flags(2), 32u);
    // Category 0 addresses all particles: none of the three was created with it, yet all of them
    // change.
    World().SetParticleCategoryFlags(0, 64);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Particles().Flags(i), 64u);
    World().SetParticleFlags(1, 8);
    // Index 3 is the count itself, the first invalid one. It and -1 must be ignored without
    // disturbing the neighbours.
    World().SetParticleFlags(3, 8);
    World().SetParticleFlags(-1, 8);
    EXPECT_EQ(Particles().Flags(1), 8u);
    EXPECT_EQ(Particles().Flags(2), 64u);
}

TEST_F(PhysicsParticlesTest, DeletedParticlesGoAtTheNextStepAndTheRestKeepTheirOrder)
{
    room.MakeWorld(0.1f);
    // Without gravity the particles stay at y 0, where the circle, box and polygon look for them
    // after the first frame.
    World().SetGravity(0, 0);
    for (int32_t i = 0; i < 5; ++i) World().CreateParticle(0, 100.0f * i, 0, 0, 0, 0, 1, i);
    World().DeleteParticle(1);
    World().DeleteParticle(99);
    // A particle created as a zombie goes too.
    World().CreateParticle(ParticleFlag::Zombie, 0, 500, 0, 0, 0, 1, 5);
    // Deletion only marks a particle, so the count is still five plus the zombie. Indices
    // therefore stay valid until the next step.
    EXPECT_EQ(Particles().Count(), 6);
    room.Frame();
    ASSERT_EQ(Particles().Count(), 4);
    // Particle 1 and the zombie are gone, so the categories read 0, 2, 3, 4: from index 1 on, each
    // is the index plus one.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Particles().Category(i), i == 0 ? 0 : i + 1) << i;
    EXPECT_EQ(World().DeleteParticlesInCircle(200, 0, 10), 1);
    EXPECT_EQ(World().DeleteParticlesInBox(300, 0, 40, 5), 1);
    const b2Vec2 miss[3] = {{0, 100}, {10, 100}, {0, 110}};
    EXPECT_EQ(World().DeleteParticlesInPolygon(miss, 3), 0);
    // The corners are in pixels although they are b2Vec2. The shape encloses only the particle at
    // x 400, category 4.
    const b2Vec2 around[4] = {{390, -10}, {410, -10}, {410, 10}, {390, 10}};
    EXPECT_EQ(World().DeleteParticlesInPolygon(around, 4), 1);
    EXPECT_EQ(Particles().Count(), 4);
    room.Frame();
    ASSERT_EQ(Particles().Count(), 1);
    EXPECT_EQ(Particles().Category(0), 0);
}

TEST_F(PhysicsParticlesTest, DeletingAGroupRemovesItsParticlesAndSpringsFollowTheirParticles)
{
    room.MakeWorld(0.1f);
    World().SetGravity(0, 0);
    const int32_t a = SquareGroup(ParticleFlag::Spring, 0, 100, 100, 10);
    const int32_t b = SquareGroup(ParticleFlag::Spring, 0, 300, 100, 10);
    // Read before the deletion, since the emptied slot would report 0. Both squares have the same
    // size, so it is also the count expected of b.
    const int32_t each = World().GetParticleGroupCount(a);
    World().DeleteParticleGroup(a);
    EXPECT_EQ(World().GroupInSlot(a), nullptr);
    room.Frame();
    EXPECT_EQ(Particles().Count(), each);
    // Removing a's particles shifts b's down to index 0. The springs between them must be shifted
    // too, or they would tie the wrong particles together and distort the square during the 60
    // frames below.
    EXPECT_EQ(World().GroupInSlot(b)->BufferIndex(), 0);
    // The remaining spring square keeps its spacing after many steps.
    const std::vector<float> before = Bounds(b);
    Frames(60);
    const std::vector<float> after = Bounds(b);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(after[k], before[k], 0.5f) << k;
}

TEST_F(PhysicsParticlesTest, ParticleRecordsGoIntoTheBufferAndItsPositionStays)
{
    room.MakeWorld(0.1f);
    for (int32_t i = 0; i < 3; ++i) World().CreateParticle(1u << i, 10.0f * i, 5, 1, 2, 255, 1, 40 + i);
    IBuffer buffer(64, BufferType::Grow, 1);
    // Writing starts at the buffer's position, not at its beginning, so a start of 4 shows up in
    // all the offsets checked below.
    buffer.Seek(0, 4);
    // This mask selects the position and the category. A record is then x, y and category at 4
    // bytes each, 12 in all; record 2 starts at 4 + 24 = 28 and ends at 40.
    World().WriteParticleData(buffer, 0x12, 0, 3);
    EXPECT_EQ(buffer.Position(), 4);
    for (int32_t i = 0; i < 3; ++i) {
        ScriptValue x, y, category;
        buffer.Peek(4 + 12 * i, BufferCode::F32, x);
        buffer.Peek(8 + 12 * i, BufferCode::F32, y);
        buffer.Peek(12 + 12 * i, BufferCode::S32, category);
        EXPECT_NEAR(x.real, 10.0 * i, 1e-4) << i;
        EXPECT_NEAR(y.real, 5.0, 1e-4) << i;
        EXPECT_EQ(category.real, 40.0 + i);
    }
    ScriptValue after;
    // Offset 40 is the first byte after the third record, so a non-zero word here would mean that
    // more was written than was asked for.
    buffer.Peek(40, BufferCode::S32, after);
    EXPECT_EQ(after.real, 0.0);
    // A first index at the count writes nothing.
    IBuffer empty(8, BufferType::Fixed, 1);
    World().WriteParticleData(empty, 0x1F, 3, 3);
    World().GetParticleDataParticle(-1, empty, 0x1F);
    for (int32_t offset = 0; offset < 8; offset += 4) {
        ScriptValue word;
        empty.Peek(offset, BufferCode::U32, word);
        EXPECT_EQ(word.real, 0.0);
    }
    EXPECT_EQ(empty.Position(), 0);
}

TEST_F(PhysicsParticlesTest, LiquidDroppedOnAFloorSpreadsAndStaysAboveIt)
{
    room.MakeWorld(0.1f, 60, 60);
    Particles().SetRadius(0.2f);
    Floor(320, 400, 300);
    // A block of water 6 metres tall, dropped from 4 metres above the floor.
    const int32_t slot = SquareGroup(ParticleFlag::Water, 0, 320, 330, 30);
    const std::vector<float> start = Bounds(slot);
    const int32_t count = World().GetParticleGroupCount(slot);
    Frames(120);
    EXPECT_EQ(World().GetParticleGroupCount(slot), count);
    const std::vector<float> end = Bounds(slot);
    // Nothing passed the floor's top (one particle radius is 2 pixels), nothing ran off its ends.
    EXPECT_LE(end[3], 400.0f - 1.0f);
    EXPECT_GT(end[0], 20.0f);
    EXPECT_LT(end[2], 620.0f);
    // The block ran out sideways and sank to a layer lower than it was tall.
    EXPECT_GT(end[2] - end[0], 2.0f * (start[2] - start[0]));
    // A block that landed without changing shape would have its centre at 400 - 30 = 370. A
    // greater y means that the liquid really sank into a lower layer.
    EXPECT_GT(World().GetParticleGroupCentreY(slot), 370.0f);
    // Falling has stopped: what moves now runs along the floor.
    EXPECT_LT(std::fabs(World().GetParticleGroupVelY(slot)), 5.0f);
}

// Each case gets its own room, so no particles are left over from the case before. The group
// starts with its lower edge at 395, 5 pixels above the floor's top at 400, and then has two
// seconds to collapse or hold.
TEST_F(PhysicsParticlesTest, BondedGroupsKeepTheirShapeWhereLiquidLosesIt)
{
    struct Case {
        uint32_t flags;
        uint32_t groupFlags;
        bool keepsShape;
    } cases[] = {
        {ParticleFlag::Water, 0, false},
        {ParticleFlag::Powder, 0, false},
        {ParticleFlag::Elastic, 0, true},
        {ParticleFlag::Water, ParticleGroupFlag::Rigid, true},
    };
    for (const Case& c : cases) {
        PhysicsRoom fresh;
        ASSERT_TRUE(fresh.world.Load({Object("floor")}));
        fresh.MakeWorld(0.1f, 60, 60);
        CPhysicsWorld& world = fresh.World();
        world.Particles().SetRadius(0.2f);
        fresh.MakeBound(0, 320, 410, PhysicsRoom::Box(60.0f, 1.0f, 0.0f));
        world.BeginParticleGroup(c.flags, c.groupFlags, 320, 375, 0, 0, 0, 0, 0, 1, 1, 0);
        world.SetParticleGroupBox(20, 20);
        const int32_t slot = world.EndParticleGroup();
        for (int32_t i = 0; i < 120; ++i) fresh.Frame();
        const ParticleGroup& group = *world.GroupInSlot(slot);
        float top = 1e30f, bottom = -1e30f;
        for (int32_t i = group.BufferIndex(); i < group.BufferIndex() + group.ParticleCount(); ++i) {
            top = std::min(top, world.ToPixels(world.Particles().Position(i).y));
            bottom = std::max(bottom, world.ToPixels(world.Particles().Position(i).y));
        }
        EXPECT_LE(bottom, 400.0f) << c.flags << "/" << c.groupFlags;
        // The group starts 36 pixels tall (the particles' centres one stride apart).
        if (c.keepsShape)
            EXPECT_GT(bottom - top, 24.0f) << c.flags << "/" << c.groupFlags;
        else
            EXPECT_LT(bottom - top, 15.0f) << c.flags << "/" << c.groupFlags;
    }
}

TEST_F(PhysicsParticlesTest, ARigidGroupKeepsEveryDistanceBetweenItsParticles)
{
    room.MakeWorld(0.1f, 60, 60);
    Particles().SetRadius(0.2f);
    Floor(320, 400, 300);
    // The group starts turned, moving sideways and spinning, so that it meets the floor at an
    // angle. The distances must survive rotation and impact, not just a straight fall.
    World().BeginParticleGroup(0, ParticleGroupFlag::Rigid, 300, 300, 30, 40, 0, 45, 0, 1, 1, 0);
    World().SetParticleGroupBox(20, 10);
    const int32_t slot = World().EndParticleGroup();
    const ParticleGroup& group = *World().GroupInSlot(slot);
    std::vector<b2Vec2> start;
    for (int32_t i = group.BufferIndex(); i < group.BufferIndex() + group.ParticleCount(); ++i)
        start.push_back(Particles().Position(i));
    Frames(150);
    // The start of the range is read again after the frames, because a group's range can move in
    // the buffer. The comparison relies on the particles keeping their order within it.
    const int32_t first = group.BufferIndex();
    for (size_t i = 0; i < start.size(); ++i) {
        // Taking every seventh partner keeps the number of pairs down while still covering near
        // and far ones. The tolerance of 0.02 metres is a fifth of a pixel.
        for (size_t j = i + 1; j < start.size(); j += 7) {
            const float before = b2Distance(start[i], start[j]);
            const float after = b2Distance(Particles().Position(first + int32_t(i)), Particles().Position(first + int32_t(j)));
            EXPECT_NEAR(after, before, 0.02f) << i << "-" << j;
        }
    }
    EXPECT_LE(Bounds(slot)[3], 400.0f);
}

TEST_F(PhysicsParticlesTest, WallParticlesStayWhereTheyAre)
{
    room.MakeWorld(0.1f, 60, 60);
    const int32_t wall = World().CreateParticle(ParticleFlag::Wall, 100, 100, 50, 0, 0, 1, 0);
    const int32_t water = World().CreateParticle(ParticleFlag::Water, 100, 60, 0, 0, 0, 1, 0);
    Frames(30);
    // The comparison is exact on purpose: a wall particle must not drift at all, and the velocity
    // of 50 it was created with must be gone.
    EXPECT_EQ(Particles().Position(wall), b2Vec2(10.0f, 10.0f));
    EXPECT_EQ(Particles().Velocity(wall), b2Vec2(0.0f, 0.0f));
    // The water particle fell onto the wall particle and came to rest on it or beside it.
    EXPECT_GT(Particles().Position(water).y, 6.0f);
}

TEST_F(PhysicsParticlesTest, ParticlesPouredIntoABoxStayInsideAndSettle)
{
    room.MakeWorld(0.1f, 60, 60);
    Particles().SetRadius(0.15f);
    // A cup of three static walls: floor at 400, sides at 250 and 390 pixels.
    Floor(320, 400, 80);
    // The half width of 0.5 metres is 5 pixels, so the inner faces lie at 245 + 5 = 250 and 395 -
    // 5 = 390. The walls reach from y 230 to 410, below the pouring height of 200 and past the
    // floor's top.
    room.MakeBound(0, 245, 320, PhysicsRoom::Box(0.5f, 9.0f, 0.0f));
    room.MakeBound(0, 395, 320, PhysicsRoom::Box(0.5f, 9.0f, 0.0f));
    for (int32_t frame = 0; frame < 120; ++frame) {
        // Every fourth of 120 frames adds four particles, 30 x 4 = 120 in all, the count expected
        // later. Their sideways speeds are -30, -10, 10 and 30, so that the stream fans out.
        if (frame % 4 == 0)
            for (int32_t k = 0; k < 4; ++k)
                World().CreateParticle(0, 300.0f + 8.0f * k, 200.0f, 20.0f * (k - 1.5f), 100.0f, 0, 1, 0);
        room.Frame();
    }
    Frames(240);
    ASSERT_EQ(Particles().Count(), 120);
    float fastest = 0.0f;
    for (int32_t i = 0; i < Particles().Count(); ++i) {
        const float x = World().ToPixels(Particles().Position(i).x);
        const float y = World().ToPixels(Particles().Position(i).y);
        EXPECT_GT(x, 250.0f) << i;
        EXPECT_LT(x, 390.0f) << i;
        EXPECT_LT(y, 400.0f) << i;
        fastest = std::max(fastest, World().ToPixels(Particles().Velocity(i).Length()));
    }
    EXPECT_LT(fastest, 20.0f);
}

TEST_F(PhysicsParticlesTest, ParticlesPushTheBodiesTheyMeet)
{
    room.MakeWorld(0.1f, 60, 60);
    World().SetGravity(0, 0);
    Particles().SetRadius(0.1f);
    CInstance* crate = room.MakeBound(1, 200, 100, PhysicsRoom::Box(1.0f, 1.0f, 0.2f));
    // The column spans y 91 to 109, within the crate's face from 90 to 110, so the particles meet
    // it head on. With gravity off, nothing else can set the crate moving.
    for (int32_t k = 0; k < 10; ++k) World().CreateParticle(0, 100, 91.0f + 2.0f * k, 200, 0, 0, 1, 0);
    Frames(60);
    EXPECT_GT(BodyOf(crate).GetLinearVelocity().x, 0.01f);
    // The crate's left face lies 10 pixels left of its centre. A particle beyond it would have
    // passed into the crate instead of pushing it.
    for (int32_t i = 0; i < Particles().Count(); ++i)
        EXPECT_LT(World().ToPixels(Particles().Position(i).x), World().ToPixels(BodyOf(crate).GetPosition().x) - 10.0f) << i;
}

TEST_F(PhysicsParticlesTest, ColourMixingParticlesTradeTheirColours)
{
    room.MakeWorld(0.1f, 60, 60);
    World().SetGravity(0, 0);
    World().CreateParticle(ParticleFlag::ColourMixing, 100, 100, 0, 0, 0x0000FF, 1, 0);
    World().CreateParticle(ParticleFlag::ColourMixing, 103, 100, 0, 0, 0xFF0000, 1, 0);
    World().CreateParticle(0, 300, 100, 0, 0, 0x0000FF, 1, 0);
    room.Frame();
    EXPECT_GT(Particles().Colour(0).b, 0);
    EXPECT_LT(Particles().Colour(0).r, 255);
    // Mixing moves colour from one particle to the other, so the red that the first loses is what
    // the second gains and the sum stays 255. The third lacks the flag and lies far off, so it
    // keeps its colour.
    EXPECT_EQ(Particles().Colour(0).r + Particles().Colour(1).r, 255);
    EXPECT_EQ(Particles().Colour(2).r, 255);
}

TEST_F(PhysicsParticlesTest, AHeapOnOneSpotIsSearchedWithinBoundsAndSpreads)
{
    room.MakeWorld(0.1f, 60, 60);
    World().SetGravity(0, 0);
    constexpr int32_t kCount = 2000;
    for (int32_t i = 0; i < kCount; ++i) World().CreateParticle(0, 100, 100, 0, 0, 0, 1, 0);
    room.Frame();
    // Two thousand particles on one spot have 2000 x 1999 / 2 = 1,999,000 possible pairs. The
    // limit is 66,000, so the work grows with the number of particles and not with its square.
    EXPECT_LE(Particles().PairCount(), 33 * kCount);
    Frames(30);
    float left = 1e30f, right = -1e30f;
    for (int32_t i = 0; i < kCount; ++i) {
        const float x = World().ToPixels(Particles().Position(i).x);
        // Coinciding particles have no direction between them, which could turn into a division by
        // zero. The check must come before min and max, since a NaN would fail their comparisons
        // and go unnoticed.
        ASSERT_TRUE(std::isfinite(x)) << i;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_GT(right - left, 20.0f);
}

TEST_F(PhysicsParticlesTest, TensileParticlesHoldABurstingBlobTogetherBetterThanWater)
{
    // A 6 x 6 blob at rest spacing bursting outward in zero gravity: how wide it is half a second on.
    auto widthAfterBurst = [](uint32_t flags) {
        PhysicsRoom fresh;
        // An ASSERT returns without a value and so can't stand in a lambda that returns a float;
        // EXPECT is used instead.
        EXPECT_TRUE(fresh.world.Load({Object("floor")}));
        CPhysicsWorld& world = fresh.MakeWorld(0.1f, 60, 60);
        world.SetGravity(0, 0);
        world.Particles().SetRadius(0.2f);
        for (int32_t row = 0; row < 6; ++row)
            for (int32_t column = 0; column < 6; ++column) {
                const float dx = 3.0f * (column - 2.5f);
                const float dy = 3.0f * (row - 2.5f);
                // The speed is proportional to the distance from the centre, so the blob widens
                // evenly. The outer columns start 7.5 pixels out at 30 pixels a second; without
                // any forces the width would go from 15 to 45 in half a second.
                world.CreateParticle(flags, 100 + dx, 100 + dy, 4.0f * dx, 4.0f * dy, 0, 1, 0);
            }
        for (int32_t i = 0; i < 30; ++i) fresh.Frame();
        float left = 1e30f, right = -1e30f;
        for (int32_t i = 0; i < world.Particles().Count(); ++i) {
            left = std::min(left, world.ToPixels(world.Particles().Position(i).x));
            right = std::max(right, world.ToPixels(world.Particles().Position(i).x));
        }
        return right - left;
    };
    const float water = widthAfterBurst(ParticleFlag::Water);
    // Water has to double the starting width first, otherwise the comparison with the tensile blob
    // would say little.
    EXPECT_GT(water, 30.0f);
    EXPECT_LT(widthAfterBurst(ParticleFlag::Tensile), 0.9f * water);
}

TEST_F(PhysicsParticlesTest, ViscousNeighboursSlowEachOthersSlidingWhereWaterDoesNot)
{
    // Two particles one above the other sliding past each other sideways in zero gravity.
    struct Case {
        uint32_t flags;
        bool slowed;
    } cases[] = {{ParticleFlag::Water, false}, {ParticleFlag::Viscous, true}};
    for (const Case& c : cases) {
        PhysicsRoom fresh;
        ASSERT_TRUE(fresh.world.Load({Object("floor")}));
        CPhysicsWorld& world = fresh.MakeWorld(0.1f, 60, 60);
        world.SetGravity(0, 0);
        world.Particles().SetRadius(0.2f);
        world.CreateParticle(c.flags, 100, 100, 10, 0, 0, 1, 0);
        world.CreateParticle(c.flags, 100, 103, -10, 0, 0, 1, 0);
        // One frame only. The particles are 3 pixels apart with a diameter of 4, so they touch,
        // and as one is straight above the other, pressure acts vertically. Once they slid
        // further, it would change the sideways speeds of water too.
        fresh.Frame();
        // The speeds start at 1 and -1 metres a second, a difference of 2. Water must keep exactly
        // that, while viscosity has to take off more than 0.1.
        const float sliding = world.Particles().Velocity(0).x - world.Particles().Velocity(1).x;
        if (c.slowed)
            EXPECT_LT(sliding, 1.9f) << c.flags;
        else
            EXPECT_FLOAT_EQ(sliding, 2.0f) << c.flags;
    }
}

TEST_F(PhysicsParticlesTest, ASolidGroupPushesAnotherGroupsParticlesOutInsteadOfMixing)
{
    // A small square of water laid over the right edge of a bigger one in zero gravity: how many
    // of the small square's particles lie closer than 0.9 of the fill spacing to one of the big
    // square's, at the start and ten frames on. Only a solid group on either side separates them.
    struct Case {
        uint32_t bigGroupFlags;
        uint32_t smallGroupFlags;
        bool separated;
    } cases[] = {
        {0, 0, false},
        {ParticleGroupFlag::Solid, 0, true},
        {0, ParticleGroupFlag::Solid, true},
    };
    for (const Case& c : cases) {
        PhysicsRoom fresh;
        ASSERT_TRUE(fresh.world.Load({Object("floor")}));
        CPhysicsWorld& world = fresh.MakeWorld(0.1f, 60, 60);
        world.SetGravity(0, 0);
        PhysicsParticleSystem& particles = world.Particles();
        particles.SetRadius(0.2f);
        world.BeginParticleGroup(0, c.bigGroupFlags, 100, 100, 0, 0, 0, 0, 0, 1, 1, 0);
        world.SetParticleGroupBox(20, 20);
        // This reference is still used after the second group is made, so a group must keep its
        // address while the slot table grows from one to three.
        const ParticleGroup& big = *world.GroupInSlot(world.EndParticleGroup());
        // The big square covers x 80 to 120 and the small one 110 to 130, so the left half of the
        // small square starts inside the big one.
        world.BeginParticleGroup(0, c.smallGroupFlags, 120, 100, 0, 0, 0, 0, 0, 1, 1, 0);
        world.SetParticleGroupBox(10, 10);
        const ParticleGroup& small = *world.GroupInSlot(world.EndParticleGroup());
        // The ranges are read anew on each call, so the count stays right if particles have moved
        // in the buffer. The limit is 0.9 of 3 pixels, or 2.7, so particles at normal spacing
        // don't count.
        auto crowded = [&] {
            int32_t count = 0;
            for (int32_t i = small.BufferIndex(); i < small.BufferIndex() + small.ParticleCount(); ++i) {
                bool near = false;
                for (int32_t j = big.BufferIndex(); j < big.BufferIndex() + big.ParticleCount(); ++j)
                    near = near || b2Distance(particles.Position(i), particles.Position(j)) < 0.9f * particles.Stride();
                count += near ? 1 : 0;
            }
            return count;
        };
        const int32_t before = crowded();
        // The overlap has to be substantial at the start, or the separated cases would reach 0
        // without any pushing.
        ASSERT_GT(before, 20) << c.bigGroupFlags << "/" << c.smallGroupFlags;
        for (int32_t i = 0; i < 10; ++i) fresh.Frame();
        const int32_t after = crowded();
        if (c.separated)
            EXPECT_EQ(after, 0) << c.bigGroupFlags << "/" << c.smallGroupFlags;
        else
            EXPECT_GT(after, before / 2) << c.bigGroupFlags << "/" << c.smallGroupFlags;
        // Nothing was lost on the way.
        EXPECT_EQ(big.ParticleCount() + small.ParticleCount(), particles.Count());
    }
}

}  // namespace
