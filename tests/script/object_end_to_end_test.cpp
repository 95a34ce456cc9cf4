// Object-model games through the built runner program: a container whose header switches the
// object model on builds objects, calls their methods, constructs with new and throws and catches,
// and the program prints what the scripts print.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "platform/environment.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kObjectModelFlag = 0x8000;

// The scripts also run once at start-up, with the global object as this and no arguments (they
// would define functions there): they compute in the object mode, where what is missing reads as
// undefined, and act on their arguments only when they have some.

// Script 0, scr_twice: this.px * 2.
const char* const kTwice = R"(
    call.i @@This@@ 0
    push.v -9.px
    push.i.e 2
    mul.i.v 256
    ret.v
)";

// Script 1, scr_point (a constructor): this.v = argument0.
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

// Script 2, scr_get (a method of scr_point's prototype): this.v + 1.
const char* const kGet = R"(
    call.i @@This@@ 0
    push.v -9.v
    push.i.e 1
    add.i.v 256
    ret.v
)";

// Script 3, scr_fail: with an argument, reads a property of undefined, which raises a TypeError.
const char* const kFail = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    call.i @@delete@@ 0
    push.v -9.px
    ret.v
done:
    exit.i
)";

// Script 4, scr_make_counter(start): var count = 0 (local 1); returns scr_step made here, whose
// scope is this call's locals and arguments.
const char* const kMakeCounter = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    push.i.e 0
    conv.i.v
    pop.v.v local.#100001
    push.i 100005
    conv.i.v
    call.i @@script_ref@@ 1
    ret.v
done:
    exit.i
)";

// Script 5, scr_step: count = count + start (the enclosing call's local 1 and argument 0);
// returns count.
const char* const kStep = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    push.v -12.#100001
    push.v -13.#256
    add.v.v
    pop.v.v -12.#100001
    push.v -12.#100001
    ret.v
done:
    exit.i
)";

// The room's creation code.
const char* const kRoomCode = R"(
; var o = {px: 21}; o.twice = scr_twice; show_debug_message(o.twice())
    push.i.e 21
    conv.i.v
    push.s "px"
    conv.s.v
    call.i @@NewObject@@ 2
    pop.v.v local.o
    push.i 100000
    conv.i.v
    call.i @@script_ref@@ 1
    push.l.v o
    pop.v.v -9.twice
    push.l.v o
    push.l.v o
    push.v -9.twice
    call.v 0
    call.i show_debug_message 1
    popz.v
; scr_point.prototype.get = scr_get; var p = new scr_point(20); show_debug_message(p.get())
    push.i 100001
    conv.i.v
    call.i @@script_ref@@ 1
    pop.v.v local.P
    push.i 100002
    conv.i.v
    call.i @@script_ref@@ 1
    push.l.v P
    push.v -9.prototype
    pop.v.v -9.get
    push.i.e 20
    conv.i.v
    push.l.v P
    call.i @@new@@ 2
    pop.v.v local.p
    push.l.v p
    push.l.v p
    push.v -9.get
    call.v 0
    call.i show_debug_message 1
    popz.v
    push.l.v p
    call.i @@typeof@@ 1
    call.i show_debug_message 1
    popz.v
; try { throw "boom"; } catch (e) { show_debug_message("caught " + e); }
    push.i -1
    conv.i.v
    push.i @catch1
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.s "boom"
    conv.s.v
    call.i @@throw@@ 1
    popz.v
    push.s "not reached"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    call.i @@try_unhook@@ 0
    popz.v
    b after1
catch1:
    pop.v.v local.e
    call.i @@finish_catch@@ 0
    popz.v
    push.s "caught "
    conv.s.v
    push.l.v e
    add.v.v
    call.i show_debug_message 1
    popz.v
after1:
; try { scr_fail(); } catch (e) { show_debug_message(e.name); }
    push.i -1
    conv.i.v
    push.i @catch2
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.i.e 1
    conv.i.v
    call.i scr_fail 1
    popz.v
    call.i @@try_unhook@@ 0
    popz.v
    b after2
catch2:
    pop.v.v local.e
    call.i @@finish_catch@@ 0
    popz.v
    push.l.v e
    push.v -9.name
    call.i show_debug_message 1
    popz.v
after2:
    push.s "done"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    exit.i
)";

Bytes Game(const std::string& roomCode)
{
    BytecodeProgram program{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = roomCode},
                                        {.name = "ksl_Script_scr_twice", .source = kTwice},
                                        {.name = "ksl_Script_scr_point", .source = kPoint, .argumentCount = 1},
                                        {.name = "ksl_Script_scr_get", .source = kGet},
                                        {.name = "ksl_Script_scr_fail", .source = kFail, .argumentCount = 1},
                                        {.name = "ksl_Script_scr_make_counter", .source = kMakeCounter, .argumentCount = 1},
                                        {.name = "ksl_Script_scr_step", .source = kStep, .argumentCount = 1}},
                            .builtinVariables = {"argument0", "argument_count"},
                            // The object runtime keeps a function's prototype in slot 0.
                            .instanceVariables = {"prototype", "__elements"}};
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "object_model_test",
            .gameName = "object_model_test",
            .infoFlags = kObjectModelFlag,
            .roomOrder = {0}});
    w.Scripts({{.name = "scr_twice", .codeIndex = 1},
               {.name = "scr_point", .codeIndex = 2},
               {.name = "scr_get", .codeIndex = 3},
               {.name = "scr_fail", .codeIndex = 4},
               {.name = "scr_make_counter", .codeIndex = 5},
               {.name = "scr_step", .codeIndex = 6}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(program);
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

using RunResult = runner_test::HeadlessRun;

class ObjectModelEndToEndTest : public runner_test::HeadlessRunnerTest {
protected:
    ObjectModelEndToEndTest() : HeadlessRunnerTest({.tag = "object_model_e2e"}) {}
};

TEST_F(ObjectModelEndToEndTest, ObjectsMethodsConstructorsAndCaughtExceptionsPrintTheirValues)
{
    const RunResult result = Run(Game(kRoomCode));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "42\n21\nobject\ncaught boom\nTypeError\ndone\n") << result.debugLog;
}

TEST_F(ObjectModelEndToEndTest, FunctionsKeepTheVariablesOfTheCallTheyWereMadeIn)
{
    // var c = scr_make_counter(10); c(1); c(1); var d = scr_make_counter(5); d(1); c(1), each
    // result shown: every counter adds its own start to its own count.
    std::string code = R"(
    push.i.e 10
    conv.i.v
    call.i @@This@@ 0
    push.i 100004
    conv.i.v
    call.i @@script_ref@@ 1
    call.v 1
    pop.v.v local.c
    push.i.e 5
    conv.i.v
    call.i @@This@@ 0
    push.i 100004
    conv.i.v
    call.i @@script_ref@@ 1
    call.v 1
    pop.v.v local.d
)";
    for (const char* counter : {"c", "c", "d", "c"})
        code += std::string("    push.i.e 1\n    conv.i.v\n    call.i @@This@@ 0\n    push.l.v ") + counter +
                "\n    call.v 1\n    call.i show_debug_message 1\n    popz.v\n";
    code += "    exit.i\n";
    const RunResult result = Run(Game(code));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "10\n20\n5\n30\n") << result.debugLog;
}

TEST_F(ObjectModelEndToEndTest, AnUncaughtThrowEndsTheGameWithItsRuntimeError)
{
    const char* const code = R"(
    push.s "lost"
    conv.s.v
    call.i @@throw@@ 1
    popz.v
    push.s "not reached"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(Game(code));
    EXPECT_EQ(result.exitCode, 1) << result.output << result.debugLog;
    EXPECT_NE(result.output.find("Unable to find a handler for exception lost"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("not reached"), std::string::npos) << result.output;
}

}  // namespace
