#pragma once
// The socket table: scripts name sockets and servers by an index from 0 to 1023. An entry holds a
// script socket, or a server (whose own listening or receiving socket it sends through), and
// notes whether its socket is a client that a server accepted (then the server reads it, not the
// frame's poll). The frame's network stage polls every entry in index order and reports what
// happened as the "Networking" event (other event 68), sent at once with one reused map.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"

class ScriptSocket;
class SocketServer;

constexpr int32_t kSocketTableSize = 1024;

namespace NetworkEventType {
constexpr int32_t Connect = 1;
constexpr int32_t Disconnect = 2;
constexpr int32_t Data = 3;
constexpr int32_t NonBlockingConnect = 4;
}  // namespace NetworkEventType

struct SocketEntry {
    bool inUse = false;
    bool serverClient = false;
    std::unique_ptr<ScriptSocket> socket;
    std::unique_ptr<SocketServer> server;
};

// Module state of the network built-ins.
struct NetworkState {
    int32_t connectTimeoutMs = 50000;
    bool nonBlockingConnects = false;
    int32_t lastError = 0;
    // The map every network event carries; -1 until the first event.
    int32_t eventMap = -1;
};

NetworkState& Network_State();
// Microseconds by the runner's clock (core/clock.h).
int64_t Network_Now();

// The first entry not in use, taken (no socket, no server, not a client); -1 when all are.
int32_t Network_NewSlot();
// The entry of an index, or null (outside the table).
SocketEntry* Network_Entry(int32_t index);
// In range and in use.
bool Network_Usable(int32_t index);
// The socket an entry sends through: its own, or its server's main socket; null when none.
ScriptSocket* Network_SendingSocket(int32_t index);
// Frees the entry holding this socket (destroying it); -1 when no entry holds it.
int32_t Network_FreeSlotOf(ScriptSocket* socket);
// One poll of every server in the table.
void Network_ServeAllServers();
// Destroys an entry's socket or server (a server's clients stay open in their entries).
void Network_DestroySocket(int32_t index);
// Every entry destroyed (the game ends).
void Network_DestroyAll();
// The frame's network stage: connects and handshakes in progress, servers, and the sockets of
// the frame's poll; then the reliable datagrams' timers.
void Network_PollSockets();

// The event senders: each fills the reused map and runs event 68 at once.
void Network_SendConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const std::string& address,
                              bool connected);
void Network_SendConnectResultEvent(int32_t index, bool succeeded);
void Network_SendDataEvent(int32_t id, int32_t buffer, int32_t size);

// Every entry destroyed and every buried socket and server freed (the end of a pass).
void Network_CloseAll();

// The sockets of a pass (io/io_pass.h); a new pass has the configuration and event map of process
// start.
struct SocketTable {
    SocketTable();
    SocketTable(const SocketTable&) = delete;
    SocketTable& operator=(const SocketTable&) = delete;
    ~SocketTable();

    std::array<SocketEntry, kSocketTableSize> entries;
    NetworkState state;
    // How deep the stage (or a server's turn) runs: an entry destroyed by an event meanwhile is
    // closed at once and freed when the outermost turn ends.
    int32_t turnDepth = 0;
    std::vector<std::unique_ptr<ScriptSocket>> buriedSockets;
    std::vector<std::unique_ptr<SocketServer>> buriedServers;
};
extern constinit PassSlot<SocketTable> SocketsPass;
