#pragma once
// Textured quads for the batcher: a texture of the texture table, or an image on a texture page,
// placed with an origin, scale, rotation, colour and alpha. They are the drawing core of sprites,
// backgrounds, fonts, surfaces and the texture built-ins.
//
// Angles are radians, positive turning counter-clockwise on screen; colours are script colours
// (0x00BBGGRR) with a float alpha. A local corner (px, py), measured from the anchor (x, y) with the
// scale applied, lands at (x + cos a px + sin a py, y - sin a px + cos a py); below a drawer's angle
// threshold (0.001, or 0.01 for the general drawers) the corners are only offset. Quads are two
// triangles of a triangle list in the 24-byte layout at the current draw depth, top-left,
// top-right, bottom-right, bottom-right, bottom-left, top-left unless a drawer says otherwise.
// Every drawer answers false, drawing nothing, for a null entry or a texture index not in use.
//
// Corner ids: while they are on, the drawers that carry them overwrite the lowest bit of the blue
// and of the red byte of each vertex colour (id = red bit x 2 + blue bit): top-left 0, top-right 1,
// bottom-right 2, bottom-left 3. The tiled page drawer numbers bottom-left 0, top-left 1,
// top-right 2, bottom-right 3.
#include <cstdint>

#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_pages.h"
#include "graphics/transform_stack.h"

// The script colour with an alpha of 0..1 as a device colour 0xAARRGGBB: alpha x 255 truncated and
// clamped to 0..255.
uint32_t Colour_PackARGBFloat(uint32_t colour, float alpha);

void TextureDraw_SetCornerIds(bool on);
bool TextureDraw_CornerIds();
// The device colour with the corner's id in it while corner ids are on (corners numbered top-left 0,
// top-right 1, bottom-right 2, bottom-left 3); as it is otherwise.
uint32_t TextureDraw_CornerColour(uint32_t colour, int32_t corner);

// The whole image at (x, y) in white with the draw alpha; corner ids.
bool Texture_Draw(int32_t index, float x, float y);
// The page image in its frame at (x, y) (the trimmed part at its target place) in white with the draw
// alpha; a target width or height of 0 becomes 1 in the entry; corner ids.
bool TexturePage_Draw(TexturePageEntry* entry, float x, float y);
// The page image stretched over four points (top-left, top-right, bottom-right, bottom-left); no trim
// offsets; corner ids.
bool TexturePage_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4, uint32_t colour, float alpha);
// An image of 0 x 0 becomes 8 x 8 with inverse sizes 0.125, kept in the entry. No corner ids.
bool Texture_DrawExt(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha);
// Zero target sizes become 1 in the entry; corner ids.
bool TexturePage_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour, float alpha);
// A rectangle of the image, its top-left at (x, y). No corner ids.
bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha);
// A rectangle of the frame (in frame pixels), cut to the trimmed image: a part wholly in the trimmed
// border draws nothing and answers true. Vertices top-left, top-right, bottom-left, top-right,
// bottom-right, bottom-left; corner ids.
bool TexturePage_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
// As the part drawers, with a colour per corner (top-left, top-right, bottom-right, bottom-left) and
// threshold 0.01. The texture drawer truncates the alpha byte and carries no corner ids; the page
// drawer rounds it and carries them.
bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                         uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha);
bool TexturePage_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                             float y, float xScale, float yScale, float angle, uint32_t colourTopLeft,
                             uint32_t colourTopRight, uint32_t colourBottomRight, uint32_t colourBottomLeft,
                             float alpha);
// Tiles of the image over the area, each a 4-vertex triangle fan (its own draw): the period is the
// scaled size in whole pixels (false when it is 0 or less), the tiling starts at x and y rounded and
// the origin moves each quad within its tile.
bool Texture_DrawTiled(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileHorizontally, bool tileVertically, float areaX, float areaY, float areaWidth,
                       float areaHeight, uint32_t colour, float alpha);
// Tiles of the page image over the current view region, the frame size times the scale apart,
// through (x, y); the origin does not move them. Without tiling, or in camera mode through an active
// camera that is not two-dimensional, the image is drawn once as TexturePage_DrawExt. A scale below 0.0001, or a period below one pixel, draws nothing and answers
// false. Tiles go into triangle-list requests of at most the batcher's 65,536 vertices.
bool TexturePage_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                           float yScale, bool tileHorizontally, bool tileVertically, uint32_t colour, float alpha);
// Six vertices of a quad (corners top-left, top-right, bottom-right, bottom-left) with the texture
// coordinates of its left, top, right and bottom edges and a device colour per corner.
void Texture_AddQuad(GRTextureHandle texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                     float y4, float ul, float vt, float ur, float vb, uint32_t colour1, uint32_t colour2,
                     uint32_t colour3, uint32_t colour4);

// A quad worked out once and written at many anchors: the corners' offsets from the anchor, the
// texture coordinates of its edges and a device colour per corner (top-left, top-right,
// bottom-right, bottom-left).
struct PlainQuad {
    GRTextureHandle texture = kNoTexture;
    float left = 0, top = 0, right = 0, bottom = 0;
    float ul = 0, vt = 0, ur = 0, vb = 0;
    uint32_t colours[4] = {};
};
// The quad TexturePage_Draw draws of the entry, with the draw alpha and corner ids as they are now;
// false, with the entry untouched, where TexturePage_Draw would answer false.
bool PlainQuad_OfPage(TexturePageEntry* entry, PlainQuad& out);
// The six vertices TexturePage_Draw writes for the quad's entry at (x, y), at the current draw
// depth, into `v`.
inline void PlainQuad_Write(const PlainQuad& q, float x, float y, BatchVertex24* v)
{
    const float z = Transform_State().depth;
    const float x1 = x + q.left, x2 = x + q.right, y1 = y + q.top, y2 = y + q.bottom;
    v[0] = BatchVertex24{x1, y1, z, q.colours[0], q.ul, q.vt};
    v[1] = BatchVertex24{x2, y1, z, q.colours[1], q.ur, q.vt};
    v[2] = BatchVertex24{x2, y2, z, q.colours[2], q.ur, q.vb};
    v[3] = v[2];
    v[4] = BatchVertex24{x1, y2, z, q.colours[3], q.ul, q.vb};
    v[5] = v[0];
}
// The same through a request of its own.
inline void PlainQuad_Put(const PlainQuad& q, float x, float y)
{
    if (auto* v = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, q.texture, 24, 6)))
        PlainQuad_Write(q, x, y, v);
}

// The texture Texture_DrawPart draws from and its colour, looked up once for many parts of it drawn
// without an angle (PlainPart_Put).
struct PlainPart {
    GRTextureHandle texture = kNoTexture;
    float inverseWidth = 1, inverseHeight = 1;
    uint32_t colour = 0;
};
// False where Texture_DrawPart would answer false.
bool PlainPart_OfTexture(int32_t index, uint32_t colour, float alpha, PlainPart& out);
// The six vertices Texture_DrawPart writes for the part at an angle of 0, into `v`.
inline void PlainPart_Write(const PlainPart& p, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, BatchVertex24* v)
{
    const float z = Transform_State().depth;
    const float x1 = x + 0.0f, y1 = y + 0.0f, x2 = x + width * xScale, y2 = y + height * yScale;
    const float ul = left * p.inverseWidth, vt = top * p.inverseHeight;
    const float ur = (left + width) * p.inverseWidth, vb = (top + height) * p.inverseHeight;
    v[0] = BatchVertex24{x1, y1, z, p.colour, ul, vt};
    v[1] = BatchVertex24{x2, y1, z, p.colour, ur, vt};
    v[2] = BatchVertex24{x2, y2, z, p.colour, ur, vb};
    v[3] = v[2];
    v[4] = BatchVertex24{x1, y2, z, p.colour, ul, vb};
    v[5] = v[0];
}
// The same through a request of its own.
inline void PlainPart_Put(const PlainPart& p, float left, float top, float width, float height, float x, float y,
                          float xScale, float yScale)
{
    if (auto* v = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, p.texture, 24, 6)))
        PlainPart_Write(p, left, top, width, height, x, y, xScale, yScale, v);
}
