#pragma once
// Modal message boxes. Nothing fails silently: a box that cannot be shown (no display, or the
// desktop refuses it) prints its text on standard error instead.

enum class MessageBoxKind { Information, Warning, Error };

// Shows the box and waits until it is closed; without a display it prints the text and answers at once.
void Platform_ShowMessageBox(const char* title, const char* text, MessageBoxKind kind);

// What a box would show, printed on standard error ("<title>: <text>", or the text alone under an
// empty title), for runs that show no boxes at all.
void Platform_PrintMessage(const char* title, const char* text);
