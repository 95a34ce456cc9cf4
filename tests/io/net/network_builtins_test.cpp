// The network built-ins' checks and results: table indices, argument checks, server limits,
// configuration, name resolution and connects that fail or do not block.
#include <gtest/gtest.h>

#include "core/core_service_fakes.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "io/net/local_http_server.h"
#include "io/net/network_test_support.h"
#include "io/net/script_socket.h"

namespace {

using namespace net_test;

using NetworkBuiltins = NetworkTest;

// Indices are given out lowest first. With 0 and 1 taken and 0 destroyed, the next socket gets 0
// again and the one after it gets 2.
TEST_F(NetworkBuiltins, TheFirstFreeIndexIsTakenAgainAfterADestroy)
{
    EXPECT_EQ(CallReal("network_create_socket", {Real(0)}), 0);
    EXPECT_EQ(CallReal("network_create_socket", {Real(1)}), 1);
    Run("network_destroy", {Real(0)});
    EXPECT_EQ(CallReal("network_create_socket", {Real(0)}), 0);
    // Type 2 sets an error but still takes a slot, which is why the filling loop below starts at
    // 3.
    EXPECT_EQ(CallReal("network_create_socket", {Real(2)}), 2);
    EXPECT_EQ(Reported(), "Error: Bluetooth not yet implemented") << "made anyway";
    // Fills the table up to its last index, kSocketTableSize - 1, so that the next create has no
    // slot left and must answer -1. This counts on the table being empty when the test starts.
    for (int32_t i = 3; i < kSocketTableSize; ++i)
        ASSERT_EQ(CallReal("network_create_socket", {Real(0)}), i);
    EXPECT_EQ(CallReal("network_create_socket", {Real(0)}), -1);
    EXPECT_EQ(Reported(), "Cannot allocate any more sockets");
}

TEST_F(NetworkBuiltins, ServerClientLimitsAndArgumentChecksAreReported)
{
    struct Case {
        const char* name;
        int32_t maxClients;
        bool made;
        const char* reported;
    };
    // 1014 and 1015 stand on either side of the upper limit; 0 and -5 both fall below the lower
    // one and share a message.
    const Case cases[] = {
        {"network_create_server", 1014, true, ""},
        {"network_create_server", 1015, false,
         "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server_raw", 0, false, "Maximum number of clients for server cannot be less than 1"},
        {"network_create_server_raw", -5, false, "Maximum number of clients for server cannot be less than 1"},
    };
    for (const Case& c : cases) {
        // An error stays set until it is cleared, so without this a refused case would show its
        // message in the next one.
        ErrorVariables_Clear();
        // Each case asks for a port of its own, so a server that fails to be made does so because
        // of its client limit and not because the port is taken.
        const double index = CallReal(c.name, {Real(0), Real(ClosedLoopbackPort()), Real(c.maxClients)});
        EXPECT_EQ(index >= 0, c.made) << c.maxClients;
        EXPECT_EQ(Reported(), c.reported) << c.maxClients;
        // Gives the slot back before the next case.
        if (index >= 0)
            Run("network_destroy", {Real(index)});
    }

    // This socket is never connected: the calls below are refused for their arguments alone.
    const double socket = CallReal("network_create_socket", {Real(0)});
    Text host("127.0.0.1");
    ErrorVariables_Clear();
    // A wrong argument count or type answers 0, while a bad socket index, parameter or buffer
    // answers -1. Scripts can tell the two apart, so the values are checked along with the
    // messages.
    EXPECT_EQ(CallReal("network_connect", {Real(socket), host, Real(80), Real(1)}), 0);
    EXPECT_EQ(Reported(), "Illegal argument count");
    ErrorVariables_Clear();
    Text portText("80");
    EXPECT_EQ(CallReal("network_connect", {Real(socket), host, portText}), 0);
    EXPECT_EQ(Reported(), "Illegal argument type");
    ErrorVariables_Clear();
    EXPECT_EQ(CallReal("network_connect", {Real(700), host, Real(80)}), -1);
    EXPECT_EQ(Reported(), "Illegal socket index");
    ErrorVariables_Clear();
    EXPECT_EQ(CallReal("network_set_config", {Real(9), Real(1)}), -1);
    EXPECT_EQ(Reported(), "network_set_config : unknown parameter");
    ErrorVariables_Clear();
    // No buffer 55 was made in this test, so the socket and the port pass and the buffer is what
    // gets reported.
    EXPECT_EQ(CallReal("network_send_broadcast", {Real(socket), Real(9999), Real(55), Real(4)}), -1);
    EXPECT_EQ(Reported(), "Illegal Buffer ID");
    // From here on only the return value is checked. The broadcast's error is still set, so a
    // check of Reported() would need a clear first.
    EXPECT_EQ(CallReal("network_send_packet", {Real(socket), Real(55), Real(4)}), -1);
    EXPECT_EQ(CallReal("network_send_raw", {Real(600), Real(55), Real(4)}), -1);
}

// A size the sends cannot take (below 0) is refused with -1; only a buffer that does not exist is
// reported as one, so that a game is not told its buffer is gone when its size was the fault.
TEST_F(NetworkBuiltins, ANegativeSizeIsRefusedWithoutTheBufferReport)
{
    const double socket = CallReal("network_create_socket", {Real(1)});
    // The buffer exists and holds four bytes, which leaves the size of -3 as the one bad argument.
    const double buffer = BufferOf("abcd");
    const double port = ClosedLoopbackPort();
    Text host("127.0.0.1");
    struct Case {
        const char* name;
        // The four sends take different argument lists, so each case carries its whole call. The
        // lambdas capture by reference and must run while the locals above are alive.
        std::function<double()> send;
    };
    const Case cases[] = {
        {"network_send_broadcast",
         [&] { return CallReal("network_send_broadcast", {Real(socket), Real(port), Real(buffer), Real(-3)}); }},
        {"network_send_packet", [&] { return CallReal("network_send_packet", {Real(socket), Real(buffer), Real(-3)}); }},
        {"network_send_raw", [&] { return CallReal("network_send_raw", {Real(socket), Real(buffer), Real(-3)}); }},
        {"network_send_udp_raw",
         [&] { return CallReal("network_send_udp_raw", {Real(socket), host, Real(port), Real(buffer), Real(-3)}); }},
    };
    for (const Case& c : cases) {
        ErrorVariables_Clear();
        EXPECT_EQ(c.send(), -1) << c.name;
        EXPECT_EQ(Reported(), "") << c.name;
    }
}

TEST_F(NetworkBuiltins, NetworkDebuggingDumpsASentPayloadSixteenBytesALine)
{
    // The socket is not connected and the send's result is ignored: the dump is expected even
    // though there is no peer to receive the payload.
    const double socket = CallReal("network_create_socket", {Real(0)});
    const int32_t buffer = BufferOf("ABCDEFGHIJKLMNOPQR.T");
    // The option is global, so it is on just for this one send. No assertion that could leave the
    // test stands between the two assignments, or later tests would dump as well.
    g_RunnerOptions.networkDebug = true;
    CallReal("network_send_packet", {Real(socket), Real(buffer), Real(20)});
    g_RunnerOptions.networkDebug = false;
    EXPECT_EQ(file_test::Printed("WRI : "), 1);
    // The 20 bytes split into a line of 16 and a line of 4. The offset at the start is
    // hexadecimal, so the second line begins at 00000010, which is byte 16.
    EXPECT_EQ(file_test::Printed("00000000 ::  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50\t A B C D E F G H I J K L M N O P"), 1);
    // The dot is a byte of the payload itself, 2e, and not a sign for something unprintable. The
    // short line goes straight from its last byte to the tab, without padding.
    EXPECT_EQ(file_test::Printed("00000010 ::  51 52 2e 54\t Q R . T"), 1);
}

// Dotted names must come back unchanged and localhost as the loopback address, so the cases do not
// depend on a name server.
TEST_F(NetworkBuiltins, ResolveGivesDottedTextWithoutALookupForLocalhostAndDottedNames)
{
    struct Case {
        const char* host;
        const char* text;
    };
    const Case cases[] = {
        {"localhost", "127.0.0.1"}, {"10.1.2.3", "10.1.2.3"}, {"255.255.255.255", "255.255.255.255"}, {"", ""},
    };
    for (const Case& c : cases) {
        Text host(c.host);
        EXPECT_EQ(CallText("network_resolve", {host}), c.text) << c.host;
    }
}

TEST_F(NetworkBuiltins, ConnectsToAClosedPortFailAtOnceOrAsANonBlockingResult)
{
    const int closed = ClosedLoopbackPort();
    Text host("127.0.0.1");
    const double blocking = CallReal("network_create_socket", {Real(0)});
    // Both connects use the same index, so the second one starts from a socket whose first connect
    // has already failed.
    EXPECT_LT(CallReal("network_connect_raw", {Real(blocking), host, Real(closed)}), 0);
    EXPECT_LT(CallReal("network_connect", {Real(blocking), host, Real(closed)}), 0);
    // The table entry survives the failure, but it must not keep a system socket.
    EXPECT_EQ(Network_SendingSocket(static_cast<int32_t>(blocking))->handle, kNoSocket);

    // Setting parameter 1 to 1 makes connects non-blocking. It is set after the blocking half,
    // which needs the failure as a return value.
    EXPECT_EQ(CallReal("network_set_config", {Real(1), Real(1)}), 0);
    const double later = CallReal("network_create_socket", {Real(0)});
    EXPECT_EQ(CallReal("network_connect", {Real(later), host, Real(closed)}), 0) << "answers at once";
    // The 0 above only means that the connect was started. Its outcome comes as an event of type
    // 4, and not before a frame has run.
    EXPECT_TRUE(events.seen.empty());
    // An assertion, because the next line takes the first element and would read past an empty
    // vector.
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(4).empty(); }));
    const NetworkEvent result = events.OfType(4)[0];
    EXPECT_EQ(result.Real("succeeded"), 0);
    // The event carries the script's socket index under both "socket" and "id".
    EXPECT_EQ(result.Real("socket"), later);
    EXPECT_EQ(result.Real("id"), later);
    EXPECT_EQ(result.Text("ip"), "127.0.0.1");
    EXPECT_EQ(result.Real("port"), closed);
}

// A host name under the reserved ".invalid" domain has no address: the connect fails, the socket
// stays unconnected.
TEST_F(NetworkBuiltins, AConnectToAnUnknownHostFails)
{
    Text host("no-such-host.invalid");
    for (const char* connect : {"network_connect_raw", "network_connect"}) {
        // A fresh socket for each built-in, so the first failure has no part in the second result.
        const double socket = CallReal("network_create_socket", {Real(0)});
        EXPECT_LT(CallReal(connect, {Real(socket), host, Real(80)}), 0) << connect;
        EXPECT_EQ(Network_SendingSocket(static_cast<int32_t>(socket))->handle, kNoSocket) << connect;
    }
}

// Client and server live in this one process and both are driven by the same frames, so the login
// goes forward only while the test polls.
TEST_F(NetworkBuiltins, ANonBlockingConnectRunsTheHandshakeOverFramesAndReportsOnce)
{
    const int port = ClosedLoopbackPort();
    const double server = CallReal("network_create_server", {Real(0), Real(port), Real(4)});
    ASSERT_GE(server, 0);
    Run("network_set_config", {Real(1), Real(1)});
    const double socket = CallReal("network_create_socket", {Real(0)});
    Text host("localhost");
    EXPECT_EQ(CallReal("network_connect", {Real(socket), host, Real(port)}), 0);
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(4).empty(); }));
    // Ten more frames give a second report the chance to show up; without them the count of one
    // would prove little.
    PollFrames(10);
    ASSERT_EQ(events.OfType(4).size(), 1u);
    EXPECT_EQ(events.OfType(4)[0].Real("succeeded"), 1);
    EXPECT_EQ(events.OfType(1).size(), 1u) << "the server saw the login";
}

TEST_F(NetworkBuiltins, AHandshakeThatNeverAnswersFailsWhenTheConnectTimeoutPasses)
{
    // Static, so that the lambda below can read it without a capture. The value outlives the test
    // when it is repeated, so the steps below only add to it.
    static int64_t now = 0;
    const MicrosClockFrom clock([] { return now; });
    const int port = ClosedLoopbackPort();
    // A listener that accepts (in the kernel) and never greets.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Without a listener the connect would be refused, and that failure would look the same as the
    // timeout this test is about.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::listen(listener, 4);
    // Parameter 0 is the connect timeout in milliseconds, so 500 stands for 500,000 of the clock's
    // microseconds.
    Run("network_set_config", {Real(0), Real(500)});
    Run("network_set_config", {Real(1), Real(1)});
    const double socket = CallReal("network_create_socket", {Real(0)});
    Text host("127.0.0.1");
    EXPECT_EQ(CallReal("network_connect", {Real(socket), host, Real(port)}), 0);
    // The test's clock stands still during these frames, so however long they really take, the
    // timeout cannot pass.
    PollFrames(30);
    EXPECT_TRUE(events.seen.empty()) << "still waiting for the greeting";
    // 499 ms have passed, just short of the limit. The 2 ms added below make it 501 and the
    // connect must fail.
    now += 499'000;
    PollFrames(5);
    EXPECT_TRUE(events.seen.empty());
    now += 2'000;
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(4).empty(); }));
    EXPECT_EQ(events.OfType(4)[0].Real("succeeded"), 0);
    ::close(listener);
}

}  // namespace

// A datagram of no bytes ends the frame's reading of a UDP socket: what came after it waits for
// the next frame.
TEST_F(NetworkBuiltins, AnEmptyDatagramEndsTheFramesReadingOfItsSocket)
{
    const int port = ClosedLoopbackPort();
    const double socket = CallReal("network_create_socket_ext", {Real(1), Real(port)});
    ASSERT_GE(socket, 0);
    // Both datagrams have had time to arrive before the first frame, so "ab" is late because the
    // reading stopped and not because it was still on its way.
    SendLoopbackDatagrams(port, {"", "ab"});
    PollFrames(1);
    EXPECT_TRUE(events.OfType(3).empty()) << "read in the frame of the empty datagram";
    // The second frame reads on from where the first one stopped, so "ab" is delayed and not lost.
    PollFrames(1);
    ASSERT_EQ(events.OfType(3).size(), 1u);
    EXPECT_EQ(events.OfType(3)[0].bytes, "ab");
}
