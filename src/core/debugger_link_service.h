#pragma once
// The remote debugger as the error report and the consoles reach it. The null link is a debugger
// that is not connected: errors go to the dialog and the console, lines go nowhere else.
#include "platform/service_slot.h"
class DebuggerLinkService {
public:
    virtual ~DebuggerLinkService() = default;
    virtual bool Connected() = 0;
    // Hands an error's dialog text over and waits while the debugger keeps the game paused.
    virtual void ShowError(const char* text) = 0;
    virtual bool OwnsErrorOutput() = 0;   // the debugger prints errors instead of the console
    virtual void ConsoleLine(const char* text) = 0;   // a copy of every console line
};
// Installing null puts back the null link.
extern constinit ServiceSlot<DebuggerLinkService> DebuggerLinks;
