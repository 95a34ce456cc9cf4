/*
 * Checks the table of built-in functions: how rows get their ids, how names resolve to ids, how
 * storage grows and is freed, and how the generation number tells prepared code that its rows are
 * stale. The table is shared state, so the fixture empties it around each test. Most tests
 * register rows with one of three handlers and look them up by name through IdOf or by id through
 * Code_Function_Row. A fake name service, installed where needed, puts scripts, extensions and the
 * interpreter in front of the rows. The last tests begin and end core passes, which replace the
 * table itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/core_pass.h"
#include "core/core_process.h"
#include "core/value.h"

namespace {

// The tests compare the addresses of these handlers and do not call them. Each stores a different
// number, so the bodies differ and a linker that folds identical functions cannot give them one
// address.
void HandlerA(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(1); }
void HandlerB(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(2); }
void HandlerC(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(3); }

// Each test starts and ends with an empty table, which makes the ids it expects start at 0.
class BuiltinRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_FreeAll();
    }
    void TearDown() override
    {
        Code_Function_FreeAll();
        // A fake name service is a local of the test body and is already destroyed here, so the
        // pointer to it must be dropped before another look-up runs.
        FunctionNames.Install(nullptr);
    }

    // Looks a name up and checks that the returned flag and the id agree. The start value 12345
    // exposes a failed look-up that leaves its output unset: the flag would be false while the id
    // differs from kFunctionIdNone.
    static int32_t IdOf(const char* name)
    {
        int32_t id = 12345;
        const bool found = Code_Function_IdFromName(name, id);
        EXPECT_EQ(found, id != kFunctionIdNone) << name;
        return id;
    }
};

TEST_F(BuiltinRegistryTest, RowsAreNumberedInRegistrationOrderAndDescribeThemselves)
{
    EXPECT_EQ(Code_Function_Register("abs", HandlerA, 1), 0);
    // An argument count of -1 is kept as given and comes back unchanged below.
    EXPECT_EQ(Code_Function_Register("string", HandlerB, -1), 1);
    ASSERT_EQ(Code_Function_Count(), 2);

    const BuiltinFunction* row = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t count = 99;
    Code_Function_GetInfo(1, row, handler, count);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "string");
    EXPECT_EQ(handler, &HandlerB);
    EXPECT_EQ(count, -1);
    // GetInfo and Row must point at the same stored row, not at copies.
    EXPECT_EQ(row, Code_Function_Row(1));

    EXPECT_EQ(IdOf("abs"), 0);
    EXPECT_EQ(IdOf("string"), 1);
}

TEST_F(BuiltinRegistryTest, ARowTableIsRegisteredInItsOrderAndARefusedRowTakesNoId)
{
    // The row without a handler is refused in the middle of the table. The ids stay dense:
    // "second" gets 1, not 2. Rows that leave out the flag byte get 0.
    const BuiltinRow rows[] = {
        {"first", HandlerA, 2},
        {"no_handler", nullptr, 0},
        {"second", HandlerB, -1, 1},
        {"third", HandlerC, 0, 0x80},
    };
    Code_Function_RegisterRows(rows);
    ASSERT_EQ(Code_Function_Count(), 3);
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t count;
        uint8_t flags;
    } expected[] = {{"first", HandlerA, 2, 0}, {"second", HandlerB, -1, 1}, {"third", HandlerC, 0, 0x80}};
    for (int32_t id = 0; id < 3; ++id) {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t count = 99;
        Code_Function_GetInfo(id, row, handler, count);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_STREQ(row->name, expected[id].name);
        EXPECT_EQ(handler, expected[id].handler) << id;
        EXPECT_EQ(count, expected[id].count) << id;
        EXPECT_EQ(row->flags, expected[id].flags) << "the flag byte is kept with the row " << id;
    }
    EXPECT_EQ(IdOf("no_handler"), kFunctionIdNone);
}

TEST_F(BuiltinRegistryTest, GetInfoOutsideTheTableLeavesItsOutputsAlone)
{
    Code_Function_Register("abs", HandlerA, 1);
    // Only id 0 is in use. Index 1 lies inside the allocated storage but past the count, so the
    // check must be made against the count and not the capacity; 500 is the first index past the
    // storage.
    for (int32_t index : {-1, 1, 500, INT_MIN, INT_MAX}) {
        // This address is only compared and is never read through. Together with HandlerC and 77
        // it shows that no output was touched.
        const BuiltinFunction* row = reinterpret_cast<const BuiltinFunction*>(0x10);
        BuiltinHandler handler = &HandlerC;
        int32_t count = 77;
        Code_Function_GetInfo(index, row, handler, count);
        EXPECT_EQ(row, reinterpret_cast<const BuiltinFunction*>(0x10)) << index;
        EXPECT_EQ(handler, &HandlerC) << index;
        EXPECT_EQ(count, 77) << index;
        EXPECT_EQ(Code_Function_Row(index), nullptr) << index;
    }
}

TEST_F(BuiltinRegistryTest, TableGrowsBy500RowsAndKeepsTheRowsItHad)
{
    // No storage is taken before the first registration.
    EXPECT_EQ(Code_Function_Capacity(), 0);
    std::string names[501];
    for (int i = 0; i < 500; ++i) {
        names[i] = "fn_" + std::to_string(i);
        // The handler alternates and the argument count cycles through 0 to 6, so a row that was
        // lost or shifted when the storage moved shows up in the loop below.
        ASSERT_EQ(Code_Function_Register(names[i].c_str(), (i % 2) ? HandlerA : HandlerB, i % 7), i);
        ASSERT_EQ(Code_Function_Capacity(), 500) << "one allocation serves the first 500 rows (row " << i << ")";
    }
    names[500] = "fn_500";
    // Row 500 is the 501st and no longer fits, so the capacity goes up by another 500.
    EXPECT_EQ(Code_Function_Register(names[500].c_str(), HandlerC, 3), 500);
    EXPECT_EQ(Code_Function_Capacity(), 1000);
    EXPECT_EQ(Code_Function_Count(), 501);

    for (int i = 0; i <= 500; ++i) {
        const BuiltinFunction* row = Code_Function_Row(i);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, names[i].c_str());
        EXPECT_EQ(row->handler, i == 500 ? &HandlerC : (i % 2) ? &HandlerA : &HandlerB);
        EXPECT_EQ(row->argumentCount, i == 500 ? 3 : i % 7);
    }
    // The rows beyond the count are zero-filled.
    static const BuiltinFunction kZero{};
    // The storage is read directly, because Code_Function_Row answers null past the count. The
    // comparison covers the whole row, padding bytes included.
    for (int i = 501; i < 1000; ++i)
        ASSERT_EQ(std::memcmp(&BuiltinTable_Get().rows[i], &kZero, sizeof kZero), 0) << i;
    // Names must still lead to the right ids after the rows have moved.
    EXPECT_EQ(IdOf("fn_250"), 250);
    EXPECT_EQ(IdOf("fn_500"), 500);
}

TEST_F(BuiltinRegistryTest, NamesThatDoNotFitTheRowAreRefused)
{
    // With its terminating zero this name takes 64 bytes, and one more character is refused.
    const std::string longest(63, 'n');
    EXPECT_EQ(Code_Function_Register(longest.c_str(), HandlerA, 0), 0);
    EXPECT_STREQ(Code_Function_Row(0)->name, longest.c_str());

    struct Case {
        std::string name;
        // A std::string cannot hold a null pointer, so this flag asks for a null name to be passed
        // instead.
        bool nullName;
        BuiltinHandler handler;
    };
    const Case refused[] = {
        {std::string(64, 'x'), false, HandlerA},
        {std::string(200, 'y'), false, HandlerA},
        {"", true, HandlerA},
        {"no_handler", false, nullptr},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Code_Function_Register(c.nullName ? nullptr : c.name.c_str(), c.handler, 0), kFunctionIdNone)
            << c.name.size();
        // The count stays at the one accepted row: a refused registration uses up no id.
        EXPECT_EQ(Code_Function_Count(), 1);
    }
    EXPECT_EQ(IdOf(std::string(64, 'x').c_str()), kFunctionIdNone);
    // An overlong name must be refused outright. Had the 64 characters been cut to fit, the name
    // of 63 would be found here.
    EXPECT_EQ(IdOf(std::string(63, 'x').c_str()), kFunctionIdNone);
    EXPECT_EQ(IdOf("no_handler"), kFunctionIdNone);
}

TEST_F(BuiltinRegistryTest, ASecondRowOfOneNameIsReachedByItsIdOnly)
{
    // This row takes id 0, so the two rows of one name have ids 1 and 2 and a result of 1 is not
    // simply the first row of the table.
    Code_Function_Register("other", HandlerA, 0);
    Code_Function_Register("ds_grid_get", HandlerA, 3);
    Code_Function_Register("ds_grid_get", HandlerB, 4);

    EXPECT_EQ(IdOf("ds_grid_get"), 1);
    // Replacing by name goes through the same first-row rule, so the handler of row 2 stays as it
    // was.
    Code_Function_ReplaceHandler("ds_grid_get", HandlerC);
    EXPECT_EQ(Code_Function_Row(1)->handler, &HandlerC);
    EXPECT_EQ(Code_Function_Row(2)->handler, &HandlerB);
    EXPECT_EQ(Code_Function_Row(2)->argumentCount, 4);

    // Unknown names and null handlers change nothing.
    Code_Function_ReplaceHandler("missing", HandlerA);
    Code_Function_ReplaceHandler("other", nullptr);
    EXPECT_EQ(Code_Function_Row(0)->handler, &HandlerA);
    EXPECT_EQ(Code_Function_Row(1)->handler, &HandlerC);
}

// Look-ups made while rows are still being added, before and after the name index outgrows its first
// size, find what a walk over the rows finds: the first row of the name, a later duplicate never.
TEST_F(BuiltinRegistryTest, LookUpsBetweenRegistrationsFindTheFirstRowOfEachName)
{
    // The plain walk from id 0 upward is the reference that the indexed look-up is measured
    // against.
    auto firstRowByWalk = [](const std::string& name) {
        for (int32_t id = 0; id < Code_Function_Count(); ++id)
            if (name == Code_Function_Row(id)->name) return id;
        return kFunctionIdNone;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        // Every seventh row repeats the name of a row registered well before it.
        names.push_back(i % 7 == 6 ? names[size_t(i) / 3] : "fn_" + std::to_string(i));
        // The vector may move its strings as it grows, so the later look-ups work only because the
        // table keeps its own copy of each name.
        ASSERT_EQ(Code_Function_Register(names.back().c_str(), HandlerA, 0), i);
        // Look-ups run at intervals, with many rows added in between, so each round has to find
        // rows registered since the last one. The last row of all is checked too.
        if (i % 97 == 0 || i == 511 || i == 512 || i == 2999) {
            // Every thirteenth name is enough here; names of duplicates are among them and must
            // lead to the first row.
            for (int j = 0; j <= i; j += 13)
                ASSERT_EQ(IdOf(names[size_t(j)].c_str()), firstRowByWalk(names[size_t(j)])) << i << " " << j;
            ASSERT_EQ(IdOf(names.back().c_str()), firstRowByWalk(names.back())) << i;
            ASSERT_EQ(IdOf("fn_missing"), kFunctionIdNone);
        }
    }
    // Row 6 copies names[6 / 3], which is "fn_2". Row 20 then copies names[20 / 3], the name of
    // row 6, so one name can have more than two rows.
    EXPECT_EQ(IdOf("fn_6"), kFunctionIdNone) << "row 6 took the name fn_2";
    EXPECT_EQ(IdOf("fn_2"), 2);
    // 2995 % 7 is 6, so this row repeats names[2995 / 3], and "fn_2995" is never registered.
    EXPECT_EQ(IdOf("fn_2995"), kFunctionIdNone) << "row 2995 took the name of row 998";
    EXPECT_EQ(IdOf("fn_2999"), 2999);
    Code_Function_ReplaceHandler("fn_2", HandlerB);
    EXPECT_EQ(Code_Function_Row(2)->handler, &HandlerB);
    EXPECT_EQ(Code_Function_Row(6)->handler, &HandlerA) << "the duplicate keeps its handler";
}

// The lookup rules in their order: scripts, extension functions, "script_execute" of a bytecode
// runner, then the rows.
int32_t FakeScriptFind(const char* name)
{
    if (std::strcmp(name, "shared") == 0) return 3;
    if (std::strcmp(name, "script_execute") == 0) return 8;
    // 0 is a valid script number. Only a negative answer means that the name is unknown, so a
    // caller that tests for zero would lose this script.
    if (std::strcmp(name, "scr_only") == 0) return 0;
    return -1;
}
int32_t FakeExtensionFind(const char* name)
{
    // "shared" is known to both finders, which shows that scripts come first; "ext_and_builtin" is
    // no script and shows that extensions come before the rows.
    if (std::strcmp(name, "shared") == 0 || std::strcmp(name, "ext_and_builtin") == 0) return 2;
    if (std::strcmp(name, "ext_only") == 0) return 0;
    return -1;
}

// Scripts and extensions as FakeScriptFind and FakeExtensionFind have them; "script_execute"
// belongs to the interpreter when interpreterRuns is set.
class FakeFunctionNames final : public FunctionNameService {
public:
    // All three switches start off, so a fake that is merely installed adds no names and each test
    // turns on just the source it examines.
    bool scripts = false;
    bool extensions = false;
    bool interpreterRuns = false;
    // A source that is switched off answers -1, the same as for an unknown name.
    int32_t ScriptFind(const char* name) override { return scripts ? FakeScriptFind(name) : -1; }
    int32_t ExtensionFunctionId(const char* name) override { return extensions ? FakeExtensionFind(name) : -1; }
    bool ScriptExecuteByInterpreter() override { return interpreterRuns; }
};

TEST_F(BuiltinRegistryTest, IdFromNameTakesScriptsThenExtensionsThenRows)
{
    // The rows get ids 0 to 3 in this order, which are the plain numbers in the table below.
    Code_Function_Register("shared", HandlerA, 0);
    Code_Function_Register("ext_and_builtin", HandlerA, 0);
    Code_Function_Register("script_execute", HandlerB, -1);
    Code_Function_Register("abs", HandlerC, 1);

    struct Case {
        // Each name is looked up twice: first with no service installed, then with the fake
        // scripts and extensions in front of the rows.
        const char* name;
        int32_t withLookups;
        int32_t withoutLookups;
    };
    // A script or extension id is its own number added to a base, so "shared" becomes
    // kFunctionIdScriptBase + 3 although row 0 has that name as well. "ABS" shows that case
    // matters, and a null name is answered like an unknown one.
    const Case cases[] = {
        {"shared", kFunctionIdScriptBase + 3, 0},
        {"ext_and_builtin", kFunctionIdExtensionBase + 2, 1},
        {"scr_only", kFunctionIdScriptBase + 0, kFunctionIdNone},
        {"ext_only", kFunctionIdExtensionBase + 0, kFunctionIdNone},
        {"abs", 3, 3},
        {"ABS", kFunctionIdNone, kFunctionIdNone},
        {"", kFunctionIdNone, kFunctionIdNone},
        {nullptr, kFunctionIdNone, kFunctionIdNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(c.name), c.withoutLookups) << (c.name ? c.name : "(null)");
    FakeFunctionNames names;
    // The interpreter switch stays off, so that rule plays no part in these results.
    names.scripts = names.extensions = true;
    FunctionNames.Install(&names);
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(c.name), c.withLookups) << (c.name ? c.name : "(null)");
}

TEST_F(BuiltinRegistryTest, ScriptExecuteIsTheInterpretersOnlyInABytecodeRunner)
{
    Code_Function_Register("abs", HandlerC, 1);
    Code_Function_Register("script_execute", HandlerB, -1);
    EXPECT_EQ(IdOf("script_execute"), 1);
    FakeFunctionNames names;
    // Scripts and extensions are still off, so only the interpreter rule can take the name away
    // from row 1.
    names.interpreterRuns = true;
    FunctionNames.Install(&names);
    EXPECT_EQ(IdOf("script_execute"), kFunctionIdScriptExecute);
    // A script of that name still comes first.
    names.scripts = true;
    // The interpreter is still switched on; the script found as number 8 wins over it.
    EXPECT_EQ(IdOf("script_execute"), kFunctionIdScriptBase + 8);
}

TEST_F(BuiltinRegistryTest, FreeAllEmptiesTheTableUntilTheRegistrarsRunAgain)
{
    Code_Function_Register("abs", HandlerA, 1);
    Code_Function_Register("sign", HandlerB, 1);
    // The running built-in points into the table's storage, which the next call frees.
    RunningCall_Get().builtin = Code_Function_Row(1);
    Code_Function_FreeAll();
    EXPECT_EQ(RunningCall_Get().builtin, nullptr) << "a freed row must not stay named";
    EXPECT_EQ(Code_Function_Count(), 0);
    EXPECT_EQ(Code_Function_Capacity(), 0);
    EXPECT_EQ(IdOf("abs"), kFunctionIdNone);
    // Even id 0 answers null once the table is empty.
    EXPECT_EQ(Code_Function_Row(0), nullptr);

    // The same registration order gives the same ids again.
    EXPECT_EQ(Code_Function_Register("abs", HandlerA, 1), 0);
    EXPECT_EQ(Code_Function_Register("sign", HandlerB, 1), 1);
    EXPECT_EQ(IdOf("sign"), 1);
}

TEST_F(BuiltinRegistryTest, FreeAllLeavesACurrentBuiltinOutsideTheTableAlone)
{
    // This row is not part of the table's storage. Freeing the table may clear only a pointer that
    // leads into that storage, as this one would otherwise be lost during its own call.
    static const BuiltinFunction outside{"outside", HandlerA, 0, 0, false, false, nullptr, nullptr};
    Code_Function_Register("abs", HandlerA, 1);
    RunningCall_Get().builtin = &outside;
    Code_Function_FreeAll();
    EXPECT_EQ(RunningCall_Get().builtin, &outside);
    // The running built-in is shared state that outlasts the test body, so it is put back by hand.
    RunningCall_Get().builtin = nullptr;
}

// What prepared code learnt of a row holds while the generation stays: rows added within the
// storage and handlers replaced keep it; the storage moving and the table being freed change it,
// each time to a value it never had.
TEST_F(BuiltinRegistryTest, TheGenerationChangesOnlyWhenRowsMoveOrGo)
{
    // Each new value is kept and later ones are compared with all of them, since a generation that
    // came back to an older value would make stale rows look current.
    std::vector<uint32_t> seen = {BuiltinTable_Get().generation};
    const auto expectSame = [&](const char* step) { EXPECT_EQ(BuiltinTable_Get().generation, seen.back()) << step; };
    const auto expectNew = [&](const char* step) {
        for (const uint32_t earlier : seen) EXPECT_NE(BuiltinTable_Get().generation, earlier) << step;
        seen.push_back(BuiltinTable_Get().generation);
    };
    EXPECT_NE(seen.back(), 0u) << "0 stands for no row found";

    ASSERT_EQ(Code_Function_Register("first", HandlerA, 1), 0);
    expectNew("the first storage");
    const BuiltinFunction* const firstRows = BuiltinTable_Get().rows;
    Code_Function_ReplaceHandler("first", HandlerB);
    expectSame("a handler replaced");
    std::vector<std::string> names;
    // The loop runs until the storage moves. With "first" as row 0, the 500 rows are full after i
    // = 498 and i = 499 needs larger storage.
    for (int i = 0; BuiltinTable_Get().rows == firstRows; ++i) {
        names.push_back("row_" + std::to_string(i));
        // Ends the test if the storage does not move, instead of looping without end.
        ASSERT_LT(i, 100000);
        const uint32_t before = BuiltinTable_Get().generation;
        Code_Function_Register(names.back().c_str(), HandlerC, 0);
        // The turn that moves the storage is left out, since there the generation is meant to
        // change.
        if (BuiltinTable_Get().rows == firstRows) {
            ASSERT_EQ(BuiltinTable_Get().generation, before) << "a row added within the storage (" << i << ")";
        }
    }
    expectNew("the storage moved");
    Code_Function_FreeAll();
    expectNew("the table freed");
    // Freeing a table that has no rows still has to give a new value.
    Code_Function_FreeAll();
    expectNew("the empty table freed again");
    ASSERT_EQ(Code_Function_Register("again", HandlerA, 1), 0);
    expectNew("storage taken anew");
}

// Each pass of the restart loop makes its table anew: empty, its rows found by name in that pass
// only, and under a generation that no table of an earlier pass had, so code prepared in one pass
// never takes another pass's rows for its own.
TEST_F(BuiltinRegistryTest, ANewPassBringsAnEmptyTableUnderANewGeneration)
{
    std::vector<uint32_t> seen;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        // No CorePass_End comes in between: beginning a pass is enough to replace the table of the
        // one before.
        CorePass_Begin();
        const uint32_t generation = BuiltinTable_Get().generation;
        for (const uint32_t earlier : seen) EXPECT_NE(generation, earlier);
        EXPECT_NE(generation, 0u);
        EXPECT_EQ(Code_Function_Count(), 0);
        // From the second turn on this name was registered in the pass before, so finding it would
        // mean that rows or the name index had been carried over.
        EXPECT_EQ(IdOf("from_the_last_pass"), kFunctionIdNone);
        ASSERT_EQ(Code_Function_Register("from_the_last_pass", HandlerA, 1), 0);
        EXPECT_EQ(IdOf("from_the_last_pass"), 0);
        seen.push_back(generation);
        // Both values of the pass are kept, the one of the empty table and the one after its first
        // row, and the next pass may repeat neither.
        seen.push_back(BuiltinTable_Get().generation);   // its storage was taken
    }
}

// The process's count of generations is the table's own while that table is in use, through rows
// added, storage moved and rows freed; once the table goes, it is no table's: a row kept from it
// is never taken for one of the table that comes next.
TEST_F(BuiltinRegistryTest, TheProcessGenerationIsTheTableInUseAndMovesOnWhenTheTableGoes)
{
    CorePass_Begin();
    // The process's number is compared with the table's after each step that could let the two
    // drift apart.
    const auto expectInUse = [](const char* step) {
        EXPECT_EQ(CoreProcess_Get().builtinGeneration, BuiltinTable_Get().generation) << step;
    };
    expectInUse("a new table");
    ASSERT_EQ(Code_Function_Register("first", HandlerA, 1), 0);
    expectInUse("storage taken");
    const BuiltinFunction* const firstRows = BuiltinTable_Get().rows;
    for (int i = 0; BuiltinTable_Get().rows == firstRows; ++i) {
        ASSERT_LT(i, 100000);
        // The name is a temporary that dies with this statement, which is fine because the row
        // holds a copy.
        Code_Function_Register(("row_" + std::to_string(i)).c_str(), HandlerC, 0);
    }
    expectInUse("the storage moved");
    Code_Function_FreeAll();
    expectInUse("the table freed");
    // The value is saved while the table still exists, because the pass takes the table with it.
    const uint32_t last = BuiltinTable_Get().generation;
    CorePass_End();
    // The number has to move on when the table goes and not only when the next one is made, or a
    // row kept from it would still look current in between.
    EXPECT_NE(CoreProcess_Get().builtinGeneration, last) << "the table went with its pass";
    // Opening another pass also leaves a table in place for the fixture's TearDown, which frees
    // its rows.
    CorePass_Begin();
    expectInUse("the next pass's table");
}

}  // namespace
