/*
 * Puts up message, question, input and login dialogs for scripts and turns the answers into script
 * results. The modal handlers wait for the answer inside a scope that holds a DebuggerKeptAlive,
 * then store the result and clear the input state. The asynchronous ones queue a request and
 * return at once with the number the queue gave. Message texts and input defaults go through
 * TextOf, which turns a value into text, while prompts and login defaults are read by StringOf.
 */
#include "runner/builtins/dialog_builtins.h"

#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "debugger/debug_link.h"
#include "graphics/window_ops.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_state.h"

namespace {

using Args = ScriptValue*;

// A missing caption becomes an empty string, so the dialog functions get a title that is not null.
const char* Title()
{
    const char* caption = Window_GetCaption();
    return caption != nullptr ? caption : "";
}

// An absent argument gives an empty string. The result is a temporary, so a c_str() taken from it
// in a call's argument list is valid only until that full expression ends.
std::string TextOf(int32_t argc, const Args args, int index) { return argc > index ? Dialog_ValueText(args[index]) : std::string(); }

// A modal dialog holds the main loop: while it is open, a connected remote debugger is served on a
// thread of its own.
class DebuggerKeptAlive {
public:
    // The connection is tested once and remembered, so the destructor stops exactly what was
    // started here, even if the debugger connects or leaves while the dialog is open.
    DebuggerKeptAlive() : m_kept(DebugLink_Connected())
    {
        if (m_kept) DebugLink_StartKeepAlive();
    }
    ~DebuggerKeptAlive()
    {
        if (m_kept) DebugLink_StopKeepAlive();
    }
    // A copy would stop the same keep-alive a second time.
    DebuggerKeptAlive(const DebuggerKeptAlive&) = delete;
    DebuggerKeptAlive& operator=(const DebuggerKeptAlive&) = delete;

private:
    bool m_kept;
};

// Prompts and login defaults are taken as they are.
const char* StringOf(int32_t argc, const Args args, int index) { return argc > index ? Arg_GetString(args, index) : nullptr; }

void show_message(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    {
        const DebuggerKeptAlive keptAlive;
        Dialog_Message(Title(), TextOf(argc, args, 0).c_str());
    }
    // Comes after the inner scope, so the keep-alive has ended and the dialog is closed when the
    // input state is cleared.
    IO_ClearAll();
}

void show_question(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t yes = 0;
    {
        const DebuggerKeptAlive keptAlive;
        yes = Dialog_Question(Title(), TextOf(argc, args, 0).c_str());
    }
    result.SetReal(yes);
    IO_ClearAll();
}

void get_string(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* prompt = StringOf(argc, args, 0);
    std::string answer;
    bool ok = false;
    {
        const DebuggerKeptAlive keptAlive;
        ok = Dialog_InputQuery(Title(), prompt, TextOf(argc, args, 1).c_str(), answer);
    }
    // Cancel gives an empty string, which the script cannot tell from an empty answer.
    ScriptValue_SetString(result, ok ? answer.c_str() : "");
    IO_ClearAll();
}

// Cancel leaves the result as the call prepared it.
void get_integer(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* prompt = StringOf(argc, args, 0);
    std::string answer;
    bool ok = false;
    {
        const DebuggerKeptAlive keptAlive;
        ok = Dialog_InputQuery(Title(), prompt, TextOf(argc, args, 1).c_str(), answer);
    }
    // The parsed number is stored as a real with no rounding step here.
    if (ok) result.SetReal(Number_ParseRealPrefix(answer.c_str()));
    IO_ClearAll();
}

void show_message_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Needs no DebuggerKeptAlive, because the call does not wait for the answer.
    result.SetReal(Dialog_QueueMessage(Title(), TextOf(argc, args, 0).c_str()));
    IO_ClearAll();
}

void show_question_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(Dialog_QueueQuestion(Title(), TextOf(argc, args, 0).c_str()));
    IO_ClearAll();
}

// The event map carries the text typed and its number, so the integer form is the same request.
void get_string_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* prompt = StringOf(argc, args, 0);
    result.SetReal(Dialog_QueueInputQuery(Title(), prompt, TextOf(argc, args, 1).c_str()));
}

void get_login_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* userName = StringOf(argc, args, 0);
    const char* password = StringOf(argc, args, 1);
    // An absent argument arrives as null, not as an empty string.
    result.SetReal(Dialog_QueueLogin(userName, password));
}

constexpr BuiltinRow kShowRows[] = {
    {"show_message", show_message, 1},
    {"show_question", show_question, 1},
    {"show_message_async", show_message_async, 1},
    {"show_question_async", show_question_async, 1},
};

constexpr BuiltinRow kGetRows[] = {
    {"get_integer", get_integer, 2},
    {"get_integer_async", get_string_async, 2},
    {"get_string", get_string, 2},
    {"get_string_async", get_string_async, 2},
    {"get_login_async", get_login_async, 2},
};

}  // namespace

void Dialog_RegisterShowRows() { Code_Function_RegisterRows(kShowRows); }
void Dialog_RegisterGetRows() { Code_Function_RegisterRows(kGetRows); }
