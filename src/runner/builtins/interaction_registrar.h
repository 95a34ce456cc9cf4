#pragma once
// The interaction family: dialogs, the high-score table, message and menu rows, file choosers,
// keyboard, mouse and joystick input.
void Interaction_RegisterBuiltins();
