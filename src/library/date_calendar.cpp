/*
 * Converts between date-time reals, whole seconds since 1970 and calendar fields, doing the
 * Gregorian arithmetic itself and leaving zone offsets, text formatting and the clock to other
 * modules. Breaking down adds the zone offset to the instant and splits the resulting wall seconds
 * into date and time. Composing runs the other way: fields become wall seconds, from which the
 * offset is taken off. The zone comes from the shared useLocalTime switch, read at each call
 * unless the function is named for UTC or local time.
 */
#include "library/date_calendar.h"

#include <cmath>
#include <initializer_list>

#include "core/clock.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace {

// Composition refuses fields beyond this, so that every product and sum below stays far inside
// 64 bits (a 32-bit field plus 7 times a 32-bit increment is well within it).
constexpr int64_t kFieldLimit = int64_t{1} << 40;
// Local compositions look at the zone up to a day either side of the wall time; time zones are
// less than a day from UTC.
constexpr int64_t kZoneProbeSpan = kSecondsPerDay;

// Rounds down where C++ division rounds towards zero, which matters before 1970: -43200 / 86400 is
// 0 in C++ but -1 here, so the day is 31 December 1969 and the second of the day 43200.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (month 1..12).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years run from March here, which puts the leap day last and makes January and February part
    // of the year before. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306
    // and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term serves the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // Shifted months 10 and 11 are January and February, which belong to the next calendar year.
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// The fields of a wall time counted in seconds from 1970-01-01 00:00:00 of the same clock. The
// callers keep the seconds inside the calendar, so every field fits an int.
void FieldsOfWallSeconds(int64_t wallSeconds, std::tm& out)
{
    const int64_t days = FloorDiv(wallSeconds, kSecondsPerDay);
    const int64_t secondOfDay = wallSeconds - days * kSecondsPerDay;
    int64_t year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    out = std::tm{};
    out.tm_year = static_cast<int>(year - 1900);
    out.tm_mon = static_cast<int>(month - 1);
    out.tm_mday = static_cast<int>(day);
    out.tm_hour = static_cast<int>(secondOfDay / 3600);
    out.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    out.tm_sec = static_cast<int>(secondOfDay % 60);
    out.tm_wday = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    out.tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
    out.tm_isdst = 0;
}

bool YearOffsetComposable(int64_t yearSince1900)
{
    return yearSince1900 >= kDateComposeMinYearOffset && yearSince1900 <= kDateComposeMaxYearOffset;
}

// The fields as seconds of a wall clock (no zone yet), months folded into years first.
bool ComposeWallSeconds(const DateFields& f, int64_t& wallSeconds)
{
    for (int64_t field : {f.yearSince1900, f.month, f.day, f.hour, f.minute, f.second})
        if (field < -kFieldLimit || field > kFieldLimit)
            return false;
    // The year must be in range before folding too: offset 68 with month 12 is refused although it
    // would fold to 69.
    if (!YearOffsetComposable(f.yearSince1900))
        return false;
    const int64_t yearSince1900 = f.yearSince1900 + FloorDiv(f.month, 12);
    const int64_t month = FloorMod(f.month, 12);
    if (!YearOffsetComposable(yearSince1900))
        return false;
    // Days are added to the first of the month, so day 0 is the last day of the month before;
    // surplus hours, minutes and seconds carry over by the same plain addition.
    const int64_t days = DaysFromCivil(1900 + yearSince1900, month + 1, 1) + (f.day - 1);
    wallSeconds = days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
    return true;
}

// Hands the zone back as well, so that Date_FormatText uses the offset and abbreviation of the
// same lookup as the fields.
bool BreakDownLocal(int64_t seconds, std::tm& out, LocalZoneInfo& zone)
{
    if (seconds < kDateLocalMinSeconds || seconds > kDateLocalMaxSeconds)
        return false;
    if (!Platform_LocalZoneAt(seconds, zone))
        return false;
    FieldsOfWallSeconds(seconds + zone.utcOffsetSeconds, out);
    out.tm_isdst = zone.daylightSaving ? 1 : 0;
    return true;
}

}  // namespace

double DateTime_FromSeconds(int64_t seconds)
{
    // Near 25569 neighbouring doubles are about 0.3 microseconds apart. Without the half second a
    // value could round to just below its second, and the floor on the way back would give the
    // second before.
    return (static_cast<double>(seconds) + 0.5) / static_cast<double>(kSecondsPerDay) + kDateTimeUnixEpoch;
}

int64_t DateTime_ToSeconds(double dateTime)
{
    const double seconds = std::floor((dateTime - kDateTimeUnixEpoch) * static_cast<double>(kSecondsPerDay));
    // 2^63 is exact as a double; NaN fails both comparisons.
    constexpr double kLimit = 9223372036854775808.0;
    // Casting a double outside the 64-bit range is undefined, so this test has to come before the
    // cast.
    if (!(seconds > -kLimit && seconds < kLimit))
        return kDateNoSeconds;
    return static_cast<int64_t>(seconds);
}

bool Date_IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t Date_DaysInMonth(int64_t year, int64_t month)
{
    static constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && Date_IsLeapYear(year))
        return 29;
    return kLengths[month - 1];
}

bool Date_IsValidDate(int64_t day, int64_t month, int64_t year)
{
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= Date_DaysInMonth(year, month);
}

int64_t Date_SecondsIntoYear(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second)
{
    if (year < 0 || month < 1 || month > 12)
        return 0;
    int64_t daysBefore = 0;
    for (int64_t m = 1; m < month; ++m)
        daysBefore += Date_DaysInMonth(year, m);
    // The day is not checked, so a caller may shift it: 1 January passed as day 2 gives 86400,
    // which makes date_get_day_of_year count from 1.
    return second + 60 * (minute + 60 * (hour + 24 * (daysBefore + day - 1)));
}

bool Date_BreakDownUtc(int64_t seconds, std::tm& out)
{
    if (seconds < kDateUtcMinSeconds || seconds > kDateUtcMaxSeconds)
        return false;
    FieldsOfWallSeconds(seconds, out);
    return true;
}

bool Date_BreakDownLocal(int64_t seconds, std::tm& out)
{
    LocalZoneInfo zone;
    return BreakDownLocal(seconds, out, zone);
}

bool Date_BreakDown(int64_t seconds, std::tm& out)
{
    return DateState_Get().useLocalTime ? Date_BreakDownLocal(seconds, out) : Date_BreakDownUtc(seconds, out);
}

bool Date_ComposeUtc(const DateFields& fields, int64_t& seconds)
{
    int64_t wall = 0;
    if (!ComposeWallSeconds(fields, wall) || wall < kDateUtcMinSeconds || wall > kDateUtcMaxSeconds)
        return false;
    seconds = wall;
    return true;
}

bool Date_ComposeLocal(const DateFields& fields, int64_t& seconds)
{
    int64_t wall = 0;
    if (!ComposeWallSeconds(fields, wall))
        return false;
    // Only a coarse limit, since wall time and instant differ by the offset: five hours behind
    // UTC, instant 0 shows wall time -18000. The exact limit is applied to the instant at the end.
    if (wall < kDateLocalMinSeconds - 2 * kZoneProbeSpan || wall > kDateLocalMaxSeconds + 2 * kZoneProbeSpan)
        return false;

    // The offsets in force around the wall time; an offset fits when the instant it gives shows
    // that very wall time.
    LocalZoneInfo before, at, after;
    if (!Platform_LocalZoneAt(wall - kZoneProbeSpan, before) || !Platform_LocalZoneAt(wall, at) ||
        !Platform_LocalZoneAt(wall + kZoneProbeSpan, after))
        return false;
    bool found = false;
    int64_t instant = 0;
    // Take clocks going from UTC+1 to UTC+2 at 01:00 UTC. Wall time 02:30 gives candidates 01:30
    // and 00:30 UTC, but the offsets there are +2 and +1, so neither fits; the fallback picks
    // 01:30 UTC, shown as 03:30. On the change back, both candidates fit and the earlier, 00:30
    // UTC, is kept.
    for (int32_t offset : {before.utcOffsetSeconds, at.utcOffsetSeconds, after.utcOffsetSeconds}) {
        const int64_t candidate = wall - offset;
        LocalZoneInfo check;
        if (!Platform_LocalZoneAt(candidate, check) || check.utcOffsetSeconds != offset)
            continue;
        if (!found || candidate < instant)
            instant = candidate;
        found = true;
    }
    if (!found)  // skipped by the clocks
        instant = wall - before.utcOffsetSeconds;

    if (instant < kDateLocalMinSeconds || instant > kDateLocalMaxSeconds)
        return false;
    seconds = instant;
    return true;
}

bool Date_Compose(const DateFields& fields, int64_t& seconds)
{
    return DateState_Get().useLocalTime ? Date_ComposeLocal(fields, seconds) : Date_ComposeUtc(fields, seconds);
}

bool Date_FormatText(int64_t seconds, const char* format, char* out, size_t capacity)
{
    if (out != nullptr && capacity > 0)
        out[0] = '\0';
    std::tm fields{};
    LocalZoneInfo zone;
    if (DateState_Get().useLocalTime) {
        if (!BreakDownLocal(seconds, fields, zone))
            return false;
    } else {
        if (!Date_BreakDownUtc(seconds, fields))
            return false;
        // No zone lookup happens on the UTC path, so the values the formatter needs are filled in
        // here.
        zone = LocalZoneInfo{0, false, "UTC"};
    }
    Platform_FormatTimeInUserLocale(fields, zone.abbreviation, zone.utcOffsetSeconds, format, out, capacity);
    return true;
}

int64_t Date_NowSeconds() { return Clock().WallSeconds(); }

void Date_GetCurrentTm(std::tm& out)
{
    // A failed break-down leaves out untouched, so it is cleared here rather than keeping the
    // caller's old fields.
    if (!Date_BreakDown(Date_NowSeconds(), out))
        out = std::tm{};
}
