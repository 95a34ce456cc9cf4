// Script-object property pages through a runner process: an object-model game keeps four objects
// in globals, and the debugger pages through them by the references it was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <map>
#include <thread>

#include "container_writer/container_writer.h"
#include "debugger_process_fixture.h"

namespace {

using namespace debugger_test;
using namespace container_writer;

constexpr uint32_t kObjectModelFlag = 0x8000;
constexpr uint32_t kObjectsCommand = 8;
constexpr uint32_t kUnsetKind = 0x00FFFFFF;
constexpr uint32_t kObjectKind = 6;

// obj_maker's create event (a headless run would end after a room's creation code):
//   global.inner = {delta: 5}
//   global.o = {alpha: 1.5, beta: "two", child: global.inner, gamma: "three"}
//   scr_point.prototype.get = scr_get; global.p = new scr_point(20)
// alpha, beta and child are instance-variable names, so the object keeps them in slots; delta and
// gamma are not, so they go to the named list. The prototype's "constructor" is not enumerable.
const char* const kRoomCode = R"(
    push.d 5
    conv.d.v
    push.s "delta"
    conv.s.v
    call.i @@NewObject@@ 2
    pop.v.v global.inner
    push.s "three"
    conv.s.v
    push.s "gamma"
    conv.s.v
    push.g.v inner
    push.s "child"
    conv.s.v
    push.s "two"
    conv.s.v
    push.s "beta"
    conv.s.v
    push.d 1.5
    conv.d.v
    push.s "alpha"
    conv.s.v
    call.i @@NewObject@@ 8
    pop.v.v global.o
    push.i 100000
    conv.i.v
    call.i @@script_ref@@ 1
    pop.v.v local.P
    push.i 100001
    conv.i.v
    call.i @@script_ref@@ 1
    push.l.v P
    push.v -9.prototype
    pop.v.v -9.get
    push.d 20
    conv.d.v
    push.l.v P
    call.i @@new@@ 2
    pop.v.v global.p
    push.i 100003
    conv.i.v
    call.i @@script_ref@@ 1
    push.i.e 0
    conv.i.v
    call.i @@NewProperty@@ 2
    push.s "bad"
    conv.s.v
    push.i 100002
    conv.i.v
    call.i @@script_ref@@ 1
    push.i.e 0
    conv.i.v
    call.i @@NewProperty@@ 2
    push.s "good"
    conv.s.v
    call.i @@NewObject@@ 4
    pop.v.v global.acc
    push.i.e 1
    conv.i.v
    pop.v.v global.armed
    exit.i
)";

// scr_seven, a getter: 7.
const char* const kSeven = R"(
    push.i.e 7
    conv.i.v
    ret.v
)";

// scr_throw, a getter that throws once the game has armed it (the scripts also run at start-up).
const char* const kThrow = R"(
    push.s "armed"
    conv.s.v
    call.i variable_global_exists 1
    conv.v.b
    bf done
    push.s "getter failed"
    conv.s.v
    call.i @@throw@@ 1
    popz.v
done:
    push.i.e 1
    conv.i.v
    ret.v
)";

// scr_point, a constructor: this.v = argument0 (the scripts also run once at start-up with no
// arguments).
const char* const kPoint = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    push.b.v argument0
    call.i @@This@@ 0
    pop.v.v -9.v
done:
    exit.i
)";

// scr_get, the prototype's method: this.v + 1.
const char* const kGet = R"(
    call.i @@This@@ 0
    push.v -9.v
    push.i.e 1
    add.i.v 256
    ret.v
)";

Bytes ObjectGame()
{
    BytecodeProgram program{.entries = {{.name = "ksl_Object_obj_maker_Create_0", .source = kRoomCode},
                                        {.name = "ksl_Script_scr_point", .source = kPoint, .argumentCount = 1},
                                        {.name = "ksl_Script_scr_get", .source = kGet},
                                        {.name = "ksl_Script_scr_seven", .source = kSeven},
                                        {.name = "ksl_Script_scr_throw", .source = kThrow}},
                            .builtinVariables = {"argument0", "argument_count"},
                            .instanceVariables = {"prototype", "__elements", "alpha", "beta", "child", "good", "bad"}};
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "debugger_objects",
            .gameName = "debugger_objects",
            .infoFlags = kObjectModelFlag,
            .roomOrder = {0}});
    w.Scripts({{.name = "scr_point", .codeIndex = 1},
               {.name = "scr_get", .codeIndex = 2},
               {.name = "scr_seven", .codeIndex = 3},
               {.name = "scr_throw", .codeIndex = 4}});
    ObjectRecord maker{.name = "obj_maker"};
    maker.events[0] = {{.number = 0, .actionCodeIds = {0}}};
    w.Objects({maker});
    w.Rooms({{.name = "room0", .instances = {{.objectIndex = 0, .id = 100001}}}});
    w.Bytecode(program);
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

void PutReal(Bytes& out, double value) { Put64(out, std::bit_cast<uint64_t>(value)); }

class ObjectPagesTest : public RunnerDebuggerFixture {
protected:
    Bytes GameBytes() const override { return ObjectGame(); }

    // The references of the object values among the globals (by slot), once the create event has
    // made all four and armed the throwing getter.
    std::map<uint32_t, uint64_t> GlobalObjects()
    {
        std::map<uint32_t, uint64_t> objects;
        for (int attempt = 0; attempt < 200; ++attempt) {
            objects.clear();
            const Bytes reply = FrameState(8);
            Fields f(reply);
            EXPECT_EQ(f.U32(), 0u) << "running";
            const uint32_t n = f.U32();
            bool armed = false;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t slot = f.U32();
                const uint32_t kind = f.U32();
                if (kind == kObjectKind) {
                    objects[slot] = f.U64();
                } else {
                    EXPECT_EQ(kind, 0u) << "global " << slot;
                    armed = f.F64() == 1.0;
                }
            }
            if (objects.size() == 4 && armed)
                return objects;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the create event did not make its objects";
        return objects;
    }

    Bytes Objects(const std::vector<uint64_t>& references)
    {
        Bytes payload;
        Put32(payload, uint32_t(references.size()));
        for (uint64_t reference : references) Put64(payload, reference);
        return Ask(kObjectsCommand, payload);
    }
};

Bytes ReplyHeader()
{
    Bytes out;
    Put32(out, 0xBE11C0DEu);
    Put32(out, 0);
    Put32(out, kObjectsCommand);
    return out;
}

void PatchLength(Bytes& reply)
{
    const uint32_t length = uint32_t(reply.size());
    for (int i = 0; i < 4; ++i) reply[4 + i] = uint8_t(length >> (8 * i));
}

TEST_F(ObjectPagesTest, PagesListEnumerablePropertiesOwnThenInheritedWithTheirOwnValues)
{
    std::map<uint32_t, uint64_t> globals = GlobalObjects();
    ASSERT_EQ(globals.size(), 4u);
    const uint64_t inner = globals[0], o = globals[1], p = globals[2];
    for (uint64_t reference : {inner, o, p}) EXPECT_NE(reference, 0u);

    Bytes expected = ReplyHeader();
    Put32(expected, 3);
    // Slots in slot order, then the named list.
    Put64(expected, o);
    Put32(expected, 1);
    Put32(expected, 4);
    PutString(expected, "alpha");
    Put32(expected, 0);
    PutReal(expected, 1.5);
    PutString(expected, "beta");
    Put32(expected, 1);
    PutString(expected, "two");
    PutString(expected, "child");
    Put32(expected, kObjectKind);
    Put64(expected, inner);   // the same object is sent as the same reference
    PutString(expected, "gamma");
    Put32(expected, 1);
    PutString(expected, "three");
    Put64(expected, inner);
    Put32(expected, 1);
    Put32(expected, 1);
    PutString(expected, "delta");
    Put32(expected, 0);
    PutReal(expected, 5);
    // The prototype's enumerable "get" is listed after p's own "v"; its value is p's own
    // property of that name, which p does not have.
    Put64(expected, p);
    Put32(expected, 1);
    Put32(expected, 2);
    PutString(expected, "v");
    Put32(expected, 0);
    PutReal(expected, 20);
    PutString(expected, "get");
    Put32(expected, kUnsetKind);
    PatchLength(expected);
    EXPECT_EQ(Objects({o, inner, p}), expected);
}

// A getter gives the value of its property; one that fails gives an unset value, and the game
// runs on.
TEST_F(ObjectPagesTest, AccessorPropertiesReadThroughTheirGettersAndAFailingGetterLeavesTheGameRunning)
{
    std::map<uint32_t, uint64_t> globals = GlobalObjects();
    ASSERT_EQ(globals.size(), 4u);
    const uint64_t acc = globals[3];
    Bytes expected = ReplyHeader();
    Put32(expected, 1);
    Put64(expected, acc);
    Put32(expected, 1);
    Put32(expected, 2);
    PutString(expected, "good");
    Put32(expected, 0);
    PutReal(expected, 7);
    PutString(expected, "bad");
    Put32(expected, kUnsetKind);
    PatchLength(expected);
    EXPECT_EQ(Objects({acc}), expected);
    // The next frames run: the frame state's globals are served again and the runner is alive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(GlobalObjects().size(), 4u);
    EXPECT_TRUE(runner->Running());
    EXPECT_EQ(runner->Output().find("getter failed"), std::string::npos) << runner->Output();
}

TEST_F(ObjectPagesTest, ReferencesNeverSentReadAsNullOnes)
{
    const std::map<uint32_t, uint64_t> globals = GlobalObjects();
    ASSERT_EQ(globals.size(), 4u);
    uint64_t highest = 0;
    std::vector<uint64_t> sent;
    for (const auto& [slot, reference] : globals) {
        highest = std::max(highest, reference);
        sent.push_back(reference);
    }
    std::vector<uint64_t> references = {
        0,                          // null
        highest + 1000,             // an object index that no object holds
        (2ull << 48) | 0x7FFFFFFF,  // past the end of the object table
        (1ull << 48) | 1,           // an array reference
        0x00007F0012345678ull,      // an address
    };
    // The runtime's own objects and the functions live at the other entries up to the highest
    // sent one, but none of them was sent.
    for (uint64_t reference = 2ull << 48; reference < highest; ++reference)
        if (std::find(sent.begin(), sent.end(), reference) == sent.end())
            references.push_back(reference);
    Bytes expected = ReplyHeader();
    Put32(expected, uint32_t(references.size()));
    for (uint64_t reference : references) {
        Put64(expected, reference);
        Put32(expected, 0);
    }
    PatchLength(expected);
    EXPECT_EQ(Objects(references), expected);
    // The game runs on.
    EXPECT_EQ(Get32(FrameState(0), 12), 0u);
    EXPECT_TRUE(runner->Running());
}

TEST_F(ObjectPagesTest, ABatchCarriesObjectPagesAndAnEmptyRequestListsNothing)
{
    EXPECT_EQ(Objects({}), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}));
    const std::map<uint32_t, uint64_t> globals = GlobalObjects();
    ASSERT_EQ(globals.size(), 4u);
    const uint64_t inner = globals.at(0);
    // A batch of one object page: the sub-command, then the page as sub-command 8 writes it.
    Bytes payload;
    Put32(payload, 1);
    Put32(payload, kObjectsCommand);
    Put32(payload, 1);
    Put64(payload, inner);
    Bytes expected;
    Put32(expected, 0xBE11C0DEu);
    Put32(expected, 0);
    Put32(expected, 19);
    Put32(expected, 1);
    Put32(expected, kObjectsCommand);
    Put32(expected, 1);
    Put64(expected, inner);
    Put32(expected, 1);
    Put32(expected, 1);
    PutString(expected, "delta");
    Put32(expected, 0);
    PutReal(expected, 5);
    PatchLength(expected);
    EXPECT_EQ(Ask(19, payload), expected);
}

}  // namespace
