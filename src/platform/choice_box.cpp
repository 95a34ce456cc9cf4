/*
 * Builds SDL's button table from the caller's labels and runs the message box inside
 * Platform_RunEndableBox, so that a termination can end the wait. The result is a button index, -1
 * or kNotShown.
 */
#include "platform/choice_box.h"

#include "platform/sdl_library.h"

#include <string>
#include <vector>

#include "platform/box_line_breaks.h"
#include "platform/endable_box.h"
#include "platform/environment.h"

namespace {

constexpr int kNotShown = -2;

}  // namespace

int Platform_ShowChoiceBox(const char* title, const char* text, const char* const* buttons, int count,
                           int defaultButton, int cancelButton)
{
    if (!Platform_HasDisplay() || count <= 0) return kNotShown;
    std::vector<SDL_MessageBoxButtonData> data(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == cancelButton) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the index itself, so `pressed` needs no translation. One button can carry both
        // key flags.
        data[static_cast<size_t>(i)] = SDL_MessageBoxButtonData{flags, i, buttons[i]};
    }
    // Named so that the characters `box` points to live until the box closes.
    const std::string message = BoxText_LineFeeds(text ? text : "");
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title ? title : "", message.c_str(),
                                 count, data.data(), nullptr};
    int pressed = -1;
    const SdlLibrary* sdl = Sdl_Load();
    if (!sdl) return kNotShown;
    // Stays nonzero unless SDL reports success, which separates a failed box from one closed
    // without a button.
    int shown = -1;
    // A termination closes the box as its cancel button does.
    if (!Platform_RunEndableBox([&] { shown = sdl->ShowMessageBox(&box, &pressed); })) return cancelButton;
    if (shown != 0) return kNotShown;
    return pressed;
}
