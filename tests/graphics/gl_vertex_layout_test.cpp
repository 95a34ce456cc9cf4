// Vertices drawn from buffers in a layout of their own on the GL device: the attribute pointers are
// sent to GL only when the buffer, the layout or the base changes from the previous such draw, or
// after a buffer was deleted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gl/gl_calls.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

using pixel_test::Device;
using pixel_test::RectIs;
using pixel_test::ReadFrame;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

namespace counted {
PFNGLVERTEXATTRIBPOINTERPROC real = nullptr;
int calls = 0;
void Pointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer)
{
    ++calls;
    real(index, size, type, normalized, stride, pointer);
}
}  // namespace counted

// x, y, z and a colour (0xAARRGGBB).
struct Vertex {
    float x, y, z;
    uint32_t colour;
};

VertexElement Element(int32_t offset, int32_t type, VertexUsage usage)
{
    VertexElement e;
    e.offset = offset;
    e.type = type;
    e.location = VertexAttribute_Location(usage, 0);
    return e;
}

// The six vertices of the pixel rectangle [left, right) x [top, bottom) in the default view.
std::vector<Vertex> Rect(float left, float top, float right, float bottom, uint32_t colour)
{
    return {{left, top, 0, colour},     {right, top, 0, colour},     {left, bottom, 0, colour},
            {right, top, 0, colour},    {right, bottom, 0, colour},  {left, bottom, 0, colour}};
}

class GlVertexLayoutTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        counted::real = GlFunctions_Get().glVertexAttribPointer;
        GlFunctions_Get().glVertexAttribPointer = counted::Pointer;
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
    }
    void TearDown() override
    {
        GlFunctions_Get().glVertexAttribPointer = counted::real;
        for (uint32_t buffer : m_buffers) Device().ReleaseVertexBuffer(buffer);
        pixel_test::GlDeviceTest::TearDown();
    }

    uint32_t Buffer(const std::vector<Vertex>& vertices)
    {
        const uint32_t buffer = Device().CreateVertexBuffer(vertices.data(), vertices.size() * sizeof(Vertex), false);
        m_buffers.push_back(buffer);
        return buffer;
    }

    // The attribute pointers one draw sent to GL.
    int Draw(const DeviceVertexLayout& layout, uint32_t buffer, size_t offset)
    {
        counted::calls = 0;
        Device().DrawVertexBuffer(4, layout, buffer, offset, 6);
        return counted::calls;
    }

    const VertexElement m_elements[2] = {Element(0, kVertexFloat3, VertexUsage::Position),
                                         Element(12, kVertexColour, VertexUsage::Colour)};
    const DeviceVertexLayout m_layout{16, m_elements, 2};
    std::vector<uint32_t> m_buffers;
};

TEST_F(GlVertexLayoutTest, AttributePointersAreSentOnlyWhenTheBufferLayoutOrBaseChanges)
{
    std::vector<Vertex> first = Rect(2, 2, 10, 8, kRed);
    const std::vector<Vertex> more = Rect(12, 2, 20, 8, kGreen);
    first.insert(first.end(), more.begin(), more.end());
    const uint32_t both = Buffer(first);
    const uint32_t other = Buffer(Rect(22, 2, 30, 8, kBlue));
    // The same vertices read through elements at other offsets: a vertex of 20 bytes whose colour
    // lies after four bytes of nothing.
    std::vector<uint8_t> padded;
    for (const Vertex& v : Rect(32, 2, 40, 8, kRed)) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
        padded.insert(padded.end(), bytes, bytes + 12);
        padded.insert(padded.end(), 4, 0);
        padded.insert(padded.end(), bytes + 12, bytes + 16);
    }
    const uint32_t paddedBuffer = Device().CreateVertexBuffer(padded.data(), padded.size(), false);
    m_buffers.push_back(paddedBuffer);
    // Vertices 8 bytes into their buffer (drawn from a base that is not a whole vertex), then 8
    // bytes of nothing and vertices at byte 112, which is a whole vertex (drawn from base 0).
    std::vector<uint8_t> shifted;
    for (const std::vector<Vertex>& rect : {Rect(42, 2, 50, 8, kBlue), Rect(42, 10, 50, 16, kGreen)}) {
        shifted.insert(shifted.end(), 8, 0);
        for (const Vertex& v : rect) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
            shifted.insert(shifted.end(), bytes, bytes + sizeof(Vertex));
        }
    }
    const uint32_t shiftedBuffer = Device().CreateVertexBuffer(shifted.data(), shifted.size(), false);
    m_buffers.push_back(shiftedBuffer);
    const VertexElement paddedElements[2] = {Element(0, kVertexFloat3, VertexUsage::Position),
                                             Element(16, kVertexColour, VertexUsage::Colour)};
    const DeviceVertexLayout paddedLayout{20, paddedElements, 2};

    struct Case {
        const char* what;
        const DeviceVertexLayout* layout;
        uint32_t buffer;
        size_t offset;
        int pointers;
    };
    const Case cases[] = {
        {"the first draw", &m_layout, both, 0, 2},
        {"the same buffer, layout and base", &m_layout, both, 0, 0},
        {"the next vertices of the same buffer, by vertex index", &m_layout, both, 6 * sizeof(Vertex), 0},
        {"another buffer", &m_layout, other, 0, 2},
        {"another buffer again", &m_layout, other, 0, 0},
        {"a layout with other offsets and stride", &paddedLayout, paddedBuffer, 0, 2},
        {"back to the first buffer and layout", &m_layout, both, 0, 2},
        {"a base that is not on a whole vertex", &m_layout, shiftedBuffer, 8, 2},
        {"the same base again", &m_layout, shiftedBuffer, 8, 0},
        {"the same buffer and layout from base 0", &m_layout, shiftedBuffer, 112, 2},
        {"the first buffer and layout after it", &m_layout, both, 0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(*c.layout, c.buffer, c.offset), c.pointers) << c.what;

    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 2, 2, 10, 8, kRed));
    EXPECT_TRUE(RectIs(frame, 12, 2, 20, 8, kGreen));
    EXPECT_TRUE(RectIs(frame, 22, 2, 30, 8, kBlue));
    EXPECT_TRUE(RectIs(frame, 32, 2, 40, 8, kRed));
    EXPECT_TRUE(RectIs(frame, 42, 2, 50, 8, kBlue));
    EXPECT_TRUE(RectIs(frame, 42, 10, 50, 16, kGreen));
}

// GL may hand a deleted buffer's name to the next buffer made, while a vertex array that is not
// bound keeps the deleted buffer: after any deletion the pointers are sent again. (This GL gives
// new names, so the reuse itself cannot be staged here.)
TEST_F(GlVertexLayoutTest, AfterABufferIsDeletedThePointersAreSentAgain)
{
    const uint32_t kept = Buffer(Rect(2, 2, 10, 8, kGreen));
    const uint32_t deleted = Device().CreateVertexBuffer(Rect(12, 2, 20, 8, kRed).data(), 6 * sizeof(Vertex), false);
    EXPECT_EQ(Draw(m_layout, kept, 0), 2);
    EXPECT_EQ(Draw(m_layout, kept, 0), 0);
    Device().ReleaseVertexBuffer(deleted);
    EXPECT_EQ(Draw(m_layout, kept, 0), 2);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 2, 2, 10, 8, kGreen));
    EXPECT_TRUE(RectIs(frame, 12, 2, 20, 8, kBlack));
}

}  // namespace
