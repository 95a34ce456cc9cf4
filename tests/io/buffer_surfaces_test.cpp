// Pixels between buffers and surfaces: buffer_get_surface and buffer_set_surface over a surface
// kept in memory by a stand-in for the graphics layer.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/builtin_registry.h"
#include "core/core_pass.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value_test_support.h"
#include "io/buffer.h"
#include "io/buffer_builtins.h"
#include "io/buffer_surfaces.h"
#include "io/buffer_table.h"
#include "io/io_pass.h"

namespace {

// The two surface built-ins run here against MemorySurface, a service with a single 3 x 2 surface,
// number 3. Each test fills a buffer with 0xEE, calls a built-in through Run and then inspects the
// buffer's bytes or the surface's pixels and write count. A buffer that is too small is skipped
// without a message, while a missing buffer or surface is reported. The fixture installs the
// service before each test and takes it away afterwards.
ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

// Surface 3, 3 x 2 pixels.
class MemorySurface final : public BufferSurfaceService {
public:
    // For another surface number it answers false and leaves width and height as they were.
    bool Size(int32_t surface, int32_t& width, int32_t& height) override
    {
        if (surface != 3) return false;
        width = 3;
        height = 2;
        return true;
    }
    // The surface number is ignored, since Size already answers false for any number but 3. The
    // caller gets a copy of the pixels.
    std::vector<uint32_t> ReadPixels(int32_t) override { return pixels; }
    void WritePixels(int32_t, const uint32_t* from) override
    {
        // Reads exactly 6 words, 24 bytes, so the caller must have checked that they lie inside
        // the buffer. The count lets a test tell a skipped write from one that stored the same
        // pixels.
        pixels.assign(from, from + 6);
        ++writes;
    }
    std::vector<uint32_t> pixels = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666};
    int writes = 0;
};

class BufferSurfacesTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        int32_t id = -1;
        // Registration outlives a single test, so the built-ins are registered just when a lookup
        // of the name fails.
        if (!Code_Function_IdFromName("buffer_create", id)) Buffer_RegisterBuiltins();
        IoPass_Begin();
        // The service is held by address and the surface is a member of the fixture, so it must be
        // taken out again before the fixture is destroyed.
        BufferSurfaces.Install(&m_surface);
    }
    void TearDown() override
    {
        // Installing null first means the steps after it can no longer reach the test's surface.
        BufferSurfaces.Install(nullptr);
        IoPass_Begin();
        ValueTest::TearDown();
        CorePass_End();
    }

    // Calls the built-in as the dispatcher does; answers the message it reported, "" for none.
    static std::string Run(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        // Errors of an earlier call are cleared, so the message can only come from this one.
        ErrorVariables_Clear();
        std::vector<ScriptValue> args(arguments);
        ScriptValue result = ScriptValue::MakeUndefined();
        // An unknown name gives a text no test expects, so it is not mistaken for a call without
        // errors.
        if (!value_test::CallBuiltinHandler(name, result, args)) return "not registered";
        return Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : "";
    }

    // Answers the buffer and, through index, its place in the table. The 0xEE filling makes an
    // untouched byte differ from the zeros of a new block and from the pixels.
    static IBuffer& NewBuffer(int32_t size, int32_t& index)
    {
        index = Buffer_Create(size, BufferType::Fixed, 1);
        std::memset(Buffer_Get(index)->Data(), 0xEE, size_t(size));
        return *Buffer_Get(index);
    }

    static uint32_t WordAt(const IBuffer& buffer, int32_t offset)
    {
        uint32_t word = 0;
        // Offsets such as 2 are not aligned for a 32-bit load, so the word is copied out byte by
        // byte.
        std::memcpy(&word, buffer.Data() + offset, 4);
        return word;
    }

    MemorySurface m_surface;
};

TEST_F(BufferSurfacesTest, RowsOfTheSurfaceLandStrideBytesApart)
{
    int32_t index = -1;
    // Offset 2, rows of 12 bytes 4 apart: the last row ends at 2 + 16 + 12 = 30.
    IBuffer& buffer = NewBuffer(30, index);
    // The last two arguments are the offset, 2, and the gap between rows, 4. A row is 3 pixels of
    // 4 bytes, so rows start 12 + 4 = 16 bytes apart.
    EXPECT_EQ(Run("buffer_get_surface", {Real(index), Real(3), Real(0), Real(2), Real(4)}), "");
    const uint32_t expected[2][3] = {{0x11111111, 0x22222222, 0x33333333}, {0x44444444, 0x55555555, 0x66666666}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(WordAt(buffer, 2 + row * 16 + column * 4), expected[row][column]) << row << ", " << column;
    // Row 0 covers bytes 2 to 13 and row 1 starts at 18, so 14 to 17 are the gap.
    EXPECT_EQ(WordAt(buffer, 14), 0xEEEEEEEEu) << "the stride's bytes are left alone";
    EXPECT_EQ(buffer.Data()[0], 0xEE);
}

TEST_F(BufferSurfacesTest, NothingIsCopiedIntoABufferTooSmallForTheLastRow)
{
    int32_t index = -1;
    // One byte less than the 30 needed. The first row would fit, yet not even that is copied, and
    // no message is reported.
    IBuffer& buffer = NewBuffer(29, index);
    EXPECT_EQ(Run("buffer_get_surface", {Real(index), Real(3), Real(0), Real(2), Real(4)}), "");
    for (int32_t i = 0; i < 29; ++i) ASSERT_EQ(buffer.Data()[i], 0xEE) << "byte " << i;
    Run("buffer_get_surface", {Real(index), Real(3), Real(0), Real(-1), Real(0)});
    // With a gap of -40 the second row would start at 12 - 40 = -28, before the block. It is
    // refused like the negative offset above.
    Run("buffer_get_surface", {Real(index), Real(3), Real(0), Real(0), Real(-40)});
    for (int32_t i = 0; i < 29; ++i) ASSERT_EQ(buffer.Data()[i], 0xEE) << "byte " << i;
}

TEST_F(BufferSurfacesTest, TheWholeSurfaceIsWrittenFromTheOffset)
{
    int32_t index = -1;
    // 28 bytes are the offset 4 plus 6 pixels of 4 bytes, so the write just fits.
    IBuffer& buffer = NewBuffer(28, index);
    for (int32_t i = 0; i < 6; ++i) {
        const uint32_t word = 0xA0000000u + uint32_t(i);
        std::memcpy(buffer.Data() + 4 + i * 4, &word, 4);
    }
    // The gap of 100 has no effect here: the pixels are read back to back, and a gap that size
    // would have run past the buffer.
    EXPECT_EQ(Run("buffer_set_surface", {Real(index), Real(3), Real(0), Real(4), Real(100)}), "");
    ASSERT_EQ(m_surface.writes, 1);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(m_surface.pixels[size_t(i)], 0xA0000000u + uint32_t(i));
    // From offset 5 the 24 bytes no longer fit.
    Run("buffer_set_surface", {Real(index), Real(3), Real(0), Real(5), Real(0)});
    EXPECT_EQ(m_surface.writes, 1);
}

// In each call exactly one of the two is missing: surface 4 with a live buffer, or the index after
// the one just created with surface 3. That ties each message to its cause, and no pixels are
// written in any case.
TEST_F(BufferSurfacesTest, AMissingBufferOrSurfaceIsReported)
{
    int32_t index = -1;
    NewBuffer(64, index);
    EXPECT_EQ(Run("buffer_get_surface", {Real(index), Real(4), Real(0), Real(0), Real(0)}),
              "Error in buffer_get_surface(): surface does not exist");
    EXPECT_EQ(Run("buffer_set_surface", {Real(index), Real(4), Real(0), Real(0), Real(0)}),
              "Error in buffer_set_surface(): surface does not exist");
    EXPECT_EQ(Run("buffer_get_surface", {Real(index + 1), Real(3), Real(0), Real(0), Real(0)}),
              "Error in buffer_get_surface(): Illegal Buffer Index");
    EXPECT_EQ(Run("buffer_set_surface", {Real(index + 1), Real(3), Real(0), Real(0), Real(0)}),
              "Error in buffer_set_surface(): Illegal Buffer Index");
    EXPECT_EQ(m_surface.writes, 0);
}

}  // namespace
