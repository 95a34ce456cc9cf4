/*
 * Packs words and strings into byte packets and carries them between a test and a debugger link
 * over a loopback TCP socket. A test usually starts a child process in a scratch folder of its
 * own, connects, reads the greeting, logs in, and then pairs sends with framed replies. That order
 * matters because the socket is one plain byte stream: bytes left unread by one step would be
 * taken as the start of the next. Reads run against a deadline, so a silent peer fails a test
 * instead of hanging it.
 */
#include "debugger_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "debugger/debug_link.h"
#include "platform/environment.h"

namespace debugger_test {

namespace fs = std::filesystem;

// Least significant byte first, whatever the host's own order: 0xBE11C0DE goes out as DE C0 11 BE.
void Put32(Bytes& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
}

void Put64(Bytes& out, uint64_t word)
{
    Put32(out, uint32_t(word));
    Put32(out, uint32_t(word >> 32));
}

// The length counts the closing zero: "two" is written as 4, then its three letters and a 0, eight
// bytes in all.
void PutString(Bytes& out, const std::string& text)
{
    Put32(out, uint32_t(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// A read past the end records a test failure and gives 0, so the test goes on to its other checks
// instead of touching memory outside the vector.
uint32_t Get32(const Bytes& bytes, size_t at)
{
    if (at + 4 > bytes.size()) {
        ADD_FAILURE() << "read past the reply at " << at;
        return 0;
    }
    // Widened before the shift: a plain byte would promote to signed int, and one of 0x80 or more
    // shifted by 24 would reach the sign bit.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint64_t Get64(const Bytes& bytes, size_t at) { return uint64_t(Get32(bytes, at)) | uint64_t(Get32(bytes, at + 4)) << 32; }

Bytes Request(uint32_t command, const Bytes& payload)
{
    Bytes out;
    Put32(out, 0xBE11C0DEu);
    Put32(out, 44);
    // The total counts the four header words too: a batch of 3 status commands has a payload of 4
    // + 3 * 12 = 40 bytes, so 56 is written here.
    Put32(out, uint32_t(16 + payload.size()));
    Put32(out, command);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes StatusBatch(uint32_t count, uint32_t firstEcho)
{
    constexpr uint32_t kBatch = 19;
    constexpr uint32_t kStatus = 1;
    Bytes payload;
    payload.reserve(4 + count * 12);
    Put32(payload, count);
    for (uint32_t i = 0; i < count; ++i) {
        Put32(payload, kStatus);
        Put32(payload, firstEcho + i);
        Put32(payload, 0);
    }
    return Request(kBatch, payload);
}

int FreePort()
{
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Port 0 let the system choose; the number it chose has to be asked for while the socket is
    // still open.
    getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    close(handle);
    return ntohs(address.sin_port);
}

namespace {

// A file that does not exist yet reads as an empty string, so the logs can be asked for before the
// child has written them.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunnerProcess::RunnerProcess(const std::string& tag, const Bytes& game)
{
    // The program is looked for one folder above the test's own: /b/tests/unit leads to /b/runner.
    const fs::path built = fs::path(Platform_ExecutablePath()).parent_path().parent_path() / "runner";
    EXPECT_TRUE(fs::exists(built)) << built;
    m_root = fs::path(::testing::TempDir()) / ("debugger_" + tag + "_" + std::to_string(getpid()));
    // Clears a leftover folder of the same name, since copy_file throws when its target exists.
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    fs::copy_file(built, m_root / "runner");
    WriteFile("t.win", game);
}

void RunnerProcess::WriteFile(const std::string& name, const Bytes& bytes)
{
    std::ofstream(m_root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

RunnerProcess::~RunnerProcess()
{
    // The guard matters: kill with -1 would signal every process this user may signal. The wait
    // reaps the child and makes sure it has ended before its folder is removed.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    fs::remove_all(m_root);
}

void RunnerProcess::Start(int port, const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = {(m_root / "runner").string(), "-headless", "-game", "t.win", "-debugger",
                                          std::to_string(port), "-debugoutput", (m_root / "log.txt").string(),
                                          "-output", (m_root / "output.txt").string()};
    // Relies on "-headless" standing right after the program path.
    if (!headless)
        arguments.erase(arguments.begin() + 1);
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    m_pid = fork();
    if (m_pid == 0) {
        // The container is passed as the bare name "t.win", which resolves only from inside this
        // folder.
        if (chdir(m_root.c_str()) != 0) _exit(127);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("HOME", m_root.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test process.
        _exit(127);
    }
}

bool RunnerProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // WNOHANG gives 0 while the child runs. Once it has ended this call reaps it, so the id is
    // forgotten: the system may give that number to another process, which the destructor must not
    // kill.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

std::string RunnerProcess::DebugLog() const { return ReadText(m_root / "log.txt"); }
std::string RunnerProcess::Output() const { return ReadText(m_root / "output.txt"); }

DebuggerClient::~DebuggerClient() { Close(); }

void DebuggerClient::Close()
{
    if (m_handle >= 0)
        close(m_handle);
    m_handle = -1;
}

bool DebuggerClient::ConnectOnly(int port, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Open(port)) {
            // A connection made while another is still being served is closed at once: try again.
            uint8_t greeting[18];
            if (ReadExactly(greeting, sizeof greeting, 2000))
                return std::memcmp(greeting, "CL:Dravel-Connect", 18) == 0;
        }
        Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool DebuggerClient::Open(int port)
{
    Close();
    m_handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return connect(m_handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool DebuggerClient::Greeted(int timeoutMs)
{
    uint8_t greeting[18];
    return ReadExactly(greeting, sizeof greeting, timeoutMs) && std::memcmp(greeting, "CL:Dravel-Connect", 18) == 0;
}

void DebuggerClient::Reset()
{
    if (m_handle >= 0) {
        // Lingering switched on with a time of zero makes close drop unsent data and send a reset.
        const linger abort{1, 0};
        setsockopt(m_handle, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    Close();
}

Bytes LoginRequest()
{
    Bytes login;
    Put32(login, 0xCAFEF00Du);
    Put32(login, 0x1C0FFEE1u);
    Put32(login, 16);
    Put32(login, 0);
    return login;
}

// The answer is three words, the last its own size of 12, and starts with a different magic from
// later replies, so it is read here and not through Reply.
bool DebuggerClient::Login()
{
    Send(LoginRequest());
    uint8_t reply[12];
    if (!ReadExactly(reply, sizeof reply, 20000))
        return false;
    const Bytes got(reply, reply + 12);
    return Get32(got, 0) == 0xB0A710ADu && Get32(got, 4) == 0x5EED1E55u && Get32(got, 8) == 12;
}

bool DebuggerClient::Connect(int port, int timeoutMs) { return ConnectOnly(port, timeoutMs) && Login(); }

void DebuggerClient::Send(const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing
        // to a closed peer would raise SIGPIPE and end the test process.
        const ssize_t n = send(m_handle, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

// One deadline covers the whole count, so a peer that trickles bytes cannot stretch it. On
// failure, bytes already received are gone from the stream. A count of 0 succeeds at once, which
// Reply needs for a bare header.
bool DebuggerClient::ReadExactly(uint8_t* out, size_t count, int timeoutMs)
{
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{m_handle, POLLIN, 0};
        if (poll(&entry, 1, int(left.count())) <= 0)
            return false;
        const ssize_t n = recv(m_handle, out + got, count - got, 0);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

Bytes DebuggerClient::Reply(int timeoutMs)
{
    Bytes reply(12);
    if (!ReadExactly(reply.data(), 12, timeoutMs))
        return {};
    EXPECT_EQ(Get32(reply, 0), 0xBE11C0DEu);
    const uint32_t length = Get32(reply, 4);
    // The length includes the 12 header bytes: 16 means 4 more to read. A smaller value than 12
    // would wrap around in the subtraction below.
    if (length < 12)
        return {};
    reply.resize(length);
    if (!ReadExactly(reply.data() + 12, length - 12, timeoutMs))
        return {};
    return reply;
}

// Data still waiting is read and thrown away until the end of the stream or an error such as a
// reset shows up, so no reply can be read after this.
bool DebuggerClient::Closed(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t scratch[256];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{m_handle, POLLIN, 0};
        if (poll(&entry, 1, 100) > 0) {
            const ssize_t n = recv(m_handle, scratch, sizeof scratch, 0);
            if (n <= 0)
                return true;
        }
    }
    return false;
}

bool ConnectThroughTicks(DebuggerClient& client, int port)
{
    bool connected = false;
    // Connect blocks until the login is answered, and the answer comes from the ticks below, so it
    // needs a thread of its own. Its result is read only after the join.
    std::thread connecting([&] { connected = client.Connect(port, 20000); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!DebugLink_Connected() && std::chrono::steady_clock::now() < end) {
        DebugLink_Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    connecting.join();
    return connected && DebugLink_Connected();
}

}  // namespace debugger_test
