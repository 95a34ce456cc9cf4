// Pictures a frame makes again. A screen held still draws the same frame after frame: a room drawn
// into a surface, the surface put over the whole window through a game's shader. That last draw
// writes every pixel of the window each frame, and its pixels are those of the frame before.
// Each target keeps a key of what it holds: a clear of all of it starts the key from its colour,
// and each draw into it folds in the draw's key (the state it is drawn under, the keys of the
// textures it samples, its vertices); anything else that writes it leaves the key unknown until
// the next whole clear. A texture written from memory or by a copy gets a key of its own, never
// given before. The window's picture keeps the key of the one draw that may be left out: the first
// into it once the application surface is waiting to be copied there. When that draw's key and the
// surface's are those the picture was last made from, and nothing has written the picture since,
// the copy and the draw are left out: GL would make the same pixels from the same.
#include <algorithm>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/lights.h"

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMixer = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kClearTag = 0x636C656172ull;   // keeps a clear's key apart from a draw's
// Past this many draws or vertices since its last whole clear a target's key is no longer kept:
// reading back and folding the vertices of a level's frame would cost more than the draws it
// could spare. A held screen's surface takes a few dozen draws after its last clear.
constexpr int64_t kMostKeyedDraws = 64;
constexpr int64_t kMostKeyedVertices = 16384;

uint64_t Fold(uint64_t key, uint64_t value)
{
    key ^= value * kGolden;
    key = (key << 27 | key >> 37) * kMixer;
    return key ^ (key >> 31);
}

uint64_t FoldBytes(uint64_t key, const void* bytes, size_t size)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    for (; done + sizeof(uint64_t) <= size; done += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, at + done, sizeof(word));
        key = Fold(key, word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, at + done, size - done);
    return Fold(Fold(key, tail), uint64_t(size));
}

// 0 is kept for "unknown".
uint64_t Known(uint64_t key) { return key == 0 ? 1 : key; }

// What a clear to `colour` through `viewport` makes of the target on `slot`.
uint64_t ClearKey(uint32_t colour, const int32_t (&viewport)[4], int32_t slot)
{
    return Fold(FoldBytes(Fold(kClearTag, colour), viewport, sizeof(viewport)), uint64_t(slot));
}

}  // namespace

uint64_t GlGraphicsDevice::DrawKey(GLenum mode, const void* vertices, int32_t stride, int32_t count,
                                   const DeviceDrawRun* runs, int32_t runCount, uint32_t contentLeftOut) const
{
    if (!vertices || m_states[kRsDepthTest] || m_states[kRsStencilTest]) return 0;
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot)
        if (m_targets[slot]) return 0;
    uint64_t key = FoldBytes(kGolden, m_states, sizeof(m_states));
    for (const Matrix& matrix : m_matrices) key = FoldBytes(key, matrix.m, sizeof(matrix.m));
    key = FoldBytes(key, m_viewport, sizeof(m_viewport));
    key = Fold(key, m_clipped ? 1 : 0);
    if (m_clipped) key = FoldBytes(key, m_clip, sizeof(m_clip));
    const FixedFunctionSettings& f = m_fixed;
    for (const uint64_t value :
         {uint64_t(f.alphaTest), uint64_t(f.alphaFunction), uint64_t(f.alphaReference), uint64_t(f.fog),
          uint64_t(f.fogColour), uint64_t(f.fogTableMode), uint64_t(f.fogVertexMode), uint64_t(f.flatShading),
          uint64_t(f.textured), uint64_t(f.textureModulate), uint64_t(f.lighting), uint64_t(f.untexturedRuns),
          uint64_t(m_verticesMarkedOpaque), uint64_t(m_samples), uint64_t(m_width), uint64_t(m_height),
          uint64_t(m_targets[0]), Lights_Cache().version})
        key = Fold(key, value);
    key = FoldBytes(key, &f.fogStart, sizeof(f.fogStart));
    key = FoldBytes(key, &f.fogEnd, sizeof(f.fogEnd));
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        const uint32_t texture = m_boundTextures[stage];
        key = Fold(key, texture);
        if (texture == 0) continue;
        const auto found = m_textures.find(texture);
        if (found == m_textures.end() || found->second.contentKey == 0) return 0;
        if (texture != contentLeftOut) key = Fold(key, found->second.contentKey);
    }
    key = FoldBytes(key, m_samplerValues, sizeof(m_samplerValues));
    key = Fold(key, m_userProgram);
    if (m_userRecord) key = Fold(Fold(key, m_userRecord->name), m_userRecord->uniformKey);
    key = Fold(Fold(Fold(key, mode), uint64_t(stride)), uint64_t(count));
    if (runs) key = FoldBytes(key, runs, sizeof(DeviceDrawRun) * size_t(runCount));
    m_keyedStateKey = key;
    return Known(FoldBytes(key, vertices, size_t(count) * size_t(stride)));
}

uint64_t GlGraphicsDevice::BufferDrawKey(GLenum mode, GLuint buffer, size_t offset, const DeviceVertexLayout& layout,
                                         int32_t count, const DeviceDrawRun* runs, int32_t runCount,
                                         uint32_t contentLeftOut)
{
    const int32_t stride = layout.stride;
    if (stride < 1 || (layout.count > 0 && !layout.elements)) return 0;
    // A multi-draw's vertices: from its first run's start to its last run's end.
    int32_t first = 0, end = count;
    if (runs) {
        first = runs[0].first;
        end = runs[0].first + runs[0].count;
        for (int32_t i = 1; i < runCount; ++i) {
            first = std::min(first, runs[i].first);
            end = std::max(end, runs[i].first + runs[i].count);
        }
    }
    if (first < 0 || end <= first) return 0;
    const size_t start = offset + size_t(first) * size_t(stride), bytes = size_t(end - first) * size_t(stride);
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GLint mapped = GL_FALSE;
    GLint64 capacity = 0;
    GS_GL(glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &mapped));
    GS_GL(glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity));
    if (mapped || start > size_t(capacity) || bytes > size_t(capacity) - start) return 0;
    m_keyReadBack.resize(bytes);
    GS_GL(glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(start), GLsizeiptr(bytes), m_keyReadBack.data()));
    m_keyedVertices = {m_keyReadBack.data(), &layout, end - first, runs ? GLenum(0) : mode, mode, runs, runs ? runCount : 0, first};
    const uint64_t key = DrawKey(mode, m_keyReadBack.data(), stride, end - first, runs, runCount, contentLeftOut);
    m_keyedStateKey = FoldBytes(m_keyedStateKey, layout.elements, sizeof(VertexElement) * size_t(layout.count));
    return key == 0 ? 0 : Known(FoldBytes(key, layout.elements, sizeof(VertexElement) * size_t(layout.count)));
}

bool GlGraphicsDevice::TargetKeyed() const
{
    if (m_targets[0] == 0) return false;
    const auto found = m_textures.find(m_targets[0]);
    return found != m_textures.end() && found->second.contentKey != 0 && found->second.keyedDraws < kMostKeyedDraws &&
           found->second.keyedVertices < kMostKeyedVertices;
}

void GlGraphicsDevice::KeyTargetDraw(uint64_t drawKey, int32_t count, const PixelBounds& bounds)
{
    const auto found = m_textures.find(m_targets[0]);
    if (found == m_textures.end()) return;
    GlTexture& t = found->second;
    t.keyedVertices += count;
    ++t.keyedDraws;
    t.contentKey = drawKey == 0 || t.contentKey == 0 ? 0 : Known(Fold(t.contentKey, drawKey));
    if (t.contentKey != 0) {
        t.keyedParts.push_back({drawKey, bounds, m_keyedStateKey, t.keyedTriangles.size(), 0});
        if ((m_targets[0] == m_picture.source && m_picture.shape != 0) || SurfacePartsWanted())
            KeyTriangles(t, t.keyedParts.back());
    }
    // Other slots' targets are written too, and no key follows them.
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot) {
        const auto other = m_textures.find(m_targets[slot]);
        if (other != m_textures.end()) other->second.contentKey = 0;
    }
}

void GlGraphicsDevice::ForgetTargetKeys()
{
    if (m_targets[0] == 0) m_pictureKey = 0;
    for (uint32_t target : m_targets) {
        const auto found = target ? m_textures.find(target) : m_textures.end();
        if (found != m_textures.end()) found->second.contentKey = 0;
    }
}

void GlGraphicsDevice::NewContentKey(uint32_t texture)
{
    const auto found = m_textures.find(texture);
    if (found == m_textures.end()) return;
    found->second.contentKey = Known(Fold(Fold(kGolden, ++m_keySerial), texture));
    found->second.keyedVertices = found->second.keyedDraws = 0;
    found->second.keyStart = found->second.contentKey;
    found->second.keyStartedByClear = false;
    found->second.keyedParts.clear();
    found->second.keyedTriangles.clear();
}

void GlGraphicsDevice::KeyClear(uint32_t colour)
{
    if (m_targets[0] == 0) {
        m_pictureKey = 0;
        return;
    }
    const bool whole = ViewportCoversTarget();
    for (int32_t slot = 0; slot < kGlTargetSlots; ++slot) {
        const auto found = m_targets[slot] ? m_textures.find(m_targets[slot]) : m_textures.end();
        if (found == m_textures.end()) continue;
        GlTexture& t = found->second;
        const uint64_t cleared = ClearKey(colour, m_viewport, slot);
        if (whole) {
            t.contentKey = Known(cleared);
            t.keyedVertices = t.keyedDraws = 0;
            t.keyStart = t.contentKey;
            t.keyStartedByClear = true;
            t.keyedParts.clear();
            t.keyedTriangles.clear();
        } else if (t.contentKey != 0 && t.keyedDraws < kMostKeyedDraws) {
            t.contentKey = Known(Fold(t.contentKey, cleared));
            ++t.keyedDraws;
            t.keyedParts.push_back({cleared, WholeTargetBounds(), 0, t.keyedTriangles.size(), 0});
        } else {
            t.contentKey = 0;
        }
    }
}

bool GlGraphicsDevice::ClearLeavesTargetAsIs(uint32_t colour) const
{
    const auto found = m_textures.find(m_targets[0]);
    if (found == m_textures.end() || !ViewportCoversTarget()) return false;
    const GlTexture& t = found->second;
    return t.contentKey != 0 && t.keyStartedByClear && t.keyedDraws == 0 && t.contentKey == t.keyStart &&
           t.contentKey == Known(ClearKey(colour, m_viewport, 0));
}

bool GlGraphicsDevice::PictureKeyWanted() const
{
    if (m_pendingCopy == 0 || m_multisample.heldCount > 0 || m_wholeCopy.destination != 0) return false;
    for (uint32_t target : m_targets)
        if (target != 0) return false;
    const auto copied = m_textures.find(m_pendingCopy);
    return copied != m_textures.end() && copied->second.contentKey != 0;
}

uint64_t GlGraphicsDevice::PictureKeyAfter(uint64_t drawKey) const
{
    if (drawKey == 0 || !PictureKeyWanted()) return 0;
    const uint64_t copied = m_textures.find(m_pendingCopy)->second.contentKey;
    return Known(Fold(Fold(Fold(drawKey, copied), m_pendingCopy), kClearTag));
}

bool GlGraphicsDevice::KeepRepeatedPicture(uint64_t pictureKey)
{
    // The plain path keeps the key too, so that frames made either way in turn can be set side by side.
    if (m_keepDrawingRepeatedPictures || pictureKey == 0 || pictureKey != m_pictureKey) return false;
    m_pendingCopy = 0;
    ++m_repeatedPicturesKept;
    return true;
}

void GlGraphicsDevice::NoteUniform(GLint location, const void* values, size_t bytes)
{
    if (!m_userRecord) return;
    GlUserProgram& record = *m_userRecord;
    const uint64_t key = FoldBytes(Fold(kGolden, uint64_t(uint32_t(location))), values, bytes);
    uint64_t& kept = record.uniformKeys[location];
    record.uniformKey ^= kept ^ key;
    kept = key;
}

void GlGraphicsDevice::KeyTriangles(GlTexture& target, KeyedPart& part)
{
    const KeyedVertices& k = m_keyedVertices;
    const GLenum mode = k.runs ? k.runsMode : k.mode;
    if (!k.data || !k.layout || !PlacesVerticesAsDevice()) return;
    if (mode != GL_TRIANGLES && mode != GL_LINES && mode != GL_LINE_STRIP) return;
    const VertexElement* position = GlPositionElement(*k.layout);
    if (!position) return;
    float transform[16];
    UploadTransform(transform);
    const auto* bytes = static_cast<const uint8_t*>(k.data);
    const int32_t stride = k.layout->stride;
    const size_t before = target.keyedTriangles.size();
    const PixelBounds whole = WholeTargetBounds();
    // A piece of `corners` vertices from `first` on, every `step` vertices up to `end`.
    const auto keyPieces = [&](int32_t first, int32_t end, int32_t corners, int32_t step) {
        for (int32_t i = first; i + corners <= end; i += step) {
            const uint8_t* at = bytes + size_t(i) * size_t(stride);
            target.keyedTriangles.push_back({Known(FoldBytes(kGolden, at, size_t(corners) * size_t(stride))),
                                             DrawBoundsWithin(whole, m_viewport, transform, at, stride, position->offset,
                                                              position->type, corners)});
        }
    };
    const int32_t corners = mode == GL_TRIANGLES ? 3 : 2, step = mode == GL_LINE_STRIP ? 1 : corners;
    if (!k.runs) {
        keyPieces(0, k.count, corners, step);
    } else {
        for (int32_t r = 0; r < k.runCount; ++r) {
            const int32_t first = k.runs[r].first - k.runsFirst;
            if (first < 0 || first + k.runs[r].count > k.count) {
                target.keyedTriangles.resize(before);
                return;
            }
            keyPieces(first, first + k.runs[r].count, corners, step);
        }
    }
    part.triangles = target.keyedTriangles.size() - before;
}
