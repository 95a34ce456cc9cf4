// Script sockets and servers over loopback: the handshake, framed packets however the stream
// splits them, the client limit, logins, disconnects, oversized announcements, UDP servers and
// descriptors numbered above 1024.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <memory>

#include "core/core_service_fakes.h"
#include "io/net/local_http_server.h"
#include "io/net/network_test_support.h"
#include "io/net/script_socket.h"
#include "io/net/socket_server.h"

namespace {

using namespace net_test;

// Runs script servers on loopback and talks to them through raw peers, which write exact bytes, or
// through script sockets. Server must come first, because it stores the port that the peers then
// connect to. Nothing is accepted or read until frames are polled, so tests alternate between peer
// actions and polling, then look at the recorded events: type 1 for a connection, 2 for a
// disconnection, 3 for data. A raw server reports a client as soon as it is accepted; the other
// kind first sends a greeting and waits for a login, which LogIn plays through.
class SocketServers : public NetworkTest {
protected:
    // A server on a free loopback port; its index.
    int32_t Server(bool raw, int32_t maxClients = 10, int32_t type = 0)
    {
        // Kept in the member, so a second call would replace the port of the first server.
        port = ClosedLoopbackPort();
        const double index = CallReal(raw ? "network_create_server_raw" : "network_create_server",
                                      {Real(type), Real(port), Real(maxClients)});
        EXPECT_GE(index, 0);
        return static_cast<int32_t>(index);
    }
    // A peer that has passed the handshake of a non-raw server.
    void LogIn(RawPeer& peer)
    {
        // The length is given because the greeting ends in a zero byte that belongs to it: 17
        // characters and the zero make 18. Callers poll before this, or the server would not have
        // sent it yet.
        ASSERT_EQ(peer.Receive(18), std::string("CL:Dravel-Connect\0", 18));
        peer.Send(Word(0xCAFEF00Du) + Word(0x1C0FFEE1u) + Word(16) + Word(0));
        // Counted first, so that the wait ends on this peer's connect event and not on one from an
        // earlier client.
        const size_t before = events.OfType(1).size();
        ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() > before; }));
        EXPECT_EQ(peer.Receive(12), Word(0xB0A710ADu) + Word(0x5EED1E55u) + Word(12));
    }

    int port = 0;
};

TEST_F(SocketServers, AFramedPacketSplitOverThreeWritesArrivesAsOneEvent)
{
    const int32_t server = Server(true);
    RawPeer peer(port);
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(1).empty(); }));
    const NetworkEvent connect = events.OfType(1).at(0);
    EXPECT_EQ(connect.Real("id"), server);
    EXPECT_EQ(connect.Text("ip"), "127.0.0.1");
    // For a stream client the event carries the server's port, not the one the peer connects from.
    EXPECT_EQ(connect.Real("port"), port);
    const double client = connect.Real("socket");

    const std::string frame = Frame("split payload!");
    // The frame is 26 bytes, a header of 12 and a payload of 14. The first write stops inside the
    // header, the second ends two bytes into the payload, and the third brings the remaining 12.
    // Polling in between makes the server read each part by itself.
    peer.Send(frame.substr(0, 5));
    PollFrames(3);
    peer.Send(frame.substr(5, 9));
    PollFrames(3);
    peer.Send(frame.substr(14));
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(3).empty(); }));
    // A few more frames, so that a wrongly repeated or partial event would have come before the
    // count is checked.
    PollFrames(3);
    const auto data = events.OfType(3);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].bytes, "split payload!");
    EXPECT_EQ(data[0].Real("id"), client) << "a client's data carries the client's index";
    EXPECT_EQ(data[0].Real("size"), 14);

    // The opposite case: two complete frames in one write must come out as two events, in order.
    peer.Send(Frame("one") + Frame("two"));
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() >= 3; }));
    EXPECT_EQ(events.OfType(3)[1].bytes, "one");
    EXPECT_EQ(events.OfType(3)[2].bytes, "two");

    // Bytes that do not begin with a frame header are delivered as they came, even on a connection
    // that carried frames before.
    peer.Send("twenty raw bytes....");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() >= 4; }));
    EXPECT_EQ(events.OfType(3)[3].bytes, "twenty raw bytes....");
    for (const NetworkEvent& event : events.seen)
        EXPECT_EQ(event.map, events.seen[0].map) << "every network event reuses one map";
}

TEST_F(SocketServers, AScriptSocketConnectsWithTheHandshakeAndItsPacketsArriveAtTheServer)
{
    const int32_t server = Server(false);
    const double socket = CallReal("network_create_socket", {Real(0)});
    Text host("localhost");
    // This waits inside the call. Server and socket live in the same process, so the connect can
    // succeed only if the server is served during the wait.
    EXPECT_EQ(CallReal("network_connect", {Real(socket), host, Real(port)}), 0);
    const auto connects = events.OfType(1);
    ASSERT_EQ(connects.size(), 1u) << "the server accepts and logs in while the connect waits";
    EXPECT_EQ(connects[0].Real("id"), server);
    const double client = connects[0].Real("socket");

    const int32_t buffer = BufferOf("hello server");
    // Twelve bytes of payload and twelve of header. The next call asks for 5000 but the buffer
    // holds 12, so the result is the same 24.
    EXPECT_EQ(CallReal("network_send_packet", {Real(socket), Real(buffer), Real(12)}), 24);
    EXPECT_EQ(CallReal("network_send_packet", {Real(socket), Real(buffer), Real(5000)}), 24)
        << "a size beyond the buffer is cut to it";
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() >= 2; }));
    EXPECT_EQ(events.OfType(3)[0].bytes, "hello server");
    EXPECT_EQ(events.OfType(3)[0].Real("id"), client);

    const int32_t reply = BufferOf("and back");
    EXPECT_EQ(CallReal("network_send_packet", {Real(client), Real(reply), Real(8)}), 20);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() >= 3; }));
    EXPECT_EQ(events.OfType(3)[2].bytes, "and back");
    // In this direction the id is the script's own socket; on the server's side it was the
    // accepted client's index.
    EXPECT_EQ(events.OfType(3)[2].Real("id"), socket);
}

TEST_F(SocketServers, AServerWithOneClientAnswersTheSecondWithByeUntilTheFirstLeaves)
{
    const int32_t server = Server(true, 1);
    RawPeer first(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    RawPeer second(port);
    PollFrames(20);
    EXPECT_EQ(second.Receive(6), "CL:BYE");
    EXPECT_TRUE(second.ClosedByPeer());
    // The refused peer was accepted by the system and told goodbye, but the script hears nothing
    // of it.
    EXPECT_EQ(events.OfType(1).size(), 1u);

    first.Send("still here");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 1; }));
    first.Close();
    ASSERT_TRUE(PollUntil([&] { return events.OfType(2).size() == 1; }));
    const NetworkEvent gone = events.OfType(2)[0];
    EXPECT_EQ(gone.Real("id"), server);
    // A disconnect names the server as id and the client as socket, the same pair as its connect
    // event.
    EXPECT_EQ(gone.Real("socket"), events.OfType(1)[0].Real("socket"));

    RawPeer third(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 2; }));
    third.Send("accepted");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 2; }));
    EXPECT_EQ(events.OfType(3)[1].bytes, "accepted");
}

TEST_F(SocketServers, AWrongLoginClosesTheClientWithoutEventsAndFreesItsEntry)
{
    Server(false);
    RawPeer peer(port);
    // The condition is never true, so this just polls for 50 ms, long enough for the greeting to
    // go out.
    PollUntil([&] { return false; }, 50);
    ASSERT_EQ(peer.Receive(18), std::string("CL:Dravel-Connect\0", 18));
    // The same login as in LogIn except for the second word, so the first word alone does not let
    // a client in.
    peer.Send(Word(0xCAFEF00Du) + Word(0x12345678u) + Word(16) + Word(0));
    // The server reads the login only while it is polled.
    ASSERT_TRUE(PollUntil([&] { return file_test::Printed("ERROR: login failed") > 0; }));
    PollFrames(20);
    EXPECT_TRUE(peer.ClosedByPeer());
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(file_test::Printed("ERROR: login failed"), 1);
    // Entries are handed out from the lowest free index: the server holds 0, so getting 1 means
    // the closed client no longer occupies it.
    EXPECT_EQ(CallReal("network_create_socket", {Real(0)}), 1) << "the client's entry is free again";
}

// Peers that connect and never log in are let go once the connect timeout has passed since their
// greeting, as a client's own handshake gives up; they no longer hold every place of the server,
// and a client that logs in is then taken.
TEST_F(SocketServers, ClientsThatNeverLogInAreLetGoWhenTheConnectTimeoutPasses)
{
    // Static, so the clock's lambda can read it without a capture.
    static int64_t now = 0;
    const MicrosClockFrom clock([] { return now; });
    constexpr int kPlaces = 8;
    Server(false, kPlaces);
    std::vector<std::unique_ptr<RawPeer>> silent;
    // Each peer is greeted before the next one connects. The clock stands still meanwhile, so all
    // eight share one deadline.
    for (int i = 0; i < kPlaces; ++i) {
        silent.push_back(std::make_unique<RawPeer>(port));
        PollUntil([&] { return false; }, 20);
        ASSERT_EQ(silent.back()->Receive(18), std::string("CL:Dravel-Connect\0", 18)) << i;
    }
    // Milliseconds to microseconds, widened to 64 bits before the multiplication.
    const int64_t timeout = int64_t(Network_State().connectTimeoutMs) * 1000;
    // One millisecond short of the deadline; the 2000 added below put the clock one millisecond
    // past it.
    now += timeout - 1000;
    PollFrames(10);
    for (const auto& peer : silent)
        EXPECT_FALSE(peer->ClosedByPeer(0)) << "still within the time";
    now += 2000;
    PollFrames(10);
    for (const auto& peer : silent)
        EXPECT_TRUE(peer->ClosedByPeer(1000));
    EXPECT_TRUE(events.seen.empty()) << "a client let go before its login gives no event";

    // All eight places were taken, so this login succeeds only if the silent peers gave theirs up.
    RawPeer real(port);
    PollUntil([&] { return false; }, 20);
    LogIn(real);
    EXPECT_EQ(events.OfType(1).size(), 1u);
    EXPECT_EQ(file_test::Printed("Client Refused"), 0);
}

TEST_F(SocketServers, OnlyALoggedInClientGivesADisconnectEvent)
{
    Server(false);
    {
        RawPeer early(port);
        PollUntil([&] { return false; }, 50);
    }
    PollFrames(20);
    RawPeer logged(port);
    PollUntil([&] { return false; }, 50);
    LogIn(logged);
    logged.Close();
    ASSERT_TRUE(PollUntil([&] { return !events.OfType(2).empty(); }));
    PollFrames(10);
    EXPECT_EQ(events.OfType(1).size(), 1u);
    EXPECT_EQ(events.OfType(2).size(), 1u);
}

TEST_F(SocketServers, APeerAnnouncingAHugePayloadIsDropped)
{
    Server(true);
    RawPeer peer(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    // A valid header announcing 4,294,967,280 bytes, 16 short of what 32 bits can count. The
    // server must drop the peer on the announcement, without waiting for the payload. Since this
    // client was already reported, its end gives a disconnect event.
    peer.Send(Word(0xDEADC0DE) + Word(12) + Word(0xFFFFFFF0u) + "the rest never comes");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(2).size() == 1; }));
    EXPECT_TRUE(peer.ClosedByPeer());
    EXPECT_TRUE(events.OfType(3).empty());

    RawPeer fair(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 2; }));
    const std::string large(1 << 20, 'L');
    // A megabyte may not fit in the socket buffers, so Send can block until the server reads. The
    // server reads only while this thread polls, hence the second thread for writing.
    std::thread writer([&] { fair.Send(Frame(large)); });
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 1; }));
    writer.join();
    EXPECT_EQ(events.OfType(3)[0].bytes, large) << "a megabyte below the cap arrives whole";
}

TEST_F(SocketServers, DestroyingAServerLeavesItsClientsOpenAndReadByTheFramesPoll)
{
    const int32_t server = Server(true);
    RawPeer peer(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    const double client = events.OfType(1)[0].Real("socket");
    Run("network_destroy", {Real(server)});
    peer.Send("after the server");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 1; }));
    // The client keeps its index after its server is gone, so a script can go on using it.
    EXPECT_EQ(events.OfType(3)[0].Real("id"), client);
    EXPECT_EQ(events.OfType(3)[0].bytes, "after the server");
    RawPeer late;
    EXPECT_FALSE(late.Connect(port)) << "the listening socket is closed";
}

// A refused client is closed by the server, so its connection waits out its time on the server's
// port; a server made again on that port at once must still bind it.
TEST_F(SocketServers, AServerMadeAgainOnThePortOfOneThatRefusedAClientBindsAtOnce)
{
    const int32_t server = Server(true, 1);
    RawPeer first(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    RawPeer refused(port);
    PollFrames(20);
    ASSERT_EQ(refused.Receive(6), "CL:BYE");
    // The server must close first: in TCP the side that closes first keeps the waiting state on
    // its port, which is the condition this test needs. Closing the peer earlier would move that
    // state to the peer's side.
    ASSERT_TRUE(refused.ClosedByPeer());
    refused.Close();
    first.Close();
    ASSERT_TRUE(PollUntil([&] { return events.OfType(2).size() == 1; }));
    Run("network_destroy", {Real(server)});

    // Called directly, because Server would pick a different port.
    const double again = CallReal("network_create_server_raw", {Real(0), Real(port), Real(1)});
    EXPECT_GE(again, 0);
    EXPECT_EQ(file_test::Printed("Can't bind port"), 0);
    RawPeer next;
    ASSERT_TRUE(next.Connect(port));
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 2; }));
    EXPECT_EQ(events.OfType(1)[1].Real("id"), again);
}

TEST_F(SocketServers, AScriptThatDestroysTheSocketDuringItsDataEventStopsItsDelivery)
{
    Server(true);
    RawPeer peer(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    const double client = events.OfType(1)[0].Real("socket");
    // The hook runs while the event is being delivered, so the socket disappears in the middle of
    // its own delivery.
    events.duringEvent = [&](const NetworkEvent& event) {
        if (event.Type() == 3)
            Run("network_destroy", {Real(client)});
    };
    // Both frames go in one write, so the second can already be waiting when the first event
    // destroys the client.
    peer.Send(Frame("first") + Frame("second"));
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 1; }));
    PollFrames(10);
    EXPECT_EQ(events.OfType(3).size(), 1u);
    EXPECT_TRUE(peer.ClosedByPeer());
    EXPECT_TRUE(events.OfType(2).empty()) << "a destroyed client is not reported as leaving";
}

TEST_F(SocketServers, AUdpServerReportsEachDatagramWithItsOwnIdAndTheSender)
{
    const int32_t server = Server(true, 10, 1);
    const double socket = CallReal("network_create_socket", {Real(1)});
    const int32_t buffer = BufferOf("datagram");
    Text host("127.0.0.1");
    // Eight bytes with the 12 of the header make 20. The raw variant sends the four bytes "data",
    // the start of the same buffer, and adds nothing.
    EXPECT_EQ(CallReal("network_send_udp", {Real(socket), host, Real(port), Real(buffer), Real(8)}), 20);
    EXPECT_EQ(CallReal("network_send_udp_raw", {Real(socket), host, Real(port), Real(buffer), Real(4)}), 4);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 2; }));
    const auto data = events.OfType(3);
    EXPECT_EQ(data[0].bytes, "datagram") << "the framed header is taken off";
    EXPECT_EQ(data[1].bytes, "data");
    // A UDP server has no client entries, so its data carries the server's index; ip and port tell
    // the senders apart.
    EXPECT_EQ(data[0].Real("id"), server);
    EXPECT_EQ(data[0].Text("ip"), "127.0.0.1");
    EXPECT_NE(data[0].Real("port"), port) << "the sender's port";
}

// As on a script socket, a datagram of no bytes ends the frame's reading of a UDP server: the
// datagram behind it waits for the next frame.
TEST_F(SocketServers, AnEmptyDatagramEndsTheFramesReadingOfAUdpServer)
{
    const int32_t server = Server(true, 10, 1);
    SendLoopbackDatagrams(port, {"", "ab"});
    // Exactly one frame: a second would already read "ab" and hide the pause.
    PollFrames(1);
    EXPECT_TRUE(events.OfType(3).empty()) << "read in the frame of the empty datagram";
    PollFrames(1);
    ASSERT_EQ(events.OfType(3).size(), 1u);
    EXPECT_EQ(events.OfType(3)[0].bytes, "ab");
    EXPECT_EQ(events.OfType(3)[0].Real("id"), server);
}

TEST_F(SocketServers, DescriptorsNumberedAbove1024StillWork)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft limit may be raised up to the hard one without special rights; if the hard limit is
    // too low, the check below ends the test.
    if (limit.rlim_cur < 1400 && limit.rlim_max >= 1400) {
        limit.rlim_cur = 1400;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ASSERT_GE(limit.rlim_cur, 1400u) << "the test needs 1,400 descriptors";
    // The system gives out the lowest free descriptor, so holding all up to 1100 pushes the
    // sockets opened next beyond 1024, where a select set of the usual FD_SETSIZE cannot hold
    // them.
    std::vector<int> filler;
    while (filler.empty() || filler.back() < 1100)
        filler.push_back(::open("/dev/null", O_RDONLY));
    Server(true);
    RawPeer peer(port);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(1).size() == 1; }));
    peer.Send("beyond FD_SETSIZE");
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 1; }));
    EXPECT_EQ(events.OfType(3)[0].bytes, "beyond FD_SETSIZE");
    // Confirms that the accepted socket really got such a number; otherwise the test would pass
    // without testing anything.
    EXPECT_GT(Network_SendingSocket(static_cast<int32_t>(events.OfType(1)[0].Real("socket")))->handle, 1024);
    for (int fd : filler)
        ::close(fd);
}

}  // namespace
