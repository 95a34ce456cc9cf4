#pragma once
// The answers of the platform queries that differ between systems. Where this desktop has no such
// device or service, the answer is the one a machine without it gives.
#include <cstdint>
#include <string>

// Kernel major version * 65,536 + minor version, or -1 when it cannot be read.
int32_t Platform_GetOSVersion();
// The ISO 639 code of the user's language (LC_ALL, LC_MESSAGES, then LANG), when it is one of the
// known codes; "--" otherwise.
std::string Platform_GetLanguage();
// The ISO 3166 country of the user's locale (at most 9 characters), empty when there is none.
std::string Platform_GetRegion();
// True when a network interface other than loopback is up and has an address.
bool Platform_IsNetworkConnected();
// The main display's pixels per inch, or 96 while the display cannot be asked (no video set up).
int32_t Display_GetDpiX();
int32_t Display_GetDpiY();
int32_t Platform_GetDisplayOrientation();   // 0: landscape
int32_t Platform_GetDevice();                // -1: no mobile device kind
