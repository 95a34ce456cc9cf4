#include "io/net/socket_table.h"

#include <array>
#include <vector>

#include "core/clock.h"
#include "io/async_request.h"
#include "io/net/network_event_service.h"
#include "io/net/reliable_datagrams.h"
#include "io/net/script_socket.h"
#include "io/net/socket_server.h"

namespace {

SocketTable& Table() { return SocketsPass.Get(); }

class Turn {
public:
    Turn() { ++Table().turnDepth; }
    ~Turn()
    {
        if (--Table().turnDepth == 0) {
            Table().buriedSockets.clear();
            Table().buriedServers.clear();
        }
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

void Bury(std::unique_ptr<ScriptSocket> socket)
{
    if (!socket)
        return;
    socket->Close();
    socket->loginState = LoginState::Closed;
    socket->doomed = true;
    if (Table().turnDepth > 0)
        Table().buriedSockets.push_back(std::move(socket));
}

void Bury(std::unique_ptr<SocketServer> server)
{
    if (!server)
        return;
    server->Destroy();
    if (Table().turnDepth > 0)
        Table().buriedServers.push_back(std::move(server));
}

// Empties the reused map, or makes it when there is none (a script may have destroyed it).
int32_t PrepareEventMap(int32_t type)
{
    NetworkState& state = Table().state;
    if (state.eventMap < 0 || !AsyncMaps().Clear(state.eventMap))
        state.eventMap = AsyncMaps().Create();
    AsyncMaps().AddReal(state.eventMap, "type", type);
    return state.eventMap;
}

void AddSenderOf(int32_t map, int32_t index)
{
    ScriptSocket* socket = Network_SendingSocket(index);
    AsyncMaps().AddText(map, "ip", socket ? socket->peerAddress.c_str() : "");
    AsyncMaps().AddReal(map, "port", socket ? socket->port : 0);
}

}  // namespace

NetworkState& Network_State() { return Table().state; }

int64_t Network_Now() { return Clock().Now(); }

int32_t Network_NewSlot()
{
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        SocketEntry& entry = Table().entries[i];
        if (!entry.inUse) {
            entry.inUse = true;
            entry.serverClient = false;
            return i;
        }
    }
    return -1;
}

SocketEntry* Network_Entry(int32_t index)
{
    if (index < 0 || index >= kSocketTableSize)
        return nullptr;
    return &Table().entries[index];
}

bool Network_Usable(int32_t index)
{
    const SocketEntry* entry = Network_Entry(index);
    return entry != nullptr && entry->inUse;
}

ScriptSocket* Network_SendingSocket(int32_t index)
{
    if (!Network_Usable(index))
        return nullptr;
    SocketEntry& entry = Table().entries[index];
    if (entry.socket)
        return entry.socket.get();
    return entry.server ? entry.server->Main() : nullptr;
}

int32_t Network_FreeSlotOf(ScriptSocket* socket)
{
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        SocketEntry& entry = Table().entries[i];
        if (entry.socket.get() == socket && socket != nullptr) {
            entry.inUse = false;
            entry.serverClient = false;
            Bury(std::move(entry.socket));
            Bury(std::move(entry.server));
            return i;
        }
    }
    return -1;
}

void Network_ServeAllServers()
{
    Turn turn;
    for (SocketEntry& entry : Table().entries)
        if (entry.inUse && entry.server)
            entry.server->Process();
}

void Network_DestroySocket(int32_t index)
{
    if (!Network_Usable(index))
        return;
    SocketEntry& entry = Table().entries[index];
    entry.inUse = false;
    entry.serverClient = false;
    if (SocketServer* server = entry.server.get()) {
        // Its clients stay open in their entries; the frame's poll reads them from now on.
        for (SocketEntry& other : Table().entries) {
            if (other.serverClient && other.socket && server->RemoveClient(other.socket.get()))
                other.serverClient = false;
        }
        Bury(std::move(entry.server));
    }
    if (ScriptSocket* socket = entry.socket.get()) {
        for (SocketEntry& other : Table().entries)
            if (other.server)
                other.server->RemoveClient(socket);
        Bury(std::move(entry.socket));
    }
}

void Network_DestroyAll()
{
    for (int32_t i = 0; i < kSocketTableSize; ++i)
        Network_DestroySocket(i);
}

void Network_PollSockets()
{
    Turn turn;
    for (SocketEntry& entry : Table().entries) {
        if (!entry.inUse)
            continue;
        if (entry.socket)
            entry.socket->PollConnect();
        if (!entry.inUse)
            continue;
        if (entry.server) {
            entry.server->Process();
            continue;
        }
        ScriptSocket* socket = entry.socket.get();
        if (socket == nullptr || entry.serverClient || socket->connecting || socket->handshaking ||
            socket->handle == kNoSocket)
            continue;
        if (socket->type == SocketType::Tcp)
            socket->PumpTCP(nullptr);
        else if (socket->type == SocketType::Udp)
            socket->PumpUDP();
    }
    Rely_Tick();
}

void Network_SendConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const std::string& address,
                              bool connected)
{
    const int32_t map = PrepareEventMap(connected ? NetworkEventType::Connect : NetworkEventType::Disconnect);
    AsyncMaps().AddReal(map, "id", serverId);
    AsyncMaps().AddReal(map, "socket", clientId);
    AsyncMaps().AddReal(map, "port", port);
    AsyncMaps().AddText(map, "ip", address.c_str());
    NetworkEvents().Perform(map);
}

void Network_SendConnectResultEvent(int32_t index, bool succeeded)
{
    const int32_t map = PrepareEventMap(NetworkEventType::NonBlockingConnect);
    AsyncMaps().AddReal(map, "socket", index);
    AsyncMaps().AddReal(map, "id", index);
    AsyncMaps().AddReal(map, "succeeded", succeeded ? 1 : 0);
    AddSenderOf(map, index);
    NetworkEvents().Perform(map);
}

void Network_SendDataEvent(int32_t id, int32_t buffer, int32_t size)
{
    const int32_t map = PrepareEventMap(NetworkEventType::Data);
    AsyncMaps().AddReal(map, "id", id);
    AsyncMaps().AddReal(map, "buffer", buffer);
    AsyncMaps().AddReal(map, "size", size);
    AddSenderOf(map, id);
    NetworkEvents().Perform(map);
}

void Network_CloseAll()
{
    Network_DestroyAll();
    Table().buriedSockets.clear();
    Table().buriedServers.clear();
}

SocketTable::SocketTable() = default;
SocketTable::~SocketTable() = default;
