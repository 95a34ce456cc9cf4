// Loopback round trips of 10,000 small framed messages (16-byte payloads) through a script socket:
//   send with the packet path, then network stages until the echoed frame's data event ran
//   vs the same framed bytes sent and read back with plain send/recv on the same socket pair.
// The other end is one echo thread for both. Wall-clock time (manual), since the engine's side
// polls while the raw side waits in recv.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "io/async_request.h"
#include "io/io_pass.h"
#include "io/net/net_wire.h"
#include "io/net/network_event_service.h"
#include "io/net/script_socket.h"
#include "io/net/socket_table.h"
#include "library/ds_async_maps.h"
#include "support/bench_support.h"

namespace {

constexpr int kFrames = 10000;
constexpr uint32_t kPayload = 16;

// Counts every Perform call whatever its argument, so a waiting loop can tell that an event ran by
// comparing the count before and after.
struct CountingEvents final : NetworkEventService {
    void Perform(int32_t) override { ++dataEvents; }
    int64_t dataEvents = 0;
};

// An echo peer on a loopback port and a script socket connected to it (raw).
struct Pair {
    int listener = -1;
    int port = 0;
    std::thread echo;
    std::atomic<bool> stop{false};
    int32_t index = -1;
    // Not owning: the socket table's entry holds the unique_ptr, and this pointer holds only while
    // that entry keeps it.
    ScriptSocket* socket = nullptr;
    CountingEvents events;

    Pair()
    {
        AsyncMaps.Install(&DataStructures_AsyncMaps());
        NetworkEvents.Install(&events);
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port stays 0 and the kernel picks a free one at bind; getsockname then
        // reads back which, in network byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::listen(listener, 1);
        // Started after listen, so a connection can complete in the backlog even if this thread
        // has not reached accept yet. It takes one connection only and turns Nagle's delay off for
        // it, so small echoes are not held back.
        echo = std::thread([this] {
            const int fd = ::accept(listener, nullptr, nullptr);
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            char block[4096];
            ssize_t n;
            // Echoes bytes as they come, with no regard to frame borders; the loop ends when recv
            // gives 0 (the peer closed) or an error.
            while ((n = ::recv(fd, block, sizeof block, 0)) > 0)
                ::send(fd, block, static_cast<size_t>(n), MSG_NOSIGNAL);
            ::close(fd);
        });
        index = Network_NewSlot();
        SocketEntry* entry = Network_Entry(index);
        entry->socket = std::make_unique<ScriptSocket>(SocketType::Tcp, kScriptSocketBlock);
        socket = entry->socket.get();
        socket->id = index;
        // Without a connection neither benchmark has anything to measure, so the program ends
        // here.
        if (socket->Connect("127.0.0.1", port) != 0)
            std::abort();
    }
    ~Pair()
    {
        IoPass_Begin();
        // The thread leaves its recv loop only once the connection has ended, so the join waits
        // for that.
        echo.join();
        ::close(listener);
        // The installed pointer is to a member of this object, so it is taken out before the
        // member is destroyed.
        NetworkEvents.Install(nullptr);
    }
};

Pair& ThePair()
{
    // Made on the first call and shared by both benchmarks, so both use one connection and one
    // echo thread.
    static Pair pair;
    return pair;
}

void BM_ScriptSocketRoundTrips(benchmark::State& state)
{
    Pair& pair = ThePair();
    uint8_t payload[kPayload] = {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            // The low byte of i, so the payload changes from frame to frame and repeats after 256.
            payload[0] = static_cast<uint8_t>(i);
            // Read before the send, so the event of this frame's echo cannot be missed. Each frame
            // waits for its own event before the next goes out.
            const int64_t before = pair.events.dataEvents;
            pair.socket->SendPacket(payload, kPayload);
            while (pair.events.dataEvents == before)
                Network_PollSockets();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void BM_RawEchoRoundTrips(benchmark::State& state)
{
    Pair& pair = ThePair();
    uint8_t frame[kFrameHeaderSize + kPayload] = {};
    // The header is the same for every frame, so it is written once, outside the timed part; only
    // the first payload byte changes.
    Wire_WriteFrameHeader(frame, kPayload);
    uint8_t back[sizeof frame];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            frame[kFrameHeaderSize] = static_cast<uint8_t>(i);
            ::send(pair.socket->handle, frame, sizeof frame, MSG_NOSIGNAL);
            size_t got = 0;
            // TCP may deliver a frame in pieces, so reading goes on at the offset reached until
            // the whole frame is back. Nothing of it is then left in the stream for the next round
            // trip.
            while (got < sizeof back) {
                const ssize_t n = ::recv(pair.socket->handle, back + got, sizeof back - got, 0);
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            benchmark::DoNotOptimize(back[kFrameHeaderSize]);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

BENCHMARK(BM_ScriptSocketRoundTrips)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEchoRoundTrips)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "loopback round trips against a raw echo (same run, same socket pair)",
                                  {-40, 12, 3, "us"}, "", "us/frame", "raw");
    // The names must match the reported ones, in which UseManualTime adds the "/manual_time"
    // ending. One iteration is 10,000 frames, so 50 ms an iteration means 5 us a frame.
    table.Row("10,000 framed round trips vs send/recv", "BM_ScriptSocketRoundTrips/manual_time",
              "BM_RawEchoRoundTrips/manual_time", kFrames,
              "at most 2x");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
