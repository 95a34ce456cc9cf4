#pragma once
// HTTP requests: each transfer runs on a worker thread of its own, at most kHttpMaxWorkers at
// once; further requests wait in the asynchronous request list and start, oldest first, as
// workers end. The asynchronous stage polls the workers (HTTP_PollRequests), sends progress
// events while a body arrives, and delivers a finished request through its completion on the main
// thread. A body larger than the cap stops the transfer and arrives as a failure without bytes; so
// does a transfer that broke off before its end (a body cut short, a peer that stopped answering).
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "platform/http_transfer.h"

constexpr int32_t kHttpMaxWorkers = 8;
// The largest body a request keeps (256 MiB).
constexpr int64_t kHttpDefaultBodyCap = int64_t(256) << 20;

// What a finished request hands to its completion (main thread; valid during the call).
struct HttpReply {
    int32_t id;
    const std::string& url;
    // 0 when no response arrived (no connection, a name that did not resolve, a time-out), not the 200
    // a request starts with, which would tell of an answer that never came.
    int32_t httpStatus;
    bool complete;                       // the transfer ran to its end
    const std::vector<uint8_t>& body;    // the received bytes; none when not complete
    int32_t headerMap;                   // the response headers' map; destroyed with the request
};

// Answers the asynchronous event number and may store a result map in *mapIndex (the
// asynchronous stage destroys it after the event).
using HttpCompletion = int32_t (*)(const HttpReply& reply, void* userData, int32_t* mapIndex);
// Frees the user data: after the completion, or when the request is deleted undelivered.
using HttpCleanup = void (*)(void* userData);

struct HttpCallbacks {
    HttpCompletion completion;
    HttpCleanup cleanUp = nullptr;
    void* userData = nullptr;
};

// Each makes a request and answers its id. GET; POST of a form body; any method with the given
// header lines (no CR or LF in them) and, when sendBody, the body.
int32_t HTTP_Get(const std::string& url, HttpCallbacks callbacks);
int32_t HTTP_Post(const std::string& url, const std::string& formBody, HttpCallbacks callbacks);
int32_t HTTP_Request(const std::string& url, const std::string& method, std::vector<std::string> headerLines,
                     std::vector<uint8_t> body, bool sendBody, HttpCallbacks callbacks);

// Collects ended workers (their requests become finished, an error printed as "HttpError:...")
// and starts waiting requests while workers are free. Main thread, once per asynchronous stage.
void HTTP_PollRequests();

// Workers running now.
int32_t Http_RunningCount();
// The body cap in force; tests lower it.
int64_t Http_BodyCap();
void Http_SetBodyCap(int64_t bytes);
// The connect and stall timeouts of transfers started from now on (platform/http_transfer.h);
// tests shorten them.
void Http_SetTimeouts(int32_t connectMs, int32_t stallSeconds);

class HttpRequest;
// The transfers of a pass (io/io_pass.h); they end with their requests, and a new pass has the
// process start's cap and timeouts.
struct HttpModule {
    std::vector<HttpRequest*> running;
    int64_t bodyCap = kHttpDefaultBodyCap;
    int32_t connectTimeoutMs = kHttpConnectTimeoutMs;
    int32_t stallSeconds = kHttpStallSeconds;
};
extern constinit PassSlot<HttpModule> HttpPass;
