#include "platform/text_input_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/sdl_library.h"

namespace {

constexpr uint32_t kFace = 0xFFF0F0F0;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kFieldPaper = 0xFFFFFFFF;
constexpr uint32_t kEdge = 0xFF7A7A7A;
constexpr uint32_t kFocusEdge = 0xFF0078D7;
constexpr uint32_t kButton = 0xFFE1E1E1;
constexpr uint32_t kButtonPressed = 0xFFCCE4F7;
constexpr uint32_t kButtonEdge = 0xFFADADAD;
constexpr int kFieldPadding = 4;
constexpr Uint32 kWaitMilliseconds = 100;

// The window an event names, or 0 for one that names none.
Uint32 EventWindow(const SDL_Event& event)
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

void DrawCentred(DialogFont& font, PixelCanvas& canvas, const TextInputRect& rect, const std::string& text, uint32_t colour)
{
    const int x = rect.x + (rect.width - font.Width(text)) / 2;
    font.Draw(canvas, x, rect.y + (rect.height - font.LineHeight()) / 2, text, colour, rect);
}

void DrawButton(DialogFont& font, PixelCanvas& canvas, const TextInputRect& rect, const char* label, bool pressed, bool isDefault)
{
    canvas.Fill(rect, pressed ? kButtonPressed : kButton);
    canvas.Frame(rect, isDefault ? kFocusEdge : kButtonEdge);
    DrawCentred(font, canvas, rect, label, kInk);
}

// The field's text from its start, or scrolled left so that its end (where typing goes) shows.
void DrawField(DialogFont& font, PixelCanvas& canvas, const TextInputRect& rect, const TextInputField& field, bool focused)
{
    canvas.Fill(rect, kFieldPaper);
    canvas.Frame(rect, focused ? kFocusEdge : kEdge);
    const TextInputRect inside{rect.x + kFieldPadding, rect.y + 1, rect.width - 2 * kFieldPadding, rect.height - 2};
    const std::string shown = TextInputForm_ShownText(field);
    const int width = font.Width(shown);
    const int x = inside.x + std::min(0, inside.width - 1 - width);
    const int y = rect.y + (rect.height - font.LineHeight()) / 2;
    font.Draw(canvas, x, y, shown, kInk, inside);
    if (focused) canvas.Fill({x + width, y, 1, font.LineHeight()}, kInk);
}

class BoxWindow {
public:
    BoxWindow(const SdlLibrary& sdl, const TextInputBoxRequest& request, int width, int height) : m_sdl(sdl)
    {
        m_window = sdl.CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_SHOWN);
        if (!m_window) return;
        m_id = sdl.GetWindowID(m_window);
        sdl.RaiseWindow(m_window);
        m_textInputWasOn = sdl.IsTextInputActive() == SDL_TRUE;
        sdl.StartTextInput();
    }
    ~BoxWindow()
    {
        if (!m_window) return;
        if (!m_textInputWasOn) m_sdl.StopTextInput();
        m_sdl.DestroyWindow(m_window);
    }
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

    bool Open() const { return m_window != nullptr; }
    Uint32 Id() const { return m_id; }

    void Present(PixelCanvas& canvas)
    {
        // The window's own framebuffer, not one kept in a GL texture behind SDL's back: the box
        // must neither start the GL driver nor touch the game's GL state.
        const char* acceleration = m_sdl.GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        const std::string kept = acceleration ? acceleration : "";
        m_sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* target = m_sdl.GetWindowSurface(m_window);
        if (acceleration)
            m_sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kept.c_str());
        else
            m_sdl.ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (!target) return;
        SDL_Surface* source = m_sdl.CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), canvas.width, canvas.height, 32,
                                                                    canvas.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        m_sdl.UpperBlit(source, nullptr, target, nullptr);
        m_sdl.FreeSurface(source);
        m_sdl.UpdateWindowSurface(m_window);
    }

private:
    const SdlLibrary& m_sdl;
    SDL_Window* m_window = nullptr;
    Uint32 m_id = 0;
    bool m_textInputWasOn = false;
};

TextInputOutcome RunBox(const SdlLibrary& sdl, BoxWindow& window, TextInputForm& form, DialogFont& font,
                        std::vector<SDL_Event>& putBack)
{
    PixelCanvas canvas(form.Layout().width, form.Layout().height);
    bool drawn = false;
    while (true) {
        if (!drawn) {
            TextInputBox_Draw(form, font, canvas);
            window.Present(canvas);
            drawn = true;
        }
        SDL_Event event;
        if (!sdl.WaitEventTimeout(&event, int(kWaitMilliseconds))) continue;
        const Uint32 named = EventWindow(event);
        if (named != 0 && named != window.Id()) {
            // The other windows' own events still matter to them; their input does not reach them
            // while the box is up.
            if (event.type == SDL_WINDOWEVENT) putBack.push_back(event);
            continue;
        }
        if (event.type == SDL_QUIT) putBack.push_back(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_CLOSE) {
            drawn = false;
            continue;
        }
        const TextInputOutcome outcome = form.Handle(event);
        if (outcome != TextInputOutcome::Open) return outcome;
        drawn = false;
    }
}

}  // namespace

void TextInputBox_Draw(const TextInputForm& form, DialogFont& font, PixelCanvas& canvas)
{
    const TextInputLayout& layout = form.Layout();
    canvas.Fill({0, 0, canvas.width, canvas.height}, kFace);
    for (size_t i = 0; i < layout.promptLines.size(); ++i)
        font.Draw(canvas, layout.prompt.x, layout.prompt.y + int(i) * font.LineHeight(), layout.promptLines[i], kInk, layout.prompt);
    const std::vector<TextInputField>& fields = form.Fields();
    for (size_t i = 0; i < fields.size() && i < layout.fields.size(); ++i) {
        const TextInputRect& label = layout.labels[i];
        if (label.width > 0)
            font.Draw(canvas, label.x, label.y + (label.height - font.LineHeight()) / 2, fields[i].label, kInk, label);
        DrawField(font, canvas, layout.fields[i], fields[i], form.Focus() == i);
    }
    DrawButton(font, canvas, layout.ok, "OK", form.Pressed() == 1, true);
    DrawButton(font, canvas, layout.cancel, "Cancel", form.Pressed() == 2, false);
}

TextInputBoxResult Platform_ShowTextInputBox(TextInputBoxRequest& request, std::string& whyNotShown)
{
    DialogFont font;
    if (request.fontFile.empty()) {
        whyNotShown = "no font file for the box was found (DejaVu Sans of the fonts-dejavu-core package, or another "
                      "sans-serif font, is needed)";
        return TextInputBoxResult::NoFont;
    }
    if (!font.Open(request.fontFile, kTextInputBoxFontPixels, whyNotShown)) return TextInputBoxResult::NoFont;
    const SdlLibrary* sdl = Sdl_Load();
    if (!sdl) {
        whyNotShown = Sdl_Error();
        return TextInputBoxResult::NotShown;
    }
    const bool startsVideo = sdl->WasInit(SDL_INIT_VIDEO) == 0;
    if (startsVideo && sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNotShown = sdl->GetError();
        return TextInputBoxResult::NotShown;
    }
    const TextInputMeasure measure{[&font](const std::string& text) { return font.Width(text); }, font.LineHeight()};
    TextInputLayout layout = TextInputForm_Layout(request.prompt, request.fields, measure);
    TextInputForm form(request.fields, std::move(layout));
    std::vector<SDL_Event> putBack;
    TextInputBoxResult result = TextInputBoxResult::NotShown;
    {
        BoxWindow window(*sdl, request, form.Layout().width, form.Layout().height);
        if (!window.Open()) {
            whyNotShown = sdl->GetError();
        } else if (RunBox(*sdl, window, form, font, putBack) == TextInputOutcome::Ok) {
            request.fields = form.Fields();
            result = TextInputBoxResult::Ok;
        } else {
            result = TextInputBoxResult::Cancel;
        }
    }
    if (startsVideo)
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
    else
        for (SDL_Event& event : putBack) sdl->PushEvent(&event);
    return result;
}
