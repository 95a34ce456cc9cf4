/*
 * Pins down the text form of listed bytecode and the way a bytecode offset becomes a source line.
 * The listing tests encode instruction words as bytes, pass them to the lister with a console that
 * collects its output, and compare whole lines, padding included. Names in those lines come from
 * shared tables and a host that the fixture fills before each test and resets afterwards. The
 * source tests go from a table of offset pairs to one pair, from the pair to a line number and
 * text, and finally through the interpreter's current context, which joins these steps.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/variable_names.h"
#include "core/error_report.h"
#include "script/bytecode/bytecode_listing.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/source_line.h"
#include "script/code.h"
#include "script/vm_buffer.h"

namespace {

// Output appends, so one object gathers a listing of several lines; a test that lists twice has to
// clear text in between.
class TextConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        // vsnprintf cuts the output of one call to 1023 characters and a terminator instead of
        // overrunning the array. The lines compared here are far shorter.
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// Words are stored low byte first: 0x840F0005 is expected in the listing as 05000f84.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> bytes(4 * words.size());
    for (size_t i = 0; i < words.size(); ++i)
        VM_StoreWord(bytes.data() + 4 * i, words[i]);
    return bytes;
}

// Keeps the column arithmetic visible in the expected lines. The hex column holds 24 digits,
// enough for a 12-byte instruction, plus one space: 8 digits are followed by 17 spaces, 16 digits
// by 9.
std::string Pad(size_t n) { return std::string(n, ' '); }

class BytecodeListingTest : public ::testing::Test {
protected:
    // Emptying the function table first gives show_debug_message the id 0 that the call.i case
    // uses as its operand. The name tables are sized before they are filled. A slot n is addressed
    // in bytecode as 100000 + n, so "total" in slot 3 is 0x186A3 and "hp" in slot 1 is 0x186A1.
    void SetUp() override
    {
        Code_Function_FreeAll();
        Code_Function_Register("show_debug_message", [](ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}, 1);
        Code_Variable_SetFormatVersion(15);
        Code_Variable_InitNames(4, 4);
        Code_Variable_SetName("total", kScopeGlobal, 3);
        Code_Variable_SetName("hp", kScopeSelf, 1);
        VM_Host.Install(&m_host);
    }
    // The tables and the host slot outlive a test, while m_host is destroyed with the fixture, so
    // its pointer must not stay installed.
    void TearDown() override
    {
        Code_Function_FreeAll();
        Code_Variable_SetFormatVersion(0);
        VM_Host.Install(nullptr);
    }

    // Constant string 2 is "hello", debugger string 0 is "watch"; every other index has no text.
    class ListingHost final : public NullInterpreterHost {
    public:
        const char* ConstantString(uint32_t index) override { return index == 2 ? "hello" : nullptr; }
        const char* DebugString(uint32_t index) override { return index == 0 ? "watch" : nullptr; }
    };
    ListingHost m_host;

    // The listing line of the code's first instruction, listed as if it stood at `offset`.
    std::string ListAt(const std::vector<uint32_t>& words, int32_t offset = 0)
    {
        // Zero bytes stand in for the code before the instruction, so the lister sees a real
        // offset and can print positions and branch targets relative to the start of the buffer.
        std::vector<uint8_t> code(size_t(offset), 0);
        const std::vector<uint8_t> bytes = Bytes(words);
        code.insert(code.end(), bytes.begin(), bytes.end());
        TextConsole console;
        const int32_t next = VM_ListInstruction("scr_test", code.data(), int32_t(code.size()), offset, console);
        // Holds only if words encodes exactly one complete instruction; a second one would leave
        // next short of the end.
        EXPECT_EQ(next, int32_t(code.size())) << "the whole instruction is stepped over";
        return console.text;
    }
};

TEST_F(BytecodeListingTest, EachOperandTypeIsListedInItsForm)
{
    // Operands follow the instruction word, low word first: 0x00000000 0x40040000 is the double
    // 0x4004000000000000, which is 2.5. For variables the instance is the signed immediate: 0xFFFB
    // is -5 and finds the global "total", 0xFFFF is -1 and finds "hp". The same id with bit 29
    // clear (0x800186A1) is listed as unknown. A constant index without text gives an empty
    // string, a function id without a name gives its number, and push.b shows true for 1 but false
    // for 2.
    const std::vector<std::pair<std::vector<uint32_t>, std::string>> cases = {
        {{0x840F0005}, "00000000 : 05000f84" + Pad(17) + "push.i.e" + Pad(2) + "\n"},
        {{0xC0000000, 0x00000000, 0x40040000}, "00000000 : 000000c00000000000000440 push.d    2.500000\n"},
        {{0xC0010000, 0x3F000000}, "00000000 : 000001c00000003f" + Pad(9) + "push.f    0.500000\n"},
        {{0xC0020000, 0xFFFFFFF9}, "00000000 : 000002c0f9ffffff" + Pad(9) + "push.i    -7\n"},
        {{0xC0030000, 0xFFFFFFFE, 0xFFFFFFFF}, "00000000 : 000003c0feffffffffffffff push.l    -2\n"},
        {{0xC0040000, 1}, "00000000 : 000004c001000000" + Pad(9) + "push.b    true\n"},
        {{0xC0040000, 2}, "00000000 : 000004c002000000" + Pad(9) + "push.b    false\n"},
        {{0xC0060000, 2}, "00000000 : 000006c002000000" + Pad(9) + "push.s    \"hello\"\n"},
        {{0xC0060000, 9}, "00000000 : 000006c009000000" + Pad(9) + "push.s    \"\"\n"},
        {{0xC0070000, 0}, "00000000 : 000007c000000000" + Pad(9) + "push.ds    \"watch\"\n"},
        {{0xC00FFFFD}, "00000000 : fdff0fc0" + Pad(17) + "push.e    -3\n"},
        {{0xD9020001, 0}, "00000000 : 010002d900000000" + Pad(9) + "call.i    show_debug_message\n"},
        {{0xD9020000, 100004}, "00000000 : 000002d9a4860100" + Pad(9) + "call.i    100004\n"},
        {{0xC0020000, 0}, "00000000 : 000002c000000000" + Pad(9) + "push.i    0\n"},
        {{0x4525FFFB, 0xA00186A3}, "00000000 : fbff2545a38601a0" + Pad(9) + "pop.v.i   $total$\n"},
        {{0xC005FFFF, 0xA00186A1}, "00000000 : ffff05c0a18601a0" + Pad(9) + "push.v    $hp$\n"},
        {{0xC005FFFF, 0x800186A1}, "00000000 : ffff05c0a1860180" + Pad(9) + "push.v    $unknown$\n"},
        {{0x07520000}, "00000000 : 00005207" + Pad(17) + "conv.i.v" + Pad(2) + "\n"},
        {{0x9C050000}, "00000000 : 0000059c" + Pad(17) + "ret.v" + Pad(5) + "\n"},
        {{0x01000000}, "00000000 : 00000001" + Pad(17) + "unknown.d.d\n"},
    };
    for (const auto& [words, line] : cases)
        EXPECT_EQ(ListAt(words), line);
}

TEST_F(BytecodeListingTest, ABranchListsItsTarget)
{
    // bt at offset 64 with an offset of -4 words.
    EXPECT_EQ(ListAt({0xB77FFFFC}, 64), "00000040 : fcff7fb7" + Pad(17) + "bt" + Pad(8) + "0x00000030\n");
    // The offset counts words from the branch itself, not from the instruction after it: 8 + 3 * 4
    // = 20, or 0x14.
    EXPECT_EQ(ListAt({0xBA000003}, 8), "00000008 : 030000ba" + Pad(17) + "pushenv" + Pad(3) + "0x00000014\n");
}

TEST_F(BytecodeListingTest, AVariableOfAnInstanceIdIsNamedThroughTheIdScope)
{
    // Slot 2 is id 100002 (0x186A2). The name is stored under the self scope, yet it has to be
    // found when the instruction names a particular instance.
    Code_Variable_SetName("speed_of_one", kScopeSelf, 2);
    // Bit 30 of the operand adds 100000 to the immediate: instance 100003.
    const std::string line = ListAt({0xC0050003, 0xE00186A2});
    EXPECT_NE(line.find("$speed_of_one$"), std::string::npos) << line;
}

TEST_F(BytecodeListingTest, ABufferIsListedToItsEndAndACutInstructionStopsTheListing)
{
    // Three instructions of 4, 12 and 4 bytes, so they are listed at offsets 0, 4 and 0x10.
    const std::vector<uint8_t> bytes = Bytes({0x840F0001, 0xC0000000, 0, 0, 0x9D020000});
    VMBuffer buffer(const_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()), 0, 0);
    TextConsole console;
    VM_ListBuffer("scr_test", buffer, console);
    EXPECT_EQ(console.text, "00000000 : 01000f84" + Pad(17) + "push.i.e  \n" +
                                "00000004 : 000000c00000000000000000 push.d    0.000000\n" +
                                "00000010 : 0000029d" + Pad(17) + "exit.i    \n");

    // 12 bytes hold the first instruction and 8 of the 12 bytes of push.d. The listing prints the
    // bytes that exist and ends there.
    VMBuffer cut(const_cast<uint8_t*>(bytes.data()), 12, 0, 0);
    console.text.clear();
    VM_ListBuffer("scr_test", cut, console);
    EXPECT_EQ(console.text, "00000000 : 01000f84" + Pad(17) + "push.i.e  \n" + "00000004 : 000000c000000000" + Pad(9) +
                                "push.d    \n")
        << "the double's operand runs past the end: its bytes and no operand";
}

TEST(SourceLineTest, FindsTheLastPairNotAboveTheOffset)
{
    // The table is a run of (bytecode offset, source offset) pairs in ascending order: (0, 0),
    // (12, 40), (20, 55). Offset 16 lies between the last two and takes the pair at 12; an offset
    // past the last pair takes the last.
    const std::vector<uint8_t> table = Bytes({0, 0, 12, 40, 20, 55});
    VMBuffer positions(const_cast<uint8_t*>(table.data()), int32_t(table.size()), 0, 0);
    SourcePair pair;
    ASSERT_TRUE(VM_FindSourcePos(&positions, 16, pair));
    EXPECT_EQ(pair.bytecodeOffset, 12);
    EXPECT_EQ(pair.sourceOffset, 40);
    ASSERT_TRUE(VM_FindSourcePos(&positions, 0, pair));
    EXPECT_EQ(pair.sourceOffset, 0);
    ASSERT_TRUE(VM_FindSourcePos(&positions, 500, pair));
    EXPECT_EQ(pair.sourceOffset, 55);

    // The first pair starts at 4, so offset 0 has no pair at or below it and the search reports
    // failure, as it does for a missing table.
    const std::vector<uint8_t> late = Bytes({4, 0, 8, 9});
    VMBuffer latePositions(const_cast<uint8_t*>(late.data()), int32_t(late.size()), 0, 0);
    EXPECT_FALSE(VM_FindSourcePos(&latePositions, 0, pair));
    EXPECT_FALSE(VM_FindSourcePos(nullptr, 0, pair));
}

TEST(SourceLineTest, LinesAreCountedFromOneOrFromALineDirective)
{
    struct Case {
        const char* text;
        int32_t offset;
        int32_t line;
        const char* name;
        const char* lineText;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\nc\r\n", 6, 3, "", "c"},
        {"a\r\nb\r\nc\r\n", 0, 1, "", "a"},
        {"x = 1\n#line scr_x 20\nfoo\nbar\n", 26, 21, "scr_x", "bar\n"},
        {"x = 1\n#line scr_x 20\nfoo\nbar\n", 22, 20, "scr_x", "foo\nbar\n"},
        {"#line scr_x 20\nfoo\nbar", 19, 3, "", "bar"},   // a directive on the first line is not one
        {"one\ntwo", 500, 2, "", "two"},                    // beyond the end: the last character
        {"h\xC3\xA9llo\nw\xC3\xB6rld", 7, 2, "", "w\xC3\xB6rld"},   // the line text steps by characters
    };
    for (const Case& c : cases) {
        const SourcePair pair{0, c.offset};
        // A leftover value shows that the name is overwritten even when no directive applies and
        // the result is empty.
        std::string name = "stale";
        EXPECT_EQ(VM_GetSourceLine(&pair, c.text, &name), c.line) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(VM_GetSourceLineText(&pair, c.text), c.lineText) << c.text;
    }
}

TEST(SourceLineTest, WithoutAPairThereIsNoLine)
{
    // The name pointer is optional; a caller that wants just the number passes null.
    EXPECT_EQ(VM_GetSourceLine(nullptr, "text", nullptr), -1);
    EXPECT_EQ(VM_GetSourceLineText(nullptr, "text"), "<unknown source line>");
    const SourcePair negative{0, -5};
    EXPECT_EQ(VM_GetSourceLine(&negative, "text", nullptr), -1);
    const SourcePair any{0, 3};
    EXPECT_EQ(VM_GetSourceLine(&any, "", nullptr), -1) << "an empty text has no character to point at";
}

TEST(SourceLineTest, TheLineTextStopsAt255Bytes)
{
    // Offset 10 lies among the 400 x's, past the 6 bytes of "start\n", so the line is longer than
    // the limit and is cut.
    const std::string text = "start\n" + std::string(400, 'x');
    const SourcePair pair{0, 10};
    EXPECT_EQ(VM_GetSourceLineText(&pair, text.c_str()), std::string(255, 'x'));
}

TEST(SourceLineTest, TheRunningCodesPositionComesFromTheInnermostRun)
{
    RunningCodePosition position;
    // The interpreter state is shared between tests, so the no-context case means something only
    // if no earlier test left a context behind.
    ASSERT_EQ(Interpreter_Get().currentContext, nullptr);
    EXPECT_FALSE(VM_RunningCodePosition(position)) << "no bytecode runs";

    const std::vector<uint8_t> table = Bytes({0, 0, 8, 14});
    CCode code(-1, 0);
    code.name = "ksl_Script_scr_move";
    code.lineSourceText = "x = 1;\r\ny = 2;\r\nz = 3;\r\n";
    code.positionTable = new VMBuffer(const_cast<uint8_t*>(table.data()), int32_t(table.size()), 0, 0);
    VMContext context;
    context.codeObject = &code;
    context.mark = 12;
    Interpreter_Get().currentContext = &context;
    EXPECT_TRUE(VM_RunningCodePosition(position));
    EXPECT_EQ(position.codeName, "ksl_Script_scr_move");
    EXPECT_TRUE(position.hasPositionTable);
    EXPECT_EQ(position.line, 2);
    EXPECT_EQ(position.entryName, "");
    EXPECT_EQ(position.lineText, "y = 2;");

    // Only the VMBuffer object is freed; its bytes belong to the vector. Clearing the pointer then
    // leads the lookup down the path without a table, where the code name is still reported.
    delete code.positionTable;
    code.positionTable = nullptr;
    EXPECT_TRUE(VM_RunningCodePosition(position));
    EXPECT_FALSE(position.hasPositionTable);
    EXPECT_EQ(position.codeName, "ksl_Script_scr_move");
    // context and code are locals, so the shared pointer has to be cleared before they go out of
    // scope.
    Interpreter_Get().currentContext = nullptr;
}

} // namespace
