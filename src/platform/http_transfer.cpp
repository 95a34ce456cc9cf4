#include "platform/http_transfer.h"

#include "platform/ascii_case.h"
#include "platform/curl_library.h"
#include "platform/http_address.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kUserAgent = "Craftloom HTTP";
constexpr long kMaxRedirects = 10;
// The longest wait for the network between two looks at the transfer; curl's own timers and a
// stop end it sooner.
constexpr int kWaitMs = 1000;
// A stalled transfer is one that moves less than this many bytes a second.
constexpr long kStallBytesPerSecond = 1;

struct Transfer {
    const CurlLibrary* api;
    CURL* curl;
    HttpTransferSink* sink;
    HttpTransferStop* stop;
    bool answered = false;
    // Between an answer's status line and the end of its headers.
    bool readingHeaders = false;
};

// curl refuses a header line longer than it holds as if memory had run out, and says no more.
std::string OverLongHeaderMessage()
{
    return "a header line of the response is longer than " + std::to_string(CURL_MAX_HTTP_HEADER) + " bytes";
}

int32_t StatusOf(const CurlLibrary& api, CURL* curl)
{
    long status = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int32_t>(status);
}

int64_t LengthOf(const CurlLibrary& api, CURL* curl)
{
    curl_off_t length = -1;
    if (api.easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return -1;
    return static_cast<int64_t>(length);
}

size_t OnHeader(char* text, size_t size, size_t count, void* user)
{
    const size_t length = size * count;
    std::string_view line(text, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    auto* transfer = static_cast<Transfer*>(user);
    // Each answer of a redirect begins with its own status line; an empty line ends its headers.
    transfer->readingHeaders = !line.empty() && (transfer->readingHeaders || line.substr(0, 5) == "HTTP/");
    if (!line.empty())
        transfer->sink->OnHeaderLine(line);
    return length;
}

size_t OnBody(char* bytes, size_t size, size_t count, void* user)
{
    const size_t length = size * count;
    if (length == 0)
        return 0;
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->answered) {
        transfer->answered = true;
        transfer->sink->OnResponse(StatusOf(*transfer->api, transfer->curl), LengthOf(*transfer->api, transfer->curl));
    }
    if (!transfer->sink->OnBody(reinterpret_cast<const uint8_t*>(bytes), length))
        return CURL_WRITEFUNC_ERROR;
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop->Requested() ? 1 : 0;
}

bool Connected(const CurlLibrary& api, CURL* curl)
{
    curl_off_t connectTime = 0;
    return api.easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
}

HttpFailure FailureOf(CURLcode code, const CurlLibrary& api, CURL* curl)
{
    switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpFailure::Address;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return HttpFailure::Connect;
    // The time ran out making the connection, waiting for the answer, or while the body came.
    case CURLE_OPERATION_TIMEDOUT:
        if (StatusOf(api, curl) != 0) return HttpFailure::Receive;
        return Connected(api, curl) ? HttpFailure::Send : HttpFailure::Connect;
    case CURLE_SEND_ERROR: return HttpFailure::Send;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR: return HttpFailure::Stopped;
    default: return HttpFailure::Receive;
    }
}

// Runs the transfer through a multi handle of its own, whose wait a stop can cut short.
CURLcode Perform(const CurlLibrary& api, CURL* curl, HttpTransferStop& stop, std::string& message)
{
    CURLM* multi = api.multi_init();
    if (multi == nullptr || api.multi_add_handle(multi, curl) != CURLM_OK) {
        if (multi != nullptr) api.multi_cleanup(multi);
        message = "the transfer could not be set up";
        return CURLE_FAILED_INIT;
    }
    stop.Attach(multi);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (!stop.Requested()) {
        if (api.multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            message = "the transfer could not go on";
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* done = api.multi_info_read(multi, &left);
            code = done != nullptr && done->msg == CURLMSG_DONE ? done->data.result : CURLE_RECV_ERROR;
            break;
        }
        api.multi_poll(multi, nullptr, 0, kWaitMs, nullptr);
    }
    stop.Detach();
    api.multi_remove_handle(multi, curl);
    api.multi_cleanup(multi);
    if (code == CURLE_ABORTED_BY_CALLBACK && message.empty()) message = "the transfer was stopped";
    return code;
}

// Whether a header line names the body's type (header names are case-insensitive).
bool NamesContentType(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (Ascii_StartsWithIgnoringCase(line, "content-type:")) return true;
    return false;
}

}  // namespace

void HttpTransferStop::Request()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requested.store(true, std::memory_order_release);
    if (m_multi == nullptr) return;
    std::string error;
    if (const CurlLibrary* api = CurlLibrary_Get(error)) api->multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpTransferStop::Attach(void* multi)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_multi = multi;
}

void HttpTransferStop::Detach()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_multi = nullptr;
}

HttpTransferResult HttpTransfer_Run(const HttpTransferRequest& request, HttpTransferSink& sink, HttpTransferStop& stop)
{
    HttpTransferResult result;
    const CurlLibrary* api = CurlLibrary_Get(result.message);
    if (api == nullptr) {
        result.failure = HttpFailure::Connect;
        return result;
    }
    CURL* curl = api->easy_init();
    if (curl == nullptr) {
        result.failure = HttpFailure::Connect;
        result.message = "the transfer could not be set up";
        return result;
    }
    Transfer transfer{api, curl, &sink, &stop};
    char errorText[CURL_ERROR_SIZE] = {};
    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const std::string address = HttpAddress_ForTransfer(*api, request.url);
    api->easy_setopt(curl, CURLOPT_URL, address.c_str());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    api->easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api->easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
    // A name still being looked up when the transfer ends is not waited for.
    api->easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);

    // A POST without a body is named, not set up as a post: set up as one, with no body given, the
    // library would read the body from the process's standard input.
    if (request.method == "HEAD")
        api->easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (request.method == "POST" && request.sendBody)
        api->easy_setopt(curl, CURLOPT_POST, 1L);
    else if (request.method != "GET")
        api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.sendBody) {
        api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        api->easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
        if (request.method == "GET")
            api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
    }
    // The body goes out at once, without waiting for an interim answer.
    curl_slist* headers = api->slist_append(nullptr, "Expect:");
    // A body goes with the request's own headers only: the library's form type is not added.
    if (request.sendBody && !NamesContentType(request.headerLines))
        headers = api->slist_append(headers, "Content-Type:");
    for (const std::string& line : request.headerLines)
        headers = api->slist_append(headers, line.c_str());
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    std::string performMessage;
    const CURLcode code = Perform(*api, curl, stop, performMessage);
    result.status = StatusOf(*api, curl);
    result.contentLength = LengthOf(*api, curl);
    result.failure = FailureOf(code, *api, curl);
    if (code == CURLE_OUT_OF_MEMORY && errorText[0] == '\0' && transfer.readingHeaders)
        result.message = OverLongHeaderMessage();
    else if (code != CURLE_OK)
        result.message = errorText[0] != '\0' ? errorText : !performMessage.empty() ? performMessage : api->easy_strerror(code);
    api->slist_free_all(headers);
    api->easy_cleanup(curl);
    return result;
}
