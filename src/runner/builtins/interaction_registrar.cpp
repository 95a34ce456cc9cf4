#include "runner/builtins/interaction_registrar.h"

#include "runner/builtins/dialog_builtins.h"
#include "runner/builtins/hiscore_builtins.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/keyboard_builtins.h"
#include "runner/input/input_builtins.h"
#include "runner/load/load_state.h"

namespace {

// Data of major version 2 and later has no legacy joysticks.
constexpr uint32_t kLastJoystickMajorVersion = 1;

}  // namespace

// The input layer's four runs sit among the key-map, check, wheel and clearing rows.
void Interaction_RegisterBuiltins()
{
    Interaction_RegisterSplashRows();
    Dialog_RegisterShowRows();
    Interaction_RegisterInfoRows();
    HighScore_RegisterBuiltins();
    Interaction_RegisterMessageRows();
    Dialog_RegisterGetRows();
    Interaction_RegisterChooserRows();
    Input_RegisterKeyRows();
    Keyboard_RegisterMapAndCheckRows();
    Input_RegisterButtonRows();
    Mouse_RegisterWheelRows();
    if (LoadState_Get().header.majorVersion <= kLastJoystickMajorVersion) Input_RegisterJoystickRows();
    Input_RegisterClearRows();
    Input_RegisterWaitRows();
    Interaction_RegisterHardwareRows();
}
