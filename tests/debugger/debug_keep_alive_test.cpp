// A modal dialog holds the main thread; while one of the four modal dialog built-ins has its dialog
// open, a connected debugger is still answered, and once it is closed the debugger waits for the
// frame's turn again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "debugger/debug_link.h"
#include "debugger_client.h"
#include "linked_client_test.h"
#include "runner/builtin_call_test_support.h"
#include "runner/builtins/dialog_builtins.h"
#include "runner/dialogs/dialog_service.h"
#include "script/bytecode/vm_debug.h"

namespace {

using namespace debugger_test;

// The picked-instance reply while nothing was picked.
const Bytes kNothingPicked = {0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

// Runs the test's code while the dialog is "open", then closes it with Cancel.
class OpenDialog final : public DialogService {
public:
    DialogAnswer ShowModal(const DialogShown&) override
    {
        ++shown;
        if (whileOpen)
            whileOpen();
        return DialogAnswer{};
    }
    void Open(const DialogShown&) override {}

    std::function<void()> whileOpen;
    int shown = 0;
};

std::vector<ScriptValue> Texts(std::initializer_list<const char*> texts)
{
    std::vector<ScriptValue> values;
    for (const char* text : texts) ScriptValue_SetString(values.emplace_back(), text);
    return values;
}

class DebugKeepAliveTest : public LinkedClientTest {
protected:
    void SetUp() override
    {
        m_replaced = &Dialogs();
        Dialogs.Install(&dialog);
        Code_Function_FreeAll();
        Dialog_RegisterShowRows();
        Dialog_RegisterGetRows();
        LinkedClientTest::SetUp();
    }
    void TearDown() override
    {
        LinkedClientTest::TearDown();
        result.SetUndefined();
        Code_Function_FreeAll();
        Dialogs.Install(m_replaced);
    }

    OpenDialog dialog;
    ScriptValue result;

private:
    DialogService* m_replaced = nullptr;
};

TEST_F(DebugKeepAliveTest, TheDebuggerIsAnsweredWhileAModalDialogIsOpen)
{
    Bytes reply;
    dialog.whileOpen = [&] {
        client.Send(Request(15));
        reply = client.Reply(5000);
    };
    struct Call {
        const char* name;
        std::vector<ScriptValue> arguments;
    };
    std::vector<Call> calls = {
        {"show_message", Texts({"a message"})},
        {"show_question", Texts({"a question"})},
        {"get_string", Texts({"a prompt", "a default"})},
        {"get_integer", Texts({"a prompt", "12"})},
    };
    for (Call& call : calls) {
        SCOPED_TRACE(call.name);
        reply.clear();
        builtin_test::CallByName(result, call.name, nullptr, nullptr, call.arguments);
        EXPECT_EQ(reply, kNothingPicked);
        for (ScriptValue& argument : call.arguments) argument.SetUndefined();
    }
    EXPECT_EQ(dialog.shown, 4);
}

TEST_F(DebugKeepAliveTest, OutsideADialogTheDebuggerWaitsForTheFramesTurn)
{
    std::vector<ScriptValue> arguments = Texts({"a message"});
    builtin_test::CallByName(result, "show_message", nullptr, nullptr, arguments);
    arguments[0].SetUndefined();
    // The dialog is closed: nothing serves the connection until the next turn.
    client.Send(Request(15));
    EXPECT_TRUE(client.Reply(300).empty());
    DebugLink_Tick();
    EXPECT_EQ(client.Reply(5000), kNothingPicked);
}

}  // namespace
