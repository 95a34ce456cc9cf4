/*
 * Checks script arguments, finds the table entry for a socket index and passes the work to the
 * ScriptSocket or SocketServer that the entry owns. The functions that can stop early write a
 * default result first, and the argument count is tested before an argument is read. A socket
 * index is the slot from Network_NewSlot; a server or a bound socket that fails to start gives its
 * slot back through Network_DestroySocket. Timeouts and connect mode go to the shared network
 * state, which later connects read.
 */
#include "io/net/network_builtins.h"

#include <algorithm>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/buffer_table.h"
#include "io/net/reliable_datagrams.h"
#include "io/net/script_socket.h"
#include "io/net/socket_server.h"
#include "io/net/socket_table.h"

namespace {

using Args = ScriptValue*;

constexpr const char* kBluetooth = "Error: Bluetooth not yet implemented";

void Report(const char* message) { Error_ReportRuntime(message, false); }

// The first `size` bytes of a buffer, cut to the buffer's size; false for no buffer or a
// negative size.
bool BufferBytes(int32_t index, int32_t size, const uint8_t*& bytes, uint32_t& count)
{
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr || size < 0)
        return false;
    // This points into the buffer itself, not at a copy, so it holds only while the buffer stays
    // as it is.
    bytes = buffer->Data();
    // Asking for 100 bytes of a 64-byte buffer gives 64. The cast cannot make a huge count of a
    // negative size, since those left above.
    count = static_cast<uint32_t>(std::min(size, buffer->Size()));
    return true;
}

// A new socket entry of the type; -1 (reported) when the table is full.
int32_t CreateSocket(int32_t type)
{
    if (type == SocketType::Bluetooth)
        Report(kBluetooth);
    const int32_t slot = Network_NewSlot();
    if (slot < 0) {
        Report("Cannot allocate any more sockets");
        return -1;
    }
    SocketEntry* entry = Network_Entry(slot);
    entry->socket = std::make_unique<ScriptSocket>(type, kScriptSocketBlock);
    entry->socket->id = slot;
    // A datagram socket has no connect step that would open its handle later, as Connect does for
    // the stream types, and without a handle SendTo gives -1.
    if (type == SocketType::Udp)
        entry->socket->Open();
    return slot;
}

void network_create_socket(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc >= 1)
        result.SetReal(CreateSocket(Arg_GetInt32(args, 0)));
}

void network_create_socket_ext(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc < 2)
        return;
    const int32_t slot = CreateSocket(Arg_GetInt32(args, 0));
    if (slot < 0)
        return;
    ScriptSocket* socket = Network_Entry(slot)->socket.get();
    // Bind refuses a socket without a handle, so Open comes first whatever the type. If either
    // fails, the slot is released and the script keeps the -1 set above.
    if (!socket->Open() || socket->Bind(Arg_GetInt32(args, 1)) != 0) {
        Network_DestroySocket(slot);
        return;
    }
    result.SetReal(slot);
}

// Shared by both server built-ins; raw is handed to the SocketServer when it is built. The client
// count is checked before a slot is taken, so a refused count leaves nothing to undo.
void CreateServer(ScriptValue& result, int32_t argc, Args args, bool raw)
{
    result.SetReal(-1);
    if (argc < 3)
        return;
    const int32_t type = Arg_GetInt32(args, 0);
    const int32_t port = Arg_GetInt32(args, 1);
    const int32_t maxClients = Arg_GetInt32(args, 2);
    if (maxClients > kMaxServerClients) {
        char message[128];
        std::snprintf(message, sizeof message,
                      "Maximum number of clients for server must be less than %d on this platform", kMaxServerClients);
        Report(message);
        return;
    }
    if (maxClients < 1) {
        Report("Maximum number of clients for server cannot be less than 1");
        return;
    }
    if (type == SocketType::Bluetooth)
        Report(kBluetooth);
    const int32_t slot = Network_NewSlot();
    if (slot < 0) {
        Report("Cannot allocate anymore sockets");
        return;
    }
    SocketEntry* entry = Network_Entry(slot);
    entry->server = std::make_unique<SocketServer>(raw);
    // The entry owns the server by now, so destroying the slot is all the clean-up a failed start
    // needs.
    if (entry->server->Start(type, port, maxClients) < 0) {
        Network_DestroySocket(slot);
        return;
    }
    entry->server->SetId(slot);
    result.SetReal(slot);
}

void network_create_server(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    CreateServer(result, argc, args, false);
}

void network_create_server_raw(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    CreateServer(result, argc, args, true);
}

// The entry's own socket for a connect; null (reported) when the index cannot connect. A server's
// entry is in use but holds no socket of its own: connecting it would reach through a socket that
// is not there.
ScriptSocket* ConnectingSocket(int32_t index)
{
    SocketEntry* entry = Network_Entry(index);
    if (entry == nullptr || !entry->inUse || !entry->socket) {
        Report("Illegal socket index");
        return nullptr;
    }
    return entry->socket.get();
}

void network_connect(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    // The count must be exactly three, where the raw connect takes three or more and does not look
    // at the argument types.
    if (argc != 3) {
        Report("Illegal argument count");
        return;
    }
    if (!Arg_IsNumber(args[0]) || !args[1].Is(ValueKind::String) || !Arg_IsNumber(args[2])) {
        Report("Illegal argument type");
        return;
    }
    // The connect gives 0 for a connection that is ready or, with non-blocking connects on, for
    // one that has only begun; its outcome then comes as an event.
    if (ScriptSocket* socket = ConnectingSocket(Arg_GetInt32(args, 0)))
        result.SetReal(socket->ConnectWithHandshake(Arg_GetString(args, 1), Arg_GetInt32(args, 2)));
    else
        result.SetReal(-1);
}

void network_connect_raw(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc < 3)
        return;
    if (ScriptSocket* socket = ConnectingSocket(Arg_GetInt32(args, 0)))
        result.SetReal(socket->Connect(Arg_GetString(args, 1), Arg_GetInt32(args, 2)));
}

void network_send_packet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    // With too few arguments the socket stays null, and the test below then skips the buffer
    // arguments too. SendPacket's count covers its twelve-byte header: 100 payload bytes sent
    // whole give 112, where network_send_raw gives 100.
    ScriptSocket* socket = argc >= 3 ? Network_SendingSocket(Arg_GetInt32(args, 0)) : nullptr;
    if (socket != nullptr && BufferBytes(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), bytes, count))
        result.SetReal(static_cast<double>(socket->SendPacket(bytes, count)));
}

void network_send_raw(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    ScriptSocket* socket = argc >= 3 ? Network_SendingSocket(Arg_GetInt32(args, 0)) : nullptr;
    if (socket != nullptr && BufferBytes(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), bytes, count))
        result.SetReal(static_cast<double>(socket->Send(bytes, count)));
}

void network_send_broadcast(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc < 4)
        return;
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    const int32_t buffer = Arg_GetInt32(args, 2);
    // Looked up here as well as in BufferBytes so that a missing buffer is reported, while a
    // negative size just leaves the -1.
    if (Buffer_Get(buffer) == nullptr) {
        Report("Illegal Buffer ID");
        return;
    }
    if (!BufferBytes(buffer, Arg_GetInt32(args, 3), bytes, count))
        return;
    ScriptSocket* socket = Network_SendingSocket(Arg_GetInt32(args, 0));
    if (socket == nullptr)
        return;
    const int32_t sent = socket->Broadcast(Arg_GetInt32(args, 1), bytes, count);
    // Broadcast gives 0 for success, so the byte count takes its place; its negative codes pass
    // through to the script.
    result.SetReal(sent < 0 ? sent : static_cast<double>(count));
}

// The framed flag and the socket's reliable mark choose the way out. For a 100-byte payload a
// reliable send gives 100, as Rely_Send takes its header off again; a framed one gives 112; a raw
// one gives 100 and goes without numbering even on a reliable socket.
void SendUdp(ScriptValue& result, int32_t argc, Args args, bool framed)
{
    result.SetReal(-1);
    if (argc < 5)
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    ScriptSocket* socket = Network_SendingSocket(index);
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (socket == nullptr || !BufferBytes(Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), bytes, count))
        return;
    const char* host = Arg_GetString(args, 1);
    const int32_t port = Arg_GetInt32(args, 2);
    // The mark is read from the entry's own socket, which a server's entry lacks, hence the null
    // test below. Rely_Send takes the index and not the socket, because a resend looks the socket
    // up again by index.
    const SocketEntry* entry = Network_Entry(index);
    if (framed && entry->socket && entry->socket->reliable)
        result.SetReal(static_cast<double>(Rely_Send(index, host, port, bytes, count)));
    else
        result.SetReal(static_cast<double>(socket->SendTo(host, port, bytes, count, framed)));
}

void network_send_udp(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SendUdp(result, argc, args, true);
}

void network_send_udp_raw(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SendUdp(result, argc, args, false);
}

void network_resolve(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    uint32_t address = 0;
    const bool resolved = argc >= 1 && Network_Resolve(Arg_GetString(args, 0), address);
    // The dotted text is a temporary that lives to the end of this statement, so its pointer holds
    // for the whole call.
    ScriptValue_SetString(result, resolved ? Socket_DottedText(address).c_str() : "");
}

void network_destroy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1)
        Network_DestroySocket(Arg_GetInt32(args, 0));
}

void network_set_timeout(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    // The times are in milliseconds, receive before send. A socket that has no handle yet only
    // stores them, which also gives 0.
    ScriptSocket* socket = argc >= 3 ? Network_SendingSocket(Arg_GetInt32(args, 0)) : nullptr;
    if (socket != nullptr)
        result.SetReal(socket->SetTimeouts(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void network_set_config(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (argc < 2)
        return;
    NetworkState& state = Network_State();
    // The first argument picks the setting and the second carries its value: 0 is the connect
    // timeout in milliseconds, 1 is whether connects return before their outcome is known.
    switch (Arg_GetInt32(args, 0)) {
    case 0: state.connectTimeoutMs = Arg_GetInt32(args, 1); break;
    case 1: state.nonBlockingConnects = Arg_GetBool(args, 1); break;
    // For 2 and 3 the second argument is a socket index, and the setting number itself says on or
    // off: 2 marks that socket reliable, 3 clears the mark. An index without a socket of its own
    // changes nothing.
    case 2:
    case 3: {
        SocketEntry* entry = Network_Entry(Arg_GetInt32(args, 1));
        if (entry != nullptr && entry->inUse && entry->socket)
            entry->socket->reliable = Arg_GetInt32(args, 0) == 2;
        break;
    }
    default:
        Report("network_set_config : unknown parameter");
        result.SetReal(-1);
    }
}

// The number in a row matches the argument count that its function tests for, so a change to one
// needs a change to the other.
constexpr BuiltinRow kRows[] = {
    {"network_create_socket", network_create_socket, 1},
    {"network_create_socket_ext", network_create_socket_ext, 2},
    {"network_create_server", network_create_server, 3},
    {"network_create_server_raw", network_create_server_raw, 3},
    {"network_connect", network_connect, 3},
    {"network_connect_raw", network_connect_raw, 3},
    {"network_send_packet", network_send_packet, 3},
    {"network_send_raw", network_send_raw, 3},
    {"network_send_broadcast", network_send_broadcast, 4},
    {"network_send_udp", network_send_udp, 5},
    {"network_send_udp_raw", network_send_udp_raw, 5},
    {"network_resolve", network_resolve, 1},
    {"network_destroy", network_destroy, 1},
    {"network_set_timeout", network_set_timeout, 3},
    {"network_set_config", network_set_config, 2},
};

}  // namespace

void Network_RegisterBuiltins()
{
    Network_DestroyAll();
    Code_Function_RegisterRows(kRows);
}
