// Saved-game record items on a buffer: each is one typed write or read at the position, so items
// come back as written in every kind of buffer, a fast buffer takes none, and a read that does not
// lie whole inside the bytes fails.
#include <gtest/gtest.h>

#include <string>

#include "core/value_test_support.h"
#include "io/buffer.h"

namespace {

class BufferRecordItemsTest : public value_test::ValueTest {};

void PutAll(SaveRecordWriter& out)
{
    out.PutS32(-7);
    out.PutText("ab");
    out.PutU32(0xFFFFFFF0u);
    out.PutS16(-3);
    out.PutF32(1.25f);
    out.PutF64(-2.5);
    out.PutText(nullptr);
    out.PutS32(9);
}

TEST_F(BufferRecordItemsTest, ItemsReadBackAsWrittenInEveryKindOfBuffer)
{
    const struct {
        const char* what;
        int32_t size, type, alignment;
        int32_t end;   // the position after the items
    } cases[] = {
        {"grow, alignment 1", 1, BufferType::Grow, 1, 4 + 3 + 4 + 2 + 4 + 8 + 1 + 4},
        {"grow, alignment 4", 1, BufferType::Grow, 4, 36},
        {"fixed, alignment 8", 128, BufferType::Fixed, 8, 60},
        {"wrap, alignment 4", 64, BufferType::Wrap, 4, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer_Standard buffer(c.size, c.type, c.alignment);
        PutAll(buffer);
        EXPECT_EQ(buffer.Position(), c.end);
        buffer.Seek(0, 0);
        int32_t s32 = 0, last = 0;
        uint32_t u32 = 0;
        int16_t s16 = 0;
        float f32 = 0;
        double f64 = 0;
        std::string text, empty = "x";
        EXPECT_TRUE(buffer.GetS32(s32) && buffer.GetText(text) && buffer.GetU32(u32) && buffer.GetS16(s16) &&
                    buffer.GetF32(f32) && buffer.GetF64(f64) && buffer.GetText(empty) && buffer.GetS32(last));
        EXPECT_EQ(s32, -7);
        EXPECT_EQ(text, "ab");
        EXPECT_EQ(u32, 0xFFFFFFF0u);
        EXPECT_EQ(s16, -3);
        EXPECT_EQ(f32, 1.25f);
        EXPECT_EQ(f64, -2.5);
        EXPECT_EQ(empty, "") << "a null text is written as the empty text";
        EXPECT_EQ(last, 9);
        EXPECT_EQ(buffer.Position(), c.end);
    }
}

TEST_F(BufferRecordItemsTest, AFastBufferTakesNoItemAndGivesNone)
{
    Buffer_Fast buffer(16, BufferType::Fast, 1);
    buffer.PutS32(5);
    buffer.PutText("a");
    EXPECT_EQ(buffer.Position(), 0);
    int32_t value = 11;
    EXPECT_FALSE(buffer.GetS32(value));
    EXPECT_EQ(value, 11);
}

TEST_F(BufferRecordItemsTest, ReadsThatDoNotLieWholeInsideTheBytesFail)
{
    Buffer_Standard fixed(4, BufferType::Fixed, 1);
    double f64 = 3;
    EXPECT_FALSE(fixed.GetF64(f64));
    EXPECT_EQ(f64, 3);
    int32_t s32 = 0;
    EXPECT_TRUE(fixed.GetS32(s32));
    EXPECT_FALSE(fixed.GetS32(s32)) << "at the end";
    EXPECT_EQ(fixed.RemainingBytes(), 0);

    // A text ends with its zero byte among the written bytes.
    Buffer_Standard ended(0, BufferType::Grow, 1);
    ended.PutS32(0x00636261);   // "abc" and a zero byte
    ended.Seek(0, 0);
    std::string text;
    EXPECT_TRUE(ended.GetText(text));
    EXPECT_EQ(text, "abc");
    Buffer_Standard cut(0, BufferType::Grow, 1);
    cut.PutS32(0x64636261);   // "abcd" and the end of the written bytes
    cut.Seek(0, 0);
    EXPECT_FALSE(cut.GetText(text));
}

TEST_F(BufferRecordItemsTest, AReturnPutsBackThePositionAndTheWrapPhase)
{
    Buffer_Standard buffer(10, BufferType::Wrap, 4);
    for (int32_t i = 0; i < 4; ++i) buffer.Write(BufferCode::U8, ScriptValue::MakeReal(1));
    ASSERT_EQ(buffer.WrapPhase(), 2);
    const int64_t place = buffer.ReadPlace();
    const int32_t position = buffer.Position();
    int32_t value = 0;
    EXPECT_TRUE(buffer.GetS32(value));
    buffer.Seek(0, 0);
    ASSERT_EQ(buffer.WrapPhase(), 0);
    buffer.ReturnTo(place);
    EXPECT_EQ(buffer.Position(), position);
    EXPECT_EQ(buffer.WrapPhase(), 2);
}

}  // namespace
