#pragma once
// A small HTTP/1.1 server on a free loopback port for the HTTP tests, one thread per connection.
// Each request is answered by the route of its path:
//   /text          200 with the body "hello" (and a zero byte, then "tail")
//   /headers       200 with the header "X-Twice" sent twice ("first", then "second")
//   /echo          200 echoing the request's body; its headers are recorded
//   /bytes/N       200 with N bytes (0, 1, 2, ... mod 251)
//   /hold/N        waits until Release(N), then 200 with the body "N"
//   /slow/N        announces 2N bytes, sends N, waits until Release(N), sends the other N
//   /status/N      status N with the body "status"
//   /long-header/NAME  a redirect to /text with a header NAME of a mebibyte
//   /cut           announces 1000 bytes, sends 10 and closes the connection
//   /file/NAME     200 with the bytes given by SetFile(NAME), else 404
// Connections close after one answer. Stop() (or the destructor) releases every wait and joins.
// FullListener below is a port whose connections are never taken; FirstBytesListener keeps what
// a client sends first on a port of the test's choosing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

struct SeenRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
};

inline bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A loopback port nothing listens on: bound, then closed.
inline int ClosedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A loopback listener that never takes a connection: its queue of one is filled by a connection of
// its own, so the handshake of any other stays unanswered.
class FullListener {
public:
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~FullListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};

// A loopback listener on a port the test names (below 1024 only for root), which takes one
// connection, keeps the first bytes the client sends and closes it unanswered.
class FirstBytesListener {
public:
    explicit FirstBytesListener(int port)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int reuse = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0) {
            ::close(m_listener);
            m_listener = -1;
        }
    }
    ~FirstBytesListener()
    {
        if (m_listener >= 0)
            ::close(m_listener);
    }
    FirstBytesListener(const FirstBytesListener&) = delete;
    FirstBytesListener& operator=(const FirstBytesListener&) = delete;

    bool Bound() const { return m_listener >= 0; }

    // Waits (at most 10 s) for a connection and its first bytes, then closes it; "" when none came.
    std::string TakeFirstBytes()
    {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 10000) <= 0)
            return "";
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return "";
        std::string bytes;
        pollfd data{client, POLLIN, 0};
        char block[512];
        if (::poll(&data, 1, 10000) > 0) {
            const ssize_t n = ::recv(client, block, sizeof block, 0);
            if (n > 0)
                bytes.assign(block, static_cast<size_t>(n));
        }
        ::close(client);
        return bytes;
    }

private:
    int m_listener = -1;
};

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 64);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    void Release(int n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released.insert(n);
        m_changed.notify_all();
    }
    void SetFile(const std::string& name, std::string body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[name] = std::move(body);
    }
    // Paths of the requests that arrived, in arrival order.
    std::vector<SeenRequest> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    // Waits (at most 10 s) until count requests have arrived; false when they did not.
    bool WaitForRequests(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_seen.size() >= count; });
    }
    void Stop()
    {
        if (m_stopping.exchange(true))
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_changed.notify_all();
        }
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_listener);
        for (std::thread& worker : m_workers)
            worker.join();
    }

private:
    void AcceptLoop()
    {
        while (!m_stopping) {
            pollfd entry{m_listener, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            m_workers.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Reads one request: head up to the blank line, then Content-Length bytes of body.
    static bool ReadRequest(int fd, SeenRequest& request)
    {
        std::string data;
        char block[4096];
        size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, block, sizeof block, 0);
            if (n <= 0)
                return false;
            data.append(block, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headEnd);
        std::string rest = data.substr(headEnd + 4);
        const size_t firstSpace = head.find(' ');
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        size_t lineStart = head.find("\r\n");
        while (lineStart != std::string::npos) {
            lineStart += 2;
            const size_t lineEnd = head.find("\r\n", lineStart);
            const std::string line = head.substr(lineStart, lineEnd - lineStart);
            const size_t colon = line.find(": ");
            if (colon != std::string::npos)
                request.headers[line.substr(0, colon)] = line.substr(colon + 2);
            lineStart = lineEnd;
        }
        const auto length = request.headers.count("Content-Length")
                                ? static_cast<size_t>(std::atol(request.headers["Content-Length"].c_str()))
                                : 0;
        while (rest.size() < length) {
            const ssize_t n = ::recv(fd, block, sizeof block, 0);
            if (n <= 0)
                return false;
            rest.append(block, static_cast<size_t>(n));
        }
        request.body = rest.substr(0, length);
        return true;
    }

    static std::string Answer(int status, const std::string& extraHeaders, const std::string& body, size_t announced)
    {
        return "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Length: " + std::to_string(announced) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    bool WaitReleased(int n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopping || m_released.count(n) > 0; });
        return !m_stopping;
    }

    static int NumberAfter(const std::string& path, const std::string& prefix)
    {
        return std::atoi(path.c_str() + prefix.size());
    }

    void Serve(int fd)
    {
        SeenRequest request;
        if (!ReadRequest(fd, request))
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(request);
            m_changed.notify_all();
        }
        const std::string& path = request.path;
        if (path == "/text") {
            const std::string body("hello\0tail", 10);
            SendAll(fd, Answer(200, "", body, body.size()));
        } else if (path == "/headers") {
            SendAll(fd, Answer(200, "X-Twice: first\r\nX-Twice: second\r\n", "ok", 2));
        } else if (path == "/echo") {
            SendAll(fd, Answer(200, "", request.body, request.body.size()));
        } else if (path.rfind("/bytes/", 0) == 0) {
            std::string body(static_cast<size_t>(NumberAfter(path, "/bytes/")), '\0');
            for (size_t i = 0; i < body.size(); ++i)
                body[i] = static_cast<char>(i % 251);
            SendAll(fd, Answer(200, "", body, body.size()));
        } else if (path.rfind("/hold/", 0) == 0) {
            const int n = NumberAfter(path, "/hold/");
            if (WaitReleased(n))
                SendAll(fd, Answer(200, "", std::to_string(n), std::to_string(n).size()));
        } else if (path.rfind("/slow/", 0) == 0) {
            const int n = NumberAfter(path, "/slow/");
            const std::string half(static_cast<size_t>(n), 'x');
            SendAll(fd, Answer(200, "", half, half.size() * 2));
            if (WaitReleased(n))
                SendAll(fd, half);
        } else if (path == "/cut") {
            SendAll(fd, Answer(200, "", "ten bytes!", 1000));
        } else if (path == "/claims") {
            SendAll(fd, Answer(200, "", "ten bytes!", 200u << 20));
        } else if (path.rfind("/file/", 0) == 0) {
            std::string body;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const auto file = m_files.find(path.substr(6));
                found = file != m_files.end();
                if (found)
                    body = file->second;
            }
            SendAll(fd, found ? Answer(200, "", body, body.size()) : Answer(404, "", "", 0));
        } else if (path.rfind("/long-header/", 0) == 0) {
            // A redirect whose header of that name holds a mebibyte.
            const std::string value = "http://127.0.0.1:" + std::to_string(m_port) + "/text?" + std::string(size_t(1) << 20, 'a');
            SendAll(fd, Answer(302, path.substr(13) + ": " + value + "\r\nLocation: /text\r\n", "", 0));
        } else if (path.rfind("/status/", 0) == 0) {
            SendAll(fd, Answer(NumberAfter(path, "/status/"), "", "status", 6));
        } else {
            SendAll(fd, Answer(404, "", "", 0));
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_released;
    std::vector<SeenRequest> m_seen;
    std::map<std::string, std::string> m_files;
};

}  // namespace net_test
