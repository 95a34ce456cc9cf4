/*
 * Gives scripts their Date object, built on time values: doubles counting milliseconds from the
 * start of 1970 in UTC, negative before it. The small functions at the top split a time value into
 * year, month and day, and the JS_Date_Make functions go the other way. The constructor picks the
 * clock, a parsed text, a number or separate fields by its arguments, then stores the time in
 * "[[PrimitiveValue]]", where toISOString reads it back. JS_InitDate must run before dates are
 * made if they are to get the Date prototype.
 */
#include "script/object/lib/date_builtins.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/argument_getters.h"
#include "core/clock.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/object/strings.h"

namespace {

constexpr double kMsPerDay = 86400000;
constexpr double kMsPerHour = 3600000;
constexpr double kMsPerMinute = 60000;
constexpr double kMsPerSecond = 1000;

// x modulo y with the sign of y.
double Modulo(double x, double y)
{
    // fmod keeps the sign of x, which would give negative months and hours before 1970. Modulo(-1,
    // 12) gets -1 from fmod and returns 11.
    const double r = std::fmod(x, y);
    return r != 0 && (r < 0) != (y < 0) ? r + y : r;
}

// Rounds down, not toward zero: -1 ms belongs to day -1, the last day of 1969.
double Day(double t) { return std::floor(t / kMsPerDay); }
// 2000 has 366 days because 400 divides it; 1900 has 365.
double DaysInYear(double y) { return Modulo(y, 4) == 0 && (Modulo(y, 100) != 0 || Modulo(y, 400) == 0) ? 366 : 365; }
double DayFromYear(double y)
{
    // Counts days from the start of 1970 to the start of year y: 365 a year, plus the leap days
    // passed. For 1973 that is 1095 + 1 - 0 + 0 = 1096, the extra day being that of 1972.
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}
double TimeFromYear(double y) { return kMsPerDay * DayFromYear(y); }

double YearFromTime(double t)
{
    // An estimate, then corrected to the largest year whose start is not after t.
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (TimeFromYear(y) > t) --y;
    while (TimeFromYear(y + 1) <= t) ++y;
    // For t = -1 the estimate is 1969, and neither loop moves it: 1969 starts before t and 1970
    // after.
    return y;
}

double InLeapYear(double t) { return DaysInYear(YearFromTime(t)) == 366 ? 1 : 0; }
// Counts from 0, so 1 January is day 0.
double DayWithinYear(double t) { return Day(t) - DayFromYear(YearFromTime(t)); }

// Day of the year on which each month starts, in a common year.
constexpr double kMonthStarts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Finds the first month whose end lies past the day. The leap day moves every end from February's
// on: day 59 is below 60 in a leap year and gives 1 (February), while in a common year it gives 2.
// December has no end in the table, so it is what remains.
double MonthFromTime(double t)
{
    const double d = DayWithinYear(t);
    const double leap = InLeapYear(t);
    for (int32_t m = 0; m < 11; ++m) {
        const double end = kMonthStarts[m + 1] + (m + 1 >= 2 ? leap : 0);
        if (d < end)
            return m;
    }
    return 11;
}

double DateFromTime(double t)
{
    const double d = DayWithinYear(t);
    const auto m = static_cast<int32_t>(MonthFromTime(t));
    if (m == 0)
        return d + 1;
    // The leap day is taken off only from March on. Day 59 of a leap year gives 59 + 1 - 31 = 29,
    // the 29th of February.
    return d + 1 - kMonthStarts[m] - (m >= 2 ? InLeapYear(t) : 0);
}

// UTC and the constructor's fields: year, month, then date (1) and the rest (0) by default.
double TimeFromFields(int32_t count, ScriptValue* arguments, double defaultYear)
{
    double fields[7] = {defaultYear, 0, 1, 0, 0, 0, 0};
    // Fields not given keep their defaults, and arguments after the seventh are ignored.
    for (int32_t i = 0; i < 7 && i < count; ++i) fields[i] = Arg_GetReal(arguments, i);
    // Years 0 to 99 mean the 1900s, so 99 becomes 1999. The default year of 0 passes through here
    // as well.
    if (!std::isnan(fields[0]) && fields[0] >= 0 && fields[0] <= 99)
        fields[0] += 1900;
    const double day = JS_Date_MakeDay(fields[0], fields[1], fields[2]);
    const double time = JS_Date_MakeTime(fields[3], fields[4], fields[5], fields[6]);
    if (!std::isfinite(day) || !std::isfinite(time))
        return JS_NaN();
    return JS_Date_TimeClip(day * kMsPerDay + time);
}

double CurrentTime() { return static_cast<double>(Clock().WallSeconds()) * 1000.0; }

QMObjectBase* NewDate(double time)
{
    QMObjectBase* date = JS_NewOrdinaryObject();
    // The prototype is null until JS_InitDate has stored it; a date made earlier gets no link.
    if (JSRuntime_Get().datePrototype)
        date->SetPropertyObject("[[Prototype]]", JSRuntime_Get().datePrototype, 0);
    date->SetPropertyString("[[Class]]", "Date", 0);
    date->SetPropertyBool("[[Extensible]]", true, 0);
    date->SetPropertyReal("[[PrimitiveValue]]", std::isnan(time) ? JS_NaN() : time, 0);
    return date;
}

void DateConstruct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    double time;
    if (count == 0) {
        time = CurrentTime();
    } else if (count == 1) {
        // Only a single string is parsed as a date. With two or more arguments every field is read
        // as a number.
        const char* text = arguments[0].Is(ValueKind::String) ? ScriptValue_GetText(arguments[0]) : nullptr;
        time = arguments[0].Is(ValueKind::String) ? JS_Date_Parse(text ? text : "") : Arg_GetReal(arguments, 0);
    } else {
        time = TimeFromFields(count, arguments, 0);
        // Reading a field may have raised a script error. The object is still built, with time 0,
        // while the error is on its way out.
        if (JS_Unwinding())
            time = 0;
    }
    result.SetObject(NewDate(time));
}

// Date called as a function gives the text of a new date, not the object. The text's reference
// moves into the result, so it is released only when the conversion fails.
void DateCall(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    ScriptValue date = ScriptValue::MakeUndefined();
    DateConstruct(date, self, other, count, arguments);
    ScriptValue text = ScriptValue::MakeUnset();
    if (JS_ToString(text, date) == JSResult::Done) {
        result.Release();
        result = text;
        return;
    }
    text.Release();
}

void Now(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(CurrentTime()); }

void UTC(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // Gives the bare number where the constructor would give an object; fields that make no valid
    // time give NaN.
    result.SetReal(TimeFromFields(count, arguments, 0));
}

void Parse(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // A value that is not a string is read as its text.
    ScriptValue text = ScriptValue::MakeUnset();
    if (JS_ToString(text, JSLib_Arg(count, arguments, 0)) != JSResult::Done) {
        text.Release();
        return;
    }
    const char* chars = ScriptValue_GetText(text);
    result.SetReal(JS_Date_Parse(chars ? chars : ""));
    text.Release();
}

void ToISOString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    // The time is looked up on this object itself, so an object without one of its own ends in the
    // RangeError.
    const ScriptValue* primitive = JSLib_OwnNamed(JSLib_This(self), "[[PrimitiveValue]]");
    // A missing, not-a-number or infinite time value has no calendar date.
    if (!primitive || !primitive->Is(ValueKind::Real) || !std::isfinite(primitive->real)) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    char text[1024];
    JS_Date_ISOText(primitive->real, text, sizeof text);
    JSLib_SetText(result, text);
}

// Reads exactly n digits as a number; false when any is not a digit.
bool ReadDigits(UTF8Cursor& cursor, int32_t n, double& value)
{
    double v = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = cursor.Next();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // The value is written only after all n digits were read, so a failed read leaves the caller's
    // number alone.
    value = v;
    return true;
}

}  // namespace

double JS_Date_MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return JS_NaN();
    const double y = std::floor(year);
    const double m = std::floor(month);
    // Months outside 0 to 11 carry into the year: month 14 of 2023 becomes month 2 of 2024, and
    // month -1 becomes December of the year before.
    const double ym = y + std::floor(m / 12);
    const auto mn = static_cast<int32_t>(Modulo(m, 12));
    const double start = kMonthStarts[mn] + (mn >= 2 && DaysInYear(ym) == 366 ? 1 : 0);
    // The date counts from 1, hence the - 1. It is not limited to the month: date 0 is the last
    // day of the month before.
    return std::floor((TimeFromYear(ym) + start * kMsPerDay) / kMsPerDay) + std::floor(date) - 1;
}

double JS_Date_MakeTime(double hours, double minutes, double seconds, double ms)
{
    if (!std::isfinite(hours) || !std::isfinite(minutes) || !std::isfinite(seconds) || !std::isfinite(ms))
        return JS_NaN();
    // The parts are not limited either: 90 minutes simply add 5400000 ms.
    return std::floor(hours) * kMsPerHour + std::floor(minutes) * kMsPerMinute + std::floor(seconds) * kMsPerSecond +
           std::floor(ms);
}

double JS_Date_MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time))
        return JS_NaN();
    return day * kMsPerDay + time;
}

double JS_Date_TimeClip(double time)
{
    // The limit is 100 million days either side of 1970.
    if (!std::isfinite(time) || std::fabs(time) > 8.64e15)
        return JS_NaN();
    return std::floor(time);
}

double JS_Date_Parse(const char* text)
{
    // A text that stops early keeps these defaults for the rest, so "2024-05" is read as 1 May
    // 2024. Without four leading digits there is no year, and the answer is 0.
    double fields[7] = {1970, 1, 1, 0, 0, 0, 0};
    UTF8Cursor cursor(text);
    double value = 0;
    if (!ReadDigits(cursor, 4, value))
        return 0;
    fields[0] = value;
    // Entry read - 1 of both tables belongs to field read: the separator before it and its number
    // of digits.
    static constexpr char kSeparators[] = "--T::.";
    static constexpr int32_t kWidths[] = {2, 2, 2, 2, 2, 3};
    int32_t read = 1;
    for (; read < 7; ++read) {
        if (cursor.Next() != static_cast<uint32_t>(kSeparators[read - 1]))
            break;
        if (!ReadDigits(cursor, kWidths[read - 1], value))
            break;
        fields[read] = value;
    }
    // The text counts months from 1 and MakeDay from 0.
    double t = JS_Date_MakeDate(JS_Date_MakeDay(fields[0], fields[1] - 1, fields[2]),
                                JS_Date_MakeTime(fields[3], fields[4], fields[5], fields[6]));
    if (read == 7) {
        // The offset's fields, like the others, keep what was read before the text stops fitting.
        const uint32_t sign = cursor.Next();
        double offsetHours = 0;
        double offsetMinutes = 0;
        if (sign == '+' || sign == '-') {
            if (ReadDigits(cursor, 2, offsetHours) && cursor.Next() == ':')
                ReadDigits(cursor, 2, offsetMinutes);
            // A zone with a plus sign is ahead of UTC, so its offset is subtracted: 12:00 at
            // +02:00 is 10:00 UTC. Any other character, such as Z, changes nothing.
            t -= (sign == '+' ? 1 : -1) * JS_Date_MakeTime(offsetHours, offsetMinutes, 0, 0);
        }
    }
    return t;
}

// The time must be finite, as the casts to integers need; ToISOString checks this first. Modulo
// and floor keep each part positive before 1970, so t = -1 gives 1969-12-31T23:59:59.999Z.
void JS_Date_ISOText(double t, char* out, int32_t capacity)
{
    const auto ms = static_cast<int32_t>(Modulo(t, 1000));
    const auto seconds = static_cast<int32_t>(Modulo(std::floor(t / 1000), 60));
    const auto minutes = static_cast<int32_t>(Modulo(std::floor(t / 60000), 60));
    const auto hours = static_cast<int32_t>(Modulo(std::floor(t / 3600000), 24));
    const auto day = static_cast<int32_t>(DateFromTime(t));
    const auto month = static_cast<int32_t>(MonthFromTime(t)) + 1;
    const auto year = static_cast<int32_t>(YearFromTime(t));
    std::snprintf(out, static_cast<size_t>(capacity), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hours,
                  minutes, seconds, ms);
}

void JS_InitDate()
{
    // The object prototype is read here, so it must have been set up before this step.
    QMObjectBase* prototype = JSLib_NewPrototype("Date", JSRuntime_Get().objectPrototype);
    JSRuntime_Get().datePrototype = prototype;
    static constexpr const char* kUnimplemented[] = {
        "toString",       "toDateString",      "toTimeString",       "toLocaleString",  "toLocaleDateString",
        "toLocaleTimeString", "valueOf",       "getTime",            "getFullYear",     "getUTCFullYear",
        "getMonth",       "getUTCMonth",       "getDate",            "getUTCDate",      "getDay",
        "getUTCDay",      "getHours",          "getUTCHours",        "getMinutes",      "getUTCMinutes",
        "getSeconds",     "getUTCSeconds",     "getMilliseconds",    "getUTCMilliseconds", "getTimezoneOffset",
        "setTime",        "setMilliseconds",   "setUTCMilliseconds", "setSeconds",      "setUTCSeconds",
        "setMinutes",     "setUTCMinutes",     "setHours",           "setUTCHours",     "setDate",
        "setUTCDate",     "setMonth",          "setUTCMonth",        "setFullYear",     "setUTCFullYear",
        "toUTCString",    "toJSON"};
    for (const char* name : kUnimplemented) JSLib_AddMethod(prototype, name, JS_Unimplemented, 0, 6);
    JSLib_AddMethod(prototype, "toISOString", ToISOString, 0, 6);
    // The two handlers are kept apart because Date(...) answers with text and new Date(...) with
    // an object.
    QMObjectBase* constructor = JSLib_NewConstructor(DateCall, DateConstruct, 7, prototype, 6, 0);
    JSLib_AddMethod(constructor, "now", Now, 0, 0);
    JSLib_AddMethod(constructor, "UTC", UTC, 7, 0);
    JSLib_AddMethod(constructor, "parse", Parse, 0, 0);
    JSLib_SetGlobal("Date", constructor);
}
