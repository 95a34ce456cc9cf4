/*
 * Gives scripts the display's mode, the mouse in screen coordinates and the device options. The
 * mode setters act at once: they ask for the new mode, store its success and reset the device.
 * Antialiasing, vertical sync and alternate sync are recorded first, and a countdown in
 * DeviceSetup_State() leaves the reset to the frame tick. The vertex buffer method is kept as two
 * flags of g_RunnerOptions, which its getter and setter translate from and to the script's number.
 */
#include "runner/builtins/display_builtins.h"

#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/gpu_state_cache.h"

namespace {

// The display change that the frame tick makes at once: a device reset with the new settings.
constexpr int32_t kResetNextFrame = 1;

// Scripts receive truth values as the reals 1 and 0.
void SetFlag(ScriptValue& result, bool value) { result.SetReal(value ? 1.0 : 0.0); }

// Vertex buffer methods as scripts number them.
constexpr int32_t kMethodNone = 0;
constexpr int32_t kMethodSingle = 1;
constexpr int32_t kMethodMultiple = 2;

GS_BUILTIN_HANDLER(display_get_width) { result.SetReal(Display_GetWidth()); }
GS_BUILTIN_HANDLER(display_get_height) { result.SetReal(Display_GetHeight()); }
GS_BUILTIN_HANDLER(display_get_colordepth) { result.SetReal(Display_GetColourDepth()); }
GS_BUILTIN_HANDLER(display_get_frequency) { result.SetReal(Display_GetFrequency()); }
// Desktop displays here have no orientation sensor: always landscape.
GS_BUILTIN_HANDLER(display_get_orientation) { result.SetReal(0.0); }

// A mode change answers its own success; the device reset that follows is not reported.
GS_BUILTIN_HANDLER(display_set_size)
{
    // The success is stored before the reset, and the reset runs even when the mode change failed.
    SetFlag(result, Display_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
    GR_D3D_Reset();
}

GS_BUILTIN_HANDLER(display_set_colordepth)
{
    SetFlag(result, Display_SetColourDepth(Arg_GetInt32(args, 0)));
    GR_D3D_Reset();
}

GS_BUILTIN_HANDLER(display_set_frequency)
{
    SetFlag(result, Display_SetFrequency(Arg_GetInt32(args, 0)));
    GR_D3D_Reset();
}

GS_BUILTIN_HANDLER(display_set_all)
{
    SetFlag(result, Display_SetAll(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                   Arg_GetInt32(args, 3)));
    GR_D3D_Reset();
}

GS_BUILTIN_HANDLER(display_test_all)
{
    // Only asks whether the mode is possible, so no device reset follows.
    SetFlag(result, Display_TestAll(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetInt32(args, 3)));
}

GS_BUILTIN_HANDLER(display_reset)
{
    // Keeps the low byte of the number: 4 stays 4, 258 becomes 2 and -1 becomes 255.
    Display_SetAntialias(Arg_GetInt32(args, 0) & 0xFF);
    Display_SetVSync(Arg_GetBool(args, 1));
    // Set after both options, which the coming reset takes up. Calling the built-in again before
    // the tick writes the same value, so one reset stays pending.
    DeviceSetup_State().displayChangeCountdown = kResetNextFrame;
}

GS_BUILTIN_HANDLER(display_mouse_get_x) { result.SetReal(Display_MouseGetX()); }
GS_BUILTIN_HANDLER(display_mouse_get_y) { result.SetReal(Display_MouseGetY()); }
GS_BUILTIN_HANDLER(display_mouse_set) { Display_MouseSet(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

GS_BUILTIN_HANDLER(display_get_windows_vertex_buffer_method)
{
    const RunnerOptions& o = g_RunnerOptions;
    // noVertexBuffer must be tested first: method 0 sets both flags, so testing singleVertexBuffer
    // first would answer 1 for it.
    result.SetReal(o.noVertexBuffer ? kMethodNone : o.singleVertexBuffer ? kMethodSingle : kMethodMultiple);
}

GS_BUILTIN_HANDLER(display_set_windows_vertex_buffer_method)
{
    // Drawing that is still batched goes out before the flags change, so it is not split between
    // two methods.
    GraphicsFlush();
    RunnerOptions& o = g_RunnerOptions;
    switch (Arg_GetInt32(args, 0)) {
    // Both flags go up here; the getter still answers 0 because noVertexBuffer wins.
    case kMethodNone: o.noVertexBuffer = true; o.singleVertexBuffer = true; break;
    case kMethodSingle: o.noVertexBuffer = false; o.singleVertexBuffer = true; break;
    case kMethodMultiple: o.noVertexBuffer = false; o.singleVertexBuffer = false; break;
    // Any other number, such as 3, leaves both flags as they were, though the flush has already
    // happened.
    default: break;
    }
    // The answer is 0 in every case, neither the former method nor a sign of success.
    result.SetReal(0.0);
}

GS_BUILTIN_HANDLER(display_get_windows_alternate_sync) { SetFlag(result, DeviceSetup_State().alternateSync); }

GS_BUILTIN_HANDLER(display_set_windows_alternate_sync)
{
    // The getter answers the new value from now on, while the device takes it with the reset in
    // the coming frame.
    DeviceSetup_State().alternateSync = Arg_GetBool(args, 0);
    DeviceSetup_State().displayChangeCountdown = kResetNextFrame;
    result.SetReal(0.0);
}

// The desktop has no system bars that a game could hide: the answer is 0 and nothing changes.
GS_BUILTIN_HANDLER(display_set_ui_visibility) { result.SetReal(0.0); }

// The last number is the argument count and has to cover the indexes the handler reads:
// display_set_all reads 0 to 3, so its row says 4.
constexpr BuiltinRow kDisplayRows[] = {
    {"display_get_width", Builtin_display_get_width, 0},
    {"display_get_height", Builtin_display_get_height, 0},
    {"display_get_colordepth", Builtin_display_get_colordepth, 0},
    {"display_get_frequency", Builtin_display_get_frequency, 0},
    {"display_get_orientation", Builtin_display_get_orientation, 0},
    {"display_set_size", Builtin_display_set_size, 2},
    {"display_set_colordepth", Builtin_display_set_colordepth, 1},
    {"display_set_frequency", Builtin_display_set_frequency, 1},
    {"display_set_all", Builtin_display_set_all, 4},
    {"display_test_all", Builtin_display_test_all, 4},
    {"display_reset", Builtin_display_reset, 2},
    {"display_mouse_get_x", Builtin_display_mouse_get_x, 0},
    {"display_mouse_get_y", Builtin_display_mouse_get_y, 0},
    {"display_mouse_set", Builtin_display_mouse_set, 2},
    {"display_get_windows_vertex_buffer_method", Builtin_display_get_windows_vertex_buffer_method, 0},
    {"display_set_windows_vertex_buffer_method", Builtin_display_set_windows_vertex_buffer_method, 1},
    {"display_get_windows_alternate_sync", Builtin_display_get_windows_alternate_sync, 0},
    {"display_set_windows_alternate_sync", Builtin_display_set_windows_alternate_sync, 1},
    {"display_set_ui_visibility", Builtin_display_set_ui_visibility, 1},
};

}  // namespace

void Display_RegisterDisplayRows() { Code_Function_RegisterRows(kDisplayRows); }

void Display_RegisterBuiltins()
{
    Display_RegisterDisplayRows();
    Display_RegisterWindowRows();
    Display_RegisterScreenRows();
}
