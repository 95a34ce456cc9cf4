/*
 * Tests call the built-ins and then run the network stage by hand through PollFrames or PollUntil.
 * What the stage reports comes back through RecordedNetworkEvents, which the fixture installs as
 * the event service and which keeps copies in `seen`. That list has no lock, so events must be
 * delivered on the test's own thread. RawPeer and SendLoopbackDatagrams are the other end of a
 * connection, with system sockets outside the socket table, and Word and Frame build the bytes
 * such a peer sends.
 */
#pragma once
// For the socket tests: the network family registered, its table and the buffers reset around
// each test, every network event recorded with its map (and the bytes of a data event's buffer,
// read while the event runs), plain POSIX peers on loopback, and frames of the network stage run
// until something has arrived.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/core_pass.h"
#include "io/buffer_table.h"
#include "io/file_builtin_support.h"
#include "io/net/http_test_support.h"
#include "io/net/network_builtins.h"
#include "io/net/network_event_service.h"
#include "io/net/reliable_datagrams.h"
#include "io/net/socket_table.h"

namespace net_test {

using file_test::Real;
using file_test::Text;

// A copy of one event, so a test can still read it after the event's map and buffer are gone.
struct NetworkEvent {
    int32_t map = -1;
    MapEntries entries;
    std::string bytes;   // a data event's buffer

    // Gives -9999 both for a missing key and for a value that is not a number, but only the
    // missing key adds a failure of its own.
    double Real(const std::string& key) const
    {
        for (const auto& [name, value] : entries)
            if (name == key)
                return std::holds_alternative<double>(value) ? std::get<double>(value) : -9999;
        ADD_FAILURE() << "no entry " << key;
        return -9999;
    }
    // A number under this key gives "<real>", so a comparison with the expected text fails and
    // shows why.
    std::string Text(const std::string& key) const
    {
        for (const auto& [name, value] : entries)
            if (name == key)
                return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<real>";
        ADD_FAILURE() << "no entry " << key;
        return "";
    }
    int32_t Type() const { return static_cast<int32_t>(Real("type")); }
};

struct RecordedNetworkEvents final : NetworkEventService {
    // The service keeps this object's address, which is why it cannot be copied and why the
    // destructor takes it out again.
    explicit RecordedNetworkEvents(OrderedMaps& mapService) : maps(mapService) { NetworkEvents.Install(this); }
    ~RecordedNetworkEvents() override { NetworkEvents.Install(nullptr); }
    RecordedNetworkEvents(const RecordedNetworkEvents&) = delete;
    RecordedNetworkEvents& operator=(const RecordedNetworkEvents&) = delete;

    void Perform(int32_t map) override
    {
        NetworkEvent event;
        event.map = map;
        // Copies the entries while the map is live; at() throws if the event names a map that is
        // not.
        event.entries = maps.live.at(map);
        // Type 3 is a data event. Its bytes are taken now, because the buffer is only counted on
        // while the event runs.
        if (event.Type() == 3) {
            IBuffer* buffer = Buffer_Get(static_cast<int32_t>(event.Real("buffer")));
            EXPECT_NE(buffer, nullptr) << "a data event's buffer exists while it runs";
            if (buffer != nullptr) {
                EXPECT_EQ(buffer->Size(), event.Real("size"));
                event.bytes.assign(reinterpret_cast<const char*>(buffer->Data()), static_cast<size_t>(buffer->Size()));
            }
        }
        // Recorded before the hook runs, so the hook finds the event in `seen`. The hook gets the
        // local copy, which stays valid if `seen` grows meanwhile.
        seen.push_back(event);
        if (duringEvent)
            duringEvent(event);
    }

    // Builds a new vector of copies at each call, so an element must be copied out before the
    // temporary ends.
    std::vector<NetworkEvent> OfType(int32_t type) const
    {
        std::vector<NetworkEvent> found;
        for (const NetworkEvent& event : seen)
            if (event.Type() == type)
                found.push_back(event);
        return found;
    }

    OrderedMaps& maps;
    std::vector<NetworkEvent> seen;
    // Optional: lets a test act from inside an event, as a script's handler would.
    std::function<void(const NetworkEvent&)> duringEvent;
};

// A plain POSIX TCP peer on loopback.
class RawPeer {
public:
    RawPeer() = default;
    explicit RawPeer(int port) { Connect(port); }
    ~RawPeer() { Close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connect(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // whole test program.
    void Send(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Whatever arrives within ms (stops early once `want` bytes came).
    std::string Receive(size_t want, int ms = 2000)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Waits in steps of 10 ms so that the deadline is looked at again. `want` is a least
        // amount and not a cap: with 4 wanted and 12 bytes waiting, all 12 come back.
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0)
                continue;
            char block[4096];
            const ssize_t n = ::recv(fd, block, sizeof block, 0);
            // A close or an error ends the wait early and keeps what has come so far.
            if (n <= 0)
                break;
            got.append(block, static_cast<size_t>(n));
        }
        return got;
    }
    // The peer closed the connection: a read gives 0 (waits at most ms).
    bool ClosedByPeer(int ms = 2000)
    {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, ms) <= 0)
            return false;
        char byte;
        // Reads one byte to find out, so data still waiting gives false and loses that byte;
        // receive it first. A reset connection counts as closed too.
        return ::recv(fd, &byte, 1, 0) <= 0;
    }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        // Makes a second Close, such as the destructor's, do nothing instead of closing a
        // descriptor number that may be in use again.
        fd = -1;
    }

    int fd = -1;
};

// Four bytes, lowest first, whatever the machine's own order: 12 gives 0c 00 00 00.
inline std::string Word(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// Three words go before the payload, so "ab" becomes 14 bytes and its third word is 02 00 00 00.
inline std::string Frame(const std::string& payload)
{
    return Word(0xDEADC0DE) + Word(12) + Word(static_cast<uint32_t>(payload.size())) + payload;
}

// Sends each datagram, in order, from a fresh socket to the loopback port, then waits for loopback
// delivery.
inline void SendLoopbackDatagrams(int port, const std::vector<std::string>& datagrams)
{
    const int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_GE(peer, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const auto to = reinterpret_cast<const sockaddr*>(&address);
    for (const std::string& datagram : datagrams)
        EXPECT_EQ(::sendto(peer, datagram.data(), datagram.size(), 0, to, sizeof address), ssize_t(datagram.size()));
    ::close(peer);
    constexpr auto kLoopbackDelivery = std::chrono::milliseconds(100);
    std::this_thread::sleep_for(kLoopbackDelivery);
}

class NetworkTest : public file_test::FileBuiltinTest {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        FileBuiltinTest::SetUp();
        int32_t id = -1;
        // Set-up runs for each test, but the family is registered only if this one name, standing
        // for all of them, is not yet known.
        if (!Code_Function_IdFromName("network_create_socket", id))
            Network_RegisterBuiltins();
    }

    // Frames of the network stage (a millisecond apart, at most 5 s) until `done` holds.
    bool PollUntil(const std::function<bool()>& done, int ms = 5000)
    {
        // Real time, so a test that replaces the network's clock still gets its deadline.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Checked before the first frame: a condition that already holds runs none.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Network_PollSockets();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // For showing that nothing happens, or nothing more, within a given number of frames.
    void PollFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Network_PollSockets();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Reads the last error without clearing it, so a test that checks several calls clears in
    // between.
    static std::string Reported() { return Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : ""; }
    // A buffer holding the bytes.
    static int32_t BufferOf(const std::string& bytes)
    {
        const int32_t index = Buffer_Create(static_cast<int32_t>(bytes.size()), BufferType::Fixed, 1);
        std::copy(bytes.begin(), bytes.end(), Buffer_Get(index)->Data());
        return index;
    }

    // Declared before the recorder, which holds a reference to it. Members go in reverse order, so
    // the recorder is uninstalled while the maps still exist.
    OrderedMaps maps;
    RecordedNetworkEvents events{maps};
};

}  // namespace net_test
