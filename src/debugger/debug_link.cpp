#include "debugger/debug_link.h"

#include <cstring>
#include <memory>

#include "core/console.h"
#include "core/game_state.h"
#include "core/thread.h"
#include "core/clock.h"
#include "debugger/debug_commands.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_packet_reader.h"
#include "debugger/debug_references.h"
#include "io/net/net_wire.h"
#include "platform/sockets.h"
#include "script/bytecode/vm_debug.h"
#include "services/profiler.h"

namespace {

constexpr int64_t kPingInterval = 500000;
constexpr char kPingText[] = "CLS:Ping";
constexpr size_t kPingTextSize = 8;
// A sent queue keeps at most this much room once emptied.
constexpr size_t kKeptQueueCapacity = size_t(1) << 20;
constexpr int32_t kPausedPollMs = 10;
constexpr size_t kReceiveBlock = 65536;
constexpr int64_t kKeepAliveSleepMs = 16;

DebugLinkBuffers& Buffers() { return DebugLinkBuffersPass.Get(); }

class RequestSink final : public DebugPacketSink {
public:
    void OnPacket(const uint8_t* bytes, size_t length) override { Debug_ProcessPacket(bytes, length); }
};

void CloseHandle(int& handle)
{
    if (handle != kNoSocket)
        Socket_Close(handle);
    handle = kNoSocket;
}

void EmptyQueue()
{
    DebugLinkBuffers& buffers = Buffers();
    buffers.outgoing.clear();
    buffers.sent = 0;
    if (buffers.outgoing.capacity() > kKeptQueueCapacity)
        buffers.outgoing.shrink_to_fit();
}

size_t Queued() { return Buffers().outgoing.size() - Buffers().sent; }

void Disconnect();

// Hands the socket as many of the bytes as it takes without waiting: the count taken, or -1 when
// the connection failed (it is then gone).
int64_t SendWithoutWaiting(const uint8_t* bytes, size_t count)
{
    DebugLinkState& s = DebugLink_State();
    size_t taken = 0;
    while (taken < count) {
        const int64_t n = Socket_Send(s.clientHandle, bytes + taken, count - taken);
        if (n < 0 && Socket_WouldBlock(Socket_LastError()))
            break;
        if (n <= 0) {
            Disconnect();
            return -1;
        }
        taken += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(taken);
}

// Sends on what waits in the queue, as far as the socket takes it.
void Flush()
{
    DebugLinkBuffers& buffers = Buffers();
    if (DebugLink_State().clientHandle == kNoSocket || Queued() == 0)
        return;
    const int64_t taken = SendWithoutWaiting(buffers.outgoing.data() + buffers.sent, Queued());
    if (taken < 0)
        return;
    buffers.sent += static_cast<size_t>(taken);
    if (Queued() == 0)
        EmptyQueue();
    else if (buffers.sent > buffers.outgoing.size() / 2) {
        buffers.outgoing.erase(buffers.outgoing.begin(), buffers.outgoing.begin() + static_cast<std::ptrdiff_t>(buffers.sent));
        buffers.sent = 0;
    }
}

// Sends the bytes behind what waits: at once as far as the socket takes them, the rest queued.
// False when the connection is gone.
bool Queue(const uint8_t* bytes, size_t count)
{
    DebugLinkState& s = DebugLink_State();
    if (s.clientHandle == kNoSocket)
        return false;
    const size_t waiting = Queued();
    if (waiting > 0 && waiting + count > s.sendLimit) {
        ReleaseConsole.Output("Debugger: %zu bytes of replies left unread; the debugger is let go\n", waiting);
        Disconnect();
        return false;
    }
    size_t taken = 0;
    if (waiting == 0) {
        const int64_t sent = SendWithoutWaiting(bytes, count);
        if (sent < 0)
            return false;
        taken = static_cast<size_t>(sent);
    }
    Buffers().outgoing.insert(Buffers().outgoing.end(), bytes + taken, bytes + count);
    return true;
}

void Disconnect()
{
    DebugLinkState& s = DebugLink_State();
    // The reader is left as it is: a disconnect may come while it hands over a packet. A new
    // connection starts it afresh.
    CloseHandle(s.clientHandle);
    Buffers().login.clear();
    EmptyQueue();
    const bool wasConnected = s.connected;
    s.loggedIn = false;
    if (!wasConnected)
        return;
    VM_ClearBreakpoints();
    DebugLink_SetPaused(false);
    s.connected = false;
    DebugReferences_Clear();
    ReleaseConsole.Output("Debugger disconnected\n");
    DebugGame().SetFramePacing(true);
    Profiler_Get().SetEnabled(false);
}

void Connected()
{
    DebugLinkState& s = DebugLink_State();
    if (s.pingHandle != kNoSocket) ReleaseConsole.Output("DebuggerDestroyIPSocket %d\n", s.pingHandle);
    CloseHandle(s.pingHandle);
    s.pingActive = false;
    s.connected = true;
    ReleaseConsole.Output("Debugger connected\n");
}

void Accept()
{
    DebugLinkState& s = DebugLink_State();
    uint32_t address = 0;
    uint16_t port = 0;
    const int handle = Socket_Accept(s.listenHandle, address, port);
    if (handle == kNoSocket)
        return;
    if (s.clientHandle != kNoSocket) {
        // One debugger at a time: a second connection is closed at once. The link holds one
        // connection's state, so a second debugger's leaving would release the first one's held
        // game and mark it gone while it is still connected.
        Socket_Close(handle);
        return;
    }
    // Sends never wait: what the socket does not take is queued.
    Socket_SetNonBlocking(handle, true);
    Socket_SetNoDelay(handle);
    s.clientHandle = handle;
    Buffers().login.clear();
    Buffers().reader.Reset();
    EmptyQueue();
    Queue(reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize);
}

// Bytes from the connection: the login first, then request packets.
void Received(const uint8_t* bytes, size_t length)
{
    DebugLinkBuffers& buffers = Buffers();
    DebugLinkState& s = DebugLink_State();
    RequestSink sink;
    if (!s.loggedIn) {
        const size_t wanted = kLoginSize - buffers.login.size();
        const size_t taken = length < wanted ? length : wanted;
        buffers.login.insert(buffers.login.end(), bytes, bytes + taken);
        bytes += taken;
        length -= taken;
        if (buffers.login.size() < kLoginSize)
            return;
        if (!Wire_IsLogin(buffers.login.data(), buffers.login.size())) {
            Disconnect();
            return;
        }
        uint8_t reply[kReplySize];
        Wire_WriteReply(reply);
        if (!Queue(reply, sizeof reply))
            return;
        s.loggedIn = true;
        Connected();
    }
    if (length > 0 && buffers.reader.Feed(bytes, length, sink) == DebugFeed::Drop)
        Disconnect();
}

// One look at the listener and the connection, waiting at most waitMs for either.
void Serve(int32_t waitMs)
{
    DebugLinkBuffers& buffers = Buffers();
    DebugLinkState& s = DebugLink_State();
    if (s.listenHandle == kNoSocket || s.serving)
        return;
    s.serving = true;
    if (Queued() > 0)
        Flush();
    std::vector<SocketPollEntry> polled{{s.listenHandle}};
    if (s.clientHandle != kNoSocket)
        polled.push_back({s.clientHandle, Queued() > 0});
    if (Socket_Poll(polled, waitMs) > 0) {
        // The connection's bytes come before a new connection: what they end (a bad login, a reset)
        // leaves room for the next debugger.
        const auto stillServed = [&] { return polled.size() > 1 && s.clientHandle == polled[1].handle; };
        if (stillServed() && polled[1].writable)
            Flush();
        if (stillServed() && polled[1].readable) {
            if (buffers.receive.size() < kReceiveBlock)
                buffers.receive.resize(kReceiveBlock);
            const int64_t n = Socket_Receive(s.clientHandle, buffers.receive.data(), buffers.receive.size());
            if (n <= 0)
                Disconnect();
            else
                Received(buffers.receive.data(), static_cast<size_t>(n));
        }
        if (polled[0].readable) {
            // A debugger that has hung up makes way for a new one before the rest of its bytes are
            // read: one that closes and connects again at once is not taken for a second debugger.
            if (stillServed() && polled[1].hungUp)
                Disconnect();
            Accept();
        }
    }
    s.serving = false;
}

void Ping()
{
    DebugLinkState& s = DebugLink_State();
    const int64_t now = Clock().Now();
    if (now - s.lastPingTime <= kPingInterval)
        return;
    s.lastPingTime = now;
    ReleaseConsole.Output("PingIP %s Port:%d\n", Socket_DottedText(s.ideAddress).c_str(), s.idePort);
    if (s.pingHandle == kNoSocket)
        return;
    uint8_t datagram[kFrameHeaderSize + kPingTextSize];
    Wire_WriteFrameHeader(datagram, kPingTextSize);
    std::memcpy(datagram + kFrameHeaderSize, kPingText, kPingTextSize);
    const int64_t sent = Socket_SendTo(s.pingHandle, datagram, sizeof datagram, s.ideAddress, static_cast<uint16_t>(s.idePort));
    ReleaseConsole.Output("---sent= %d\n", static_cast<int>(sent));
}

// The main thread waits inside the dialog meanwhile, so the two never serve at the same time.
int KeepAlive(CThread* thread)
{
    Serve(0);
    for (;;) {
        if (thread->StopRequested())
            return 0;
        CThread::Sleep(kKeepAliveSleepMs);
        Serve(0);
    }
}

// A new left click while the game is held picks the instance under the mouse.
void PickInstance()
{
    DebugLinkState& s = DebugLink_State();
    const bool down = DebugGame().LeftButtonDown();
    if (down == s.lastLeftButton)
        return;
    s.lastLeftButton = down;
    if (!down)
        return;
    s.pickedInstance = DebugGame().InstanceUnderMouse();
}

}  // namespace

DebugLinkSettings& DebugLink_Options()
{
    static DebugLinkSettings options;
    return options;
}

bool DebugLink_Start(const DebugLinkSettings& settings)
{
    DebugLink_Stop();
    if (settings.port < 0 || settings.port > 65535)
        return false;
    DebugLinkState& s = DebugLink_State();
    const int handle = Socket_Open(SocketKind::Stream);
    if (handle == kNoSocket)
        return false;
    Socket_SetReuseAddress(handle);
    if (!Socket_BindTo(handle, settings.address, static_cast<uint16_t>(settings.port)) || !Socket_Listen(handle, 1) ||
        !Socket_SetNonBlocking(handle, true)) {
        ReleaseConsole.Output("Debugger: cannot listen on %s:%d: %s\n", Socket_DottedText(settings.address).c_str(),
                              settings.port, Socket_ErrorText(Socket_LastError()).c_str());
        Socket_Close(handle);
        return false;
    }
    s.listenHandle = handle;
    s.ideAddress = settings.address == 0 ? kLoopbackAddress : settings.address;
    s.idePort = settings.port;
    s.pingHandle = Socket_Open(SocketKind::Datagram);
    s.pingActive = true;
    s.waitForDebugger = settings.waitForDebugger;
    return true;
}

void DebugLink_Stop()
{
    DebugLink_StopKeepAlive();
    DebugLinkState& s = DebugLink_State();
    if (s.clientHandle != kNoSocket)
        Disconnect();
    CloseHandle(s.listenHandle);
    CloseHandle(s.pingHandle);
    Buffers() = DebugLinkBuffers{};
    DebugReferences_Clear();
    s = DebugLinkState{};
}

bool DebugLink_Active() { return DebugLink_State().listenHandle != kNoSocket; }

bool DebugLink_Connected() { return DebugLink_State().connected; }

bool DebugLink_WaitingForDebugger() { return DebugLink_State().waitForDebugger; }

void DebugLink_Tick()
{
    DebugLinkState& s = DebugLink_State();
    if (s.listenHandle == kNoSocket)
        return;
    VMDebug_State().lastServiceTime = Clock().Now();
    Serve(0);
    if (s.waitForDebugger && !GameState_Get().debuggerPaused) {
        // Released for the first time: the game enters its first room now.
        s.waitForDebugger = false;
        DebugGame().StartFirstRoom();
        GameState_Get().debuggerPaused = 0;
    }
    if (s.pingActive)
        Ping();
    if (GameState_Get().debuggerPaused) {
        PickInstance();
        if (GameState_Get().debuggerPaused)
            return;
    }
    s.frameRateSum += DebugGame().RealFrameRate();
    ++s.frameCount;
}

void DebugLink_WaitWhilePaused()
{
    DebugLinkState& s = DebugLink_State();
    // A stop met while a request is being served (a watch) cannot wait for the next request.
    if (s.listenHandle == kNoSocket || !s.connected || s.serving)
        return;
    Profiler_Get().SetPaused(true);
    GameState_Get().debuggerPaused = 1;
    for (;;) {
        PickInstance();
        VMDebug_State().lastServiceTime = Clock().Now();
        DebugGame().ProcessMessages();
        // A short wait on the sockets instead of spinning: the loop still answers at once.
        Serve(kPausedPollMs);
        if (VMDebug_State().stepMode >= 0 || !GameState_Get().debuggerPaused || !s.connected)
            break;
    }
    Profiler_Get().SetPaused(false);
}

void DebugLink_SetPaused(bool paused)
{
    Profiler_Get().SetPaused(paused);
    GameState_Get().debuggerPaused = paused ? 1 : 0;
    VMDebug_State().stepLine = -1;
    VMDebug_State().stepSource = nullptr;
    if (!paused)
        DebugGame().BringWindowToFront();
}

void DebugLink_StartKeepAlive()
{
    DebugLinkBuffers& buffers = Buffers();
    if (DebugLink_State().listenHandle == kNoSocket)
        return;
    Profiler_Get().SetPaused(true);
    if (buffers.keepAlive)
        return;
    buffers.keepAlive = std::make_unique<CThread>();
    if (!buffers.keepAlive->Start(KeepAlive, nullptr))
        buffers.keepAlive.reset();
}

void DebugLink_StopKeepAlive()
{
    DebugLinkBuffers& buffers = Buffers();
    if (DebugLink_State().listenHandle == kNoSocket)
        return;
    Profiler_Get().SetPaused(false);
    if (!buffers.keepAlive)
        return;
    buffers.keepAlive->RequestStop();
    buffers.keepAlive->WaitForExit();
    buffers.keepAlive.reset();
}

void DebugLink_Send(const std::vector<uint8_t>& reply) { Queue(reply.data(), reply.size()); }

size_t DebugLink_QueuedBytes() { return Queued(); }

void DebugLink_AppendText(const char* text)
{
    DebugLinkState& s = DebugLink_State();
    if (!s.forwardConsole || !text || s.listenHandle == kNoSocket)
        return;
    if (!s.textBufferExists) {
        s.textBuffer.reserve(kDebugTextBufferSize);
        s.textBufferExists = true;
    }
    const size_t length = std::strlen(text);
    if (s.textBuffer.size() + length >= kDebugTextBufferSize - 1)
        return;
    s.textBuffer.append(text, length);
}

void DebugLink_ShowError(const char* text)
{
    DebugLinkState& s = DebugLink_State();
    s.pendingError = text ? text : "";
    s.hasPendingError = true;
    DebugLink_WaitWhilePaused();
    s.pendingError.clear();
    s.hasPendingError = false;
}
