// Pictures made again in part. A held screen whose surface changes a little each frame (a few
// squares falling over a still page) puts the whole surface over the window again, through a
// game's shader, for the sake of those few pixels. The surface's key is folded from its last whole
// clear and each draw since, and each draw's bounds are kept beside its key. When the draw over the
// waiting copy is the one that made the window's picture the frame before in all but the surface's
// pixels, the surface was cleared the same, and the draw puts each texel on the pixel of the same
// place through a program that reads nothing but that texel, then only the draws whose keys
// differ from the frame before (or, where the lists' lengths differ, those between their common
// start and end) can have changed a texel, and only those texels' pixels can differ from what the
// picture holds: the copy and the draw are made within the tiles those draws' changed pieces reach
// (both frames', widened by the texel a filter may reach; gl_redrawn_tiles.cpp), or within the
// rectangle around them, and the rest of the picture is left as it is.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gl/gl_changed_tiles.h"
#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

// A texel's neighbours a linear filter may blend into a pixel when the texel lies a hair off its
// centre.
constexpr int32_t kFilterReach = 1;
// How far from a texel's place a vertex may lie and still put the texel on it: far less than a
// texel, and snapped by the rasteriser's sub-pixel grid.
constexpr double kPlaceTolerance = 1.0 / 1024.0;
constexpr int32_t kRepeatAddressing = 1;

bool IsName(const std::string& t) { return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'); }

// The output the vertex text sets to the vertex's texture coordinate (`NAME = in_TextureCoord;`),
// or empty.
std::string TexcoordOutput(const std::vector<std::string>& t)
{
    for (size_t i = 0; i + 3 < t.size(); ++i)
        if (IsName(t[i]) && t[i + 1] == "=" && t[i + 2] == "in_TextureCoord" && t[i + 3] == ";") return t[i];
    return {};
}

}  // namespace

const VertexElement* GlTexcoordElement(const DeviceVertexLayout& layout)
{
    const int32_t location = VertexAttribute_Location(VertexUsage::TexCoord, 0);
    for (int32_t i = 0; i < layout.count; ++i)
        if (layout.elements[i].location == location) return layout.elements[i].type == kVertexFloat2 ? &layout.elements[i] : nullptr;
    return nullptr;
}

bool ProgramSamplesOwnTexel(const char* vertexText, const char* fragmentText)
{
    static const char* const kRefused[] = {
        "gl_FragCoord", "gl_PointCoord", "dFdx", "dFdy", "fwidth", "dFdxFine", "dFdyFine", "dFdxCoarse", "dFdyCoarse",
        "fwidthFine", "fwidthCoarse", "texelFetch", "texelFetchOffset", "textureOffset", "textureLod", "textureLodOffset",
        "textureGrad", "textureGradOffset", "textureProj", "textureProjOffset", "textureProjLod", "textureProjGrad",
        "textureGather", "textureGatherOffset", "textureGatherOffsets", "textureQueryLod", "texture2DLod",
        "texture2DProj", "texture2DProjLod"};
    std::vector<std::string> v, f;
    if (!GlProgramTokens(vertexText, v) || !GlProgramTokens(fragmentText, f)) return false;
    const std::string coordinate = TexcoordOutput(v);
    if (coordinate.empty()) return false;
    size_t uses = 0, samples = 0;
    bool declared = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const std::string& word = f[i];
        // A name and the members read from it are one word ("gl_FragCoord.x").
        const std::string name = word.substr(0, word.find('.'));
        for (const char* refused : kRefused)
            if (name == refused) return false;
        if (word.rfind(coordinate + ".", 0) == 0) return false;
        if (word == coordinate) ++uses;
        if (word == coordinate && i >= 2 && f[i - 2] == "in" && f[i - 1] == "vec2" && i + 1 < f.size() && f[i + 1] == ";")
            declared = true;
        if (word == "texture" || word == "texture2D") {
            if (i + 5 >= f.size() || f[i + 1] != "(" || !IsName(f[i + 2]) || f[i + 3] != "," || f[i + 4] != coordinate ||
                f[i + 5] != ")")
                return false;
            ++samples;
        }
    }
    return declared && uses == samples + 1;
}

PixelBounds GlGraphicsDevice::KeyedVerticesBounds() const
{
    // Only the draws into the surface a picture was made from, or a held surface's, are ever set
    // against each other.
    const bool wanted = (m_targets[0] == m_picture.source && m_picture.shape != 0) || SurfacePartsWanted();
    if (!m_keyedVertices.data || !m_keyedVertices.layout || !wanted) return WholeTargetBounds();
    return LayoutDrawBounds(m_keyedVertices.data, *m_keyedVertices.layout, m_keyedVertices.count);
}

uint32_t GlGraphicsDevice::PictureSource() const
{
    const uint32_t texture = m_boundTextures[0];
    const auto found = texture != 0 ? m_textures.find(texture) : m_textures.end();
    if (found == m_textures.end() || found->second.framebuffer == 0 || found->second.contentKey == 0) return 0;
    return texture;
}

bool GlGraphicsDevice::KeyedVerticesMapTexelsOntoPixels(int32_t width, int32_t height) const
{
    double shift[2] = {0.0, 0.0};
    return VerticesMapTexelsOntoPixels(m_keyedVertices, width, height, shift) && shift[0] == 0.0 && shift[1] == 0.0;
}

bool GlGraphicsDevice::VerticesMapTexelsOntoPixels(const KeyedVertices& k, int32_t width, int32_t height,
                                                   double (&shift)[2]) const
{
    if (!k.data || !k.layout || k.mode == 0 || k.count < 3 || !PlacesVerticesAsDevice()) return false;
    const VertexElement* position = GlPositionElement(*k.layout);
    const VertexElement* texcoord = GlTexcoordElement(*k.layout);
    if (!position || !texcoord || position->type == kVertexFloat4) return false;
    float transform[16];
    UploadTransform(transform);
    const auto* bytes = static_cast<const uint8_t*>(k.data);
    const size_t positionSize = position->type == kVertexFloat2 ? 2 * sizeof(float) : 3 * sizeof(float);
    double firstW = 0.0;
    for (int32_t i = 0; i < k.count; ++i) {
        const uint8_t* vertex = bytes + size_t(i) * size_t(k.layout->stride);
        float p[3] = {0.0f, 0.0f, 0.0f}, uv[2] = {0.0f, 0.0f};
        std::memcpy(p, vertex + position->offset, positionSize);
        std::memcpy(uv, vertex + texcoord->offset, sizeof(uv));
        double clip[4];
        for (int column = 0; column < 4; ++column)
            clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                           double(p[2]) * transform[8 + column] + transform[12 + column];
        // Texture coordinates are interpolated in step with the pixels only where w is the same at
        // every corner.
        if (i == 0) firstW = clip[3];
        if (!(clip[3] > 1e-6) || clip[3] != firstW) return false;
        const double x = m_viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * m_viewport[2];
        const double y = m_viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * m_viewport[3];
        // Where the texel's place lands: the same whole number of pixels away at every vertex (a
        // place turned over lands elsewhere at each).
        const double across = x - double(uv[0]) * double(width), down = y - double(uv[1]) * double(height);
        if (i == 0) {
            shift[0] = std::round(across);
            shift[1] = std::round(down);
        }
        if (std::fabs(across - shift[0]) > kPlaceTolerance || std::fabs(down - shift[1]) > kPlaceTolerance) return false;
    }
    return true;
}

namespace {

// Every pixel a part's draw reaches: its pieces', where they are listed, else its bounds.
void MarkWholePart(const KeyedPart& part, const std::vector<KeyedTriangle>& pieces, ChangedTiles& changed)
{
    if (part.triangles == 0 || part.firstTriangle + part.triangles > pieces.size()) return changed.Mark(part.bounds);
    for (size_t i = 0; i < part.triangles; ++i) changed.Mark(pieces[part.firstTriangle + i].bounds);
}

}  // namespace

void UniteChangedPart(const KeyedPart& now, const std::vector<KeyedTriangle>& nowTriangles, const KeyedPart& before,
                      const std::vector<KeyedTriangle>& beforeTriangles, ChangedTiles& changed)
{
    const bool nowListed = now.triangles > 0 && now.firstTriangle + now.triangles <= nowTriangles.size();
    const bool beforeListed = before.triangles > 0 && before.firstTriangle + before.triangles <= beforeTriangles.size();
    // A pixel that no changed piece reaches, in either list, is drawn by the same pieces in the
    // same order from the same state.
    if (nowListed && beforeListed && now.triangles == before.triangles && now.stateKey == before.stateKey) {
        for (size_t i = 0; i < now.triangles; ++i) {
            const KeyedTriangle& a = nowTriangles[now.firstTriangle + i];
            const KeyedTriangle& b = beforeTriangles[before.firstTriangle + i];
            if (a.key == b.key) continue;
            changed.Mark(a.bounds);
            changed.Mark(b.bounds);
        }
        return;
    }
    MarkWholePart(now, nowTriangles, changed);
    MarkWholePart(before, beforeTriangles, changed);
}

void MarkChangedParts(const std::vector<KeyedPart>& now, const std::vector<KeyedTriangle>& nowTriangles,
                      const std::vector<KeyedPart>& before, const std::vector<KeyedTriangle>& beforeTriangles,
                      ChangedTiles& changed)
{
    const size_t n = now.size(), m = before.size();
    if (n == m) {
        for (size_t i = 0; i < n; ++i)
            if (now[i].key != before[i].key) UniteChangedPart(now[i], nowTriangles, before[i], beforeTriangles, changed);
        return;
    }
    // A pixel that none of the draws between the lists' common start and common end reaches, in
    // either list, is drawn by the same draws in the same order.
    size_t start = 0, end = 0;
    while (start < n && start < m && now[start].key == before[start].key) ++start;
    while (end < n - start && end < m - start && now[n - 1 - end].key == before[m - 1 - end].key) ++end;
    for (size_t i = start; i < n - end; ++i) MarkWholePart(now[i], nowTriangles, changed);
    for (size_t i = start; i < m - end; ++i) MarkWholePart(before[i], beforeTriangles, changed);
}

void UniteBounds(PixelBounds& into, const PixelBounds& b)
{
    if (b.Empty()) return;
    into.left = std::min(into.left, b.left);
    into.top = std::min(into.top, b.top);
    into.right = std::max(into.right, b.right);
    into.bottom = std::max(into.bottom, b.bottom);
}

bool GlGraphicsDevice::PartChangedSincePicture(PixelBounds& part)
{
    part = {};
    m_redrawnRects.clear();
    m_tileQuad.known = false;
    if (m_keepDrawingRepeatedPictures || m_keepRedrawingWholePictures || m_pictureKey == 0 || m_picture.shape != m_nextPicture.shape ||
        m_picture.source != m_nextPicture.source)
        return false;
    if (m_userRecord ? !(m_userRecord->wholePixels && m_userRecord->samplesOwnTexel) : !m_fixed.textured) return false;
    const GlTexture& t = m_textures.find(m_picture.source)->second;
    if (t.keyStart != m_picture.keyStart) return false;
    if (!KeyedVerticesMapTexelsOntoPixels(t.width, t.height)) return false;
    ChangedTiles& changed = m_changedTiles;
    changed.Start(t.width, t.height, kFilterReach);
    MarkChangedParts(t.keyedParts, t.keyedTriangles, m_picture.parts, m_picture.triangles, changed);
    if (changed.Empty()) return true;
    const PixelBounds reach = changed.Bounds();
    // Repeated addressing reads the far side's texels at the borders.
    if (m_samplerValues[0][kSamplerAddressU] == kRepeatAddressing && (reach.left == 0 || reach.right == t.width))
        return false;
    if (m_samplerValues[0][kSamplerAddressV] == kRepeatAddressing && (reach.top == 0 || reach.bottom == t.height))
        return false;
    // Made within the changed tiles when the draw can be made over them as quads, else within the
    // rectangle around them.
    const bool overTiles = KeepTileQuad(t.width, t.height);
    const bool whole = overTiles ? changed.All()
                                 : reach.left == 0 && reach.top == 0 && reach.right == t.width && reach.bottom == t.height;
    if (whole) {
        m_tileQuad.known = false;
        return false;
    }
    part = reach;
    if (overTiles) changed.Rectangles(m_redrawnRects);
    else m_redrawnRects.assign(1, reach);
    return true;
}

PixelBounds GlGraphicsDevice::WithinDrawClip(PixelBounds part) const
{
    if (m_clipped) {
        part.left = std::max(part.left, m_clip[0]);
        part.top = std::max(part.top, m_clip[1]);
        part.right = std::min(part.right, m_clip[0] + m_clip[2]);
        part.bottom = std::min(part.bottom, m_clip[1] + m_clip[3]);
    }
    return part;
}

void GlGraphicsDevice::EndRedrawnPart(bool drawn)
{
    if (m_redrawnPart.Empty()) return;
    m_redrawnPart = {};
    ApplyDrawClip();
    if (!drawn) {
        // The draw was not made: the picture takes the whole copy, as it would have.
        m_pictureKey = 0;
        m_nextPicture.shape = 0;
        if (m_redrawnCopy != 0) {
            m_pendingCopy = m_redrawnCopy;
            MakePendingCopy();
        }
        m_redrawnCopy = 0;
        return;
    }
    m_redrawnCopy = 0;
    ++m_picturesRedrawnInPart;
    for (const PixelBounds& b : m_redrawnRects) m_picturePixelsRedrawn += int64_t(b.right - b.left) * int64_t(b.bottom - b.top);
}

void GlGraphicsDevice::NotePictureMade()
{
    const uint32_t source = m_nextPicture.shape != 0 && m_pictureKey != 0 ? m_nextPicture.source : 0;
    const auto found = source != 0 ? m_textures.find(source) : m_textures.end();
    m_picture.shape = found != m_textures.end() ? m_nextPicture.shape : 0;
    m_nextPicture.shape = 0;
    if (found == m_textures.end()) return;
    m_picture.source = source;
    m_picture.keyStart = found->second.keyStart;
    m_picture.parts.assign(found->second.keyedParts.begin(), found->second.keyedParts.end());
    m_picture.triangles.assign(found->second.keyedTriangles.begin(), found->second.keyedTriangles.end());
}
