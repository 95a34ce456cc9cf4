#pragma once
// The calendar behind the date built-ins. A date-time is a real number of days since 1899-12-30
// 00:00 UTC (25569 is 1970-01-01 00:00:00 UTC); the calendar itself counts whole seconds since
// 1970-01-01 00:00:00 UTC and breaks them down into std::tm fields (proleptic Gregorian).
//
// Every range check is done here, before any arithmetic, so that no input (NaN, infinities, huge
// fields) overflows or reaches the C library out of range. What the calendar accepts:
//   breaking down to UTC:    -43200 .. 32535291599 (1969-12-31 12:00:00 .. 3001-01-01 20:59:59 UTC)
//   breaking down to local:  0 .. 32535244799 (the instant, in UTC)
//   composing:               year - 1900 in 69..1101 before and after excess months become years,
//                            and a result that can itself be broken down in the same zone
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "core/pass_slot.h"
#include "platform/clock.h"

constexpr double kDateTimeUnixEpoch = 25569.0;
constexpr int64_t kSecondsPerDay = 86400;

constexpr int64_t kDateUtcMinSeconds = -43200;
constexpr int64_t kDateUtcMaxSeconds = 32535291599;
constexpr int64_t kDateLocalMinSeconds = 0;
constexpr int64_t kDateLocalMaxSeconds = 32535244799;
constexpr int64_t kDateComposeMinYearOffset = 69;    // year - 1900
constexpr int64_t kDateComposeMaxYearOffset = 1101;

// What DateTime_ToSeconds answers for a date-time with no second count (NaN, infinities, beyond
// the 64-bit range); no break-down accepts it.
constexpr int64_t kDateNoSeconds = INT64_MIN;


// (t + 0.5) / 86400 + 25569: the half second makes the way back land on t again.
double DateTime_FromSeconds(int64_t seconds);
// The whole second that contains the date-time (rounded down, so that times before 1970 land in
// the right second too); kDateNoSeconds for NaN, infinities and values beyond the 64-bit range.
int64_t DateTime_ToSeconds(double dateTime);

bool Date_IsLeapYear(int64_t year);
// 28..31 for a month 1..12; 0 for any other month.
int32_t Date_DaysInMonth(int64_t year, int64_t month);
// A year from 1970 on, a month 1..12 and a day within that month.
bool Date_IsValidDate(int64_t day, int64_t month, int64_t year);
// Seconds from the start of the year to the given moment (month 1..12, day from 1); 0 for a
// negative year or a month outside 1..12.
int64_t Date_SecondsIntoYear(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second);

// Fields to compose, as std::tm counts them (year - 1900, month 0..11) but wide enough that a
// field plus a 32-bit increment cannot overflow. Fields outside their usual range are carried over
// (month 12 is January of the next year, day 32 of January is 1 February, hour -1 the previous day).
struct DateFields {
    int64_t yearSince1900 = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
};

bool Date_BreakDownUtc(int64_t seconds, std::tm& out);
// Local wall time of the instant; tm_isdst is 1 while daylight saving is in force.
bool Date_BreakDownLocal(int64_t seconds, std::tm& out);
// UTC or local by DateState_Get().useLocalTime.
bool Date_BreakDown(int64_t seconds, std::tm& out);

bool Date_ComposeUtc(const DateFields& fields, int64_t& seconds);
// The fields as a local wall time. A time that the clocks show twice (when daylight saving ends)
// is the first of the two instants; a time that they skip (when it starts) is read with the
// offset in force before the change, so it lands as far past the change as it was meant past it.
bool Date_ComposeLocal(const DateFields& fields, int64_t& seconds);
// UTC or local by DateState_Get().useLocalTime.
bool Date_Compose(const DateFields& fields, int64_t& seconds);

// Formats the break-down of the instant (by DateState_Get().useLocalTime) with a strftime format in the user's
// default locale. False, with out empty, when the instant cannot be broken down.
bool Date_FormatText(int64_t seconds, const char* format, char* out, size_t capacity);

// The current time in whole seconds since 1970 UTC, by the runner's clock (core/clock.h).
int64_t Date_NowSeconds();

// The date built-ins' mutable state.
struct DateState {
    // True (at start): break-downs and compositions use the local time zone; false: UTC.
    bool useLocalTime = true;
};
extern constinit PassSlot<DateState> DatePass;   // library/library_pass.cpp
inline DateState& DateState_Get() { return DatePass.Get(); }

// The current broken-down time (by DateState_Get().useLocalTime), read by the current_* built-in variables.
// All fields zero when the clock lies outside the calendar.
void Date_GetCurrentTm(std::tm& out);
