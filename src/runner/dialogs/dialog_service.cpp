#include "runner/dialogs/dialog_service.h"
#include "platform/service_slot.h"

#include "core/runner_options.h"
#include "platform/choice_box.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/modeless_box.h"
#include "platform/text_input_box.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/load/runner_process.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int kBoxNotShown = -2;

NullDialogs g_nullDialogs;

// A dialog that nobody can see still tells what it asked, except a login's password.
DialogAnswer AnswerUnseen(const DialogShown& dialog)
{
    if (dialog.kind != DialogKind::Login) Platform_PrintMessage(dialog.title.c_str(), dialog.text.c_str());
    DialogAnswer answer;
    answer.ok = dialog.kind == DialogKind::Message;
    return answer;
}

// The edit fields of a line-of-text query or a login in our own text-input box. False when the box
// cannot be shown (the reason is printed once on standard error), for the message box to stand in.
bool AskInTextBox(const DialogShown& dialog, DialogAnswer& answer)
{
    TextInputBoxRequest request;
    request.title = dialog.title;
    if (dialog.kind == DialogKind::Login) {
        request.fields = {{"Username", dialog.defaultText, false}, {"Password", dialog.password, true}};
    } else {
        request.prompt = dialog.text;
        request.fields = {{"", dialog.defaultText, false}};
    }
    std::string whyNotShown;
    const TextInputBoxResult result = Platform_ShowTextInputBox(request, whyNotShown);
    if (result == TextInputBoxResult::NoFont || result == TextInputBoxResult::NotShown) {
        if (!std::exchange(RunnerProcess_Get().toldTextBoxMissing, true))
            std::fprintf(stderr,
                         "The text input box cannot be shown (%s); a message box without an edit field stands in "
                         "for it.\n",
                         whyNotShown.c_str());
        return false;
    }
    answer.ok = result == TextInputBoxResult::Ok;
    if (answer.ok) {
        answer.text = request.fields[0].text;
        if (dialog.kind == DialogKind::Login) answer.password = request.fields[1].text;
    }
    return true;
}

// The dialog in the platform's modeless box; its answer reaches Dialog_AnswerOpen from the event
// pump. False when the box cannot be shown (the reason is printed once on standard error).
bool OpenModeless(const DialogShown& dialog)
{
    TextInputBoxRequest request;
    request.title = dialog.title;
    switch (dialog.kind) {
    case DialogKind::Message: request.choice = TextChoiceKind::Message; break;
    case DialogKind::Question: request.choice = TextChoiceKind::Question; break;
    case DialogKind::InputQuery: request.fields = {{"", dialog.defaultText, false}}; break;
    case DialogKind::Login:
        request.fields = {{"Username", dialog.defaultText, false}, {"Password", dialog.password, true}};
        break;
    }
    if (dialog.kind != DialogKind::Login) request.prompt = dialog.text;
    auto answered = [](bool ok, const std::vector<TextInputField>& fields) {
        DialogAnswer answer;
        answer.ok = ok;
        if (ok && !fields.empty()) answer.text = fields[0].text;
        if (ok && fields.size() > 1) answer.password = fields[1].text;
        Dialog_AnswerOpen(answer);
    };
    std::string whyNotShown;
    if (Platform_OpenModelessBox(request, answered, whyNotShown)) return true;
    // The same box as the modal text-input box: one notice tells that it is missing.
    if (!std::exchange(RunnerProcess_Get().toldTextBoxMissing, true))
        std::fprintf(stderr, "The text input box cannot be shown (%s); a modal message box stands in for it.\n",
                     whyNotShown.c_str());
    return false;
}

class SdlDialogs final : public DialogService {
public:
    DialogAnswer ShowModal(const DialogShown& dialog) override
    {
        if (g_RunnerOptions.headless) return AnswerUnseen(dialog);
        const bool typed = dialog.kind == DialogKind::InputQuery || dialog.kind == DialogKind::Login;
        if (typed && Platform_HasDisplay()) {
            DialogAnswer answer;
            if (AskInTextBox(dialog, answer)) return answer;
        }
        static const char* const kOk[] = {"OK"};
        static const char* const kYesNo[] = {"Yes", "No"};
        static const char* const kOkCancel[] = {"OK", "Cancel"};
        int pressed = kBoxNotShown;
        switch (dialog.kind) {
        case DialogKind::Message: pressed = Platform_ShowChoiceBox(dialog.title.c_str(), dialog.text.c_str(), kOk, 1, 0, 0); break;
        case DialogKind::Question:
            pressed = Platform_ShowChoiceBox(dialog.title.c_str(), dialog.text.c_str(), kYesNo, 2, 0, -1);
            break;
        case DialogKind::InputQuery: {
            const std::string shown = dialog.text + "\n\n" + dialog.defaultText;
            pressed = Platform_ShowChoiceBox(dialog.title.c_str(), shown.c_str(), kOkCancel, 2, 0, 1);
            break;
        }
        case DialogKind::Login: {
            const std::string shown = "Username: " + dialog.defaultText;
            pressed = Platform_ShowChoiceBox(dialog.title.c_str(), shown.c_str(), kOkCancel, 2, 0, 1);
            break;
        }
        }
        if (pressed == kBoxNotShown) return AnswerUnseen(dialog);
        DialogAnswer answer;
        answer.ok = pressed == 0 || dialog.kind == DialogKind::Message;
        if (answer.ok) {
            answer.text = dialog.defaultText;
            answer.password = dialog.password;
        }
        return answer;
    }
    void Open(const DialogShown& dialog) override
    {
        if (g_RunnerOptions.headless || !Platform_HasDisplay() || !OpenModeless(dialog))
            Dialog_AnswerOpen(ShowModal(dialog));
    }
    void CloseOpen() override { Platform_CloseModelessBox(); }
};

SdlDialogs g_desktopDialogs;

}  // namespace

constinit ServiceSlot<DialogService> Dialogs{"Dialogs", g_nullDialogs};
const ServiceListing g_dialogsListed{Dialogs};

DialogAnswer NullDialogs::ShowModal(const DialogShown& dialog) { return AnswerUnseen(dialog); }

void NullDialogs::Open(const DialogShown& dialog) { Dialog_AnswerOpen(AnswerUnseen(dialog)); }

DialogService& DesktopDialogs() { return g_desktopDialogs; }
