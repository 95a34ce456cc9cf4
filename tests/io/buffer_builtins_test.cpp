// The buffer table and the buffer_* built-ins as scripts call them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/error_variables.h"
#include "core/value_test_support.h"
#include "io/buffer_builtin_support.h"

namespace {

using value_test::Held;
using namespace file_test;

// These tests call the buffer built-ins by name through the shared fixture and then look past the
// script layer at the table with Buffer_Get and Buffer_TableCapacity. Each call made through the
// fixture starts with the error state cleared, so Reported speaks of the latest one. Indices
// matter throughout: buffers are numbered in order of creation from 0, and later steps of a test
// use those numbers directly.
class BufferBuiltinsTest : public BufferBuiltinTest {
protected:
    // The message the last call reported as a non-fatal error, or "" when it reported none.
    static std::string Reported() { return Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : ""; }

    // Goes through the script call, so the arguments travel as reals and the answer is the new
    // index as a double, or -1 when creation fails.
    static double Create(int32_t size, int32_t type = BufferType::Fixed, int32_t alignment = 1)
    {
        return CallReal("buffer_create", {Real(size), Real(type), Real(alignment)});
    }
};

TEST_F(BufferBuiltinsTest, IndicesAreReusedAndTheTableDoubles)
{
    EXPECT_EQ(Create(4), 0);
    Run("buffer_delete", {Real(0)});
    EXPECT_EQ(Create(4), 0) << "a freed index is taken again";
    // Index 0 is live, so this fills 1 to 31 and the table holds 32 buffers without growing. The
    // next creation needs index 32 and doubles the capacity to 64.
    for (int i = 1; i < 32; ++i) ASSERT_EQ(Create(1), i);
    EXPECT_EQ(Buffer_TableCapacity(), 32);
    EXPECT_EQ(Create(1), 32);
    EXPECT_EQ(Buffer_TableCapacity(), 64);
    // Index 5 is handed out again although 33 and above are free.
    Run("buffer_delete", {Real(5)});
    EXPECT_EQ(Create(1), 5);
}

// Sizes below 1 and alignments outside 1 to 1024 give -1 and a message. The last row answers index
// 0, which also shows that the four failed calls before it used up no index.
TEST_F(BufferBuiltinsTest, CreateChecksItsArguments)
{
    const struct {
        int32_t size, alignment;
        double result;
        const char* message;
    } cases[] = {
        {0, 1, -1, "buffer_create: Illegal size"},
        {-3, 1, -1, "buffer_create: Illegal size"},
        {4, 0, -1, "buffer_create: Illegal alignment size"},
        {4, 1025, -1, "buffer_create: Illegal alignment size"},
        {4, 1024, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Create(c.size, BufferType::Grow, c.alignment), c.result) << c.size << " " << c.alignment;
        EXPECT_EQ(Reported(), c.message);
    }
    EXPECT_EQ(Buffer_Get(0)->Alignment(), 1) << "1024 keeps none of its low 9 bits";
    // 1000 passes the argument check, but its low 9 bits are 488, and that rounds up to 512.
    EXPECT_EQ(Create(4, BufferType::Fixed, 1000), 1);
    EXPECT_EQ(Buffer_Get(1)->Alignment(), 512);
    EXPECT_EQ(Create(4, BufferType::Fast), 2);
    // The type argument also picks the class: a fast buffer is a Buffer_Fast object, not a
    // Buffer_Standard with a flag.
    EXPECT_NE(dynamic_cast<Buffer_Fast*>(Buffer_Get(2)), nullptr);
}

TEST_F(BufferBuiltinsTest, AnUnknownTypeIsFatal)
{
    // Type 5 raises a fatal error, so the message is looked for in Raised() and not in Reported().
    // The call still answers -1 and leaves index 0 empty.
    EXPECT_EQ(Create(4, 5), -1);
    ASSERT_EQ(Raised().size(), 1u);
    EXPECT_EQ(Raised()[0],
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer");
    EXPECT_EQ(Buffer_Get(0), nullptr);
}

// One live buffer, index 0, is created first, so index 3 is a free place in the table while -1 and
// 99 lie outside it. The other arguments are plausible, which leaves the index as the cause of the
// message. Deleting a missing buffer is the silent case: it reports nothing.
TEST_F(BufferBuiltinsTest, IllegalIndicesAreReportedAndTouchNothing)
{
    const struct {
        const char* name;
        std::vector<ScriptValue> arguments;
        const char* message;
    } cases[] = {
        {"buffer_write", {Real(3), Real(1), Real(1)}, "Illegal Buffer Index"},
        {"buffer_read", {Real(3), Real(1)}, "Illegal Buffer Index"},
        {"buffer_poke", {Real(-1), Real(0), Real(1), Real(1)}, "Illegal Buffer Index"},
        {"buffer_peek", {Real(99), Real(0), Real(1)}, "Illegal Buffer Index"},
        {"buffer_seek", {Real(3), Real(0), Real(1)}, "Illegal Buffer Index"},
        {"buffer_tell", {Real(3)}, "Illegal Buffer Index"},
        {"buffer_get_size", {Real(3)}, "Illegal Buffer Index"},
        {"buffer_resize", {Real(3), Real(8)}, "Illegal Buffer Index"},
        {"buffer_get_address", {Real(3)}, "buffer_get_address: Illegal Buffer Index"},
        {"buffer_fill", {Real(3), Real(0), Real(1), Real(1), Real(4)}, "Illegal Buffer Index"},
        {"buffer_copy", {Real(0), Real(0), Real(1), Real(3), Real(0)}, "Illegal Source Buffer Index"},
        {"buffer_md5", {Real(3), Real(0), Real(-1)}, "Illegal Buffer Index"},
        {"buffer_sha1", {Real(3), Real(0), Real(-1)}, "Illegal Buffer Index"},
        {"buffer_base64_encode", {Real(3), Real(0), Real(-1)}, "Illegal Buffer Index"},
        {"buffer_delete", {Real(3)}, ""},
    };
    Create(4);
    for (const auto& c : cases) {
        const std::vector<ScriptValue>& a = c.arguments;
        // The arguments are spelled out by count because a row has its own number of them. A row
        // needs one to five: the last branch passes exactly five.
        Held result(a.size() == 1   ? Call(c.name, {a[0]})
                    : a.size() == 2 ? Call(c.name, {a[0], a[1]})
                    : a.size() == 3 ? Call(c.name, {a[0], a[1], a[2]})
                    : a.size() == 4 ? Call(c.name, {a[0], a[1], a[2], a[3]})
                                    : Call(c.name, {a[0], a[1], a[2], a[3], a[4]}));
        EXPECT_EQ(Reported(), c.message) << c.name;
    }
    // None of the refused calls changed the live buffer's size.
    EXPECT_EQ(Buffer_Get(0)->Size(), 4);
    Held exists(Call("buffer_exists", {Real(3)}));
    // buffer_exists answers a value of kind Bool whose 0 or 1 is kept in the real field, so kind
    // and number are checked apart.
    EXPECT_TRUE(exists->Is(ValueKind::Bool));
    EXPECT_EQ(exists->real, 0);
    Held live(Call("buffer_exists", {Real(0)}));
    EXPECT_TRUE(live->Is(ValueKind::Bool));
    EXPECT_EQ(live->real, 1);
}

TEST_F(BufferBuiltinsTest, ReadingPastTheEndReportsOnlyForStandardBuffers)
{
    Create(1);
    Create(1, BufferType::Fast);
    // This write fills the one-byte buffer and leaves the position at its end, so the read that
    // follows has nothing left.
    EXPECT_EQ(CallReal("buffer_write", {Real(0), Real(BufferCode::U8), Real(200)}), 0);
    EXPECT_EQ(CallReal("buffer_read", {Real(0), Real(BufferCode::U8)}), 0);
    EXPECT_EQ(Reported(), "Attempting to read from outside the buffer, returning 0");
    // The arguments are the buffer, the base and the offset. Base 0 counts from the start, so this
    // rewinds.
    Run("buffer_seek", {Real(0), Real(0), Real(0)});
    EXPECT_EQ(CallReal("buffer_read", {Real(0), Real(BufferCode::U8)}), 200);
    EXPECT_EQ(Reported(), "");
    // The fast buffer is moved to its end as well. It also reads 0 there, but without a report.
    Run("buffer_seek", {Real(1), Real(0), Real(1)});
    EXPECT_EQ(CallReal("buffer_read", {Real(1), Real(BufferCode::U8)}), 0);
    EXPECT_EQ(Reported(), "");
}

TEST_F(BufferBuiltinsTest, DeleteIsRefusedWhileTheBufferIsInUse)
{
    Create(2);
    // A use count guards the buffer: deletion is refused while it is held and works again once
    // ReleaseUse has balanced AddUse.
    Buffer_Get(0)->AddUse();
    Run("buffer_delete", {Real(0)});
    EXPECT_EQ(Reported(), "Cannot delete buffer, it's in use");
    ASSERT_NE(Buffer_Get(0), nullptr);
    Buffer_Get(0)->ReleaseUse();
    Run("buffer_delete", {Real(0)});
    EXPECT_EQ(Buffer_Get(0), nullptr);
}

TEST_F(BufferBuiltinsTest, CopyRefusesTheSameBufferTwice)
{
    Create(4);
    Create(4);
    Run("buffer_fill", {Real(0), Real(0), Real(BufferCode::U8), Real(6), Real(4)});
    // Source and destination are both index 0, which is refused before any byte moves.
    Run("buffer_copy", {Real(0), Real(0), Real(4), Real(0), Real(1)});
    EXPECT_EQ(Reported(), "Source and Destination buffers can't be the same");
    EXPECT_EQ(CallReal("buffer_peek", {Real(0), Real(0), Real(BufferCode::U32)}), double(0x06060606));
    // Two bytes of 6 go to offset 2 of the second buffer. Its bytes are then 0, 0, 6, 6, which
    // read as a little-endian U32 give 0x06060000.
    Run("buffer_copy", {Real(0), Real(1), Real(2), Real(1), Real(2)});
    EXPECT_EQ(CallReal("buffer_peek", {Real(1), Real(0), Real(BufferCode::U32)}), double(0x06060000));
}

TEST_F(BufferBuiltinsTest, SaveLoadAndBase64ThroughTheTable)
{
    Create(5, BufferType::Grow);
    Held text("hey");
    // The String code writes the three letters and a zero byte, 4 of the 5 bytes.
    Run("buffer_write", {Real(0), Real(BufferCode::String), *text});
    Held name("saved.bin");
    EXPECT_EQ(CallReal("buffer_save", {Real(0), *name}), 0);
    // The save covers the whole block and not just the written part, so the file has two zero
    // bytes. The explicit length keeps them in the expected string, which would otherwise end at
    // the first zero.
    EXPECT_EQ(ReadFile(save / "saved.bin"), std::string("hey\0\0", 5));
    // Loading makes a new buffer and answers its index. Its position starts at 0, so it can be
    // read at once.
    EXPECT_EQ(CallReal("buffer_load", {*name}), 1);
    EXPECT_EQ(CallReal("buffer_get_size", {Real(1)}), 5);
    EXPECT_EQ(CallText("buffer_read", {Real(1), Real(BufferCode::String)}), "hey");

    Held missing("missing.bin");
    EXPECT_EQ(CallReal("buffer_load", {*missing}), -1);
    EXPECT_EQ(Reported(), "Cannot load buffer file");
    EXPECT_EQ(Buffer_Get(2), nullptr) << "no buffer is left behind";

    // The range of 3 bytes leaves out the zero byte, so just the letters are encoded.
    const std::string encoded = CallText("buffer_base64_encode", {Real(0), Real(0), Real(3)});
    EXPECT_EQ(encoded, "aGV5");
    Held encodedText(encoded.c_str());
    // Index 2 is still free because the failed load gave its buffer back. The new buffer is
    // exactly as long as the 3 decoded bytes.
    EXPECT_EQ(CallReal("buffer_base64_decode", {*encodedText}), 2);
    EXPECT_EQ(CallReal("buffer_get_size", {Real(2)}), 3);
    // A string without text decodes nothing (any other kind is an argument error, which ends the
    // game before the decoder runs).
    Held noText;
    ScriptValue_InitString(*noText, nullptr);
    EXPECT_EQ(CallReal("buffer_base64_decode", {*noText}), -1);
    EXPECT_EQ(Reported(), "Cannot load buffer file");
    // Decodes into an existing buffer from offset 2, so the size becomes 2 + 3 = 5.
    Run("buffer_base64_decode_ext", {Real(2), *encodedText, Real(2)});
    EXPECT_EQ(CallReal("buffer_get_size", {Real(2)}), 5) << "a grow buffer grows to take the bytes";
    // Bytes 2 to 4 here and bytes 0 to 2 of the first buffer are both the letters of hey, so equal
    // digests prove the decoded bytes landed at the offset.
    EXPECT_EQ(CallText("buffer_sha1", {Real(2), Real(2), Real(3)}), CallText("buffer_sha1", {Real(0), Real(0), Real(3)}));
    EXPECT_EQ(CallText("buffer_md5", {Real(2), Real(2), Real(3)}), CallText("buffer_md5", {Real(0), Real(0), Real(3)}));
}

TEST_F(BufferBuiltinsTest, SizeofAndTheTypedWrite)
{
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(BufferCode::F64)}), 8);
    // A string has no fixed width, so its size is given as 0.
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(BufferCode::String)}), 0);
    Create(2);
    // This is a direct C++ call that answers a status. The U16 fills both bytes, so the next write
    // is Full, and a missing index answers -1 with the usual report.
    EXPECT_EQ(buffer_write_typed(0, BufferCode::U16, Real(513)), 0);
    EXPECT_EQ(buffer_write_typed(0, BufferCode::U8, Real(1)), BufferStatus::Full);
    EXPECT_EQ(buffer_write_typed(7, BufferCode::U8, Real(1)), -1);
    EXPECT_EQ(Reported(), "Illegal Buffer Index");
    Held address(Call("buffer_get_address", {Real(0)}));
    ASSERT_TRUE(address->Is(ValueKind::Pointer));
    // The script receives the address of the live block itself, not of a copy.
    EXPECT_EQ(address->pointer, Buffer_Get(0)->Data());
}

}  // namespace
