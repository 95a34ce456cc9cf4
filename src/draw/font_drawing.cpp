// The glyph drawers of a font: each character's image as a quad through the batcher (texture fonts)
// or its sprite frame through the sprite drawers (sprite fonts).
#include <algorithm>
#include <cmath>

#include "draw/font.h"
#include "draw/sprite_table.h"
#include "graphics/draw_state.h"
#include "graphics/matrix.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// In degrees. Angles closer to zero than this take the upright path in DrawTransformed.
constexpr float kAngleThreshold = 0.001f;
constexpr uint16_t kSpace = 32;

struct Corner {
    float x, y;
};

// Where a texture font's glyph images lie: the texture, the page position and the texel size.
struct GlyphSheet {
    // The defaults suit a font on its own texture: the page position stays 0, so glyph positions
    // count from the texture's corner.
    GRTextureHandle texture = kNoTexture;
    int32_t index = -1;
    float pageX = 0.0f, pageY = 0.0f;
    float texelWidth = 1.0f, texelHeight = 1.0f;
    bool onPage = false;
};

// Finds the texture once per string, before any glyph is looked up. False means there is no device
// texture to draw from, and the callers then draw nothing at all.
bool SheetOf(CFontCL& font, GlyphSheet& sheet)
{
    TexturePageEntry* entry = font.PageEntry();
    sheet.onPage = entry != nullptr;
    sheet.index = entry ? entry->texture : font.texture;
    const TextureTableEntry* table = Texture_Entry(sheet.index);
    if (!table || table->texture == kNoTexture)
        return false;
    sheet.texture = table->texture;
    // The inverse sizes turn texels into 0..1 coordinates by multiplication: texel 64 of a texture
    // 256 wide is 0.25.
    sheet.texelWidth = table->inverseWidth;
    sheet.texelHeight = table->inverseHeight;
    if (entry) {
        sheet.pageX = entry->sourceX;
        sheet.pageY = entry->sourceY;
    }
    return true;
}

// Six vertices of the glyph's image over the four corners (top-left, top-right, bottom-right,
// bottom-left); false when the batcher has no room.
bool AddGlyphQuad(const GlyphSheet& sheet, const FontGlyph& glyph, float edge, const Corner (&corner)[4],
                  uint32_t colour)
{
    auto* v = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, sheet.texture, 24, 6, Batch_ClearOf(colour)));
    if (!v)
        return false;
    // On a page the sampled area grows by the same edge as the quad, so at scale 1 the image is
    // not stretched: with edge 0.5 a glyph 6 wide samples 7 texels onto a quad 7 wide. On an own
    // texture without a page entry the sampled area stays the glyph's exact rectangle.
    const float s = sheet.onPage ? edge : 0.0f;
    const float ul = (sheet.pageX + float(glyph.x) - s) * sheet.texelWidth;
    const float ur = (sheet.pageX + float(glyph.x) + float(glyph.width) + s) * sheet.texelWidth;
    const float vt = (sheet.pageY + float(glyph.y) - s) * sheet.texelHeight;
    const float vb = (sheet.pageY + float(glyph.y) + float(glyph.height) + s) * sheet.texelHeight;
    const float z = Transform_State().depth;
    const float u[4] = {ul, ur, ur, ul}, tv[4] = {vt, vt, vb, vb};
    // Two triangles that share the diagonal from top-left to bottom-right.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k) {
        const int c = kOrder[k];
        v[k] = BatchVertex24{corner[c].x, corner[c].y, z, TextureDraw_CornerColour(colour, c), u[c], tv[c]};
    }
    return true;
}

// The four corner colours of a glyph that spans [t, t + shift] of a string T wide.
void SpanColours(int32_t t, int32_t shift, int32_t total, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                 uint32_t (&out)[4])
{
    // The fractions come from unscaled shifts, since only their ratio to the total matters. In a
    // string of shifts 6 and 10 the second glyph runs from 0.375 to 1. A total of 0 gives 0 at
    // both ends instead of dividing by zero.
    const double from = total != 0 ? double(t) / total : 0.0;
    const double to = total != 0 ? double(t + shift) / total : 0.0;
    // The output goes round the quad from the top-left: c1 to c2 is the gradient along the top, c4
    // to c3 the one along the bottom, so c4 belongs to the left end.
    out[0] = Colour_Lerp(c1, c2, from);
    out[1] = Colour_Lerp(c1, c2, to);
    out[2] = Colour_Lerp(c4, c3, to);
    out[3] = Colour_Lerp(c4, c3, from);
}

}  // namespace

void CFontCL::Draw(float x, float y, const uint16_t* text, uint32_t colour, float alpha)
{
    if (!text || !*text)
        return;
    if (CSprite* frames = IsSpriteFont() ? Sprite_Get(sprite) : nullptr) {
        for (const uint16_t* c = text; *c; ++c) {
            const FontGlyph* glyph = FindGlyph(*c);
            if (!glyph)
                continue;
            // A space only moves the pen. Its frame number may be that of the appended space,
            // which either lies past the last frame or names a frame that no character was given.
            if (*c != kSpace)
                frames->Draw(glyph->width, x + float(glyph->offset) * xScale, y, xScale, yScale, 0.0f, colour, alpha);
            x += float(glyph->shift) * xScale;
        }
        return;
    }
    GlyphSheet sheet;
    if (!SheetOf(*this, sheet))
        return;
    // The colour is the same for the whole string, so it is packed once before the loop.
    const uint32_t device = Colour_PackARGBFloat(colour, alpha);
    const float s = edge;
    for (const uint16_t* c = text; *c; ++c) {
        // The lookup has to come before the quad is made: for a font-file font it puts the image
        // into the cache and sets the glyph's x and y, which are -1 until then.
        const FontGlyph* glyph = FindGlyph(*c);
        if (!glyph)
            continue;
        // The edge is added after scaling, so it stays the same width on screen at each scale.
        const float left = x + float(glyph->offset) * xScale - s;
        const float right = x + float(glyph->offset) * xScale + float(glyph->width) * xScale + s;
        const float top = y - s, bottom = y + float(glyph->height) * yScale + s;
        const Corner corner[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        // Without room for one quad the rest of the string is given up as well.
        if (!AddGlyphQuad(sheet, *glyph, edge, corner, device))
            return;
        x += float(glyph->shift) * xScale;
    }
}

// Walks the string like Draw but queues nothing. It still goes through FindGlyph, so a font-file
// font's glyphs become resident here too. The box is written only when the answer is true.
bool CFontCL::DrawnBounds(float x, float y, const uint16_t* text, float (&box)[4])
{
    if (!text || IsSpriteFont()) return false;
    bool any = false;
    // The corners as Draw makes them.
    const float s = edge;
    for (const uint16_t* c = text; *c; ++c) {
        const FontGlyph* glyph = FindGlyph(*c);
        if (!glyph) continue;
        const float left = x + float(glyph->offset) * xScale - s;
        const float right = x + float(glyph->offset) * xScale + float(glyph->width) * xScale + s;
        const float top = y - s, bottom = y + float(glyph->height) * yScale + s;
        // A negative scale swaps left with right or top with bottom, so each quad is put in order
        // before it is merged.
        const float quad[4] = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
        if (!any) {
            std::copy(quad, quad + 4, box);
        } else {
            box[0] = std::min(box[0], quad[0]);
            box[1] = std::min(box[1], quad[1]);
            box[2] = std::max(box[2], quad[2]);
            box[3] = std::max(box[3], quad[3]);
        }
        any = true;
        x += float(glyph->shift) * xScale;
    }
    return any;
}

void CFontCL::DrawTransformed(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                              uint32_t colour, float alpha)
{
    // Draw reads its scale from the font, so the given scales are lent to it for this one call and
    // put back afterwards. A full turn of 360 is not near zero and takes the rotated path.
    if (std::fabs(angle) < kAngleThreshold) {
        const float keptX = xScale, keptY = yScale;
        xScale = xs;
        yScale = ys;
        Draw(x, y, text, colour, alpha);
        xScale = keptX;
        yScale = keptY;
        return;
    }
    if (!text || !*text)
        return;
    const float theta = angle * kDegreesToRadians;
    // Screen y grows downwards, hence the minus signs on the sine terms: at 90 degrees a shift of
    // 10 at scale 2 moves the pen 20 pixels up, and the text reads from bottom to top.
    const float c = std::cos(theta), n = std::sin(theta);
    CSprite* frames = IsSpriteFont() ? Sprite_Get(sprite) : nullptr;
    GlyphSheet sheet;
    if (!frames && !SheetOf(*this, sheet))
        return;
    const uint32_t device = Colour_PackARGBFloat(colour, alpha);
    const float s = edge;
    for (const uint16_t* ch = text; *ch; ++ch) {
        const FontGlyph* glyph = FindGlyph(*ch);
        if (!glyph)
            continue;
        // The offset is applied along the turned line of text, so the gap before the image keeps
        // its direction relative to the string.
        const float ox = x + float(glyph->offset) * xs * c, oy = y - float(glyph->offset) * xs * n;
        if (frames) {
            if (*ch != kSpace)
                frames->Draw(glyph->width, ox, oy, xs, ys, angle, colour, alpha);
        } else {
            // These are the turned width and height of the image as vectors; the far corner is the
            // origin plus both.
            const float wx = float(glyph->width) * xs * c, wy = -float(glyph->width) * xs * n;
            const float hx = float(glyph->height) * ys * n, hy = float(glyph->height) * ys * c;
            const Corner corner[4] = {{ox - s, oy - s},
                                      {ox + wx - s, oy + wy - s},
                                      {ox + wx + hx + s, oy + wy + hy + s},
                                      {ox + hx + s, oy + hy + s}};
            if (!AddGlyphQuad(sheet, *glyph, edge, corner, device))
                return;
        }
        // The pen moves in both directions, so rounding is not involved and each glyph starts
        // where the former one's shift ended.
        x += float(glyph->shift) * xs * c;
        y -= float(glyph->shift) * xs * n;
    }
}

void CFontCL::DrawColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha)
{
    // An angle of 0 gives cosine 1 and sine 0, so the shared drawer's rotated steps reduce to
    // plain horizontal ones.
    DrawSpanColoured(x, y, text, xScale, yScale, 0.0f, true, c1, c2, c3, c4, alpha);
}

void CFontCL::DrawTransformedColour(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                    uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    DrawSpanColoured(x, y, text, xs, ys, angle, false, c1, c2, c3, c4, alpha);
}

void CFontCL::DrawSpanColoured(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                               bool plainForm, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    if (!text || !*text)
        return;
    const float theta = angle * kDegreesToRadians;
    const float c = std::cos(theta), n = std::sin(theta);
    // The total and the running t below use the same shifts and the same fallback, so the last
    // glyph ends at fraction 1. A character without any glyph adds 0 to both.
    const int32_t total = TextWidth(text);
    CSprite* frames = IsSpriteFont() ? Sprite_Get(sprite) : nullptr;
    TexturePageEntry* entry = PageEntry();
    // The plain form steps a texture font's pen by unscaled offsets and shifts, and draws glyphs on
    // the own texture at their image's size.
    const float pen = plainForm && !frames ? 1.0f : xs;
    // For a font with xScale 2 and a glyph 8 wide with shift 8, the plain form on a page draws 16
    // wide and steps 8; on the own texture it draws 8 wide and steps 8. Sprite fonts scale both.
    const bool unscaled = plainForm && !frames && !entry;
    const float gx = unscaled ? 1.0f : xs, gy = unscaled ? 1.0f : ys;
    int32_t t = 0;
    for (const uint16_t* ch = text; *ch; ++ch) {
        const FontGlyph* glyph = FindGlyph(*ch);
        if (!glyph)
            continue;
        uint32_t colours[4];
        SpanColours(t, glyph->shift, total, c1, c2, c3, c4, colours);
        const float ox = x + float(glyph->offset) * pen * c, oy = y - float(glyph->offset) * pen * n;
        if (frames) {
            // The source is the whole frame, and the angle is passed in degrees here, while the
            // two texture calls below take radians.
            if (*ch != kSpace)
                frames->DrawGeneral(glyph->width, 0.0f, 0.0f, float(frames->width), float(frames->height), ox, oy, gx,
                                    gy, angle, colours[0], colours[1], colours[2], colours[3], alpha);
        } else if (entry) {
            // The glyph's position is passed relative to the page entry, which the call receives
            // as well.
            TexturePage_DrawGeneral(entry, glyph->x, glyph->y, glyph->width, glyph->height, ox, oy, gx, gy, theta,
                                    colours[0], colours[1], colours[2], colours[3], alpha);
        } else {
            Texture_DrawGeneral(texture, glyph->x, glyph->y, glyph->width, glyph->height, ox, oy, gx, gy, theta,
                                colours[0], colours[1], colours[2], colours[3], alpha);
        }
        // Counted without scale, to match the total.
        t += glyph->shift;
        x += float(glyph->shift) * pen * c;
        y -= float(glyph->shift) * pen * n;
    }
}
