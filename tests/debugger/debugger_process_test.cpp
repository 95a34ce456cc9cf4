#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "container_writer/assembler.h"
#include "container_writer/container_writer.h"
#include "debugger_process_fixture.h"

namespace {

using namespace debugger_test;
using namespace container_writer;

// obj_counter's create event sets global.count to 0 and makes ds_list 0 holding 7; its step event
// adds 1 to global.count every frame. Room 0 holds one instance of it and has no creation code, so
// the headless runner keeps running.
const char* const kCreate = R"(
    push.i.e 0
    conv.i.v
    pop.v.v global.count
    call.i ds_list_create 0
    pop.v.v global.list
    push.i.e 7
    conv.i.v
    push.g.v list
    call.i ds_list_add 2
    popz.v
    exit.i
)";

const char* const kStep = R"(
    push.g.v count
    push.i.e 1
    add.i.v
    pop.v.v global.count
    exit.i
)";

Bytes Game()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "debugger_test", .gameName = "debugger_test", .roomOrder = {0}});
    ObjectRecord counter{.name = "obj_counter"};
    counter.events[0] = {{.number = 0, .actionCodeIds = {0}}};
    counter.events[3] = {{.number = 0, .actionCodeIds = {1}}};
    w.Objects({counter});
    w.Rooms({{.name = "room0", .instances = {{.x = 10, .y = 20, .objectIndex = 0, .id = 100001}}}});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_counter_Create_0", .source = kCreate},
                                           {.name = "ksl_Object_obj_counter_Step_0", .source = kStep}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

class DebuggerProcessTest : public RunnerDebuggerFixture {
protected:
    Bytes GameBytes() const override { return Game(); }

    // global.count as the running frame state's globals block shows it (slot 0).
    double Count()
    {
        const Bytes reply = FrameState(8);
        Fields f(reply);
        EXPECT_EQ(f.U32(), 0u) << "running";
        const uint32_t n = f.U32();
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t slot = f.U32();
            const uint32_t kind = f.U32();
            EXPECT_EQ(kind, 0u);
            const double value = f.F64();
            if (slot == 0)
                return value;
        }
        ADD_FAILURE() << "no global 0";
        return -1;
    }

    double CountAfterFrames(double above)
    {
        for (int i = 0; i < 200; ++i) {
            const double count = Count();
            if (count > above)
                return count;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Count();
    }
};

TEST_F(DebuggerProcessTest, AnUnknownCommandGetsNoReplyOnlyItsConsoleLine)
{
    client.Send(Request(5));
    // The next reply is the batch's: a batch of nothing is the header and the count 0.
    Bytes payload;
    Put32(payload, 0);
    EXPECT_EQ(Ask(19, payload), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0}));
    // Nothing was picked yet.
    EXPECT_EQ(Ask(15), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_NE(runner->Output().find("ProcessDebugPacket called with unknown command 5\n"), std::string::npos);
    // The ping stops when the debugger connects, and says so before the connection line.
    const size_t stopped = runner->Output().find("DebuggerDestroyIPSocket ");
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_LT(stopped, runner->Output().find("Debugger connected\n"));
}

TEST_F(DebuggerProcessTest, ARequestCutShortReadsZerosPastItsEnd)
{
    // Instances with no count: as a count of 0.
    EXPECT_EQ(Ask(7), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
    // A data-structure request whose entry is cut after its kind: list index 0 from entry 0.
    Bytes payload;
    Put32(payload, 1);
    Put32(payload, 0);
    const Bytes reply = Ask(13, payload);
    Bytes expected;
    Put32(expected, 0xBE11C0DEu);
    Put32(expected, 0);
    Put32(expected, 13);
    for (uint32_t word : {1u, 0u, 0u, 0u, 1u, 1u, 0u}) Put32(expected, word);
    Put64(expected, 0x401C000000000000ull);   // 7.0
    expected[4] = uint8_t(expected.size());
    EXPECT_EQ(reply, expected);
}

TEST_F(DebuggerProcessTest, InstancesAreFoundByIdAndUnknownIdsAnswerZero)
{
    Bytes payload;
    Put32(payload, 3);
    Put32(payload, 100001);
    Put32(payload, 5);
    Put32(payload, 0xFFFFFFFFu);
    const Bytes reply = Ask(7, payload);
    Fields f(reply);
    EXPECT_EQ(f.U32(), 3u);
    EXPECT_EQ(f.U32(), 100001u);
    ASSERT_EQ(f.U32(), 1u);
    EXPECT_EQ(f.U32(), 100001u);   // id
    EXPECT_EQ(f.U32(), 0u);        // object_index
    EXPECT_EQ(f.F32(), 10.0f);
    EXPECT_EQ(f.F32(), 20.0f);
    f.Skip(4 * (22 - 4));          // through image_yscale
    for (int alarm = 0; alarm < 12; ++alarm) EXPECT_EQ(f.U32(), 0xFFFFFFFFu) << "alarm " << alarm;
    f.Skip(4 * (79 - 34));         // the rest of the built-in fields
    EXPECT_EQ(f.U32(), 0u);        // no instance variables
    EXPECT_EQ(f.U32(), 5u);
    EXPECT_EQ(f.U32(), 0u);
    EXPECT_EQ(f.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(f.U32(), 0u);
    EXPECT_TRUE(f.AtEnd());
}

TEST_F(DebuggerProcessTest, PauseHoldsTheGameAndResumeLetsItRunOn)
{
    const double before = CountAfterFrames(2);
    client.Send(Request(3));
    // Paused with no code running: the frame state has no context.
    Bytes paused = FrameState(0);
    Fields f(paused);
    ASSERT_EQ(f.U32(), 1u);
    f.U32();                                   // the memory figure
    EXPECT_EQ(f.U64(), 0u);
    EXPECT_EQ(f.U64(), ~uint64_t(0));          // no code context
    EXPECT_EQ(f.U32(), 0u);                    // globals not asked for
    f.String();                                // console text
    EXPECT_EQ(f.U32(), 1u);                    // one list
    for (int pool = 0; pool < 5; ++pool) EXPECT_EQ(f.U32(), 0u);
    EXPECT_EQ(f.U32(), 0u);                    // instance list not asked for
    EXPECT_EQ(f.U32(), 0u);                    // graphics state
    EXPECT_EQ(f.U32(), 0u);                    // surfaces
    EXPECT_EQ(f.String(), "");                 // no error
    EXPECT_TRUE(f.AtEnd());

    const Bytes first = FrameState(8);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Bytes second = FrameState(8);
    // Held: the globals do not change (the memory figure may).
    ASSERT_GE(first.size(), 60u);
    ASSERT_GE(second.size(), 60u);
    EXPECT_EQ(Bytes(first.begin() + 20, first.begin() + 60), Bytes(second.begin() + 20, second.begin() + 60));
    client.Send(Request(4));
    EXPECT_GT(CountAfterFrames(before + 1), before + 1);
    EXPECT_GE(before, 2);
}

TEST_F(DebuggerProcessTest, TheHeldFrameStateCarriesTheGraphicsStateAndTheSurfaces)
{
    CountAfterFrames(1);
    client.Send(Request(3));
    const Bytes held = FrameState(2 | 4);
    Fields f(held);
    ASSERT_EQ(f.U32(), 1u);
    f.U32();
    EXPECT_EQ(f.U64(), 0u);
    EXPECT_EQ(f.U64(), ~uint64_t(0));
    EXPECT_EQ(f.U32(), 0u);                    // globals not asked for
    f.String();
    f.Skip(6 * 4);                             // pool counts
    EXPECT_EQ(f.U32(), 0u);                    // instance list not asked for
    ASSERT_EQ(f.U32(), 38u);
    std::vector<uint32_t> states;
    for (int i = 1; i <= 35; ++i) states.push_back(f.U32());
    EXPECT_EQ(states[12 - 1], 1u) << "alpha blending";
    EXPECT_EQ(states[6 - 1], 5u) << "source blend";
    EXPECT_EQ(states[7 - 1], 6u) << "destination blend";
    EXPECT_EQ(states[31 - 1], 0xFFFFFFFFu) << "stencil read mask";
    EXPECT_EQ(f.U32(), 0xFF000000u);           // draw colour: opaque black
    EXPECT_EQ(f.U32(), 255u);                  // draw alpha
    EXPECT_EQ(f.U32(), 0u);                    // not in 3D mode
    const int32_t textures = static_cast<int32_t>(f.U32());
    EXPECT_GT(textures, 0);
    const int32_t applicationSurface = static_cast<int32_t>(f.U32());
    std::vector<uint32_t> surfaces(f.U32());
    for (uint32_t& id : surfaces) id = f.U32();
    EXPECT_EQ(surfaces, std::vector<uint32_t>{uint32_t(applicationSurface)});
    EXPECT_EQ(f.String(), "");
    EXPECT_TRUE(f.AtEnd());
    client.Send(Request(4));
}

// Without "-headless" the runner draws offscreen, so surfaces and textures have pixels to read.
class DrawingRunnerTest : public DebuggerProcessTest {
protected:
    bool Headless() const override { return false; }
};

TEST_F(DebuggerProcessTest, WithoutAGraphicsDeviceEveryImageIsMinusOne)
{
    Bytes payload;
    Put32(payload, 2);
    for (uint32_t flag : {0u, 1u}) {
        Put32(payload, 0);
        Put32(payload, flag);
    }
    EXPECT_EQ(Ask(18, payload), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 24, 0, 0, 0, 18, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(DrawingRunnerTest, ImagesSendTheirPixelsOrMinusOneWhenThereIsNoSuchImage)
{
    CountAfterFrames(1);
    client.Send(Request(3));
    // The application surface's id, from the surface block.
    const Bytes held = FrameState(4);
    ASSERT_GE(held.size(), 12u + 4 * 19 + 4 + 4);
    const size_t surfaces = held.size() - 5 - 4 * 2;   // the count, before one id and the empty error text
    const int32_t applicationSurface = static_cast<int32_t>(Get32(held, surfaces - 4));
    ASSERT_EQ(Get32(held, surfaces), 1u);
    ASSERT_EQ(Get32(held, surfaces + 4), uint32_t(applicationSurface));
    const int32_t texture = static_cast<int32_t>(Get32(held, surfaces - 8)) - 1;   // the table's last entry

    Bytes payload;
    Put32(payload, 4);
    for (const auto& [id, flag] : std::vector<std::pair<int32_t, uint32_t>>{
             {applicationSurface, 0}, {987654, 0}, {texture, 1}, {-1, 1}}) {
        Put32(payload, uint32_t(id));
        Put32(payload, flag);
    }
    const Bytes reply = Ask(18, payload);
    Fields f(reply);
    EXPECT_EQ(f.U32(), 4u);
    const int32_t surfaceTexture = static_cast<int32_t>(f.U32());
    EXPECT_GE(surfaceTexture, 0);
    EXPECT_EQ(static_cast<int32_t>(f.U32()), applicationSurface);
    const uint32_t width = f.U32();
    const uint32_t height = f.U32();
    EXPECT_GE(width, 640u);
    EXPECT_GE(height, 480u);
    ASSERT_EQ(f.U32(), width * height * 4);
    // The room's colour (0xC0C0C0) fills the surface; each pixel is 0xAARRGGBB in little-endian order.
    EXPECT_EQ(f.U32(), 0xFFC0C0C0u);
    f.Skip(size_t(width) * height * 4 - 4);
    EXPECT_EQ(static_cast<int32_t>(f.U32()), -1) << "no such surface";
    EXPECT_EQ(static_cast<int32_t>(f.U32()), texture);
    EXPECT_EQ(static_cast<int32_t>(f.U32()), -1) << "a texture request names no surface";
    const uint32_t textureWidth = f.U32();
    const uint32_t textureHeight = f.U32();
    EXPECT_EQ(f.U32(), textureWidth * textureHeight * 4);
    f.Skip(size_t(textureWidth) * textureHeight * 4);
    EXPECT_EQ(static_cast<int32_t>(f.U32()), -1) << "no such texture";
    EXPECT_TRUE(f.AtEnd());
    client.Send(Request(4));
}

// Reads the game-structure reply up to obj_counter's step event and answers its code address.
uint64_t StepEventAddress(const Bytes& reply)
{
    Fields f(reply);
    EXPECT_EQ(f.U32(), 0x5645525Fu);
    EXPECT_EQ(f.U32(), 4u);
    f.U32();
    EXPECT_EQ(f.U32(), 0x434F4445u);
    const uint32_t codes = f.U32();
    EXPECT_EQ(codes, 2u);
    for (uint32_t i = 0; i < codes; ++i) {
        f.U32();
        f.String();
        const uint32_t size = f.U32();
        f.Skip((size + 3) / 4 * 4);
    }
    EXPECT_EQ(f.U32(), 0x4F424A5Fu);
    EXPECT_EQ(f.U32(), 1u);
    EXPECT_EQ(f.U32(), 0u);   // index
    EXPECT_EQ(f.U32(), 2u);   // visible
    f.Skip(16);
    EXPECT_EQ(f.String(), "obj_counter");
    uint64_t step = 0;
    for (int type = 0; type < 11; ++type) {
        const uint32_t events = f.U32();
        EXPECT_EQ(events, type == 0 || type == 3 ? 1u : 0u) << "type " << type;
        for (uint32_t e = 0; e < events; ++e) {
            EXPECT_EQ(f.U32(), 0u);
            EXPECT_EQ(f.U32(), type == 0 ? 0u : 1u);
            const uint64_t address = f.U64();
            EXPECT_EQ(f.String(), type == 0 ? "ksl_Object_obj_counter_Create_0" : "ksl_Object_obj_counter_Step_0");
            if (type == 3)
                step = address;
        }
    }
    EXPECT_EQ(f.U32(), 0x53435254u);
    return step;
}

TEST_F(DebuggerProcessTest, ABreakpointHoldsTheGameBeforeItsInstructionUntilResumed)
{
    const Bytes structure = Ask(2);
    const uint64_t step = StepEventAddress(structure);
    ASSERT_NE(step, 0u);
    EXPECT_NE(runner->Output().find("Debug_SendGameStructure: packet size " + std::to_string(structure.size())),
              std::string::npos);

    // The third instruction of the step event (push.g.v takes two words, push.i.e one).
    Bytes set;
    Put32(set, 1);
    Put64(set, step + 12);
    Put32(set, 1);
    client.Send(Request(9, set));

    Bytes held;
    for (int i = 0; i < 200 && held.empty(); ++i) {
        Bytes state = FrameState(8 | 16 | 32);
        if (Get32(state, 12) == 1)
            held = state;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(held.empty()) << "the breakpoint did not hold the game";
    Fields f(held);
    EXPECT_EQ(f.U32(), 1u);
    f.U32();
    EXPECT_EQ(f.U64(), 0u);
    EXPECT_EQ(f.U64(), step);         // the step event's code
    EXPECT_EQ(f.U32(), 12u);          // stopped before the third instruction
    EXPECT_EQ(f.U32(), 100001u);      // self
    EXPECT_EQ(f.U32(), 100001u);      // other
    f.U32();                          // locals
    EXPECT_EQ(f.U32(), 1u);           // self's record follows
    EXPECT_EQ(f.U32(), 100001u);

    // While held, the step event does not finish: global.count stays.
    const Bytes again = FrameState(8);
    EXPECT_EQ(Get64(again, 12 + 4 + 4 + 8), step);

    // Removing the breakpoint and resuming lets the game run on.
    Bytes clear;
    Put32(clear, 1);
    Put64(clear, step + 12);
    Put32(clear, 0);
    client.Send(Request(9, clear));
    client.Send(Request(4));
    const double count = CountAfterFrames(0);
    EXPECT_GT(CountAfterFrames(count + 2), count + 2);
}

TEST_F(DebuggerProcessTest, BreakpointsAtAddressesNeverSentAreIgnored)
{
    Bytes set;
    Put32(set, 3);
    for (uint64_t address : {uint64_t(0x12345678), uint64_t(0x7FFF00000000ull), uint64_t(1ull << 32 | 2)}) {
        Put64(set, address);
        Put32(set, 1);
    }
    client.Send(Request(9, set));
    const double count = CountAfterFrames(0);
    EXPECT_GT(CountAfterFrames(count + 2), count + 2);
    EXPECT_EQ(Get32(FrameState(0), 12), 0u);
}

TEST_F(DebuggerProcessTest, AnOversizedPacketDropsTheConnectionAndTheGameRunsOn)
{
    const double before = CountAfterFrames(0);
    Bytes header;
    Put32(header, 0xBE11C0DEu);
    Put32(header, 44);
    Put32(header, 64u << 20);
    client.Send(header);
    EXPECT_TRUE(client.Closed());
    EXPECT_TRUE(runner->Running());
    DebuggerClient again;
    ASSERT_TRUE(again.Connect(port));
    again.Send(Request(11, {8, 0, 0, 0}));
    const Bytes reply = again.Reply();
    ASSERT_GE(reply.size(), 16u);
    EXPECT_EQ(Get32(reply, 12), 0u);
    EXPECT_NE(runner->Output().find("Debugger disconnected\n"), std::string::npos);
    (void)before;
}

TEST_F(DebuggerProcessTest, OrdinaryDataAndABadLoginAreNotServed)
{
    // Bytes that do not start a debugger packet are dropped; the next packet is served.
    client.Send({'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Ask(15), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    client.Close();
    // One debugger at a time: once the first has gone, a connection with a wrong login is closed.
    DebuggerClient wrong;
    ASSERT_TRUE(wrong.ConnectOnly(port));
    wrong.Send(Request(15));
    EXPECT_TRUE(wrong.Closed());
}

TEST_F(DebuggerProcessTest, WatchesRunTheirCodeAndAnswerUnableToEvaluateWhenTheyCannot)
{
    auto assemble = [](const char* source) {
        AssembledProgram out;
        std::string error;
        EXPECT_TRUE(AssembleProgram(BytecodeProgram{.entries = {{.name = "watch", .source = source}}},
                                    [](std::string_view) { return 0u; }, out, error))
            << error;
        return out.entries.empty() ? std::vector<uint32_t>{} : out.entries[0].words;
    };
    const std::vector<uint32_t> product = assemble("    push.i.e 6\n    push.i.e 7\n    mul.i.i\n    conv.i.v\n");
    const std::vector<uint32_t> underflow = assemble("    mul.i.i\n    conv.i.v\n");
    const std::vector<uint32_t> endless = assemble("loop:\n    b loop\n");
    struct Watch {
        uint32_t id;
        std::vector<uint32_t> words;
        std::vector<uint32_t> fixups;
    };
    const std::vector<Watch> watches = {{9, product, {}}, {10, underflow, {}}, {11, product, {4096}}, {12, product, {2}}, {13, endless, {}}};
    Bytes payload;
    Put32(payload, uint32_t(watches.size()));
    for (const Watch& w : watches) {
        Put32(payload, w.id);
        PutString(payload, "w" + std::to_string(w.id));
        Put32(payload, uint32_t(4 * w.words.size()));
        for (uint32_t word : w.words) Put32(payload, word);
        Put32(payload, 0);   // variables
        Put32(payload, 0);   // functions
        Put32(payload, 0);   // strings
        Put32(payload, uint32_t(w.fixups.size()));
        for (uint32_t o : w.fixups) Put32(payload, o);
    }
    // The endless watch runs to its bound of a million branches first: on a loaded machine under the
    // sanitizers that takes longer than an ordinary reply.
    client.Send(Request(10, payload));
    const Bytes reply = client.Reply(120000);
    Fields f(reply);
    EXPECT_EQ(f.U32(), 5u);
    EXPECT_EQ(f.U32(), 9u);
    EXPECT_EQ(f.U32(), 0u);
    EXPECT_EQ(f.F64(), 42.0);
    for (uint32_t id : {10u, 11u, 12u, 13u}) {
        EXPECT_EQ(f.U32(), id);
        EXPECT_EQ(f.U32(), 1u) << "watch " << id;
        EXPECT_EQ(f.String(), "Unable to evaluate") << "watch " << id;
    }
    EXPECT_TRUE(f.AtEnd());
    // The game was not stopped by the failed watches.
    const double count = CountAfterFrames(0);
    EXPECT_GT(CountAfterFrames(count + 1), count + 1);
}

// With the game running, watches run on one stand-by instance kept for the run: what a watch of one
// request sets on self, a watch of a later request reads back.
TEST_F(DebuggerProcessTest, WatchesOfLaterRequestsShareOneStandByInstance)
{
    auto watchRequest = [](uint32_t id, const char* source, const std::vector<uint32_t>& uses) {
        AssembledProgram out;
        std::string error;
        EXPECT_TRUE(AssembleProgram(BytecodeProgram{.entries = {{.name = "watch", .source = source}}},
                                    [](std::string_view) { return 0u; }, out, error))
            << error;
        const std::vector<uint32_t> words = out.entries.empty() ? std::vector<uint32_t>{} : out.entries[0].words;
        Bytes payload;
        Put32(payload, 1);
        Put32(payload, id);
        PutString(payload, "w" + std::to_string(id));
        Put32(payload, uint32_t(4 * words.size()));
        for (uint32_t word : words) Put32(payload, word);
        Put32(payload, 1);   // variables
        PutString(payload, "watch_kept_value");
        Put32(payload, uint32_t(uses.size()));
        for (uint32_t at : uses) Put32(payload, at);
        Put32(payload, 0);   // functions
        Put32(payload, 0);   // strings
        Put32(payload, 0);   // fixups
        return Request(10, payload);
    };
    // Byte offsets of the variable uses: each names its variable in the word after the instruction.
    client.Send(watchRequest(21, "    push.i.e 5\n    conv.i.v\n    pop.v.v self.watch_kept_value\n"
                                 "    push.v self.watch_kept_value\n", {8, 16}));
    {
        const Bytes reply = client.Reply();
        Fields f(reply);
        EXPECT_EQ(f.U32(), 1u);
        EXPECT_EQ(f.U32(), 21u);
        EXPECT_EQ(f.U32(), 0u) << "a real";
        EXPECT_EQ(f.F64(), 5.0);
    }
    client.Send(watchRequest(22, "    push.v self.watch_kept_value\n", {0}));
    const Bytes reply = client.Reply();
    Fields f(reply);
    EXPECT_EQ(f.U32(), 1u);
    EXPECT_EQ(f.U32(), 22u);
    EXPECT_EQ(f.U32(), 0u) << "the value the earlier request set, not a fresh instance's unset variable";
    EXPECT_EQ(f.F64(), 5.0);
}

// Started with "-debuggerwait": the game is held before its first room until the debugger resumes it.
class WaitingForTheDebuggerTest : public DebuggerProcessTest {
protected:
    std::vector<std::string> Arguments() const override { return {"-debuggerwait"}; }

    // The ids of the running or held frame state's instance list (flags 1), after its header fields.
    std::vector<uint32_t> InstanceIds(Fields& f)
    {
        std::vector<uint32_t> ids(f.U32());
        for (uint32_t& id : ids) {
            id = f.U32();
            f.U32();   // object index
        }
        return ids;
    }
};

TEST_F(WaitingForTheDebuggerTest, TheFirstRoomIsEnteredOnlyAfterTheDebuggerResumesTheGame)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Bytes held = FrameState(1 | 8);
    Fields f(held);
    ASSERT_EQ(f.U32(), 1u) << "held";
    f.U32();                                   // the memory figure
    EXPECT_EQ(f.U64(), 0u);
    EXPECT_EQ(f.U64(), ~uint64_t(0));          // no code runs
    EXPECT_EQ(f.U32(), 0u) << "the create event has not set global.count";
    f.String();
    for (int pool = 0; pool < 6; ++pool) EXPECT_EQ(f.U32(), 0u) << "pool " << pool;
    EXPECT_TRUE(InstanceIds(f).empty()) << "no room entered yet";
    EXPECT_NE(runner->Output().find("...Waiting for debugger to connect...\n"), std::string::npos);

    client.Send(Request(4));
    // The room is entered at the first tick after the resume.
    std::vector<uint32_t> ids;
    for (int i = 0; i < 200 && ids.empty(); ++i) {
        const Bytes running = FrameState(1);
        Fields r(running);
        EXPECT_EQ(r.U32(), 0u) << "running";
        EXPECT_EQ(r.U32(), 0u);                // globals not asked for
        r.Skip(6 * 4);                         // pool counts
        ids = InstanceIds(r);
        EXPECT_TRUE(r.AtEnd());
        if (ids.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ids, std::vector<uint32_t>{100001u});
    EXPECT_GT(CountAfterFrames(1), 1.0);
}

// Placed instances with creation code in two rooms, and a debug side file whose list of placed
// instances names the first, leaves the second's name empty and ends before the third.
class PlacedInstanceNamesTest : public DebuggerProcessTest {
protected:
    Bytes GameBytes() const override
    {
        ContainerWriter w;
        w.Gen8({.formatVersion = 15, .name = "debugger_test", .gameName = "debugger_test", .roomOrder = {0}});
        ObjectRecord counter{.name = "obj_counter"};
        counter.events[0] = {{.number = 0, .actionCodeIds = {0}}};
        counter.events[3] = {{.number = 0, .actionCodeIds = {1}}};
        w.Objects({counter});
        w.Rooms({{.name = "room0",
                  .instances = {{.x = 10, .y = 20, .objectIndex = 0, .id = 100001, .creationCodeId = 2},
                                {.x = 10, .y = 20, .objectIndex = 0, .id = 100002},
                                {.x = 10, .y = 20, .objectIndex = 0, .id = 100003, .creationCodeId = 3}}},
                 {.name = "room1", .instances = {{.objectIndex = 0, .id = 100004, .creationCodeId = 4}}}});
        w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_counter_Create_0", .source = kCreate},
                                               {.name = "ksl_Object_obj_counter_Step_0", .source = kStep},
                                               {.name = "ksl_RoomCC_room0_0", .source = "    exit.i\n"},
                                               {.name = "ksl_RoomCC_room0_2", .source = "    exit.i\n"},
                                               {.name = "ksl_RoomCC_room1_0", .source = "    exit.i\n"}}});
        Bytes bytes = w.Finish();
        EXPECT_FALSE(bytes.empty()) << w.Error();
        return bytes;
    }

    void PrepareFolder(RunnerProcess& process) const override
    {
        ContainerWriter side;
        ChunkPayload& list = side.Chunk("INST");
        const Label first = side.NewLabel();
        const Label second = side.NewLabel();
        list.U32(2);
        list.Ref(first);
        list.Ref(second);
        list.Bind(first);
        list.TextRef("inst_placed_first");
        list.Bind(second);
        list.TextRef("");
        const Bytes bytes = side.Finish();
        EXPECT_FALSE(bytes.empty()) << side.Error();
        process.WriteFile("t.qmdebug", bytes);
    }
};

TEST_F(PlacedInstanceNamesTest, TheRoomCodeSectionNamesPlacedInstancesFromTheSideFileInOrder)
{
    const Bytes reply = Ask(2);
    // The room-code section is the last but one; the timeline section after it holds no names.
    const Bytes tag = {'D', 'O', 'C', 'C'};
    const auto found = std::find_end(reply.begin(), reply.end(), tag.begin(), tag.end());
    ASSERT_NE(found, reply.end());
    Fields f(reply, size_t(found - reply.begin()) + 4);
    EXPECT_EQ(f.U32(), 2u);   // rooms
    struct Entry {
        uint32_t code;
        std::string name;
    };
    const std::vector<std::pair<std::string, std::vector<Entry>>> rooms = {
        {"room0", {{2, "inst_placed_first"}, {3, "<null>"}}},
        {"room1", {{4, "<null>"}}},
    };
    for (const auto& [name, entries] : rooms) {
        SCOPED_TRACE(name);
        EXPECT_EQ(f.String(), name);
        EXPECT_EQ(f.U32(), 0xFFFFFFFFu);   // no room creation code
        ASSERT_EQ(f.U32(), entries.size());
        for (const Entry& entry : entries) {
            EXPECT_EQ(f.U32(), entry.code);
            EXPECT_NE(f.U64(), 0u);
            EXPECT_EQ(f.String(), entry.name);
            EXPECT_EQ(f.U32(), 0u);   // object index
        }
    }
    EXPECT_EQ(f.U32(), 0x544D4C4Eu);   // TMLN
    EXPECT_EQ(f.U32(), 0u);
    EXPECT_TRUE(f.AtEnd());
}

}  // namespace

namespace {

// A script, a time line with two moments, an empty script slot and an empty time line slot, beside
// obj_counter; a code entry no event runs holds the string "hello".
class GameStructureSectionsTest : public DebuggerProcessTest {
protected:
    Bytes GameBytes() const override
    {
        ContainerWriter w;
        w.Gen8({.formatVersion = 15, .name = "debugger_test", .gameName = "debugger_test", .roomOrder = {0}});
        ObjectRecord counter{.name = "obj_counter"};
        counter.events[0] = {{.number = 0, .actionCodeIds = {0}}};
        counter.events[3] = {{.number = 0, .actionCodeIds = {1}}};
        w.Objects({counter});
        w.Scripts({{.name = "scr_five", .codeIndex = 2}, {.emptySlot = true}});
        w.Timelines({{.name = "tl_beat", .moments = {{.step = 3, .actionCodeIds = {3}}, {.step = 9, .actionCodeIds = {3}}}},
                     {.emptySlot = true}});
        w.Rooms({{.name = "room0",
                  .instances = {{.x = 10, .y = 20, .objectIndex = 0, .id = 100001}}}});
        w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_counter_Create_0", .source = kCreate},
                                               {.name = "ksl_Object_obj_counter_Step_0", .source = kStep},
                                               {.name = "ksl_Script_scr_five", .source = "    push.i.e 5\n    conv.i.v\n    ret.v\n"},
                                               {.name = "ksl_Timeline_tl_beat_0", .source = "    exit.i\n"},
                                               {.name = "ksl_RoomCC_room0_Create", .source = "    push.s \"hello\"\n    conv.s.v\n    popz.v\n    exit.i\n"}}});
        Bytes bytes = w.Finish();
        EXPECT_FALSE(bytes.empty()) << w.Error();
        return bytes;
    }
};

TEST_F(GameStructureSectionsTest, ScriptsNamesAndTimelinesFollowTheirLayout)
{
    const Bytes reply = Ask(2);
    const Bytes tag = {'T', 'R', 'C', 'S'};
    const auto found = std::search(reply.begin(), reply.end(), tag.begin(), tag.end());
    ASSERT_NE(found, reply.end());
    Fields f(reply, size_t(found - reply.begin()) + 4);
    ASSERT_EQ(f.U32(), 2u);   // scripts
    EXPECT_EQ(f.U32(), 2u);
    EXPECT_NE(f.U64(), 0u);
    EXPECT_EQ(f.String(), "scr_five");
    EXPECT_EQ(f.U32(), 0xFFFFFFFFu);   // the empty slot: no code, so no address
    EXPECT_EQ(f.String(), "<null>");

    EXPECT_EQ(f.U32(), 0x46554E43u);   // FUNC
    const uint32_t functions = f.U32();
    EXPECT_GT(functions, 100u);
    bool named = false;
    for (uint32_t i = 0; i < functions; ++i) named = f.String() == "show_debug_message" || named;
    EXPECT_TRUE(named);
    const uint32_t variables = f.U32();
    for (uint32_t i = 0; i < variables; ++i) f.String();
    const uint32_t globals = f.U32();
    std::vector<std::string> globalNames;
    for (uint32_t i = 0; i < globals; ++i) {
        EXPECT_EQ(static_cast<int32_t>(f.U32()), int32_t(i));
        globalNames.push_back(f.String());
    }
    EXPECT_NE(std::find(globalNames.begin(), globalNames.end(), "count"), globalNames.end());
    const uint32_t instanceNames = f.U32();
    for (uint32_t i = 0; i < instanceNames; ++i) {
        EXPECT_EQ(static_cast<int32_t>(f.U32()), 100000 + int32_t(i));
        f.String();
    }
    const uint32_t localLists = f.U32();
    for (uint32_t i = 0; i < localLists; ++i) {
        f.String();
        const uint32_t locals = f.U32();
        for (uint32_t k = 0; k < locals; ++k) {
            EXPECT_EQ(static_cast<int32_t>(f.U32()), 200000 + int32_t(k));
            f.String();
        }
    }
    f.U64();   // the string table
    const uint32_t strings = f.U32();
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < strings; ++i) texts.push_back(f.String());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "hello"), texts.end());

    EXPECT_EQ(f.U32(), 0x43434F44u);   // CCOD
    EXPECT_EQ(f.U32(), 1u);
    EXPECT_EQ(f.String(), "room0");
    EXPECT_EQ(f.U32(), 0xFFFFFFFFu);   // no room creation code: the marker alone
    EXPECT_EQ(f.U32(), 0u);   // the placed instance has no creation code

    EXPECT_EQ(f.U32(), 0x544D4C4Eu);   // TMLN
    ASSERT_EQ(f.U32(), 2u);
    EXPECT_EQ(f.String(), "tl_beat");
    ASSERT_EQ(f.U32(), 2u);
    for (uint32_t step : {3u, 9u}) {
        EXPECT_EQ(f.U32(), step);
        EXPECT_EQ(f.U32(), 3u);
        EXPECT_NE(f.U64(), 0u);
    }
    EXPECT_EQ(f.String(), "<undefined>");   // the empty slot
    EXPECT_EQ(f.U32(), 0u);
    EXPECT_TRUE(f.AtEnd());
}

}  // namespace
