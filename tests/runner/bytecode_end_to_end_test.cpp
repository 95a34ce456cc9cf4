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
#include "container_writer/manifest.h"
#include "core/builtin_registry.h"
#include "platform/environment.h"
#include "runner/load/code_chunk_loaders.h"
#include "script/code.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

// Room 0's creation code is code entry 0; scr_double (script 0) is code entry 1.
const char* const kRoomCode = R"(
; total = 0; for (i = 1; i <= 10; i += 1) total += i
    push.i.e 0
    conv.i.v
    pop.v.v global.total
    push.i.e 1
    conv.i.v
    pop.v.v local.i
loop:
    push.l.v i
    push.i.e 10
    set.i.v le
    bf done
    push.g.v total
    push.l.v i
    add.v.v
    pop.v.v global.total
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.g.v total
    call.i show_debug_message 1
    popz.v
; "gel" + "shape"
    push.s "gel"
    conv.s.v
    push.s "shape"
    conv.s.v
    add.v.v
    call.i show_debug_message 1
    popz.v
; 1.5 * 4 - 10
    push.d 1.5
    push.d 4
    mul.d.d
    push.d 10
    sub.d.d
    conv.d.v
    call.i show_debug_message 1
    popz.v
; scr_double(21)
    push.i.e 21
    conv.i.v
    call.i scr_double 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";

const char* const kDoubleScript = R"(
    push.b.v argument0
    push.i.e 2
    mul.i.v
    ret.v
)";

BytecodeProgram Program(const std::string& roomCode)
{
    return BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = roomCode},
                                       {.name = "ksl_Script_scr_double", .source = kDoubleScript, .argumentCount = 1}}};
}

Bytes Game(const BytecodeProgram& program)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    w.Scripts({{.name = "scr_double", .codeIndex = 1}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(program);
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

using RunResult = runner_test::HeadlessRun;

class BytecodeEndToEndTest : public runner_test::HeadlessRunnerTest {
protected:
    BytecodeEndToEndTest() : HeadlessRunnerTest({.tag = "bytecode_e2e", .copyRunner = true}) {}

    void WriteFile(const std::string& name, const Bytes& bytes)
    {
        runner_test::WriteFileBytes(root / name, bytes);
    }
};

TEST_F(BytecodeEndToEndTest, RoomCreationCodeComputesAndPrintsItsValues)
{
    const RunResult result = Run(Game(Program(kRoomCode)));
    EXPECT_EQ(result.exitCode, 0) << result.debugLog;
    EXPECT_EQ(result.output, "55\ngelshape\n-4\n42\n") << result.debugLog;
    EXPECT_NE(result.debugLog.find("got 1 global variables\ngot 2 instance variables\ngot 1 local variables\n"),
              std::string::npos)
        << result.debugLog;
}

TEST_F(BytecodeEndToEndTest, AnUnresolvedFunctionEndsTheRunBeforeAnyCodeRuns)
{
    const std::string code = std::string("    call.i no_such_function 0\n    popz.v\n") + kRoomCode;
    const RunResult result = Run(Game(Program(code)));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "ERROR!!! :: Error on load\nUnable to find function no_such_function\n\n");
}

// A fatal error raised inside a built-in ends the run as a failure, as the interpreter's own do.
TEST_F(BytecodeEndToEndTest, AFatalErrorInsideABuiltinEndsTheRunAsAFailure)
{
    const char* const code = R"(
    push.i.e 2
    conv.i.v
    push.i.e 2
    conv.i.v
    call.i ds_grid_create 2
    pop.v.v global.grid
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    push.g.v grid
    call.i ds_grid_resize 3
    popz.v
    push.s "after"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(Game(Program(code)));
    EXPECT_NE(result.output.find("Can not resize a grid"), std::string::npos) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
}

// The folder temp_directory names takes the game's files: one written there reads back.
TEST_F(BytecodeEndToEndTest, AFileWrittenIntoTheTemporaryFolderReadsBack)
{
    const char* const code = R"(
    push.v self.temp_directory
    push.s "note.txt"
    conv.s.v
    add.v.v
    pop.v.v global.name
    push.g.v name
    call.i file_text_open_write 1
    pop.v.v global.file
    push.s "kept"
    conv.s.v
    push.g.v file
    call.i file_text_write_string 2
    popz.v
    push.g.v file
    call.i file_text_close 1
    popz.v
    push.g.v name
    call.i file_exists 1
    call.i show_debug_message 1
    popz.v
    push.g.v name
    call.i file_text_open_read 1
    pop.v.v global.file
    push.g.v file
    call.i file_text_read_string 1
    call.i show_debug_message 1
    popz.v
    push.g.v file
    call.i file_text_close 1
    popz.v
    exit.i
)";
    BytecodeProgram program = Program(code);
    program.builtinVariables = {"temp_directory"};
    const RunResult result = Run(Game(program));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "1\nkept\n") << result.debugLog;
}

// A game without the object model calls a function value too: f = scr_double; f(21) prints 42.
TEST_F(BytecodeEndToEndTest, AFunctionValueIsCalledOutsideTheObjectModel)
{
    const char* const code = R"(
    push.i.e 21
    conv.i.v
    call.i @@GlobalScope@@ 0
    push.i 100000
    conv.i.v
    call.i @@script_ref@@ 1
    call.v 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(Game(Program(code)));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "42\n") << result.debugLog;
}

// A game without the object model calling a value that is no function gets the TypeError thrown,
// as in the object model: a try block catches it, and uncaught it is reported
// as an exception no handler took.
TEST_F(BytecodeEndToEndTest, AValueThatIsNoFunctionThrowsOutsideTheObjectModel)
{
    // try { (5)(); } catch (e) { show_debug_message("caught"); } show_debug_message("after"); (5)();
    const std::string callFive = "    call.i @@GlobalScope@@ 0\n    push.i.e 5\n    conv.i.v\n    call.v 0\n    popz.v\n";
    auto print = [](const std::string& text) {
        return "    push.s \"" + text + "\"\n    conv.s.v\n    call.i show_debug_message 1\n    popz.v\n";
    };
    const std::string code = "    push.i -1\n    conv.i.v\n    push.i @caught\n    conv.i.v\n    call.i @@try_hook@@ 2\n    popz.v\n" +
                             callFive + print("not reached") + "    call.i @@try_unhook@@ 0\n    popz.v\n    b after\n" +
                             "caught:\n    pop.v.v local.e\n    call.i @@finish_catch@@ 0\n    popz.v\n" + print("caught") +
                             "after:\n" + print("after") + callFive + "    exit.i\n";
    const RunResult result = Run(Game(Program(code)));
    EXPECT_EQ(result.output.substr(0, 13), "caught\nafter\n") << result.output << result.debugLog;
    EXPECT_NE(result.output.find("Unable to find a handler for exception"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("not reached"), std::string::npos) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
}

// Built-ins that have nothing to do on this device still exist: a game calling them loads and each
// answers 0.
TEST_F(BytecodeEndToEndTest, CacheSizeAndPageEntryBuiltinsExistAndAnswerZero)
{
    struct Call {
        const char* name;
        int arguments;
    };
    const Call calls[] = {{"sprite_set_cache_size", 2}, {"sprite_set_cache_size_ext", 3}, {"sprite_get_tpe", 2},
                          {"font_set_cache_size", 2}};
    std::string code;
    for (const Call& call : calls) {
        for (int i = 0; i < call.arguments; ++i) code += "    push.i.e " + std::to_string(i + 1) + "\n    conv.i.v\n";
        code += "    call.i " + std::string(call.name) + " " + std::to_string(call.arguments) + "\n";
        code += "    call.i show_debug_message 1\n    popz.v\n";
    }
    const RunResult result = Run(Game(Program(code + kRoomCode)));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "0\n0\n0\n0\n55\ngelshape\n-4\n42\n") << result.debugLog;
}

TEST_F(BytecodeEndToEndTest, AReferenceChainThatLeavesTheCodeChunkIsRefusedAndNothingRuns)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    w.Scripts({{.name = "scr_double", .codeIndex = 1}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(Program(kRoomCode));
    Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    // The first link of the chain of "total" (a global) leads past the end of the container.
    const AssembledProgram& assembled = w.Assembled();
    const CodeReference first = assembled.variables[0].references[0];
    ASSERT_EQ(assembled.variables[0].name, "total");
    StoreU32(game, w.CodeWordOffset(first.entry, first.word + 1), 0xA0000000u | 0x07000000u);

    const RunResult result = Run(game);
    EXPECT_NE(result.debugLog.find("Damaged chunk VARI: a reference lies outside the CODE chunk\n"), std::string::npos)
        << result.debugLog;
    EXPECT_EQ(result.output.find("55"), std::string::npos) << "no code ran: " << result.output;
    EXPECT_NE(result.exitCode, 0);
}

// An array literal compiles to a call of "@@NewKSLArray@@" with the elements, the first on top.
TEST_F(BytecodeEndToEndTest, AnArrayLiteralBuildsAnEngineArrayThroughTheCompilerCalledBuiltIn)
{
    const char* const code = R"(
; a = [10, 20, 30]; show_debug_message(array_length_1d(a)); show_debug_message(a[2] - a[0])
    push.i.e 30
    conv.i.v
    push.i.e 20
    conv.i.v
    push.i.e 10
    conv.i.v
    call.i @@NewKSLArray@@ 3
    pop.v.v global.a
    push.g.v a
    call.i array_length_1d 1
    call.i show_debug_message 1
    popz.v
    push.g.v a
    call.i is_array 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(Game(Program(code)));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "3\n1\n") << result.debugLog;
}

// A variable on an object index reaches the first instance of the object or of a descendant, and a
// write on one reaches every such instance, through the object table the runner wires in.
TEST_F(BytecodeEndToEndTest, VariablesOnAnObjectIndexReachTheInstancesOfTheObjectAndItsDescendants)
{
    const char* const code = R"(
; show_debug_message(obj_base.x); obj_base.y = 5; show_debug_message(100002.y)
    push.v.v 0.x
    call.i show_debug_message 1
    popz.v
    push.i.e 5
    conv.i.v
    pop.v.v 0.y
    push.v.v 100002.y
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    w.Scripts({{.name = "scr_double", .codeIndex = 1}});
    w.Objects({{.name = "obj_base"}, {.name = "obj_child", .parentIndex = 0}});
    w.Rooms({{.name = "room0",
              .creationCodeId = 0,
              .instances = {{.x = 7, .y = 1, .objectIndex = 1, .id = 100001},
                            {.x = 8, .y = 2, .objectIndex = 0, .id = 100002}}}});
    BytecodeProgram program = Program(code);
    program.builtinVariables = {"x", "y"};
    w.Bytecode(program);
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "7\n5\n") << result.debugLog;
}

// script_execute(scr_args, 1, ..., 20): the built-in passes the first 15.
const char* const kScriptCallsRoomCode = R"(
    push.i.e 20
    conv.i.v
    push.i.e 19
    conv.i.v
    push.i.e 18
    conv.i.v
    push.i.e 17
    conv.i.v
    push.i.e 16
    conv.i.v
    push.i.e 15
    conv.i.v
    push.i.e 14
    conv.i.v
    push.i.e 13
    conv.i.v
    push.i.e 12
    conv.i.v
    push.i.e 11
    conv.i.v
    push.i.e 10
    conv.i.v
    push.i.e 9
    conv.i.v
    push.i.e 8
    conv.i.v
    push.i.e 7
    conv.i.v
    push.i.e 6
    conv.i.v
    push.i.e 5
    conv.i.v
    push.i.e 4
    conv.i.v
    push.i.e 3
    conv.i.v
    push.i.e 2
    conv.i.v
    push.i.e 1
    conv.i.v
    push.i.e 0
    conv.i.v
    call.i script_execute 21
    popz.v
; show_debug_message(scr_depth(20000))
    push.i.e 20000
    conv.i.v
    call.i scr_depth 1
    call.i show_debug_message 1
    popz.v
; global.aaa_seen = 5; then "aaa" (no variable's name) and "aaa_seen" by name
    push.i.e 5
    conv.i.v
    pop.v.v global.aaa_seen
    push.s "aaa"
    conv.s.v
    call.i variable_global_exists 1
    call.i show_debug_message 1
    popz.v
    push.s "aaa"
    conv.s.v
    call.i variable_global_get 1
    call.i show_debug_message 1
    popz.v
    push.s "aaa_seen"
    conv.s.v
    call.i variable_global_exists 1
    call.i show_debug_message 1
    popz.v
    push.s "aaa_seen"
    conv.s.v
    call.i variable_global_get 1
    call.i show_debug_message 1
    popz.v
; show_debug_message(script_execute(99)): no script 99
    push.i.e 99
    conv.i.v
    call.i script_execute 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";

// scr_args: shows argument_count and argument15.
const char* const kArgumentsScript = R"(
    push.b.v argument_count
    call.i show_debug_message 1
    popz.v
    push.b.v argument15
    call.i show_debug_message 1
    popz.v
    push.i.e 0
    conv.i.v
    ret.v
)";

// scr_depth(n): n <= 0 ? 0 : scr_depth(n - 1) + 1
const char* const kDepthScript = R"(
    push.b.v argument0
    push.i.e 0
    set.i.v le
    bf deeper
    push.i.e 0
    conv.i.v
    ret.v
deeper:
    push.b.v argument0
    push.i.e 1
    sub.i.v
    call.i scr_depth 1
    push.i.e 1
    add.i.v
    ret.v
)";

// Calls as a game makes them: script_execute is the built-in (at most 15 arguments; a missing
// script is reported and answers undefined, and the game goes on), script calls nest far deeper
// than ten thousand frames, and a name that no global variable has is absent by name.
TEST_F(BytecodeEndToEndTest, ScriptCallsAndVariablesByNameAnswerAsTheGameExpects)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    w.Scripts({{.name = "scr_args", .codeIndex = 1}, {.name = "scr_depth", .codeIndex = 2}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(BytecodeProgram{
        .entries = {{.name = "ksl_RoomCC_room0_Create", .source = kScriptCallsRoomCode},
                    {.name = "ksl_Script_scr_args", .source = kArgumentsScript},
                    {.name = "ksl_Script_scr_depth", .source = kDepthScript, .argumentCount = 1}},
        .builtinVariables = {"argument_count", "argument15"}});
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    // script_execute's 15 arguments; scr_depth(20000); "aaa" absent; "aaa_seen" there.
    const std::string lines = "15\nundefined\n20000\n0\nundefined\n1\n5\n";
    EXPECT_EQ(result.output.substr(0, lines.size()), lines) << result.debugLog;
    // Then the report of the missing script, which the game outlives, and its undefined answer.
    EXPECT_NE(result.output.find("\nTrying to execute non-existing script.\n", lines.size()), std::string::npos)
        << result.output;
    EXPECT_TRUE(result.output.ends_with("\nundefined\n")) << result.output;
}

// The listing of a call with these arguments (each a number, or a quoted text), its answer
// shown, or dropped when `show` is false.
std::string CallListing(const std::string& builtin, const std::vector<std::string>& arguments, bool show)
{
    std::string code;
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
        const bool text = argument->front() == '"';
        code += (text ? "    push.s " : "    push.i.e ") + *argument + (text ? "\n    conv.s.v\n" : "\n    conv.i.v\n");
    }
    code += "    call.i " + builtin + " " + std::to_string(arguments.size()) + "\n";
    if (show)
        code += "    call.i show_debug_message 1\n";
    return code + "    popz.v\n";
}

// The local variable built-ins make a variable of a name the game's code never uses, in an
// object's Create event: each instance sees only what it set itself, and the slots the code was
// given keep their values.
TEST_F(BytecodeEndToEndTest, LocalFormsMakeAVariableOfANewNameOnTheCallingInstance)
{
    struct Form {
        std::string set, get;
        std::vector<std::string> name, indices, value;
        const char* answer;
    };
    const Form forms[] = {
        {"variable_local_set", "variable_local_get", {"\"brandnew\""}, {}, {"5"}, "5"},
        {"variable_local_array_set", "variable_local_array_get", {"\"brandarr\""}, {"3"}, {"7"}, "7"},
        {"variable_local_array2_set", "variable_local_array2_get", {"\"brandarr2\""}, {"2", "5"}, {"9"}, "9"},
    };
    // known = 3 by the code; then per form: exists, set, exists, get.
    std::string create = "    push.i.e 3\n    conv.i.v\n    pop.v.v self.known\n";
    std::string perInstance;
    for (const Form& form : forms) {
        std::vector<std::string> address = form.name;
        address.insert(address.end(), form.indices.begin(), form.indices.end());
        std::vector<std::string> store = address;
        store.insert(store.end(), form.value.begin(), form.value.end());
        create += CallListing("variable_local_exists", form.name, true);
        create += CallListing(form.set, store, false);
        create += CallListing("variable_local_exists", form.name, true);
        create += CallListing(form.get, address, true);
        perInstance += std::string("0\n1\n") + form.answer + "\n";
    }
    create += "    push.v self.known\n    call.i show_debug_message 1\n    popz.v\n    exit.i\n";
    perInstance += "3\n";

    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    ObjectRecord holder{.name = "obj_holder"};
    holder.events[0] = {{.number = 0, .actionCodeIds = {1}}};
    w.Objects({holder});
    w.Rooms({{.name = "room0",
              .creationCodeId = 0,
              .instances = {{.x = 1, .y = 1, .objectIndex = 0, .id = 100001},
                            {.x = 2, .y = 2, .objectIndex = 0, .id = 100002}}}});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = CallListing("game_end", {}, false) + "    exit.i\n"},
                                           {.name = "ksl_Object_obj_holder_Create_0", .source = create}}});
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, perInstance + perInstance) << result.debugLog;
}

// This runner is a native build: a bytecode game, like a compiled one, reaches the built-in
// script_execute, never the interpreter's own call (whatever an earlier pass left).
TEST(BytecodeInterpreterStartTest, EveryGameKeepsTheBuiltInScriptExecute)
{
    const CodeBuild savedBuild = Code_Build();
    static const CompiledEntry entries[] = {{"ksl_entry", nullptr, nullptr}};
    for (const bool bytecode : {true, false}) {
        SCOPED_TRACE(bytecode ? "a bytecode game" : "a compiled game");
        Code_Build() = CodeBuild{};
        Code_Build().bytecodePresent = bytecode;
        if (!bytecode) {
            Code_Build().compiledEntries = entries;
            Code_Build().compiledEntryCount = 1;
        }
        Code_Build().scriptExecuteByInterpreter = true;
        Bytecode_StartInterpreter();
        EXPECT_FALSE(Code_Build().scriptExecuteByInterpreter);
    }
    Code_Build() = savedBuild;
}

// The debug side file beside the game: per code entry its source text and its table of
// {bytecode offset, source offset} pairs.
Bytes DebugSideFile(const std::string& source, const std::vector<uint32_t>& pairs)
{
    ContainerWriter side;
    ChunkPayload& positions = side.Chunk("DBGI");
    const Label table = side.NewLabel();
    positions.U32(1);
    positions.Ref(table);
    positions.Bind(table);
    positions.U32(static_cast<uint32_t>(pairs.size()));
    for (uint32_t word : pairs)
        positions.U32(word);
    ChunkPayload& texts = side.Chunk("SCPT");
    texts.U32(1);
    texts.TextRef(source);
    Bytes bytes = side.Finish();
    EXPECT_FALSE(bytes.empty()) << side.Error();
    return bytes;
}

// Room creation code runs in no event: its error names no object's event, not the last one the
// start-up compiled.
TEST_F(BytecodeEndToEndTest, AnErrorOutsideAnyEventNamesNoObjectOrEvent)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
    ObjectRecord last{.name = "obj_last"};
    last.events[3] = {{.number = 0, .actionCodeIds = {1}}};   // Step
    w.Objects({last});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(BytecodeProgram{
        .entries = {{.name = "ksl_RoomCC_room0_Create", .source = "    push.v global.missing\n    popz.v\n    exit.i\n"},
                    {.name = "ksl_Object_obj_last_Step_0", .source = "    exit.i\n"}}});
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("ERROR in\naction number 1\nof <Unknown Event>\nfor object <undefined>:"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("obj_last"), std::string::npos) << result.output;
}

TEST_F(BytecodeEndToEndTest, ARuntimeErrorReportNamesTheSourceLineThroughItsLineDirective)
{
    const char* const code = R"(
    push.i.e 1
    conv.i.v
    pop.v.v global.a
    push.v global.missing
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const std::string source =
        "// room creation code\r\n#line ksl_RoomCC_room0_Create 5\r\na = 1;\r\nshow_debug_message(missing);\r\n";
    const uint32_t failing = static_cast<uint32_t>(source.find("show_debug_message"));
    // The read of "missing" is the instruction at byte 16.
    WriteFile("t.qmdebug", DebugSideFile(source, {0, 0, 16, failing}));
    const RunResult result = Run(Game(Program(code)));
    EXPECT_EQ(result.exitCode, 255) << "the interpreter's fatal errors end the process with -1";
    EXPECT_NE(result.output.find("\n at ksl_RoomCC_room0_Create (line 6) - show_debug_message(missing);\n"),
              std::string::npos)
        << result.output;
}

// A read whose target yields no instance names the object by the target's own index, as the object
// table names an index: an instance id and "all" name no object.
TEST_F(BytecodeEndToEndTest, AReadFromNoInstanceNamesTheTargetAsAnObjectIndex)
{
    struct Case {
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"100099", "Unable to find any instance for object index '100099' name '<undefined>'\n"},
        {"all", "Unable to find any instance for object index '-3' name '<undefined>'\n"},
        {"0", "Unable to find any instance for object index '0' name 'obj_absent'\n"},
        {"7", "Unable to find any instance for object index '7' name '<undefined>'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ContainerWriter w;
        w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .roomOrder = {0}});
        w.Objects({{.name = "obj_absent"}});
        w.Rooms({{.name = "room0", .creationCodeId = 0}});
        w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create",
                                                .source = "    push.v " + std::string(c.target) +
                                                          ".speed\n    popz.v\n    exit.i\n"}}});
        const Bytes game = w.Finish();
        ASSERT_FALSE(game.empty()) << w.Error();
        const RunResult result = Run(game);
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// The motion pass moves every instance of the active list, also one that an end-of-path event
// before it in the list has just deactivated: it leaves the list only after the stage. Instance
// 100001 ends its path in the first step and deactivates object b; 100002 (b, hspeed 2) still
// moves in that step, and again in the next once activated: x 100 becomes 104.
TEST_F(BytecodeEndToEndTest, AnInstanceDeactivatedDuringTheMotionPassStillMovesInIt)
{
    const char* const manifest = R"(
gen8
  version 15
  name motion
  game_name motion
  room_order 0
builtin_variables x hspeed
code a_create
| push.i.e 1
| conv.i.v
| push.i.e 0
| conv.i.v
| push.i 1000
| conv.i.v
| push.i.e 0
| conv.i.v
| call.i path_start 4
| popz.v
| exit.i
code a_path_end
| push.s "path end"
| conv.s.v
| call.i show_debug_message 1
| popz.v
| push.i.e 1
| conv.i.v
| call.i instance_deactivate_object 1
| popz.v
| exit.i
code b_create
| push.i.e 2
| conv.i.v
| pop.v.v self.hspeed
| exit.i
code z_create
| push.i.e 0
| conv.i.v
| pop.v.v global.steps
| exit.i
code z_end_step
| push.g.v steps
| push.i.e 1
| add.i.v
| pop.v.v global.steps
| push.g.v steps
| push.i.e 1
| set.i.v eq
| bf second
| call.i instance_activate_all 0
| popz.v
| exit.i
| second:
| push.i 100002
| push.v stack.x
| call.i show_debug_message 1
| popz.v
| call.i game_end 0
| popz.v
| exit.i
path short
  kind 0
  point 0 0
  point 1 0
object a
  event create 0 @a_create
  event other 8 @a_path_end
object b
  event create 0 @b_create
object z
  depth 100
  event create 0 @z_create
  event step 2 @z_end_step
room r0
  instance 50 50 0 100001
  instance 100 10 1 100002
  instance 1 1 2 100003
)";
    ContainerWriter w;
    std::string error;
    ASSERT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "path end\n104\n") << result.debugLog;
}

// An instance made later in the game, whose path ends in the motion pass of the frame it was made
// in, gets its end-of-path event: the motion pass compares the stamp of the instance's creation
// with a stamp of the same counter. Instance 100001 makes an instance of b in the step of the third
// frame; b's Create starts a path one pixel long at speed 1000.
TEST_F(BytecodeEndToEndTest, AnInstanceMadeInALaterFrameGetsItsEndOfPathEvent)
{
    const char* const manifest = R"(
gen8
  version 15
  name motion
  game_name motion
  room_order 0
code z_create
| push.i.e 0
| conv.i.v
| pop.v.v global.steps
| exit.i
code z_step
| push.g.v steps
| push.i.e 1
| add.i.v
| pop.v.v global.steps
| push.g.v steps
| push.i.e 3
| set.i.v eq
| bf later
| push.i.e 1
| conv.i.v
| push.i.e 10
| conv.i.v
| push.i.e 10
| conv.i.v
| call.i instance_create 3
| popz.v
| later:
| push.g.v steps
| push.i.e 5
| set.i.v eq
| bf out
| call.i game_end 0
| popz.v
| out:
| exit.i
code b_create
| push.i.e 0
| conv.i.v
| push.i.e 0
| conv.i.v
| push.i 1000
| conv.i.v
| push.i.e 0
| conv.i.v
| call.i path_start 4
| popz.v
| exit.i
code b_path_end
| push.s "path end in step "
| conv.s.v
| push.g.v steps
| call.i string 1
| add.v.v
| call.i show_debug_message 1
| popz.v
| exit.i
path short
  kind 0
  point 0 0
  point 1 0
object z
  event create 0 @z_create
  event step 0 @z_step
object b
  event create 0 @b_create
  event other 8 @b_path_end
room r0
  instance 1 1 0 100001
)";
    ContainerWriter w;
    std::string error;
    ASSERT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    const Bytes game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();
    const RunResult result = Run(game);
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "path end in step 3\n") << result.debugLog;
}

} // namespace

namespace {

// An object-model game: room 0 holds one instance of obj_a (id 100001) at (0, 0); the room's
// creation code is code entry 0.
Bytes ObjectModelGame(const std::string& roomCode)
{
    constexpr uint32_t kObjectModelFlag = 0x8000;
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "bytecode_test", .gameName = "bytecode_test", .infoFlags = kObjectModelFlag,
            .roomOrder = {0}});
    w.Objects({{.name = "obj_a"}});
    w.Rooms({{.name = "room0", .creationCodeId = 0, .instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}}}});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = roomCode}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

}  // namespace

// with (global) { instance_destroy(); show_debug_message(instance_copy(false));
//   show_debug_message(place_meeting(0, 0, obj_a)); motion_set(90, 4); instance_change(obj_a, true); }
// The global object is no instance: the instance built-ins act on none, and the room's instance
// is left as it was.
TEST_F(BytecodeEndToEndTest, InstanceBuiltinsInsideAWithOverTheGlobalObjectActOnNoInstance)
{
    const char* const code = R"(
    call.i @@GlobalScope@@ 0
; pushenv over an object value (bit 23), to the popenv 36 words on
    .word 0xBA800024
body:
    call.i instance_destroy 0
    popz.v
    push.i.e 0
    conv.i.v
    call.i instance_copy 1
    call.i show_debug_message 1
    popz.v
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    call.i place_meeting 3
    call.i show_debug_message 1
    popz.v
    push.i.e 4
    conv.i.v
    push.i.e 90
    conv.i.v
    call.i motion_set 2
    popz.v
    push.i.e 1
    conv.i.v
    push.i.e 0
    conv.i.v
    call.i instance_change 2
    popz.v
    popenv body
    push.i.e 0
    conv.i.v
    call.i instance_number 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(ObjectModelGame(code));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "-1\n0\n1\n") << result.debugLog;
}

// In an object-model game the room's creation code runs on the global object: what it sets on
// self is read back as a global, and instance_destroy() there acts on no instance.
// self.zz = 5; show_debug_message(global.zz); instance_destroy(); show_debug_message(instance_number(obj_a))
TEST_F(BytecodeEndToEndTest, AnObjectModelRoomCreationCodeRunsOnTheGlobalObject)
{
    const char* const code = R"(
    push.i.e 5
    conv.i.v
    pop.v.v self.zz
    push.g.v zz
    call.i show_debug_message 1
    popz.v
    call.i instance_destroy 0
    popz.v
    push.i.e 0
    conv.i.v
    call.i instance_number 1
    call.i show_debug_message 1
    popz.v
    exit.i
)";
    const RunResult result = Run(ObjectModelGame(code));
    EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
    EXPECT_EQ(result.output, "5\n1\n") << result.debugLog;
}
