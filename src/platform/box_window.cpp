/*
 * Gets SDL and a font ready for a dialog box, then opens a window for it and copies drawn canvases
 * onto that window. BoxSetup::Open has to succeed before a BoxWindow is built on its `sdl`. The
 * setup must also outlive the window, whose destructor still calls through that table and needs
 * video running.
 */
#include "platform/box_window.h"

#include "platform/text_input_box.h"

Uint32 BoxWindow_EventWindow(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

BoxSetup::~BoxSetup()
{
    if (startedVideo) sdl->QuitSubSystem(SDL_INIT_VIDEO);
}

bool BoxSetup::Open(const std::string& fontFile, std::string& whyNotShown, bool& noFont)
{
    // Set before the first check, so both font failures leave it true; once the font is open it is
    // false, and a later failure is SDL's.
    noFont = true;
    if (fontFile.empty()) {
        whyNotShown = "no font file for the box was found (DejaVu Sans of the fonts-dejavu-core package, or another "
                      "sans-serif font, is needed)";
        return false;
    }
    if (!font.Open(fontFile, kTextInputBoxFontPixels, whyNotShown)) return false;
    noFont = false;
    sdl = Sdl_Load();
    if (!sdl) {
        whyNotShown = Sdl_Error();
        return false;
    }
    if (sdl->WasInit(SDL_INIT_VIDEO) == 0) {
        if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
            whyNotShown = sdl->GetError();
            return false;
        }
        // Recorded only when video was started here, so the destructor leaves alone video that was
        // already running.
        startedVideo = true;
    }
    return true;
}

BoxWindow::BoxWindow(const SdlLibrary& sdl, const std::string& title, int width, int height) : m_sdl(sdl)
{
    m_window = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN);
    if (!m_window) return;
    m_id = sdl.GetWindowID(m_window);
    sdl.RaiseWindow(m_window);
    // Text input is SDL's state, so its earlier setting is kept and the destructor stops it only
    // if it was off before.
    m_textInputWasOn = sdl.IsTextInputActive() == SDL_TRUE;
    sdl.StartTextInput();
}

BoxWindow::~BoxWindow()
{
    if (!m_window) return;
    if (!m_textInputWasOn) m_sdl.StopTextInput();
    m_sdl.DestroyWindow(m_window);
}

void BoxWindow::Present(PixelCanvas& canvas)
{
    // The window's own framebuffer, not one kept in a GL texture behind SDL's back: the box
    // must neither start the GL driver nor touch the game's GL state.
    const char* acceleration = m_sdl.GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // A copy, because setting the hint can free the string GetHint returned.
    const std::string kept = acceleration ? acceleration : "";
    m_sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* target = m_sdl.GetWindowSurface(m_window);
    if (acceleration)
        m_sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kept.c_str());
    else
        m_sdl.ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!target) return;
    // The surface borrows the canvas's pixels, so the canvas must stay alive until the blit, and
    // freeing the surface leaves them intact. A row is width * 4 bytes: 1280 for a width of 320.
    SDL_Surface* source = m_sdl.CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), canvas.width, canvas.height, 32,
                                                                canvas.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    m_sdl.UpperBlit(source, nullptr, target, nullptr);
    m_sdl.FreeSurface(source);
    m_sdl.UpdateWindowSurface(m_window);
}
