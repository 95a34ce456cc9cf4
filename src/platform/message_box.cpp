/*
 * Tries SDL's own message box when there is a display, and falls through to standard error when
 * there is none or SDL does not show the box. A box ended by a termination takes neither path
 * further.
 */
#include "platform/message_box.h"

#include "platform/sdl_library.h"

#include <cstdio>
#include <cstring>

#include "platform/endable_box.h"
#include "platform/environment.h"

void Platform_PrintMessage(const char* title, const char* text)
{
    if (!text) text = "";
    if (title && *title)
        std::fprintf(stderr, "%s: %s", title, text);
    else
        std::fputs(text, stderr);
    // Ends the line only when the text does not: "Saved\n" stays as it is, "Saved" and an empty
    // text get a newline.
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Platform_ShowMessageBox(const char* title, const char* text, MessageBoxKind kind)
{
    if (Platform_HasDisplay()) {
        const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                             : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                               : SDL_MESSAGEBOX_INFORMATION;
        const SdlLibrary* sdl = Sdl_Load();
        // Starts as a failure, so a missing library, which skips the call, also ends in printing.
        int shown = -1;
        // A box a termination closed, or never opened, is not printed either: the run is ending.
        if (sdl && !Platform_RunEndableBox([&] {
                shown = sdl->ShowSimpleMessageBox(flags, title ? title : "", text ? text : "", nullptr);
            }))
            return;
        if (shown == 0) return;
    }
    Platform_PrintMessage(title, text);
}
