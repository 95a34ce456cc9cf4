/*
 * Runs the error dialog as a loop over whichever desktop is installed in ErrorDesktop.
 * Platform_ShowErrorDialog holds the text, shows it through ShowBox and acts on the button, while
 * the desktop only shows boxes and sets the clipboard. The SDL desktop goes through
 * Platform_RunEndableBox, so a termination closes the box. Without a usable box the text is
 * printed instead.
 */
#include "platform/error_dialog.h"
#include "platform/service_slot.h"

#include "platform/sdl_library.h"

#include <optional>
#include <string>

#include "platform/box_line_breaks.h"
#include "platform/endable_box.h"
#include "platform/environment.h"
#include "platform/message_box.h"

namespace {

ErrorDialogButton ShowSdlBox(const std::string& text, bool canIgnore)
{
    // Must outlive the call that shows the box, since data.message points into it.
    const std::string message = BoxText_LineFeeds(text);
    // Room for the largest set, the one with Ignore; `count` tells SDL how many entries are
    // filled.
    SDL_MessageBoxButtonData buttons[4];
    int count = 0;
    // Escape means Ignore when there is one; a box without Ignore closes with Abort.
    Uint32 abortFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!canIgnore) abortFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[count++] = {abortFlags, static_cast<int>(ErrorDialogButton::Abort), "Abort"};
    if (canIgnore)
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(ErrorDialogButton::Ignore), "Ignore"};
    buttons[count++] = {0, static_cast<int>(ErrorDialogButton::Copy), "Copy"};
    buttons[count++] = {0, static_cast<int>(ErrorDialogButton::Clear), "Clear"};

    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = "Code Error";
    data.message = message.c_str();
    data.numbuttons = count;
    data.buttons = buttons;

    // Remains -1 unless SDL reports a button, and then falls to the default case below as Closed.
    int pressed = -1;
    const SdlLibrary* sdl = Sdl_Load();
    if (!sdl) return ErrorDialogButton::Unavailable;
    int shown = -1;
    // A termination closes the box as the window's close button does.
    if (!Platform_RunEndableBox([&] { shown = sdl->ShowMessageBox(&data, &pressed); })) return ErrorDialogButton::Closed;
    // SDL answers 0 when the box was shown; a failure must not pass for a closed box, as
    // Unavailable makes the caller print the text.
    if (shown != 0) return ErrorDialogButton::Unavailable;
    switch (pressed) {
    case static_cast<int>(ErrorDialogButton::Abort): return ErrorDialogButton::Abort;
    case static_cast<int>(ErrorDialogButton::Ignore): return ErrorDialogButton::Ignore;
    case static_cast<int>(ErrorDialogButton::Copy): return ErrorDialogButton::Copy;
    case static_cast<int>(ErrorDialogButton::Clear): return ErrorDialogButton::Clear;
    default: return ErrorDialogButton::Closed;
    }
}

// SDL's clipboard needs its video layer; the dialog starts it when nothing else has.
void SetSdlClipboard(const std::string& text)
{
    // If the video layer cannot start, the copy is dropped without a message and the dialog goes
    // on.
    if (!Sdl_WasInit(SDL_INIT_VIDEO) && Sdl_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    Sdl().SetClipboardText(text.c_str());
}

class SdlDesktop final : public ErrorDialogDesktop {
public:
    ErrorDialogButton ShowBox(const std::string& message, bool canIgnore) override { return ShowSdlBox(message, canIgnore); }
    void SetClipboard(const std::string& text) override { SetSdlClipboard(text); }
};

class NullDesktop final : public ErrorDialogDesktop {
public:
    ErrorDialogButton ShowBox(const std::string&, bool) override { return ErrorDialogButton::Unavailable; }
    void SetClipboard(const std::string&) override {}
};

NullDesktop g_nullDesktop;

// A dialog that cannot be shown still says what it would have shown.
bool PrintInstead(const char* text)
{
    Platform_PrintMessage("", text ? text : "");
    return false;
}

}  // namespace

// constinit has the slot set up before any code runs, so other files' static initialisers can
// already use it and find the null desktop.
constinit ServiceSlot<ErrorDialogDesktop> ErrorDesktop{"ErrorDesktop", g_nullDesktop};
const ServiceListing g_desktopListed{ErrorDesktop};

ErrorDialogDesktop& ErrorDesktop_Sdl()
{
    static SdlDesktop desktop;
    return desktop;
}

bool Platform_ShowErrorDialog(const char* text, bool canIgnore)
{
    if (!Platform_HasDisplay()) return PrintInstead(text);
    // The text the dialog holds; Clear drops it, and the box then shows a blank.
    std::optional<std::string> held;
    // A null text starts out like a cleared one: a blank box with nothing to copy.
    if (text) held = text;
    // Copy and Clear come round again and show a new box; the other answers return.
    for (;;) {
        switch (ErrorDesktop().ShowBox(held ? *held : std::string(" "), canIgnore)) {
        // Prints the original text, not `held`, so the message reaches the output even after
        // Clear.
        case ErrorDialogButton::Unavailable: return PrintInstead(text);
        case ErrorDialogButton::Abort: return true;
        case ErrorDialogButton::Copy:
            // After Clear there is nothing to copy, and the clipboard keeps what it had.
            if (held) ErrorDesktop().SetClipboard(*held);
            break;
        case ErrorDialogButton::Clear: held.reset(); break;
        case ErrorDialogButton::Ignore:
        case ErrorDialogButton::Closed: return false;
        }
    }
}
