/*
 * Turns points, lines, triangles, rectangles, ellipses, rounded boxes, arrows, buttons and health
 * bars into coloured vertices for the batcher. The public functions settle the colours, either the
 * current one or a given one combined with the current alpha, and pass the geometry to helpers
 * that ask for room and fill it; larger shapes are built from simpler ones. Depth, offset, alpha
 * and circle tables are read from shared state at the time of the call, so a later change does not
 * move vertices already written. When the batcher answers null, that piece is skipped without an
 * error.
 */
#include "graphics/primitive_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/draw_state.h"
#include "graphics/primitive_batcher.h"
#include "graphics/transform_stack.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kBlack = 0;

float Depth() { return Transform_State().depth; }

// Goes into the vertex unchanged, so the state's colour must already hold its alpha in the top
// byte. Packed is the counterpart for colours that come in as arguments.
uint32_t Current() { return DrawState_Get().colour; }

// A script colour with the current alpha.
uint32_t Packed(uint32_t colour) { return Colour_PackARGB(colour, uint32_t(DrawState_Get().alpha)); }

// Room for a shape's vertices, whose colours ANDed together are `colours`.
BatchVertex16* Vertices16(int32_t primitive, int32_t count, uint32_t colours)
{
    // The batcher hands out uninitialised room, so a caller must write exactly `count` vertices,
    // and do so before its next request, which may draw the open batch. The vertex size is part of
    // what a batch must match: a 16-byte triangle list does not simply extend a 24-byte one.
    return static_cast<BatchVertex16*>(
        Batch_AllocVerts(primitive, Draw_WhiteTexture(), 16, count, Batch_AlphaOf(colours)));
}

BatchVertex24* Vertices24(int32_t primitive, int32_t count, uint32_t colours)
{
    return static_cast<BatchVertex24*>(
        Batch_AllocVerts(primitive, Draw_WhiteTexture(), 24, count, Batch_AlphaOf(colours)));
}

// Texture coordinates stay at 0, 0, so the whole shape samples a single spot of the white texture
// and shows its vertex colours.
BatchVertex24 At24(float x, float y, uint32_t colour) { return {x, y, Depth(), colour, 0.0f, 0.0f}; }

// A whole-number right or bottom edge moves 0.01 further out.
float PastWhole(float value) { return value == std::floor(value) ? value + 0.01f : value; }

void Point(float x, float y, uint32_t colour)
{
    const DrawState& d = DrawState_Get();
    if (BatchVertex16* v = Vertices16(kBatchPoints, 1, colour)) v[0] = {x + d.offsetX, y + d.offsetY, Depth(), colour};
}

void Line(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    const DrawState& d = DrawState_Get();
    // ANDing keeps alpha 255 only if both ends have it: 0xFF and 0x80 give 0x80, which is reported
    // as Unknown rather than Opaque. Reporting Opaque wrongly would have the device told that
    // translucent vertices are opaque.
    BatchVertex16* v = Vertices16(kBatchLines, 2, colour1 & colour2);
    if (!v) return;
    v[0] = {x1 + d.offsetX, y1 + d.offsetY, Depth(), colour1};
    v[1] = {x2 + d.offsetX, y2 + d.offsetY, Depth(), colour2};
}

void LineWidth(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2)
{
    const DrawState& d = DrawState_Get();
    const float ax = x1 + d.offsetX, ay = y1 + d.offsetY, bx = x2 + d.offsetX, by = y2 + d.offsetY;
    const float length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    // A line without length has no direction, and the divisions below would be by zero.
    if (length == 0.0f) return;
    // px and py are half the width measured across the line. From (0, 0) to (10, 0) with width 4
    // they are 0 and 2, so the corners are (0, 2), (10, 2), (10, -2) and (0, -2): the ends are cut
    // flush, without caps.
    const float px = (by - ay) * width / 2.0f / length;
    const float py = (bx - ax) * width / 2.0f / length;
    BatchVertex16* v = Vertices16(kBatchTriangleFan, 4, colour1 & colour2);
    if (!v) return;
    v[0] = {ax - px, ay + py, Depth(), colour1};
    v[1] = {bx - px, by + py, Depth(), colour2};
    v[2] = {bx + px, by - py, Depth(), colour2};
    v[3] = {ax + px, ay - py, Depth(), colour1};
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
              bool outline)
{
    // The outline takes a fourth vertex that repeats the first, because a line strip does not
    // close itself.
    BatchVertex24* v = Vertices24(outline ? kBatchLineStrip : kBatchTriangles, outline ? 4 : 3, c1 & c2 & c3);
    if (!v) return;
    v[0] = At24(x1, y1, c1);
    v[1] = At24(x2, y2, c2);
    v[2] = At24(x3, y3, c3);
    if (outline) v[3] = v[0];
}

// The corner colours of a box from its top-left corner clockwise, as a strip or a fan of five.
void RectangleColour(float x1, float y1, float x2, float y2, const uint32_t (&colours)[4], bool outline)
{
    const DrawState& d = DrawState_Get();
    float right = x2 + d.offsetX, bottom = y2 + d.offsetY;
    // The edges are put in order but the colours are not swapped with them, so colours[0] belongs
    // to the top-left corner of the box as drawn, even if the caller gave the corners the other
    // way round.
    if (x1 > right) std::swap(x1, right);
    if (y1 > bottom) std::swap(y1, bottom);
    // Must follow the swaps, so that the edge moved outward is the greater one: 50 becomes 50.01,
    // while 50.5 stays.
    right = PastWhole(right);
    bottom = PastWhole(bottom);
    BatchVertex24* v = Vertices24(outline ? kBatchLineStrip : kBatchTriangleFan, 5,
                                 colours[0] & colours[1] & colours[2] & colours[3]);
    if (!v) return;
    v[0] = At24(x1, y1, colours[0]);
    v[1] = At24(right, y1, colours[1]);
    v[2] = At24(right, bottom, colours[2]);
    v[3] = At24(x1, bottom, colours[3]);
    v[4] = v[0];
}

// An ellipse in the box, already moved by the offset.
void EllipseCore(float x1, float y1, float x2, float y2, uint32_t centreColour, uint32_t edgeColour, bool outline)
{
    // The offset is added here, so callers pass the box without it. The corners may come in any
    // order, since the radii are taken as absolute values.
    const DrawState& d = DrawState_Get();
    x1 += d.offsetX;
    x2 += d.offsetX;
    y1 += d.offsetY;
    y2 += d.offsetY;
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float rx = std::fabs(x2 - x1) / 2.0f, ry = std::fabs(y2 - y1) / 2.0f;
    const int32_t n = d.circlePrecision;
    const float z = Depth();
    // Valid for i from 0 to n inclusive, so both tables need n + 1 entries, the last matching the
    // first for the curve to close.
    auto point = [&](int32_t i) { return BatchVertex16{d.cosines[i] * rx + cx, d.sines[i] * ry + cy, z, edgeColour}; };
    if (outline) {
        BatchVertex16* v = Vertices16(kBatchLineStrip, n + 1, edgeColour);
        if (!v) return;
        for (int32_t i = 0; i <= n; ++i) v[i] = point(i);
        return;
    }
    // One triangle per segment, from the centre to two neighbouring edge points: a precision of 24
    // takes 72 vertices, against 25 for the outline. As a triangle list, filled ellipses can share
    // a batch, which a fan could not.
    BatchVertex16* v = Vertices16(kBatchTriangles, 3 * n, centreColour & edgeColour);
    if (!v) return;
    for (int32_t i = 0; i < n; ++i) {
        v[3 * i] = {cx, cy, z, centreColour};
        v[3 * i + 1] = point(i);
        v[3 * i + 2] = point(i + 1);
    }
}

void SortBox(float& x1, float& y1, float& x2, float& y2)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

void RoundRectCore(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                   uint32_t centreColour, uint32_t edgeColour, bool outline)
{
    const DrawState& d = DrawState_Get();
    x1 += d.offsetX;
    x2 += d.offsetX;
    y1 += d.offsetY;
    y2 += d.offsetY;
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    // The corner sizes are full widths and heights of the corner ellipse, not radii, and are
    // capped at the box. For a box from 0 to 100 with corner width 20, the arc centres lie at 10
    // and 90 and the arcs reach 10 further, to the box edges. At the cap the centres meet and the
    // shape becomes an ellipse.
    const float cw = std::min(cornerWidth, w), ch = std::min(cornerHeight, h);
    const float right = cx + (w - cw) / 2.0f, left = cx - (w - cw) / 2.0f;
    const float bottom = cy + (h - ch) / 2.0f, top = cy - (h - ch) / 2.0f;
    const int32_t n = d.circlePrecision, q = n / 4;
    // The count is the centre, four arcs of q + 1 points and a closing point. It equals n + 6 when
    // the precision is a multiple of 4: for 24, q is 6 and 1 + 4 * 7 + 1 = 30.
    BatchVertex24* v = Vertices24(outline ? kBatchLineStrip : kBatchTriangleFan, n + 6, centreColour & edgeColour);
    if (!v) return;
    int32_t k = 0;
    v[k++] = At24(cx, cy, centreColour);
    // Each quarter of the corner arcs about its own corner centre, the quarters meeting end to end.
    const float centres[4][2] = {{right, bottom}, {left, bottom}, {left, top}, {right, top}};
    // Both ends of a quarter are included, so the table entry where two quarters meet is used
    // twice, once about each centre. The step between those two points forms the straight side.
    for (int32_t quarter = 0; quarter < 4; ++quarter)
        for (int32_t i = quarter * q; i <= (quarter + 1) * q; ++i)
            v[k++] = At24(d.cosines[i] * cw / 2.0f + centres[quarter][0], d.sines[i] * ch / 2.0f + centres[quarter][1],
                          edgeColour);
    v[k] = v[1];
    // An outline must not run in from the centre, so the first vertex is moved onto the edge and
    // the strip's first segment has no length.
    if (outline) v[0] = v[1];
}

}  // namespace

void Draw_Point(float x, float y) { Point(x, y, Current()); }

void Draw_PointColour(float x, float y, uint32_t colour) { Point(x, y, Packed(colour)); }

void Draw_Line(float x1, float y1, float x2, float y2) { Line(x1, y1, x2, y2, Current(), Current()); }

void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    Line(x1, y1, x2, y2, Packed(colour1), Packed(colour2));
}

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width)
{
    LineWidth(x1, y1, x2, y2, width, Current(), Current());
}

void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2)
{
    LineWidth(x1, y1, x2, y2, width, Packed(colour1), Packed(colour2));
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    Triangle(x1, y1, x2, y2, x3, y3, Current(), Current(), Current(), outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline)
{
    Triangle(x1, y1, x2, y2, x3, y3, Packed(colour1), Packed(colour2), Packed(colour3), outline);
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    SortBox(x1, y1, x2, y2);
    const DrawState& d = DrawState_Get();
    const float ox = d.offsetX, oy = d.offsetY;
    const uint32_t c = Current();
    if (outline) {
        const float corners[4][2] = {{x1 + ox, y1 + oy}, {x2 + ox, y1 + oy}, {x2 + ox, y2 + oy}, {x1 + ox, y2 + oy}};
        // The index i % 4 brings the fifth vertex back to the first corner and closes the strip.
        // The strip is filled completely before the points are requested, since a request of
        // another type draws the open batch.
        if (BatchVertex24* v = Vertices24(kBatchLineStrip, 5, c)) {
            for (int32_t i = 0; i < 5; ++i) v[i] = At24(corners[i % 4][0], corners[i % 4][1], c);
        }
        // The corners once more as points, so that the corner pixels are lit.
        if (BatchVertex24* v = Vertices24(kBatchPoints, 4, c)) {
            for (int32_t i = 0; i < 4; ++i) v[i] = At24(corners[i][0], corners[i][1], c);
        }
        return;
    }
    // The offset moves only the right and bottom edges: the fill covers x1 to x2 and y1 to y2.
    BatchVertex24* v = Vertices24(kBatchTriangles, 6, c);
    if (!v) return;
    // Two triangles share the diagonal from top left to bottom right. As a list, rectangles drawn
    // in succession can extend one batch, whereas each fan from RectangleColour is a draw of its
    // own.
    v[0] = At24(x1, y1, c);
    v[1] = At24(x2 + ox, y1, c);
    v[2] = At24(x2 + ox, y2 + oy, c);
    v[3] = v[2];
    v[4] = At24(x1, y2 + oy, c);
    v[5] = v[0];
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline)
{
    const uint32_t colours[4] = {Packed(colour1), Packed(colour2), Packed(colour3), Packed(colour4)};
    RectangleColour(x1, y1, x2, y2, colours, outline);
}

void Draw_Circle(float x, float y, float radius, bool outline)
{
    EllipseCore(x - radius, y - radius, x + radius, y + radius, Current(), Current(), outline);
}

void Draw_CircleColour(float x, float y, float radius, uint32_t centreColour, uint32_t edgeColour, bool outline)
{
    EllipseCore(x - radius, y - radius, x + radius, y + radius, Packed(centreColour), Packed(edgeColour), outline);
}

void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline)
{
    EllipseCore(x1, y1, x2, y2, Current(), Current(), outline);
}

void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centreColour, uint32_t edgeColour,
                        bool outline)
{
    EllipseCore(x1, y1, x2, y2, Packed(centreColour), Packed(edgeColour), outline);
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline)
{
    // Sorting comes first so that PastWhole widens the right and bottom edges. Unlike in
    // RectangleColour, the whole-number test is made before the offset is added.
    SortBox(x1, y1, x2, y2);
    RoundRectCore(x1, y1, PastWhole(x2), PastWhole(y2), cornerWidth, cornerHeight, Current(), Current(), outline);
}

void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                          uint32_t centreColour, uint32_t edgeColour, bool outline)
{
    SortBox(x1, y1, x2, y2);
    RoundRectCore(x1, y1, PastWhole(x2), PastWhole(y2), cornerWidth, cornerHeight, Packed(centreColour),
                  Packed(edgeColour), outline);
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float headSize)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    // The head is never longer than the arrow itself, so its base does not fall behind the
    // starting point.
    const float s = std::min(headSize, length);
    const uint32_t c = Current();
    Line(x1, y1, x2, y2, c, c);
    // The vector from the base of the head to the tip; a third of it, turned a right angle, gives
    // half the base. An arrow from (0, 0) to (10, 0) with head size 6 has its base corners at (4,
    // 2) and (4, -2).
    const float lx = s * dx / length, ly = s * dy / length;
    Triangle(x2 - lx - ly / 3.0f, y2 - ly + lx / 3.0f, x2, y2, x2 - lx + ly / 3.0f, y2 - ly - lx / 3.0f, c, c, c,
             false);
}

void Draw_Button(float x1, float y1, float x2, float y2, bool up)
{
    // Swapping the two shades is all that tells a pressed button from a raised one. They take the
    // current alpha, while the face uses the current colour.
    const uint32_t light = Packed(up ? kWhite : kGrey), dark = Packed(up ? kGrey : kWhite);
    Triangle(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Triangle(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    // Drawn last, over the two triangles, so that only a rim 2 wide is left of them.
    Draw_Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, double amount, uint32_t backColour, uint32_t lowColour,
                    uint32_t middleColour, uint32_t highColour, int32_t direction, bool showBack, bool showBorder)
{
    if (showBack) {
        Draw_RectangleColour(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
        if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, kBlack, kBlack, kBlack, kBlack, true);
    }
    // An amount that is not a number draws no bar.
    amount = amount > 0.0 ? std::min(amount, 100.0) : 0.0;
    // With nothing to fill, only the background and its border, if asked for, remain.
    if (amount == 0.0) return;
    const double t = amount / 100.0;
    // Each case moves one edge and keeps the opposite one fixed. For x from 10 to 110 and an
    // amount of 25, the default fills 10 to 35 and direction 1 fills 85 to 110; direction 2 grows
    // down from the top and 3 up from the bottom.
    switch (direction) {
    case 1: x1 = float(x2 - (x2 - x1) * t); break;
    case 2: y2 = float(y1 + (y2 - y1) * t); break;
    case 3: y1 = float(y2 - (y2 - y1) * t); break;
    default: x2 = float(x1 + (x2 - x1) * t); break;
    }
    // Each half of the range has its own blend running from 0 to 1: an amount of 25 is halfway
    // from low to middle, 75 halfway from middle to high. The bar has one colour throughout, not a
    // gradient.
    const uint32_t colour = amount <= 50.0 ? Colour_Lerp(lowColour, middleColour, amount / 50.0)
                                           : Colour_Lerp(middleColour, highColour, (amount - 50.0) / 50.0);
    Draw_RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    // x1 to y2 now describe the filled part, so this border surrounds the bar and not the full
    // box.
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, kBlack, kBlack, kBlack, kBlack, true);
}
