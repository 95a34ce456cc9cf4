#pragma once
// The primitive shapes: each writes its vertices straight into the batcher, with the 1x1 white
// texture (untextured before graphics start-up made it), at the draw depth, in the current colour
// (with the current alpha) or in the script colours given, which take the current alpha. Points, lines, rectangles, ellipses and rounded rectangles are moved by
// the draw state's offset; triangles and arrow heads are not. `outline` true draws the outline,
// false fills.
#include <cstdint>

void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
// A band `width` wide centred on the segment; nothing for a segment of length 0.
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline);
// Covers the pixels from (x1, y1) to (x2, y2), both included, in either corner order.
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
// Corner colours from the top-left corner clockwise.
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline);
// Ellipses and circles have the draw state's circle precision of segments.
void Draw_Circle(float x, float y, float radius, bool outline);
void Draw_CircleColour(float x, float y, float radius, uint32_t centreColour, uint32_t edgeColour, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centreColour, uint32_t edgeColour,
                        bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                          uint32_t centreColour, uint32_t edgeColour, bool outline);
// A line with a filled head of `headSize` (at most the line's length) at (x2, y2); nothing for a
// line of length 0.
void Draw_Arrow(float x1, float y1, float x2, float y2, float headSize);
// A bevelled button: the top-left half white and the bottom-right half grey when up, the other way
// round when down, with a face of the current colour 2 pixels inside.
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
// A bar of `amount` percent (clamped to 0..100) of the box, growing from the left (direction 0), the
// right (1), the top (2) or the bottom (3), coloured from low through middle to high.
void Draw_Healthbar(float x1, float y1, float x2, float y2, double amount, uint32_t backColour, uint32_t lowColour,
                    uint32_t middleColour, uint32_t highColour, int32_t direction, bool showBack, bool showBorder);
