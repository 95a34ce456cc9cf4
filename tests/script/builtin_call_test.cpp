/*
 * Drives the built-in call path from the caller's side: small handlers registered in the function
 * table note what they are handed, and the tests call them through Builtin_CallById or
 * Builtin_Call and compare. A handler has no context parameter, so its observations travel through
 * static members that must be reset before they are read again. The fixture empties the table and
 * registers its basic rows before a test, and the ids it keeps belong to that registration. Later
 * tests extend this to nested calls through a script, block counts sampled inside a handler,
 * in-place forms and rows that accept only instances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/script_object.h"
#include "core/value_test_support.h"
#include "script/builtin_call.h"
#include "script/script_table.h"
#include "script/script_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand and only under AddressSanitizer, because the function lives in the sanitizer's
// runtime and a use of it would not link in other builds.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                        void (*freeHook)(const volatile void*));
#endif

namespace {

using value_test::Held;

// What the handler under test saw.
struct Seen {
    static inline int calls = 0;
    // A count that no test passes or expects, so a handler that did not run cannot be mistaken for
    // one that ran with zero arguments.
    static inline int32_t count = -99;
    static inline std::vector<ScriptValue> values;
    static inline const BuiltinFunction* current = nullptr;
    static inline uint32_t resultKind = 0;
    static inline int32_t earlierResultRefs = -1;
    // Null unless a test wants the recorder to look at the string the result held earlier. Such a
    // test must keep a reference of its own, because the recorder reads the count after the result
    // has let go.
    static inline CountedString* earlierResult = nullptr;
    static inline CInstance* self = nullptr;
    static inline CInstance* other = nullptr;
};

void Recorder(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* args)
{
    ++Seen::calls;
    Seen::count = count;
    // These copies hold no reference of their own, so their bits can be compared later but their
    // strings last only as long as the caller's values do.
    Seen::values.assign(args, args + count);
    // Must be sampled while the handler runs: the call path puts the previous row back before it
    // returns, so the caller can no longer see this one.
    Seen::current = RunningCall_Get().builtin;
    // The recorder never writes to the result, so this is the state in which the call path handed
    // it over.
    Seen::resultKind = result.Kind();
    Seen::self = self;
    Seen::other = other;
    if (Seen::earlierResult)
        Seen::earlierResultRefs = Seen::earlierResult->refCount;
}

void WritesNothing(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) { ++Seen::calls; }

void Adds(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    result.SetReal(Arg_GetReal(args, 0) + Arg_GetReal(args, 1));
}

void Throws(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) { throw std::runtime_error("native"); }

class BuiltinCallTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        // With the table emptied first, ids and Code_Function_Count depend only on what the test
        // itself registers.
        Code_Function_FreeAll();
        Seen::calls = 0;
        Seen::count = -99;
        Seen::values.clear();
        Seen::current = nullptr;
        // The recorder dereferences this pointer whenever it is set, so one left over from an
        // earlier test would lead it to a string that is gone.
        Seen::earlierResult = nullptr;
        Seen::earlierResultRefs = -1;
        RegisterRows();
    }
    // Registers the rows anew once the base class has begun the pass and stores the ids again, so
    // a test should read the id members after this call and not keep copies from before it.
    void BeginAnotherPass() override
    {
        ValueTest::BeginAnotherPass();
        RegisterRows();
    }
    void RegisterRows()
    {
        // The last argument is how many arguments the row announces. With 2, a shorter call to
        // adds is padded to two values; with -1 nothing is announced and a call is never padded.
        recorder = Code_Function_Register("recorder", Recorder, -1);
        writesNothing = Code_Function_Register("writes_nothing", WritesNothing, 0);
        adds = Code_Function_Register("adds", Adds, 2);
    }
    void TearDown() override
    {
        Code_Function_FreeAll();
        // Some tests point this at a row of their own. It goes back to null because the
        // nested-call test expects to find null once its outermost call has returned.
        RunningCall_Get().builtin = nullptr;
        ValueTest::TearDown();
    }
    int32_t recorder = -1, writesNothing = -1, adds = -1;
};

TEST_F(BuiltinCallTest, HandlerGetsABitwiseCopyOfTheArgumentsAndTheCallersInstances)
{
    Held text("hello");
    Held number(ScriptValue::MakeReal(2.5));
    Held flag(ScriptValue::MakeBool(true));
    // The caller passes pointers to separate values while a handler reads one contiguous array, so
    // the call path has to gather the values before it can run the handler.
    ScriptValue* args[] = {&*text, &*number, &*flag};
    Held result;
    // Invented addresses that are stored and compared but never followed. They will do for the
    // recorder's row, which takes any object; an instance row would need real objects, since their
    // kind decides what is handed on.
    auto* self = reinterpret_cast<CInstance*>(0x1000);
    auto* other = reinterpret_cast<CInstance*>(0x2000);

    EXPECT_EQ(Builtin_CallById(self, other, &*result, 3, recorder, args), &*result);
    ASSERT_EQ(Seen::calls, 1);
    ASSERT_EQ(Seen::count, 3);
    // Comparing bytes covers the flags and the kind word as well as the payload.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&Seen::values[i], args[i], sizeof(ScriptValue)), 0) << i;
    EXPECT_EQ(Seen::self, self);
    EXPECT_EQ(Seen::other, other);
    EXPECT_EQ(text->str->refCount, 1) << "the copy takes no reference and drops none";
}

// A handler reads as many arguments as its row announces: a shorter call gets the missing ones as
// undefined values, while the count it is handed stays the count of the call.
TEST_F(BuiltinCallTest, AShortCallPadsTheArgumentsTheRowAnnouncesWithUndefined)
{
    const int32_t three = Code_Function_Register("reads_three", [](ScriptValue& result, CInstance*, CInstance*,
                                                                   int32_t count, ScriptValue* args) {
        Seen::count = count;
        // Reads past count on purpose. The call passes one argument, and only the row's announced
        // 3 guarantees that args[1] and args[2] exist.
        Seen::values.assign(args, args + 3);
        result.SetReal(1);
    }, 3);
    Held number(ScriptValue::MakeReal(7));
    ScriptValue* args[] = {&*number};
    Held result;
    Builtin_CallById(nullptr, nullptr, &*result, 1, three, args);
    EXPECT_EQ(Seen::count, 1);
    ASSERT_EQ(Seen::values.size(), 3u);
    EXPECT_EQ(Seen::values[0].real, 7.0);
    EXPECT_TRUE(Seen::values[1].Is(ValueKind::Undefined));
    EXPECT_TRUE(Seen::values[2].Is(ValueKind::Undefined));
}

// Every count up to the fixed array's size and beyond it: the handler sees each value in its place,
// and the padding of a row that announces more starts right after the last argument given.
TEST_F(BuiltinCallTest, EveryArgumentCountReachesTheHandlerInOrder)
{
    const int32_t readsTen = Code_Function_Register("reads_ten", [](ScriptValue& result, CInstance*, CInstance*,
                                                                     int32_t count, ScriptValue* args) {
        Seen::count = count;
        // The handler may read whichever is larger, the count or the announced ten: a call with 4
        // yields 4 values and 6 undefined ones, a call with 12 yields 12 and no padding.
        Seen::values.assign(args, args + std::max(count, 10));
        result.SetReal(count);
    }, 10);
    Held values[12];
    std::vector<ScriptValue*> args;
    for (int i = 0; i < 12; ++i) {
        *values[i] = ScriptValue::MakeReal(100 + i);
        args.push_back(&*values[i]);
    }

    for (int32_t count = 0; count <= 12; ++count) {
        // The recorder's row announces nothing, so the padding loop below has work only for
        // readsTen.
        for (const int32_t id : {recorder, readsTen}) {
            Seen::values.clear();
            Held result;
            Builtin_CallById(nullptr, nullptr, &*result, count, id, args.data());
            ASSERT_EQ(Seen::count, count) << count;
            // at() throws when the handler saw fewer values than were passed, instead of reading
            // past the end of the vector.
            for (int32_t i = 0; i < count; ++i)
                EXPECT_EQ(Seen::values.at(size_t(i)).real, 100.0 + i) << count << " arguments, argument " << i;
            for (size_t i = size_t(count); i < Seen::values.size(); ++i)
                EXPECT_TRUE(Seen::values[i].Is(ValueKind::Undefined)) << count << " arguments, padding " << i;
        }
    }

    Seen::values.clear();
    Held result;
    // Valid argument pointers go along with the negative count, so an undefined first value shows
    // that they were not read.
    Builtin_CallById(nullptr, nullptr, &*result, -3, readsTen, args.data());
    EXPECT_EQ(Seen::count, 0) << "a negative count calls with none";
    ASSERT_EQ(Seen::values.size(), 10u);
    EXPECT_TRUE(Seen::values[0].Is(ValueKind::Undefined));
}

// Every word of a value reaches the handler as the caller holds it: a payload of all 64 bits, the
// flag word and a kind word with bits above the kind, for calls on the fixed array and beyond it.
TEST_F(BuiltinCallTest, EveryWordOfAValueIsCopied)
{
    // The highest set bit is bit 56 and the lowest is bit 0, which makes 57 significant bits. A
    // double holds 53, so a copy that passed through a real would change the low digits.
    ScriptValue odd = ScriptValue::MakeInt64(INT64_C(0x0123456789abcdef));
    odd.flags = ValueFlag::Enumerable | ValueFlag::Writable | 0x80000000u;
    // A copy that kept only the kind and masked the rest of the word would lose the 0xab in the
    // top byte and fail the byte comparison.
    odd.kindWord = ValueKind::Int64 | 0xab000000u;
    // Ten pointers to one value: each slot of the handler's array must still receive its own full
    // copy.
    std::vector<ScriptValue*> args(10, &odd);
    for (const int32_t count : {1, 8, 10}) {
        Held result;
        Builtin_CallById(nullptr, nullptr, &*result, count, recorder, args.data());
        ASSERT_EQ(Seen::values.size(), size_t(count));
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(std::memcmp(&Seen::values[i], &odd, sizeof(ScriptValue)), 0) << count << " arguments, argument " << i;
    }
}

// A negative count calls the handler with none, padded as its row announces.
TEST_F(BuiltinCallTest, ANegativeCountCallsWithNoArguments)
{
    const int32_t readsTwo = Code_Function_Register("reads_two", [](ScriptValue& result, CInstance*, CInstance*,
                                                                     int32_t count, ScriptValue* args) {
        Seen::count = count;
        Seen::values.assign(args, args + 2);
        result.SetReal(1);
    }, 2);
    Held number(ScriptValue::MakeReal(5));
    // Real arguments are supplied despite the negative count. If the call path used them, a 5
    // would turn up where undefined is expected.
    ScriptValue* args[] = {&*number, &*number};
    const struct {
        const char* name;
        int32_t id;
        // How many undefined values the handler should see: none for the row that announces
        // nothing, two for the row that announces 2.
        size_t padded;
    } cases[] = {{"a row of any count", recorder, 0}, {"a row of two", readsTwo, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen::values.clear();
        // Without this reset the second case could pass on the 0 left by the first.
        Seen::count = -99;
        Held result;
        Builtin_CallById(nullptr, nullptr, &*result, -1, c.id, args);
        EXPECT_EQ(Seen::count, 0);
        ASSERT_EQ(Seen::values.size(), c.padded);
        for (const ScriptValue& value : Seen::values)
            EXPECT_TRUE(value.Is(ValueKind::Undefined));
    }
}

TEST_F(BuiltinCallTest, ResultIsReleasedAndUndefinedBeforeTheHandlerRuns)
{
    Held result("earlier");
    // The result holds one reference and the AddRef below makes two. The recorder must read 1,
    // which proves that the result's share was dropped before the handler started and not after
    // it.
    CountedString* earlier = result->str;
    earlier->AddRef();   // keep the record alive to look at its count
    Seen::earlierResult = earlier;

    // A call with no arguments may pass null for the argument array.
    Builtin_CallById(nullptr, nullptr, &*result, 0, recorder, nullptr);
    EXPECT_EQ(Seen::resultKind, ValueKind::Undefined);
    EXPECT_EQ(Seen::earlierResultRefs, 1) << "the result's string lost its reference before the handler ran";
    EXPECT_EQ(Seen::count, 0);
    // Gives up the last reference. Seen::earlierResult still holds the address, so the recorder
    // must not run again in this test; the calls below use the other two rows.
    earlier->Release();

    // A known value beforehand, so the undefined found afterwards can only come from the call
    // path.
    result->SetReal(7);
    Builtin_CallById(nullptr, nullptr, &*result, 0, writesNothing, nullptr);
    EXPECT_TRUE(result->Is(ValueKind::Undefined)) << "a handler that writes nothing leaves undefined";

    Held a(ScriptValue::MakeReal(2)), b(ScriptValue::MakeReal(40));
    ScriptValue* args[] = {&*a, &*b};
    Builtin_CallById(nullptr, nullptr, &*result, 2, adds, args);
    EXPECT_TRUE(result->Is(ValueKind::Real));
    EXPECT_EQ(result->real, 42.0);
}

TEST_F(BuiltinCallTest, CurrentBuiltinNamesTheRowDuringTheCallAndIsPutBackAfter)
{
    // A row that is not in the table and stands for a built-in already running. Using it instead
    // of null tells putting the previous row back apart from merely clearing the pointer.
    static const BuiltinFunction outer{"outer_row", WritesNothing, 0, 0, false, false, nullptr, nullptr};
    RunningCall_Get().builtin = &outer;
    Held result;
    Builtin_CallById(nullptr, nullptr, &*result, 0, recorder, nullptr);
    EXPECT_EQ(Seen::current, Code_Function_Row(recorder));
    EXPECT_EQ(RunningCall_Get().builtin, &outer);

    const int32_t throws = Code_Function_Register("throws", Throws, 0);
    // The exception leaves the handler without a normal return, so code placed after the handler
    // call would be skipped; the earlier row must come back during unwinding.
    EXPECT_THROW(Builtin_CallById(nullptr, nullptr, &*result, 0, throws, nullptr), std::runtime_error);
    EXPECT_EQ(RunningCall_Get().builtin, &outer) << "restored when the handler is left by unwinding";
}

TEST_F(BuiltinCallTest, AnIdOutsideTheTableIsARuntimeErrorAndRunsNothing)
{
    static const BuiltinFunction outer{"outer_row", WritesNothing, 0, 0, false, false, nullptr, nullptr};
    // Code_Function_Count() is the first index past the table: with the fixture's three rows, ids
    // 0 to 2 are valid and 3 is not. INT32_MIN covers the far negative end.
    const int32_t ids[] = {kFunctionIdNone, Code_Function_Count(), kFunctionIdScriptBase, kFunctionIdExtensionBase,
                           INT32_MIN};
    for (int32_t id : ids) {
        BeginAnotherPass();   // a pass for each: the error ends the game
        // OnlyMessage expects a single message, so those of the previous id have to go first.
        value_test::RaisedMessages().clear();
        RunningCall_Get().builtin = &outer;
        // Starts with a string so that the check below shows the result being cleared even though
        // no handler runs.
        Held result("earlier");
        Builtin_CallById(nullptr, nullptr, &*result, 0, id, nullptr);
        EXPECT_EQ(OnlyMessage(), "Unable to find function with id " + std::to_string(id));
        EXPECT_TRUE(result->Is(ValueKind::Undefined)) << id;
        EXPECT_EQ(RunningCall_Get().builtin, &outer);
    }
    // The loop never resets the counter, so this one check covers all five ids.
    EXPECT_EQ(Seen::calls, 0);

    BeginAnotherPass();
    value_test::RaisedMessages().clear();
    Held result;
    // A reference carries a name beside its id. When the id is kFunctionIdNone the error quotes
    // that name, where a call by plain id can quote only the number.
    const BuiltinFunctionRef missing{"draw_sprite_missing", kFunctionIdNone};
    Builtin_Call(nullptr, nullptr, &*result, 0, missing, nullptr);
    EXPECT_EQ(OnlyMessage(), "Unable to find function draw_sprite_missing");
    EXPECT_EQ(Seen::calls, 0);

    const BuiltinFunctionRef found{"recorder", recorder};
    Builtin_Call(nullptr, nullptr, &*result, 0, found, nullptr);
    EXPECT_EQ(Seen::calls, 1);
    EXPECT_EQ(Seen::current, Code_Function_Row(recorder));
}

// ---- nested calls: a built-in runs a script that calls another built-in ----

struct Nested {
    static inline int32_t innerId = -1;
    static inline std::vector<std::string> currentNames;
};

void InnerBuiltin(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    // Noted before the argument is read, because reading it is what raises the error.
    Nested::currentNames.push_back(CurrentBuiltin_Name());
    result.SetReal(Arg_GetNumberOrPointer(args, 0));   // a string here names the inner built-in
}

// The compiled body of the script. It passes its own result straight on to the inner built-in,
// along with a string that the inner one cannot read as a number.
void ScriptCallingInner(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue**)
{
    Held text("not a number");
    ScriptValue* args[] = {&*text};
    Builtin_CallById(self, other, &result, 1, Nested::innerId, args);
}

void OuterBuiltin(ScriptValue& result, CInstance* self, CInstance* other, int32_t, ScriptValue* args)
{
    Nested::currentNames.push_back(CurrentBuiltin_Name());
    // Index 0 is the only script in the chunk the test loads. The name is recorded again after
    // this returns, to see whether the nested call put the outer row back.
    Script_Run(0, self, other, 0, &result, nullptr);
    Nested::currentNames.push_back(CurrentBuiltin_Name());
    // Read only after the nested call, so that an error here would carry the inner name if the row
    // had not been restored.
    result.SetReal(Arg_GetNumberOrPointer(args, 0));   // a string here must name the outer built-in
}

TEST_F(BuiltinCallTest, ArgumentErrorsNameTheCalledBuiltinAcrossNestedCalls)
{
    script_test::CodeBuildScope build;
    // The entry's name is the script's name, calls_inner, with ksl_Script_ in front; change one
    // and the other has to follow.
    static const std::vector<CompiledEntry> entries = {{"ksl_Script_calls_inner", nullptr, ScriptCallingInner}};
    script_test::CodeBuildScope::UseCompiledEntries(entries);
    const script_test::GameDataImage image = script_test::MakeScriptChunk({{true, "calls_inner", 0, ""}});
    ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
    ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));

    // ScriptCallingInner takes its target from this member, so it must be set before the outer
    // built-in is called.
    Nested::innerId = Code_Function_Register("inner_builtin", InnerBuiltin, 1);
    const int32_t outer = Code_Function_Register("outer_builtin", OuterBuiltin, 1);
    Nested::currentNames.clear();

    Held text("also not a number");
    ScriptValue* args[] = {&*text};
    Held result;
    Builtin_CallById(nullptr, nullptr, &*result, 1, outer, args);

    // One entry on the way into the outer built-in, one inside the inner, and one back in the
    // outer after the script has returned.
    const std::vector<std::string> names = {"outer_builtin", "inner_builtin", "outer_builtin"};
    EXPECT_EQ(Nested::currentNames, names);
    // The inner error ends the game: the outer one follows in a process that has ended, and only
    // the names above show whose it is.
    const std::vector<std::string> messages = {
        "inner_builtin argument 1 incorrect type (1) expecting a Number or Pointer",
        value_test::kSecondEnd,
    };
    EXPECT_EQ(Raised(), messages);
    // Nothing was running before the outermost call, so putting the previous row back means null
    // here.
    EXPECT_EQ(RunningCall_Get().builtin, nullptr);
}

// ---- no allocation on the call path ----

struct Allocations {
    // The hook sees allocations from the whole process, the test framework's included, so it
    // counts only while this is set.
    static inline bool counting = false;
    static inline int system = 0;
    static void OnMalloc(const volatile void*, size_t)
    {
        if (counting)
            ++system;
    }
    static void OnFree(const volatile void*) {}
    static void Install()
    {
#if defined(__SANITIZE_ADDRESS__)
        // A static local installs the hooks once per process. Installing them again for a repeated
        // run would count each allocation twice.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
#endif
    }
};

// Memory-manager blocks in use, sampled inside the handler: an argument array or any other block
// that the call path took would still be held while the handler runs.
struct InHandler {
    static inline uint64_t blocks = 0;
};
void SamplesBlocks(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    InHandler::blocks = value_test::BlocksInUse();
    // The row announces no arguments, so calls with 0 or 1 are not padded and the two values may
    // be read only when count says they are there.
    result.SetReal(count > 1 ? args[0].real + args[1].real : 0.0);
}

TEST_F(BuiltinCallTest, ACallAllocatesNothing)
{
    Allocations::Install();
    const int32_t sampler = Code_Function_Register("samples_blocks", SamplesBlocks, -1);
    Held a(ScriptValue::MakeReal(1)), b(ScriptValue::MakeReal(2)), c("text");
    // Seventeen pointers to three values, enough for the largest count below without creating more
    // values.
    ScriptValue* args[] = {&*a, &*b, &*c, &*a, &*b, &*c, &*a, &*b, &*c, &*a, &*b, &*c, &*a, &*b, &*c, &*a, &*b};
    Held result("earlier result");   // released by the first call: not an allocation
    Builtin_CallById(nullptr, nullptr, &*result, 3, sampler, args);   // warm

    // Taken after the warming call, which has already released the result's string; otherwise that
    // release would shift the baseline.
    const uint64_t before = value_test::BlocksInUse();
    Allocations::system = 0;
    Allocations::counting = true;
    // The largest count comes last, so the result checked after the loop is its 1 + 2 = 3.
    for (int32_t count : {0, 1, 2, 3, 17}) {
        InHandler::blocks = 0;
        Builtin_CallById(nullptr, nullptr, &*result, count, sampler, args);
        EXPECT_EQ(InHandler::blocks, before) << count << " arguments";
    }
    Allocations::counting = false;
    EXPECT_EQ(value_test::BlocksInUse(), before);
    EXPECT_EQ(result->real, 3.0);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(Allocations::system, 0) << "system allocations on the call path";
#endif
}

// A row with an in-place form: the form answers the calls it finishes (two reals) with no copy and
// no handler, the handler answers the rest on its copy, and the form is dropped when the row takes
// another handler and never given beside a handler it does not stand for.
struct InPlace {
    static inline int formTaken = 0;
    static inline int handlerRuns = 0;
    static inline const BuiltinFunction* currentInForm = nullptr;
};

void SumHandler(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    ++InPlace::handlerRuns;
    result.SetReal(count >= 2 ? Arg_GetReal(args, 0) + Arg_GetReal(args, 1) : -1.0);
}

void OtherSumHandler(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(-2.0); }

// Works on the caller's own values through their pointers. The count is tested first because a
// one-argument call may have null in args[1]. A result that needs releasing is declined too, since
// the plain assignment below would overwrite its string without dropping the reference.
void SumInPlace(ScriptValue* result, int32_t count, ScriptValue** args, const BuiltinFunction& row)
{
    if (count != 2 || !args[0]->Is(ValueKind::Real) || !args[1]->Is(ValueKind::Real) || result->NeedsRelease())
        return Builtin_HandOn(result, count, args, row);
    ++InPlace::formTaken;
    // Recorded to show that the form runs without its row being made the current one.
    InPlace::currentInForm = RunningCall_Get().builtin;
    *result = ScriptValue::MakeReal(args[0]->real + args[1]->real);
}

TEST_F(BuiltinCallTest, AnInPlaceFormAnswersTheCallsItFinishesAndTheHandlerTheRest)
{
    InPlace::formTaken = InPlace::handlerRuns = 0;
    const int32_t sum = Code_Function_Register("sums_in_place", SumHandler, 2);
    // The handler is named along with the form, and the form is accepted only while the row holds
    // that very handler.
    Builtin_SetInPlaceForm(sum, SumHandler, SumInPlace);
    Builtin_SetInPlaceForm(-1, SumHandler, SumInPlace);   // ignored
    Builtin_SetInPlaceForm(Code_Function_Count(), SumHandler, SumInPlace);   // past the table: ignored
    Builtin_SetInPlaceForm(adds, SumHandler, SumInPlace);   // adds holds another handler: never taken
    Builtin_SetInPlaceForm(recorder, Recorder, nullptr);   // ignored
    Held two(ScriptValue::MakeReal(2)), three(ScriptValue::MakeReal(3)), text("4");
    const struct {
        const char* name;
        int32_t count;
        // Expected answers: 2 + 3 = 5 from the form; 2 and the text "4" give 6 from the handler,
        // which converts; a single argument gives the handler's -1 even though its second slot is
        // padded.
        ScriptValue* arguments[2];
        double answer;
        bool inPlace;
    } cases[] = {
        {"two reals", 2, {&*two, &*three}, 5, true},
        {"a text", 2, {&*two, &*text}, 6, false},
        {"one argument", 1, {&*two, nullptr}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InPlace::formTaken = InPlace::handlerRuns = 0;
        Held result;
        // The table is const, which makes its pointers const too; the cast only fits them to the
        // parameter type.
        Builtin_CallById(nullptr, nullptr, &*result, c.count, sum, const_cast<ScriptValue**>(c.arguments));
        ASSERT_TRUE(result->Is(ValueKind::Real));
        EXPECT_EQ(result->real, c.answer);
        EXPECT_EQ(InPlace::formTaken, c.inPlace ? 1 : 0);
        EXPECT_EQ(InPlace::handlerRuns, c.inPlace ? 0 : 1);
    }
    EXPECT_EQ(text->str->refCount, 1);

    // A result holding a text: this form leaves it to the handler, which gets it released.
    InPlace::formTaken = InPlace::handlerRuns = 0;
    Held earlier("earlier");
    ScriptValue* reals[] = {&*two, &*three};
    // Both arguments are reals, so the string in the result is the only reason for the form to
    // decline.
    Builtin_CallById(nullptr, nullptr, &*earlier, 2, sum, reals);
    EXPECT_EQ(earlier->real, 5);
    EXPECT_EQ(InPlace::handlerRuns, 1);

    // The same values through adds, whose handler is not the form's.
    Held added;
    Builtin_CallById(nullptr, nullptr, &*added, 2, adds, reals);
    EXPECT_EQ(added->real, 5);
    EXPECT_EQ(InPlace::formTaken, 0);

    // Another handler in the row drops the form, and the row's own handler put back does not bring
    // it back until it is given again.
    Code_Function_ReplaceHandler("sums_in_place", OtherSumHandler);
    Held replaced;
    Builtin_CallById(nullptr, nullptr, &*replaced, 2, sum, reals);
    EXPECT_EQ(replaced->real, -2);
    Builtin_SetInPlaceForm(sum, SumHandler, SumInPlace);   // not the row's handler now: ignored
    Code_Function_ReplaceHandler("sums_in_place", SumHandler);
    // The original handler is back but the form is not: the answer is 5 again, yet formTaken stays
    // 0.
    Builtin_CallById(nullptr, nullptr, &*replaced, 2, sum, reals);
    EXPECT_EQ(replaced->real, 5);
    EXPECT_EQ(InPlace::formTaken, 0);
    InPlace::handlerRuns = 0;
    Builtin_SetInPlaceForm(sum, SumHandler, SumInPlace);
    static const BuiltinFunction outer{"outer_row", WritesNothing, 0, 0, false, false, nullptr, nullptr};
    // Makes a foreign row current, so the checks can tell whether a call answered in place touches
    // it.
    RunningCall_Get().builtin = &outer;
    Builtin_CallById(nullptr, nullptr, &*replaced, 2, sum, reals);
    EXPECT_EQ(replaced->real, 5);
    EXPECT_EQ(InPlace::formTaken, 1);
    EXPECT_EQ(InPlace::handlerRuns, 0);
    EXPECT_EQ(InPlace::currentInForm, &outer) << "a form names no row: it reports nothing";
    EXPECT_EQ(RunningCall_Get().builtin, &outer);
}

}  // namespace

namespace {

// A row of an instance family gets null for a self or other that is a script object but no
// instance, on the ordinary road and on the road of other counts; an instance, and null itself,
// reach it as they are.
TEST_F(BuiltinCallTest, AnInstanceRowIsHandedNullForASelfOrOtherThatIsNoInstance)
{
    int32_t instanceOnly = -1;
    {
        // Rows registered while this object lives become instance rows, so the block holds just
        // the one registration. The recorder's row, made in SetUp, stays an ordinary one.
        BuiltinInstanceRowsScope instanceRows;
        instanceOnly = Code_Function_Register("instance_only", Recorder, -1);
    }
    QMObjectBase* structObject = QMObjectBase_Alloc(2, ValueKind::Unset, false);
    QMObjectBase* instanceLike = QMObjectBase_Alloc(2, ValueKind::Unset, false);
    // Both objects are allocated alike; this field alone makes the second one count as an
    // instance.
    instanceLike->ObjectKind = ObjectKindCode::Instance;
    auto* const asStruct = reinterpret_cast<CInstance*>(structObject);
    auto* const asInstance = reinterpret_cast<CInstance*>(instanceLike);
    struct Case {
        const char* what;
        CInstance* self;
        CInstance* other;
        CInstance* expectedSelf;
        CInstance* expectedOther;
    };
    const Case cases[] = {
        {"a struct as self", asStruct, asInstance, nullptr, asInstance},
        {"a struct as other", asInstance, asStruct, asInstance, nullptr},
        {"no instance at all", nullptr, nullptr, nullptr, nullptr},
    };
    Held value(ScriptValue::MakeReal(1));
    ScriptValue* args[9] = {&*value, &*value, &*value, &*value, &*value, &*value, &*value, &*value, &*value};
    for (const Case& c : cases) {
        for (const int32_t count : {1, 9}) {
            SCOPED_TRACE(std::string(c.what) + ", count " + std::to_string(count));
            Held result;
            Seen::calls = 0;
            // An address no case expects, so a null found afterwards must have been written by the
            // handler.
            Seen::self = Seen::other = reinterpret_cast<CInstance*>(0x1);
            Builtin_CallById(c.self, c.other, &*result, count, instanceOnly, args);
            ASSERT_EQ(Seen::calls, 1);
            EXPECT_EQ(Seen::self, c.expectedSelf);
            EXPECT_EQ(Seen::other, c.expectedOther);
            // Runs the same handler function through the other row, so any difference in what
            // arrives comes from the row and not from the handler.
            Builtin_CallById(c.self, c.other, &*result, count, recorder, args);
            EXPECT_EQ(Seen::self, c.self) << "a row that takes any object gets it as it is";
            EXPECT_EQ(Seen::other, c.other);
        }
    }
    // The kind was set by hand on an object that is no real instance, so it is put back before the
    // object is freed.
    instanceLike->ObjectKind = ObjectKindCode::Ordinary;
    QMObjectBase_Free(instanceLike);
    QMObjectBase_Free(structObject);
}

}  // namespace
