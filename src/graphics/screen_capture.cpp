/*
 * Reads drawn pixels back through Screen_ReadPixels. The single pixel is looked up against the
 * set-up screen size and has red and blue swapped into script order; the bitmap is cut to the
 * viewport and keeps the device's own order.
 */
#include "graphics/screen_capture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/images/bitmap.h"

uint32_t Screen_GetPixel(int32_t x, int32_t y)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    int32_t width = 1, height = 1;
    const std::vector<uint32_t> pixel = Screen_ReadPixels(setup.screenWidth, setup.screenHeight, x, y, width, height);
    if (pixel.empty()) return 0;
    const uint32_t argb = pixel[0];
    // Alpha and green stay in place while red and blue change ends: 0xFF112233 becomes 0xFF332211.
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

std::unique_ptr<TBitmap> Screen_CaptureBitmap(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t* port = DeviceLayer_State().viewport;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // On a port 640 wide, x 600 and width 100 leave 40; an x of 640 or more leaves nothing and
    // ends in null.
    width = int32_t(std::min<int64_t>(width, int64_t(port[2]) - x));
    height = int32_t(std::min<int64_t>(height, int64_t(port[3]) - y));
    if (width < 1 || height < 1) return nullptr;
    int32_t readWidth = width, readHeight = height;
    const std::vector<uint32_t> read = Screen_ReadPixels(port[2], port[3], x, y, readWidth, readHeight);
    if (read.empty()) return nullptr;
    // The target may be smaller than the port: what it does not hold stays 0.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    // Source rows are readWidth apart and bitmap rows width apart, so each row is copied on its
    // own.
    for (int32_t row = 0; row < readHeight; ++row)
        std::memcpy(&pixels[size_t(row) * size_t(width)], &read[size_t(row) * size_t(readWidth)],
                    size_t(readWidth) * 4);
    auto bitmap = std::make_unique<TBitmap>();
    if (!bitmap->Attach(Bitmap_MakeBlock32(pixels.data(), width, height))) return nullptr;
    return bitmap;
}
