// sprite_save, sprite_save_strip and background_save: run-time images written as PNG files into
// the save area. Frames that lie only in the game data's texture pages have no image to write.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value.h"
#include "draw/background_table.h"
#include "draw/sprite_table.h"
#include "graphics/capture_files.h"
#include "graphics/images/decoded_image.h"
#include "runner/builtins/pixel_rows.h"
#include "runner/builtins/resource_rows.h"

namespace {

// Pixels 0xAARRGGBB, rows top-down, written as bytes red, green, blue, alpha.
void WritePng(const char* name, std::vector<uint32_t> pixels, int32_t width, int32_t height)
{
    // The vector is taken by value, so the swap below works on this function's own pixels and
    // never on a sprite's or background's image.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels.data());
    // On a little-endian machine 0xFF102030 lies in memory as 30 20 10 FF. Swapping the first and
    // third byte gives 10 20 30 FF, the order the PNG writer is handed, so it must happen before
    // the write.
    Pixels_SwapRedBlue(bytes, width, height);
    Png_WriteFile(name, bytes, width, height);
}

std::vector<uint32_t> PixelsOf(const CBitmap32& image)
{
    std::vector<uint32_t> pixels;
    // The sizes are widened before they are multiplied, so a large image does not overflow int.
    pixels.reserve(static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            pixels.push_back(image.At(x, y));
    }
    return pixels;
}

GS_BUILTIN_HANDLER(sprite_save)
{
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (sprite == nullptr)
        return;
    if (sprite->type != kSpriteTypeBitmap) {
        Error_ReportRuntime("sprite_save: not supported for vector sprites", false);
        return;
    }
    // A sub-image outside the frames has no image, as a sprite without bitmaps has none: it is not
    // wrapped as drawing picks frames.
    const int32_t frame = Arg_GetInt32(args, 1);
    // The negative case is tested before the cast to an unsigned type. With three bitmaps the
    // frames 0 to 2 pass; with none even frame 0 fails, so this also covers an empty sprite.
    if (frame < 0 || static_cast<size_t>(frame) >= sprite->bitmaps.size()) {
        DebugConsole.Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    const CBitmap32& image = sprite->bitmaps[static_cast<size_t>(frame)];
    WritePng(Arg_GetString(args, 2), PixelsOf(image), image.GetWidth(), image.GetHeight());
}

// The frames side by side on opaque black.
GS_BUILTIN_HANDLER(sprite_save_strip)
{
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    const char* name = Arg_GetString(args, 1);
    if (sprite == nullptr || name == nullptr)
        return;
    if (sprite->type != kSpriteTypeBitmap) {
        Error_ReportRuntime("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    // A sprite without frames is left silently. This also keeps the cast of frameCount to an
    // unsigned type below from seeing a negative number.
    if (sprite->frameCount <= 0)
        return;
    const int32_t width = sprite->width, height = sprite->height;
    // A strip no image decoder would read back (sprite_add among them) is not written.
    const uint64_t wholeWidth = uint64_t(uint32_t(std::max(width, 0))) * uint64_t(sprite->frameCount);
    // The width is tested first because it must fit the int32_t stripWidth, and because the
    // product with the height then stays below 2^62 and cannot overflow. Ten frames of 64 x 32
    // make a width of 640 and 20480 pixels.
    if (wholeWidth > uint64_t(INT32_MAX) || wholeWidth * uint64_t(uint32_t(std::max(height, 0))) > kMaxDecodedPixels) {
        DebugConsole.Output("sprite_save_strip() failed - the strip would be %llu x %d pixels, more than an image may "
                            "hold (%llu)\n",
                            static_cast<unsigned long long>(wholeWidth), height,
                            static_cast<unsigned long long>(kMaxDecodedPixels));
        return;
    }
    const auto stripWidth = static_cast<int32_t>(wholeWidth);
    // Frame pixels replace this fill, alpha included, and are not blended with it. The black
    // therefore remains only where a frame's bitmap is smaller than the sprite.
    std::vector<uint32_t> strip(static_cast<size_t>(stripWidth) * static_cast<size_t>(height), 0xFF000000u);
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        // One missing bitmap gives up the whole strip. The file is written after the loop, so no
        // partial strip is left behind.
        if (static_cast<size_t>(i) >= sprite->bitmaps.size()) {
            DebugConsole.Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        const CBitmap32& frame = sprite->bitmaps[static_cast<size_t>(i)];
        for (int32_t y = 0; y < height && y < frame.GetHeight(); ++y) {
            // Each frame owns the columns from i * width on: at width 32, column 5 of frame 2
            // lands in strip column 69. Stopping at both the sprite's and the bitmap's size keeps
            // a larger bitmap out of its neighbour's columns and a smaller one from being read
            // past its edge.
            for (int32_t x = 0; x < width && x < frame.GetWidth(); ++x)
                strip[static_cast<size_t>(y) * static_cast<size_t>(stripWidth) + static_cast<size_t>(i * width + x)] =
                    frame.At(x, y);
        }
    }
    // The strip is moved, which spares a second copy of a possibly very large buffer; it must not
    // be used after this.
    WritePng(name, std::move(strip), stripWidth, height);
}

GS_BUILTIN_HANDLER(background_save)
{
    const CBackgroundImage* background = Background_Get(Arg_GetInt32(args, 0));
    const char* name = Arg_GetString(args, 1);
    // A null name gets the same report as a missing background, whereas sprite_save_strip returns
    // silently for either.
    if (background == nullptr || name == nullptr) {
        Error_ReportRuntime("Trying to save non-existing background bitmap.", false);
        return;
    }
    const CBitmap32& image = background->Bitmap();
    if (!image.IsValid()) {
        DebugConsole.Output("background_save() failed - no bitmap data available\n");
        return;
    }
    WritePng(name, PixelsOf(image), image.GetWidth(), image.GetHeight());
}

// Sprites and backgrounds have separate tables because each is registered by its own function, at
// its own place in the resource order.
constexpr BuiltinRow kSpriteSaveRows[] = {
    {"sprite_save", Builtin_sprite_save, 3},
    {"sprite_save_strip", Builtin_sprite_save_strip, 2},
};

constexpr BuiltinRow kBackgroundSaveRows[] = {
    {"background_save", Builtin_background_save, 2},
};

}  // namespace

void ResourceSpriteSave_RegisterBuiltins() { Code_Function_RegisterRows(kSpriteSaveRows); }
void ResourceBackgroundSave_RegisterBuiltins() { Code_Function_RegisterRows(kBackgroundSaveRows); }
