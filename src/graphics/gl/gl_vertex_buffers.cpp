// Vertices of the scripts' own formats on the GL device: streamed through the ring like the
// device's own, or kept in buffers of their own. Every element goes to the attribute location its
// usage and usage index give (VertexAttribute_Location), the same place a shader binds its name to.
#include <algorithm>

#include "graphics/gl/gl_device.h"
#include "graphics/gl/gl_draw_runs.h"

namespace {

// The index is not checked here: callers must pass Drawable first, which keeps primitive within 1
// to 6. Primitive 4 reads kModes[3], GL_TRIANGLES.
GLenum PrimitiveMode(int32_t primitive)
{
    static constexpr GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                        GL_TRIANGLE_FAN};
    return kModes[primitive - 1];
}

// The gate before PrimitiveMode's table lookup and before the divisions and remainders by the
// stride in the draws below. A positive stride keeps those from dividing by zero, and an empty
// draw ends here without touching GL state.
bool Drawable(int32_t primitive, const DeviceVertexLayout& layout, int32_t count)
{
    return primitive >= 1 && primitive <= 6 && layout.stride > 0 && count > 0;
}

// The batcher's own layouts as element lists: x, y, z, colour (16 bytes); with u, v (24 bytes);
// x, y, z, normal, colour, u, v (36 bytes). Made in place: the layouts point into the elements.
struct BatchLayouts {
    VertexElement elements[9];
    DeviceVertexLayout layouts[3];

    BatchLayouts()
    {
        const auto element = [](int32_t offset, int32_t type, VertexUsage usage) {
            VertexElement e;
            e.offset = offset;
            e.type = type;
            // Usage index 0 for all of them: a batch layout holds at most one element of each
            // usage.
            e.location = VertexAttribute_Location(usage, 0);
            return e;
        };
        elements[0] = element(0, kVertexFloat3, VertexUsage::Position);
        elements[1] = element(12, kVertexColour, VertexUsage::Colour);
        elements[2] = element(0, kVertexFloat3, VertexUsage::Position);
        elements[3] = element(12, kVertexColour, VertexUsage::Colour);
        elements[4] = element(16, kVertexFloat2, VertexUsage::TexCoord);
        elements[5] = element(0, kVertexFloat3, VertexUsage::Position);
        elements[6] = element(12, kVertexFloat3, VertexUsage::Normal);
        elements[7] = element(24, kVertexColour, VertexUsage::Colour);
        elements[8] = element(28, kVertexFloat2, VertexUsage::TexCoord);
        // Each layout is its stride, its first element and its element count, so the nine elements
        // split into 0 to 1, 2 to 4 and 5 to 8. The last stride adds up as 12 + 12 + 4 + 8 = 36. A
        // new layout has to keep these slices and the array's size in step.
        layouts[0] = {16, &elements[0], 2};
        layouts[1] = {24, &elements[2], 3};
        layouts[2] = {36, &elements[5], 4};
    }
};

}  // namespace

// Strides are unique among the layouts, so the vertex size alone picks one; any other size gives
// null, which callers must check.
const DeviceVertexLayout* GlBatchLayout(int32_t vertexSize)
{
    // Static, so the pointer handed out, and the element pointers inside the layout, stay valid
    // for later calls.
    static const BatchLayouts batch;
    for (const DeviceVertexLayout& layout : batch.layouts)
        if (layout.stride == vertexSize) return &layout;
    return nullptr;
}

// Compares the elements by value and not by the layout's address, since a caller may fill the same
// layout object with other elements between draws. True means the vertex array already holds
// exactly these pointers.
bool GlGraphicsDevice::FormatBinding::Same(GLuint otherBuffer, const DeviceVertexLayout& layout, size_t otherBase) const
{
    if (!valid || buffer != otherBuffer || base != otherBase || stride != layout.stride || count != layout.count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const VertexElement& e = layout.elements[i];
        if (elements[i].offset != e.offset || elements[i].type != e.type || elements[i].location != e.location)
            return false;
    }
    return true;
}

void GlGraphicsDevice::FormatBinding::Keep(GLuint newBuffer, const DeviceVertexLayout& layout, size_t newBase)
{
    // A layout longer than what is kept is sent again at every draw.
    valid = layout.count <= kKeptElements;
    // Leaving here with valid false makes the next Same fail, and also keeps the loop below from
    // writing past the kept elements.
    if (!valid) return;
    buffer = newBuffer;
    base = newBase;
    stride = layout.stride;
    count = layout.count;
    for (int32_t i = 0; i < count; ++i)
        elements[i] = {layout.elements[i].offset, layout.elements[i].type, layout.elements[i].location};
}

// Points the scripts' vertex array at the buffer, starting base bytes in. m_formatBinding and
// m_formatLocations mirror what that vertex array holds, so code that changes its pointers or
// enabled locations elsewhere must update or invalidate them too.
void GlGraphicsDevice::BindLayout(GLuint buffer, const DeviceVertexLayout& layout, size_t base)
{
    // Bound even when the pointers are unchanged, because the draw that follows reads its
    // attributes from whichever vertex array is bound.
    GS_GL(glBindVertexArray(m_formatLayout));
    if (m_formatBinding.Same(buffer, layout, base)) return;
    m_formatBinding.Keep(buffer, layout, base);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this has to come before the loop.
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    uint32_t used = 0;
    for (int32_t i = 0; i < layout.count; ++i) {
        const VertexElement& element = layout.elements[i];
        // An element without a usable location is left out and the rest still bind. The check also
        // bounds the shift that sets its bit in used.
        if (element.location < 0 || element.location >= kVertexAttributeLocations) continue;
        const GLuint location = GLuint(element.location);
        const void* offset = reinterpret_cast<const void*>(uintptr_t(base + size_t(element.offset)));
        switch (element.type) {
        case kVertexColour:
            // GL takes GL_BGRA only with normalised values: a byte of 255 reaches the shader as
            // 1.0, with blue first in memory.
            GS_GL(glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, offset));
            break;
        case kVertexUByte4:
            // Not normalised: a byte of 255 reaches the shader as 255.0.
            GS_GL(glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, layout.stride, offset));
            break;
        default:
            // The type doubles as the component count, so the float types must keep the values 1
            // to 4.
            GS_GL(glVertexAttribPointer(location, element.type, GL_FLOAT, GL_FALSE, layout.stride, offset));
            break;
        }
        used |= 1u << location;
    }
    // Only the locations that differ from the last layout are switched. With used at binary 0111
    // and m_formatLocations at 1011, location 2 is enabled and location 3 disabled. One left
    // enabled would go on reading through an old layout's pointer.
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
    MakeHeldDrawsForDraw();
    NoteDrawOpacity([&] { return VerticesOpaque(vertices, layout, count); });
    ForgetTargetKeys();
    // Widened before multiplying, so a large count times the stride does not overflow 32 bits. The
    // stride goes along because the draw below names its first vertex by whole strides.
    const int64_t place = Stream(vertices, int64_t(count) * layout.stride, layout.stride);
    if (place < 0) return;
    BeforeBackBufferDraw();
    if (BackBufferDrawsMultisampled()) PrepareBackBufferDraw(LayoutDrawBounds(vertices, layout, count), false);
    if (!UseProgramForDraw()) return;
    BindLayout(m_streamBuffer, layout, 0);
    // The pointers stay at base 0 and the place becomes a first vertex: byte 4800 with a stride of
    // 24 starts at vertex 200. This lets BindLayout return early from one streamed draw to the
    // next of the same layout.
    GlDrawArraysInRuns(PrimitiveMode(primitive), GLint(place / layout.stride), count);
    ++GlCalls().draws;
}

// Answers 0 when nothing is made, which OwnsVertexBuffer never accepts. Null bytes give a store of
// the asked size with undefined contents, to be filled through LockVertexBuffer.
uint32_t GlGraphicsDevice::CreateVertexBuffer(const void* bytes, size_t size, bool dynamic)
{
    if (!m_initialised || size == 0) return 0;
    GLuint buffer = 0;
    GS_GL(glGenBuffers(1, &buffer));
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), bytes, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
    m_vertexBuffers.push_back(buffer);
    return buffer;
}

bool GlGraphicsDevice::OwnsVertexBuffer(uint32_t buffer) const
{
    return buffer != 0 && std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer) != m_vertexBuffers.end();
}

void GlGraphicsDevice::ReleaseVertexBuffer(uint32_t buffer)
{
    const auto found = std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer);
    if (found == m_vertexBuffers.end()) return;
    // Held draws may still read this buffer, so they are made while it exists.
    MakeHeldDraws();
    m_vertexBuffers.erase(found);
    // GL may give the deleted name to the next buffer created. Same would then match on the name
    // and leave pointers that refer to the old store.
    m_formatBinding.valid = false;
    GS_GL(glDeleteBuffers(1, &buffer));
}

// Maps a range for writing only, and answers null when the range or the buffer is refused or GL
// cannot map it. Each successful lock needs UnlockVertexBuffer before the buffer is drawn from.
void* GlGraphicsDevice::LockVertexBuffer(uint32_t buffer, size_t offset, size_t size, VertexBufferLock lock)
{
    if (!m_initialised || size == 0 || !OwnsVertexBuffer(buffer)) return nullptr;
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GLint64 capacity = 0;
    GS_GL(glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity));
    // Subtracting instead of adding offset and size avoids wrapping round. With a capacity of 100,
    // offset 60 and size 50 fail because 50 is more than the 40 left.
    if (offset > size_t(capacity) || size > size_t(capacity) - offset) return nullptr;
    // Making held draws binds the buffers they read.
    if (HeldDrawsBeforeLock(buffer, offset, size, lock == VertexBufferLock::Discard))
        GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GLbitfield access = GL_MAP_WRITE_BIT;
    // Invalidates the whole buffer, not just the locked range: bytes outside it are undefined
    // afterwards as well.
    if (lock == VertexBufferLock::Discard) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    // GL does not wait for earlier draws here, so the caller must not write over vertices those
    // draws still read.
    if (lock == VertexBufferLock::NoOverwrite) access |= GL_MAP_UNSYNCHRONIZED_BIT;
    void* bytes = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), access);
    ++GlCalls().calls;
    GlCalls_Check("glMapBufferRange", __FILE__, __LINE__);
    return bytes;
}

// False means the contents were lost and must be written again. An unknown buffer or one that is
// not mapped answers true, as nothing was lost.
bool GlGraphicsDevice::UnlockVertexBuffer(uint32_t buffer)
{
    if (!m_initialised || !OwnsVertexBuffer(buffer)) return true;
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GLint mapped = GL_FALSE;
    GS_GL(glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &mapped));
    // Unmapping a buffer that is not mapped is a GL error, hence the question first.
    if (!mapped) return true;
    // GL answers false when the buffer's store was corrupted while it was mapped.
    GLboolean kept = GL_FALSE;
    GS_GL(kept = glUnmapBuffer(GL_ARRAY_BUFFER));
    return kept == GL_TRUE;
}

void GlGraphicsDevice::DrawVertexBuffer(int32_t primitive, const DeviceVertexLayout& layout, uint32_t buffer,
                                        size_t offset, int32_t count)
{
    if (!m_initialised || !Drawable(primitive, layout, count) || !OwnsVertexBuffer(buffer)) return;
    // From here to HoldSurfaceDraw, each step that answers true ends the call, and no later step
    // sees the draw.
    if (CoverOrHoldBufferDraw(primitive, layout, buffer, offset, count)) return;
    if (LeaveOutUnchangingBufferDraw(buffer, offset, layout, count)) return;
    NoteDrawOpacity([&] { return VerticesMarkedOpaque(layout); });
    if (ClearInsteadOfBufferDraw(PrimitiveMode(primitive), buffer, offset, layout, count)) return;
    MakeHeldDrawsBeforeDraw();
    uint64_t pictureKey = 0;
    const auto drawKey = [&](uint32_t contentLeftOut) {
        return BufferDrawKey(PrimitiveMode(primitive), buffer, offset, layout, count, nullptr, 0, contentLeftOut);
    };
    if (KeyDrawOrLeaveOut(drawKey, count, pictureKey)) return;
    if (HoldSurfaceDraw(PrimitiveMode(primitive), layout, nullptr, 0, false)) return;
    // The vertices are read back for their bounds when the samples need them, or when the draw may
    // leave the waiting copy out.
    const bool multisampled = BackBufferDrawsMultisampled();
    const bool mayCoverCopy = m_pendingCopy != 0 && PendingCopyMayGoUnderDraw(VerticesMarkedOpaque(layout));
    bool wholePixels = false;
    PixelBounds bounds;
    if (multisampled || mayCoverCopy)
        bounds = BufferDrawBounds(buffer, offset, layout, count, wholePixels, PrimitiveMode(primitive));
    // The order of the tests matters: wholePixels is only set by BufferDrawBounds, so the vertices
    // read back are looked at only after that call has run for this draw. LeavePendingCopyOut
    // comes last, once the draw is known to cover the back buffer.
    const uint32_t leftOut =
        mayCoverCopy && wholePixels &&
                DrawCoversBackBuffer(m_multisample.readBack.data(), layout.stride, GlPositionElement(layout)->offset, count)
            ? LeavePendingCopyOut()
            : 0;
    if (multisampled && !wholePixels) DropRedrawnPart();
    BeforeBackBufferDraw();
    const bool intoPicture = multisampled && PrepareBackBufferDraw(bounds, wholePixels);
    const bool drawn = UseProgramForDraw();
    if (drawn) {
        // Vertices on a whole vertex from the buffer's start are drawn from there, so the layout's
        // pointers stay the same from draw to draw (the driver keeps one fetch for them).
        const size_t stride = size_t(layout.stride);
        const bool unblended = MarkedOpaqueDrawWithoutBlending(layout);
        const bool nearest = SampleTexelCentresNearest(PrimitiveMode(primitive), buffer, offset, layout, count);
        const bool fromStart = offset % stride == 0;
        // With a stride of 24, offset 4800 binds at base 0 and starts at vertex 200, while offset
        // 50 binds at base 50 and starts at vertex 0.
        BindLayout(buffer, layout, fromStart ? 0 : offset);
        DrawWithinRedrawnPart(
            [&] { GlDrawArraysInRuns(PrimitiveMode(primitive), fromStart ? GLint(offset / stride) : 0, count); });
        BlendBackAfterOpaqueDraw(unblended);
        if (nearest) FilterStageZeroAgain();
        ++GlCalls().draws;
    } else {
        // Without a program nothing was drawn over the copy that was left out, so it is made after
        // all, and the key is zeroed because the picture does not hold this draw.
        MakeCopyLeftOut(leftOut);
        ForgetTargetKeys();
        pictureKey = 0;
    }
    EndRedrawnPart(drawn);
    if (intoPicture) AfterPictureDraw();
    KeepPictureKey(pictureKey);
}

void GlGraphicsDevice::DrawBatchBuffer(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset,
                                       int32_t count)
{
    const DeviceVertexLayout* layout = GlBatchLayout(vertexSize);
    if (layout) DrawVertexBuffer(primitive, *layout, buffer, offset, count);
}

// Draws many runs of one buffer with a single layout binding where it can, and otherwise hands
// them to the base class.
void GlGraphicsDevice::DrawBatchBufferRuns(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset,
                                           const DeviceDrawRun* runs, int32_t count)
{
    const DeviceVertexLayout* layout = GlBatchLayout(vertexSize);
    if (!m_initialised || !layout || count < 1 || !OwnsVertexBuffer(buffer)) return;
    MakeCoveredDraw();
    const size_t stride = size_t(layout->stride);
    // The picture's multisampled tiles are prepared for the bounds of each draw; a run that is no
    // draw is left out by the draws one by one.
    const bool allDrawable = std::all_of(runs, runs + count, [&](const DeviceDrawRun& run) {
        return Drawable(primitive, *layout, run.count);
    });
    // The runs below count from one base vertex, so an offset inside a vertex, such as 50 with a
    // stride of 24, cannot take this path.
    if (count == 1 || !allDrawable || BackBufferDrawsMultisampled() || offset % stride != 0)
        return GraphicsDevice::DrawBatchBufferRuns(primitive, vertexSize, buffer, offset, runs, count);
    NoteDrawOpacity([&] { return VerticesMarkedOpaque(*layout); });
    int32_t vertices = 0;
    for (int32_t i = 0; i < count; ++i) vertices += runs[i].count;
    if (m_targets[0] != 0 && TargetKeyed()) {
        // Emptied before BufferDrawKey, so that the bounds taken after it belong to this draw
        // alone. They are asked for only when the key is not 0.
        m_keyedVertices = {};
        const uint64_t key = BufferDrawKey(PrimitiveMode(primitive), buffer, offset, *layout, 0, runs, count);
        KeyTargetDraw(key, vertices, key != 0 ? KeyedVerticesBounds() : PixelBounds{});
    } else {
        ForgetTargetKeys();
    }
    if (HoldSurfaceDraw(PrimitiveMode(primitive), *layout, runs, count, false)) return;
    BeforeBackBufferDraw();
    const GLint base = GLint(offset / stride);
    if (HoldRunsDraw(PrimitiveMode(primitive), *layout, buffer, base, runs, count, vertices)) return;
    // These runs could not join the held ones, so the held draws go first to keep the order in
    // which the draws were asked for.
    MakeHeldDrawsForDraw();
    MakeRunsDraw(PrimitiveMode(primitive), *layout, buffer, base, runs, count);
}

// Clearing the list makes a second call harmless, and names still kept by callers fail
// OwnsVertexBuffer from then on.
void GlGraphicsDevice::FreeVertexBuffers()
{
    m_formatBinding.valid = false;
    if (!m_vertexBuffers.empty()) GS_GL(glDeleteBuffers(GLsizei(m_vertexBuffers.size()), m_vertexBuffers.data()));
    m_vertexBuffers.clear();
}
