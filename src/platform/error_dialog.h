#pragma once
// The modal "Code Error" dialog of runtime errors.
#include <string>

// Shows the text with the buttons "Abort", "Ignore" (only when `canIgnore`), "Copy" and "Clear".
// Copy puts the text shown on the clipboard and Clear blanks it; both keep the dialog up. Answers
// true exactly when the dialog ended with Abort. Without a display it shows nothing and answers
// false.
bool Platform_ShowErrorDialog(const char* text, bool canIgnore);

// The dialog's buttons as the show seam answers them; Closed when the box could not be shown or
// was closed without a button.
enum class ErrorDialogButton { Closed = -1, Abort = 3, Ignore = 4, Copy = 1063, Clear = 1064 };

// What the dialog uses of the desktop; by default SDL's message box and clipboard.
struct ErrorDialogSeams {
    ErrorDialogButton (*show)(const std::string& message, bool canIgnore) = nullptr;
    void (*setClipboard)(const std::string& text) = nullptr;
};
ErrorDialogSeams& Platform_ErrorDialogSeams();
