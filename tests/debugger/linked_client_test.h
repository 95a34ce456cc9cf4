#pragma once
// A test with the debug link started on a free port and a debugger client connected to it; the
// client is closed, the link stopped and the debugging state reset after each test.
#include <gtest/gtest.h>

#include "debugger/debug_link.h"
#include "debugger_client.h"
#include "script/bytecode/vm_debug.h"

namespace debugger_test {

class LinkedClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = FreePort();
        DebugLinkSettings settings;
        settings.port = port;
        ASSERT_TRUE(DebugLink_Start(settings));
        ASSERT_TRUE(ConnectThroughTicks(client, port));
    }
    void TearDown() override
    {
        client.Close();
        DebugLink_Stop();
        VMDebug_ResetState();
    }

    int port = 0;
    DebuggerClient client;
};

}  // namespace debugger_test
