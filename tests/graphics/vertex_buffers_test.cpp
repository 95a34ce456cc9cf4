// Vertex formats and buffers: element offsets, bits, usage indices and shader locations, the element
// limit and reused slots, checked and release-mode writes with the buffer's growth, and buffers drawn
// on the GL device (streamed, split, frozen, with a custom element reaching its shader attribute).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

// Builds a whole format in one call; list order decides each element's offset and bit. The checks
// are EXPECT and not ASSERT because gtest's ASSERT macros need a function that returns void.
int32_t MakeFormat(std::initializer_list<std::pair<int32_t, int32_t>> elements)
{
    EXPECT_EQ(VertexFormat_Begin(), FormatResult::Ok);
    for (const auto& [type, usage] : elements) EXPECT_EQ(VertexFormat_AddElement(type, usage), FormatResult::Ok);
    FormatResult result;
    return VertexFormat_End(result);
}

class VertexFormatTest : public ::testing::Test {
protected:
    // Tests here count on starting with no formats: the first one made must get the bare
    // kVertexFormatIdBit as its id, and a format that another test left open would turn the next
    // VertexFormat_Begin into Busy.
    void SetUp() override { GraphicsPass_Begin(); }
    void TearDown() override { GraphicsPass_Begin(); }
};

TEST_F(VertexFormatTest, PositionColourAndTextureMakeOffsets0_12_16AndSize24)
{
    // Three floats take 12 bytes, the colour 4 and two floats 8, so the elements start at 0, 12
    // and 16 and the vertex ends at 24.
    const int32_t id = MakeFormat({{kVertexFloat3, kUsagePosition}, {kVertexColour, kUsageColour}, {kVertexFloat2, kUsageTexCoord}});
    // An id is the slot number with the id bit added, so slot 0 gives the bit alone and the next
    // slot one more.
    EXPECT_EQ(id, kVertexFormatIdBit);
    const VertexFormat& format = *VertexFormat_Get(id);
    ASSERT_EQ(format.elements.size(), 3u);
    EXPECT_EQ(format.elements[0].offset, 0);
    EXPECT_EQ(format.elements[1].offset, 12);
    EXPECT_EQ(format.elements[2].offset, 16);
    EXPECT_EQ(format.vertexSize, 24);
    // One bit per element in order of adding: 1 + 2 + 4.
    EXPECT_EQ(format.elementMask, 7u);
    EXPECT_EQ(format.elements[2].location, VertexAttribute_Location(VertexUsage::TexCoord, 0));
    EXPECT_EQ(VertexFormat_Get(0), nullptr) << "an id without bit 24";
}

TEST_F(VertexFormatTest, RepeatedUsagesCountUpAndTheThirtyThirdElementIsRefused)
{
    ASSERT_EQ(VertexFormat_Begin(), FormatResult::Ok);
    // The refused Begin must leave the open format alone, since the elements below are still added
    // to it.
    EXPECT_EQ(VertexFormat_Begin(), FormatResult::Busy);
    for (int32_t i = 0; i < kVertexFormatMaxElements; ++i) ASSERT_EQ(VertexFormat_AddElement(kVertexFloat2, kUsageTexCoord), FormatResult::Ok);
    // The usage is a new one, so only the count can be the reason for the refusal.
    EXPECT_EQ(VertexFormat_AddElement(kVertexFloat2, kUsagePosition), FormatResult::TooMany);
    FormatResult result;
    const VertexFormat& format = *VertexFormat_Get(VertexFormat_End(result));
    EXPECT_EQ(format.elements[1].usageIndex, 1);
    EXPECT_EQ(format.elements[1].location, VertexAttribute_Location(VertexUsage::TexCoord, 1));
    // Element 31 takes the top bit of a 32-bit mask, 1 << 31, which leaves no bit for a
    // thirty-third element.
    EXPECT_EQ(format.elements[31].bit, 0x80000000u);
    EXPECT_EQ(format.elementMask, 0xFFFFFFFFu);
    // VertexFormat_End closed the format, so an element needs a new Begin first.
    EXPECT_EQ(VertexFormat_AddElement(kVertexFloat1, kUsagePosition), FormatResult::NotStarted);
    ASSERT_EQ(VertexFormat_Begin(), FormatResult::Ok);
    EXPECT_EQ(VertexFormat_AddElement(7, kUsagePosition), FormatResult::BadType);
    EXPECT_EQ(VertexFormat_AddElement(kVertexFloat1, 15), FormatResult::BadUsage);
}

TEST_F(VertexFormatTest, ADeletedFormatsSlotAndIdAreTakenByTheNextFormat)
{
    const int32_t first = MakeFormat({{kVertexFloat2, kUsagePosition}});
    const int32_t second = MakeFormat({{kVertexFloat3, kUsagePosition}});
    EXPECT_EQ(second, first + 1);
    VertexFormat_Delete(first);
    EXPECT_EQ(VertexFormat_Get(first), nullptr);
    // The new format has nothing in common with the deleted one, yet gets the same id. An id kept
    // after its format was deleted can therefore name a different format later.
    EXPECT_EQ(MakeFormat({{kVertexColour, kUsageColour}}), first);
    VertexFormat_Delete(12345);   // unknown: nothing
}

TEST_F(VertexFormatTest, CheckedWritesFillMatchingElementsInOrderAndGrowTheBufferAVertexAhead)
{
    // The offsets are 0 and 8 for the two texture coordinates and 16 for the position, 24 bytes in
    // all.
    const int32_t format = MakeFormat({{kVertexFloat2, kUsageTexCoord}, {kVertexFloat2, kUsageTexCoord}, {kVertexFloat2, kUsagePosition}});
    VertexBuffer& buffer = *VertexBuffer_Get(VertexBuffer_Create(10));
    // A request for 10 bytes is raised to 256.
    EXPECT_EQ(buffer.data.size(), 256u);
    VertexBuffer_Begin(buffer, format);
    const float a[2] = {1, 2}, b[2] = {3, 4}, p[2] = {5, 6};
    // The position comes last in the format but is written first: it must land at byte 16, which
    // is stored[4] below, whatever was written before it.
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsagePosition, kVertexFloat2, p), VertexWrite::Ok) << "any order";
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, a), VertexWrite::Ok);
    // A refused write must not disturb the vertex under way, which the next write completes.
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageColour, kVertexColour, a), VertexWrite::NotInFormat);
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, b), VertexWrite::Ok);
    // No call ends a vertex: the count goes up once each element of the format has been written.
    EXPECT_EQ(buffer.vertexCount, 1);
    float stored[6];
    std::memcpy(stored, buffer.data.data(), sizeof(stored));
    EXPECT_EQ(stored[0], 1.0f);
    EXPECT_EQ(stored[2], 3.0f) << "the second texture coordinates";
    EXPECT_EQ(stored[4], 5.0f);
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, a), VertexWrite::Ok);
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, a), VertexWrite::Ok);
    // Both texture elements of the second vertex are filled and its position is still missing, so
    // the vertex stays open and a third pair has nowhere to go.
    EXPECT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, a), VertexWrite::AlreadyWritten);

    // 24-byte vertices in a 256-byte buffer: the 11th vertex makes it 256 + 128 + 24 bytes.
    const int32_t wide = MakeFormat({{kVertexFloat3, kUsagePosition}, {kVertexColour, kUsageColour}, {kVertexFloat2, kUsageTexCoord}});
    VertexBuffer& grown = *VertexBuffer_Get(VertexBuffer_Create(10));
    VertexBuffer_Begin(grown, wide);
    const float xyz[3] = {}, uv[2] = {};
    const uint32_t colour = 0xFFFFFFFF;
    for (int32_t vertex = 0; vertex < 11; ++vertex) {
        VertexBuffer_Write(grown, kUsagePosition, kVertexFloat3, xyz);
        VertexBuffer_Write(grown, kUsageColour, kVertexColour, &colour);
        VertexBuffer_Write(grown, kUsageTexCoord, kVertexFloat2, uv);
        // Ten vertices take 240 bytes and fit. The eleventh would end at 264, so the buffer grows
        // during its writes and not already when the tenth is complete.
        EXPECT_EQ(grown.data.size(), vertex < 10 ? 256u : 408u) << "after vertex " << vertex;
    }
    EXPECT_EQ(grown.data.size(), 408u);
    EXPECT_EQ(grown.vertexCount, 11);
}

TEST_F(VertexFormatTest, ReleaseModeWritesNeverLeaveTheBufferWhateverTheScriptWrites)
{
    const int32_t format = MakeFormat({{kVertexFloat1, kUsagePosition}});
    VertexBuffer& buffer = *VertexBuffer_Get(VertexBuffer_Create(0));
    const float four[4] = {1, 2, 3, 4};
    VertexBuffer_WriteUnchecked(buffer, kVertexFloat4, four);
    EXPECT_EQ(buffer.writePosition, 0u) << "not begun: nothing is written";
    VertexBuffer_Begin(buffer, format);
    for (int32_t i = 0; i < 1000; ++i) {
        // Each write stores 16 bytes where the format's vertex has 4, so room must be made for the
        // size written and not for the vertex size: 1000 writes end at 16000.
        VertexBuffer_WriteUnchecked(buffer, kVertexFloat4, four);   // four times what the format holds
        ASSERT_LE(buffer.writePosition, buffer.data.size()) << i;
    }
    EXPECT_EQ(buffer.writePosition, 16000u);
    EXPECT_EQ(buffer.vertexCount, 1000) << "each write counts one element of a one-element format";
    // The flag is set by hand because this fixture sets up no device to freeze the buffer on.
    buffer.frozen = true;
    const uint32_t before = buffer.writePosition;
    VertexBuffer_WriteUnchecked(buffer, kVertexFloat4, four);
    EXPECT_EQ(buffer.writePosition, before) << "a frozen buffer takes nothing";
}

// The colour and the first texture coordinates are declared but not used, so what is drawn can
// come only from in_TextureCoord1.
constexpr const char* kCustomVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
in vec4 in_TextureCoord1;
uniform mat4 cl_Matrices[5];
out vec4 v_custom;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_custom = in_TextureCoord1;
}
)";
constexpr const char* kCustomFragment = R"(#version 330 core
in vec4 v_custom;
out vec4 o_colour;
void main() { o_colour = v_custom; }
)";

class VertexBufferDrawTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        // With blending off, the colours read back are exactly those of the vertices. The base
        // SetUp must run first, as it brings up the device that this state and the clear act on.
        GpuStates().SetRenderState(kRsAlphaBlending, 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        colourFormat = MakeFormat({{kVertexFloat3, kUsagePosition}, {kVertexColour, kUsageColour}});
    }
    // Must match colourFormat byte for byte, 12 bytes of position and 4 of colour, because Buffer
    // hands these structs over as raw bytes.
    struct ColourVertex {
        float x, y, z;
        uint32_t colour;
    };
    // Two triangles over [left, right) x [top, bottom).
    static void AddQuad(std::vector<ColourVertex>& out, float left, float top, float right, float bottom, uint32_t colour)
    {
        for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, top}, {right, bottom}, {left, bottom}})
            out.push_back({x, y, 0.0f, colour});
    }
    int32_t Buffer(const std::vector<ColourVertex>& vertices)
    {
        // The size is in bytes and the last argument in vertices: one quad is 96 bytes and 6
        // vertices.
        return VertexBuffer_CreateWith(reinterpret_cast<const uint8_t*>(vertices.data()),
                                       uint32_t(vertices.size() * sizeof(ColourVertex)), 256, colourFormat,
                                       int32_t(vertices.size()));
    }
    int32_t colourFormat = -1;
};

TEST_F(VertexBufferDrawTest, ASubmittedBufferDrawsItsTrianglesAndCountsTheDraw)
{
    std::vector<ColourVertex> vertices;
    AddQuad(vertices, 4, 4, 12, 12, 0xFFFF0000);
    VertexBuffer& buffer = *VertexBuffer_Get(Buffer(vertices));
    const int64_t draws = Batcher_State().drawsThisFrame;
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    GraphicsFlush();
    EXPECT_EQ(Batcher_State().drawsThisFrame, draws + 1);
    EXPECT_EQ(Batcher_State().trianglesThisFrame, 2);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 4, 4, 12, 12, 0xFFFF0000));
    // The right edge is exclusive, so column 12 still shows the clear.
    EXPECT_TRUE(PixelIs(frame, 12, 4, 0));
}

TEST_F(VertexBufferDrawTest, ASeventyThousandVertexListIsDrawnWholeInBatchSizedPieces)
{
    // All corners lie on one point, so these triangles cover no pixel and only the quad, vertices
    // 69996 to 70001, can be seen. 65535 is divisible by 3, so the cut falls between two triangles
    // and 4467 vertices remain.
    std::vector<ColourVertex> vertices(69996, ColourVertex{0, 0, 0, 0xFFFFFFFF});   // empty triangles
    AddQuad(vertices, 20, 20, 28, 28, 0xFF00FF00);   // the last six vertices, past the first piece
    ASSERT_EQ(vertices.size(), 70002u);
    VertexBuffer& buffer = *VertexBuffer_Get(Buffer(vertices));
    const int64_t draws = Batcher_State().drawsThisFrame;
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    GraphicsFlush();
    EXPECT_EQ(Batcher_State().drawsThisFrame, draws + 1) << "65535 vertices, then the rest in the same batch";
    EXPECT_TRUE(RectIs(ReadFrame(), 20, 20, 28, 28, 0xFF00FF00));
    // A strip that long does not fit one batch and is not drawn.
    GR_D3D_Clear(0, 1.0f, 0, 7);
    // Triangles of a strip share vertices with their neighbours, so it can't be cut like a list.
    // The draw count must stay where the list left it.
    VertexBuffer_Submit(buffer, kBatchTriangleStrip, -1);
    GraphicsFlush();
    EXPECT_EQ(Batcher_State().drawsThisFrame, draws + 1);
}

TEST_F(VertexBufferDrawTest, AFrozenBufferDrawsFromTheDeviceAndIsMadeAgainOnANewDevice)
{
    std::vector<ColourVertex> vertices;
    AddQuad(vertices, 0, 0, 8, 8, 0xFF0000FF);
    VertexBuffer& buffer = *VertexBuffer_Get(Buffer(vertices));
    // The batcher has device buffers of its own, so the frozen one is counted as a difference.
    const size_t batcherBuffers = Device().VertexBufferCount();
    ASSERT_TRUE(VertexBuffer_Freeze(buffer));
    EXPECT_TRUE(buffer.frozen);
    EXPECT_EQ(Device().VertexBufferCount(), batcherBuffers + 1);
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    GraphicsFlush();
    EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 8, 8, 0xFF0000FF));

    // The old device takes its buffers with it. The VertexBuffer itself outlives it, and the same
    // reference must draw the same quad on the new device without another freeze.
    GR_D3D_Quit();
    ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
    ASSERT_TRUE(Device().BeginFrame());
    // The setting made in SetUp belonged to the device that is gone.
    GpuStates().SetRenderState(kRsAlphaBlending, 0);
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    GraphicsFlush();
    EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 8, 8, 0xFF0000FF));
    const size_t withFrozen = Device().VertexBufferCount();
    // The buffer made above is the first of this test, hence id 0. Deleting it must release its
    // device buffer too.
    VertexBuffer_Delete(0);
    EXPECT_EQ(Device().VertexBufferCount(), withFrozen - 1);
}

TEST_F(VertexBufferDrawTest, ACustomElementReachesTheShaderAttributeThatNamesItsUsage)
{
    ShaderRecordFields record;
    record.name = "custom";
    record.sources[kShaderGlslVertex] = kCustomVertex;
    record.sources[kShaderGlslFragment] = kCustomFragment;
    record.attributes = {"in_Position", "in_Colour", "in_TextureCoord", "in_TextureCoord1"};
    Shader_Load({&record});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    // Position, colour, texture coordinates and a custom four-float element of the texture usage.
    const int32_t format = MakeFormat({{kVertexFloat3, kUsagePosition}, {kVertexColour, kUsageColour},
                                       {kVertexFloat2, kUsageTexCoord}, {kVertexFloat4, kUsageTexCoord}});
    VertexBuffer& buffer = *VertexBuffer_Get(VertexBuffer_Create(0));
    VertexBuffer_Begin(buffer, format);
    const uint32_t white = 0xFFFFFFFF;
    // The values tell the sources apart: the custom element gives opaque green, the vertex colour
    // would give white, and the texture coordinates black.
    const float uv[2] = {0, 0}, custom[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (const auto& [x, y] : {std::pair{0.f, 0.f}, {8.f, 0.f}, {0.f, 8.f}, {8.f, 0.f}, {8.f, 8.f}, {0.f, 8.f}}) {
        const float position[3] = {x, y, 0.0f};
        ASSERT_EQ(VertexBuffer_Write(buffer, kUsagePosition, kVertexFloat3, position), VertexWrite::Ok);
        ASSERT_EQ(VertexBuffer_Write(buffer, kUsageColour, kVertexColour, &white), VertexWrite::Ok);
        ASSERT_EQ(VertexBuffer_Write(buffer, kUsageTexCoord, kVertexFloat2, uv), VertexWrite::Ok);
        // The only four-float element of the format is the custom one. This write is the fourth
        // and completes the vertex.
        ASSERT_EQ(VertexBuffer_Write(buffer, 0, kVertexFloat4, custom), VertexWrite::Ok);
    }
    VertexBuffer_End(buffer);
    // The shader must be in place before the buffer is submitted and flushed, or the quad would be
    // drawn by another program.
    Shader_Request(0);
    Shader_Apply();
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    GraphicsFlush();
    EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 8, 8, 0xFF00FF00)) << "the custom element, not the colour or texture";
}

}  // namespace
