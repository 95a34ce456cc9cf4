#pragma once
// IPv4 TCP and UDP sockets over POSIX, for the script sockets and servers. Handles are plain
// descriptors (kNoSocket for none); addresses and ports are in host order. Readiness is asked with
// poll(), so descriptors above FD_SETSIZE work. Sends never raise SIGPIPE.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kNoSocket = -1;
constexpr uint32_t kLoopbackAddress = 0x7F000001u;
constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;

enum class SocketKind { Stream, Datagram };

// A new handle, or kNoSocket.
int Socket_Open(SocketKind kind);
// Shuts both directions down, then closes.
void Socket_Close(int handle);

// Each answers true when the option was set.
bool Socket_SetNonBlocking(int handle, bool on);
bool Socket_SetNoDelay(int handle);
bool Socket_SetNoLinger(int handle);
bool Socket_SetReuseAddress(int handle);
bool Socket_SetBroadcast(int handle);
bool Socket_SetReceiveTimeout(int handle, int32_t ms);
bool Socket_SetSendTimeout(int handle, int32_t ms);

// Binds to every local address on the port. True when bound.
bool Socket_Bind(int handle, uint16_t port);
// Binds to one local address (host order) on the port. True when bound.
bool Socket_BindTo(int handle, uint32_t address, uint16_t port);
bool Socket_Listen(int handle, int backlog);
// The port the handle is bound to; 0 when unknown.
uint16_t Socket_LocalPort(int handle);
// A new handle for a waiting connection with its peer's address and port, or kNoSocket.
int Socket_Accept(int handle, uint32_t& peerAddress, uint16_t& peerPort);

enum class ConnectStart { Connected, InProgress, Failed };
ConnectStart Socket_Connect(int handle, uint32_t address, uint16_t port);
// The handle's pending error (0 for none), cleared by the reading.
int Socket_PendingError(int handle);

// Waits at most timeoutMs (0: a look) for the handle to become readable / writable.
bool Socket_WaitReadable(int handle, int32_t timeoutMs);
bool Socket_WaitWritable(int handle, int32_t timeoutMs);
// Bytes waiting to be read (the next datagram's size for UDP on Linux); 0 on error.
int32_t Socket_Available(int handle);

// Each answers the bytes moved, or -1 with the error in Socket_LastError. Receive answers 0 when
// the peer closed the stream.
int64_t Socket_Send(int handle, const void* bytes, size_t count);
int64_t Socket_Receive(int handle, void* block, size_t capacity);
int64_t Socket_SendTo(int handle, const void* bytes, size_t count, uint32_t address, uint16_t port);
int64_t Socket_ReceiveFrom(int handle, void* block, size_t capacity, uint32_t& address, uint16_t& port);

// The error of the last failed call on this thread.
int Socket_LastError();
// The error means "try again later" (a non-blocking call that would wait).
bool Socket_WouldBlock(int error);
// The system's text for an error.
std::string Socket_ErrorText(int error);

// Readiness of many handles at once: `readable` is set per entry, and `writable` for the entries
// that ask for it.
struct SocketPollEntry {
    int handle;
    bool wantWritable = false;
    bool readable = false;
    bool writable = false;
    bool hungUp = false;   // the peer has closed or reset its end (bytes it sent may still wait)
};
// Waits at most timeoutMs; answers the number of entries that are ready, or -1 on error.
int Socket_Poll(std::vector<SocketPollEntry>& entries, int32_t timeoutMs);

// A host name or dotted text to an IPv4 address through the system's resolver. False, with the
// resolver's code in *error, when it does not resolve.
bool Socket_Resolve(const char* host, uint32_t& address, int* error);
// "a.b.c.d".
std::string Socket_DottedText(uint32_t address);
// Parses dotted text only ("a.b.c.d", each part 0 to 255); no lookup.
bool Socket_ParseDotted(const char* text, uint32_t& address);
