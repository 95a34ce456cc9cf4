#pragma once
// The player's dialogs. Modal dialogs wait for the answer. Asynchronous ones become requests on the
// asynchronous request list and in a queue of their own: the oldest queued dialog is the one shown,
// one at a time; its answer finishes the request, and the frame's asynchronous stage delivers it
// as "other" event 63 with a map of the answer, then shows the next queued dialog.
//
// Texts copied into a dialog (defaults, prompts, answers) are cut to 8193 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "runner/dialogs/dialog_service.h"

struct ScriptValue;
class DialogRequest;

// The dialogs asked for in this pass, oldest first (the front is the one shown), and the request
// whose dialog is open (-1 none); the game pass's member.
struct DialogState {
    std::vector<DialogRequest*> queue;
    int32_t boundId = -1;
};
extern constinit PassSlot<DialogState> DialogPass;

constexpr size_t kDialogTextMax = 8193;

// Modal dialogs; each leaves full screen first. The question answers 1 for Yes, 0 for No.
void Dialog_Message(const char* title, const char* text);
int32_t Dialog_Question(const char* title, const char* question);
// True with the text typed on OK; false on Cancel.
bool Dialog_InputQuery(const char* title, const char* prompt, const char* defaultText, std::string& answer);

// Asynchronous dialogs; each leaves full screen, queues a request and shows it at once when it is
// the only one queued. Answer the request's id.
int32_t Dialog_QueueInputQuery(const char* title, const char* prompt, const char* defaultText);
int32_t Dialog_QueueQuestion(const char* title, const char* text);
int32_t Dialog_QueueMessage(const char* title, const char* text);
int32_t Dialog_QueueLogin(const char* userName, const char* password);

// The player answered the dialog that is open: the request it shows is finished as its kind
// says (status 1 with the text on OK, status 0 with no text on Cancel; a login's status is the
// user name's length plus 1, or 0 for an empty name). Nothing when no queued dialog is open.
void Dialog_AnswerOpen(const DialogAnswer& answer);

// Finishes the request with that id (nothing when no request has it): the status and the text.
void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& text);
// A login: `text` is the user name, '#', the password; nameLength the user name's bytes.
void Dialog_CompleteLogin(int32_t id, int32_t nameLength, const std::string& text);

// Requests queued and not yet delivered.
int32_t Dialog_QueuedCount();
// The id of the request whose dialog is open, or -1.
int32_t Dialog_OpenRequest();

// No queued dialog and none open (the requests themselves go with the request list).
void DialogState_Reset();

// Prepares a value for a dialog: its text as values print, '#' turned into a line break and "\#"
// into '#'.
std::string Dialog_ValueText(const ScriptValue& value);
