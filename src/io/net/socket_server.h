#pragma once
// A script server: a TCP listening socket whose accepted clients get socket-table entries of their
// own, or a UDP socket that reports every datagram with the server's id. Each frame it looks at
// its sockets without waiting: it accepts clients up to its limit (answering the rest "CL:BYE"),
// greets non-raw clients and checks their login (one that does not log in within the connect
// timeout is let go, as a client's own handshake gives up), gathers their packets and notices when
// they go away, reporting each as a network event.
#include <array>
#include <cstdint>
#include <memory>

#include "io/net/script_socket.h"

constexpr int32_t kMaxServerClients = 1014;
constexpr int32_t kClientPlaces = 1024;

class SocketServer {
public:
    explicit SocketServer(bool raw);
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // 0, or negative (the main socket is gone again).
    int32_t Start(int32_t type, int32_t port, int32_t maxClients);
    void SetId(int32_t index);
    // One look at the sockets.
    void Process();
    // Bytes from one client, or one datagram of a UDP server. False when the client went away.
    bool OnData(ScriptSocket* socket, const uint8_t* bytes, size_t length);
    // Takes the socket out of the client set; true when it was there (the count drops).
    bool RemoveClient(ScriptSocket* socket);
    bool HasClient(const ScriptSocket* socket) const;
    // Closes the main socket; the server does nothing from then on.
    void Destroy();

    ScriptSocket* Main() const { return m_main.get(); }
    int32_t Id() const { return m_id; }
    int32_t ClientCount() const { return m_clientCount; }

private:
    void ProcessTCP();
    void ProcessUDP();
    void Accept();
    void Refuse(ScriptSocket& client);
    // A client that has not logged in is closed and its entry freed; no event is sent.
    void LetGo(ScriptSocket* client);
    void LetGoUnansweredLogins();
    void Disconnect(ScriptSocket* client);
    bool AddClient(ScriptSocket* socket);

    std::unique_ptr<ScriptSocket> m_main;
    // The client set: the main socket and the clients, in places that are reused once emptied.
    std::array<ScriptSocket*, kClientPlaces> m_places{};
    std::vector<uint8_t> m_datagram;
    int32_t m_id = -1;
    bool m_raw;
    int32_t m_type = SocketType::Tcp;
    int32_t m_maxClients = kMaxServerClients;
    int32_t m_clientCount = 0;
    bool m_destroyed = false;
};
