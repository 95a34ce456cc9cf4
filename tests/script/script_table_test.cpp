/*
 * Checks how scripts are loaded from a chunk, found by index or name, prepared and run, in builds
 * that supply compiled functions, bytecode or neither. A test usually calls Load, which builds a
 * data image and fills the table, then Script_Prepare, then Script_Run. The scripts and the
 * built-in called from bytecode report through static members, since they are plain functions with
 * no access to the fixture. The logs outlive a test, so they are cleared before use. The image is
 * kept in the fixture because the script names point into it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/byte_stream.h"
#include "core/current_arguments.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/value_test_support.h"
#include "script/bytecode_vm_test_support.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/code.h"
#include "script/script_table.h"
#include "script/script_test_support.h"
#include "script/vm_buffer.h"

namespace {

using script_test::CodeBuildScope;
using script_test::GameDataImage;
using script_test::MakeScriptChunk;
using script_test::ScriptSlot;
using value_test::Held;

// What the compiled scripts saw on their last run. SetUp clears only the log and the pointers;
// ScriptA overwrites the rest each time it runs.
struct Ran {
    static inline std::vector<std::string> log;
    static inline CInstance* self = nullptr;
    static inline CInstance* other = nullptr;
    static inline std::vector<ScriptValue*> pointers;
    static inline CurrentScriptArguments current;
    static inline std::vector<int32_t> refsInside;
};

void ScriptA(CInstance* self, CInstance* other, ScriptValue& result, int32_t count, ScriptValue** args)
{
    Ran::log.push_back("a");
    Ran::self = self;
    Ran::other = other;
    Ran::pointers.assign(args, args + count);
    // Copied while the script runs, because Script_Run puts the caller's arguments back before the
    // test can look.
    Ran::current = RunningCall_Get().arguments;
    Ran::refsInside.clear();
    // Counts are taken during the call, before the arguments are consumed, to show that passing a
    // string adds no reference.
    for (int32_t i = 0; i < count; ++i)
        if (args[i]->Is(ValueKind::String))
            Ran::refsInside.push_back(args[i]->str->refCount);
    // Returning the argument count lets the test tell that the result came from this call.
    result.SetReal(count);
}

void ScriptB(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**) { Ran::log.push_back("b"); }

// A script's code index selects from this list: 0 runs ScriptA and 1 runs ScriptB. The list is
// static, so its address stays valid for as long as the build refers to it.
const std::vector<CompiledEntry>& Entries()
{
    static const std::vector<CompiledEntry> entries = {
        {"ksl_Script_scr_a", nullptr, ScriptA},
        {"ksl_Script_scr_b", nullptr, ScriptB},
    };
    return entries;
}

class ScriptTableTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        Ran::log.clear();
        Ran::pointers.clear();
        CodeBuildScope::UseCompiledEntries(Entries());
    }
    // Replaces the image, then loads from it. The assertion inside only leaves this helper on
    // failure, so the calling test goes on.
    void Load(const std::vector<ScriptSlot>& slots)
    {
        image = MakeScriptChunk(slots);
        ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
    }
    CodeBuildScope build;
    GameDataImage image;
};

TEST_F(ScriptTableTest, LoadFillsOneScriptPerPresentSlot)
{
    // Each slot gives presence, name, code index and source text. The absent slot 1 keeps its
    // place, so the count is 4 and scr_b stays at index 2.
    Load({{true, "scr_a", 0, ""}, {false, "", 0, ""}, {true, "scr_b", 1, ""}, {true, "scr_nocode", -1, ""}});
    EXPECT_EQ(Script_GetCount(), 4);
    EXPECT_TRUE(Script_Exists(0));
    EXPECT_FALSE(Script_Exists(1));
    EXPECT_TRUE(Script_Exists(3));
    EXPECT_EQ(Script_Get(1), nullptr);
    ASSERT_NE(Script_Get(2), nullptr);
    EXPECT_EQ(Script_Get(2)->codeIndex, 1);
    EXPECT_EQ(Script_Get(3)->codeIndex, -1);
    EXPECT_STREQ(Script_Get(2)->name, "scr_b");
    EXPECT_TRUE(Script_Get(2)->name >= reinterpret_cast<const char*>(image.bytes.data()) &&
                Script_Get(2)->name < reinterpret_cast<const char*>(image.bytes.data() + image.bytes.size()))
        << "the script's name is the one inside the game data";

    struct Case {
        int32_t index;
        const char* name;
    };
    // An empty slot and an index outside the table give the same placeholder name; INT32_MIN
    // checks the far negative end.
    for (const Case& c : {Case{0, "scr_a"}, Case{2, "scr_b"}, Case{1, "<undefined>"}, Case{-1, "<undefined>"},
                          Case{4, "<undefined>"}, Case{INT32_MIN, "<undefined>"}})
        EXPECT_STREQ(Script_GetName(c.index), c.name) << c.index;
    EXPECT_EQ(Script_Get(-1), nullptr);
    EXPECT_EQ(Script_Get(4), nullptr);
}

TEST_F(ScriptTableTest, FindTakesTheHighestIndexAndComparesCase)
{
    // "dup" stands at 0 and 2, and the later one must win.
    Load({{true, "dup", 0, ""}, {true, "other", 0, ""}, {true, "dup", 1, ""}, {false, "", 0, ""}});
    EXPECT_EQ(Script_Find("dup"), 2);
    EXPECT_EQ(Script_Find("other"), 1);
    EXPECT_EQ(Script_Find("Other"), -1);
    EXPECT_EQ(Script_Find(""), -1);
    EXPECT_EQ(Script_Find(nullptr), -1);
    // The placeholder that Script_GetName returns for the empty slot 3 must not find that slot.
    EXPECT_EQ(Script_Find("<undefined>"), -1);
}

void NoOp(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}

TEST_F(ScriptTableTest, AScriptNamedLikeABuiltinResolvesToTheScript)
{
    // Starts from an empty registry so that "abs" gets row 0 and "instance_create" row 1, the ids
    // checked below.
    Code_Function_FreeAll();
    Code_Function_Register("abs", NoOp, 1);
    Code_Function_Register("instance_create", NoOp, 3);
    Load({{true, "scr_a", 0, ""}, {true, "instance_create", 1, ""}});
    int32_t id = 0;
    EXPECT_TRUE(Code_Function_IdFromName("instance_create", id));
    // Script ids are the script's index added to a base, which keeps them apart from built-in
    // rows: here index 1.
    EXPECT_EQ(id, kFunctionIdScriptBase + 1);
    EXPECT_TRUE(Code_Function_IdFromName("abs", id));
    EXPECT_EQ(id, 0);
    Script_DeleteAll();
    EXPECT_TRUE(Code_Function_IdFromName("instance_create", id));
    EXPECT_EQ(id, 1) << "with the scripts gone the row answers again";
    Code_Function_FreeAll();
}

// Each case breaks one bound or offset of a valid image. A refused load must also drop the scripts
// loaded before it, so no half-filled or stale table remains.
TEST_F(ScriptTableTest, ADamagedChunkIsRefusedAndLeavesNoScripts)
{
    const GameDataImage good = MakeScriptChunk({{true, "scr_a", 0, ""}, {true, "scr_b", 1, ""}});
    const size_t payload = good.payloadOffset;
    // The first script's record directly follows the payload. The payload itself is a count word
    // and then one offset word per slot, at payload + 4 and payload + 8.
    const size_t firstRecord = payload + good.payloadSize;
    const size_t size = good.bytes.size();

    struct Case {
        const char* what;
        size_t payloadOffset;
        size_t payloadSize;
        std::vector<std::pair<size_t, uint32_t>> patches;   // (offset, word)
        size_t truncateTo = 0;                               // 0: keep the size
    };
    // Several cases aim at wrapping sums: payload + SIZE_MAX wraps to payload - 1, which looks in
    // range, and 0xFFFFFFFC + 4 is 0 in 32 bits. A check that adds before it compares would accept
    // them. The straddling record starts inside the data, 4 bytes before the end, so checking its
    // start alone isn't enough.
    const std::vector<Case> cases = {
        {"payload beyond the data", size - 2, 8, {}},
        {"payload size overflows", payload, SIZE_MAX, {}},
        {"payload without a count", payload, 3, {}},
        {"count beyond the payload", payload, good.payloadSize, {{payload, 3}}},
        {"huge count", payload, good.payloadSize, {{payload, 0xFFFFFFFFu}}},
        {"record beyond the data", payload, good.payloadSize, {{payload + 4, uint32_t(size)}}},
        {"record straddles the end", payload, good.payloadSize, {{payload + 8, uint32_t(size - 4)}}},
        {"record offset near 4 GiB", payload, good.payloadSize, {{payload + 4, 0xFFFFFFFCu}}},
        {"name offset zero", payload, good.payloadSize, {{firstRecord, 0}}},
        {"name beyond the data", payload, good.payloadSize, {{firstRecord, uint32_t(size + 100)}}},
        {"name without its zero", payload, good.payloadSize, {}, size - 1},
    };
    for (const Case& c : cases) {
        // Gives every case a filled table, so that a count of 0 afterwards proves the failed load
        // emptied it.
        Load({{true, "earlier", 0, ""}});
        ASSERT_EQ(Script_GetCount(), 1);
        std::vector<uint8_t> bytes = good.bytes;
        if (c.truncateTo)
            bytes.resize(c.truncateTo);   // the last name loses its terminating zero
        // Writes each word low byte first, the byte order of the image.
        for (const auto& [offset, word] : c.patches)
            for (int i = 0; i < 4; ++i)
                bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
        // An exact-size copy, so that a read past the end is a sanitizer fault.
        auto* exact = static_cast<uint8_t*>(MemAlloc(bytes.size()));
        std::memcpy(exact, bytes.data(), bytes.size());
        EXPECT_FALSE(Script_Load(ByteSpan{exact, bytes.size()}, c.payloadOffset, c.payloadSize)) << c.what;
        EXPECT_EQ(Script_GetCount(), 0) << c.what;
        EXPECT_EQ(Script_Find("scr_a"), -1) << c.what;
        MemFree(exact);
    }
    // The untouched image still loads, so the refusals came from the damage and left the table
    // usable.
    EXPECT_TRUE(Script_Load(good.Span(), good.payloadOffset, good.payloadSize));
    EXPECT_EQ(Script_GetCount(), 2);
}

TEST_F(ScriptTableTest, ABuildWithoutCodeKeepsEachScriptsSourceText)
{
    // An empty build has neither compiled functions nor bytecode, so the loader must read the
    // source text.
    Code_Build() = CodeBuild{};
    Load({{true, "scr_text", 0, "return argument0 + 1;"}});
    ASSERT_NE(Script_Get(0), nullptr);
    char* text = Script_Get(0)->GetText();
    EXPECT_STREQ(text, "return argument0 + 1;");
    MemFree(text);

    // A source-text offset outside the data.
    GameDataImage damaged = MakeScriptChunk({{true, "scr_text", 0, "x"}});
    // The record's second word is the source-text offset. Set to the data's size, it names the
    // first byte outside, the smallest offset that must be refused.
    damaged.Put32(damaged.payloadOffset + damaged.payloadSize + 4, uint32_t(damaged.bytes.size()));
    EXPECT_FALSE(Script_Load(damaged.Span(), damaged.payloadOffset, damaged.payloadSize));
}

TEST_F(ScriptTableTest, GetTextUnscramblesTheStoredText)
{
    Load({{true, "scr_a", 0, ""}});
    CScript* script = Script_Get(0);
    // With compiled code present a script has no source text. GetText still returns an allocated
    // empty string, which the caller frees like any other.
    char* empty = script->GetText();
    EXPECT_STREQ(empty, "");
    MemFree(empty);

    auto* stream = new CByteStream();
    stream->WriteString("draw_text(x, y, \"hi\");");
    CByteStream_Scramble(stream, kScriptTextSeed, 0, 0);
    ASSERT_NE(std::memcmp(stream->GetBuffer() + 4, "draw", 4), 0) << "stored scrambled";
    // The script takes the stream over; the test does not delete it.
    script->SetTextStream(stream);
    // Reading twice shows that GetText unscrambles a copy: unscrambling in place would spoil the
    // second result.
    for (int i = 0; i < 2; ++i) {   // the stored stream itself stays scrambled
        char* text = script->GetText();
        EXPECT_STREQ(text, "draw_text(x, y, \"hi\");");
        MemFree(text);
    }
}

TEST_F(ScriptTableTest, RunPassesTheArgumentsAndConsumesThem)
{
    Load({{true, "scr_a", 0, ""}, {true, "scr_b", 1, ""}});
    ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));

    ScriptValue args[3];
    ScriptValue_InitString(args[0], "first");
    ScriptValue_InitString(args[1], "second");
    args[2] = ScriptValue::MakeReal(3);
    CountedString* records[] = {args[0].str, args[1].str};
    // With this extra reference each string stands at 2, the value seen inside the script, and
    // must fall to 1 once the arguments are consumed. It also keeps the record alive for that last
    // check.
    for (CountedString* r : records)
        r->AddRef();   // watch their counts

    ScriptValue outer = ScriptValue::MakeReal(99);
    // Stands for a call already in progress, whose arguments Script_Run must put back when it
    // returns.
    RunningCall_Get().arguments = {&outer, 1};
    // An invented address: ScriptA only stores it and the test only compares it, so it is never
    // read through.
    auto* self = reinterpret_cast<CInstance*>(0x30);
    Held result;
    EXPECT_TRUE(Script_Run(0, self, nullptr, 3, &*result, args));

    EXPECT_EQ(Ran::self, self);
    EXPECT_EQ(Ran::other, nullptr);
    ASSERT_EQ(Ran::pointers.size(), 3u);
    // The script gets pointers to the caller's own values, not to copies.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ran::pointers[i], &args[i]);
    EXPECT_EQ(Ran::current.values, args);
    EXPECT_EQ(Ran::current.count, 3);
    EXPECT_EQ(Ran::refsInside, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(result->real, 3.0);

    for (const ScriptValue& a : args)
        EXPECT_TRUE(a.Is(ValueKind::Undefined));
    for (CountedString* r : records) {
        EXPECT_EQ(r->refCount, 1) << "each argument's string lost one reference";
        r->Release();
    }
    EXPECT_EQ(RunningCall_Get().arguments.values, &outer);
    EXPECT_EQ(RunningCall_Get().arguments.count, 1);
    // Clears the pointer to the local "outer" before that goes out of scope.
    RunningCall_Get().arguments = {};
}

TEST_F(ScriptTableTest, AScriptWithoutCodeOrSlotRunsNothing)
{
    // Code index 7 is past the two compiled entries, so that script loads but gets no function.
    Load({{true, "scr_nocode", -1, ""}, {false, "", 0, ""}, {true, "scr_past_table", 7, ""}});
    ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));
    EXPECT_EQ(Script_Get(0)->compiledEntry, nullptr);
    EXPECT_EQ(Script_Get(2)->compiledEntry, nullptr);

    // Indices 0 and 2 hold scripts, so the run succeeds though nothing executes; 1, -1 and 3 hold
    // none and fail. The argument is consumed either way, so a caller need not release it after a
    // failure.
    for (int32_t index : {0, 1, 2, -1, 3}) {
        ScriptValue arg;
        ScriptValue_InitString(arg, "consumed");
        Held result(ScriptValue::MakeReal(4));
        EXPECT_EQ(Script_Run(index, nullptr, nullptr, 1, &*result, &arg), index == 0 || index == 2) << index;
        EXPECT_TRUE(arg.Is(ValueKind::Undefined)) << index;
        EXPECT_EQ(result->real, 4.0) << "the result is left alone";
    }
    EXPECT_TRUE(Ran::log.empty());
}

// What the interpreter ran: each entry's bytecode calls a built-in that notes the running code's
// name and whether it runs for an instance, and returns 1.
struct Interpreter {
    static inline std::vector<std::string> log;
    // Only tests whether self is null, so the tests may pass invented instance addresses.
    static void Note(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
    {
        const char* name = Interpreter_Get().currentContext ? VM_CodeName(Interpreter_Get().currentContext) : "?";
        log.push_back(std::string(name) + (self ? " self" : " none"));
        result.SetReal(1);
    }
};

struct Entries16 {
    // Static because Describe hands out pointers into these vectors. Changing a block's words
    // while code objects use it could leave them dangling.
    static inline std::vector<uint32_t> blocks[4];
    static bool Describe(int32_t index, BytecodeEntryInfo& info)
    {
        static const char* const names[] = {"ksl_Script_first", "ksl_Script_second", "ksl_Script_empty",
                                            "ksl_GlobalScript_init"};
        info.name = names[index];
        info.bytecode = reinterpret_cast<uint8_t*>(blocks[index].data());
        // The length is in bytes, four for each word.
        info.length = static_cast<int32_t>(blocks[index].size() * 4);
        // Only "second" starts inside its block instead of at its beginning, the difference that
        // Script_Prepare looks at in the object model.
        info.blockOffset = index == 1 ? 8 : 0;
        return true;
    }
};

// Builds four entries and makes them the current build in place of the compiled list from SetUp.
// The note built-in is registered first because its id is written into the bytecode.
void UseBytecode()
{
    const int32_t note = Code_Function_Register("script_table_test_note", Interpreter::Note, 0);
    vm_test::Asm runs;
    runs.Call(note, 0).Ret();
    vm_test::Asm later;   // its code starts 8 bytes into its block, after a push it never runs
    later.PushI(7).Call(note, 0).Ret();
    Entries16::blocks[0] = runs.words;
    Entries16::blocks[1] = later.words;
    Entries16::blocks[2].clear();
    // The same words as entry 0; the log tells the two apart by the name of the running code.
    Entries16::blocks[3] = runs.words;
    CodeBuildScope::UseBytecode(4, true, Entries16::Describe);
    Interpreter::log.clear();
}

TEST_F(ScriptTableTest, BytecodeScriptsRunTheirCodeObjectOnTheInterpreter)
{
    UseBytecode();
    Load({{true, "first", 0, ""}, {true, "second", 1, ""}, {true, "empty", 2, ""}, {true, "none", -1, ""}});
    ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));
    ASSERT_NE(Script_Get(0)->GetCode(), nullptr);
    // A code index of -1 still yields a code object, one with no bytecode, so callers get a
    // pointer they can use.
    EXPECT_EQ(Script_Get(3)->GetCode()->bytecode, nullptr);

    auto* self = reinterpret_cast<CInstance*>(0x40);
    ScriptValue arg = ScriptValue::MakeReal(1);
    Held result;
    EXPECT_TRUE(Script_Run(0, self, nullptr, 1, &*result, &arg));
    EXPECT_TRUE(Script_Run(1, nullptr, nullptr, 0, &*result, nullptr));
    EXPECT_TRUE(Script_Run(2, self, nullptr, 0, &*result, nullptr));   // empty bytecode
    EXPECT_TRUE(Script_Run(3, self, nullptr, 0, &*result, nullptr));   // no code
    // Empty and absent bytecode both count as successful runs but leave no line in the log.
    const std::vector<std::string> expected = {"ksl_Script_first self", "ksl_Script_second none"};
    EXPECT_EQ(Interpreter::log, expected);
    EXPECT_TRUE(arg.Is(ValueKind::Undefined));
}

TEST_F(ScriptTableTest, PrepareRunsTheGlobalInitialisersAndInTheObjectModelTheScriptsThatStartABlock)
{
    UseBytecode();
    Load({{true, "first", 0, ""}, {true, "second", 1, ""}});
    auto* global = reinterpret_cast<CInstance*>(0x50);
    // These are code indices, not script indices, and they run in the order given. Entry 0 is also
    // the code of script "first", which is why that name appears in the log.
    const int32_t initialisers[] = {3, 0};
    // Taken before Script_Prepare, so that the difference counts only what it leaves behind: one
    // code object for each of the two scripts.
    const int32_t listed = Code_ListCount();

    ASSERT_TRUE(Script_Prepare(initialisers, 2, global));
    std::vector<std::string> expected = {"ksl_GlobalScript_init self", "ksl_Script_first self"};
    EXPECT_EQ(Interpreter::log, expected);
    EXPECT_EQ(Code_ListCount(), listed + 2) << "the initialisers' code objects are gone; the scripts' stay";

    Interpreter::log.clear();
    CoreSettings_Get().objectModelMode = true;
    // The result is kept and checked only after the mode is switched off, since a failed assertion
    // here would leave the object model on for later tests.
    const bool prepared = Script_Prepare(nullptr, 0, global);
    CoreSettings_Get().objectModelMode = false;
    ASSERT_TRUE(prepared);
    expected = {"ksl_Script_first self"};   // "second" starts at offset 8 of its block
    EXPECT_EQ(Interpreter::log, expected);
}

TEST_F(ScriptTableTest, PrepareFailsOnAScriptThatCannotBeCompiled)
{
    Load({{true, "scr_a", 0, ""}, {true, "scr_b", 1, ""}});
    // Done after loading, so the table is filled and only the preparation can fail. The error
    // names scr_a, the first script in the table.
    Code_Build() = CodeBuild{};   // the CODE chunk turned out missing
    EXPECT_FALSE(Script_Prepare(nullptr, 0, nullptr));
    EXPECT_EQ(Error_LastText(), "COMPILATION ERROR in Script: scr_a\n");
    EXPECT_TRUE(ErrorState_Get().endedByError) << "shown as an aborting error";
}

TEST_F(ScriptTableTest, LoadingAgainReplacesTheTableWithoutLeaks)
{
    // Counted before anything is loaded, so the final comparison covers both tables and the code
    // prepared for the first.
    const uint64_t before = value_test::BlocksInUse();
    Load({{true, "scr_a", 0, ""}, {true, "scr_b", 1, ""}});
    ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));
    Load({{true, "scr_c", 1, ""}});
    EXPECT_EQ(Script_GetCount(), 1);
    EXPECT_EQ(Script_Find("scr_a"), -1);
    // The new table numbers its scripts from 0 again; nothing is appended to the old one.
    EXPECT_EQ(Script_Find("scr_c"), 0);
    Script_DeleteAll();
    EXPECT_EQ(Script_GetCount(), 0);
    EXPECT_EQ(value_test::BlocksInUse(), before);
}

}  // namespace
