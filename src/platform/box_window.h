#pragma once
// The window the platform's own dialog boxes are drawn in, and what opening one needs: the box's
// font, SDL and its video support. Shared by the modal text-input box and the modeless box.
#include <string>

#include "platform/dialog_font.h"
#include "platform/sdl_library.h"

// The window an event names, or 0 for one that names none.
Uint32 BoxWindow_EventWindow(const SDL_Event& event);

// SDL and the font a box needs, ready, with SDL's video started when nothing had started it (and
// stopped again when this goes). False, with the reason in `whyNotShown`, when a box cannot be
// shown: `noFont` tells whether the font was what failed.
class BoxSetup {
public:
    BoxSetup() = default;
    ~BoxSetup();
    BoxSetup(const BoxSetup&) = delete;
    BoxSetup& operator=(const BoxSetup&) = delete;

    bool Open(const std::string& fontFile, std::string& whyNotShown, bool& noFont);

    const SdlLibrary* sdl = nullptr;
    DialogFont font;
    bool startedVideo = false;
};

class BoxWindow {
public:
    BoxWindow(const SdlLibrary& sdl, const std::string& title, int width, int height);
    ~BoxWindow();
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

    bool Open() const { return m_window != nullptr; }
    Uint32 Id() const { return m_id; }
    // Puts the canvas on the window.
    void Present(PixelCanvas& canvas);

private:
    const SdlLibrary& m_sdl;
    SDL_Window* m_window = nullptr;
    Uint32 m_id = 0;
    bool m_textInputWasOn = false;
};
