// Bodies made from an object's own physics settings as its instances enter a room with a world,
// and the motion stage handing a room with a world to it.
#include "core/error_report.h"
#include "core/error_variables.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/physics_world_service.h"
#include "services/profiler.h"
#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Answers the sprite lookup with one 32 by 32 sprite at index 0. For any other index it returns
// false and leaves the output untouched.
bool AnySprite(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 0) return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 32;
    out.height = 32;
    return true;
}

// What the points mean depends on the shape: with shape 0 they are the centre and then the radius
// in x, with shape 1 the corners in order.
container_writer::ObjectRecord PhysicsObject(const std::string& name, int32_t shape,
                                             std::vector<container_writer::PhysicsPoint> points)
{
    auto record = Object(name);
    // The one index AnySprite knows.
    record.spriteIndex = 0;
    record.physicsEnabled = true;
    record.physicsShape = shape;
    record.physicsDensity = 0.5f;
    record.physicsFriction = 0.7f;
    record.physicsRestitution = 0.25f;
    record.physicsGroup = -3;
    record.physicsLinearDamping = 0.1f;
    record.physicsPoints = std::move(points);
    return record;
}

class PhysicsAttachTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        room.world.sprites.find = AnySprite;
        // Instances name their object by its place in this list: 0 is the disc, 1 the slab and 2
        // the broken one, a circle without its radius point.
        ASSERT_TRUE(room.world.Load({PhysicsObject("disc", 0, {{16, 16}, {8, 0}}),
                                     PhysicsObject("slab", 1, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}),
                                     PhysicsObject("broken", 0, {{16, 16}})}));
        room.MakeWorld(0.1f);
    }
    CInstance* Enter(int32_t object, float x, float y, float xscale = 1.0f, float yscale = 1.0f)
    {
        CInstance* instance = room.Make(object, x, y);
        instance->spriteIndex = 0;
        // The scale must be set before the attach call, which builds the shape from it.
        instance->imageXScale = xscale;
        instance->imageYScale = yscale;
        Instance_AttachPhysics(*instance, &room.world.room);
        return instance;
    }
    PhysicsRoom room;
};

TEST_F(PhysicsAttachTest, ACircleObjectIsOffsetByItsCentrePoint)
{
    // The definitions live for the process: the id after this probe's is the next one made.
    const int32_t probe = PhysicsFixture_Create()->id;
    // The probe is deleted again; only its id is wanted, to tell which one the attach call will
    // use.
    ASSERT_TRUE(PhysicsFixture_Delete(probe));
    CInstance* disc = Enter(0, 100.0f, 100.0f);
    ASSERT_NE(disc->physicsBody, nullptr);
    const b2Fixture* fixture = BodyOf(disc).GetFixtureList();
    // The radius point of 8 pixels times 0.1.
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.8f);
    // The body sits at the circle's centre, not at the instance: (100 + 16) * 0.1 = 11.6.
    EXPECT_NEAR(BodyOf(disc).GetPosition().x, 11.6f, 1e-5);
    EXPECT_NEAR(BodyOf(disc).GetPosition().y, 11.6f, 1e-5);
    EXPECT_EQ(BodyOf(disc).GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.25f);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, -3);
    EXPECT_FLOAT_EQ(BodyOf(disc).GetLinearDamping(), 0.1f);
    // The temporary definition (the next id) is gone again.
    EXPECT_EQ(PhysicsFixture_Find(probe + 1), nullptr);
    const int32_t after = PhysicsFixture_Create()->id;
    // Proves that the id after the probe was really handed out in between, so finding nothing
    // under it means deleted and not never made.
    EXPECT_GT(after, probe + 1);
    EXPECT_TRUE(PhysicsFixture_Delete(after));
}

TEST_F(PhysicsAttachTest, AStretchedCircleIsReportedAndMadeAtScaleOne)
{
    ErrorVariables_Clear();
    // Scales of 2 and 1 would turn the circle into an ellipse.
    CInstance* disc = Enter(0, 100.0f, 100.0f, 2.0f, 1.0f);
    EXPECT_NE(Error_LastText().find("Image scale for physics object using circle collision should not vary across "
                                    "axes: disc"),
              std::string::npos);
    ASSERT_NE(disc->physicsBody, nullptr);
    // Still 8 * 0.1; taking the x scale would give 1.6.
    EXPECT_FLOAT_EQ(BodyOf(disc).GetFixtureList()->GetShape()->m_radius, 0.8f);

    // Without this, the second check could be looking at the first report.
    ErrorVariables_Clear();
    CInstance* broken = Enter(2, 0.0f, 0.0f);
    EXPECT_NE(Error_LastText().find("Corrupt shape data for broken"), std::string::npos);
    EXPECT_EQ(broken->physicsBody, nullptr);
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

TEST_F(PhysicsAttachTest, AMirroredBoxKeepsItsWinding)
{
    // A scale of -1 moves the corners from x 0 to 20 over to 0 to -20, which reverses their order
    // around the box. Unless the order is turned back the area is negative, and such a box gets no
    // body.
    for (float xscale : {1.0f, -1.0f}) {
        ErrorVariables_Clear();
        CInstance* slab = Enter(1, 100.0f, 100.0f, xscale, 1.0f);
        ASSERT_NE(slab->physicsBody, nullptr) << xscale;
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        const auto* box = static_cast<const b2PolygonShape*>(BodyOf(slab).GetFixtureList()->GetShape());
        ASSERT_EQ(box->m_count, 4);
        b2AABB bounds;
        // An identity transform keeps the bounds relative to the body, so the expected numbers are
        // just the corners times 0.1: 20 pixels wide is 2, on the left side when mirrored.
        box->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
        EXPECT_NEAR(bounds.lowerBound.x, xscale > 0 ? 0.0f : -2.0f, 1e-2);
        EXPECT_NEAR(bounds.upperBound.x, xscale > 0 ? 2.0f : 0.0f, 1e-2);
        EXPECT_NEAR(bounds.upperBound.y, 1.0f, 1e-2);
    }
}

TEST_F(PhysicsAttachTest, TheMotionStageStepsOnlyARoomWithAWorld)
{
    CInstance* disc = Enter(0, 100.0f, 100.0f);
    EXPECT_TRUE(PhysicsWorlds().Update(room.world.room, false));
    // Gravity points towards larger y, and the step writes the body's new place back to the
    // instance in pixels.
    EXPECT_GT(disc->y, 100.0f);
    CGameRoom plain;
    EXPECT_FALSE(PhysicsWorlds().Update(plain, false));
}

// While the profiler records, each world's turn is one "PhysicsWorldUpdate" section; a room
// without a world opens none.
TEST_F(PhysicsAttachTest, TheWorldsTurnIsOneProfilerSection)
{
    // The category fills the bits from 28 up and the routine the ones below, the same layout as a
    // node's key.
    constexpr uint32_t kWorldKey =
        uint32_t(ProfileCategory::Routine) << 28 | uint32_t(ProfileRoutine::PhysicsWorldUpdate);
    // Starts from empty counts, so sections recorded by earlier tests cannot add to the total.
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);
    Profiler_Get().FrameBegin();
    CGameRoom plain;
    EXPECT_TRUE(PhysicsWorlds().Update(room.world.room, false));
    EXPECT_FALSE(PhysicsWorlds().Update(plain, false));
    EXPECT_TRUE(PhysicsWorlds().Update(room.world.room, false));
    Profiler_Get().FrameEnd();
    uint64_t calls = 0;
    // Adds up every node with the key instead of expecting a single one, so the total does not
    // depend on how the tree is arranged.
    for (const ProfileNode& node : Profiler_Get().Nodes())
        if (node.key == kWorldKey) calls += node.calls;
    // The total is already in a local, so the profiler can be reset before the check and leaves
    // nothing behind for later tests.
    Profiler_ResetState();
    EXPECT_EQ(calls, 2u);
}

TEST_F(PhysicsAttachTest, TheRoomsOwnSettingsMakeItsWorld)
{
    CGameRoom source;
    source.pixelsToMetres = 0.05f;
    source.gravityX = 1;
    source.gravityY = 9;
    source.speed = 45;
    // The caller owns the new world, which is released here and never attached to the room.
    std::unique_ptr<CPhysicsWorld> world(PhysicsWorlds().Make(source));
    EXPECT_FLOAT_EQ(world->scale, 0.05f);
    EXPECT_EQ(world->updateSpeed, 45);
    // Gravity is passed on as set, not multiplied by the 0.05 scale.
    EXPECT_EQ(world->Engine().GetGravity(), b2Vec2(1.0f, 9.0f));
}

}  // namespace
