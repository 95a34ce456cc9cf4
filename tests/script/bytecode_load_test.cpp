/*
 * Builds small game containers in memory from bytecode text, runs the chunk loaders over them and
 * inspects the words the loaders patch in place. A test makes a container, may damage some of its
 * words, loads one chunk and then compares single operands, the console text or the whole byte
 * image. Variable and function references form chains through the operands of the code, so those
 * loaders need the CODE range besides their own. The function table, name table and format version
 * are shared state that the fixture resets after each test. The last tests cover names that cannot
 * be resolved, which normally end the process.
 */
#include <cstring>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/console_capture.h"
#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "container_writer/container_writer.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/variable_names.h"
#include "script/bytecode/code_chunk.h"
#include "script/bytecode/func_chunk.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vari_chunk.h"
#include "script_test_support.h"

namespace {

using container_writer::BytecodeProgram;
using container_writer::ContainerWriter;

// A container built from a bytecode program, with the loaders' view of it.
struct Game {
    // Kept after Finish because Range and Offset still ask it where chunks and code words were
    // placed.
    std::unique_ptr<ContainerWriter> writer = std::make_unique<ContainerWriter>();
    // The loaders write into this image, so a test that expects no change copies it before
    // loading.
    std::vector<uint8_t> bytes;
    bool format15 = true;

    // Sets the shared format version as a side effect, so the Game built last decides how names
    // are handled. The check at the end is an EXPECT because a fatal gtest assertion returns from
    // the function, which a constructor does not allow.
    explicit Game(const BytecodeProgram& program) : format15(program.formatVersion >= 15)
    {
        // The header (GEN8) has given the format version before the bytecode chunks load.
        Code_Variable_SetFormatVersion(program.formatVersion);
        writer->Bytecode(program);
        bytes = writer->Finish();
        EXPECT_FALSE(bytes.empty()) << writer->Error();
    }

    // A view into bytes, not a copy: patches made by a loader show up in Word and CodeWord at
    // once.
    WritableGameData Data() { return WritableGameData{bytes.data(), bytes.size()}; }
    // Both bounds are absolute offsets into bytes, with end one past the payload. A tag that was
    // not written gives a default range.
    ChunkRange Range(const char* tag) const
    {
        const auto* placement = writer->FindPlacement(tag);
        return placement ? ChunkRange{placement->payloadOffset, placement->payloadOffset + placement->payloadSize}
                         : ChunkRange{};
    }
    // Word indices count operands as well as instructions: after a push.v in words 0 and 1, the
    // next instruction is word 2.
    uint32_t Offset(uint32_t entry, uint32_t word) const { return writer->CodeWordOffset(entry, word); }
    uint32_t Word(size_t offset) const { return VM_LoadWord(bytes.data() + offset); }
    void SetWord(size_t offset, uint32_t value) { VM_StoreWord(bytes.data() + offset, value); }
    uint32_t CodeWord(uint32_t entry, uint32_t word) const { return Word(Offset(entry, word)); }

    bool LoadVariables(std::string& fault) { return VARI_Load(Data(), Range("VARI"), Range("CODE"), format15, fault); }
    bool LoadFunctions(std::string& fault) { return FUNC_Load(Data(), Range("FUNC"), Range("CODE"), format15, fault); }
    bool FixupCode(std::string& fault) { return Code_FixupBytecode(Data(), Range("CODE"), format15, fault); }
};

using console_test::ConsoleCapture;

// Every name is script `number`'s (or only `name` when one is given).
class ScriptNames final : public NullFunctionNames {
public:
    ScriptNames(int32_t number, const char* name = nullptr) : m_number(number), m_name(name) {}
    // With a name set, other names get -1, the answer for "no such script", so a built-in function
    // is not mistaken for a script.
    int32_t ScriptFind(const char* name) override
    {
        return m_name == nullptr || std::strcmp(name, m_name) == 0 ? m_number : -1;
    }

private:
    int32_t m_number;
    const char* m_name;
};

class BytecodeLoadTest : public ::testing::Test {
protected:
    // Registered functions and the format version would otherwise carry over into the next test.
    void TearDown() override
    {
        Code_Function_FreeAll();
        Code_Variable_SetFormatVersion(0);
    }
    script_test::CodeBuildScope build;
    ConsoleCapture console;
};

TEST_F(BytecodeLoadTest, EveryReferenceOfAVariableGetsItsIdAndKeepsItsFlagBits)
{
    // Each line takes two words, so the operands are words 1, 3, 5 and 7. The bits above the id
    // tell the forms apart: 0xA for a plain variable, 0x2 for an array element, 0x8 for an
    // instance taken from the stack. Loading replaces the bits below them with 100000 + slot.
    Game game({.entries = {{.name = "e", .source = "push.v global.n\npush.v global.n[]\npush.v stack.m\npop.v.i global.n"}}});
    std::string fault;
    ASSERT_TRUE(game.LoadVariables(fault)) << fault;
    EXPECT_EQ(game.CodeWord(0, 1), 0xA0000000u | 100000u);
    EXPECT_EQ(game.CodeWord(0, 3), 0x20000000u | 100000u);
    EXPECT_EQ(game.CodeWord(0, 7), 0xA0000000u | 100000u);
    // Globals and instance variables have separate slots, so m gets the same number as the global
    // n.
    EXPECT_EQ(game.CodeWord(0, 5), 0x80000000u | 100000u) << "instance slot 0 of m";
    EXPECT_EQ(game.CodeWord(0, 0), 0xC005FFFBu) << "instruction words stay";
}

TEST_F(BytecodeLoadTest, Format15CountsArePrintedWithAStoredInstanceCountOfZeroAsTwo)
{
    Game game({.entries = {{.name = "e", .source = "push.v global.a\npush.v global.b\npush.l.v i\nexit.i"}}});
    std::string fault;
    ASSERT_TRUE(game.LoadVariables(fault)) << fault;
    // The program has no instance variable, yet 2 is both printed and kept in VARI_Counts.
    EXPECT_EQ(console.Text(), "got 2 global variables\ngot 2 instance variables\ngot 1 local variables\n");
    EXPECT_EQ(VARI_Counts().globals, 2);
    EXPECT_EQ(VARI_Counts().instances, 2);
    EXPECT_EQ(VARI_Counts().locals, 1);
    // Id 100001 is global slot 1, the second global in the source.
    EXPECT_STREQ(Code_Variable_NameOf("e", kScopeGlobal, 100001), "b");
}

TEST_F(BytecodeLoadTest, OldFormatVariablesAreInternedByName)
{
    Game game({.formatVersion = 14, .entries = {{.name = "e", .source = "push.v self.old_style_name\nexit.i"}}});
    std::string fault;
    ASSERT_TRUE(game.LoadVariables(fault)) << fault;
    // Before format 15 the id is given by name at load time, so the test looks it up and requires
    // only the lower bound 100000 instead of a fixed number.
    const int32_t id = Code_Variable_FindName("old_style_name");
    ASSERT_GE(id, 100000);
    EXPECT_EQ(game.CodeWord(0, 1), 0xA0000000u | uint32_t(id));
    EXPECT_EQ(console.Text(), "") << "no counts before format 15";
}

TEST_F(BytecodeLoadTest, CallsGetTheIdsOfScriptsAndBuiltInsAndLocalNamesAreKept)
{
    // Only "scr_four" is a script here, so load_test_builtin has to be found in the function
    // table.
    ScriptNames names(4, "scr_four");
    FunctionNames.Install(&names);
    const int32_t builtin = Code_Function_Register("load_test_builtin", [](ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}, 1);
    ASSERT_GE(builtin, 0);
    Game game({.entries = {{.name = "main",
                            .source = "call.i scr_four 0\npush.l.v count\ncall.i load_test_builtin 1\ncall.i scr_four 2"}}});
    std::string fault;
    ASSERT_TRUE(game.LoadFunctions(fault)) << fault;
    // Script ids are offset by 100000, giving 100004 for script 4, while a built-in is called by
    // its plain table index. Words 1 and 7 belong to the same function, so this also checks that
    // its chain is followed to the second call.
    EXPECT_EQ(game.CodeWord(0, 1), 100004u);
    EXPECT_EQ(game.CodeWord(0, 7), 100004u);
    EXPECT_EQ(game.CodeWord(0, 5), uint32_t(builtin));
    // VARI is not loaded in this test, so the local's name comes from loading FUNC alone.
    EXPECT_STREQ(Code_Variable_NameOf("main", kScopeLocal, 100000), "count");
}

// Each code numbers its own locals, as a compiler does: the references get the code's slots, the
// messages name the code's own locals, and each entry counts only its own.
TEST_F(BytecodeLoadTest, EachCodeNumbersAndNamesItsOwnLocals)
{
    Game game({.entries = {{.name = "first", .source = "push.l.v a\npush.l.v b\nexit.i"},
                           {.name = "second", .source = "push.l.v b\npush.l.v c\npush.l.v a\nexit.i"}}});
    std::string fault;
    ASSERT_TRUE(game.LoadVariables(fault)) << fault;
    ASSERT_TRUE(game.LoadFunctions(fault)) << fault;
    // The same name may have different ids: b is 100001 in "first" but 100000 in "second". That is
    // why a local's name can be looked up only together with its code's name.
    const struct {
        const char* code;
        uint32_t entry, word;
        const char* name;
        uint32_t id;
    } cases[] = {{"first", 0, 1, "a", 100000},  {"first", 0, 3, "b", 100001},  {"second", 1, 1, "b", 100000},
                 {"second", 1, 3, "c", 100001}, {"second", 1, 5, "a", 100002}};
    for (const auto& c : cases) {
        // The mask drops the four flag bits and leaves the id.
        EXPECT_EQ(game.CodeWord(c.entry, c.word) & 0x0FFFFFFFu, c.id) << c.code << " " << c.name;
        EXPECT_STREQ(Code_Variable_NameOf(c.code, kScopeLocal, int32_t(c.id)), c.name) << c.code;
    }
    // Slot 2 is used by "second" only and must not show through in "first".
    EXPECT_STREQ(Code_Variable_NameOf("first", kScopeLocal, 100002), "<unknown variable>");
    // 3, not the sum 2 + 3 over both codes.
    EXPECT_EQ(VARI_Counts().locals, 3);
    for (const uint32_t e : {0u, 1u}) {
        BytecodeEntryInfo info;
        // CODE starts with the number of entries, followed by one record offset per entry, so the
        // offset for entry e is at begin + 4 + 4 * e.
        ASSERT_TRUE(Code_ReadEntry(game.Data(), game.Range("CODE"), game.Word(game.Range("CODE").begin + 4 + 4 * e), true, info));
        EXPECT_EQ(info.localsCount, e == 0 ? 2 : 3) << info.name;
    }
}

TEST_F(BytecodeLoadTest, OldBytecodeIsRenumberedAndOperandsAreLeftAlone)
{
    // The fixup also checks stack types, so the fragment pushes what its later instructions take.
    // Operand words are chosen to catch a loader that does not step by instruction size: the pop's
    // operand 0x13000000 would pass for an old comparison.
    Game game({.formatVersion = 14,
               .entries = {{.name = "e",
                            .source = ".word 0xC0050000 0xA0000001\n"   // push.v (old 0: push)
                                      ".word 0xC0050000 0xA0000002\n"
                                      ".word 0x13550000\n"              // old comparison 0x13: set, kind 3
                                      ".word 0xC0000000 0 0\n"          // push.d
                                      ".word 0xC0000000 0 0\n"
                                      ".word 0x14000000\n"              // old comparison 0x14: set, kind 4
                                      ".word 0x10220000\n"              // old 16: shr
                                      ".word 0xC0050000 0xA0000003\n"
                                      ".word 0xC0020000 5\n"            // push.i: instance and index
                                      ".word 0xC0020000 0\n"
                                      ".word 0x41550000 0x13000000\n"   // old pop with its operand
                                      ".word 0xB7000002\n"              // old 23 (branch form): b
                                      ".word 0x9F000000\n"              // old 31 (skipped): break
                                      ".word 0x9D020000"}}});           // old 29: ret
    std::string fault;
    ASSERT_TRUE(game.FixupCode(fault)) << fault;
    EXPECT_EQ(game.CodeWord(0, 0), 0xC0050000u);
    EXPECT_EQ(game.CodeWord(0, 1), 0xA0000001u) << "an operand is not an instruction";
    // The low five bits of the top byte are the opcode: 0x13 becomes 0x15 (set), and the kind, 3,
    // goes into bits 8 to 11. The type bits 0x55 stay.
    EXPECT_EQ(game.CodeWord(0, 4), 0x15550300u);
    EXPECT_EQ(game.CodeWord(0, 11), 0x15000400u);
    EXPECT_EQ(game.CodeWord(0, 12), 0x14220000u);
    EXPECT_EQ(game.CodeWord(0, 19), 0x45550000u);
    EXPECT_EQ(game.CodeWord(0, 20), 0x13000000u) << "an operand is not an instruction";
    // The upper three bits of the top byte are flags and survive: 0xB7 is 0xA0 with opcode 0x17
    // and becomes 0xA0 with 0x16. The branch distance of 2 stays valid because renumbering does
    // not change any instruction's size.
    EXPECT_EQ(game.CodeWord(0, 21), 0xB6000002u);
    EXPECT_EQ(game.CodeWord(0, 22), 0x9F000000u);
    EXPECT_EQ(game.CodeWord(0, 23), 0x9C020000u);
}

TEST_F(BytecodeLoadTest, Format15CodeIsLeftAsItIs)
{
    // 0x15550300 is already a set of kind 3. Read as old code, 0x15 would be the comparison of
    // kind 5, so a renumbering by mistake would show in the bytes.
    Game game({.entries = {{.name = "e", .source = ".word 0xC0050000 0xA0000001\n.word 0xC0050000 0xA0000001\n"
                                               ".word 0x15550300\npopz.i\nexit.i"}}});
    const std::vector<uint8_t> before = game.bytes;
    std::string fault;
    ASSERT_TRUE(game.FixupCode(fault)) << fault;
    EXPECT_EQ(game.bytes, before);
}

// Each damage is refused with its fault and changes nothing in the game data.
TEST_F(BytecodeLoadTest, DamagedReferenceChainsAreRefusedWithoutWritingAnything)
{
    // functions selects the loader: FUNC when true, VARI when false.
    struct Case {
        const char* what;
        void (*damage)(Game&);
        const char* fault;
        bool functions;
    };
    // In VARI the global and instance counts are the first two words, and the first record has its
    // name at +12, its reference count at +24 and its first reference at +28. In FUNC the record
    // count comes first and the first reference is at +12. A reference gives the offset of an
    // instruction, and the operand after it holds the link to the next one. This is why end - 4 is
    // refused: the instruction is inside the chunk, but its operand is not.
    const std::vector<Case> cases = {
        {"first reference in the VARI chunk",
         [](Game& g) { g.SetWord(g.Range("VARI").begin + 28, uint32_t(g.Range("VARI").begin)); },
         "a reference lies outside the CODE chunk", false},
        {"second link past the end of the code",
         [](Game& g) { g.SetWord(g.Offset(0, 1), 0xA0000000u | 0x00100000u); },
         "a reference lies outside the CODE chunk", false},
        {"a link whose operand is the first word after the chunk",
         [](Game& g) { g.SetWord(g.Range("VARI").begin + 28, uint32_t(g.Range("CODE").end - 4)); },
         "a reference lies outside the CODE chunk", false},
        {"a link before the chunk",
         [](Game& g) { g.SetWord(g.Offset(0, 1), 0xA0000000u | 0x08000000u); },
         "a reference lies outside the CODE chunk", false},
        {"a count no chunk can hold", [](Game& g) { g.SetWord(g.Range("VARI").begin + 24, 0x10000000u); },
         "a reference count is larger than the CODE chunk can hold", false},
        {"a call chain that leaves the code", [](Game& g) { g.SetWord(g.Offset(0, 5), 0x7FFFFFF0u); },
         "a reference lies outside the CODE chunk", true},
        {"a function record beyond the chunk", [](Game& g) { g.SetWord(g.Range("FUNC").begin, 1000u); },
         "the function list is longer than the chunk", true},
        {"more global slots than records", [](Game& g) { g.SetWord(g.Range("VARI").begin, 5u); },
         "a variable count is larger than the chunk's records", false},
        {"more instance slots than records (or the minimum of 2)",
         [](Game& g) { g.SetWord(g.Range("VARI").begin + 4, 3u); },
         "a variable count is larger than the chunk's records", false},
        {"a variable chain that names a call", [](Game& g) { g.SetWord(g.Range("VARI").begin + 28, g.Offset(0, 4)); },
         "a reference is not a variable instruction of the code", false},
        {"a variable chain that names an operand word", [](Game& g) { g.SetWord(g.Range("VARI").begin + 28, g.Offset(0, 1)); },
         "a reference is not a variable instruction of the code", false},
        {"a call chain that names a push", [](Game& g) { g.SetWord(g.Range("FUNC").begin + 12, g.Offset(0, 0)); },
         "a reference is not a call instruction of the code", true},
        {"a variable name outside the game data",
         [](Game& g) { g.SetWord(g.Range("VARI").begin + 12, uint32_t(g.bytes.size() + 10)); },
         "a variable's name lies outside the game data", false},
    };
    // Any name resolves to script 0, so the call cases cannot fail because of an unknown function.
    ScriptNames names(0);
    FunctionNames.Install(&names);
    for (const Case& c : cases) {
        // Damage is done in place, so each case needs a new container. Words 0 to 3 are the two
        // pushes, words 4 to 7 the two calls.
        Game game({.entries = {{.name = "e", .source = "push.v global.n\npush.v global.n\ncall.i f 0\ncall.i f 0"}}});
        c.damage(game);
        // Copied after the damage. With a bad second link the first reference is still valid, so
        // equal bytes afterwards prove that the whole chain is checked before the first write.
        const std::vector<uint8_t> before = game.bytes;
        std::string fault;
        const bool loaded = c.functions ? game.LoadFunctions(fault) : game.LoadVariables(fault);
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
        EXPECT_EQ(game.bytes, before) << c.what;
    }
}

TEST_F(BytecodeLoadTest, DamagedCodeEntriesAreRefusedWithoutRenumberingAnything)
{
    struct Case {
        const char* what;
        // secondEntry is the absolute offset of the record of entry 1, whose length field is at
        // +4.
        void (*damage)(Game&, uint32_t secondEntry);
        const char* fault;
    };
    // Entry 1 is five words: a push.d in words 0 to 2, a branch in word 3 and a return in word 4.
    // A length of 8 cuts the 12-byte push. Branch distances are signed 23-bit word counts from
    // word 3: 0x10 leads to word 19, 0x7FFFF0 is -16, and 0x7FFFFE is -2, which lands on word 1
    // inside the push's operand. CODE begin + 8 is the second slot of the entry list.
    const std::vector<Case> cases = {
        {"entry record outside the chunk", [](Game& g, uint32_t) { g.SetWord(g.Range("CODE").begin + 8, 4); },
         "code entry 1: its record lies outside the CODE chunk"},
        {"length not whole words", [](Game& g, uint32_t e) { g.SetWord(e + 4, 6); },
         "code entry 1: its length is not a whole number of words"},
        {"code beyond the chunk", [](Game& g, uint32_t e) { g.SetWord(e + 4, 4000); },
         "code entry 1: its bytecode lies outside the CODE chunk"},
        {"an operand cut off by the length", [](Game& g, uint32_t e) { g.SetWord(e + 4, 8); },
         "code entry 1: an instruction runs past the end of its code"},
        {"a branch out of the code", [](Game& g, uint32_t) { g.SetWord(g.Offset(1, 3), 0xB7000010u); },
         "code entry 1: a branch leads into the middle of an instruction or outside its code"},
        {"a backward branch before the code", [](Game& g, uint32_t) { g.SetWord(g.Offset(1, 3), 0xB77FFFF0u); },
         "code entry 1: a branch leads into the middle of an instruction or outside its code"},
        {"a branch into an operand", [](Game& g, uint32_t) { g.SetWord(g.Offset(1, 3), 0xB77FFFFEu); },
         "code entry 1: a branch leads into the middle of an instruction or outside its code"},
        {"a return of a double where one int lies", [](Game& g, uint32_t) { g.SetWord(g.Offset(1, 4), 0x1D000000u); },
         "code entry 1: an instruction takes from the stack what its types do not say lies there"},
        {"an entry list longer than the chunk", [](Game& g, uint32_t) { g.SetWord(g.Range("CODE").begin, 500); },
         "the entry list is longer than the chunk"},
        {"two entries on one code", [](Game& g, uint32_t) { g.SetWord(g.Range("CODE").begin + 8, g.Word(g.Range("CODE").begin + 4)); },
         "two code entries share bytecode"},
    };
    for (const Case& c : cases) {
        // Entry 0 is valid old code whose one instruction would change when renumbered. Equal
        // bytes therefore show that no entry is rewritten until the others have passed their
        // checks.
        Game game({.formatVersion = 14,
                   .entries = {{.name = "a", .source = ".word 0x1D0F0000"},
                               {.name = "b", .source = ".word 0x40000000 0 0\n.word 0xB8000001\n.word 0x1D020000"}}});
        c.damage(game, game.Word(game.Range("CODE").begin + 8));
        const std::vector<uint8_t> before = game.bytes;
        std::string fault;
        EXPECT_FALSE(game.FixupCode(fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
        EXPECT_EQ(game.bytes, before) << c.what;
    }
}

// The exit of a break out of a with-block is a popenv whose offset bits are not a branch.
TEST_F(BytecodeLoadTest, AWithBlockLeftByBreakLoads)
{
    // Taken as a branch, the low 23 bits of 0xBBF00000 are 0x700000, or -1048576 words, far
    // outside this code. The loader has to recognise this popenv form before it checks branch
    // targets.
    Game game({.entries = {{.name = "e",
                            .source = "push.e -3\npushenv end\nbody:\npush.b true\nbf end\n.word 0xBBF00000\nb after\n"
                                      "end:\npopenv body\nafter:\nexit.i"}}});
    std::string fault;
    EXPECT_TRUE(game.FixupCode(fault)) << fault;
}

// A variable push reads the id from the word after it; a type without operand bytes would have it
// read from beyond the code when the push comes last, so the loader refuses the code.
TEST_F(BytecodeLoadTest, AVariablePushWhoseIdLiesPastTheCodeIsRefused)
{
    // Type 0xF counts no operand bytes, so the last instruction is 4 bytes long and the walk ends
    // exactly at the end of the code. A length check alone would not catch it. The valid entry in
    // front shows that the fault names the right entry.
    Game game({.entries = {{.name = "ok", .source = "push.i 1\npopz.i\nexit.i"},
                           {.name = "bad", .source = "push.i 1\npopz.i\n.word 0xC10F0000"}}});
    std::string fault;
    EXPECT_FALSE(game.FixupCode(fault));
    EXPECT_EQ(fault, "code entry 1: an instruction has a form the interpreter does not run");
}

TEST_F(BytecodeLoadTest, AnEntryDescribesItsNameCodeAndCounts)
{
    Game game({.entries = {{.name = "scr_move", .source = "push.l.v a\npush.l.v b\nadd.v.v\nret.v", .argumentCount = 2}}});
    const uint32_t entry = game.Word(game.Range("CODE").begin + 4);
    BytecodeEntryInfo info;
    ASSERT_TRUE(Code_ReadEntry(game.Data(), game.Range("CODE"), entry, true, info));
    EXPECT_STREQ(info.name, "scr_move");
    // info points into the game data instead of holding a copy, so it is valid only as long as
    // bytes is.
    EXPECT_EQ(info.bytecode, game.bytes.data() + game.Offset(0, 0));
    // Two pushes of 8 bytes, then an add and a return of 4 each.
    EXPECT_EQ(info.length, 24);
    EXPECT_EQ(info.localsCount, 2);
    EXPECT_EQ(info.argumentCount, 2);
    EXPECT_EQ(info.blockOffset, 0);

    // The block offset, at +16 in the record, is checked against the entry's own length: 28 is
    // beyond 24 and is refused, while 8, the start of the second push, is accepted.
    game.SetWord(entry + 16, 28);   // an offset within the block beyond the entry's code
    EXPECT_FALSE(Code_ReadEntry(game.Data(), game.Range("CODE"), entry, true, info));
    game.SetWord(entry + 16, 8);
    ASSERT_TRUE(Code_ReadEntry(game.Data(), game.Range("CODE"), entry, true, info));
    EXPECT_EQ(info.blockOffset, 8);
    // Only 8 bytes remain before the end of the chunk, fewer than it takes to reach the field at
    // +16.
    EXPECT_FALSE(Code_ReadEntry(game.Data(), game.Range("CODE"), uint32_t(game.Range("CODE").end - 8), true, info))
        << "a record that runs out of the chunk";
}

TEST(BytecodeWalkTest, TheWalkStepsByOperandSizes)
{
    const uint8_t code[] = {
        0, 0, 0x02, 0xC0, 1, 0, 0, 0,            // push.i 1
        0, 0, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0,   // push.d 0
        0, 0, 0x02, 0x9D,                         // exit.i
    };
    // The steps are 8, 12 and 4 bytes, 24 in all. A result equal to the length means that the code
    // ends on an instruction boundary.
    EXPECT_EQ(Code_WalkInstructions(code, sizeof code), int32_t(sizeof code));
    // The walk adds the full size of the push.d, 8 + 12 = 20, without reading past the 16 bytes. A
    // result above the length is how a caller recognises a cut instruction.
    EXPECT_EQ(Code_WalkInstructions(code, 16), 20) << "the double's operand runs past 16 bytes";
}

// A name that nothing resolves ends the process with exit code 1 after showing its message.
class UnresolvedNameTest : public BytecodeLoadTest {
protected:
    // EXPECT_EXIT matches what the child process writes to stderr, while the fixture's capture
    // keeps console text in memory. It is called inside the tested statement so that only the
    // child's console and error host are replaced.
    static void PrintToStandardError()
    {
        TestConsoleSink_Install([](const char* text) { std::fputs(text, stderr); });
        TestErrorHost_Install();
    }
};

TEST_F(UnresolvedNameTest, AMissingFunctionEndsTheProcess)
{
    Game game({.entries = {{.name = "e", .source = "call.i no_such_function 0"}}});
    EXPECT_EXIT(
        {
            PrintToStandardError();
            std::string fault;
            game.LoadFunctions(fault);
        },
        ::testing::ExitedWithCode(1), "ERROR!!! :: Error on load\nUnable to find function no_such_function\n");
}

TEST_F(UnresolvedNameTest, AMissingBuiltInVariableEndsTheProcess)
{
    // builtinVariables marks the name as one that must already exist. An ordinary variable would
    // simply be given a slot.
    Game game({.entries = {{.name = "e", .source = "push.v self.no_such_builtin"}}, .builtinVariables = {"no_such_builtin"}});
    EXPECT_EXIT(
        {
            PrintToStandardError();
            std::string fault;
            game.LoadVariables(fault);
        },
        ::testing::ExitedWithCode(1), "Error on load\nUnable to find variable no_such_builtin\n");
}

TEST_F(UnresolvedNameTest, AGameThatReturnsToAnotherEndsAndItsCallsHoldMinusOne)
{
    // The options are global, so they are saved here and put back at the end for later tests.
    const RunnerOptions saved = g_RunnerOptions;
    g_RunnerOptions.launchedByPlayer = true;
    g_RunnerOptions.exitGamePath = "/games/menu.win";
    TestErrorHost& host = TestErrorHost_Install();
    Game game({.entries = {{.name = "e", .source = "call.i no_such_function 0\ncall.i no_such_function 0"}}});
    std::string fault;
    // Here the missing function does not stop the load: the loader returns true and the caller has
    // to learn of the end from the room changes.
    EXPECT_TRUE(game.LoadFunctions(fault));
    // The shown error ends the game (-400); the pass started by another game then ends it instead.
    EXPECT_EQ(host.roomChanges, (std::vector<int32_t>{kRoomChangeAbort, kRoomChangeEndGame}));
    // Both calls share one function record, and each operand gets -1 in place of the link it held.
    EXPECT_EQ(game.CodeWord(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(game.CodeWord(0, 3), 0xFFFFFFFFu);
    EXPECT_NE(console.Text().find("Unable to find function no_such_function"), std::string::npos) << console.Text();
    g_RunnerOptions = saved;
    TestErrorHost_Remove();
    CorePass_End();   // the game ended by the error ends with its pass
}

} // namespace
