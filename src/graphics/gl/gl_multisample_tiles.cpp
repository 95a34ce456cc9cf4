// The multisampled back buffer, taken into use tile by tile (see PrepareBackBufferDraw in
// gl_device.h). On a software renderer every pass over a multisampled buffer costs several times a
// single-sampled one: the application surface's copy drawn into a 4-sample 1920 x 1080 window, and
// its resolve, took most of a frame. The samples only change a pixel where something is drawn with
// an edge through it, so the picture stays single-sampled until a draw comes, and then only the
// tiles under the draw are set into the samples.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_changed_tiles.h"
#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

// Lines and points reach half a pixel past their vertices: bounds keep a margin beyond that.
constexpr int32_t kMargin = 2;
// The texture unit the fill reads the picture through, beyond the device's stages.
constexpr GLenum kFillUnit = kSamplerStageCount;

// Takes window pixels to clip space: with a u_size of 1920 across, pixel 960 lands on 0 and pixel
// 1920 on 1. Row 0 goes to -1, where gl_FragCoord.y starts, so the fragment shader reads the same
// row it writes. The #version line is handed to GlProgram_Link apart.
constexpr const char* kFillVertex = R"(
layout(location = 0) in vec2 a_pixel;
uniform vec2 u_size;
void main() { gl_Position = vec4(a_pixel / u_size * 2.0 - 1.0, 0.0, 1.0); }
)";

// texelFetch takes the one texel under the fragment, with no filter or wrap from a sampler. The
// rectangles end on pixel borders, so each fragment covers its whole pixel and its colour goes to
// all of the samples.
constexpr const char* kFillFragment = R"(
uniform sampler2D u_picture;
out vec4 o_colour;
void main() { o_colour = texelFetch(u_picture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

// The range test leans on kVertexFloat2 to kVertexFloat4 being consecutive values. A position of
// another type gives null just as a missing one does, and the bounds functions then fall back to
// the whole target.
const VertexElement* GlPositionElement(const DeviceVertexLayout& layout)
{
    const int32_t location = VertexAttribute_Location(VertexUsage::Position, 0);
    for (int32_t i = 0; i < layout.count; ++i) {
        const VertexElement& e = layout.elements[i];
        if (e.location == location) return e.type >= kVertexFloat2 && e.type <= kVertexFloat4 ? &e : nullptr;
    }
    return nullptr;
}

// Makes the buffer at its first use and returns true at once while it exists. On failure
// frameBuffer stays 0, so the next draw that asks tries again.
bool GlGraphicsDevice::EnsureMultisampleBuffer()
{
    MultisampleTiles& ms = m_multisample;
    ms.usedThisFrame = true;
    if (ms.frameBuffer) return true;
    if (m_samples <= 0 || !m_frameBuffer) return false;
    // The program, vertex array and buffer are tested apart from the samples because
    // ReleaseIdleMultisampleBuffer frees the samples alone. The sampler's unit is part of the
    // program's own state, so setting it once is enough.
    if (!ms.fillProgram) {
        ms.fillProgram = GlProgram_Link("#version 330 core\n", kFillVertex, kFillFragment);
        if (!ms.fillProgram) return false;
        ms.fillSize = glGetUniformLocation(ms.fillProgram, "u_size");
        GS_GL(glUseProgram(ms.fillProgram));
        GS_GL(glUniform1i(glGetUniformLocation(ms.fillProgram, "u_picture"), GLint(kFillUnit)));
        GS_GL(glGenVertexArrays(1, &ms.fillArray));
        GS_GL(glGenBuffers(1, &ms.fillBuffer));
        GS_GL(glBindVertexArray(ms.fillArray));
        GS_GL(glBindBuffer(GL_ARRAY_BUFFER, ms.fillBuffer));
        GS_GL(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr));
        GS_GL(glEnableVertexAttribArray(0));
    }
    LetDriverDropDeletedStorage();
    GLuint frameBuffer = 0, colour = 0;
    GS_GL(glGenRenderbuffers(1, &colour));
    GS_GL(glBindRenderbuffer(GL_RENDERBUFFER, colour));
    GS_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, m_width, m_height));
    GS_GL(glGenFramebuffers(1, &frameBuffer));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer));
    GS_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour));
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The new names reach ms only when the framebuffer is complete, so a failed attempt leaves no
    // half-made buffer behind for later code to find.
    if (!complete) {
        GS_GL(glDeleteFramebuffers(1, &frameBuffer));
        GS_GL(glDeleteRenderbuffers(1, &colour));
    } else {
        ms.frameBuffer = frameBuffer;
        ms.colour = colour;
    }
    // Needed on both paths: the steps above left the new framebuffer bound, or none after its
    // deletion.
    BindTargets();
    return complete;
}

// Drops everything, the fill program too, and resets the names so that EnsureMultisampleBuffer can
// build anew. Samples newer than the picture are lost, so a caller that wants them resolves first.
void GlGraphicsDevice::FreeMultisampleBuffer()
{
    MultisampleTiles& ms = m_multisample;
    if (ms.frameBuffer) GS_GL(glDeleteFramebuffers(1, &ms.frameBuffer));
    if (ms.colour) {
        GS_GL(glDeleteRenderbuffers(1, &ms.colour));
        m_largeStorageDeleted = true;
    }
    if (ms.fillProgram) GS_GL(glDeleteProgram(ms.fillProgram));
    if (ms.fillArray) GS_GL(glDeleteVertexArrays(1, &ms.fillArray));
    if (ms.fillBuffer) GS_GL(glDeleteBuffers(1, &ms.fillBuffer));
    ms.frameBuffer = ms.colour = ms.fillProgram = ms.fillArray = ms.fillBuffer = 0;
    ms.fillSize = -1;
    ms.usedThisFrame = false;
    ms.idleFrames = 0;
    std::fill(ms.held.begin(), ms.held.end(), uint8_t(0));
    ms.heldCount = 0;
    ms.ahead = false;
}

// Meant to run once a frame, since it clears usedThisFrame and counts its own calls as frames. One
// frame that used the buffer sets the count back to 0.
void GlGraphicsDevice::ReleaseIdleMultisampleBuffer()
{
    MultisampleTiles& ms = m_multisample;
    // Depth and stencil beside the samples keep their values from frame to frame: those stay.
    if (!ms.frameBuffer || m_backDepthStencil.buffer) return;
    // A held tile keeps the buffer alive even in a frame without draws, because its samples may be
    // what the picture there is resolved from.
    const bool idle = !ms.usedThisFrame && ms.heldCount == 0;
    ms.usedThisFrame = false;
    ms.idleFrames = idle ? ms.idleFrames + 1 : 0;
    if (ms.idleFrames < MultisampleTiles::kIdleFramesBeforeRelease) return;
    // The fill program stays: it is small, and a game that drew with samples once may again.
    GS_GL(glDeleteFramebuffers(1, &ms.frameBuffer));
    GS_GL(glDeleteRenderbuffers(1, &ms.colour));
    m_largeStorageDeleted = true;
    ms.frameBuffer = ms.colour = 0;
    ms.idleFrames = 0;
    ms.ahead = false;
}

// The viewport widened by the margin and cut to the target: a viewport of 1920 x 1080 on a target
// of that size runs from -2 to 1922 across and is cut back to 0 to 1920.
PixelBounds GlGraphicsDevice::WholeTargetBounds() const
{
    int32_t width = 0, height = 0;
    TargetSize(width, height);
    PixelBounds b{m_viewport[0] - kMargin, m_viewport[1] - kMargin, m_viewport[0] + m_viewport[2] + kMargin,
                  m_viewport[1] + m_viewport[3] + kMargin};
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    b.right = std::min(b.right, width);
    b.bottom = std::min(b.bottom, height);
    return b;
}

// Falls back to the whole target whenever the vertices can't be followed. Bounds that are too
// large cost extra tiles; bounds that are too small would leave drawn pixels outside the prepared
// ones.
PixelBounds GlGraphicsDevice::DrawBounds(const void* vertices, int32_t stride, int32_t positionOffset,
                                         int32_t positionType, int32_t count) const
{
    // A program of the game's places vertices as it likes.
    if (!PlacesVerticesAsDevice() || count < 1 ||
        (positionType != kVertexFloat2 && positionType != kVertexFloat3 && positionType != kVertexFloat4))
        return WholeTargetBounds();
    float transform[16];
    UploadTransform(transform);
    return DrawBoundsThrough(transform, vertices, stride, positionOffset, positionType, count);
}

// For a caller that has its own transform but draws through the current viewport and target.
PixelBounds GlGraphicsDevice::DrawBoundsThrough(const float (&transform)[16], const void* vertices, int32_t stride,
                                                int32_t positionOffset, int32_t positionType, int32_t count) const
{
    return DrawBoundsWithin(WholeTargetBounds(), m_viewport, transform, vertices, stride, positionOffset, positionType,
                            count);
}

// Projects each vertex, keeps the extremes, and turns them into window pixels. It reads no member
// of the device, so it also serves for a viewport or target that is not the current one. The count
// must be at least 1: with none, the extremes stay infinite and the sides come out the wrong way
// round.
PixelBounds GlGraphicsDevice::DrawBoundsWithin(const PixelBounds& whole, const int32_t (&viewport)[4],
                                               const float (&transform)[16], const void* vertices, int32_t stride,
                                               int32_t positionOffset, int32_t positionType, int32_t count)
{
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices) + positionOffset;
    // The w of a four-float position is left unread: the sum below takes it as 1, and z as 0 for a
    // two-float position.
    const size_t size = positionType == kVertexFloat2 ? 2 * sizeof(float) : 3 * sizeof(float);
    for (int32_t i = 0; i < count; ++i) {
        float p[3] = {0.0f, 0.0f, 0.0f};
        std::memcpy(p, bytes + size_t(i) * size_t(stride), size);
        double clip[4];
        for (int column = 0; column < 4; ++column)
            clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                           double(p[2]) * transform[8 + column] + transform[12 + column];
        // A vertex at or behind the eye is clipped into places its projection does not show.
        if (!(clip[3] > 1e-6) || !std::isfinite(clip[0]) || !std::isfinite(clip[1])) return whole;
        const double x = clip[0] / clip[3], y = clip[1] / clip[3];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Normalised to window pixels, each side clamped to the target before it becomes an integer.
    auto windowX = [&](double x) { return viewport[0] + (x + 1.0) * 0.5 * viewport[2]; };
    auto windowY = [&](double y) { return viewport[1] + (y + 1.0) * 0.5 * viewport[3]; };
    auto clamp = [](double v, int32_t low, int32_t high) { return int32_t(std::clamp(v, double(low), double(high))); };
    PixelBounds b;
    // With a viewport 1920 wide at 0, a left of -0.5 is pixel 480 and becomes 478; a right of 0.5
    // is 1440 and becomes 1442.
    b.left = clamp(std::floor(windowX(left)) - kMargin, whole.left, whole.right);
    b.right = clamp(std::ceil(windowX(right)) + kMargin, whole.left, whole.right);
    b.top = clamp(std::floor(windowY(top)) - kMargin, whole.top, whole.bottom);
    b.bottom = clamp(std::ceil(windowY(bottom)) + kMargin, whole.top, whole.bottom);
    return b;
}

// Finds the position in the layout for callers that have the vertices in memory.
PixelBounds GlGraphicsDevice::LayoutDrawBounds(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const
{
    const VertexElement* position = GlPositionElement(layout);
    if (!position) return WholeTargetBounds();
    return DrawBounds(vertices, layout.stride, position->offset, position->type, count);
}

// For vertices that are already in a GL buffer: they are read back so the same bounds can be
// worked out. The buffer is left bound to GL_ARRAY_BUFFER.
PixelBounds GlGraphicsDevice::BufferDrawBounds(GLuint buffer, size_t offset, const DeviceVertexLayout& layout,
                                               int32_t count, bool& wholePixels, GLenum mode)
{
    wholePixels = false;
    const VertexElement* position = GlPositionElement(layout);
    if (!PlacesVerticesAsDevice() || count < 1 || !position) return WholeTargetBounds();
    // The least that must be there, up to the end of the last vertex's position: 6 vertices of
    // stride 24 with three floats at offset 0 need 5 * 24 + 12 = 132 bytes, not 144.
    const size_t read = size_t(count - 1) * size_t(layout.stride) + size_t(position->offset) +
                        (position->type == kVertexFloat2 ? 2 : 3) * sizeof(float);
    GLint64 capacity = 0;
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GS_GL(glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity));
    // The offset is tested first, so the unsigned subtraction after it can't wrap round.
    if (offset > size_t(capacity) || read > size_t(capacity) - offset) return WholeTargetBounds();
    // The whole of each vertex when the buffer holds it, for the whole-pixel test.
    const size_t whole = size_t(count) * size_t(layout.stride);
    const size_t taken = whole <= size_t(capacity) - offset ? whole : read;
    m_multisample.readBack.resize(taken);
    GS_GL(glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(taken), m_multisample.readBack.data()));
    // With the last vertex cut short the test is skipped, because it is given all of the layout's
    // elements and could read past the bytes taken.
    wholePixels = taken == whole && DrawCoversWholePixels(mode, m_multisample.readBack.data(), layout.stride,
                                                          position->offset, position->type, count, layout.elements,
                                                          layout.count);
    return DrawBounds(m_multisample.readBack.data(), layout.stride, position->offset, position->type, count);
}

// Returns true when the draw goes straight into the single-sampled picture; AfterPictureDraw then
// binds the samples again if they hold tiles. False means the samples were bound, or that the
// binding was left as it was.
bool GlGraphicsDevice::PrepareBackBufferDraw(const PixelBounds& bounds, bool wholePixels)
{
    if (!BackBufferDrawsMultisampled() || bounds.Empty()) return false;
    MultisampleTiles& ms = m_multisample;
    const int32_t tile = MultisampleTiles::kTile;
    // First tile touched and one past the last. Were a tile 64 pixels, bounds from 100 to 200
    // would give c0 = 1 and c1 = 4, columns 1 to 3. The division relies on bounds that are not
    // negative.
    const int32_t c0 = bounds.left / tile, c1 = std::min((bounds.right + tile - 1) / tile, ms.columns);
    const int32_t r0 = bounds.top / tile, r1 = std::min((bounds.bottom + tile - 1) / tile, ms.rows);
    auto missing = [&ms](int32_t column, int32_t row) { return ms.held[size_t(row * ms.columns + column)] == 0; };
    if (wholePixels) {
        bool anyHeld = false;
        for (int32_t row = r0; row < r1 && !anyHeld; ++row)
            for (int32_t column = c0; column < c1 && !anyHeld; ++column) anyHeld = !missing(column, row);
        // A draw that covers whole pixels gives each sample of a pixel the same colour, so the
        // picture can take it directly. One held tile under it rules that out, as the samples
        // there may be newer than the picture.
        if (!anyHeld) {
            GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer));
            return true;
        }
    }
    if (!EnsureMultisampleBuffer()) return false;
    // Only tiles not yet held are filled: filling a held one again would put the older picture
    // over what was drawn into its samples.
    TileRectangles(c0, c1, r0, r1, missing, ms.rectangles);
    if (!ms.rectangles.empty()) {
        for (const PixelBounds& r : ms.rectangles)
            for (int32_t row = r.top; row < r.bottom; ++row)
                for (int32_t column = r.left; column < r.right; ++column) {
                    ms.held[size_t(row * ms.columns + column)] = 1;
                    ++ms.heldCount;
                }
        FillTiles(ms.rectangles);
    }
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, ms.frameBuffer));
    // From here the samples are newer than the picture, until ResolveMultisampleTiles copies them
    // back.
    ms.ahead = true;
    return false;
}

// Back to drawing where the back buffer's picture is (the samples, once they hold tiles).
void GlGraphicsDevice::AfterPictureDraw()
{
    if (m_multisample.heldCount > 0) GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_multisample.frameBuffer));
}

// Each pixel of the rectangles (in tiles) gets the picture's colour in every sample, drawn with
// nothing of the device's state between: no blending, tests, culling, write mask or scissor.
void GlGraphicsDevice::FillTiles(const std::vector<PixelBounds>& rectangles)
{
    MultisampleTiles& ms = m_multisample;
    const float tile = float(MultisampleTiles::kTile);
    ms.fillVertices.clear();
    for (const PixelBounds& r : rectangles) {
        const float left = r.left * tile, top = r.top * tile;
        // The last row and column may reach past the buffer: with tiles of 64, row 16 of a
        // 1080-high buffer would end at 1088 and is cut to 1080.
        const float right = std::min(r.right * tile, float(m_width)), bottom = std::min(r.bottom * tile, float(m_height));
        const float corners[12] = {left, top, right, top, left, bottom, right, top, right, bottom, left, bottom};
        ms.fillVertices.insert(ms.fillVertices.end(), std::begin(corners), std::end(corners));
    }
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, ms.frameBuffer));
    GS_GL(glViewport(0, 0, m_width, m_height));
    GS_GL(glDisable(GL_BLEND));
    GS_GL(glDisable(GL_DEPTH_TEST));
    GS_GL(glDisable(GL_STENCIL_TEST));
    GS_GL(glDisable(GL_CULL_FACE));
    GS_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GS_GL(glPolygonMode(GL_FRONT_AND_BACK, GL_FILL));
    GS_GL(glUseProgram(ms.fillProgram));
    GS_GL(glUniform2f(ms.fillSize, float(m_width), float(m_height)));
    GS_GL(glActiveTexture(GL_TEXTURE0 + kFillUnit));
    GS_GL(glBindTexture(GL_TEXTURE_2D, m_colourTexture));
    GS_GL(glActiveTexture(GL_TEXTURE0));
    GS_GL(glBindVertexArray(ms.fillArray));
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, ms.fillBuffer));
    // New storage for each fill, so the driver need not wait for an earlier fill that still reads
    // the old vertices.
    GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ms.fillVertices.size() * sizeof(float)), ms.fillVertices.data(),
                       GL_STREAM_DRAW));
    GS_GL(glDrawArrays(GL_TRIANGLES, 0, GLsizei(ms.fillVertices.size() / 2)));
    // The device's state back as it was sent; the next draw makes its own program and vertex array current.
    GS_GL(glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    // The states were all switched off above, so only those the device has on need a call.
    if (m_states[kRsAlphaBlending]) GS_GL(glEnable(GL_BLEND));
    if (m_states[kRsDepthTest]) GS_GL(glEnable(GL_DEPTH_TEST));
    if (m_states[kRsStencilTest]) GS_GL(glEnable(GL_STENCIL_TEST));
    if (m_states[kRsCullMode] == 2 || m_states[kRsCullMode] == 3) GS_GL(glEnable(GL_CULL_FACE));
    const uint32_t mask = m_states[kRsColourWriteMask];
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes colour and leaves alpha
    // alone.
    GS_GL(glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1));
    const uint32_t fill = m_states[kRsFillMode];
    GS_GL(glPolygonMode(GL_FRONT_AND_BACK, fill == 1 ? GL_POINT : fill == 2 ? GL_LINE : GL_FILL));
}

// Brings the picture up to date and does nothing when it already is. The tiles stay held, so later
// draws go on in the samples without another fill.
void GlGraphicsDevice::ResolveMultisampleTiles()
{
    MultisampleTiles& ms = m_multisample;
    if (!ms.ahead || !ms.frameBuffer) return;
    m_pictureKey = 0;
    auto held = [&ms](int32_t column, int32_t row) { return ms.held[size_t(row * ms.columns + column)] != 0; };
    // Tiles that are not held must stay out of the copy: their samples were not set from the
    // picture and would overwrite good pixels.
    TileRectangles(0, ms.columns, 0, ms.rows, held, ms.rectangles);
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, ms.frameBuffer));
    GS_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frameBuffer));
    // A blit obeys the scissor, which would cut the copy to the draw clip; the clip is put back
    // after the loop.
    GS_GL(glDisable(GL_SCISSOR_TEST));
    const int32_t tile = MultisampleTiles::kTile;
    for (const PixelBounds& r : ms.rectangles) {
        const GLint left = r.left * tile, top = r.top * tile;
        const GLint right = std::min(r.right * tile, m_width), bottom = std::min(r.bottom * tile, m_height);
        GS_GL(glBlitFramebuffer(left, top, right, bottom, left, top, right, bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    }
    if (m_clipped) ApplyDrawClip();
    ms.ahead = false;
    BindTargets();
}

// For a rectangle whose old pixels no longer matter: tiles wholly inside are let go. Returns true
// if a held tile is only partly inside, as its samples still count for the rest.
bool GlGraphicsDevice::ForgetTilesUnder(int32_t x, int32_t y, int32_t width, int32_t height)
{
    MultisampleTiles& ms = m_multisample;
    if (ms.heldCount == 0) return false;
    const int32_t tile = MultisampleTiles::kTile;
    bool reached = false;
    for (int32_t row = 0; row < ms.rows; ++row) {
        for (int32_t column = 0; column < ms.columns; ++column) {
            uint8_t& held = ms.held[size_t(row * ms.columns + column)];
            if (!held) continue;
            const int32_t left = column * tile, top = row * tile;
            const int32_t right = std::min(left + tile, m_width), bottom = std::min(top + tile, m_height);
            // With tiles of 64 and a rectangle from 0 to 100, the tile from 0 to 64 is forgotten
            // and the one from 64 to 128 is reached. Tiles at the far edges were cut to the
            // buffer, so a rectangle of the buffer's size contains them.
            if (left >= x && top >= y && right <= x + width && bottom <= y + height) {
                held = 0;
                --ms.heldCount;
            } else if (left < x + width && x < right && top < y + height && y < bottom) {
                reached = true;
            }
        }
    }
    // With no tile held there is nothing left to resolve.
    if (ms.heldCount == 0) ms.ahead = false;
    return reached;
}
