#include "runner/dialogs/dialog_queue.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/text_routines.h"
#include "core/value_number_text.h"
#include "core/value_text.h"
#include "graphics/device_setup.h"
#include "io/async_request.h"
#include "platform/text_input_form.h"
#include "runner/objects/async_events.h"

namespace {

constexpr const char* kLoginTitle = "Login";
constexpr int32_t kNone = -1;
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusCancel = 0;

std::string Cut(const char* text)
{
    if (text == nullptr) return {};
    std::string s(text);
    if (s.size() > kDialogTextMax) s.resize(kDialogTextMax);
    return s;
}

// A typed answer as the dialog reads it from its edit field, then as the shared buffer holds it in
// UTF-8: whole characters only, as a conversion writes none in part.
std::string Typed(const std::string& text)
{
    std::string read = TextInputForm_ReadField(text);
    if (read.size() <= kDialogTextMax) return read;
    size_t end = kDialogTextMax;
    while (end > 0 && (static_cast<unsigned char>(read[end]) & 0xC0) == 0x80) --end;
    read.resize(end);
    return read;
}

int32_t DeliverInput(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex);
int32_t DeliverLogin(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex);
int32_t DeliverMessage(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex);

}  // namespace

// Named outside this file only by the pass's queue (dialog_queue.h).
class DialogRequest final : public HTTP_REQ_CONTEXT {
public:
    DialogRequest(DialogKind dialogKind, AsyncResultCallback deliver) : HTTP_REQ_CONTEXT(nullptr, deliver, nullptr, nullptr, nullptr), kind(dialogKind) {}
    ~DialogRequest() override;

    DialogKind kind;
    DialogShown shown;
    int32_t status = kStatusCancel;
    std::string data;      // the answer's text
    size_t usedSize = 0;   // the bytes of it that count (a login: the user name's)
};

namespace {

DialogState& Queue() { return DialogPass.Get(); }

// A request whose dialog is still open no longer waits for it: the dialog goes.
void Unbind(int32_t id)
{
    if (id == kNone || Queue().boundId != id) return;
    Queue().boundId = kNone;
    Dialogs().CloseOpen();
}

}  // namespace

DialogRequest::~DialogRequest()
{
    std::erase(Queue().queue, this);
    Unbind(id);   // deleted unanswered: the game ends
}

namespace {

DialogRequest* Queued(int32_t id)
{
    for (DialogRequest* request : Queue().queue)
        if (request->id == id) return request;
    return nullptr;
}

void ShowNext()
{
    if (Queue().queue.empty()) return;
    DialogRequest* request = Queue().queue.front();
    Queue().boundId = request->id;
    Dialogs().Open(request->shown);
}

void Finished(DialogRequest* request)
{
    std::erase(Queue().queue, request);
    Unbind(request->id);   // finished by a completion of its id while its dialog was open
    ShowNext();
}

int32_t Queue(DialogKind kind, DialogShown shown)
{
    Window_LeaveFullScreen();
    AsyncResultCallback deliver = kind == DialogKind::Login ? DeliverLogin : kind == DialogKind::Message ? DeliverMessage : DeliverInput;
    auto* request = new DialogRequest(kind, deliver);
    shown.kind = kind;
    request->shown = std::move(shown);
    Queue().queue.push_back(request);
    const int32_t id = request->id;
    if (Queue().queue.size() == 1) ShowNext();
    return id;
}

int32_t DeliverInput(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex)
{
    auto* request = static_cast<DialogRequest*>(base);
    const std::string result = request->data.substr(0, request->usedSize);
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    maps.AddReal(map, "id", request->id);
    maps.AddText(map, "result", result.c_str());
    maps.AddReal(map, "value", Number_ParseRealPrefix(result.c_str()));
    maps.AddReal(map, "status", request->status);
    *mapIndex = map;
    Finished(request);
    return AsyncEvent::Dialog;
}

int32_t DeliverLogin(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex)
{
    auto* request = static_cast<DialogRequest*>(base);
    const size_t used = std::min(request->usedSize, request->data.size());
    const std::string userName = request->data.substr(0, used);
    const std::string password = request->data.size() > used ? request->data.substr(used + 1) : std::string();
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    maps.AddReal(map, "id", request->id);
    maps.AddText(map, "username", userName.c_str());
    maps.AddText(map, "password", password.c_str());
    maps.AddReal(map, "status", request->status);
    *mapIndex = map;
    Finished(request);
    return AsyncEvent::Dialog;
}

int32_t DeliverMessage(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex)
{
    auto* request = static_cast<DialogRequest*>(base);
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    maps.AddReal(map, "id", request->id);
    maps.AddReal(map, "status", request->status);
    *mapIndex = map;
    Finished(request);
    return AsyncEvent::Dialog;
}

DialogShown Shown(DialogKind kind, const char* title, const char* text, const char* defaultText = nullptr)
{
    DialogShown shown;
    shown.kind = kind;
    shown.title = title != nullptr ? title : "";
    shown.text = text != nullptr ? text : "";
    shown.defaultText = Cut(defaultText);
    return shown;
}

void PrintQuestionClosed(bool yes) { DebugConsole.Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n"); }

}  // namespace

void Dialog_Message(const char* title, const char* text)
{
    Window_LeaveFullScreen();
    Dialogs().ShowModal(Shown(DialogKind::Message, title, text));
}

int32_t Dialog_Question(const char* title, const char* question)
{
    Window_LeaveFullScreen();
    const bool yes = Dialogs().ShowModal(Shown(DialogKind::Question, title, question)).ok;
    PrintQuestionClosed(yes);
    return yes ? 1 : 0;
}

bool Dialog_InputQuery(const char* title, const char* prompt, const char* defaultText, std::string& answer)
{
    Window_LeaveFullScreen();
    const DialogAnswer given = Dialogs().ShowModal(Shown(DialogKind::InputQuery, title, prompt, defaultText));
    if (!given.ok) return false;
    answer = Typed(given.text);
    return true;
}

int32_t Dialog_QueueInputQuery(const char* title, const char* prompt, const char* defaultText)
{
    return Queue(DialogKind::InputQuery, Shown(DialogKind::InputQuery, title, prompt, defaultText));
}

int32_t Dialog_QueueQuestion(const char* title, const char* text) { return Queue(DialogKind::Question, Shown(DialogKind::Question, title, text)); }

int32_t Dialog_QueueMessage(const char* title, const char* text) { return Queue(DialogKind::Message, Shown(DialogKind::Message, title, text)); }

int32_t Dialog_QueueLogin(const char* userName, const char* password)
{
    DialogShown shown = Shown(DialogKind::Login, kLoginTitle, "", userName);
    shown.password = Cut(password);
    return Queue(DialogKind::Login, std::move(shown));
}

void Dialog_AnswerOpen(const DialogAnswer& answer)
{
    DialogRequest* request = Queued(Queue().boundId);
    if (request == nullptr) return;
    Queue().boundId = kNone;
    const int32_t id = request->id;
    switch (request->kind) {
    case DialogKind::InputQuery:
        if (answer.ok) Dialog_CompleteRequest(id, kStatusOk, Typed(answer.text));
        else Dialog_CompleteRequest(id, kStatusCancel, "");
        break;
    case DialogKind::Question:
        PrintQuestionClosed(answer.ok);
        Dialog_CompleteRequest(id, answer.ok ? kStatusOk : kStatusCancel, answer.ok ? "1" : "");
        break;
    case DialogKind::Message: Dialog_CompleteRequest(id, kStatusOk, "OK"); break;
    case DialogKind::Login: {
        if (!answer.ok) {
            Dialog_CompleteLogin(id, 0, "");
            break;
        }
        const std::string userName = Typed(answer.text);
        Dialog_CompleteLogin(id, static_cast<int32_t>(userName.size()), userName + "#" + Typed(answer.password));
        break;
    }
    }
}

void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& text)
{
    DialogRequest* request = Queued(id);
    if (request == nullptr) return;
    request->status = status;
    request->data = text;
    request->usedSize = text.size();
    request->state.store(AsyncRequestState::Complete, std::memory_order_release);
}

void Dialog_CompleteLogin(int32_t id, int32_t nameLength, const std::string& text)
{
    DialogRequest* request = Queued(id);
    if (request == nullptr) return;
    request->data = text;
    request->usedSize = static_cast<size_t>(std::max(nameLength, 0));
    request->status = nameLength != 0 ? nameLength + 1 : kStatusCancel;
    request->state.store(AsyncRequestState::Complete, std::memory_order_release);
}

int32_t Dialog_QueuedCount() { return static_cast<int32_t>(Queue().queue.size()); }

int32_t Dialog_OpenRequest() { return Queue().boundId; }

void DialogState_Reset()
{
    Unbind(Queue().boundId);
    Queue().queue.clear();
    Queue().boundId = kNone;
}

std::string Dialog_ValueText(const ScriptValue& value)
{
    TextBuilder text;
    text.AppendValue(value);
    std::string prepared(text.Text());
    String_HashToNewline(prepared.data());
    return std::string(prepared.c_str());
}
