/*
 * Turns texture and texture-page draws into coloured, textured vertices for the primitive batcher.
 * A typical drawer looks up the table entry, places four corners around an anchor, works out
 * texture coordinates, packs the colour and writes two triangles. Page drawers also account for an
 * image trimmed of its border: target fields say where it sits in the full frame, source fields
 * where it lies on the texture. Depth, draw alpha and the corner-id switch are shared state read
 * at the time of the call. A false result generally means nothing could be drawn from the
 * arguments, whereas a batcher that gives no room is passed over quietly.
 */
#include "graphics/texture_drawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// Angles in radians below which a quad is placed without turning: about 0.06 degrees here and
// about 0.57 degrees for the general drawers. A turn of 0.005 is therefore applied by
// Texture_DrawExt but ignored by Texture_DrawGeneral.
constexpr float kExtThreshold = 0.001f;
constexpr float kGeneralThreshold = 0.01f;

struct Point {
    float x, y;
};

// Corners top-left, top-right, bottom-right, bottom-left of the local rectangle turned about the anchor.
__attribute__((noinline)) void TurnCorners(float x, float y, float left, float top, float right, float bottom,
                                           float angle, Point (&out)[4])
{
    // Local coordinates are relative to the anchor, which is the fixed point of the turn.
    const Point local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // With y growing downwards, a positive angle turns counter-clockwise: at a quarter turn, c is
    // 0 and s is 1, so local (10, 0) lands at (x, y - 10).
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i)
        out[i] = {x + c * local[i].x + s * local[i].y, y - s * local[i].x + c * local[i].y};
}

// The corners of the local rectangle at the anchor, turned when the angle is not below the threshold
// (inline: most quads are drawn without an angle).
inline void PlaceCorners(float x, float y, float left, float top, float right, float bottom, float angle,
                         float threshold, Point (&out)[4])
{
    // The negated comparison also sends an angle that is not a number to TurnCorners.
    if (!(std::fabs(angle) < threshold)) return TurnCorners(x, y, left, top, right, bottom, angle, out);
    out[0] = {x + left, y + top};
    out[1] = {x + right, y + top};
    out[2] = {x + right, y + bottom};
    out[3] = {x + left, y + bottom};
}

// Stores the corner number in the lowest bits of two colour bytes, bit 1 of the number in bit 16
// and bit 0 in bit 0. Opaque white 0xFFFFFFFF becomes 0xFFFEFFFE for corner 0, 0xFFFEFFFF for 1,
// 0xFFFFFFFE for 2 and stays unchanged for 3. The alpha byte is never touched.
uint32_t WithCornerId(uint32_t colour, int32_t corner)
{
    if (!TextureTable_State().cornerIds) return colour;
    return (colour & ~0x00010001u) | ((corner & 2) ? 0x00010000u : 0u) | ((corner & 1) ? 0x1u : 0u);
}

}  // namespace

uint32_t TextureDraw_CornerColour(uint32_t colour, int32_t corner) { return WithCornerId(colour, corner); }

namespace {

// Alpha x 255 rounded to the nearest byte.
uint32_t RoundedAlpha(float alpha)
{
    // Clamping comes after the scaling, so an alpha of 1.5 gives 255 and a negative one gives 0.
    // With the default rounding mode 0.5 becomes 127.5 and then 128.
    return uint32_t(std::clamp(std::nearbyint(alpha * 255.0f), 0.0f, 255.0f));
}

// The plain drawers take no colour or alpha argument; they use white with the draw state's alpha,
// forced into a byte's range.
uint32_t DrawAlphaWhite() { return Colour_PackARGB(0xFFFFFF, uint32_t(std::clamp(DrawState_Get().alpha, 0, 255))); }

// Room for `count` vertices whose colours ORed together are `colours`.
BatchVertex24* Room(GRTextureHandle texture, int32_t primitive, int32_t count, uint32_t colours)
{
    // The stride of 24 bytes is x, y, z, colour, u and v at four bytes each. The result can be
    // null, and callers check it before writing.
    return static_cast<BatchVertex24*>(Batch_AllocVerts(primitive, texture, 24, count, Batch_ClearOf(colours)));
}

// The depth comes from the transform state at the time of writing, not from the caller.
void Put(BatchVertex24& v, Point p, float u, float tv, uint32_t colour)
{
    v = BatchVertex24{p.x, p.y, Transform_State().depth, colour, u, tv};
}

// Six vertices in the usual order with one colour per corner (top-left, top-right, bottom-right,
// bottom-left); corner ids when `ids`.
void WriteQuad(GRTextureHandle texture, const Point (&corner)[4], float ul, float vt, float ur, float vb,
               const uint32_t (&colour)[4], bool ids)
{
    uint32_t c[4];
    for (int i = 0; i < 4; ++i) c[i] = ids ? WithCornerId(colour[i], i) : colour[i];
    // All four colours go into the OR because the corners can differ, and the batcher is asked
    // once for the whole quad.
    BatchVertex24* v = Room(texture, kBatchTriangles, 6, c[0] | c[1] | c[2] | c[3]);
    if (!v) return;
    const float z = Transform_State().depth;
    v[0] = BatchVertex24{corner[0].x, corner[0].y, z, c[0], ul, vt};
    v[1] = BatchVertex24{corner[1].x, corner[1].y, z, c[1], ur, vt};
    v[2] = BatchVertex24{corner[2].x, corner[2].y, z, c[2], ur, vb};
    // The triangles are 0-1-2 and 2-3-0, sharing the diagonal from top-left to bottom-right.
    // Corner colours blend across that diagonal, so another split would change the look of a quad
    // with differing colours.
    v[3] = v[2];
    v[4] = BatchVertex24{corner[3].x, corner[3].y, z, c[3], ul, vb};
    v[5] = v[0];
}

void WriteQuad(GRTextureHandle texture, const Point (&corner)[4], float ul, float vt, float ur, float vb,
               uint32_t colour, bool ids)
{
    const uint32_t colours[4] = {colour, colour, colour, colour};
    WriteQuad(texture, corner, ul, vt, ur, vb, colours, ids);
}

// A null page entry gives null here, so the page drawers need only one check.
TextureTableEntry* PageTexture(TexturePageEntry* entry) { return entry ? Texture_Entry(entry->texture) : nullptr; }

// Writes into the caller's entry, so the change lasts beyond this draw. An image with a zero
// target size is then drawn at least one unit wide and high before scaling.
void NoZeroTarget(TexturePageEntry& entry)
{
    if (entry.targetWidth == 0) entry.targetWidth = 1;
    if (entry.targetHeight == 0) entry.targetHeight = 1;
}

// The rectangle of the trimmed image that a frame rectangle covers, and the anchor moved past the
// trimmed-away border. False when nothing of it is left.
struct PagePart {
    // The size is in unscaled frame units, while the anchor is already moved by scaled amounts;
    // callers still have to multiply width and height by the scale.
    float x, y, width, height;
    float ul, vt, ur, vb;
};
bool CutPagePart(const TexturePageEntry& e, const TextureTableEntry& t, float left, float top, float width,
                 float height, float x, float y, float xScale, float yScale, float angle, PagePart& out)
{
    const float s = std::sin(angle), c = std::cos(angle);
    // ox and oy are the requested part's offset inside the trimmed image, starting at 0 when the
    // request begins in the border.
    float ox = left - float(e.targetX), oy = top - float(e.targetY);
    // With targetX 4, left 0, width 20, xScale 2 and no angle, 4 units of border are cut: width
    // becomes 16 and x moves right by 8. If the trimmed image is 10 wide, the check further down
    // then reduces width to 10.
    if (float(e.targetX) > left) {
        const float cut = float(e.targetX) - left;
        width -= cut;
        // The anchor moves along the turned x axis with the same signs as TurnCorners, cut to
        // whole units.
        x += std::trunc(cut * c * xScale);
        y -= std::trunc(cut * s * yScale);
        ox = 0;
    }
    if (float(e.targetY) > top) {
        const float cut = float(e.targetY) - top;
        height -= cut;
        x += std::trunc(cut * s * xScale);
        y += std::trunc(cut * c * yScale);
        oy = 0;
    }
    if (ox + width > float(e.targetWidth)) width = float(e.targetWidth) - ox;
    if (oy + height > float(e.targetHeight)) height = float(e.targetHeight) - oy;
    // An entry with a target size of 0 always leaves here, because ox and oy are never negative
    // and the width or height has then fallen to 0 or less. The divisions below rely on that.
    if (width <= 0 || height <= 0) return false;
    // The image may be stored at another size than it is shown: a source width of 5 for a target
    // width of 10 gives half a texel per frame unit.
    const float rx = float(e.sourceWidth) / float(e.targetWidth), ry = float(e.sourceHeight) / float(e.targetHeight);
    out = {x,
           y,
           width,
           height,
           (float(e.sourceX) + rx * ox) * t.inverseWidth,
           (float(e.sourceY) + ry * oy) * t.inverseHeight,
           (float(e.sourceX) + rx * ox + rx * width) * t.inverseWidth,
           (float(e.sourceY) + ry * oy + ry * height) * t.inverseHeight};
    return true;
}

// Covers the whole trimmed image: with an inverseWidth of 1/256, sourceX 64 and sourceWidth 32 run
// from 0.25 to 0.375.
void SourceCoordinates(const TexturePageEntry& e, const TextureTableEntry& t, float& ul, float& vt, float& ur, float& vb)
{
    ul = float(e.sourceX) * t.inverseWidth;
    vt = float(e.sourceY) * t.inverseHeight;
    ur = float(e.sourceX + e.sourceWidth) * t.inverseWidth;
    vb = float(e.sourceY + e.sourceHeight) * t.inverseHeight;
}

}  // namespace

// Conversion here is Colour_AlphaToByte's, while a few drawers use RoundedAlpha. The two need not
// agree on the last step, so exchanging them may alter the drawn alpha.
uint32_t Colour_PackARGBFloat(uint32_t colour, float alpha) { return Colour_PackARGB(colour, Colour_AlphaToByte(alpha)); }

// The switch is shared by the whole texture table and affects quads written afterwards, not those
// already in the batch.
void TextureDraw_SetCornerIds(bool on) { TextureTable_State().cornerIds = on; }

bool TextureDraw_CornerIds() { return TextureTable_State().cornerIds; }

bool Texture_Draw(int32_t index, float x, float y)
{
    const TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    Point corner[4];
    PlaceCorners(x, y, 0, 0, float(t->width), float(t->height), 0, kExtThreshold, corner);
    // The far edge is width times inverseWidth instead of a fixed 1, so it follows the inverse
    // size kept in the entry.
    WriteQuad(t->texture, corner, 0, 0, float(t->width) * t->inverseWidth, float(t->height) * t->inverseHeight,
              DrawAlphaWhite(), true);
    return true;
}

bool TexturePage_Draw(TexturePageEntry* entry, float x, float y)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    NoZeroTarget(*entry);
    Point corner[4];
    // The anchor is the corner of the untrimmed frame, so the image is shifted by the border that
    // was cut away.
    const float left = float(entry->targetX), top = float(entry->targetY);
    PlaceCorners(x, y, left, top, left + float(entry->targetWidth), top + float(entry->targetHeight), 0, kExtThreshold,
                 corner);
    float ul, vt, ur, vb;
    SourceCoordinates(*entry, *t, ul, vt, ur, vb);
    WriteQuad(t->texture, corner, ul, vt, ur, vb, DrawAlphaWhite(), true);
    return true;
}

// Fills in what TexturePage_Draw would write for an anchor at 0, 0 and batches nothing. Draw alpha
// and corner ids are captured now, so the result goes stale when either changes.
bool PlainQuad_OfPage(TexturePageEntry* entry, PlainQuad& out)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    NoZeroTarget(*entry);
    out.texture = t->texture;
    out.left = float(entry->targetX);
    out.top = float(entry->targetY);
    out.right = out.left + float(entry->targetWidth);
    out.bottom = out.top + float(entry->targetHeight);
    SourceCoordinates(*entry, *t, out.ul, out.vt, out.ur, out.vb);
    const uint32_t colour = DrawAlphaWhite();
    for (int32_t i = 0; i < 4; ++i) out.colours[i] = WithCornerId(colour, i);
    return true;
}

bool TexturePage_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    // The corners are taken as given, in the order top-left, top-right, bottom-right, bottom-left.
    // The trimmed image is stretched over them, and its border offset and target size play no
    // part.
    const Point corner[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    float ul, vt, ur, vb;
    SourceCoordinates(*entry, *t, ul, vt, ur, vb);
    WriteQuad(t->texture, corner, ul, vt, ur, vb, Colour_PackARGBFloat(colour, alpha), true);
    return true;
}

bool Texture_DrawExt(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha)
{
    TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    // An entry without a size is changed in the table to 8 by 8, and later draws see that size
    // too. The inverse must change with it: 8 x 0.125 gives a far edge of 1.
    if (t->width == 0 || t->height == 0) {
        t->width = t->height = 8;
        t->inverseWidth = t->inverseHeight = 0.125f;
    }
    // The origin is the point of the image that sits on the anchor, and it scales with the image:
    // origin 16 at scale 2 puts the left edge 32 before x. A negative scale mirrors the image
    // about that point.
    const float left = -xOrigin * xScale, top = -yOrigin * yScale;
    Point corner[4];
    PlaceCorners(x, y, left, top, left + float(t->width) * xScale, top + float(t->height) * yScale, angle, kExtThreshold,
                 corner);
    WriteQuad(t->texture, corner, 0, 0, float(t->width) * t->inverseWidth, float(t->height) * t->inverseHeight,
              Colour_PackARGBFloat(colour, alpha), false);
    return true;
}

bool TexturePage_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    NoZeroTarget(*entry);
    // The origin counts from the untrimmed frame's corner: targetX 4, origin 16 and scale 2 put
    // the left edge at -24.
    const float left = (float(entry->targetX) - xOrigin) * xScale, top = (float(entry->targetY) - yOrigin) * yScale;
    Point corner[4];
    PlaceCorners(x, y, left, top, left + float(entry->targetWidth) * xScale, top + float(entry->targetHeight) * yScale,
                 angle, kExtThreshold, corner);
    float ul, vt, ur, vb;
    SourceCoordinates(*entry, *t, ul, vt, ur, vb);
    WriteQuad(t->texture, corner, ul, vt, ur, vb, Colour_PackARGBFloat(colour, alpha), true);
    return true;
}

bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    Point corner[4];
    // The part turns about its own top-left corner, which lies on x, y.
    PlaceCorners(x, y, 0, 0, width * xScale, height * yScale, angle, kExtThreshold, corner);
    // The rectangle is not clipped to the texture; one that reaches past the edge simply gives
    // coordinates beyond the image.
    WriteQuad(t->texture, corner, left * t->inverseWidth, top * t->inverseHeight, (left + width) * t->inverseWidth,
              (top + height) * t->inverseHeight, Colour_PackARGBFloat(colour, alpha), false);
    return true;
}

// Supplies the values that stay the same for many parts of one texture. A caller multiplies texel
// positions by the inverse sizes, as Texture_DrawPart does.
bool PlainPart_OfTexture(int32_t index, uint32_t colour, float alpha, PlainPart& out)
{
    const TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    out = {t->texture, t->inverseWidth, t->inverseHeight, Colour_PackARGBFloat(colour, alpha)};
    return true;
}

bool TexturePage_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    PagePart part;
    // A part lying wholly in the trimmed border counts as drawn; false is kept for an entry
    // without a texture.
    if (!CutPagePart(*entry, *t, left, top, width, height, x, y, xScale, yScale, angle, part)) return true;
    Point corner[4];
    PlaceCorners(part.x, part.y, 0, 0, part.width * xScale, part.height * yScale, angle, kExtThreshold, corner);
    const uint32_t packed = Colour_PackARGBFloat(colour, alpha);
    BatchVertex24* v = Room(t->texture, kBatchTriangles, 6, packed);
    if (!v) return true;
    // The triangles are 0-1-3 and 1-2-3, split along the other diagonal from WriteQuad's. The ids
    // follow the corner, not the position in the vertex list, so a shared corner carries the same
    // id twice.
    Put(v[0], corner[0], part.ul, part.vt, WithCornerId(packed, 0));
    Put(v[1], corner[1], part.ur, part.vt, WithCornerId(packed, 1));
    Put(v[2], corner[3], part.ul, part.vb, WithCornerId(packed, 3));
    Put(v[3], corner[1], part.ur, part.vt, WithCornerId(packed, 1));
    Put(v[4], corner[2], part.ur, part.vb, WithCornerId(packed, 2));
    Put(v[5], corner[3], part.ul, part.vb, WithCornerId(packed, 3));
    return true;
}

bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                         uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha)
{
    const TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    Point corner[4];
    PlaceCorners(x, y, 0, 0, width * xScale, height * yScale, angle, kGeneralThreshold, corner);
    // One alpha serves all four corners; only the colours differ between them.
    const uint32_t alphaByte = Colour_AlphaToByte(alpha);
    const uint32_t colours[4] = {Colour_PackARGB(colourTopLeft, alphaByte), Colour_PackARGB(colourTopRight, alphaByte),
                                 Colour_PackARGB(colourBottomRight, alphaByte),
                                 Colour_PackARGB(colourBottomLeft, alphaByte)};
    WriteQuad(t->texture, corner, left * t->inverseWidth, top * t->inverseHeight, (left + width) * t->inverseWidth,
              (top + height) * t->inverseHeight, colours, false);
    return true;
}

bool TexturePage_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                             float y, float xScale, float yScale, float angle, uint32_t colourTopLeft,
                             uint32_t colourTopRight, uint32_t colourBottomRight, uint32_t colourBottomLeft,
                             float alpha)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t) return false;
    PagePart part;
    if (!CutPagePart(*entry, *t, left, top, width, height, x, y, xScale, yScale, angle, part)) return true;
    Point corner[4];
    PlaceCorners(part.x, part.y, 0, 0, part.width * xScale, part.height * yScale, angle, kGeneralThreshold, corner);
    const uint32_t alphaByte = RoundedAlpha(alpha);
    const uint32_t colours[4] = {Colour_PackARGB(colourTopLeft, alphaByte), Colour_PackARGB(colourTopRight, alphaByte),
                                 Colour_PackARGB(colourBottomRight, alphaByte),
                                 Colour_PackARGB(colourBottomLeft, alphaByte)};
    // Ids are added before the call because Texture_AddQuad writes the colours exactly as it gets
    // them.
    Texture_AddQuad(t->texture, corner[0].x, corner[0].y, corner[1].x, corner[1].y, corner[2].x, corner[2].y,
                    corner[3].x, corner[3].y, part.ul, part.vt, part.ur, part.vb, WithCornerId(colours[0], 0),
                    WithCornerId(colours[1], 1), WithCornerId(colours[2], 2), WithCornerId(colours[3], 3));
    return true;
}

// Expects packed colours with their alpha, and corners in the order top-left, top-right,
// bottom-right, bottom-left.
void Texture_AddQuad(GRTextureHandle texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                     float y4, float ul, float vt, float ur, float vb, uint32_t colour1, uint32_t colour2,
                     uint32_t colour3, uint32_t colour4)
{
    const Point corner[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    const uint32_t colours[4] = {colour1, colour2, colour3, colour4};
    WriteQuad(texture, corner, ul, vt, ur, vb, colours, false);
}

namespace {

// The first tile position of a tiling with period p through `start`, not after `areaStart`.
int32_t FirstTile(float start, int32_t period, float areaStart)
{
    // The remainder takes the sign of the start, so a positive one is moved back a period to begin
    // at or before 0. With start 10, period 32 and an area from 100, c goes from 10 to -22 and
    // then steps through 10 and 42 to 74, whose tile covers 100.
    int32_t c = int32_t(std::nearbyint(start)) % period;
    if (c > 0) c -= period;
    while (float(c + period) < areaStart) c += period;
    return c;
}

}  // namespace

bool Texture_DrawTiled(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileHorizontally, bool tileVertically, float areaX, float areaY, float areaWidth,
                       float areaHeight, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = Texture_Entry(index);
    if (!t) return false;
    const float quadWidth = float(t->width) * xScale, quadHeight = float(t->height) * yScale;
    // Tiles step by whole pixels while each quad keeps its exact size: 10 wide at scale 1.25 gives
    // quads of 12.5 every 12, overlapping by half a pixel.
    const int32_t periodX = int32_t(std::trunc(quadWidth)), periodY = int32_t(std::trunc(quadHeight));
    // A period of 0 would break the remainder in FirstTile and keep the loops from advancing; a
    // negative scale ends here too.
    if (periodX <= 0 || periodY <= 0) return false;
    const int32_t firstColumn = tileHorizontally ? FirstTile(x, periodX, areaX) : int32_t(std::nearbyint(x));
    const int32_t firstRow = tileVertically ? FirstTile(y, periodY, areaY) : int32_t(std::nearbyint(y));
    const uint32_t packed = Colour_PackARGB(colour, RoundedAlpha(alpha));
    const float ur = float(t->width) * t->inverseWidth, vb = float(t->height) * t->inverseHeight;
    const float depth = Transform_State().depth;
    // An axis that is not tiled makes a single pass, through the breaks at the loop ends, and even
    // that tile is left out when it starts beyond the area. Tiles crossing the area's edge are
    // drawn whole.
    for (int32_t c = firstColumn; float(c) < areaX + areaWidth; c += periodX) {
        for (int32_t r = firstRow; float(r) < areaY + areaHeight; r += periodY) {
            BatchVertex24* v = Room(t->texture, kBatchTriangleFan, 4, packed);
            if (!v) return true;
            // The origin shifts the drawn quad only; the loop limits are tested against the
            // unshifted position.
            const float left = float(c) - xOrigin * xScale, top = float(r) - yOrigin * yScale;
            v[0] = {left, top, depth, packed, 0, 0};
            v[1] = {left + quadWidth, top, depth, packed, ur, 0};
            v[2] = {left + quadWidth, top + quadHeight, depth, packed, ur, vb};
            v[3] = {left, top + quadHeight, depth, packed, 0, vb};
            if (!tileVertically) break;
        }
        if (!tileHorizontally) break;
    }
    return true;
}

bool TexturePage_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                           float yScale, bool tileHorizontally, bool tileVertically, uint32_t colour, float alpha)
{
    const TextureTableEntry* t = PageTexture(entry);
    if (!t || xScale < 0.0001f || yScale < 0.0001f) return false;
    // Tiling fills the view region, which a camera that is not two-dimensional does not bound.
    const CViewCamera* camera = Cameras().GetActiveCamera();
    const bool cameraNot2D = Camera_Mode() && camera && !camera->Is2D();
    if (cameraNot2D || (!tileHorizontally && !tileVertically))
        return TexturePage_DrawExt(entry, xOrigin, yOrigin, x, y, xScale, yScale, 0, colour, alpha);
    // The spacing comes from the full frame and the quad size from the trimmed image, so the
    // trimmed border stays as a gap between tiles.
    const float periodX = float(entry->frameWidth) * xScale, periodY = float(entry->frameHeight) * yScale;
    // Tiles under a pixel apart would ask for more quads than there are pixels; an axis that is not
    // tiled has one tile whatever its period.
    if ((tileHorizontally && periodX < 1.0f) || (tileVertically && periodY < 1.0f)) return false;
    const IntRect region = DeviceLayer_State().viewRegion;
    float startX = x, startY = y;
    int64_t columns = 1, rows = 1;
    if (tileHorizontally) {
        // fmod keeps the sign of its first argument, so the start lies less than two periods
        // before the region's left edge and always before it.
        startX = float(region.left) + std::fmod(x - float(region.left), periodX) - periodX;
        // The two extra columns make up for that early start. A region 100 wide with period 32
        // gives 131 / 32 + 2, cut to 6; starting at -22 they reach 170, and even from nearly -64
        // they pass 100.
        columns = int64_t(std::trunc((float(region.right - region.left) + periodX - 1) / periodX + 2));
    }
    if (tileVertically) {
        startY = float(region.top) + std::fmod(y - float(region.top), periodY) - periodY;
        rows = int64_t(std::trunc((float(region.bottom - region.top) + periodY - 1) / periodY + 2));
    }
    if (columns < 1 || rows < 1) return true;
    float ul, vt, ur, vb;
    SourceCoordinates(*entry, *t, ul, vt, ur, vb);
    const uint32_t packed = Colour_PackARGBFloat(colour, alpha);
    const float width = float(entry->targetWidth) * xScale, height = float(entry->targetHeight) * yScale;
    // Requests of whole tiles, each within the batcher's vertex limit.
    const int64_t tilesPerRequest = kBatchMaxVertices / 6;
    // Counted in 64 bits, as columns times rows can outgrow 32.
    const int64_t tiles = columns * rows;
    BatchVertex24* v = nullptr;
    int64_t left = 0;
    for (int64_t tile = 0; tile < tiles; ++tile) {
        // left counts the tiles still unwritten in the current request. If a request could hold
        // 1000 tiles, 2500 tiles would be asked for as 1000, 1000 and 500, so the batcher never
        // gets more vertices than are written.
        if (left == 0) {
            left = std::min(tilesPerRequest, tiles - tile);
            v = Room(t->texture, kBatchTriangles, int32_t(left * 6), packed);
            if (!v) return true;
        }
        // Tiles run row by row: with 6 columns, tile 7 is row 1, column 1. Positions are worked
        // out from these indices rather than by repeated adding, so rounding errors do not build
        // up across the region.
        const int64_t row = tile / columns, column = tile % columns;
        const float x0 = startX + float(entry->targetX) * xScale + float(column) * periodX;
        const float y0 = startY + float(entry->targetY) * yScale + float(row) * periodY;
        const Point topLeft{x0, y0}, topRight{x0 + width, y0}, bottomRight{x0 + width, y0 + height},
            bottomLeft{x0, y0 + height};
        // Id 0 belongs to the bottom-left corner here and the numbers go on through top-left,
        // whereas WriteQuad starts at the top-left.
        Put(v[0], bottomLeft, ul, vb, WithCornerId(packed, 0));
        Put(v[1], topLeft, ul, vt, WithCornerId(packed, 1));
        Put(v[2], topRight, ur, vt, WithCornerId(packed, 2));
        Put(v[3], topRight, ur, vt, WithCornerId(packed, 2));
        Put(v[4], bottomRight, ur, vb, WithCornerId(packed, 3));
        Put(v[5], bottomLeft, ul, vb, WithCornerId(packed, 0));
        v += 6;
        --left;
    }
    return true;
}
