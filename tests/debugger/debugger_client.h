#pragma once
// A small debugger client for the tests: starts the runner program with a debugger port on a
// written container, connects over loopback, logs in, sends requests and reads whole replies.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace debugger_test {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& out, uint32_t word);
void Put64(Bytes& out, uint64_t word);
void PutString(Bytes& out, const std::string& text);
uint32_t Get32(const Bytes& bytes, size_t at);
uint64_t Get64(const Bytes& bytes, size_t at);

// A request packet: magic, 44, total length, command, payload.
Bytes Request(uint32_t command, const Bytes& payload = {});
// The login a debugger sends after the greeting.
Bytes LoginRequest();
// A batch request of `count` status sub-commands, the i-th echoing firstEcho + i, with flags 0.
Bytes StatusBatch(uint32_t count, uint32_t firstEcho);

// A port nothing listens on now (bound to 0 and let go).
int FreePort();

class RunnerProcess {
public:
    // Copies the built runner program into a fresh folder and writes the container there.
    RunnerProcess(const std::string& tag, const Bytes& game);
    ~RunnerProcess();
    // Starts "runner -headless -game t.win -debugger PORT" plus extra arguments (without
    // "-headless" when `headless` is cleared: the runner then draws offscreen).
    void Start(int port, const std::vector<std::string>& extra = {});
    bool headless = true;
    // Writes a file beside the container before the start.
    void WriteFile(const std::string& name, const Bytes& bytes);
    bool Running();
    std::string DebugLog() const;
    std::string Output() const;

private:
    std::filesystem::path m_root;
    pid_t m_pid = -1;
};

class DebuggerClient {
public:
    ~DebuggerClient();
    // Connects (retrying while the runner starts) and logs in; false when it could not.
    bool Connect(int port, int timeoutMs = 60000);
    // Connects without the login (only the greeting is read).
    bool ConnectOnly(int port, int timeoutMs = 60000);
    // One connection attempt, reading nothing; false when the connection is refused.
    bool Open(int port);
    // Reads the link's greeting: false when another came, or none within the time.
    bool Greeted(int timeoutMs);
    // Closes with a reset instead of an orderly close.
    void Reset();
    bool Login();
    void Send(const Bytes& bytes);
    // One whole reply (header included); empty when none came within the time or the peer closed.
    Bytes Reply(int timeoutMs = 20000);
    // True when the peer closed the connection within the time.
    bool Closed(int timeoutMs = 20000);
    void Close();

private:
    bool ReadExactly(uint8_t* out, size_t count, int timeoutMs);
    int m_handle = -1;
};

// Connects the client to this process's link on the port and logs it in, the login served by the
// frame's turn, which is called meanwhile; false when the link did not take it within 20 s.
bool ConnectThroughTicks(DebuggerClient& client, int port);

}  // namespace debugger_test
