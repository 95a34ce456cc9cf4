#include "platform/http_transfer.h"

#include "platform/curl_library.h"

namespace {

constexpr const char* kUserAgent = "Craftloom HTTP";
constexpr long kMaxRedirects = 10;

struct Transfer {
    const CurlLibrary* api;
    CURL* curl;
    HttpTransferSink* sink;
    bool answered = false;
};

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
        transfer->sink->OnResponse(StatusOf(*transfer->api, transfer->curl), LengthOf(*transfer->api, transfer->curl));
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
    Transfer transfer{api, curl, &sink};
    char errorText[CURL_ERROR_SIZE] = {};
    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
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

    if (request.method == "HEAD")
        api->easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (request.method == "POST")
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
    for (const std::string& line : request.headerLines)
        headers = api->slist_append(headers, line.c_str());
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = api->easy_perform(curl);
    result.status = StatusOf(*api, curl);
    result.contentLength = LengthOf(*api, curl);
    result.failure = FailureOf(code);
    if (code != CURLE_OK)
        result.message = errorText[0] != '\0' ? errorText : api->easy_strerror(code);
    api->slist_free_all(headers);
    api->easy_cleanup(curl);
    return result;
}
