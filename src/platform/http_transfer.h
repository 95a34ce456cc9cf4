#pragma once
// One HTTP or HTTPS transfer, run to its end on the calling thread (a worker thread of the HTTP
// requests). Only http:// and https:// addresses are followed, redirects included; TLS
// certificates are verified.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HttpTransferRequest {
    std::string url;
    std::string method = "GET";
    // "Name: value" lines, sent as they are (the caller has refused CR and LF in them).
    std::vector<std::string> headerLines;
    std::vector<uint8_t> body;
    bool sendBody = false;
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
    // Asked while the transfer runs; true stops it.
    virtual bool Stopped() = 0;
};

// Where a failed transfer broke down.
enum class HttpFailure {
    None,
    Address,    // the address cannot be read or names a scheme other than http or https
    Connect,    // the host does not resolve or does not answer
    Send,
    Receive,
    Stopped,    // the sink stopped it
};

struct HttpTransferResult {
    int32_t status = 0;       // the final response's status code; 0 when none arrived
    int64_t contentLength = -1; // the length the final response announced; -1 when none
    HttpFailure failure = HttpFailure::None;
    std::string message;      // what went wrong, for the console
};

HttpTransferResult HttpTransfer_Run(const HttpTransferRequest& request, HttpTransferSink& sink);
