#include "io/net/http_requests.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "core/console.h"
#include "io/async_request.h"
#include "platform/http_transfer.h"
#include "platform/threads.h"

namespace {

// States of the request record while it waits for or works on a transfer.
namespace HttpState {
constexpr int32_t Sent = 5;
constexpr int32_t SentPost = 6;
constexpr int32_t WaitingPost = 8;
constexpr int32_t WaitingGet = 9;
constexpr int32_t WaitingFull = 10;
}  // namespace HttpState

constexpr size_t kFirstBlock = 0x20000;
constexpr size_t kClaimedReserve = size_t(4) << 20;

HttpModule& Http() { return HttpPass.Get(); }

const char* PlaceOf(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::Address: return "InternetCanonicalizeUrl";
    case HttpFailure::Connect: return "InternetConnect";
    case HttpFailure::Send: return "HttpSendRequest";
    default: return "InternetReadFile";
    }
}

}  // namespace

// Outside the unnamed namespace: the pass's transfer list (http_requests.h) names it.
class HttpRequest final : public HTTP_REQ_CONTEXT, private HttpTransferSink {
public:
    HttpRequest(HttpTransferRequest request, int32_t waitingState, HttpCallbacks callbacks)
        : HTTP_REQ_CONTEXT(request.url.c_str(), Deliver, CleanUp, nullptr, nullptr), transfer(std::move(request)),
          waitState(waitingState), handlers(callbacks)
    {
        contentLength.store(-1);
    }

    ~HttpRequest() override
    {
        stop.Request();
        Platform_JoinThread(thread);
        auto place = std::find(Http().running.begin(), Http().running.end(), this);
        if (place != Http().running.end())
            Http().running.erase(place);
    }

    int32_t WaitingState() const { return waitState; }
    bool Ended() const { return ended.load(std::memory_order_acquire); }

    // Starts the worker; false (the request stays as it is) when every worker is busy. A thread
    // that cannot be made ends the request at once.
    bool Start()
    {
        if (static_cast<int32_t>(Http().running.size()) >= kHttpMaxWorkers)
            return false;
        state.store(AsyncRequestState::New);
        const int error = Platform_StartThread(thread, Work, this);
        if (error != 0) {
            ReleaseConsole.Output("Create Http Thread: error %d\n", error);
            AsyncRequest_Unlink(this);
            CleanUp(this);
            delete this;
            return true;
        }
        Http().running.push_back(this);
        return true;
    }

    // The worker has ended: its thread is joined and the headers go into the map.
    void Collect()
    {
        Platform_JoinThread(thread);
        if (!errorText.empty())
            ReleaseConsole.Output("HttpError:%s\n", errorText.c_str());
        for (const auto& [key, value] : headers)
            AsyncMaps().AddText(headerMap, key.c_str(), value.c_str());
        state.store(AsyncRequestState::Complete, std::memory_order_release);
    }

private:
    static void* Work(void* argument)
    {
        auto* self = static_cast<HttpRequest*>(argument);
        self->Run();
        self->ended.store(true, std::memory_order_release);
        return nullptr;
    }

    void Run()
    {
        if (waitState != HttpState::WaitingFull || transfer.method == "GET")
            state.store(HttpState::Sent);
        else if (transfer.method == "POST")
            state.store(HttpState::SentPost);
        body.reserve(kFirstBlock);
        const HttpTransferResult result = HttpTransfer_Run(transfer, *this, stop);
        if (!answered) {
            httpStatus = result.status;
            contentLength.store(result.contentLength);
        }
        complete = !oversized && result.failure == HttpFailure::None;
        if (oversized)
            errorText = std::string("InternetReadFile: the body is larger than ") + std::to_string(bodyCap) +
                        " bytes";
        else if (!complete)
            errorText = std::string(PlaceOf(result.failure)) + ": " + result.message;
        // What came of a body that did not come whole is not handed on as if it were the body.
        if (!complete) {
            body.clear();
            body.shrink_to_fit();
            bytesReceived.store(0);
        }
    }

    void OnHeaderLine(std::string_view line) override
    {
        if (line.substr(0, 5) == "HTTP/") {
            headers.clear();
            return;
        }
        const size_t colon = line.find(": ");
        if (colon != std::string_view::npos)
            headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
    }

    void OnResponse(int32_t status, int64_t length) override
    {
        answered = true;
        httpStatus = status;
        contentLength.store(length);
        if (length > bodyCap) {
            oversized = true;
            return;
        }
        // The length is the peer's claim: room is made for at most kClaimedReserve bytes of it
        // ahead, and the body grows with what actually arrives.
        if (length >= 0 && static_cast<size_t>(length) + 1 > body.capacity())
            body.reserve(std::min(static_cast<size_t>(length) + 1, kClaimedReserve));
        state.store(AsyncRequestState::InProgress, std::memory_order_release);
    }

    bool OnBody(const uint8_t* bytes, size_t count) override
    {
        if (oversized || static_cast<int64_t>(body.size() + count) > bodyCap) {
            oversized = true;
            return false;
        }
        body.insert(body.end(), bytes, bytes + count);
        bytesReceived.store(static_cast<int64_t>(body.size()), std::memory_order_release);
        return true;
    }

    static int32_t Deliver(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
    {
        auto* self = static_cast<HttpRequest*>(request);
        const HttpReply reply{self->id, self->url, self->httpStatus, self->complete, self->body, self->headerMap};
        return self->handlers.completion(reply, self->handlers.userData, mapIndex);
    }

    static void CleanUp(HTTP_REQ_CONTEXT* request)
    {
        auto* self = static_cast<HttpRequest*>(request);
        if (self->handlers.cleanUp)
            self->handlers.cleanUp(self->handlers.userData);
        self->handlers.cleanUp = nullptr;
    }

    HttpTransferRequest transfer;
    int32_t waitState;
    HttpCallbacks handlers;
    // The worker's own fields: the main thread reads them only after the worker has ended.
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
    std::string errorText;
    bool answered = false;
    bool oversized = false;
    bool complete = false;
    int64_t bodyCap = Http().bodyCap;
    PlatformThreadHandle thread;
    HttpTransferStop stop;
    std::atomic<bool> ended{false};
};

namespace {

// The oldest active request waiting for a worker: the last one in the list (newest first).
HttpRequest* OldestWaiting()
{
    HttpRequest* oldest = nullptr;
    for (HTTP_REQ_CONTEXT* request = AsyncRequest_Head(); request != nullptr; request = request->next) {
        auto* http = dynamic_cast<HttpRequest*>(request);
        if (http != nullptr && http->active && http->state.load() == http->WaitingState())
            oldest = http;
    }
    return oldest;
}

int32_t Make(HttpTransferRequest transfer, int32_t waitingState, HttpCallbacks callbacks)
{
    transfer.connectTimeoutMs = Http().connectTimeoutMs;
    transfer.stallSeconds = Http().stallSeconds;
    auto* request = new HttpRequest(std::move(transfer), waitingState, callbacks);
    const int32_t id = request->id;
    if (!request->Start())
        request->state.store(waitingState);
    return id;
}

}  // namespace

int32_t HTTP_Get(const std::string& url, HttpCallbacks callbacks)
{
    HttpTransferRequest transfer;
    transfer.url = url;
    return Make(std::move(transfer), HttpState::WaitingGet, callbacks);
}

int32_t HTTP_Post(const std::string& url, const std::string& formBody, HttpCallbacks callbacks)
{
    HttpTransferRequest transfer;
    transfer.url = url;
    transfer.method = "POST";
    transfer.headerLines.push_back("Content-Type: application/x-www-form-urlencoded");
    transfer.body.assign(formBody.begin(), formBody.end());
    transfer.sendBody = true;
    return Make(std::move(transfer), HttpState::WaitingPost, callbacks);
}

int32_t HTTP_Request(const std::string& url, const std::string& method, std::vector<std::string> headerLines,
                     std::vector<uint8_t> body, bool sendBody, HttpCallbacks callbacks)
{
    HttpTransferRequest transfer;
    transfer.url = url;
    transfer.method = method;
    transfer.headerLines = std::move(headerLines);
    transfer.body = std::move(body);
    transfer.sendBody = sendBody;
    return Make(std::move(transfer), HttpState::WaitingFull, callbacks);
}

void HTTP_PollRequests()
{
    for (size_t i = 0; i < Http().running.size();) {
        HttpRequest* request = Http().running[i];
        if (!request->Ended()) {
            ++i;
            continue;
        }
        request->Collect();
        Http().running[i] = Http().running.back();
        Http().running.pop_back();
    }
    while (static_cast<int32_t>(Http().running.size()) < kHttpMaxWorkers) {
        HttpRequest* waiting = OldestWaiting();
        if (waiting == nullptr || !waiting->Start())
            break;
    }
}

int32_t Http_RunningCount() { return static_cast<int32_t>(Http().running.size()); }

int64_t Http_BodyCap() { return Http().bodyCap; }

void Http_SetBodyCap(int64_t bytes) { Http().bodyCap = bytes; }

void Http_SetTimeouts(int32_t connectMs, int32_t stallSeconds)
{
    Http().connectTimeoutMs = connectMs;
    Http().stallSeconds = stallSeconds;
}
