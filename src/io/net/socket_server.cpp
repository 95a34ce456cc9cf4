#include "io/net/socket_server.h"

#include <vector>

#include "core/console.h"
#include "io/net/net_wire.h"
#include "io/net/socket_error_lines.h"
#include "io/net/socket_table.h"

namespace {

constexpr int32_t kBacklog = 5;
constexpr size_t kServerBlock = 65536;
constexpr size_t kUdpGrowth = 32768;
// The rest wait for the next frames: a flood of datagrams would otherwise hold the frame.
constexpr int32_t kMaxDatagramsPerProcess = 1024;

}  // namespace

SocketServer::SocketServer(bool raw) : m_raw(raw) {}

SocketServer::~SocketServer() = default;

int32_t SocketServer::Start(int32_t type, int32_t port, int32_t maxClients)
{
    m_maxClients = maxClients;
    m_type = type;
    if (type != SocketType::Tcp && type != SocketType::Udp)
        return -1;
    m_main = std::make_unique<ScriptSocket>(type, kServerBlock);
    if (m_main->Setup() != 0 || m_main->handle == kNoSocket) {
        ReleaseConsole.Output("Error: Can't open main server socket\n");
        m_main.reset();
        return -1;
    }
    if (m_main->Bind(port) != 0) {
        ReleaseConsole.Output("cannot bind port ");
        m_main.reset();
        return -1;
    }
    if (type == SocketType::Tcp && m_main->Listen(kBacklog) != 0) {
        ReleaseConsole.Output("cannot listen on selected port");
        m_main.reset();
        return -1;
    }
    m_main->port = port;
    m_places.fill(nullptr);
    m_places[0] = m_main.get();
    return 0;
}

void SocketServer::SetId(int32_t index)
{
    m_id = index;
    if (m_main)
        m_main->id = index;
}

void SocketServer::Destroy()
{
    m_destroyed = true;
    m_places.fill(nullptr);
    m_clientCount = 0;
    if (m_main)
        m_main->Close();
}

bool SocketServer::AddClient(ScriptSocket* socket)
{
    for (ScriptSocket*& place : m_places) {
        if (place == nullptr) {
            place = socket;
            return true;
        }
    }
    return false;
}

bool SocketServer::RemoveClient(ScriptSocket* socket)
{
    for (ScriptSocket*& place : m_places) {
        if (place == socket && socket != m_main.get()) {
            place = nullptr;
            --m_clientCount;
            return true;
        }
    }
    return false;
}

bool SocketServer::HasClient(const ScriptSocket* socket) const
{
    if (socket == nullptr)
        return false;
    for (const ScriptSocket* place : m_places)
        if (place == socket)
            return true;
    return false;
}

void SocketServer::Process()
{
    if (m_destroyed || !m_main || m_main->handle == kNoSocket)
        return;
    if (m_type == SocketType::Udp)
        ProcessUDP();
    else
        ProcessTCP();
}

void SocketServer::Refuse(ScriptSocket& client)
{
    ReleaseConsole.Output("Client Refused: %s\n", client.peerAddress.c_str());
    if (client.Send(reinterpret_cast<const uint8_t*>(kServerFull), kServerFullSize) !=
        static_cast<int64_t>(kServerFullSize))
        ReleaseConsole.Output("send error");
    client.Close();
}

void SocketServer::Accept()
{
    uint32_t address = 0;
    uint16_t peerPort = 0;
    const int handle = Socket_Accept(m_main->handle, address, peerPort);
    if (handle == kNoSocket) {
        Network_PrintSocketError(Socket_LastError());
        return;
    }
    auto client = std::make_unique<ScriptSocket>(handle, m_type, kAcceptedClientBlock, address);
    if (m_clientCount >= m_maxClients) {
        Refuse(*client);
        return;
    }
    const int32_t slot = Network_NewSlot();
    if (slot < 0) {
        Refuse(*client);
        return;
    }
    SocketEntry* entry = Network_Entry(slot);
    entry->serverClient = true;
    entry->socket = std::move(client);
    ScriptSocket* kept = entry->socket.get();
    kept->id = slot;
    kept->port = m_main->port;
    ++m_clientCount;
    AddClient(kept);
    DebugConsole.Output("Client(%d) Connected: %s\n", slot, kept->peerAddress.c_str());
    if (!m_raw) {
        kept->loginState = LoginState::WaitingForLogin;
        kept->handshakeStart = Network_Now();
        if (kept->Send(reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize) !=
            static_cast<int64_t>(kGreetingSize)) {
            // A client that cannot be greeted is let go at once, its entry freed.
            ReleaseConsole.Output("send error");
            RemoveClient(kept);
            Network_FreeSlotOf(kept);
        }
        return;
    }
    kept->loginState = LoginState::Connected;
    Network_SendConnectEvent(m_id, slot, m_main->port, kept->peerAddress, true);
}

void SocketServer::Disconnect(ScriptSocket* client)
{
    DebugConsole.Output("Client(%d) Disconnected: %s\n", client->id, client->peerAddress.c_str());
    const int32_t clientPort = client->port;
    const std::string address = client->peerAddress;
    const bool loggedIn = client->loginState == LoginState::Connected;
    RemoveClient(client);
    client->Close();
    client->loginState = LoginState::Closed;
    const int32_t freed = Network_FreeSlotOf(client);
    if (loggedIn)
        Network_SendConnectEvent(m_id, freed, clientPort, address, false);
}

void SocketServer::LetGo(ScriptSocket* client)
{
    RemoveClient(client);
    client->Close();
    Network_FreeSlotOf(client);
}

void SocketServer::LetGoUnansweredLogins()
{
    for (ScriptSocket* place : m_places) {
        if (place == nullptr || place == m_main.get() || place->loginState != LoginState::WaitingForLogin ||
            !place->Expired(place->handshakeStart))
            continue;
        DebugConsole.Output("Client(%d) login timed out: %s\n", place->id, place->peerAddress.c_str());
        LetGo(place);
    }
}

void SocketServer::ProcessTCP()
{
    if (!m_raw)
        LetGoUnansweredLogins();
    std::vector<SocketPollEntry> polled;
    std::vector<ScriptSocket*> sockets;
    for (ScriptSocket* place : m_places) {
        if (place != nullptr && place->handle != kNoSocket) {
            polled.push_back({place->handle});
            sockets.push_back(place);
        }
    }
    const int ready = Socket_Poll(polled, 0);
    if (ready == 0)
        return;
    if (ready < 0)
        Network_PrintSocketError(Socket_LastError());
    for (size_t i = 0; i < sockets.size(); ++i) {
        if (m_destroyed)
            return;
        if (!polled[i].readable)
            continue;
        ScriptSocket* socket = sockets[i];
        if (socket == m_main.get()) {
            Accept();
            continue;
        }
        // An event of an earlier client may have taken this one away.
        if (!HasClient(socket) || socket->handle == kNoSocket)
            continue;
        if (!socket->PumpTCP(this) && HasClient(socket))
            Disconnect(socket);
    }
}

void SocketServer::ProcessUDP()
{
    for (int32_t count = 0; count < kMaxDatagramsPerProcess && !m_destroyed && m_main->handle != kNoSocket; ++count) {
        if (!Socket_WaitReadable(m_main->handle, 0))
            return;
        const auto waiting = static_cast<size_t>(Socket_Available(m_main->handle));
        if (m_datagram.size() < kServerBlock)
            m_datagram.resize(kServerBlock);
        while (waiting > m_datagram.size())
            m_datagram.resize(m_datagram.size() + kUdpGrowth);
        uint32_t sender = 0;
        uint16_t senderPort = 0;
        const int64_t n = Socket_ReceiveFrom(m_main->handle, m_datagram.data(), m_datagram.size(), sender, senderPort);
        if (n < 0)
            return;
        m_main->peerAddress = Socket_DottedText(sender);
        m_main->port = senderPort;
        if (n == 0)   // a datagram of no bytes ends this frame's reading
            return;
        OnData(m_main.get(), m_datagram.data(), static_cast<size_t>(n));
    }
}

bool SocketServer::OnData(ScriptSocket* socket, const uint8_t* bytes, size_t length)
{
    if (socket->loginState == LoginState::WaitingForLogin) {
        if (Wire_IsLogin(bytes, length)) {
            uint8_t reply[kReplySize];
            Wire_WriteReply(reply);
            socket->Send(reply, sizeof reply);
            socket->loginState = LoginState::Connected;
            Network_SendConnectEvent(m_id, socket->id, socket->port, socket->peerAddress, true);
            return true;
        }
        ReleaseConsole.Output("ERROR: login failed\n");
        LetGo(socket);
        return false;
    }
    if (socket->loginState == LoginState::Connected || m_type == SocketType::Udp) {
        socket->Deliver(bytes, length);
        return true;
    }
    return true;
}
