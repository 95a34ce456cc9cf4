// Arrays nested a hundred thousand deep: freeing them, printing them and writing them take no
// native stack per level, or stop at a bounded depth.
#include <gtest/gtest.h>

#include <string>

#include "core/byte_stream.h"
#include "core/value_memory.h"
#include "core/value_nesting.h"
#include "core/value_serialise.h"
#include "core/value_text.h"
#include "deep_values.h"
#include "value_test_support.h"

namespace {

constexpr int32_t kDeep = 100000;

class DeepNestingTest : public value_test::ValueTest {};

TEST_F(DeepNestingTest, ADeepArrayChainIsFreedWithoutRecursion)
{
    const uint64_t before = value_test::BlocksInUse();
    ScriptValue value = ScriptValue::MakeReal(0);
    deep_values::MakeArrayChain(value, kDeep);
    value.Release();
    EXPECT_EQ(value_test::BlocksInUse(), before) << "every level freed";

    // A chain freed while another array is being freed (it is an element of that array).
    ScriptValue outer = ScriptValue::MakeReal(0);
    deep_values::MakeArrayChain(outer, 2);
    deep_values::MakeArrayChain(outer.arr->rows[0].values[0].arr->rows[0].values[0], kDeep);
    outer.Release();
    EXPECT_EQ(value_test::BlocksInUse(), before);
}

// Printing enters arrays down to kMaxValueNesting levels; deeper ones print as an array already
// printed does, without their elements.
TEST_F(DeepNestingTest, PrintingStopsEnteringArraysAtTheBound)
{
    const auto text = [](int32_t depth) {
        ScriptValue value = ScriptValue::MakeReal(0);
        deep_values::MakeArrayChain(value, depth);
        TextBuilder builder;
        builder.AppendValue(value);
        std::string printed = builder.Text();
        value.Release();
        return printed;
    };
    const std::string atTheBound = text(kMaxValueNesting);
    EXPECT_NE(atTheBound.find("7"), std::string::npos) << "the innermost element of the deepest printed array";
    const std::string past = text(kMaxValueNesting + 1);
    EXPECT_EQ(past.find("7"), std::string::npos);
    EXPECT_NE(past.find("{  }"), std::string::npos);
    const std::string deep = text(kDeep);
    EXPECT_EQ(deep, past) << "what lies past the bound is not entered";
}

TEST_F(DeepNestingTest, WritingADeepChainWritesTheDeepestAsEmptyAndReadsBack)
{
    ScriptValue value = ScriptValue::MakeReal(0);
    deep_values::MakeArrayChain(value, kDeep);
    CByteStream stream;
    ScriptValue_WriteToBuffer(value, stream);
    value.Release();
    stream.Seek(0, 0);
    ScriptValue read = ScriptValue::MakeReal(0);
    EXPECT_TRUE(ScriptValue_ReadFromBuffer(read, stream));
    EXPECT_TRUE(read.Is(ValueKind::Array));
    read.Release();
}

}  // namespace
