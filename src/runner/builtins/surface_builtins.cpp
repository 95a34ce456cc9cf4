// The surface rows of the texture and surface family.
#include <cstdint>
#include <vector>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/value.h"
#include "graphics/capture.h"
#include "graphics/capture_files.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "core/builtin_registry.h"
#include "runner/builtins/pixel_rows.h"
#include "runner/builtins/texture_builtins.h"

// Takes an id that is already an integer, so native code can call it without script values; being
// outside the unnamed namespace, it is also visible to the linker. The target index is fixed at 0,
// while surface_set_target_ext lets the script choose it.
bool surface_set_target_typed(int32_t surface) { return Surface_SetTarget(0, surface); }

namespace {

// Inclusive limit for resizing and saving: a side of 8192 passes and 8193 is refused. The creating
// handlers below do not test it themselves.
constexpr int32_t kLargestSurfaceSide = 8192;
constexpr const char* kNoSurface = "Trying to use non-existing surface.";

int32_t I(const ScriptValue* args, int index) { return Arg_GetInt32(args, index); }
void SetFlag(ScriptValue& result, bool flag) { result.SetReal(flag ? 1.0 : 0.0); }

// The surface id of the argument when it has a surface; reports and answers false otherwise.
bool ExistingSurface(const ScriptValue* args, int index, int32_t& id)
{
    // The id is stored before the test, so callers must go by the return value and not by `id`.
    id = I(args, index);
    if (Surface_Exists(id)) return true;
    Error_ReportRuntime(kNoSurface, false);
    return false;
}

// Goes from surface id to texture id to device handle. Its callers in this file check first that
// the surface exists.
GRTextureHandle DeviceTexture(int32_t surface) { return Texture_GetDeviceTexture(Surface_GetTexture(surface)); }

GS_BUILTIN_HANDLER(surface_create) { result.SetReal(Surface_Create(I(args, 0), I(args, 1), -1)); }
GS_BUILTIN_HANDLER(surface_create_special)
{
    result.SetReal(Surface_CreateSpecial(I(args, 0), I(args, 1), -1, I(args, 2)));
}
GS_BUILTIN_HANDLER(surface_create_ext)
{
    // Always reports and answers -1 without reading its arguments.
    Error_ReportRuntime("surface_create_ext() not supported", false);
    result.SetReal(-1.0);
}

// The application surface is resized by the next frame's drawing; any other surface now.
GS_BUILTIN_HANDLER(surface_resize)
{
    const int32_t id = I(args, 0), width = I(args, 1), height = I(args, 2);
    // Tested before the two cases split, so a pending size for the application surface also lies
    // within 1 to 8192.
    if (width < 1 || height < 1 || width > kLargestSurfaceSide || height > kLargestSurfaceSide) {
        Error_ReportRuntime("Invalid surface dimensions", false);
        return;
    }
    if (id == GameState_Get().applicationSurface) {
        // Only notes the request, so a result of 1 means accepted, not yet resized. A second call
        // before the request is taken up overwrites the size, and the last one wins.
        GameState_Get().pendingSurfaceWidth = width;
        GameState_Get().pendingSurfaceHeight = height;
        GameState_Get().pendingSurfaceResize = 1;
        result.SetReal(1.0);
        return;
    }
    if (!Surface_Exists(id)) {
        Error_ReportRuntime("Surface does not exist", false);
        return;
    }
    // When the resize fails, `result` is not written and keeps what it held on entry, as in the
    // reported cases above.
    if (Surface_Resize(id, width, height)) result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(surface_exists) { SetFlag(result, Surface_Exists(I(args, 0))); }
GS_BUILTIN_HANDLER(surface_free) { Surface_Free(I(args, 0), false); }
GS_BUILTIN_HANDLER(surface_get_width) { result.SetReal(Surface_GetWidth(I(args, 0))); }
GS_BUILTIN_HANDLER(surface_get_height) { result.SetReal(Surface_GetHeight(I(args, 0))); }
GS_BUILTIN_HANDLER(surface_get_texture)
{
    const int32_t id = I(args, 0);
    // A missing surface gives -1 without a report, unlike the handlers that use ExistingSurface.
    const int32_t texture = Surface_Exists(id) ? Surface_GetTexture(id) : -1;
    // The pointer value is a texture id in disguise, not an address, and must never be
    // dereferenced. Widening through intptr_t first keeps the sign, so -1 converts back to -1.
    result.SetPointer(reinterpret_cast<void*>(static_cast<intptr_t>(texture)));
}
GS_BUILTIN_HANDLER(surface_set_target) { SetFlag(result, surface_set_target_typed(I(args, 0))); }
GS_BUILTIN_HANDLER(surface_set_target_ext) { SetFlag(result, Surface_SetTarget(I(args, 0), I(args, 1))); }
GS_BUILTIN_HANDLER(surface_reset_target) { SetFlag(result, Surface_ResetTarget()); }

// The rectangle of the surface as a PNG in the save area, alpha as it is; the rectangle is not
// clipped (what lies outside the surface is written clear).
// A side longer than any surface's saves nothing: the block would be mostly empty, and big enough
// to exhaust memory.
void SaveRect(int32_t id, const char* fileName, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width > kLargestSurfaceSide || height > kLargestSurfaceSide) return;
    std::vector<uint32_t> pixels = GRTexture_ReadPixels(DeviceTexture(id), x, y, width, height);
    // An empty read or a null file name ends here with no file written and no report from this
    // function.
    if (pixels.empty() || fileName == nullptr) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels.data());
    // Swaps in place, which touches only this local copy of the pixels and not the texture. It has
    // to come before the write, because the pixels are read back with blue in the lowest byte.
    Pixels_SwapRedBlue(bytes, width, height);
    Png_WriteFile(fileName, bytes, width, height);
}

GS_BUILTIN_HANDLER(surface_save)
{
    if (int32_t id = 0; ExistingSurface(args, 0, id))
        SaveRect(id, Arg_GetString(args, 1), 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}

GS_BUILTIN_HANDLER(surface_save_part)
{
    // Arguments 2 to 5 are x, y, width and height, passed on as the script gave them.
    if (int32_t id = 0; ExistingSurface(args, 0, id))
        SaveRect(id, Arg_GetString(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5));
}

// The pixel as a colour 0xAABBGGRR; 0 when nothing is read there.
bool PixelAt(const ScriptValue* args, uint32_t& colour)
{
    int32_t id = 0;
    if (!ExistingSurface(args, 0, id)) return false;
    // From here on the answer is true even if nothing can be read at the position; the colour is
    // then 0.
    colour = 0;
    const std::vector<uint32_t> pixel = GRTexture_ReadPixels(DeviceTexture(id), I(args, 1), I(args, 2), 1, 1);
    if (!pixel.empty()) {
        const uint32_t p = pixel[0];
        // Alpha and green stay in place while red and blue change places: 0xFF112233 becomes
        // 0xFF332211.
        colour = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    return true;
}

GS_BUILTIN_HANDLER(surface_getpixel_ext)
{
    // Alpha stays in the top byte, and as the colour is unsigned the real is never negative.
    // Without a surface `result` is left unwritten.
    if (uint32_t colour = 0; PixelAt(args, colour)) result.SetReal(colour);
}

GS_BUILTIN_HANDLER(surface_getpixel)
{
    uint32_t colour = 0;
    // The returned flag can be ignored because `colour` starts at 0: a missing surface is reported
    // and then yields 0. The mask below drops alpha, so 0xFF332211 gives 0x332211.
    PixelAt(args, colour);
    result.SetReal(colour & 0xFFFFFFu);
}

// Copies from the source (argument 3) into the destination (argument 0); both must exist.
void CopyRect(const ScriptValue* args, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
{
    int32_t destination = 0, source = 0;
    // The second test is skipped when the first fails, so two missing surfaces cause one report,
    // for the destination.
    if (!ExistingSurface(args, 0, destination) || !ExistingSurface(args, 3, source)) return;
    GRTexture_CopyRect(DeviceTexture(destination), I(args, 1), I(args, 2), DeviceTexture(source), sourceX, sourceY,
                       width, height);
}

GS_BUILTIN_HANDLER(surface_copy)
{
    // The source's size is asked for before CopyRect has checked that the source exists. For a
    // missing source, CopyRect returns before using that size.
    const int32_t source = I(args, 3);
    CopyRect(args, 0, 0, Surface_GetWidth(source), Surface_GetHeight(source));
}

// Arguments 4 to 7 are the source rectangle: x, y, width and height. Arguments 0 to 3 mean the
// same as for surface_copy.
GS_BUILTIN_HANDLER(surface_copy_part) { CopyRect(args, I(args, 4), I(args, 5), I(args, 6), I(args, 7)); }

constexpr BuiltinRow kSurfaceRows[] = {
    {"surface_create", Builtin_surface_create, 2},
    {"surface_create_special", Builtin_surface_create_special, 3},
    {"surface_create_ext", Builtin_surface_create_ext, 3},
    {"surface_resize", Builtin_surface_resize, 3},
    {"surface_exists", Builtin_surface_exists, 1},
    {"surface_free", Builtin_surface_free, 1},
    {"surface_get_width", Builtin_surface_get_width, 1},
    {"surface_get_height", Builtin_surface_get_height, 1},
    {"surface_get_texture", Builtin_surface_get_texture, 1},
    {"surface_set_target", Builtin_surface_set_target, 1},
    {"surface_set_target_ext", Builtin_surface_set_target_ext, 2},
    {"surface_reset_target", Builtin_surface_reset_target, 0},
    {"surface_save", Builtin_surface_save, 2},
    {"surface_save_part", Builtin_surface_save_part, 6},
    {"surface_getpixel_ext", Builtin_surface_getpixel_ext, 3},
    {"surface_getpixel", Builtin_surface_getpixel, 3},
    {"surface_copy", Builtin_surface_copy, 4},
    {"surface_copy_part", Builtin_surface_copy_part, 8},
};

}  // namespace

// The span refers to a table with static lifetime and stays valid after the call.
std::span<const BuiltinRow> Surface_BuiltinRows() { return kSurfaceRows; }
