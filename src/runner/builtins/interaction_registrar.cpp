#include "runner/builtins/interaction_registrar.h"

#include "runner/builtins/dialog_builtins.h"
#include "runner/builtins/hiscore_builtins.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/keyboard_builtins.h"
#include "runner/input/input_builtins.h"

// The input layer registers its numlock, key-simulation, direct-key, button, wait and joystick
// rows as one block; the key-map, check, wheel and clearing rows follow it.
void Interaction_RegisterBuiltins()
{
    Interaction_RegisterSplashRows();
    Dialog_RegisterShowRows();
    Interaction_RegisterInfoRows();
    HighScore_RegisterBuiltins();
    Interaction_RegisterMessageRows();
    Dialog_RegisterGetRows();
    Interaction_RegisterChooserRows();
    Input_RegisterBuiltins();
    Keyboard_RegisterMapAndCheckRows();
    Mouse_RegisterWheelRows();
    Input_RegisterClearRows();
    Interaction_RegisterHardwareRows();
}
