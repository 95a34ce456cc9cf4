#pragma once
// A modal box with a text and a row of buttons on the desktop (SDL's message box).

// Shows the box and waits for a button: answers the index of the button pressed, -1 when the box
// was closed without one, and -2 when no box can be shown (no display, or the desktop refuses it).
// `defaultButton` answers the Return key, `cancelButton` the Escape key (-1 for none). A termination
// asked for closes the box (platform/endable_box.h) with the answer of `cancelButton`.
int Platform_ShowChoiceBox(const char* title, const char* text, const char* const* buttons, int count,
                           int defaultButton, int cancelButton);
