/*
 * Keeps at most one text-input box open beside the running game, owned by a single pointer in the
 * process state. Opening builds setup, form, window and canvas in that order and stores the box
 * once all of them exist. From then on events of its window go to the form, which either leaves
 * the box open and redrawn or ends it and passes the answer on.
 */
#include "platform/modeless_box.h"

#include <memory>
#include <utility>

#include "platform/box_window.h"
#include "platform/platform_process.h"

// The open box: what it shows, its window and the canvas it is drawn on.
struct ModelessBox {
    // Members are destroyed in reverse order, so the setup, whose SDL library and font the others
    // are built with, goes last.
    BoxSetup setup;
    std::unique_ptr<TextInputForm> form;
    std::unique_ptr<BoxWindow> window;
    std::unique_ptr<PixelCanvas> canvas;
    ModelessBoxAnswered answered;

    void Draw()
    {
        TextInputBox_Draw(*form, setup.font, *canvas);
        window->Present(*canvas);
    }
};

void ModelessBoxDeleter::operator()(ModelessBox* box) const { delete box; }

namespace {

std::unique_ptr<ModelessBox, ModelessBoxDeleter>& OpenBox() { return PlatformProcess_Get().modelessBox; }

}  // namespace

bool Platform_OpenModelessBox(const TextInputBoxRequest& request, ModelessBoxAnswered answered, std::string& whyNotShown)
{
    if (OpenBox()) {
        whyNotShown = "another box is open";
        return false;
    }
    auto box = std::make_unique<ModelessBox>();
    bool noFont = false;
    if (!box->setup.Open(request.fontFile, whyNotShown, noFont)) return false;
    box->form = std::make_unique<TextInputForm>(request.fields, TextInputBox_Layout(request, box->setup.font));
    const TextInputLayout& layout = box->form->Layout();
    box->window = std::make_unique<BoxWindow>(*box->setup.sdl, request.title, layout.width, layout.height);
    if (!box->window->Open()) {
        whyNotShown = box->setup.sdl->GetError();
        return false;
    }
    box->canvas = std::make_unique<PixelCanvas>(layout.width, layout.height);
    box->answered = std::move(answered);
    box->Draw();
    // Ownership moves by hand because the two pointers have different deleters. Until here an
    // early return destroys the half-built box and leaves the slot empty.
    OpenBox().reset(box.release());
    return true;
}

void Platform_CloseModelessBox() { OpenBox().reset(); }

uint32_t Platform_ModelessBoxWindow() { return OpenBox() ? OpenBox()->window->Id() : 0; }

bool ModelessBox_HandleEvent(const SDL_Event& event)
{
    ModelessBox* box = OpenBox().get();
    if (box == nullptr || BoxWindow_EventWindow(event) != box->window->Id()) return false;
    const TextInputOutcome outcome = box->form->Handle(event);
    if (outcome == TextInputOutcome::Open) {
        box->Draw();
        return true;
    }
    // Closed before the answer runs: the answer may open the next box.
    std::unique_ptr<ModelessBox, ModelessBoxDeleter> closed = std::move(OpenBox());
    // The fields are copied and the function moved out first, because the reset destroys the box
    // that holds them.
    const std::vector<TextInputField> fields = closed->form->Fields();
    ModelessBoxAnswered answered = std::move(closed->answered);
    closed.reset();
    answered(outcome == TextInputOutcome::Ok, fields);
    return true;
}
