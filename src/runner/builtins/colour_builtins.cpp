/*
 * Packs, splits, converts and blends colours held in one number, with red in the lowest byte, then
 * green, then blue, and reads pixels from the screen. Colour_Merge and make_colour_rgb_typed hold
 * the arithmetic; their handlers only fetch the arguments. The pixel readers first map a room
 * position to the window through the view being drawn. Registration is left to the caller of
 * Colour_BuiltinRows.
 */
#include "runner/builtins/colour_builtins.h"

#include <cmath>

#include "core/argument_getters.h"
#include "core/game_state.h"
#include "core/value.h"
#include "graphics/colour_hsv.h"
#include "graphics/screen_capture.h"
#include "runner/rooms/window_ops_views.h"
#include "core/builtin_registry.h"

// Blends channel by channel: amount 0 gives `first`, 1 gives `second`. Only the low 24 bits take
// part, so a top byte in either input is dropped. The amount is not clamped: from 0 to 255 with
// amount 2, a channel reaches 510 and wraps to 254.
uint32_t Colour_Merge(uint32_t first, uint32_t second, double amount)
{
    // The inverse is rounded to float while `amount` stays double, so the weights may not add up
    // to exactly 1. Changing either type can shift a channel by one where the sum lies close to a
    // half.
    const float inverse = static_cast<float>(1.0 - amount);
    uint32_t merged = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = static_cast<double>((first >> shift) & 0xFF);
        const double b = static_cast<double>((second >> shift) & 0xFF);
        // Rounded in the default mode (half to even); the wrap goes through 64 bits so that no
        // amount overflows the conversion.
        const double channel = std::nearbyint(a * static_cast<double>(inverse) + b * amount);
        // The limit lies just below 2^63, the end of the int64 range. NaN, infinity and larger
        // values make the channel 0 instead of reaching an undefined conversion.
        const int64_t whole = std::isfinite(channel) && std::fabs(channel) < 9.0e18 ? static_cast<int64_t>(channel) : 0;
        merged |= (static_cast<uint32_t>(whole) & 0xFF) << shift;
    }
    return merged;
}

// The parts are added, not masked, so an oversized part carries into the next: red 256 gives the
// same number as green 1. Unsigned arithmetic makes large or negative parts wrap, where signed
// overflow would be undefined.
int32_t make_colour_rgb_typed(int32_t red, int32_t green, int32_t blue)
{
    const uint32_t sum = static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                         static_cast<uint32_t>(blue) * 65536u;
    return static_cast<int32_t>(sum);
}

namespace {

// The low byte of each argument: 256 acts as 0.
HsvColour HsvArgs(const ScriptValue* args)
{
    return HsvColour{static_cast<uint8_t>(Arg_GetInt32(args, 0)), static_cast<uint8_t>(Arg_GetInt32(args, 1)),
                     static_cast<uint8_t>(Arg_GetInt32(args, 2))};
}

HsvColour HsvOf(const ScriptValue* args) { return Colour_RGBToHSV(static_cast<uint32_t>(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(make_colour_rgb)
{
    result.SetReal(make_colour_rgb_typed(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

GS_BUILTIN_HANDLER(make_colour_hsv) { result.SetReal(Colour_HSVToRGB(HsvArgs(args))); }

// Division truncates toward zero and the remainder follows the dividend's sign, so negative colours
// give zero or negative channels.
GS_BUILTIN_HANDLER(colour_get_red) { result.SetReal(Arg_GetInt32(args, 0) % 256); }
// For 33023, red is 33023 % 256 = 255, green is 33023 / 256 = 128, and blue is 0. For -300, red is
// -44 and green -1.
GS_BUILTIN_HANDLER(colour_get_green) { result.SetReal((Arg_GetInt32(args, 0) / 256) % 256); }
GS_BUILTIN_HANDLER(colour_get_blue) { result.SetReal((Arg_GetInt32(args, 0) / 65536) % 256); }

GS_BUILTIN_HANDLER(colour_get_hue) { result.SetReal(HsvOf(args).hue); }
GS_BUILTIN_HANDLER(colour_get_saturation) { result.SetReal(HsvOf(args).saturation); }
GS_BUILTIN_HANDLER(colour_get_value) { result.SetReal(HsvOf(args).value); }

GS_BUILTIN_HANDLER(merge_colour)
{
    const uint32_t first = static_cast<uint32_t>(Arg_GetInt32(args, 0));
    const uint32_t second = static_cast<uint32_t>(Arg_GetInt32(args, 1));
    // The amount is a single-precision argument: merge_colour(0, 255, 0.3) weighs by 0.30000001.
    result.SetReal(Colour_Merge(first, second, Arg_GetFloat(args, 2)));
}

// The screen pixel under a room position, through the view being drawn, with its alpha in the top
// byte.
uint32_t PixelUnder(const ScriptValue* args)
{
    int32_t x = 0, y = 0;
    View_RoomToWindow(GameState_Get().viewCurrent, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), x, y);
    return Screen_GetPixel(x, y);
}

// The pixel stays unsigned on its way to a real, so an alpha of 128 or more does not turn the
// result negative.
GS_BUILTIN_HANDLER(draw_getpixel_ext) { result.SetReal(PixelUnder(args)); }
GS_BUILTIN_HANDLER(draw_getpixel) { result.SetReal(PixelUnder(args) & 0xFFFFFFu); }

// Both spellings share a handler, and the RGB maker has four names; a new alias needs only a row.
constexpr BuiltinRow kColourRows[] = {
    {"make_colour_rgb", Builtin_make_colour_rgb, 3},
    {"make_color_rgb", Builtin_make_colour_rgb, 3},
    {"make_colour", Builtin_make_colour_rgb, 3},
    {"make_color", Builtin_make_colour_rgb, 3},
    {"make_colour_hsv", Builtin_make_colour_hsv, 3},
    {"make_color_hsv", Builtin_make_colour_hsv, 3},
    {"colour_get_red", Builtin_colour_get_red, 1},
    {"color_get_red", Builtin_colour_get_red, 1},
    {"colour_get_green", Builtin_colour_get_green, 1},
    {"color_get_green", Builtin_colour_get_green, 1},
    {"colour_get_blue", Builtin_colour_get_blue, 1},
    {"color_get_blue", Builtin_colour_get_blue, 1},
    {"colour_get_hue", Builtin_colour_get_hue, 1},
    {"color_get_hue", Builtin_colour_get_hue, 1},
    {"colour_get_saturation", Builtin_colour_get_saturation, 1},
    {"color_get_saturation", Builtin_colour_get_saturation, 1},
    {"colour_get_value", Builtin_colour_get_value, 1},
    {"color_get_value", Builtin_colour_get_value, 1},
    {"merge_colour", Builtin_merge_colour, 3},
    {"merge_color", Builtin_merge_colour, 3},
    {"draw_getpixel_ext", Builtin_draw_getpixel_ext, 2},
    {"draw_getpixel", Builtin_draw_getpixel, 2},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinRow> Colour_BuiltinRows() { return kColourRows; }
