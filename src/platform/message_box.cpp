#include "platform/message_box.h"

#include <SDL2/SDL.h>

#include "platform/environment.h"

void Platform_ShowMessageBox(const char* title, const char* text, MessageBoxKind kind)
{
    if (!Platform_HasDisplay()) return;
    Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, title ? title : "", text ? text : "", nullptr);
}
