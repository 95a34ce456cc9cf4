// Vertices of the scripts' own formats on the GL device: streamed through the ring like the
// device's own, or kept in buffers of their own. Every element goes to the attribute location its
// usage and usage index give (VertexAttribute_Location), the same place a shader binds its name to.
#include <algorithm>

#include "graphics/gl/gl_device.h"

namespace {

GLenum PrimitiveMode(int32_t primitive)
{
    static constexpr GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                        GL_TRIANGLE_FAN};
    return kModes[primitive - 1];
}

bool Drawable(int32_t primitive, const DeviceVertexLayout& layout, int32_t count)
{
    return primitive >= 1 && primitive <= 6 && layout.stride > 0 && count > 0;
}

}  // namespace

void GlGraphicsDevice::BindLayout(GLuint buffer, const DeviceVertexLayout& layout)
{
    GS_GL(glBindVertexArray(m_formatLayout));
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    uint32_t used = 0;
    for (int32_t i = 0; i < layout.count; ++i) {
        const VertexElement& element = layout.elements[i];
        if (element.location < 0 || element.location >= kVertexAttributeLocations) continue;
        const GLuint location = GLuint(element.location);
        const void* offset = reinterpret_cast<const void*>(uintptr_t(element.offset));
        switch (element.type) {
        case kVertexColour:
            GS_GL(glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, offset));
            break;
        case kVertexUByte4:
            GS_GL(glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, layout.stride, offset));
            break;
        default:
            GS_GL(glVertexAttribPointer(location, element.type, GL_FLOAT, GL_FALSE, layout.stride, offset));
            break;
        }
        used |= 1u << location;
    }
    for (GLuint location = 0; location < GLuint(kVertexAttributeLocations); ++location) {
        const uint32_t bit = 1u << location;
        if ((used & bit) && !(m_formatLocations & bit)) GS_GL(glEnableVertexAttribArray(location));
        if (!(used & bit) && (m_formatLocations & bit)) GS_GL(glDisableVertexAttribArray(location));
    }
    m_formatLocations = used;
}

void GlGraphicsDevice::DrawLayoutVertices(int32_t primitive, const DeviceVertexLayout& layout, const void* vertices,
                                          int32_t count)
{
    if (!m_initialised || !vertices || !Drawable(primitive, layout, count)) return;
    const int64_t place = Stream(vertices, int64_t(count) * layout.stride, layout.stride);
    if (place < 0) return;
    UseProgramForDraw();
    BindLayout(m_streamBuffer, layout);
    GS_GL(glDrawArrays(PrimitiveMode(primitive), GLint(place / layout.stride), count));
    ++g_GlCalls.draws;
}

uint32_t GlGraphicsDevice::CreateVertexBuffer(const void* bytes, size_t size)
{
    if (!m_initialised || size == 0) return 0;
    GLuint buffer = 0;
    GS_GL(glGenBuffers(1, &buffer));
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), bytes, GL_STATIC_DRAW));
    m_vertexBuffers.push_back(buffer);
    return buffer;
}

void GlGraphicsDevice::ReleaseVertexBuffer(uint32_t buffer)
{
    const auto found = std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer);
    if (found == m_vertexBuffers.end()) return;
    m_vertexBuffers.erase(found);
    GS_GL(glDeleteBuffers(1, &buffer));
}

void GlGraphicsDevice::DrawVertexBuffer(int32_t primitive, const DeviceVertexLayout& layout, uint32_t buffer,
                                        int32_t first, int32_t count)
{
    if (!m_initialised || !Drawable(primitive, layout, count) || first < 0 ||
        std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer) == m_vertexBuffers.end())
        return;
    UseProgramForDraw();
    BindLayout(buffer, layout);
    GS_GL(glDrawArrays(PrimitiveMode(primitive), first, count));
    ++g_GlCalls.draws;
}

void GlGraphicsDevice::FreeVertexBuffers()
{
    if (!m_vertexBuffers.empty()) GS_GL(glDeleteBuffers(GLsizei(m_vertexBuffers.size()), m_vertexBuffers.data()));
    m_vertexBuffers.clear();
}
