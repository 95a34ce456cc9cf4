#pragma once
// One HTTP or HTTPS transfer, run to its end on the calling thread (a worker thread of the HTTP
// requests). Only http:// and https:// addresses are followed, redirects included; TLS
// certificates are verified. An http:// address on port 443 is reached over TLS
// (platform/http_address.h). A host that does not take the connection in time, or a peer that
// stops sending, ends the transfer; another thread can stop it at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kHttpConnectTimeoutMs = 15000;
constexpr int32_t kHttpStallSeconds = 30;

struct HttpTransferRequest {
    std::string url;
    std::string method = "GET";
    // "Name: value" lines, sent as they are (the caller has refused CR and LF in them).
    std::vector<std::string> headerLines;
    std::vector<uint8_t> body;
    bool sendBody = false;
    // The connection must be made within connectTimeoutMs; after it the transfer fails when less
    // than a byte a second moves for stallSeconds (waiting for the answer included).
    int32_t connectTimeoutMs = kHttpConnectTimeoutMs;
    int32_t stallSeconds = kHttpStallSeconds;
};

// Where a transfer's response goes. Called on the transferring thread.
class HttpTransferSink {
public:
    virtual ~HttpTransferSink() = default;
    // One response header line without its line end; a status line ("HTTP/...") starts the
    // headers of a new response (after a redirect or an interim answer).
    virtual void OnHeaderLine(std::string_view line) = 0;
    // The final response's status and announced length (-1 when none), once, before its first
    // body bytes.
    virtual void OnResponse(int32_t status, int64_t contentLength) = 0;
    // Bytes of the body as they arrive; false stops the transfer.
    virtual bool OnBody(const uint8_t* bytes, size_t count) = 0;
};

// Stops a transfer from another thread: a transfer waiting for the network wakes at once.
class HttpTransferStop {
public:
    // Any thread, any time (before the transfer starts too).
    void Request();
    bool Requested() const { return m_requested.load(std::memory_order_acquire); }

    // The running transfer's wait, woken by Request (HttpTransfer_Run attaches and detaches it).
    void Attach(void* multi);
    void Detach();

private:
    std::mutex m_lock;
    std::atomic<bool> m_requested{false};
    void* m_multi = nullptr;
};

// Where a failed transfer broke down.
enum class HttpFailure {
    None,
    Address,    // the address cannot be read or names a scheme other than http or https
    Connect,    // the host does not resolve or does not answer
    Send,
    Receive,
    Stopped,    // the sink or the stop ended it
};

struct HttpTransferResult {
    int32_t status = 0;       // the final response's status code; 0 when none arrived
    int64_t contentLength = -1; // the length the final response announced; -1 when none
    HttpFailure failure = HttpFailure::None;
    std::string message;      // what went wrong, for the console
};

HttpTransferResult HttpTransfer_Run(const HttpTransferRequest& request, HttpTransferSink& sink, HttpTransferStop& stop);
