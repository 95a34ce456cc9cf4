#pragma once
// Reads of what has been drawn to the screen (the current target): one pixel as a script colour
// with its alpha, and a rectangle of the port being drawn as a 32-bit bitmap, from which sprites
// and backgrounds are made.
#include <cstdint>
#include <memory>

class TBitmap;

// The pixel at (x, y) of the screen as 0xAABBGGRR (red in the low byte); 0 when nothing could be
// read (outside the screen, no device).
uint32_t Screen_GetPixel(int32_t x, int32_t y);
// The rectangle at (x, y) of the current target, cut to the current port's width and height (the
// viewport the room pass set) less x and y; negative x and y become 0. Null when nothing is left or
// nothing could be read. Pixels keep the device layout (bytes blue, green, red, alpha).
std::unique_ptr<TBitmap> Screen_CaptureBitmap(int32_t x, int32_t y, int32_t width, int32_t height);
