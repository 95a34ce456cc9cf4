/*
 * Registers the instance variables and calls the getters and setters of the phy_ rows by name,
 * with a fake body in place of a physics engine. A read or write passes from the row through the
 * installed PhysicsVariableAccess to the FakeBody behind the instance's physicsBody, and the tests
 * check both ends. The speed rows also depend on the current room, the layer model flag and the
 * frame timer, all of them global. SetUp registers the rows and installs the access before a test
 * looks anything up, and TearDown takes both back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "instance_world.h"
#include "core/value.h"
#include "runner/rooms/room.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/load/frame_timer.h"
#include "runner/load/game_header.h"
#include "runner/builtins/physics_variable_access.h"
#include "runner/load/load_state.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

// Pi rounded to float. Angles are compared exactly, so the expected values have to start from the
// same rounded number as the rows.
constexpr float kPi = 3.1415927410125732f;

// A body with the few behaviours of a Box2D body that the rows rely on.
struct FakeBody {
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    bool awake = false;
    int32_t type = PhysicsBodyType::Dynamic;
    float angularVelocity = 0.0f;
    float angularDamping = 0.0f, linearDamping = 0.0f;
    bool bullet = false, fixedRotation = false, active = true;
    float mass = 0.0f, inertia = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;

    // Lets ExpectRowsFail compare the whole body before and after. A field added to the struct is
    // covered without further code.
    bool operator==(const FakeBody&) const = default;
};

// Undoes the cast made by AsPhysicsObject, so it may be used only on pointers that came from
// there.
FakeBody& B(CPhysicsObject& body)
{
    return *reinterpret_cast<FakeBody*>(&body);
}

// The result is just a handle for the instance to carry. There is no CPhysicsObject behind it, so
// its members must not be touched.
CPhysicsObject* AsPhysicsObject(FakeBody& body)
{
    return reinterpret_cast<CPhysicsObject*>(&body);
}

// Answers from the FakeBody and holds what the tests steer: whether a world exists, its scale and
// the contact in progress. Its setters differ in whether they wake the body, and the tests on
// awake depend on that.
class FakeAccess : public PhysicsVariableAccess {
public:
    bool hasWorld = true;
    // World units per room pixel: 50 pixels are 5.0 in the body, and 3.0 in the body reads as 30
    // pixels.
    float scale = 0.1f;
    CInstance* contactInstance = nullptr;   // the instance in the contact being handled
    int32_t contactPoints = 0;
    std::vector<int32_t> askedPoints;

    CPhysicsObject* Body(CInstance& i) override { return i.physicsBody; }
    bool WorldScale(float& s) override
    {
        // The scale is filled in even when there is no world. A row that ignored the return value
        // would go on to give a result, and ExpectRowsFail would catch it.
        s = scale;
        return hasWorld;
    }
    float Angle(CPhysicsObject& b) override { return B(b).angle; }
    void Position(CPhysicsObject& b, float& x, float& y) override { x = B(b).x, y = B(b).y; }
    // Does not wake the body, unlike SetPosition. phy_rotation is expected to wake it, so the row
    // needs another call for that.
    void SetTransform(CPhysicsObject& b, float x, float y, float angle) override
    {
        B(b).x = x, B(b).y = y, B(b).angle = angle;
    }
    bool IsAwake(CPhysicsObject& b) override { return B(b).awake; }
    void SetAwake(CPhysicsObject& b, bool awake) override { B(b).awake = awake; }
    int32_t BodyType(CPhysicsObject& b) override { return B(b).type; }
    float AngularVelocity(CPhysicsObject& b) override { return B(b).angularVelocity; }
    void SetAngularVelocity(CPhysicsObject& b, float w) override
    {
        // A static body keeps its angular velocity and is not woken here.
        if (B(b).type == PhysicsBodyType::Static)
            return;
        // The square makes the test independent of the sign, so turning either way wakes the body
        // and a zero velocity does not.
        if (w * w > 0.0f)
            B(b).awake = true;
        B(b).angularVelocity = w;
    }
    float AngularDamping(CPhysicsObject& b) override { return B(b).angularDamping; }
    void SetAngularDamping(CPhysicsObject& b, float d) override { B(b).angularDamping = d; }
    float LinearDamping(CPhysicsObject& b) override { return B(b).linearDamping; }
    void SetLinearDamping(CPhysicsObject& b, float d) override { B(b).linearDamping = d; }
    bool IsBullet(CPhysicsObject& b) override { return B(b).bullet; }
    void SetBullet(CPhysicsObject& b, bool v) override { B(b).bullet = v; }
    bool IsFixedRotation(CPhysicsObject& b) override { return B(b).fixedRotation; }
    void SetFixedRotation(CPhysicsObject& b, bool v) override { B(b).fixedRotation = v; }
    bool IsActive(CPhysicsObject& b) override { return B(b).active; }
    void SetActive(CPhysicsObject& b, bool v) override { B(b).active = v; }
    float Mass(CPhysicsObject& b) override { return B(b).mass; }
    float Inertia(CPhysicsObject& b) override { return B(b).inertia; }
    void WorldCenter(CPhysicsObject& b, float& x, float& y) override { x = B(b).centreX, y = B(b).centreY; }
    void LinearVelocity(CPhysicsObject& b, float& x, float& y) override { x = B(b).vx, y = B(b).vy; }
    void SetPosition(CPhysicsObject& b, float x, float y) override
    {
        B(b).x = x, B(b).y = y, B(b).awake = true;
    }
    void SetLinearVelocity(CPhysicsObject& b, float x, float y) override
    {
        B(b).vx = x, B(b).vy = y, B(b).awake = true;
    }
    void PreviousPosition(CPhysicsObject& b, float& x, float& y) override { x = B(b).previousX, y = B(b).previousY; }
    // The contact belongs to one instance, compared by address. For other instances the count is
    // 0, which is a valid answer and not a failure.
    int32_t CollisionPointCount(CInstance& i) override { return &i == contactInstance ? contactPoints : 0; }
    bool CollisionPoint(CInstance& i, int32_t n, float& x, float& y) override
    {
        // Recorded before the range check, so the numbers that get refused are listed too.
        askedPoints.push_back(n);
        if (&i != contactInstance || n < 0 || n >= contactPoints)
            return false;
        // Point 1 gives (101, 201), so a mixed-up axis or point number shows in the result.
        x = 100.0f + n, y = 200.0f + n;
        return true;
    }
    bool CollisionNormal(CInstance& i, int32_t n, float& x, float& y) override
    {
        if (&i != contactInstance || n < 0 || n >= contactPoints)
            return false;
        x = 0.0f, y = -1.0f;
        return true;
    }
};

// needsWorld marks a row that must fail when the room has no physics world. The failure tests walk
// this table, so a new row is covered by them once it is listed here.
struct PhyRow {
    const char* name;
    bool needsWorld;
};

// Lengths, linear speeds and contact data need the world. Angles, damping, flags, mass and body
// type come from the body alone.
const PhyRow kPhysicsRows[] = {
    {"phy_rotation", false},          {"phy_position_x", true},         {"phy_position_y", true},
    {"phy_angular_velocity", false},  {"phy_linear_velocity_x", true},  {"phy_linear_velocity_y", true},
    {"phy_speed_x", true},            {"phy_speed_y", true},            {"phy_angular_damping", false},
    {"phy_linear_damping", false},    {"phy_bullet", false},            {"phy_fixed_rotation", false},
    {"phy_active", false},            {"phy_mass", false},              {"phy_inertia", false},
    {"phy_com_x", true},              {"phy_com_y", true},              {"phy_speed", true},
    {"phy_dynamic", false},           {"phy_kinematic", false},         {"phy_sleeping", false},
    {"phy_position_xprevious", true}, {"phy_position_yprevious", true}, {"phy_collision_points", true},
    {"phy_collision_x", true},        {"phy_collision_y", true},        {"phy_col_normal_x", true},
    {"phy_col_normal_y", true},
};

class PhysicsVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable table is global, so rows left by another test are dropped before the
        // instance rows are registered.
        BuiltinVariable_FreeAll();
        BuiltinVariables_RegisterInstance();
        PhysicsAccess.Install(&access);
        // The speed rows convert between seconds and steps with this number while the layer model
        // is off.
        room.speed = 30;
        GameState_Get().currentRoom = &room;
        instance->physicsBody = AsPhysicsObject(body);
    }
    void TearDown() override
    {
        instance->physicsBody = nullptr;   // not ours to destroy
        // The room and the access are members of the fixture and end with it, so the globals must
        // let go of them here.
        GameState_Get().currentRoom = nullptr;
        PhysicsAccess.Install(nullptr);
        // One test below turns the layer model on. Without this reset, later tests would take the
        // frame rate from the timer instead of the room.
        LoadState_Get().layerModelActive = false;
        BuiltinVariable_FreeAll();
    }

    static const BuiltinVariable& Row(const char* name)
    {
        const int32_t index = BuiltinVariable_Find(name);
        EXPECT_GE(index, 0) << name;
        return *BuiltinVariable_Row(index);
    }

    // The out value starts undefined, so a getter that reports success without writing fails the
    // kind check. The contact tests pass a point number as the index; the other reads leave the
    // default.
    double Read(const char* name, int32_t packedIndex = NoArrayIndex)
    {
        ScriptValue out = ScriptValue::MakeUndefined();
        EXPECT_TRUE(Row(name).getter(instance.get(), packedIndex, &out)) << name;
        EXPECT_TRUE(out.Is(ValueKind::Real)) << name;
        return out.real;
    }

    // For writes that must succeed. Tests of refused writes call the setter themselves.
    void Write(const char* name, double value)
    {
        const ScriptValue v = ScriptValue::MakeReal(value);
        EXPECT_TRUE(Row(name).setter(instance.get(), NoArrayIndex, &v)) << name;
    }

    // Every row fails: reads leave the out value as it was, writes change nothing.
    void ExpectRowsFail(bool worldRowsOnly)
    {
        const FakeBody before = body;
        for (const PhyRow& spec : kPhysicsRows) {
            // In a room without a world the remaining rows are meant to work, so they are left out
            // of that check.
            if (worldRowsOnly && !spec.needsWorld)
                continue;
            const BuiltinVariable& row = Row(spec.name);
            // -123 is a marker: a getter that wrote its result before failing would replace it.
            ScriptValue out = ScriptValue::MakeReal(-123.0);
            EXPECT_FALSE(row.getter(instance.get(), 0, &out)) << spec.name;
            EXPECT_TRUE(out.Is(ValueKind::Real) && out.real == -123.0) << spec.name;
            // A row without a setter is read-only, so its getter alone is tried.
            if (row.setter) {
                const ScriptValue v = ScriptValue::MakeReal(1.0);
                EXPECT_FALSE(row.setter(instance.get(), 0, &v)) << spec.name;
            }
        }
        // One comparison after the loop covers all the setters, since none of them may leave a
        // trace.
        EXPECT_TRUE(before == body);
    }

    FakeWorld world;
    FakeAccess access;
    FakeBody body;
    CGameRoom room;
    instance_test::InstancePtr instance = MakeInstance(0, 0);
};

TEST_F(PhysicsVariablesTest, EveryRowFailsForAnInstanceWithoutABody)
{
    // The access, the world and the room stay in place, so the missing body alone has to make the
    // rows fail.
    instance->physicsBody = nullptr;
    ExpectRowsFail(false);
}

TEST_F(PhysicsVariablesTest, EveryRowFailsWhileNoPhysicsLayerIsInstalled)
{
    // The instance still carries its body, so the rows have to notice the missing access itself.
    PhysicsAccess.Install(nullptr);
    ExpectRowsFail(false);
}

TEST_F(PhysicsVariablesTest, WorldRowsFailInARoomWithoutAWorldAndTheOthersStillWork)
{
    access.hasWorld = false;
    ExpectRowsFail(true);
    // phy_mass and phy_bullet need no world, so a read and a write of such rows must still reach
    // the body.
    body.mass = 2.5f;
    EXPECT_EQ(Read("phy_mass"), 2.5);
    Write("phy_bullet", 1);
    EXPECT_TRUE(body.bullet);
}

TEST_F(PhysicsVariablesTest, PositionsAreInRoomPixels)
{
    body.x = 3.0f;
    body.y = 4.0f;
    body.angle = 0.5f;
    // Reading divides by the scale: 3.0 / 0.1 = 30.
    EXPECT_EQ(Read("phy_position_x"), 30.0);
    EXPECT_EQ(Read("phy_position_y"), 40.0);

    Write("phy_position_x", 50);
    EXPECT_EQ(body.x, 5.0f);
    // The calls that move a body take both coordinates, so the row has to pass the current y along
    // with the new x: 50 * 0.1 = 5.0. Otherwise y would change as well.
    EXPECT_EQ(body.y, 4.0f);
    EXPECT_EQ(body.angle, 0.5f);
    EXPECT_TRUE(body.awake);

    Write("phy_position_y", 10);
    EXPECT_EQ(body.x, 5.0f);
    EXPECT_EQ(body.y, 1.0f);

    body.centreX = 1.5f;
    body.centreY = -2.0f;
    body.previousX = 0.5f;
    body.previousY = 0.25f;
    EXPECT_EQ(Read("phy_com_x"), 15.0);
    // The sign is kept: -2.0 / 0.1 = -20, with no flip of the y axis.
    EXPECT_EQ(Read("phy_com_y"), -20.0);
    EXPECT_EQ(Read("phy_position_xprevious"), 5.0);
    EXPECT_EQ(Read("phy_position_yprevious"), 2.5);
}

TEST_F(PhysicsVariablesTest, RotationIsInDegreesWithPiAsAFloat)
{
    // 90 * pi / 180 gives pi / 2, with the same sign in both directions, and reading it back has
    // to land on exactly 90.
    Write("phy_rotation", 90);
    EXPECT_EQ(body.angle, kPi / 2.0f);
    EXPECT_TRUE(body.awake);
    EXPECT_EQ(Read("phy_rotation"), 90.0);

    body.angle = kPi;
    EXPECT_EQ(Read("phy_rotation"), 180.0);
}

TEST_F(PhysicsVariablesTest, AngularVelocityWakesEveryBodyButAStaticOneKeepsIts)
{
    Write("phy_angular_velocity", 180);
    // Just the unit changes, from degrees to radians. Neither the world scale nor the room speed
    // enters into it.
    EXPECT_EQ(body.angularVelocity, kPi);
    EXPECT_TRUE(body.awake);
    EXPECT_EQ(Read("phy_angular_velocity"), 180.0);

    body.type = PhysicsBodyType::Static;
    body.angularVelocity = 0.0f;
    // FakeAccess neither turns nor wakes a static body, so finding this one awake afterwards shows
    // that the row wakes it with a call of its own.
    body.awake = false;
    Write("phy_angular_velocity", 90);
    EXPECT_EQ(body.angularVelocity, 0.0f);
    EXPECT_TRUE(body.awake);
}

TEST_F(PhysicsVariablesTest, VelocitiesAndSpeedsFollowScaleAndFrameRate)
{
    body.vx = 3.0f;
    body.vy = 4.0f;
    EXPECT_EQ(Read("phy_linear_velocity_x"), 30.0);
    EXPECT_EQ(Read("phy_linear_velocity_y"), 40.0);
    // The speed rows count pixels per step: 3.0 / 0.1 = 30 pixels a second, divided by 30 steps is
    // 1.
    EXPECT_EQ(Read("phy_speed_x"), 1.0);
    // 40 / 30 has no exact float value. The expectation repeats the divisions in float and in the
    // same order, so that it can be compared exactly.
    const float sy = 4.0f / 0.1f / 30.0f;
    EXPECT_EQ(Read("phy_speed_y"), static_cast<double>(sy));
    EXPECT_EQ(Read("phy_speed"), static_cast<double>(std::sqrt(1.0f + sy * sy)));

    // Back the other way: 1 pixel * 30 steps * 0.1 = 3.0, with vy passed through unchanged.
    Write("phy_speed_x", 1);
    EXPECT_EQ(body.vx, 3.0f);
    EXPECT_EQ(body.vy, 4.0f);
    Write("phy_speed_y", 2);
    EXPECT_EQ(body.vy, 6.0f);
    // This row counts per second, so the room speed plays no part: -10 * 0.1 = -1.0.
    Write("phy_linear_velocity_x", -10);
    EXPECT_EQ(body.vx, -1.0f);
    EXPECT_EQ(body.vy, 6.0f);

    // In the layer model the frame rate is the game speed.
    CFrameTimer& timer = Runner_FrameTimer();
    // TearDown does not touch the shared timer, so this test saves the target and restores it on
    // its last line.
    const double savedTarget = timer.TargetFps();
    LoadState_Get().layerModelActive = true;
    timer.SetTargetFps(60.0);
    body.vx = 3.0f;
    // 3.0 / 0.1 / 60 = 0.5. The room's speed of 30 would have given 1.
    EXPECT_EQ(Read("phy_speed_x"), 0.5);
    // A game speed with a fraction: the speed rows divide and multiply by the game speed itself
    // (the world's own step takes its whole part).
    timer.SetTargetFps(59.94);
    EXPECT_EQ(Read("phy_speed_x"), static_cast<double>(3.0f / 0.1f / static_cast<float>(59.94)));
    Write("phy_speed_x", 1);
    // 1 * 59.94 * 0.1 = 5.994, where a rate cut down to 59 would give 5.9. The comparison allows
    // for float rounding in the products.
    EXPECT_FLOAT_EQ(body.vx, 5.994f);
    timer.SetTargetFps(savedTarget);
}

TEST_F(PhysicsVariablesTest, SpeedRowsFailOutsideARoom)
{
    // The body and the world are still there. What is missing is the room speed, so the rows
    // refuse instead of picking a rate.
    GameState_Get().currentRoom = nullptr;
    ScriptValue out = ScriptValue::MakeReal(9.0);
    EXPECT_FALSE(Row("phy_speed_x").getter(instance.get(), 0, &out));
    EXPECT_FALSE(Row("phy_speed").getter(instance.get(), 0, &out));
    EXPECT_EQ(out.real, 9.0);
    const ScriptValue v = ScriptValue::MakeReal(1.0);
    EXPECT_FALSE(Row("phy_speed_y").setter(instance.get(), 0, &v));
    EXPECT_EQ(body.vy, 0.0f);
}

// Pairs a row with a pointer to the FakeBody member it drives, so one loop can serve the three
// flags.
struct FlagCase {
    const char* name;
    bool FakeBody::*flag;
};

TEST_F(PhysicsVariablesTest, FlagsAreSetAboveOneHalf)
{
    const FlagCase cases[] = {
        {"phy_bullet", &FakeBody::bullet},
        {"phy_fixed_rotation", &FakeBody::fixedRotation},
        {"phy_active", &FakeBody::active},
    };
    for (const FlagCase& c : cases) {
        // 0.51 is on and 0.5 is off, so the limit itself does not count. -1 is off as well, which
        // rules out a plain test for non-zero.
        for (const auto& [written, expected] : {std::pair{0.51, true}, {0.5, false}, {1.0, true}, {-1.0, false}}) {
            // Set to the opposite first, so the write has to change the flag for the check to
            // pass.
            body.*c.flag = !expected;
            body.awake = false;
            Write(c.name, written);
            EXPECT_EQ(body.*c.flag, expected) << c.name << " = " << written;
            EXPECT_EQ(Read(c.name), expected ? 1.0 : 0.0) << c.name;
        }
    }
    EXPECT_FALSE(body.awake);   // the flags are written without waking the body
}

TEST_F(PhysicsVariablesTest, BodyQuantitiesReadAsTheyAre)
{
    body.mass = 2.5f;
    body.inertia = 0.1f;
    body.angularDamping = 0.3f;
    EXPECT_EQ(Read("phy_mass"), 2.5);
    // These quantities pass through without any scale. 0.1f widened to double is not the double
    // 0.1, hence the casts.
    EXPECT_EQ(Read("phy_inertia"), static_cast<double>(0.1f));
    EXPECT_EQ(Read("phy_angular_damping"), static_cast<double>(0.3f));
    Write("phy_linear_damping", 0.1);
    EXPECT_EQ(body.linearDamping, 0.1f);
    Write("phy_angular_damping", 2);
    EXPECT_EQ(body.angularDamping, 2.0f);

    // A static body is neither dynamic nor kinematic. Sleeping is the opposite of awake, whatever
    // the type.
    const struct {
        int32_t type;
        bool awake;
        double dynamic, kinematic, sleeping;
    } cases[] = {
        {PhysicsBodyType::Dynamic, true, 1, 0, 0},
        {PhysicsBodyType::Kinematic, false, 0, 1, 1},
        {PhysicsBodyType::Static, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        body.type = c.type;
        body.awake = c.awake;
        EXPECT_EQ(Read("phy_dynamic"), c.dynamic) << c.type;
        EXPECT_EQ(Read("phy_kinematic"), c.kinematic) << c.type;
        EXPECT_EQ(Read("phy_sleeping"), c.sleeping) << c.type;
    }
}

TEST_F(PhysicsVariablesTest, ContactRowsServeTheContactBeingHandled)
{
    EXPECT_EQ(Read("phy_collision_points"), 0.0);   // not part of a contact

    ScriptValue out = ScriptValue::MakeReal(-5.0);
    // Point 0 is refused too while the instance is in no contact, and the failed reads must leave
    // the -5.
    EXPECT_FALSE(Row("phy_collision_x").getter(instance.get(), 0, &out));
    EXPECT_FALSE(Row("phy_col_normal_y").getter(instance.get(), 0, &out));
    EXPECT_EQ(out.real, -5.0);

    access.contactInstance = instance.get();
    access.contactPoints = 2;
    EXPECT_EQ(Read("phy_collision_points"), 2.0);
    // 100 + 1 and 200 + 1 come through as they are. These rows need a world, yet they do not
    // divide the point by its scale.
    EXPECT_EQ(Read("phy_collision_x", 1), 101.0);
    EXPECT_EQ(Read("phy_collision_y", 1), 201.0);
    EXPECT_EQ(Read("phy_col_normal_x", 0), 0.0);
    EXPECT_EQ(Read("phy_col_normal_y", 0), -1.0);

    // The point number is the packed index as it is; the world refuses what it cannot serve.
    access.askedPoints.clear();
    EXPECT_FALSE(Row("phy_collision_x").getter(instance.get(), NoArrayIndex, &out));
    // With two points the valid numbers are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(Row("phy_collision_y").getter(instance.get(), 2, &out));
    EXPECT_EQ(access.askedPoints, (std::vector<int32_t>{NoArrayIndex, 2}));
    EXPECT_EQ(out.real, -5.0);
}

}  // namespace
