#pragma once
// Who shows the player's dialogs: a message, a yes-or-no question, a line of text, or a user name
// and password. The runner's wiring installs the desktop's dialogs; tests install a scripted
// player. The null service stands for a run with no display: a message or question is printed on
// standard error, and every dialog is answered at once as if closed (OK for a message, No for a
// question, Cancel for the others). A password is never printed.
#include <cstdint>
#include <string>

#include "platform/service_slot.h"

enum class DialogKind : uint32_t { InputQuery = 0, Question = 1, Message = 2, Login = 3 };

// What a dialog shows.
struct DialogShown {
    DialogKind kind = DialogKind::Message;
    std::string title;
    std::string text;          // the prompt, question or message; empty for a login
    std::string defaultText;   // the text the edit field starts with, or the login's user name
    std::string password;      // the login's default password
};

// How the player closed it: OK (or Yes) with the texts typed, or Cancel (No).
struct DialogAnswer {
    bool ok = false;
    std::string text;       // the line typed, or the login's user name
    std::string password;   // login only
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a dialog and waits for the player's answer.
    virtual DialogAnswer ShowModal(const DialogShown& dialog) = 0;
    // Opens a dialog that does not stop the game; its answer comes through Dialog_AnswerOpen,
    // during this call or in a later step (or never, when the player does not answer).
    virtual void Open(const DialogShown& dialog) = 0;
    // Takes away the open dialog without an answer (its request is gone or was finished otherwise).
    // A service whose dialogs never stay open has nothing to take away.
    virtual void CloseOpen() {}
};

class NullDialogs : public DialogService {
public:
    DialogAnswer ShowModal(const DialogShown& dialog) override;
    void Open(const DialogShown& dialog) override;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<DialogService> Dialogs;

// The desktop's dialogs: a line of text and a login in the platform's text-input box, messages and
// questions in SDL message boxes; with no display, or in a headless run, the null service's
// answers. When the text-input box cannot be shown (no font file), a message box with the prompt
// and the default text stands in for it, so OK answers the default.
// The asynchronous dialogs open in the platform's modeless box (all four kinds), which the main
// loop's event pump serves while the game goes on; when it cannot be shown, the modal form stands in.
DialogService& DesktopDialogs();
