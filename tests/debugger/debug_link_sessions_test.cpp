// A debugger that connects right after a session that ended oddly (a reset, a second login, a
// request before the login): the link takes what ended the old session before it looks at the new
// connection, so the new one is greeted and served, as it is when it comes later. A debugger that
// stays keeps the link to itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "debugger/debug_commands.h"
#include "debugger/debug_link.h"
#include "debugger_client.h"
#include "script/bytecode/vm_debug.h"

namespace {

using namespace debugger_test;

// Runs `talk` (which waits on the link) while the frame's turns serve it.
bool ThroughTicks(const std::function<bool()>& talk)
{
    std::atomic<bool> done{false};
    bool answered = false;
    std::thread talking([&] {
        answered = talk();
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < end) {
        DebugLink_Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    talking.join();
    return answered;
}

// The frame's turns that follow the old session's end and the new connection, which both wait
// for the link by then.
constexpr int kTurns = 3;

TEST(DebugLinkSessionsTest, ADebuggerConnectingRightAfterAnOddSessionIsGreeted)
{
    struct Case {
        const char* name;
        bool logIn;                                    // the old session logs in first
        std::function<void(DebuggerClient&)> odd;      // how it ends (or goes on)
        bool greeted;                                  // the new connection is greeted
    };
    const Case cases[] = {
        {"a reset", true, [](DebuggerClient& old) { old.Reset(); }, true},
        {"a second login, then a close", true,
         [](DebuggerClient& old) {
             old.Send(LoginRequest());
             old.Close();
         },
         true},
        {"a request before the login", false, [](DebuggerClient& old) { old.Send(Request(DebugCommand::Pause)); }, true},
        {"a debugger that stays", true, [](DebuggerClient&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = FreePort();
        DebugLinkSettings settings;
        settings.port = port;
        ASSERT_TRUE(DebugLink_Start(settings));
        DebuggerClient old;
        ASSERT_TRUE(ThroughTicks([&] { return c.logIn ? old.Connect(port, 20000) : old.ConnectOnly(port, 20000); }));
        c.odd(old);
        DebuggerClient next;
        ASSERT_TRUE(next.Open(port));
        for (int turn = 0; turn < kTurns; ++turn) DebugLink_Tick();
        EXPECT_EQ(next.Greeted(2000), c.greeted);
        if (c.greeted) {
            EXPECT_TRUE(ThroughTicks([&] { return next.Login(); }));
            EXPECT_TRUE(DebugLink_Connected());
        } else {
            EXPECT_TRUE(next.Closed(2000)) << "a second debugger was left waiting";
        }
        next.Close();
        old.Close();
        DebugLink_Stop();
        VMDebug_ResetState();
    }
}

}  // namespace
