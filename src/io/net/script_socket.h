#pragma once
// One script socket: a TCP or UDP handle (and a second UDP handle for broadcasts), the peer's
// address, the reader that gathers its stream into packets, and the state of a connect in
// progress and of the handshake that follows it on non-raw connections. Everything runs on the
// main thread; sockets are non-blocking while connecting and whenever a server owns them.
#include <cstdint>
#include <string>
#include <vector>

#include "io/net/frame_stream.h"
#include "platform/sockets.h"

class SocketServer;

namespace SocketType {
constexpr int32_t Tcp = 0;
constexpr int32_t Udp = 1;
constexpr int32_t Bluetooth = 2;   // accepted, never opened
}  // namespace SocketType

namespace LoginState {
constexpr int32_t None = 0;
constexpr int32_t WaitingForLogin = 1;
constexpr int32_t Connected = 2;
constexpr int32_t Closed = 3;
}  // namespace LoginState

constexpr size_t kScriptSocketBlock = 65536;
constexpr size_t kAcceptedClientBlock = 4096;
constexpr int32_t kDefaultSocketTimeoutMs = 120;

// Handshake step results.
namespace HandshakeResult {
constexpr int Failed = 0;
constexpr int GoOn = 1;
constexpr int Done = 2;
}  // namespace HandshakeResult

class ScriptSocket final : private ByteSource {
public:
    ScriptSocket(int32_t type, size_t receiveCapacity);
    // An accepted client around its handle.
    ScriptSocket(int handle, int32_t type, size_t receiveCapacity, uint32_t peerAddress);
    ~ScriptSocket() override;
    ScriptSocket(const ScriptSocket&) = delete;
    ScriptSocket& operator=(const ScriptSocket&) = delete;

    // A handle of the socket's type; false when none could be made.
    bool Open();
    // For servers' sockets: a handle with its options, non-blocking, timeouts set. 0 or negative.
    int32_t Setup();
    int32_t SetTimeouts(int32_t receiveMs, int32_t sendMs);
    // Binds to every local address on the port (again with address reuse when the first try
    // fails). 0 or -1.
    int32_t Bind(int32_t port);
    int32_t Listen(int32_t backlog);

    // 0, or negative with the handle closed.
    int32_t Connect(const char* host, int32_t port);
    int32_t ConnectWithHandshake(const char* host, int32_t port);
    // Once per frame: a non-blocking connect or handshake in progress goes on.
    void PollConnect();
    int HandshakeStep();

    // Each answers the bytes sent or a negative result.
    int64_t SendPacket(const uint8_t* bytes, uint32_t size);
    int64_t Send(const uint8_t* bytes, size_t size);
    int64_t SendTo(const char* host, int32_t port, const uint8_t* bytes, uint32_t size, bool framed);
    // 0, -1 (host does not resolve or no handle), -2 (send failed), -3 (short).
    int32_t SendDatagram(const char* host, int32_t port, const uint8_t* bytes, size_t size);
    int32_t Broadcast(int32_t port, const uint8_t* bytes, size_t size);

    // Reads what is waiting and hands packets to the server (when given) or delivers them. False
    // when nothing was read; a peer that announced an oversized packet also answers false.
    bool PumpTCP(SocketServer* server);
    void PumpUDP();
    // The data event for bytes that arrived: a framed message loses its header.
    void Deliver(const uint8_t* bytes, size_t length);

    // Shuts down and closes the handle (a later connect opens a new one).
    void Close();
    // More than the connect timeout has passed since `since` (a handshake's time limit, on either
    // side of the connection).
    bool Expired(int64_t since) const;

    int handle = kNoSocket;
    int broadcastHandle = kNoSocket;
    int32_t type;
    int32_t loginState = LoginState::None;
    bool connecting = false;
    bool handshakeWanted = false;
    bool handshaking = false;
    bool reliable = false;
    int32_t handshakeStep = 0;
    // When the handshake began: a client's, or the greeting an accepted client must answer.
    int64_t handshakeStart = 0;
    int64_t connectStart = 0;
    int32_t id = -1;
    std::string peerAddress;
    int32_t port = 0;
    int32_t receiveTimeoutMs = kDefaultSocketTimeoutMs;
    int32_t sendTimeoutMs = kDefaultSocketTimeoutMs;
    // Set while a network event runs for this socket and its entry was destroyed meanwhile: the
    // socket is closed and the stage frees it when it is done with it.
    bool doomed = false;

private:
    int64_t Available() override;
    int64_t Read(uint8_t* block, size_t capacity) override;

    // Up to count bytes into the handshake block; the total read.
    int32_t ReceiveUpTo(size_t count);
    // Spins until bytes arrive or ms pass, serving every server meanwhile.
    int32_t ReceiveWait(int32_t ms, size_t count);

    FrameStreamReader m_reader;
    std::vector<uint8_t> m_sendBlock;
    std::vector<uint8_t> m_handshake;
    std::vector<uint8_t> m_datagram;
};

// "localhost" is 127.0.0.1 without a lookup; dotted text is its own address; other names go
// through the system's resolver (a failure keeps its code as the network's last error).
bool Network_Resolve(const char* host, uint32_t& address);
