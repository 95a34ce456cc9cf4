// The date_* built-ins. Date-time arguments are read as reals, every other number as an int32.
// A handler given fewer arguments than it reads does nothing (result undefined).
#include "library/date_builtins.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "core/value_string.h"
#include "library/date_calendar.h"

namespace {

using Args = ScriptValue*;

constexpr size_t kDateTextCapacity = 1024;
constexpr const char* kInvalidTimeText = "invalid time";
constexpr const char* kInvalidConversionMessage =
    "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect";

bool BreakDownArgument(const ScriptValue* args, std::tm& fields)
{
    return Date_BreakDown(DateTime_ToSeconds(Arg_GetReal(args, 0)), fields);
}

// --- Current time, creation and validation ---

void CurrentDateTime(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(DateTime_FromSeconds(Date_NowSeconds()));
}

// Composes the fields in the chosen zone; a failure is the fatal conversion error, and where that
// error returns (a watch evaluated by the debugger) the value of the second before 1970.
void CreateFromFields(ScriptValue& result, const DateFields& fields)
{
    int64_t seconds = 0;
    if (!Date_Compose(fields, seconds)) {
        VM_Error("%s", kInvalidConversionMessage);
        seconds = -1;
    }
    result.SetReal(DateTime_FromSeconds(seconds));
}

void date_create_datetime(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 6)
        return;
    DateFields fields;
    fields.yearSince1900 = int64_t{Arg_GetInt32(args, 0)} - 1900;
    fields.month = int64_t{Arg_GetInt32(args, 1)} - 1;
    fields.day = Arg_GetInt32(args, 2);
    fields.hour = Arg_GetInt32(args, 3);
    fields.minute = Arg_GetInt32(args, 4);
    fields.second = Arg_GetInt32(args, 5);
    CreateFromFields(result, fields);
}

void date_create_date(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3)
        return;
    DateFields fields;
    fields.yearSince1900 = int64_t{Arg_GetInt32(args, 0)} - 1900;
    fields.month = int64_t{Arg_GetInt32(args, 1)} - 1;
    fields.day = Arg_GetInt32(args, 2);
    CreateFromFields(result, fields);
}

// A time without a date is the time of day on day 0 of the date-time scale, independent of the
// time zone, with the same half second as every composed value (so that it breaks back into the
// second it names). Composing it on a calendar date would need a date before 1970.
void date_create_time(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3)
        return;
    const int64_t seconds =
        int64_t{Arg_GetInt32(args, 0)} * 3600 + int64_t{Arg_GetInt32(args, 1)} * 60 + Arg_GetInt32(args, 2);
    result.SetReal((static_cast<double>(seconds) + 0.5) / static_cast<double>(kSecondsPerDay));
}

bool ValidTime(int32_t hour, int32_t minute, int32_t second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

void date_valid_datetime(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 6)
        return;
    const bool valid = Date_IsValidDate(Arg_GetInt32(args, 2), Arg_GetInt32(args, 1), Arg_GetInt32(args, 0)) &&
                       ValidTime(Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
    result.SetReal(valid ? 1.0 : 0.0);
}

void date_valid_date(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3)
        return;
    const bool valid = Date_IsValidDate(Arg_GetInt32(args, 2), Arg_GetInt32(args, 1), Arg_GetInt32(args, 0));
    result.SetReal(valid ? 1.0 : 0.0);
}

void date_valid_time(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3)
        return;
    result.SetReal(ValidTime(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)) ? 1.0 : 0.0);
}

// --- Arithmetic: always in UTC ---

// Adds n times `scale` to one field of d's UTC break-down and composes the result; -1 when d
// cannot be broken down, the second before 1970 when the result leaves the calendar.
template <int64_t DateFields::*Field, int64_t Scale>
void IncrementField(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2)
        return;
    std::tm broken{};
    if (!Date_BreakDownUtc(DateTime_ToSeconds(Arg_GetReal(args, 0)), broken)) {
        result.SetReal(-1.0);
        return;
    }
    DateFields fields;
    fields.yearSince1900 = broken.tm_year;
    fields.month = broken.tm_mon;
    fields.day = broken.tm_mday;
    fields.hour = broken.tm_hour;
    fields.minute = broken.tm_min;
    fields.second = broken.tm_sec;
    fields.*Field += Scale * Arg_GetInt32(args, 1);
    int64_t seconds = 0;
    if (!Date_ComposeUtc(fields, seconds))
        seconds = -1;
    result.SetReal(DateTime_FromSeconds(seconds));
}

// --- Fields ---

// One field of d's break-down; -1 when it fails.
template <int (*Read)(const std::tm&)>
void GetField(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm fields{};
    result.SetReal(BreakDownArgument(args, fields) ? Read(fields) : -1.0);
}

int YearOf(const std::tm& t) { return t.tm_year + 1900; }
int MonthOf(const std::tm& t) { return t.tm_mon + 1; }
int WeekOf(const std::tm& t) { return t.tm_yday / 7; }
int DayOf(const std::tm& t) { return t.tm_mday; }
int HourOf(const std::tm& t) { return t.tm_hour; }
int MinuteOf(const std::tm& t) { return t.tm_min; }
int SecondOf(const std::tm& t) { return t.tm_sec; }
int WeekdayOf(const std::tm& t) { return t.tm_wday; }

// The of-year fields: the seconds into the year up to the break-down (with the day moved by
// DayShift) divided by Unit; 0 when the break-down fails.
template <int64_t DayShift, int64_t Unit>
void GetOfYear(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm t{};
    if (!BreakDownArgument(args, t)) {
        result.SetReal(0.0);
        return;
    }
    const int64_t seconds =
        Date_SecondsIntoYear(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday + DayShift, t.tm_hour, t.tm_min, t.tm_sec);
    result.SetReal(static_cast<double>(seconds / Unit));
}

// --- Spans, comparisons and parts ---

// The units a span is measured in.
enum class SpanUnit { Year, Month, Week, Day, Hour, Minute, Second };

// How many of the unit a day holds.
constexpr double UnitsPerDay(SpanUnit unit)
{
    switch (unit) {
    case SpanUnit::Year:
        return 0.0027378507871321013;  // 1 / 365.25
    case SpanUnit::Month:
        return 0.03285420944558522;    // 12 / 365.25
    case SpanUnit::Week:
        return 1.0 / 7.0;
    case SpanUnit::Day:
        return 1.0;
    case SpanUnit::Hour:
        return 24.0;
    case SpanUnit::Minute:
        return 1440.0;
    case SpanUnit::Second:
        return 86400.0;
    }
    return 1.0;
}

// The distance between two date-times in the unit.
template <SpanUnit Unit>
void Span(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2)
        return;
    result.SetReal(std::fabs(Arg_GetReal(args, 1) - Arg_GetReal(args, 0)) * UnitsPerDay(Unit));
}

// 0 when equal, 1 when the first is larger, else -1 (also when either is NaN).
template <typename T>
double CompareOrder(T first, T second)
{
    if (first == second)
        return 0.0;
    return first > second ? 1.0 : -1.0;
}

double FractionOf(double dateTime)
{
    double whole = 0.0;
    return std::modf(dateTime, &whole);
}

void date_compare_datetime(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2)
        return;
    result.SetReal(CompareOrder(Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

void date_compare_date(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2)
        return;
    result.SetReal(CompareOrder(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

void date_compare_time(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2)
        return;
    result.SetReal(CompareOrder(FractionOf(Arg_GetReal(args, 0)), FractionOf(Arg_GetReal(args, 1))));
}

void date_date_of(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    result.SetReal(Arg_GetInt32(args, 0));
}

void date_time_of(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    result.SetReal(FractionOf(Arg_GetReal(args, 0)));
}

// --- Texts, calendar facts and the time zone ---

template <const char* const* Format>
void DateText(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    char text[kDateTextCapacity];
    if (!Date_FormatText(DateTime_ToSeconds(Arg_GetReal(args, 0)), *Format, text, sizeof text))
        ScriptValue_SetString(result, kInvalidTimeText);
    else
        ScriptValue_SetString(result, text);
}

constexpr const char* kDateTimeFormat = "%c";
constexpr const char* kDateFormat = "%x";
constexpr const char* kTimeFormat = "%X";

void date_days_in_month(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm t{};
    result.SetReal(BreakDownArgument(args, t) ? Date_DaysInMonth(t.tm_year + 1900, t.tm_mon + 1) : 0);
}

void date_days_in_year(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm t{};
    result.SetReal(BreakDownArgument(args, t) && Date_IsLeapYear(t.tm_year + 1900) ? 366.0 : 365.0);
}

void date_leap_year(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm t{};
    result.SetReal(BreakDownArgument(args, t) && Date_IsLeapYear(t.tm_year + 1900) ? 1.0 : 0.0);
}

void date_is_today(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    std::tm day{};
    std::tm today{};
    const bool same = BreakDownArgument(args, day) && Date_BreakDown(Date_NowSeconds(), today) &&
                      day.tm_year == today.tm_year && day.tm_mon == today.tm_mon && day.tm_yday == today.tm_yday;
    result.SetReal(same ? 1.0 : 0.0);
}

// timezone_local (0) selects local time, any other value UTC.
void date_set_timezone(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1)
        return;
    DateState_Get().useLocalTime = Arg_GetInt32(args, 0) == 0;
    result.SetReal(0.0);
}

void date_get_timezone(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(DateState_Get().useLocalTime ? 0.0 : 1.0);
}

}  // namespace

void Date_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"date_current_datetime", CurrentDateTime, 0},
        // Both give the full date-time of now, not its date or its time of day.
        {"date_current_date", CurrentDateTime, 0},
        {"date_current_time", CurrentDateTime, 0},
        {"date_create_datetime", date_create_datetime, 6},
        {"date_create_date", date_create_date, 3},
        {"date_create_time", date_create_time, 3},
        {"date_valid_datetime", date_valid_datetime, 6},
        {"date_valid_date", date_valid_date, 3},
        {"date_valid_time", date_valid_time, 3},

        {"date_inc_year", IncrementField<&DateFields::yearSince1900, 1>, 2},
        {"date_inc_month", IncrementField<&DateFields::month, 1>, 2},
        {"date_inc_week", IncrementField<&DateFields::day, 7>, 2},
        {"date_inc_day", IncrementField<&DateFields::day, 1>, 2},
        {"date_inc_hour", IncrementField<&DateFields::hour, 1>, 2},
        {"date_inc_minute", IncrementField<&DateFields::minute, 1>, 2},
        {"date_inc_second", IncrementField<&DateFields::second, 1>, 2},

        {"date_get_year", GetField<YearOf>, 1},
        {"date_get_month", GetField<MonthOf>, 1},
        {"date_get_week", GetField<WeekOf>, 1},
        {"date_get_day", GetField<DayOf>, 1},
        {"date_get_hour", GetField<HourOf>, 1},
        {"date_get_minute", GetField<MinuteOf>, 1},
        {"date_get_second", GetField<SecondOf>, 1},
        {"date_get_weekday", GetField<WeekdayOf>, 1},
        {"date_get_day_of_year", GetOfYear<1, 86400>, 1},
        {"date_get_hour_of_year", GetOfYear<0, 3600>, 1},
        {"date_get_minute_of_year", GetOfYear<0, 60>, 1},
        {"date_get_second_of_year", GetOfYear<0, 1>, 1},

        {"date_year_span", Span<SpanUnit::Year>, 2},
        {"date_month_span", Span<SpanUnit::Month>, 2},
        {"date_week_span", Span<SpanUnit::Week>, 2},
        {"date_day_span", Span<SpanUnit::Day>, 2},
        {"date_hour_span", Span<SpanUnit::Hour>, 2},
        {"date_minute_span", Span<SpanUnit::Minute>, 2},
        {"date_second_span", Span<SpanUnit::Second>, 2},
        {"date_compare_datetime", date_compare_datetime, 2},
        {"date_compare_date", date_compare_date, 2},
        {"date_compare_time", date_compare_time, 2},
        {"date_date_of", date_date_of, 1},
        {"date_time_of", date_time_of, 1},

        {"date_datetime_string", DateText<&kDateTimeFormat>, 1},
        {"date_date_string", DateText<&kDateFormat>, 1},
        {"date_time_string", DateText<&kTimeFormat>, 1},
        {"date_days_in_month", date_days_in_month, 1},
        {"date_days_in_year", date_days_in_year, 1},
        {"date_leap_year", date_leap_year, 1},
        {"date_is_today", date_is_today, 1},
        {"date_set_timezone", date_set_timezone, 1},
        {"date_get_timezone", date_get_timezone, 0},
    };
    Code_Function_RegisterRows(kRows);
}
