#pragma once
// The GUI size and application-surface built-ins: the GUI layer's size or maximise scaling, mouse
// positions mapped into GUI coordinates, switching the application surface and where in the
// window it is shown.
#include "core/builtin_registry.h"

namespace GuiBuiltins {
extern const BuiltinHandler SetGuiSize, SetGuiMaximise, GetGuiWidth, GetGuiHeight, MouseXToGui, MouseYToGui,
    SurfaceDrawEnable, SurfaceEnable, SurfaceIsEnabled, GetPosition;
}  // namespace GuiBuiltins
