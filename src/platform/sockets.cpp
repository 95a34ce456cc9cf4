/*
 * Wraps the system's IPv4 TCP and UDP calls. Callers see addresses and ports in host byte order;
 * conversion to and from network order happens here. Most failing calls save errno for the calling
 * thread, to be read with Socket_LastError, while Socket_PendingError and Socket_Resolve hand
 * their codes back directly. A non-blocking connection is made by starting the connect, waiting
 * until the socket is writable and then asking for the pending error.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Success doesn't reset this, so it means something only straight after a call that reported
// failure.
thread_local int t_lastError = 0;

// Passes the byte count through, saving errno when it is negative. Zero is no error: from a stream
// receive it means the peer has finished sending.
int64_t Result(ssize_t n)
{
    if (n < 0)
        t_lastError = errno;
    return static_cast<int64_t>(n);
}

sockaddr_in AddressOf(uint32_t address, uint16_t port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = htonl(address);
    result.sin_port = htons(port);
    return result;
}

bool SetInt(int handle, int level, int option, int value)
{
    if (setsockopt(handle, level, option, &value, sizeof value) == 0)
        return true;
    t_lastError = errno;
    return false;
}

// Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. Zero turns
// the timeout off, so calls may block without limit.
bool SetTimeout(int handle, int option, int32_t ms)
{
    timeval time{};
    time.tv_sec = ms / 1000;
    time.tv_usec = (ms % 1000) * 1000;
    if (setsockopt(handle, SOL_SOCKET, option, &time, sizeof time) == 0)
        return true;
    t_lastError = errno;
    return false;
}

// A negative timeout waits without limit and zero only looks. False covers both timeout and
// failure, and only failure changes the saved error.
bool WaitFor(int handle, short events, int32_t timeoutMs)
{
    pollfd entry{handle, events, 0};
    const int n = poll(&entry, 1, timeoutMs);
    if (n < 0)
        t_lastError = errno;
    // Errors and hang-ups count as ready, so the caller goes on to the call that reports them
    // instead of waiting again.
    return n > 0 && (entry.revents & (events | POLLERR | POLLHUP)) != 0;
}

}  // namespace

int Socket_Open(SocketKind kind)
{
    // Close-on-exec keeps the socket from leaking into programs this process starts.
    const int handle = kind == SocketKind::Stream ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                                                  : socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0) {
        t_lastError = errno;
        return kNoSocket;
    }
    return handle;
}

void Socket_Close(int handle)
{
    if (handle == kNoSocket)
        return;
    // Shutdown ends the connection even when another descriptor still refers to the socket; close
    // alone would only drop this one.
    shutdown(handle, SHUT_RDWR);
    close(handle);
}

bool Socket_SetNonBlocking(int handle, bool on)
{
    // The current flags are read first so that only the non-blocking bit changes.
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0 || fcntl(handle, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) < 0) {
        t_lastError = errno;
        return false;
    }
    return true;
}

bool Socket_SetNoDelay(int handle) { return SetInt(handle, IPPROTO_TCP, TCP_NODELAY, 1); }

bool Socket_SetNoLinger(int handle)
{
    // A zeroed structure turns lingering off: close returns at once and the system still tries to
    // deliver queued data in the background.
    linger off{};
    if (setsockopt(handle, SOL_SOCKET, SO_LINGER, &off, sizeof off) == 0)
        return true;
    t_lastError = errno;
    return false;
}

bool Socket_SetReuseAddress(int handle) { return SetInt(handle, SOL_SOCKET, SO_REUSEADDR, 1); }

bool Socket_SetBroadcast(int handle) { return SetInt(handle, SOL_SOCKET, SO_BROADCAST, 1); }

bool Socket_SetReceiveTimeout(int handle, int32_t ms) { return SetTimeout(handle, SO_RCVTIMEO, ms); }

bool Socket_SetSendTimeout(int handle, int32_t ms) { return SetTimeout(handle, SO_SNDTIMEO, ms); }

bool Socket_Bind(int handle, uint16_t port)
{
    const sockaddr_in address = AddressOf(INADDR_ANY, port);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    t_lastError = errno;
    return false;
}

bool Socket_BindTo(int handle, uint32_t hostAddress, uint16_t port)
{
    const sockaddr_in address = AddressOf(hostAddress, port);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    t_lastError = errno;
    return false;
}

bool Socket_Listen(int handle, int backlog)
{
    if (listen(handle, backlog) == 0)
        return true;
    t_lastError = errno;
    return false;
}

// After binding to port 0 this tells which port the system picked. Zero means failure, and the
// saved error isn't updated.
uint16_t Socket_LocalPort(int handle)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

int Socket_Accept(int handle, uint32_t& peerAddress, uint16_t& peerPort)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // The accepted socket doesn't inherit close-on-exec from the listener, so it is requested
    // again here.
    const int client = accept4(handle, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (client < 0) {
        t_lastError = errno;
        return kNoSocket;
    }
    peerAddress = ntohl(address.sin_addr.s_addr);
    peerPort = ntohs(address.sin_port);
    return client;
}

ConnectStart Socket_Connect(int handle, uint32_t address, uint16_t port)
{
    const sockaddr_in target = AddressOf(address, port);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return ConnectStart::Connected;
    // Saved for InProgress too, so a non-zero last error here doesn't by itself mean the connect
    // failed.
    t_lastError = errno;
    return errno == EINPROGRESS || errno == EAGAIN ? ConnectStart::InProgress : ConnectStart::Failed;
}

// Gives the outcome of a connect that was in progress: 0 when it succeeded, otherwise an errno
// value. Reading clears the error in the socket, so a second call may answer 0; keep the first
// answer.
int Socket_PendingError(int handle)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

bool Socket_WaitReadable(int handle, int32_t timeoutMs) { return WaitFor(handle, POLLIN, timeoutMs); }

bool Socket_WaitWritable(int handle, int32_t timeoutMs) { return WaitFor(handle, POLLOUT, timeoutMs); }

// Zero stands for both nothing waiting and a failed query.
int32_t Socket_Available(int handle)
{
    int count = 0;
    if (ioctl(handle, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return count;
}

int64_t Socket_Send(int handle, const void* bytes, size_t count)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by default
    // ends the process; now it fails with EPIPE. Fewer bytes than asked may be taken, so the
    // caller must send the rest.
    return Result(send(handle, bytes, count, MSG_NOSIGNAL));
}

int64_t Socket_Receive(int handle, void* block, size_t capacity) { return Result(recv(handle, block, capacity, 0)); }

int64_t Socket_SendTo(int handle, const void* bytes, size_t count, uint32_t address, uint16_t port)
{
    const sockaddr_in target = AddressOf(address, port);
    return Result(sendto(handle, bytes, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target), sizeof target));
}

int64_t Socket_ReceiveFrom(int handle, void* block, size_t capacity, uint32_t& address, uint16_t& port)
{
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    // A datagram longer than the capacity is cut and its remainder lost.
    const ssize_t n = recvfrom(handle, block, capacity, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n >= 0) {
        address = ntohl(sender.sin_addr.s_addr);
        port = ntohs(sender.sin_port);
    }
    return Result(n);
}

int Socket_LastError() { return t_lastError; }

bool Socket_WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

std::string Socket_ErrorText(int error) { return std::strerror(error); }

// Returns how many entries have events, 0 on timeout with every flag cleared, or -1 with the
// entries' flags left as they were.
int Socket_Poll(std::vector<SocketPollEntry>& entries, int32_t timeoutMs)
{
    std::vector<pollfd> polled(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        polled[i] = pollfd{entries[i].handle, static_cast<short>(entries[i].wantWritable ? POLLIN | POLLOUT | POLLRDHUP : POLLIN | POLLRDHUP), 0};
    const int n = poll(polled.data(), polled.size(), timeoutMs);
    if (n < 0) {
        t_lastError = errno;
        return -1;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // Errors also set readable, so a caller that only reads still meets them. Hung up can be
        // set while received data is still queued, so read what is left before dropping the
        // connection.
        entries[i].readable = (polled[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
        entries[i].writable = (polled[i].revents & POLLOUT) != 0;
        entries[i].hungUp = (polled[i].revents & (POLLRDHUP | POLLERR | POLLHUP)) != 0;
    }
    return n;
}

bool Socket_ParseDotted(const char* text, uint32_t& address)
{
    if (text == nullptr)
        return false;
    uint32_t result = 0;
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (*p < '0' || *p > '9')
            return false;
        uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            // Checked on every digit, so the value can't overflow; "0001" is refused for its
            // length.
            if (++digits > 3 || value > 255)
                return false;
            ++p;
        }
        result = (result << 8) | value;
        if (part < 3 && *p++ != '.')
            return false;
    }
    if (*p != '\0')
        return false;
    address = result;
    return true;
}

bool Socket_Resolve(const char* host, uint32_t& address, int* error)
{
    if (host == nullptr || *host == '\0') {
        if (error)
            *error = EAI_NONAME;
        return false;
    }
    // Dotted text is answered without a name lookup, which could block.
    if (Socket_ParseDotted(host, address))
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int code = getaddrinfo(host, nullptr, &hints, &found);
    if (code != 0 || found == nullptr) {
        if (error)
            *error = code;
        return false;
    }
    // The IPv4 hint makes this cast valid. Only the first result is used, copied out before the
    // list is freed.
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

std::string Socket_DottedText(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}
