#pragma once
// The local time zone and the user's locale as the C library sees them (TZ or /etc/localtime;
// LC_ALL, LC_TIME or LANG). Calendar arithmetic is done by the callers; only what the system alone
// knows is asked here.
#include <cstddef>
#include <cstdint>
#include <ctime>

struct LocalZoneInfo {
    int32_t utcOffsetSeconds = 0;  // local wall time = UTC + this
    bool daylightSaving = false;
    char abbreviation[16] = "";    // "CET", "EST", "+0530", ...
};

// The zone rules in force at a UTC instant. False when the system cannot convert the instant.
// Reads the zone settings as last loaded by tzset().
bool Platform_LocalZoneAt(int64_t utcSeconds, LocalZoneInfo& out);

// Formats the broken-down fields with strftime in the user's default locale without changing the
// process's locale (other threads keep the "C" locale). `zoneName` and `utcOffsetSeconds` stand for
// %Z and %z. Answers the text's length, 0 when it does not fit `capacity` (out is then "").
size_t Platform_FormatTimeInUserLocale(const std::tm& fields, const char* zoneName, int32_t utcOffsetSeconds,
                                       const char* format, char* out, size_t capacity);
