/*
 * Shows a modal box and feeds SDL's events to its form until the player answers.
 * Platform_ShowTextInputBox opens the font and SDL, measures the layout, builds the form from the
 * request's fields and passes it with a window to RunBox. RunBox draws what the form holds and
 * hands it events; apart from a termination, the form decides when the box closes. Events that
 * matter outside the box are collected on the way and pushed back only once the box's window is
 * gone.
 */
#include "platform/text_input_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/box_window.h"
#include "platform/process_exit.h"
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
// Bounds each wait for an event, so that RunBox gets back to its termination check even when
// nothing happens.
constexpr Uint32 kWaitMilliseconds = 100;

void DrawCentred(DialogFont& font, PixelCanvas& canvas, const TextInputRect& rect, const std::string& text, uint32_t colour)
{
    // A text 20 pixels wide in a button 75 wide starts 27 pixels in; one wider than the rectangle
    // starts left of its edge.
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
    // One pixel is kept free for the caret. With 178 pixels inside and a text 200 wide the offset
    // is 178 - 1 - 200 = -23, so the text ends, and the caret stands, on the last column inside; a
    // short text gets offset 0.
    const int x = inside.x + std::min(0, inside.width - 1 - width);
    const int y = rect.y + (rect.height - font.LineHeight()) / 2;
    font.Draw(canvas, x, y, shown, kInk, inside);
    if (focused) canvas.Fill({x + width, y, 1, font.LineHeight()}, kInk);
}

TextInputOutcome RunBox(const SdlLibrary& sdl, BoxWindow& window, TextInputForm& form, DialogFont& font,
                        std::vector<SDL_Event>& putBack)
{
    // One canvas serves the whole run, since the form's layout does not change after construction.
    PixelCanvas canvas(form.Layout().width, form.Layout().height);
    bool drawn = false;
    while (true) {
        // A termination asked for closes the box as Cancel does; the run then ends.
        if (Platform_TerminationAsked()) return TextInputOutcome::Cancel;
        if (!drawn) {
            TextInputBox_Draw(form, font, canvas);
            window.Present(canvas);
            drawn = true;
        }
        SDL_Event event;
        // A timeout leaves `drawn` as it is, so an idle box is not painted again.
        if (!sdl.WaitEventTimeout(&event, int(kWaitMilliseconds))) continue;
        const Uint32 named = BoxWindow_EventWindow(event);
        if (named != 0 && named != window.Id()) {
            // The other windows' own events still matter to them; their input does not reach them
            // while the box is up.
            if (event.type == SDL_WINDOWEVENT) putBack.push_back(event);
            continue;
        }
        // The quit is kept for the program and still goes to the form below. A box whose layout
        // has escapeCloses off stays open, and the quit waits in putBack until a button is used.
        if (event.type == SDL_QUIT) putBack.push_back(event);
        // Events such as exposure or a focus change only call for a fresh picture; the close
        // request alone goes on to the form.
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
    for (size_t i = 0; i < layout.promptLines.size(); ++i) {
        const std::string& line = layout.promptLines[i];
        const int x = layout.promptCentred ? layout.prompt.x + (layout.prompt.width - font.Width(line)) / 2 : layout.prompt.x;
        font.Draw(canvas, x, layout.prompt.y + int(i) * font.LineHeight(), line, kInk, layout.prompt);
    }
    const std::vector<TextInputField>& fields = form.Fields();
    // Labels need no bound of their own: the layout functions add one label with each field.
    for (size_t i = 0; i < fields.size() && i < layout.fields.size(); ++i) {
        const TextInputRect& label = layout.labels[i];
        if (label.width > 0)
            font.Draw(canvas, label.x, label.y + (label.height - font.LineHeight()) / 2, fields[i].label, kInk, label);
        DrawField(font, canvas, layout.fields[i], fields[i], form.Focus() == i);
    }
    // OK carries the highlighted edge because Return answers it, whichever field has the focus.
    DrawButton(font, canvas, layout.ok, layout.okLabel.c_str(), form.Pressed() == 1, true);
    if (layout.cancel.width > 0) DrawButton(font, canvas, layout.cancel, layout.cancelLabel.c_str(), form.Pressed() == 2, false);
}

TextInputLayout TextInputBox_Layout(const TextInputBoxRequest& request, DialogFont& font)
{
    // The lambda holds the font by reference, which is enough because the layout keeps only the
    // measured results, not the measure.
    const TextInputMeasure measure{[&font](const std::string& text) { return font.Width(text); }, font.LineHeight()};
    if (request.choice) return TextInputForm_ChoiceLayout(*request.choice, request.prompt, measure);
    return TextInputForm_Layout(request.prompt, request.fields, measure);
}

TextInputBoxResult Platform_ShowTextInputBox(TextInputBoxRequest& request, std::string& whyNotShown)
{
    BoxSetup setup;
    bool noFont = false;
    if (!setup.Open(request.fontFile, whyNotShown, noFont)) return noFont ? TextInputBoxResult::NoFont : TextInputBoxResult::NotShown;
    // The form works on its own copy of the fields, so Cancel leaves the caller's texts as they
    // were.
    TextInputForm form(request.fields, TextInputBox_Layout(request, setup.font));
    std::vector<SDL_Event> putBack;
    TextInputBoxResult result = TextInputBoxResult::NotShown;
    {
        // The inner block destroys the window before the kept events are pushed. Pushing them
        // while RunBox still ran would hand it the same events again and again.
        BoxWindow window(*setup.sdl, request.title, form.Layout().width, form.Layout().height);
        if (!window.Open()) {
            whyNotShown = setup.sdl->GetError();
        } else if (RunBox(*setup.sdl, window, form, setup.font, putBack) == TextInputOutcome::Ok) {
            request.fields = form.Fields();
            result = TextInputBoxResult::Ok;
        } else {
            result = TextInputBoxResult::Cancel;
        }
    }
    if (!setup.startedVideo)
        for (SDL_Event& event : putBack) setup.sdl->PushEvent(&event);
    return result;
}
