/*
 * Fills the process-wide table of built-in variables and checks what lookup by name, row access
 * and freeing then give. Rows get ids 0, 1, 2 in registration order, so a test's expected ids
 * follow from its own calls. That holds only on an empty table, which is why the fixture frees it
 * before and after each test. The getters serve as distinct addresses to compare; no test here
 * calls them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/builtin_variables.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/value.h"

namespace {

bool ReadSeven(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(7);
    return true;
}
bool ReadEight(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(8);
    return true;
}
bool Write(CInstance*, int32_t, const ScriptValue*) { return true; }

class BuiltinVariablesTest : public ::testing::Test {
protected:
    void SetUp() override { BuiltinVariable_FreeAll(); }
    void TearDown() override { BuiltinVariable_FreeAll(); }
};

TEST_F(BuiltinVariablesTest, RowsTakeIdsInRegistrationOrder)
{
    BuiltinVariable_Register("x", ReadSeven, Write);
    BuiltinVariable_Register("id", ReadEight, nullptr);
    // The second "x" takes row 2 and is counted, yet a search by name still gives row 0. Its
    // different getter would show up below if it had replaced the first row.
    BuiltinVariable_Register("x", ReadEight, nullptr);  // a duplicate is accepted

    EXPECT_EQ(BuiltinVariable_Count(), 3);
    EXPECT_EQ(BuiltinVariable_Find("x"), 0);
    EXPECT_EQ(BuiltinVariable_Find("id"), 1);
    EXPECT_EQ(BuiltinVariable_Find("X"), -1);  // case-sensitive
    EXPECT_EQ(BuiltinVariable_Find("xx"), -1);
    EXPECT_EQ(BuiltinVariable_Find(nullptr), -1);

    const BuiltinVariable* x = BuiltinVariable_Row(0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->getter, ReadSeven);
    EXPECT_EQ(x->setter, Write);
    EXPECT_TRUE(x->canSet);
    EXPECT_FALSE(BuiltinVariable_Row(1)->canSet);
    EXPECT_EQ(BuiltinVariable_Row(3), nullptr);
    EXPECT_EQ(BuiltinVariable_Row(-1), nullptr);
}

TEST_F(BuiltinVariablesTest, NamesAreOwnCopies)
{
    char name[] = "room_speed";
    BuiltinVariable_Register(name, ReadSeven, nullptr);
    name[0] = 'X';
    EXPECT_STREQ(BuiltinVariable_NameOf(0), "room_speed");
    EXPECT_NE(BuiltinVariable_Row(0)->name, name);
}

TEST_F(BuiltinVariablesTest, NameOfAnIndexOutsideTheTable)
{
    BuiltinVariable_Register("x", ReadSeven, nullptr);
    // With one row registered, 1 and 499 lie within the capacity of 500 but hold no row, while
    // 500, -1 and 99999 lie outside it. Both kinds give the placeholder text, not null.
    for (int32_t index : {1, 499, 500, -1, 99999})
        EXPECT_STREQ(BuiltinVariable_NameOf(index), "<unknown built-in variable>") << index;
}

TEST_F(BuiltinVariablesTest, FiveHundredRowsFitTheFiveHundredAndFirstIsRefused)
{
    for (int32_t i = 0; i < kBuiltinVariableCapacity; ++i)
        BuiltinVariable_Register(("v" + std::to_string(i)).c_str(), ReadSeven, nullptr);
    EXPECT_EQ(BuiltinVariable_Count(), 500);
    EXPECT_STREQ(BuiltinVariable_NameOf(499), "v499");

    ::testing::internal::CaptureStdout();
    BuiltinVariable_Register("one_too_many", ReadEight, Write);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, ::testing::HasSubstr("INTERNAL ERROR: Adding too many variables"));
    EXPECT_EQ(BuiltinVariable_Count(), 500);
    EXPECT_EQ(BuiltinVariable_Find("one_too_many"), -1);
    // The refused call passed ReadEight, so ReadSeven here shows that it did not overwrite the
    // last row.
    EXPECT_EQ(BuiltinVariable_Row(499)->getter, ReadSeven);
}

TEST_F(BuiltinVariablesTest, FreeAllEmptiesTheTableAndTheDeclarationFlags)
{
    // Taken before registering, so the count matches again at the end only if freeing the table
    // also releases the row's copy of the name.
    const MemoryStats before = MemoryManager::Stats();
    BuiltinVariable_Register("a_rather_long_variable_name_that_needs_a_heap_block_of_its_own_x",
                             ReadSeven, nullptr);
    GlobalVar_ResetDeclared();
    BuiltinVariable_FreeAll();
    EXPECT_EQ(BuiltinVariable_Count(), 0);
    EXPECT_EQ(BuiltinVariable_Find("a_rather_long_variable_name_that_needs_a_heap_block_of_its_own_x"), -1);
    EXPECT_EQ(GlobalVar_DeclaredCount(), 0);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);

    // A second pass registers the same ids again.
    BuiltinVariable_Register("y", ReadEight, nullptr);
    EXPECT_EQ(BuiltinVariable_Find("y"), 0);
}

}  // namespace
