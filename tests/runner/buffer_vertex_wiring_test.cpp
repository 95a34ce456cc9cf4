// What the runner's wiring gives the byte buffers' vertex copies: the graphics layer's vertex
// buffers with their format's vertex size, frozen flag and bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "graphics/graphics_pass.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "io/buffer.h"
#include "io/buffer_table.h"
#include "io/buffer_vertex_buffers.h"
#include "io/io_pass.h"
#include "runner/app/game_pass.h"

namespace {

class BufferVertexWiringTest : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT has ended the test early, so the test body releases none of
    // the buffers or formats it makes.
    void TearDown() override
    {
        IoPass_Begin();
        GraphicsPass_Begin();
        GamePass_End();
    }
};

TEST_F(BufferVertexWiringTest, AVertexBufferOfTheGraphicsLayerIsCopiedWithItsFormatsVertexSize)
{
    // Two vertices of a position (two floats) and a colour word: 12 bytes each.
    ASSERT_EQ(VertexFormat_Begin(), FormatResult::Ok);
    ASSERT_EQ(VertexFormat_AddElement(kVertexFloat2, kUsagePosition), FormatResult::Ok);
    ASSERT_EQ(VertexFormat_AddElement(kVertexColour, kUsageColour), FormatResult::Ok);
    // The outcome written here is not checked; looking the format up by its index on the next line
    // shows whether it was made.
    FormatResult result;
    const int32_t format = VertexFormat_End(result);
    ASSERT_NE(VertexFormat_Get(format), nullptr);
    std::vector<uint8_t> bytes(24);
    // Gives 1, 4, 7 up to 70, with no value repeated, so a copy taken from a wrong offset cannot
    // match.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 3 + 1);
    // The capacity of 256 is far above the 24 bytes filled, so a copy sized by capacity fails the
    // size check below.
    const int32_t vertices = VertexBuffer_CreateWith(bytes.data(), 24, 256, format, 2);
    ASSERT_NE(VertexBuffer_Get(vertices), nullptr);

    const int32_t whole = Buffer_CreateFromVertexBuffer(vertices, BufferType::Fixed, 1);
    ASSERT_NE(Buffer_Get(whole), nullptr);
    EXPECT_EQ(Buffer_Get(whole)->Size(), 24) << "two vertices of the format, not the vertex buffer's capacity";
    EXPECT_EQ(std::memcmp(Buffer_Get(whole)->Data(), bytes.data(), 24), 0);
    // One vertex starting at vertex 1: at 12 bytes a vertex that is bytes 12 to 23, the first of
    // them 37.
    const int32_t second = Buffer_CreateFromVertexBufferExt(vertices, BufferType::Fixed, 1, 1, 1);
    ASSERT_NE(Buffer_Get(second), nullptr);
    EXPECT_EQ(std::memcmp(Buffer_Get(second)->Data(), bytes.data() + 12, 12), 0);
    EXPECT_FALSE(Error_Occurred());

    // Set only after both copies have succeeded, so the flag alone accounts for the refusal that
    // follows.
    VertexBuffer_Get(vertices)->frozen = true;
    EXPECT_EQ(Buffer_CreateFromVertexBuffer(vertices, BufferType::Fixed, 1), -1);
    EXPECT_NE(Error_LastText().find("Can't create buffer from frozen vertex buffer."), std::string::npos);
    ErrorVariables_Clear();
    // Only one vertex buffer was made here, so the index after it names none.
    EXPECT_EQ(Buffer_CreateFromVertexBuffer(vertices + 1, BufferType::Fixed, 1), -1);
    EXPECT_NE(Error_LastText().find("Specified vertex buffer doesn't exist."), std::string::npos);
}

}  // namespace
