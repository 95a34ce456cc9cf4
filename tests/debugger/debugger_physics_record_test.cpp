// The physics fields of the instance record through a runner process: a room with a physics world
// and no gravity, a dynamic bullet disc that spins and drifts, a box that a velocity made
// kinematic, and an instance without a body.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

#include "container_writer/container_writer.h"
#include "debugger_process_fixture.h"

namespace {

using namespace debugger_test;
using namespace container_writer;

constexpr int32_t kBall = 100001;
constexpr int32_t kBlock = 100002;
constexpr int32_t kPlain = 100003;

// A disc of radius 8 pixels (0.8 m) and density 0.5, bound to the instance; then a bullet with a
// velocity of (30, -12) pixels a second turning at 90 degrees a second.
const char* const kBallCreate = R"(
    call.i physics_fixture_create 0
    pop.v.v local.fix
    push.d 8
    conv.d.v
    push.l.v fix
    call.i physics_fixture_set_circle_shape 2
    popz.v
    push.d 0.5
    conv.d.v
    push.l.v fix
    call.i physics_fixture_set_density 2
    popz.v
    push.i -1
    conv.i.v
    push.l.v fix
    call.i physics_fixture_bind 2
    popz.v
    push.d 1
    conv.d.v
    pop.v.v self.phy_bullet
    push.d 30
    conv.d.v
    pop.v.v self.phy_linear_velocity_x
    push.d -12
    conv.d.v
    pop.v.v self.phy_linear_velocity_y
    push.d 90
    conv.d.v
    pop.v.v self.phy_angular_velocity
    exit.i
)";

// A 40 x 20 box without density (a static body), with fixed rotation; a velocity of 6 pixels a
// second to the right makes it kinematic.
const char* const kBlockCreate = R"(
    call.i physics_fixture_create 0
    pop.v.v local.fix
    push.d 10
    conv.d.v
    push.d 20
    conv.d.v
    push.l.v fix
    call.i physics_fixture_set_box_shape 3
    popz.v
    push.i -1
    conv.i.v
    push.l.v fix
    call.i physics_fixture_bind 2
    popz.v
    push.d 1
    conv.d.v
    pop.v.v self.phy_fixed_rotation
    push.d 6
    conv.d.v
    pop.v.v self.phy_linear_velocity_x
    exit.i
)";

Bytes PhysicsGame()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "debugger_physics", .gameName = "debugger_physics", .roomOrder = {0}});
    ObjectRecord ball{.name = "obj_ball"};
    ball.events[0] = {{.number = 0, .actionCodeIds = {0}}};
    ObjectRecord block{.name = "obj_block"};
    block.events[0] = {{.number = 0, .actionCodeIds = {1}}};
    w.Objects({ball, block, {.name = "obj_plain"}});
    RoomRecord room{.name = "room0",
                    .instances = {{.x = 100, .y = 100, .objectIndex = 0, .id = kBall},
                                  {.x = 400, .y = 400, .objectIndex = 1, .id = kBlock},
                                  {.x = 50, .y = 60, .objectIndex = 2, .id = kPlain}}};
    room.physicsEnabled = true;
    room.gravityX = 0;
    room.gravityY = 0;
    room.pixelsToMetres = 0.1f;
    w.Rooms({room});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_ball_Create_0", .source = kBallCreate},
                                           {.name = "ksl_Object_obj_block_Create_0", .source = kBlockCreate}},
                               .builtinVariables = {"phy_bullet", "phy_linear_velocity_x", "phy_linear_velocity_y",
                                                    "phy_angular_velocity", "phy_fixed_rotation"}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The 79 built-in fields of one instance record as words (field n at n - 1), read after its id
// and found flag; the record must end with an empty variable block.
std::vector<uint32_t> RecordWords(Fields& f, int32_t id)
{
    EXPECT_EQ(f.U32(), uint32_t(id));
    EXPECT_EQ(f.U32(), 1u) << "instance " << id << " found";
    std::vector<uint32_t> words(79);
    for (uint32_t& word : words) word = f.U32();
    EXPECT_EQ(words[0], uint32_t(id));
    EXPECT_EQ(f.U32(), 0u) << "instance " << id << " has no variables";
    return words;
}

float AsFloat(uint32_t word) { return std::bit_cast<float>(word); }

class PhysicsRecordTest : public RunnerDebuggerFixture {
protected:
    Bytes GameBytes() const override { return PhysicsGame(); }

    Bytes Instances()
    {
        Bytes payload;
        Put32(payload, 3);
        for (int32_t id : {kBall, kBlock, kPlain}) Put32(payload, uint32_t(id));
        return Ask(7, payload);
    }
};

TEST_F(PhysicsRecordTest, TheRecordCarriesTheBodyStateAndZerosWithoutABody)
{
    // Let the world step a few frames, then hold the game so the record stands still.
    for (int i = 0; i < 200; ++i) {
        const Bytes reply = Instances();
        if (reply.size() > 16 + 8 + 12 && AsFloat(Get32(reply, 16 + 8 + 8)) > 101.0f)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    client.Send(Request(3));
    const Bytes reply = Instances();
    Fields f(reply);
    ASSERT_EQ(f.U32(), 3u);
    const std::vector<uint32_t> ball = RecordWords(f, kBall);
    const std::vector<uint32_t> block = RecordWords(f, kBlock);
    const std::vector<uint32_t> plain = RecordWords(f, kPlain);
    EXPECT_TRUE(f.AtEnd());
    auto field = [](const std::vector<uint32_t>& words, int n) { return words[size_t(n - 1)]; };
    auto real = [&](const std::vector<uint32_t>& words, int n) { return AsFloat(field(words, n)); };

    // The disc: density 0.5 over a radius of 0.8 m; about its centre mass x r² / 2.
    const float mass = 0.5f * 3.14159265f * 0.64f;
    const float ballX = real(ball, 3), ballY = real(ball, 4);
    EXPECT_GT(ballX, 101.0f) << "the world has stepped";
    EXPECT_EQ(field(ball, 57), 1u) << "active";
    EXPECT_EQ(field(ball, 58), 0u) << "fixed rotation";
    EXPECT_NEAR(real(ball, 59), 90.0f, 1e-3) << "angular velocity, degrees";
    EXPECT_NEAR(real(ball, 60), 30.0f, 1e-3) << "linear velocity x, pixels a second";
    EXPECT_NEAR(real(ball, 61), -12.0f, 1e-3) << "linear velocity y";
    EXPECT_NEAR(real(ball, 62), 1.0f, 1e-4) << "speed x, pixels a frame at 30 frames a second";
    EXPECT_NEAR(real(ball, 63), -0.4f, 1e-4) << "speed y";
    EXPECT_NEAR(real(ball, 64), ballX, 1e-3) << "position x, where the instance is";
    EXPECT_NEAR(real(ball, 65), ballY, 1e-3) << "position y";
    EXPECT_GT(real(ball, 66), 0.0f) << "rotation has turned";
    EXPECT_NEAR(std::remainder(real(ball, 66) + real(ball, 16), 360.0f), 0.0f, 1e-2) << "rotation is -image_angle";
    EXPECT_EQ(field(ball, 67), 1u) << "bullet";
    EXPECT_NEAR(real(ball, 68), ballX, 1e-3) << "centre of mass x";
    EXPECT_NEAR(real(ball, 69), ballY, 1e-3) << "centre of mass y";
    EXPECT_EQ(field(ball, 70), 1u) << "dynamic";
    EXPECT_EQ(field(ball, 71), 0u) << "kinematic";
    EXPECT_NEAR(real(ball, 72), mass * 0.32f, 1e-4) << "inertia";
    EXPECT_NEAR(real(ball, 73), mass, 1e-4) << "mass";
    EXPECT_EQ(field(ball, 74), 0u) << "sleeping";

    const float blockX = real(block, 3), blockY = real(block, 4);
    EXPECT_GT(blockX, 400.0f);
    EXPECT_EQ(field(block, 57), 1u);
    EXPECT_EQ(field(block, 58), 1u) << "fixed rotation";
    EXPECT_EQ(real(block, 59), 0.0f);
    EXPECT_NEAR(real(block, 60), 6.0f, 1e-3);
    EXPECT_EQ(real(block, 61), 0.0f);
    EXPECT_NEAR(real(block, 62), 0.2f, 1e-4);
    EXPECT_EQ(real(block, 63), 0.0f);
    EXPECT_NEAR(real(block, 64), blockX, 1e-3);
    EXPECT_NEAR(real(block, 65), blockY, 1e-3);
    EXPECT_EQ(real(block, 66), 0.0f);
    EXPECT_EQ(field(block, 67), 0u);
    EXPECT_NEAR(real(block, 68), blockX, 1e-3);
    EXPECT_NEAR(real(block, 69), blockY, 1e-3);
    EXPECT_EQ(field(block, 70), 0u) << "dynamic";
    EXPECT_EQ(field(block, 71), 1u) << "kinematic";
    EXPECT_EQ(real(block, 72), 0.0f) << "a kinematic body has no inertia";
    EXPECT_EQ(real(block, 73), 0.0f) << "nor mass";
    EXPECT_EQ(field(block, 74), 0u);

    // Without a body all eighteen fields are 0; the fields around them are the instance's own.
    EXPECT_EQ(real(plain, 3), 50.0f);
    EXPECT_EQ(std::vector<uint32_t>(plain.begin() + 56, plain.begin() + 74), std::vector<uint32_t>(18, 0u));
    EXPECT_EQ(field(plain, 75), 0xFFFFFFFFu) << "no timeline";
    client.Send(Request(4));
}

}  // namespace
