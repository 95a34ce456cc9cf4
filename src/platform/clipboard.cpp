/*
 * Each call first makes sure SDL's video is running, starting it if needed and leaving it on; when
 * that fails, the call answers false.
 */
#include "platform/clipboard.h"

#include "platform/sdl_library.h"

namespace {

bool VideoReady() { return Sdl_WasInit(SDL_INIT_VIDEO) != 0 || Sdl_InitSubSystem(SDL_INIT_VIDEO) == 0; }

}  // namespace

bool Platform_ClipboardHasText() { return VideoReady() && Sdl().HasClipboardText() == SDL_TRUE; }

bool Platform_ClipboardGetText(std::string& text)
{
    text.clear();
    if (!VideoReady()) return false;
    char* held = Sdl().GetClipboardText();   // "" when there is none; never null unless out of memory
    if (held == nullptr) return false;
    text = held;
    // SDL allocated the string, so SDL's own free releases it, after the copy.
    Sdl().free(held);
    return !text.empty();
}

bool Platform_ClipboardSetText(const char* utf8)
{
    return VideoReady() && Sdl().SetClipboardText(utf8 != nullptr ? utf8 : "") == 0;
}
