#include "platform/http_address.h"

#include <cstring>
#include <string_view>

#include "platform/curl_library.h"

namespace {

constexpr std::string_view kPlainScheme = "http://";
constexpr std::string_view kSecureScheme = "https://";
constexpr const char* kSecurePort = "443";

}  // namespace

std::string HttpAddress_ForTransfer(const CurlLibrary& api, const std::string& url)
{
    if (url.compare(0, kPlainScheme.size(), kPlainScheme) != 0) return url;
    CURLU* parts = api.url();
    if (parts == nullptr) return url;
    char* port = nullptr;
    // The port as curl will connect to it: the number written in the address, without leading
    // zeros; none when the address names no port.
    const bool secure = api.url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                        api.url_get(parts, CURLUPART_PORT, &port, 0) == CURLUE_OK &&
                        std::strcmp(port, kSecurePort) == 0;
    api.free(port);
    api.url_cleanup(parts);
    if (!secure) return url;
    return std::string(kSecureScheme) + url.substr(kPlainScheme.size());
}
