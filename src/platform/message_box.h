#pragma once
// Modal message boxes. Without a display they show nothing and answer at once.

enum class MessageBoxKind { Information, Warning, Error };

void Platform_ShowMessageBox(const char* title, const char* text, MessageBoxKind kind);
