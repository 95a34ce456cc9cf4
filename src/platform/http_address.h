#pragma once
// The address a transfer connects to. Port 443 always takes a secure connection: an http://
// address whose port is 443 is reached over TLS (its certificate verified), as an https:// one is.
#include <string>

struct CurlLibrary;

// The address to hand to curl for `url`: the same text, with "https://" in place of "http://"
// when curl reads the port as 443. An address curl cannot read is left as it is.
std::string HttpAddress_ForTransfer(const CurlLibrary& api, const std::string& url);
