#include <cstdint>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "graphics/capture.h"
#include "graphics/capture_files.h"
#include "graphics/device_setup.h"
#include "runner/builtins/display_builtins.h"
#include "runner/builtins/pixel_rows.h"

namespace {

// The rectangle of the back buffer (or of the surface drawn into) as an opaque PNG of the size the
// read delivered; nothing when nothing could be read.
void SaveScreenRectangle(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    std::vector<uint32_t> pixels =
        Screen_ReadPixels(setup.backBufferWidth, setup.backBufferHeight, x, y, width, height);
    if (pixels.empty()) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels.data());
    Pixels_SwapRedBlue(bytes, width, height);
    Pixels_SetOpaque(bytes, width, height);
    Png_WriteFile(name, bytes, width, height);
}

void SaveBackBuffer(const char* name)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    SaveScreenRectangle(name, 0, 0, setup.backBufferWidth, setup.backBufferHeight);
}

GS_BUILTIN_HANDLER(screen_save) { SaveBackBuffer(Arg_GetString(args, 0)); }

// The rectangle is clipped to the back buffer first; nothing is saved when nothing is left.
GS_BUILTIN_HANDLER(screen_save_part)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    int32_t width = Arg_GetInt32(args, 3), height = Arg_GetInt32(args, 4);
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    if (int64_t(x) + width > setup.backBufferWidth) width = setup.backBufferWidth - x;
    if (int64_t(y) + height > setup.backBufferHeight) height = setup.backBufferHeight - y;
    if (width <= 0 || height <= 0) return;
    SaveScreenRectangle(Arg_GetString(args, 0), x, y, width, height);
}

constexpr BuiltinRow kScreenRows[] = {
    {"screen_save", Builtin_screen_save, 1},
    {"screen_save_part", Builtin_screen_save_part, 5},
};

}  // namespace

void Screen_SaveSnapshot(const char* name)
{
    if (name == nullptr || *name == '\0') {
        Error_ReportRuntime("Trying to save screen to empty image file name.", false);
        return;
    }
    SaveBackBuffer(name);
}

void Display_RegisterScreenRows() { Code_Function_RegisterRows(kScreenRows); }
