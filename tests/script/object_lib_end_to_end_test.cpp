// The built-in objects of the object model, run through the built runner program: containers whose
// header switches the object model on call Object, Array (sorting with a script comparator among
// it), String, Number and Math, JSON, the error kinds and Date, and print what they answer.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

// Statements of the room's creation code are built from these pieces of assembly. Each piece
// leaves one value on the stack, so pieces nest as the expressions they stand for.
using Code = std::string;

Code Number(double value)
{
    std::ostringstream text;
    text.precision(17);
    text << "push.d " << value << "\nconv.d.v\n";
    return text.str();
}
Code Text(const std::string& text) { return "push.s \"" + text + "\"\nconv.s.v\n"; }
Code Global(const std::string& name) { return "push.v global." + name + "\n"; }
Code Local(const std::string& name) { return "push.l.v " + name + "\n"; }
Code Property(const Code& object, const std::string& name) { return object + "push.v -9." + name + "\n"; }
// The arguments of a call go on the stack last first, so that argument 0 is on top.
Code Arguments(std::initializer_list<Code> arguments)
{
    Code code;
    for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it) code += *it;
    return code;
}
Code Call(const std::string& function, std::initializer_list<Code> arguments)
{
    return Arguments(arguments) + "call.i " + function + " " + std::to_string(arguments.size()) + "\n";
}
// object.name(arguments): the arguments, the object as this, and the function read from it.
Code Method(const Code& object, const std::string& name, std::initializer_list<Code> arguments)
{
    return Arguments(arguments) + object + Property(object, name) + "call.v " + std::to_string(arguments.size()) + "\n";
}
Code New(const Code& constructor, std::initializer_list<Code> arguments)
{
    return Arguments(arguments) + constructor + "call.i @@new@@ " + std::to_string(arguments.size() + 1) + "\n";
}
Code Plus(const Code& left, const Code& right) { return left + right + "add.v.v\n"; }
Code Script(int index) { return "push.i " + std::to_string(100000 + index) + "\nconv.i.v\ncall.i @@script_ref@@ 1\n"; }

Code Print(const Code& value) { return value + "call.i show_debug_message 1\npopz.v\n"; }
Code Store(const std::string& local, const Code& value) { return value + "pop.v.v local." + local + "\n"; }
Code Discard(const Code& value) { return value + "popz.v\n"; }

// try { body } catch (e) { handler }, the caught value in local e. Labels are numbered by `n`.
Code TryCatch(int n, const Code& body, const Code& handler)
{
    const std::string catchLabel = "catch" + std::to_string(n), after = "after" + std::to_string(n);
    return "push.i -1\nconv.i.v\npush.i @" + catchLabel + "\nconv.i.v\ncall.i @@try_hook@@ 2\npopz.v\n" + body +
           "call.i @@try_unhook@@ 0\npopz.v\nb " + after + "\n" + catchLabel + ":\npop.v.v local.e\n" +
           "call.i @@finish_catch@@ 0\npopz.v\n" + handler + after + ":\n";
}

// The scripts also run once at start-up, with no arguments: they compute only when given some.

// Script 0, scr_descending (a sort comparator): argument1 - argument0.
const char* const kDescending = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    push.b.v argument1
    push.b.v argument0
    sub.v.v
    ret.v
done:
    exit.i
)";

// Script 1, scr_double (a map callback): argument0 * 2.
const char* const kDouble = R"(
    push.b.v argument_count
    push.i.e 0
    set.i.v gt
    bf done
    push.b.v argument0
    push.i.e 2
    conv.i.v
    mul.v.v
    ret.v
done:
    exit.i
)";

Bytes Game(const Code& roomCode)
{
    BytecodeProgram program{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = roomCode + "exit.i\n"},
                                        {.name = "ksl_Script_scr_descending", .source = kDescending, .argumentCount = 2},
                                        {.name = "ksl_Script_scr_double", .source = kDouble, .argumentCount = 1}},
                            .builtinVariables = {"argument0", "argument1", "argument_count"},
                            // The object runtime keeps a function's prototype and an array's
                            // elements in slots 0 and 1.
                            .instanceVariables = {"prototype", "__elements"}};
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "object_lib_test",
            .gameName = "object_lib_test",
            .infoFlags = kObjectModelFlag,
            .roomOrder = {0}});
    w.Scripts({{.name = "scr_descending", .codeIndex = 1}, {.name = "scr_double", .codeIndex = 2}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    w.Bytecode(program);
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

using RunResult = runner_test::HeadlessRun;

class ObjectLibEndToEnd : public runner_test::HeadlessRunnerTest {
protected:
    ObjectLibEndToEnd() : HeadlessRunnerTest({.tag = "object_lib_e2e", .folderPerTest = true}) {}

    RunResult Run(const Code& roomCode) { return HeadlessRunnerTest::Run(Game(roomCode)); }

    // Runs the code and compares the printed lines.
    void Expect(const Code& roomCode, const std::string& lines)
    {
        const RunResult result = Run(roomCode);
        EXPECT_EQ(result.exitCode, 0) << result.output << result.debugLog;
        EXPECT_EQ(result.output, lines) << result.debugLog;
    }

    fs::path root;
};

TEST_F(ObjectLibEndToEnd, ArraysSearchIterateAndSortWithAScriptComparator)
{
    const Code a = Local("a");
    Code code = Store("a", Call("@@NewArray@@", {Number(3), Number(1), Number(10), Number(2)}));
    code += Print(Property(a, "length"));
    // Without a comparator elements sort by their text.
    code += Discard(Method(a, "sort", {}));
    code += Print(Method(a, "join", {Text(",")}));
    code += Discard(Method(a, "sort", {Script(0)}));
    code += Print(Method(a, "join", {Text(",")}));
    code += Print(Method(a, "indexOf", {Number(2)}));
    code += Print(Method(a, "indexOf", {Number(7)}));
    code += Print(Method(Method(a, "map", {Script(1)}), "join", {Text("|")}));
    code += Discard(Method(a, "push", {Text("x")}));
    code += Print(Method(a, "join", {Text(",")}));
    code += Print(Method(Method(a, "slice", {Number(1), Number(3)}), "join", {Text(",")}));
    code += Print(Call("@@typeof@@", {a}));
    Expect(code, "4\n1,10,2,3\n10,3,2,1\n2\n-1\n20|6|4|2\n10,3,2,1,x\n3,2\nobject\n");
}

TEST_F(ObjectLibEndToEnd, ObjectsStringsNumbersAndMath)
{
    const Code o = Local("o");
    Code code = Store("o", Call("@@NewObject@@", {Text("b"), Number(2), Text("a"), Number(1)}));
    code += Print(Method(Method(Call("@@NewObject@@", {}), "toString", {}), "toUpperCase", {}));
    code += Print(Method(Method(Global("Object"), "keys", {o}), "sort", {}));
    code += Discard(Method(Global("Object"), "freeze", {o}));
    code += Print(Method(Global("Object"), "isFrozen", {o}));
    code += Print(Method(Text("  Hello, World  "), "trim", {}));
    code += Print(Method(Method(Text("a,,b"), "split", {Text(",")}), "join", {Text("|")}));
    code += Print(Method(Text("xaby"), "replace", {Text("ab"), Text("[$&]")}));
    code += Print(Method(Text("abc"), "charAt", {Number(1)}));
    code += Print(Method(New(Global("Number"), {Number(255)}), "toString", {Number(16)}));
    code += Print(Method(New(Global("Number"), {Number(3.14159)}), "toFixed", {Number(2)}));
    code += Print(Method(Global("Math"), "max", {Number(3), Number(9), Number(4)}));
    code += Print(Method(Global("Math"), "round", {Number(2.5)}));
    code += Print(Method(Global("Math"), "floor", {Number(-1.5)}));
    code += Print(Property(Global("Math"), "PI"));
    code += Print(Method(Global("global"), "parseInt", {Text("  -0x1A")}));
    code += Print(Plus(Text("pi="), Method(New(Global("Number"), {Property(Global("Math"), "PI")}), "toFixed", {Number(3)})));
    Expect(code, "[OBJECT OBJECT]\na,b\n1\nHello, World\na||b\nx[ab]y\nb\nff\n3.14\n9\n2\n-2\n3.14\n-26\npi=3.142\n");
}

TEST_F(ObjectLibEndToEnd, JsonReadsAndWritesObjects)
{
    const Code parsed = Local("parsed");
    Code code = Store("parsed", Method(Global("JSON"), "parse", {Text(R"({\"a\": 1.5, \"b\": true, \"e\": {\"f\": \"deep\"}})")}));
    code += Print(Property(parsed, "a"));
    code += Print(Property(parsed, "b"));
    code += Print(Property(Property(parsed, "e"), "f"));
    code += Print(Method(Global("JSON"), "stringify", {Call("@@NewObject@@", {Text("n"), Number(2)})}));
    code += Print(Method(Global("JSON"), "stringify", {Call("@@NewObject@@", {Text("s"), Text("hi")})}));
    Expect(code, "1.50\n1\ndeep\n{ \"n\": 2.000000 }\n{ \"s\": \"hi\" }\n");
}

TEST_F(ObjectLibEndToEnd, ErrorsOfEveryOriginAreCaughtWithTheirKinds)
{
    const Code e = Local("e");
    const Code describe = Print(Method(e, "toString", {}));
    // Thrown by the script.
    Code code = TryCatch(1, Discard(Call("@@throw@@", {New(Global("RangeError"), {Text("too far")})})), describe);
    // Raised by built-ins: damaged JSON, a negative array length, a comparator that is no function.
    code += TryCatch(2, Discard(Method(Global("JSON"), "parse", {Text("{} x")})), describe);
    code += TryCatch(3, Discard(New(Global("Array"), {Number(-1)})), describe);
    code += TryCatch(4, Discard(Method(Call("@@NewArray@@", {Number(2), Number(1)}), "sort", {Number(5)})), describe);
    // The kind is found by instanceof, its prototype chain reaching Error.
    code += TryCatch(5, Discard(Method(Global("Object"), "getPrototypeOf", {Number(1)})),
                     Print(Call("@@instanceof@@", {Global("TypeError"), e})) + Print(Call("@@instanceof@@", {Global("Error"), e})) +
                         Print(Call("@@instanceof@@", {Global("RangeError"), e})));
    code += Print(Text("done"));
    Expect(code,
           "RangeError: too far\n"
           "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input\n"
           "RangeError: NoMessage\n"
           "TypeError: Could not call comparison function from Array.prototype.sort\n"
           "1\n1\n0\n"
           "done\n");
}

TEST_F(ObjectLibEndToEnd, DatesAreMadeAndWrittenInUniversalTime)
{
    Code code = Store("t", Method(Global("Date"), "UTC", {Number(2020), Number(1), Number(29), Number(13), Number(5)}));
    code += Print(Local("t"));
    code += Print(Method(New(Global("Date"), {Local("t")}), "toISOString", {}));
    code += Print(Method(New(Global("Date"), {Number(99), Number(11), Number(31)}), "toISOString", {}));
    code += Print(Method(Global("Date"), "parse", {Text("2000-01-01T00:00:00.000")}));
    Expect(code, "1582981500000\n2020-02-29T13:05:00.000Z\n1999-12-31T00:00:00.000Z\n946684800000\n");
}

}  // namespace
