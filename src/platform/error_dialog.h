#pragma once
// The modal "Code Error" dialog of runtime errors.
#include <string>

#include "platform/service_slot.h"

// Shows the text with the buttons "Abort", "Ignore" (only when `canIgnore`), "Copy" and "Clear".
// Copy puts the text shown on the clipboard and Clear blanks it; both keep the dialog up. Answers
// true exactly when the dialog ended with Abort. When no box can be shown (no display, or the
// desktop shows none) it prints the text on standard error and answers false.
bool Platform_ShowErrorDialog(const char* text, bool canIgnore);

// The dialog's buttons as the desktop answers them; Closed when the box was closed without a
// button, Unavailable when no box could be shown.
enum class ErrorDialogButton { Unavailable = -2, Closed = -1, Abort = 3, Ignore = 4, Copy = 1063, Clear = 1064 };

// The desktop's box with buttons and its clipboard, as the dialog uses them. The program's wiring
// installs the SDL desktop; the null desktop shows no box (Unavailable) and has no clipboard.
class ErrorDialogDesktop {
public:
    virtual ~ErrorDialogDesktop() = default;
    virtual ErrorDialogButton ShowBox(const std::string& message, bool canIgnore) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
};
// Installing null puts back the null desktop.
extern constinit ServiceSlot<ErrorDialogDesktop> ErrorDesktop;
// The SDL message box and clipboard.
ErrorDialogDesktop& ErrorDesktop_Sdl();
