/*
 * Implements the script functions that set and report the GUI size, turn mouse positions into GUI
 * units and switch the application surface. The handlers take their arguments by index and keep
 * nothing of their own; they work on the GUI, window, device and game state. A negative GUI width
 * or height means none is set, and the size getters and the mouse conversion then use the back
 * buffer's. The constants at the end make the handlers reachable from other files.
 */
#include "services/gui_builtins.h"

#include <cmath>

#include "core/argument_getters.h"
#include "core/game_state.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "graphics/device_setup.h"
#include "graphics/gui_pass.h"
#include "graphics/window_ops.h"
#include "services/service_host.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kMouseDevices = 10;

void SetGuiSize(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    Gui_SetSize(Arg_GetInt32(arguments, 0), Arg_GetInt32(arguments, 1));
    result.SetReal(0.0);
}

// Only the arguments given are read, up to four; the others keep their defaults.
void SetGuiMaximise(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    // A call with the single argument 2 passes on 2, 1 and the two kGuiNoOffset marks; the second
    // value does not follow the first.
    float values[4] = {1.0f, 1.0f, kGuiNoOffset, kGuiNoOffset};
    for (int32_t i = 0; i < argumentCount && i < 4; ++i) values[i] = Arg_GetFloat(arguments, i);
    Gui_SetMaximise(values[0], values[1], values[2], values[3]);
}

void GetGuiWidth(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    const int32_t width = Gui_State().width;
    // Zero counts as a set size; only a negative one falls back.
    result.SetReal(width >= 0 ? width : DeviceSetup_State().backBufferWidth);
}

void GetGuiHeight(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    const int32_t height = Gui_State().height;
    result.SetReal(height >= 0 ? height : DeviceSetup_State().backBufferHeight);
}

// floor(p * s - edge * s) with s = GUI size / shown size, every step in single precision. A
// device outside 0 to 9 leaves the result undefined.
template <bool X>
void MouseToGui(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    const int32_t device = Arg_GetInt32(arguments, 0);
    if (device < 0 || device >= kMouseDevices) return;
    const float position = float(X ? ServicesHost().MouseRawX(device) : ServicesHost().MouseRawY(device));
    const WindowRect rect = Window_GetApplicationRect();
    const float edge = float(X ? rect.left : rect.top);
    const int32_t guiSize = X ? Gui_State().width : Gui_State().height;
    const int32_t client = X ? Window_GetWidth() : Window_GetHeight();
    float g = 0.0f, d = 0.0f;
    // With a client 1000 wide, a left edge of 100 and a GUI 400 wide, s is 400 / 800 = 0.5 and a
    // raw x of 500 gives 250 - 50 = 200. The shown size assumes equal margins on both sides; with
    // no GUI size the whole client is taken instead.
    if (guiSize < 0) {
        g = float(X ? DeviceSetup_State().backBufferWidth : DeviceSetup_State().backBufferHeight);
        d = float(client);
    } else {
        g = float(guiSize);
        d = float(client) - 2.0f * edge;
    }
    const float s = g / d;
    // Two products rather than (position - edge) * s, which can round differently in single
    // precision and tip the floor to a neighbouring number.
    const float scaled = position * s;
    const float shift = edge * s;
    result.SetReal(std::floor(scaled - shift));
}

void SurfaceDrawEnable(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    GameState_Get().applicationSurfaceAutoDraw = Arg_GetReal(arguments, 0) > 0.5 ? 1 : 0;
}

void SurfaceEnable(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    // Must come before the switch changes. The size is noted only while the surface is on, so
    // disabling it twice keeps the size from the first time.
    if (GameState_Get().applicationSurfaceEnabled != 0) {
        GameState_Get().applicationSurfaceRestoreWidth = GameState_Get().applicationSurfaceWidth;
        GameState_Get().applicationSurfaceRestoreHeight = GameState_Get().applicationSurfaceHeight;
    }
    GameState_Get().applicationSurfaceEnabled = Arg_GetReal(arguments, 0) > 0.5 ? 1 : 0;
}

void SurfaceIsEnabled(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(GameState_Get().applicationSurfaceEnabled != 0 ? 1.0 : 0.0);
}

void GetPosition(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    const WindowRect rect = Window_GetApplicationRect();
    const double values[4] = {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
    // The array holds the edges left, top, right, bottom, not a width and height.
    ScriptValue_SetRealArray(result, values, 4);
}

}  // namespace

namespace GuiBuiltins {
// The leading :: is needed because a bare SetGuiSize here would name the constant being defined.
// The extern declaration in the header gives these constants external linkage, which const would
// otherwise deny them.
const BuiltinHandler SetGuiSize = ::SetGuiSize, SetGuiMaximise = ::SetGuiMaximise, GetGuiWidth = ::GetGuiWidth,
                     GetGuiHeight = ::GetGuiHeight, MouseXToGui = MouseToGui<true>, MouseYToGui = MouseToGui<false>,
                     SurfaceDrawEnable = ::SurfaceDrawEnable, SurfaceEnable = ::SurfaceEnable,
                     SurfaceIsEnabled = ::SurfaceIsEnabled, GetPosition = ::GetPosition;
}  // namespace GuiBuiltins
