/*
 * Carries a script socket through opening, binding or connecting, the optional handshake, sending,
 * and turning received bytes into script events. TCP bytes go from PumpTCP through the packet
 * reader to PacketRoute, which hands them to a server or to Deliver; datagrams go from PumpUDP to
 * Deliver, by way of Rely_Receive when the socket is reliable. A handle of kNoSocket means closed,
 * and an event may close the socket, so the receive paths look at the handle again after a
 * delivery. With non-blocking connects, Connect only starts the work, and PollConnect must be
 * called until it raises the result.
 */
#include "io/net/script_socket.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/console.h"
#include "core/runner_options.h"
#include "io/buffer_table.h"
#include "io/net/net_wire.h"
#include "io/net/reliable_datagrams.h"
#include "io/net/socket_server.h"
#include "io/net/socket_table.h"
#include "platform/clock.h"

namespace {

// Datagrams read in one pump at most, so that a flood cannot hold the frame.
constexpr int32_t kMaxDatagramsPerPump = 1024;
// Step by which the datagram block grows when a waiting datagram does not fit.
constexpr size_t kUdpGrowth = 32768;
constexpr int32_t kHandshakeWaitMs = 5000;

// Prints sixteen bytes a line: the offset, the bytes in hex, then letters and digits as themselves
// and other bytes as dots. Twenty bytes give two lines, at offsets 00000000 and 00000010.
void HexDump(const char* prefix, const uint8_t* bytes, size_t length)
{
    DebugConsole.Output("%s", prefix);
    for (size_t line = 0; line < length; line += 16) {
        std::string text;
        char piece[32];
        std::snprintf(piece, sizeof piece, "%08zx :: ", line);
        text += piece;
        const size_t end = std::min(length, line + 16);
        for (size_t i = line; i < end; ++i) {
            std::snprintf(piece, sizeof piece, " %02x", bytes[i]);
            text += piece;
        }
        text += "\t";
        for (size_t i = line; i < end; ++i) {
            text += ' ';
            text += std::isalnum(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
        }
        DebugConsole.Output("%s\n", text.c_str());
    }
}

// Hands each packet to the server reading this client, or delivers it; stops when the socket's
// entry went away during the event.
class PacketRoute final : public PacketSink {
public:
    PacketRoute(ScriptSocket& socket, SocketServer* server) : m_socket(socket), m_server(server) {}
    bool OnPacket(PacketKind, const uint8_t* bytes, size_t length) override
    {
        if (m_server != nullptr)
            m_server->OnData(&m_socket, bytes, length);
        else
            m_socket.Deliver(bytes, length);
        return !m_socket.doomed && m_socket.handle != kNoSocket;
    }

private:
    ScriptSocket& m_socket;
    SocketServer* m_server;
};

}  // namespace

// The exact lower-case name localhost is answered without a look-up. Other hosts go to the
// resolver, and a failure leaves its error code in the shared network state.
bool Network_Resolve(const char* host, uint32_t& address)
{
    if (host != nullptr && std::strcmp(host, "localhost") == 0) {
        address = kLoopbackAddress;
        return true;
    }
    int error = 0;
    if (Socket_Resolve(host, address, &error))
        return true;
    Network_State().lastError = error;
    return false;
}

ScriptSocket::ScriptSocket(int32_t socketType, size_t receiveCapacity) : type(socketType), m_reader(receiveCapacity) {}

ScriptSocket::ScriptSocket(int acceptedHandle, int32_t socketType, size_t receiveCapacity, uint32_t peer)
    : handle(acceptedHandle), type(socketType), peerAddress(Socket_DottedText(peer)), m_reader(receiveCapacity)
{
    // The accepted handle belongs to this object from here on, and the destructor closes it.
    // Non-blocking mode keeps a read from one quiet client from holding up the frame.
    Socket_SetNonBlocking(handle, true);
}

ScriptSocket::~ScriptSocket()
{
    // Close leaves the broadcast handle alone, since broadcasts do not depend on the connection,
    // so it needs its own closing here.
    Close();
    if (broadcastHandle != kNoSocket)
        Socket_Close(broadcastHandle);
}

// Calling this again keeps the handle already open, with its binding and options. Only the UDP
// type gets a datagram socket; the others get a stream.
bool ScriptSocket::Open()
{
    if (handle == kNoSocket)
        handle = Socket_Open(type == SocketType::Udp ? SocketKind::Datagram : SocketKind::Stream);
    return handle != kNoSocket;
}

// Opens the handle and sets its options, which has to come before Bind because address reuse only
// counts for a bind made after it. A failed option gives -1 but leaves the handle open for Close
// or the destructor, while a failure to go non-blocking is only printed.
int32_t ScriptSocket::Setup()
{
    if (type == SocketType::Bluetooth)
        return -1;
    if (!Open()) {
        ReleaseConsole.Output("Error: Can't create socket\n");
        return -1;
    }
    if (type == SocketType::Tcp) {
        if (!Socket_SetNoDelay(handle)) {
            ReleaseConsole.Output("Error (0x%8x): Could not set socket option\n", Socket_LastError());
            return -1;
        }
        if (!Socket_SetNoLinger(handle)) {
            ReleaseConsole.Output("Error (0x%08x): Could not set socket option\n", Socket_LastError());
            return -1;
        }
        // A connection the server closed (a refused or destroyed client) lingers on the listening
        // port for a minute. Linux lets a new listener bind over it only when both sockets have
        // address reuse on (two listeners still cannot share a port), so every listener turns it
        // on; should that fail, Bind's retry still runs.
        Socket_SetReuseAddress(handle);
    }
    if (!Socket_SetNonBlocking(handle, true))
        ReleaseConsole.Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(receiveTimeoutMs, sendTimeoutMs);
}

int32_t ScriptSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs)
{
    // Stored before the handle is looked at, so that times given to a closed socket are still
    // there when Setup applies them.
    receiveTimeoutMs = receiveMs;
    sendTimeoutMs = sendMs;
    if (handle == kNoSocket)
        return 0;
    if (!Socket_SetReceiveTimeout(handle, receiveMs) || !Socket_SetSendTimeout(handle, sendMs))
        return -1;
    return 0;
}

int32_t ScriptSocket::Bind(int32_t bindPort)
{
    // The range is checked before the cast to 16 bits, which would turn 65536 into port 0. Port 0
    // itself is let through, and the system then picks a free port.
    if (handle == kNoSocket || bindPort < 0 || bindPort > 0xFFFF)
        return -1;
    if (Socket_Bind(handle, static_cast<uint16_t>(bindPort)))
        return 0;
    ReleaseConsole.Output("Error (0x%8x): Can't bind port\n", Socket_LastError());
    ReleaseConsole.Output("Setting SO_REUSEADDR and retrying...");
    Socket_SetReuseAddress(handle);
    if (Socket_Bind(handle, static_cast<uint16_t>(bindPort)))
        return 0;
    ReleaseConsole.Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", Socket_LastError());
    return -1;
}

int32_t ScriptSocket::Listen(int32_t backlog)
{
    if (handle != kNoSocket && Socket_Listen(handle, backlog))
        return 0;
    ReleaseConsole.Output("Error: Can't listen to socket\n");
    return -1;
}

// May be called on a closed socket. The reader is reset so that half a packet from the old
// connection is not joined to the first bytes of the next one.
void ScriptSocket::Close()
{
    if (handle != kNoSocket)
        Socket_Close(handle);
    handle = kNoSocket;
    m_reader.Reset();
}

// The timeout is in milliseconds and the clock in microseconds, so 5000 becomes 5,000,000. The
// multiplication is done in 64 bits because a timeout above 2,147,483 ms would overflow 32.
bool ScriptSocket::Expired(int64_t since) const
{
    return Network_Now() - since > int64_t(Network_State().connectTimeoutMs) * 1000;
}

// Gives -1 for failure and 0 for success, where success means connected or, with non-blocking
// connects on, merely started. A bad host or port leaves the socket as it was; a later failure
// closes it, and the next call opens a new handle.
int32_t ScriptSocket::Connect(const char* host, int32_t connectPort)
{
    uint32_t address = 0;
    if (!Network_Resolve(host, address) || connectPort < 0 || connectPort > 0xFFFF)
        return -1;
    peerAddress = Socket_DottedText(address);
    port = connectPort;
    // A handle opened and bound earlier, as by network_create_socket_ext, is used as it is, so the
    // connection keeps its local port.
    if (handle == kNoSocket) {
        handle = Socket_Open(SocketKind::Stream);
        if (handle == kNoSocket)
            return -1;
        Socket_SetNoDelay(handle);
        if (!Socket_SetNonBlocking(handle, true))
            ReleaseConsole.Output("ioctlsocket failed with error: %ld\n", static_cast<long>(Socket_LastError()));
    }
    const ConnectStart start = Socket_Connect(handle, address, static_cast<uint16_t>(connectPort));
    if (start == ConnectStart::Failed) {
        // Read before Close, whose own system call could replace the error.
        Network_State().lastError = Socket_LastError();
        Close();
        return -1;
    }
    // A connect that completed at once goes this way too, so the script gets its result event from
    // PollConnect in either case.
    if (Network_State().nonBlockingConnects) {
        connecting = true;
        connectStart = Network_Now();
        return 0;
    }
    // A blocking connect: wait for the outcome, at most the connect timeout. A connection that
    // reports an error when it signals counts as failed.
    if (start == ConnectStart::Connected ||
        (Socket_WaitWritable(handle, Network_State().connectTimeoutMs) && Socket_PendingError(handle) == 0)) {
        // The timed wait is over, so the connected handle goes back to blocking calls.
        Socket_SetNonBlocking(handle, false);
        return 0;
    }
    if (Socket_PendingError(handle) == 0)
        ReleaseConsole.Output("Socket timeout connecting\n");
    Close();
    return -1;
}

// With non-blocking connects this only notes that a handshake is wanted, and PollConnect runs it
// once the connection stands. Otherwise the exchange happens here: wait for the greeting, send the
// login, wait for the reply. Any other answer, or none in time, closes the socket and gives -1.
int32_t ScriptSocket::ConnectWithHandshake(const char* host, int32_t connectPort)
{
    const int32_t result = Connect(host, connectPort);
    if (result != 0)
        return result;
    if (Network_State().nonBlockingConnects) {
        handshakeWanted = true;
        return 0;
    }
    if (ReceiveWait(kHandshakeWaitMs, kGreetingSize) == static_cast<int32_t>(kGreetingSize) &&
        Wire_IsGreeting(m_handshake.data(), m_handshake.size())) {
        uint8_t login[kLoginSize];
        Wire_WriteLogin(login);
        Socket_Send(handle, login, sizeof login);
        ReceiveWait(kHandshakeWaitMs, kReplySize);
        if (Wire_IsReply(m_handshake.data(), m_handshake.size())) {
            DebugConsole.Output("Socket Connected.\n");
            return 0;
        }
    }
    Close();
    return -1;
}

// Replaces what m_handshake held with at most count bytes and gives the number read. Asking what
// is available first keeps a blocking handle from waiting, and stopping at count leaves the bytes
// behind the handshake for the packet reader.
int32_t ScriptSocket::ReceiveUpTo(size_t count)
{
    m_handshake.clear();
    while (m_handshake.size() < count && Socket_Available(handle) > 0) {
        uint8_t block[64];
        const size_t want = std::min(count - m_handshake.size(), sizeof block);
        const int64_t n = Socket_Receive(handle, block, want);
        if (n <= 0)
            break;
        m_handshake.insert(m_handshake.end(), block, block + n);
    }
    return static_cast<int32_t>(m_handshake.size());
}

// Returns with the first bytes that are in, up to count, or with 0 when the time runs out or the
// socket is closed.
int32_t ScriptSocket::ReceiveWait(int32_t ms, size_t count)
{
    const int64_t end = Platform_MonotonicMicros() + int64_t(ms) * 1000;
    for (;;) {
        if (const int32_t n = ReceiveUpTo(count); n > 0)
            return n;
        // A script may be connecting to a server of its own program.
        Network_ServeAllServers();
        // The handle is tested after the servers have run, because an event raised while serving
        // may have closed this socket.
        if (handle == kNoSocket || Platform_MonotonicMicros() > end)
            return 0;
        // A wait of one millisecond at a time, so the servers above get their turn again soon even
        // if nothing arrives here.
        Socket_WaitReadable(handle, 1);
    }
}

// Moves a non-blocking connect on by one look, without waiting: first the connection, then the
// handshake if one is wanted. Success is raised after the last stage that applies, failure as soon
// as it is known.
void ScriptSocket::PollConnect()
{
    if (connecting) {
        if (handle != kNoSocket && Socket_WaitWritable(handle, 0)) {
            // A connection that signals with an error (refused) has failed at once: its socket
            // stays writable, and the time-out is only looked at while it is not, so waiting on
            // would leave the connect without its one result event.
            if (Socket_PendingError(handle) == 0) {
                // Cleared before the event is raised, here and in the branches below: a script
                // that connects again inside the event sets the flag anew, and clearing it
                // afterwards would lose that connect.
                connecting = false;
                if (handshakeWanted) {
                    handshakeStep = 0;
                    handshaking = true;
                } else {
                    Network_SendConnectResultEvent(id, true);
                }
            } else {
                Close();
                connecting = false;
                Network_SendConnectResultEvent(id, false);
                return;
            }
        } else if (handle == kNoSocket || Expired(connectStart)) {
            Close();
            connecting = false;
            Network_SendConnectResultEvent(id, false);
            return;
        }
    }
    if (handshaking) {
        const int step = HandshakeStep();
        if (step == HandshakeResult::Done) {
            handshaking = false;
            Network_SendConnectResultEvent(id, true);
        } else if (step == HandshakeResult::Failed) {
            Close();
            handshaking = false;
            Network_SendConnectResultEvent(id, false);
        }
    }
}

// Takes one step without waiting. Step 0 starts the clock, 1 waits for the greeting and answers
// with the login, 3 waits for the reply. GoOn means call again on a later poll.
int ScriptSocket::HandshakeStep()
{
    if (handle == kNoSocket)
        return HandshakeResult::Failed;
    const int64_t now = Network_Now();
    switch (handshakeStep) {
    case 0:
        handshakeStart = now;
        DebugConsole.Output("handshake start %lld\n", static_cast<long long>(now));
        handshakeStep = 1;
        return HandshakeResult::GoOn;
    case 1: {
        const int32_t n = Socket_Available(handle);
        DebugConsole.Output("handshake wait1 peek %d\n", n);
        // Up to the timeout, fewer than 18 bytes means wait. Exactly 18 are read and compared.
        // What is left falls through to the close below: 20 bytes fail at once, and 10 bytes fail
        // when the time is up.
        const bool expired = Expired(handshakeStart);
        if (expired && n == 0) {
            DebugConsole.Output("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(handshakeStart),
                                static_cast<long long>(now));
            Close();
            return HandshakeResult::Failed;
        }
        if (!expired && n < static_cast<int32_t>(kGreetingSize)) {
            DebugConsole.Output("handshake wait1 %d < %d\n", n, static_cast<int>(kGreetingSize));
            return HandshakeResult::GoOn;
        }
        if (n == static_cast<int32_t>(kGreetingSize)) {
            const int32_t read = ReceiveUpTo(kGreetingSize);
            DebugConsole.Output("handshake wait1 read %d\n", read);
            if (Wire_IsGreeting(m_handshake.data(), m_handshake.size())) {
                uint8_t login[kLoginSize];
                Wire_WriteLogin(login);
                Socket_Send(handle, login, sizeof login);
                // The clock starts again, so the reply gets a full timeout of its own and not what
                // the greeting left over.
                handshakeStart = Network_Now();
                handshakeStep = 3;
                return HandshakeResult::GoOn;
            }
        }
        Close();
        return HandshakeResult::Failed;
    }
    case 3: {
        const int32_t n = Socket_Available(handle);
        DebugConsole.Output("handshake wait2 peek %d\n", n);
        // A reply that has not come whole when the time is up fails, whatever part of it came:
        // a part, or a reply with more behind it, never reads as its 12 bytes alone, and waiting
        // on would leave the connect without its one result event.
        if (n != static_cast<int32_t>(kReplySize)) {
            if (!Expired(handshakeStart))
                return HandshakeResult::GoOn;
            Close();
            return HandshakeResult::Failed;
        }
        ReceiveUpTo(kReplySize);
        if (Wire_IsReply(m_handshake.data(), m_handshake.size())) {
            DebugConsole.Output("Socket Connected.\n");
            return HandshakeResult::Done;
        }
        Close();
        return HandshakeResult::Failed;
    }
    default:
        return HandshakeResult::GoOn;
    }
}

// Header and payload are joined in one block and go out in one send. The sum is made in size_t, so
// on a 64-bit build a size near 2^32 does not wrap, and the count returned includes the twelve
// header bytes.
int64_t ScriptSocket::SendPacket(const uint8_t* bytes, uint32_t size)
{
    if (g_RunnerOptions.networkDebug)
        HexDump("WRI : ", bytes, size);
    m_sendBlock.resize(size_t(size) + kFrameHeaderSize);
    Wire_WriteFrameHeader(m_sendBlock.data(), size);
    if (size > 0)
        std::memcpy(m_sendBlock.data() + kFrameHeaderSize, bytes, size);
    if (handle == kNoSocket)
        return -1;
    return Socket_Send(handle, m_sendBlock.data(), m_sendBlock.size());
}

int64_t ScriptSocket::Send(const uint8_t* bytes, size_t size)
{
    if (handle == kNoSocket)
        return -1;
    return Socket_Send(handle, bytes, size);
}

// Header and payload must share a single datagram, since two sends would arrive as two messages.
// Success gives the whole size with the header, so 50 framed bytes give 62; failure gives
// SendDatagram's negative code.
int64_t ScriptSocket::SendTo(const char* host, int32_t toPort, const uint8_t* bytes, uint32_t size, bool framed)
{
    const size_t header = framed ? kFrameHeaderSize : 0;
    m_sendBlock.resize(header + size);
    if (framed)
        Wire_WriteFrameHeader(m_sendBlock.data(), size);
    if (size > 0)
        std::memcpy(m_sendBlock.data() + header, bytes, size);
    const int32_t result = SendDatagram(host, toPort, m_sendBlock.data(), m_sendBlock.size());
    return result < 0 ? result : static_cast<int64_t>(m_sendBlock.size());
}

// Gives 0 when the whole datagram went out, -1 when it could not be tried (host, handle or port),
// -2 when the send failed and -3 when it went out short.
int32_t ScriptSocket::SendDatagram(const char* host, int32_t toPort, const uint8_t* bytes, size_t size)
{
    uint32_t address = 0;
    if (!Network_Resolve(host, address) || handle == kNoSocket || toPort < 0 || toPort > 0xFFFF)
        return -1;
    const int64_t sent = Socket_SendTo(handle, bytes, size, address, static_cast<uint16_t>(toPort));
    if (sent < 0)
        return -2;
    return static_cast<size_t>(sent) < size ? -3 : 0;
}

// Uses a datagram socket of its own, opened at the first broadcast and kept for later ones, so a
// TCP socket can broadcast as well and the main handle is left untouched. The codes are those of
// SendDatagram.
int32_t ScriptSocket::Broadcast(int32_t toPort, const uint8_t* bytes, size_t size)
{
    if (toPort < 0 || toPort > 0xFFFF)
        return -1;
    if (broadcastHandle == kNoSocket) {
        broadcastHandle = Socket_Open(SocketKind::Datagram);
        if (broadcastHandle == kNoSocket)
            return -1;
        if (!Socket_SetBroadcast(broadcastHandle)) {
            // Closed and forgotten, so that the next broadcast starts afresh and does not reuse a
            // handle without the broadcast option.
            Socket_Close(broadcastHandle);
            broadcastHandle = kNoSocket;
            return -1;
        }
    }
    const int64_t sent = Socket_SendTo(broadcastHandle, bytes, size, kBroadcastAddress, static_cast<uint16_t>(toPort));
    if (sent < 0)
        return -2;
    return static_cast<size_t>(sent) < size ? -3 : 0;
}

int64_t ScriptSocket::Available() { return Socket_Available(handle); }

int64_t ScriptSocket::Read(uint8_t* block, size_t capacity) { return Socket_Receive(handle, block, capacity); }

// True when the pump did something, false when there was nothing, no handle, or a refused packet.
bool ScriptSocket::PumpTCP(SocketServer* server)
{
    if (handle == kNoSocket)
        return false;
    PacketRoute route(*this, server);
    const PumpResult result = m_reader.Pump(*this, route);
    if (result == PumpResult::Refused) {
        ReleaseConsole.Output("Socket %d: the peer announced a packet above %u bytes; dropped\n", id,
                              kMaxFramePayload);
        // Only a socket without a server closes itself here; a server's client keeps its handle,
        // and the server gets the false.
        if (server == nullptr)
            Close();
        return false;
    }
    return result != PumpResult::Nothing;
}

void ScriptSocket::PumpUDP()
{
    // An event raised by Deliver can close or doom this socket, so both are tested again before
    // the next datagram.
    for (int32_t count = 0; count < kMaxDatagramsPerPump && handle != kNoSocket && !doomed; ++count) {
        if (!Socket_WaitReadable(handle, 0))
            return;
        const auto waiting = static_cast<size_t>(Socket_Available(handle));
        if (m_datagram.size() < kScriptSocketBlock)
            m_datagram.resize(kScriptSocketBlock);
        // The block must hold the whole datagram, because a read into a smaller one loses the
        // rest. One byte too many adds 32768, and the block keeps its size for later datagrams.
        while (waiting > m_datagram.size())
            m_datagram.resize(m_datagram.size() + kUdpGrowth);
        uint32_t sender = 0;
        uint16_t senderPort = 0;
        const int64_t n = Socket_ReceiveFrom(handle, m_datagram.data(), m_datagram.size(), sender, senderPort);
        if (n < 0)
            return;
        // Set for each datagram before it is handed on, since one UDP socket hears many senders;
        // Rely_Receive tells its peers apart by this address and port.
        peerAddress = Socket_DottedText(sender);
        port = senderPort;
        if (n == 0)   // a datagram of no bytes ends this frame's reading
            return;
        const auto length = static_cast<size_t>(n);
        if (!reliable) {
            Deliver(m_datagram.data(), length);
            continue;
        }
        // A negative start means there is nothing for the script. Otherwise it is where the
        // payload begins: 40 bytes with a start of 12 deliver 28.
        const int32_t start = Rely_Receive(id, m_datagram.data(), length, peerAddress, port);
        if (start >= 0)
            Deliver(m_datagram.data() + start, length - static_cast<size_t>(start));
    }
}

// Strips a frame header if there is one, copies the payload into a new buffer, raises the data
// event with it and frees the buffer afterwards. The script must therefore copy what it wants to
// keep beyond the event.
void ScriptSocket::Deliver(const uint8_t* bytes, size_t length)
{
    if (g_RunnerOptions.networkDebug)
        HexDump("RCV : ", bytes, length);
    uint64_t total = 0;
    // Only the framed header is taken off; debugger packets and raw bytes pass whole. With 62
    // bytes here, an announced payload of 100 gives the 50 that came, and an announced 20 gives
    // 20.
    if (length >= kFrameHeaderSize && Wire_ParseHeader(bytes, &total) == WireHeader::Framed) {
        // The payload the header announces, no more than what came.
        length = static_cast<size_t>(std::min<uint64_t>(total - kFrameHeaderSize, length - kFrameHeaderSize));
        bytes += kFrameHeaderSize;
    }
    // An empty payload raises no event, and a length above the signed 32-bit range is dropped
    // before the casts below could make it negative.
    if (length == 0 || length > static_cast<size_t>(INT32_MAX))
        return;
    const int32_t buffer = Buffer_Create(static_cast<int32_t>(length), BufferType::Fixed, 1);
    IBuffer* made = Buffer_Get(buffer);
    if (made == nullptr)
        return;
    std::memcpy(made->Data(), bytes, length);
    Network_SendDataEvent(id, buffer, static_cast<int32_t>(length));
    // The script may have deleted the buffer during the event (and another may hold its index).
    if (Buffer_Get(buffer) == made)
        Buffer_Free(buffer);
}
