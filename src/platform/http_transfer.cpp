#include "platform/http_transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace {

constexpr const char* kUserAgent = "Craftloom HTTP";
constexpr long kMaxRedirects = 10;

std::once_flag g_curlStarted;

struct Transfer {
    CURL* curl;
    HttpTransferSink* sink;
    bool answered = false;
};

int32_t StatusOf(CURL* curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int32_t>(status);
}

int64_t LengthOf(CURL* curl)
{
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return -1;
    return static_cast<int64_t>(length);
}

size_t OnHeader(char* text, size_t size, size_t count, void* user)
{
    const size_t length = size * count;
    std::string_view line(text, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (!line.empty())
        static_cast<Transfer*>(user)->sink->OnHeaderLine(line);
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
        transfer->sink->OnResponse(StatusOf(transfer->curl), LengthOf(transfer->curl));
    }
    if (!transfer->sink->OnBody(reinterpret_cast<const uint8_t*>(bytes), length))
        return CURL_WRITEFUNC_ERROR;
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->sink->Stopped() ? 1 : 0;
}

HttpFailure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpFailure::Address;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return HttpFailure::Connect;
    case CURLE_SEND_ERROR: return HttpFailure::Send;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR: return HttpFailure::Stopped;
    default: return HttpFailure::Receive;
    }
}

}  // namespace

HttpTransferResult HttpTransfer_Run(const HttpTransferRequest& request, HttpTransferSink& sink)
{
    std::call_once(g_curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpTransferResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.failure = HttpFailure::Connect;
        result.message = "the transfer could not be set up";
        return result;
    }
    Transfer transfer{curl, &sink};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    if (request.method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (request.method == "POST")
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    else if (request.method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.sendBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
        if (request.method == "GET")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
    }
    // The body goes out at once, without waiting for an interim answer.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const std::string& line : request.headerLines)
        headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    result.status = StatusOf(curl);
    result.contentLength = LengthOf(curl);
    result.failure = FailureOf(code);
    if (code != CURLE_OK)
        result.message = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}
