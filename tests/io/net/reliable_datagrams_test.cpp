// Reliable datagrams between two UDP sockets of the table on loopback, with the clock in the
// test's hands: acknowledgements in batches, duplicates dropped, resends, damaged and short
// packets refused.
#include <gtest/gtest.h>

#include <optional>

#include "core/core_service_fakes.h"
#include "core/crc_hash.h"
#include "io/net/local_http_server.h"
#include "io/net/network_test_support.h"

namespace {

using namespace net_test;

// Sends datagrams through sockets marked reliable and checks what arrives, what stays pending and
// when packets go out again. The receiving end is either a second reliable socket, which
// acknowledges by itself, or a plain UDP peer, for which the tests build and read the packets byte
// by byte. Timers follow this one counter of microseconds, which the fixture hands to the engine
// as its clock. It stands still unless a test advances it, so a test first moves the time and then
// polls frames to let due work happen.
int64_t g_now = 0;

// A plain UDP socket on loopback that the test reads and writes.
class UdpPeer {
public:
    UdpPeer()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        // The port is left at zero, so bind picks a free one; getsockname then overwrites the same
        // structure, and the chosen port is read back from it.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~UdpPeer() { ::close(fd); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    void SendTo(int toPort, const std::string& bytes)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(toPort));
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // The datagrams waiting now (after a short wait for loopback delivery).
    std::vector<std::string> Drain(int ms = 50)
    {
        // Collects until a wait passes with nothing to read. The first wait is the caller's, later
        // ones are 20 ms, so an empty result costs the full first wait.
        std::vector<std::string> got;
        pollfd entry{fd, POLLIN, 0};
        while (::poll(&entry, 1, ms) > 0) {
            // Larger than the biggest UDP payload, so no datagram is cut. One of zero bytes is
            // kept as an empty string, since just a negative result ends the loop.
            char block[65536];
            const ssize_t n = ::recv(fd, block, sizeof block, 0);
            if (n < 0)
                break;
            got.emplace_back(block, static_cast<size_t>(n));
            ms = 20;
        }
        return got;
    }

    int fd = -1;
    int port = 0;
};

// A packet as the reliable layer builds it.
std::string Packet(uint32_t kind, uint32_t number, const std::string& body)
{
    // Layout: checksum at offset 0, kind at 4, number at 8, body from 12. The first word is a
    // placeholder, because the checksum covers the bytes from offset 4 on and is put in front
    // afterwards.
    std::string packet = Word(0) + Word(kind) + Word(number) + body;
    const std::string crc = Word(CRC_HashBuffer(packet.data() + 4, static_cast<int64_t>(packet.size() - 4)));
    return crc + packet.substr(4);
}

// Reads four bytes with the lowest first: the bytes 05 00 00 00 give 5. The caller must make sure
// that at + 3 is inside the string.
uint32_t WordAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

class ReliableDatagrams : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Each test starts from the same time, whatever an earlier one added to the counter.
        g_now = 1'000'000;
        clock.emplace([] { return g_now; });
    }
    void TearDown() override
    {
        // The clock goes before the base fixture is taken down, the reverse of the order in SetUp.
        clock.reset();
        NetworkTest::TearDown();
    }

    // A reliable UDP socket bound to a free port; its index.
    int32_t ReliableSocket(int& port)
    {
        port = ClosedLoopbackPort();
        const double index = CallReal("network_create_socket_ext", {Real(1), Real(port)});
        EXPECT_GE(index, 0);
        // Setting 2 puts the reliable mark on the socket; setting 3, used in the last test, takes
        // it off.
        Run("network_set_config", {Real(2), Real(index)});
        return static_cast<int32_t>(index);
    }
    double SendUdp(int32_t socket, int port, const std::string& bytes)
    {
        Text host("127.0.0.1");
        const int32_t buffer = BufferOf(bytes);
        const double sent = CallReal("network_send_udp", {Real(socket), host, Real(port), Real(buffer), Real(double(bytes.size()))});
        // The buffer is gone as soon as the send returns, so a later resend cannot depend on it.
        Buffer_Free(buffer);
        return sent;
    }
    void Advance(int64_t micros) { g_now += micros; }

private:
    std::optional<MicrosClockFrom> clock;
};

TEST_F(ReliableDatagrams, TenPacketsAreAcknowledgedTogetherAfterTheDelayAndLeaveNothingPending)
{
    int portA = 0;
    int portB = 0;
    const int32_t a = ReliableSocket(portA);
    const int32_t b = ReliableSocket(portB);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SendUdp(a, portB, "packet " + std::to_string(i)), 8) << "the payload's size";
    // A sent packet counts as pending until its acknowledgement comes back.
    EXPECT_EQ(Rely_PendingCount(), 10u);
    ASSERT_TRUE(PollUntil([&] { return events.OfType(3).size() == 10; }));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(events.OfType(3)[i].bytes, "packet " + std::to_string(i));
        EXPECT_EQ(events.OfType(3)[i].Real("id"), b);
    }
    // The clock has not moved, so extra frames alone must not release the acknowledgement.
    PollFrames(10);
    EXPECT_EQ(Rely_PendingCount(), 10u) << "no acknowledgement before the delay";
    // Just over one second: enough for the acknowledgement, but short of the three seconds after
    // which the ten packets would be sent again.
    Advance(1'000'001);
    ASSERT_TRUE(PollUntil([] { return Rely_PendingCount() == 1; }))
        << "one acknowledgement (itself pending) took all ten";
    EXPECT_EQ(events.OfType(3).size(), 10u) << "acknowledgements are not delivered";
}

TEST_F(ReliableDatagrams, ADuplicateIsDeliveredOnceAndDamagedOrShortPacketsAreRefused)
{
    int port = 0;
    const int32_t socket = ReliableSocket(port);
    UdpPeer peer;
    struct Case {
        std::string datagram;
        bool delivered;
        const char* printed;
    };
    std::string damaged = Packet(1, 7, "damaged");
    // Offset 14 is the third byte of the body, so "damaged" becomes "daMaged" while the checksum
    // still belongs to the old text. Kind and number stay valid, which leaves the checksum as the
    // one reason to refuse it.
    damaged[14] ^= 0x20;
    // The order matters: the second entry is a duplicate because the first was taken. The cut
    // packets are 7 bytes, too few to hold the kind, and 11 bytes, one less than the header of
    // kind 1. In the last entry the number is really payload: 0x41424344 is stored lowest byte
    // first and reads as "DCBA".
    const Case cases[] = {
        {Packet(1, 5, "first"), true, ""},
        {Packet(1, 5, "first"), false, "Already received packet 5 from 127.0.0.1:"},
        {Packet(1, 6, "second"), true, ""},
        {damaged, false, "RELY: crc on incoming packet from 127.0.0.1:"},
        {Packet(9, 8, "kind"), false, "(unknown type).  discarding!"},
        {Packet(0, 0, "").substr(0, 7), false, "RELY: short packet"},
        {Packet(1, 9, "").substr(0, 11), false, "RELY: short packet"},
        {"abc", false, "RELY: short packet"},
        {Packet(0, 0x41424344, "tail"), true, ""},
    };
    size_t delivered = 0;
    for (const Case& c : cases) {
        file_test::ConsoleLines().clear();
        peer.SendTo(port, c.datagram);
        // The result is not checked, because for a refused datagram this wait is meant to run out.
        PollUntil([&] { return events.OfType(3).size() > delivered; }, 200);
        if (c.delivered)
            ++delivered;
        EXPECT_EQ(events.OfType(3).size(), delivered) << c.datagram.size();
        if (*c.printed != '\0') {
            EXPECT_EQ(file_test::Printed(c.printed), 1) << c.printed;
        }
    }
    EXPECT_EQ(events.OfType(3)[0].bytes, "first");
    EXPECT_EQ(events.OfType(3)[1].bytes, "second");
    EXPECT_EQ(events.OfType(3)[2].bytes, "DCBAtail") << "kind 0: the payload starts at offset 8";
    EXPECT_EQ(socket, events.OfType(3)[0].Real("id"));
}

TEST_F(ReliableDatagrams, AnUnacknowledgedPacketIsSentAgainEveryThreeSeconds)
{
    int port = 0;
    const int32_t socket = ReliableSocket(port);
    UdpPeer silent;
    ASSERT_EQ(SendUdp(socket, silent.port, "hello"), 5);
    auto sent = silent.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Packet(1, 0, "hello"));

    Advance(3'000'000);
    PollFrames(3);
    EXPECT_TRUE(silent.Drain(20).empty()) << "not before the delay has passed";
    // Exactly 3,000,000 microseconds were not enough; one more makes the packet due.
    Advance(1);
    PollFrames(3);
    EXPECT_EQ(silent.Drain(), std::vector<std::string>{sent[0]});
    // The wait counts from the resend, not from the first send: two seconds later nothing is due,
    // and the next step brings it to 3,000,001.
    Advance(2'000'000);
    PollFrames(3);
    EXPECT_TRUE(silent.Drain(20).empty());
    Advance(1'000'001);
    PollFrames(3);
    EXPECT_EQ(silent.Drain(), std::vector<std::string>{sent[0]});

    // Acknowledged: no more resends.
    silent.SendTo(port, Packet(2, 40, Word(WordAt(sent[0], 8))));
    PollFrames(5);
    EXPECT_EQ(Rely_PendingCount(), 0u);
    // Long enough for both a resend and a delayed acknowledgement, so a "hello" still pending
    // would show up here as a second datagram.
    Advance(10'000'000);
    PollFrames(3);
    const auto after = silent.Drain();
    ASSERT_EQ(after.size(), 1u) << "only the acknowledgement of the acknowledgement";
    EXPECT_EQ(WordAt(after[0], 4), 2u);
    // The body of an acknowledgement holds the numbers it confirms; the first is at offset 12,
    // here the 40 of the peer's own packet.
    EXPECT_EQ(WordAt(after[0], 12), 40u);
}

TEST_F(ReliableDatagrams, TurningTheMarkOffSendsPlainFramedDatagrams)
{
    int port = 0;
    const int32_t socket = ReliableSocket(port);
    UdpPeer peer;
    Run("network_set_config", {Real(3), Real(socket)});
    // Five bytes of payload and the 12 of the ordinary frame header; a reliable send returned the
    // payload's size alone.
    EXPECT_EQ(SendUdp(socket, peer.port, "plain"), 17);
    EXPECT_EQ(peer.Drain(), std::vector<std::string>{Frame("plain")});
    EXPECT_EQ(Rely_PendingCount(), 0u);
}

}  // namespace
