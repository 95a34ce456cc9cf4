#include "platform/clipboard.h"

#include <SDL2/SDL.h>

namespace {

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

}  // namespace

bool Platform_ClipboardHasText() { return VideoReady() && SDL_HasClipboardText() == SDL_TRUE; }

bool Platform_ClipboardGetText(std::string& text)
{
    text.clear();
    if (!VideoReady()) return false;
    char* held = SDL_GetClipboardText();   // "" when there is none; never null unless out of memory
    if (held == nullptr) return false;
    text = held;
    SDL_free(held);
    return !text.empty();
}

bool Platform_ClipboardSetText(const char* utf8)
{
    return VideoReady() && SDL_SetClipboardText(utf8 != nullptr ? utf8 : "") == 0;
}
