// The address a transfer connects to: port 443 always takes TLS, whatever the address's scheme.
#include <gtest/gtest.h>

#include <string>

#include "platform/curl_library.h"
#include "platform/http_address.h"

namespace {

TEST(HttpAddress, AnHttpAddressOnPort443IsReachedOverTlsAndEveryOtherStaysAsItIs)
{
    std::string error;
    const CurlLibrary* api = CurlLibrary_Get(error);
    ASSERT_NE(api, nullptr) << error;
    struct Case {
        const char* url;
        const char* connected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:443/h.txt", "https://127.0.0.1:443/h.txt"},
        {"http://example.com:443", "https://example.com:443"},
        {"http://user:secret@example.com:443/a?b=1#c", "https://user:secret@example.com:443/a?b=1#c"},
        {"http://example.com:0443/h.txt", "https://example.com:0443/h.txt"},
        {"http://[::1]:443/h.txt", "https://[::1]:443/h.txt"},
        // The port is the host's, not a user name's or a path's.
        {"http://user:443@example.com/h.txt", "http://user:443@example.com/h.txt"},
        {"http://example.com/x:443", "http://example.com/x:443"},
        {"http://example.com:4430/h.txt", "http://example.com:4430/h.txt"},
        {"http://example.com/h.txt", "http://example.com/h.txt"},
        {"https://example.com:443/h.txt", "https://example.com:443/h.txt"},
        {"https://example.com:80/h.txt", "https://example.com:80/h.txt"},
        // Unreadable addresses are left for the transfer to refuse.
        {"http://example.com:99999/h.txt", "http://example.com:99999/h.txt"},
        {"ftp://example.com:443/h.txt", "ftp://example.com:443/h.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpAddress_ForTransfer(*api, c.url), c.connected) << c.url;
}

}  // namespace
