/*
 * Converts instants with localtime_r and formats fields with strftime_l, using a locale object
 * built and freed within each call, so the process's global locale is never touched.
 */
#include "platform/local_time.h"

#include <clocale>
#include <cstring>
#include <locale.h>
#include <time.h>

static_assert(sizeof(time_t) == 8, "the calendar needs a 64-bit time_t");

bool Platform_LocalZoneAt(int64_t utcSeconds, LocalZoneInfo& out)
{
    const time_t instant = static_cast<time_t>(utcSeconds);
    tm local{};
    if (localtime_r(&instant, &local) == nullptr)
        return false;
    out.utcOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
    // A negative tm_isdst means the system does not know; it counts as no daylight saving.
    out.daylightSaving = local.tm_isdst > 0;
    out.abbreviation[0] = '\0';
    if (local.tm_zone != nullptr) {
        // An abbreviation longer than 15 characters is cut; strncpy then writes no terminator, so
        // the next line does.
        std::strncpy(out.abbreviation, local.tm_zone, sizeof out.abbreviation - 1);
        out.abbreviation[sizeof out.abbreviation - 1] = '\0';
    }
    return true;
}

size_t Platform_FormatTimeInUserLocale(const std::tm& fields, const char* zoneName, int32_t utcOffsetSeconds,
                                       const char* format, char* out, size_t capacity)
{
    if (out == nullptr || capacity == 0)
        return 0;
    out[0] = '\0';
    if (format == nullptr)
        return 0;

    tm copy = fields;
    copy.tm_zone = zoneName != nullptr ? zoneName : "";
    copy.tm_gmtoff = utcOffsetSeconds;

    // A locale the environment names but the system lacks falls back to "C".
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    locale_t chosen = user != static_cast<locale_t>(0) ? user : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    size_t length = 0;
    if (chosen != static_cast<locale_t>(0)) {
        length = strftime_l(out, capacity, format, &copy, chosen);
        freelocale(chosen);
    }
    // strftime_l leaves the buffer's contents undefined when it returns 0, so any partial text is
    // wiped here.
    if (length == 0)
        out[0] = '\0';
    return length;
}
