#include "platform/error_dialog.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/environment.h"

namespace {

constexpr int kAbortButton = 3;
constexpr int kIgnoreButton = 4;

// The text arrives laid out for an edit box (CR LF breaks); SDL's boxes break at LF only.
std::string ToLineFeeds(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') {
            out += '\n';
            if (p[1] == '\n') ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

bool Platform_ShowErrorDialog(const char* text, bool canIgnore)
{
    if (!Platform_HasDisplay()) return false;
    const std::string message = ToLineFeeds(text ? text : "");

    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    // Escape means Ignore when there is one; a box with Abort alone closes with Abort.
    Uint32 abortFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!canIgnore) abortFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[count++] = {abortFlags, kAbortButton, "Abort"};
    if (canIgnore) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIgnoreButton, "Ignore"};

    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = "Code Error";
    data.message = message.c_str();
    data.numbuttons = count;
    data.buttons = buttons;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
    return pressed == kAbortButton;
}
