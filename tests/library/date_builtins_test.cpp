// The date_* built-ins as scripts call them, in UTC and in pinned local zones.
#include <clocale>
#include <cmath>
#include <limits>

#include "platform/clock.h"

#include "date_test_support.h"

namespace {

using namespace date_test;

// Calls the date functions by script name and checks their results against hand-worked values. A
// date-time here is a double that counts days, with 1 January 1970 at 25569, so many expectations
// come from a second count through DateTime_FromSeconds or from fields through Make. Two pieces of
// shared state steer the results: the zone flag, set by UseUtc, UseLocal or date_set_timezone, and
// the clock set by SetNow. A test must set both before the call that depends on them. Failures
// show up as sentinel values, and for creation also as a raised message, which the tests read
// through Raised and OnlyMessage.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kLeapDayNoon = 1456747200;  // 2016-02-29 12:00:00 UTC

class DateBuiltinsTest : public DateTest {};

TEST_F(DateBuiltinsTest, RegistersTheFamilyInOrderWithItsArgumentCounts)
{
    // The order of the rows matters as much as their content: row i is expected at the id of the
    // first row plus i, so a function moved or inserted in the middle of the family fails here.
    const std::pair<const char*, int32_t> rows[] = {
        {"date_current_datetime", 0}, {"date_current_date", 0},     {"date_current_time", 0},
        {"date_create_datetime", 6},  {"date_create_date", 3},      {"date_create_time", 3},
        {"date_valid_datetime", 6},   {"date_valid_date", 3},       {"date_valid_time", 3},
        {"date_inc_year", 2},         {"date_inc_month", 2},        {"date_inc_week", 2},
        {"date_inc_day", 2},          {"date_inc_hour", 2},         {"date_inc_minute", 2},
        {"date_inc_second", 2},       {"date_get_year", 1},         {"date_get_month", 1},
        {"date_get_week", 1},         {"date_get_day", 1},          {"date_get_hour", 1},
        {"date_get_minute", 1},       {"date_get_second", 1},       {"date_get_weekday", 1},
        {"date_get_day_of_year", 1},  {"date_get_hour_of_year", 1}, {"date_get_minute_of_year", 1},
        {"date_get_second_of_year", 1}, {"date_year_span", 2},      {"date_month_span", 2},
        {"date_week_span", 2},        {"date_day_span", 2},         {"date_hour_span", 2},
        {"date_minute_span", 2},      {"date_second_span", 2},      {"date_compare_datetime", 2},
        {"date_compare_date", 2},     {"date_compare_time", 2},     {"date_date_of", 1},
        {"date_time_of", 1},          {"date_datetime_string", 1},  {"date_date_string", 1},
        {"date_time_string", 1},      {"date_days_in_month", 1},    {"date_days_in_year", 1},
        {"date_leap_year", 1},        {"date_is_today", 1},         {"date_set_timezone", 1},
        {"date_get_timezone", 0},
    };
    ASSERT_EQ(std::size(rows), 49u);
    int32_t first = -1;
    // Only the first name is looked up. The other ids are derived from it by offset, which is what
    // ties the test to the order, so a failed lookup has to stop the test.
    ASSERT_TRUE(Code_Function_IdFromName(rows[0].first, first));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const BuiltinFunction* row = Code_Function_Row(first + static_cast<int32_t>(i));
        // Has to stop the test, because the next lines read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, rows[i].first);
        EXPECT_EQ(row->argumentCount, rows[i].second) << rows[i].first;
    }
}

TEST_F(DateBuiltinsTest, CreatesTheLeapDayAndAddsAYear)
{
    const double leapDay = Make(2016, 2, 29, 12, 0, 0);
    // 1456747200 seconds are 16860.5 days, and 25569 + 16860.5 is 42429.5. The added half second
    // puts the value in the middle of its second, so a rounding error in the fraction cannot push
    // it into the second before when it is converted back.
    EXPECT_EQ(leapDay, 42429.5 + 0.5 / 86400);
    // 29 February 2017 does not exist, so the day carries over to 1 March while the time of day
    // stays at 12:00.
    const double nextYear = R("date_inc_year", {leapDay, 1});
    EXPECT_EQ(R("date_get_year", {nextYear}), 2017);
    EXPECT_EQ(R("date_get_month", {nextYear}), 3);
    EXPECT_EQ(R("date_get_day", {nextYear}), 1);
    EXPECT_EQ(R("date_get_hour", {nextYear}), 12);
    // A date without a time is midnight, with the same half second added as for a full date-time.
    EXPECT_EQ(R("date_create_date", {2016, 2, 29}), 42429 + 0.5 / 86400);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(DateBuiltinsTest, ArithmeticCarriesOverMonthEndsAndUnits)
{
    struct Case {
        const char* name;
        double year, month, day, hour, minute, second;
        double n;
        double toYear, toMonth, toDay, toHour, toMinute, toSecond;
    };
    // The day is kept and then carried, not clamped to the month's end: 31 January plus a month is
    // 31 February, which is 3 March in 2015 with its 28 days and 2 March in 2016 with its 29.
    // Month counts fold into years in both directions, as in January 2016 plus 25 giving February
    // 2018.
    const Case cases[] = {
        {"date_inc_month", 2015, 1, 31, 0, 0, 0, 1, 2015, 3, 3, 0, 0, 0},
        {"date_inc_month", 2016, 1, 31, 0, 0, 0, 1, 2016, 3, 2, 0, 0, 0},
        {"date_inc_month", 2016, 1, 15, 0, 0, 0, -1, 2015, 12, 15, 0, 0, 0},
        {"date_inc_month", 2016, 1, 15, 0, 0, 0, 25, 2018, 2, 15, 0, 0, 0},
        {"date_inc_week", 2016, 2, 26, 8, 0, 0, 1, 2016, 3, 4, 8, 0, 0},
        {"date_inc_week", 2016, 1, 3, 8, 0, 0, -1, 2015, 12, 27, 8, 0, 0},
        {"date_inc_day", 2016, 2, 28, 8, 0, 0, 1, 2016, 2, 29, 8, 0, 0},
        {"date_inc_day", 2015, 12, 31, 8, 0, 0, 1, 2016, 1, 1, 8, 0, 0},
        {"date_inc_hour", 2015, 12, 31, 23, 0, 0, 2, 2016, 1, 1, 1, 0, 0},
        {"date_inc_minute", 2016, 3, 1, 0, 0, 0, -1, 2016, 2, 29, 23, 59, 0},
        {"date_inc_second", 2016, 3, 1, 0, 0, 0, -61, 2016, 2, 29, 23, 58, 59},
        {"date_inc_year", 2016, 5, 5, 5, 5, 5, -46, 1970, 5, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        const double from = Make(c.year, c.month, c.day, c.hour, c.minute, c.second);
        const double to = R(c.name, {from, c.n});
        // The comparison is exact, so the result must carry the half second once, just as a
        // freshly created value does. An increment that added it again to its input would fail
        // here.
        EXPECT_EQ(to, Make(c.toYear, c.toMonth, c.toDay, c.toHour, c.toMinute, c.toSecond))
            << c.name << " " << c.year << "-" << c.month << "-" << c.day << " by " << c.n;
    }
}

TEST_F(DateBuiltinsTest, ArithmeticFailuresAndExtremeIncrements)
{
    const double leapDay = Make(2016, 2, 29, 12, 0, 0);
    // This is about 25568.999994, the day number of the second before 1970, and not to be confused
    // with the plain -1 returned when the input itself cannot be read.
    const double beforeEpoch = DateTime_FromSeconds(-1);
    // A date-time that cannot be broken down gives -1.
    for (const char* name : {"date_inc_year", "date_inc_month", "date_inc_week", "date_inc_day", "date_inc_hour",
                             "date_inc_minute", "date_inc_second"}) {
        EXPECT_EQ(R(name, {-100, 1}), -1) << name;
        EXPECT_EQ(R(name, {kNaN, 1}), -1) << name;
        EXPECT_EQ(R(name, {1e300, 1}), -1) << name;
        // A result outside the calendar gives the second before 1970.
        EXPECT_EQ(R(name, {leapDay, 2147483647}), name == std::string("date_inc_second")
                                                        ? DateTime_FromSeconds(kLeapDayNoon + 2147483647)
                                                        : beforeEpoch)
            << name;
        // Going back, even the seconds leave the calendar: 1456747200 - 2147483648 is negative and
        // falls in 1948.
        EXPECT_EQ(R(name, {leapDay, -2147483648.0}), beforeEpoch) << name;
    }
    // 2016 + 985 is 3001, whose 29 February becomes 1 March: past the end of the calendar.
    EXPECT_EQ(R("date_inc_year", {leapDay, 985}), beforeEpoch);
    EXPECT_EQ(R("date_inc_year", {leapDay, 984}), Make(3000, 3, 1, 12, 0, 0));  // 3000 is no leap year
    EXPECT_TRUE(Raised().empty());
}

TEST_F(DateBuiltinsTest, ArithmeticIsInUtcEvenWithLocalTime)
{
    ZoneScope pinned(kIndia);
    // The inputs and the expected value are made in UTC before the flag changes; made after
    // UseLocal, the same fields would name other instants.
    UseUtc();
    const double lastOfJanuary = Make(2016, 1, 31, 20, 0, 0);  // 1 February 01:30 in India
    const double expected = Make(2016, 3, 2, 20, 0, 0);
    UseLocal();
    // The two readings give different answers. In UTC, 31 January becomes 31 February and so 2
    // March 20:00; in Indian time, 1 February 01:30 would become 1 March 01:30, which is 29
    // February 20:00 UTC.
    EXPECT_EQ(R("date_inc_month", {lastOfJanuary, 1}), expected);
    // Reading fields does follow the flag, unlike the increment above, so the same value shows the
    // Indian date.
    EXPECT_EQ(R("date_get_day", {lastOfJanuary}), 1);
    EXPECT_EQ(R("date_get_month", {lastOfJanuary}), 2);
}

TEST_F(DateBuiltinsTest, FieldsOfADateTime)
{
    const double d = Make(2016, 12, 31, 23, 58, 57);  // a Saturday, day 366 of a leap year
    // The week is the number of full weeks since 1 January, here 365 / 7 = 52. The day of the year
    // counts from 1, but the hour, minute and second of the year count elapsed units from 0, so
    // they build on 365 full days: 365 * 24 + 23 = 8783 hours.
    const std::pair<const char*, double> fields[] = {
        {"date_get_year", 2016},        {"date_get_month", 12},          {"date_get_week", 52},
        {"date_get_day", 31},           {"date_get_hour", 23},           {"date_get_minute", 58},
        {"date_get_second", 57},        {"date_get_weekday", 6},         {"date_get_day_of_year", 366},
        {"date_get_hour_of_year", 365 * 24 + 23}, {"date_get_minute_of_year", (365 * 24 + 23) * 60 + 58},
        {"date_get_second_of_year", ((365 * 24 + 23) * 60 + 58) * 60 + 57},
        {"date_days_in_month", 31},     {"date_days_in_year", 366},      {"date_leap_year", 1},
    };
    for (auto [name, value] : fields)
        EXPECT_EQ(R(name, {d}), value) << name;
}

TEST_F(DateBuiltinsTest, WeeksAndTheOfYearCounts)
{
    struct Case {
        double month, day, hour, second;
        const char* name;
        double value;
    };
    // These rows fix where each count starts. 7 January is six days in and still week 0, 8 January
    // is seven days in and week 1. One second past midnight on 2 January is second 86401 but
    // minute 1440, since the remainder is dropped. The weekday of 1 January 2016, a Friday, is 5.
    const Case cases[] = {
        {1, 1, 0, 0, "date_get_week", 0},          {1, 7, 23, 59, "date_get_week", 0},
        {1, 8, 0, 0, "date_get_week", 1},          {1, 1, 0, 0, "date_get_day_of_year", 1},
        {1, 1, 5, 0, "date_get_hour_of_year", 5},  {1, 2, 0, 1, "date_get_second_of_year", 86401},
        {1, 2, 0, 1, "date_get_minute_of_year", 1440}, {2, 1, 0, 0, "date_get_day_of_year", 32},
        {1, 1, 0, 0, "date_get_weekday", 5},       {2, 1, 0, 0, "date_days_in_month", 29},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R(c.name, {Make(2016, c.month, c.day, c.hour, 0, c.second)}), c.value)
            << c.name << " of 2016-" << c.month << "-" << c.day;
    EXPECT_EQ(R("date_days_in_month", {Make(2015, 2, 10)}), 28);
    EXPECT_EQ(R("date_days_in_year", {Make(2015, 2, 10)}), 365);
    // 2100 divides by 100 but not by 400, so it is a common year.
    EXPECT_EQ(R("date_leap_year", {Make(2100, 2, 10)}), 0);
}

TEST_F(DateBuiltinsTest, DateTimesOutsideTheCalendarGiveTheDocumentedDefaults)
{
    // The defaults are not uniform: the plain fields and the week give -1, the counts into the
    // year give 0, and the length of the year gives 365, as for a common year. Scripts can see
    // these values, so each is pinned separately.
    const std::pair<const char*, double> defaults[] = {
        {"date_get_year", -1},         {"date_get_month", -1},        {"date_get_week", -1},
        {"date_get_day", -1},          {"date_get_hour", -1},         {"date_get_minute", -1},
        {"date_get_second", -1},       {"date_get_weekday", -1},      {"date_get_day_of_year", 0},
        {"date_get_hour_of_year", 0},  {"date_get_minute_of_year", 0}, {"date_get_second_of_year", 0},
        {"date_days_in_month", 0},     {"date_days_in_year", 365},    {"date_leap_year", 0},
        {"date_is_today", 0},
    };
    // The clock is set inside the calendar so that a 0 from date_is_today can only come from its
    // argument.
    SetNow(kLeapDayNoon);
    // The values fail at different stages. -100 lies before the calendar; 1e9 days still has a
    // 64-bit second count but is far beyond the last year; NaN, infinity and 1e300 have no second
    // count at all.
    for (double d : {-100.0, kNaN, std::numeric_limits<double>::infinity(), 1e300, 1e9}) {
        for (auto [name, value] : defaults)
            EXPECT_EQ(R(name, {d}), value) << name << " of " << d;
        for (const char* name : {"date_datetime_string", "date_date_string", "date_time_string"})
            EXPECT_EQ(S(name, {d}), "invalid time") << name << " of " << d;
    }
}

TEST_F(DateBuiltinsTest, ValidationOfDatesAndTimes)
{
    struct Case {
        const char* name;
        // A vector, since the functions take three or six arguments.
        std::vector<double> args;
        double valid;
    };
    // Validation refuses what creation would carry over: 31 April and second 60 are invalid here.
    // Fractions are dropped before the check, so day 30.9 of April counts as 30 and passes.
    const Case cases[] = {
        {"date_valid_date", {1969, 12, 31}, 0},    {"date_valid_date", {2015, 2, 29}, 0},
        {"date_valid_date", {2016, 2, 29}, 1},     {"date_valid_date", {1970, 1, 1}, 1},
        {"date_valid_date", {-2016, 2, 1}, 0},     {"date_valid_date", {2016, 13, 1}, 0},
        {"date_valid_date", {2016, 4, 31}, 0},     {"date_valid_date", {2016, 4, 30.9}, 1},
        {"date_valid_time", {-1, 0, 0}, 0},        {"date_valid_time", {23, 59, 59}, 1},
        {"date_valid_time", {24, 0, 0}, 0},        {"date_valid_time", {0, 60, 0}, 0},
        {"date_valid_time", {0, 0, 60}, 0},        {"date_valid_time", {0, 0, -1}, 0},
        {"date_valid_datetime", {2016, 2, 29, 23, 59, 59}, 1},
        {"date_valid_datetime", {2016, 2, 30, 23, 59, 59}, 0},
        {"date_valid_datetime", {2016, 2, 29, 23, 59, 60}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> values;
        for (double a : c.args)
            values.push_back(Real(a));
        Held result(Call(c.name, values));
        // Printing the first three arguments is within bounds because no row has fewer than three.
        EXPECT_EQ(result->real, c.valid) << c.name << " " << c.args[0] << " " << c.args[1] << " " << c.args[2];
    }
}

TEST_F(DateBuiltinsTest, CreationOutsideTheCalendarIsAFatalError)
{
    const std::string message = "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect";
    // Creation raises the error and still returns a value. In UTC the calendar starts at noon of
    // 31 December 1969, so midnight of that day is twelve hours too early.
    EXPECT_EQ(Make(1969, 12, 31, 0, 0, 0), DateTime_FromSeconds(-1));
    EXPECT_EQ(OnlyMessage(), message);
    BeginAnotherPass();   // each error ends the game
    // OnlyMessage has to see the next error alone, so the list is emptied between the cases.
    value_test::RaisedMessages().clear();
    EXPECT_EQ(R("date_create_date", {3002, 1, 1}), DateTime_FromSeconds(-1));
    EXPECT_EQ(OnlyMessage(), message);
    BeginAnotherPass();
    value_test::RaisedMessages().clear();
    // The lowest int32 year, and below it the highest int32 in the other fields, are refused like
    // any other date outside the calendar; the arithmetic on them must not wrap round into a valid
    // one.
    EXPECT_EQ(R("date_create_date", {-2147483648.0, 1, 1}), DateTime_FromSeconds(-1));
    EXPECT_EQ(Make(2016, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647), DateTime_FromSeconds(-1));
    // Two creations were made since the list was cleared, and each one must have raised its own
    // message.
    EXPECT_EQ(Raised().size(), 2u);
    value_test::RaisedMessages().clear();
    // Out-of-range fields inside the calendar are carried over, not refused.
    EXPECT_EQ(Make(2015, 13, 1), Make(2016, 1, 1));
    EXPECT_EQ(Make(2015, 1, 32), Make(2015, 2, 1));
    // Day 0 is the day before the first, so 0 March 2016 is 29 February. The negative second in
    // the next case borrows all the way up into the previous year.
    EXPECT_EQ(Make(2016, 3, 0), Make(2016, 2, 29));
    EXPECT_EQ(Make(2016, 1, 1, 0, 0, -1), Make(2015, 12, 31, 23, 59, 59));
    EXPECT_TRUE(Raised().empty());
}

TEST_F(DateBuiltinsTest, ATimeWithoutADateIsATimeOfDayOnDayZero)
{
    const double noon = R("date_create_time", {12, 0, 0});
    // 12 * 3600 is 43200 seconds, plus the half second, as a fraction of a day. The whole part is
    // 0, a day long before 1970, yet no error is raised: a time alone does not go through the
    // calendar's range check.
    EXPECT_EQ(noon, 43200.5 / 86400);
    EXPECT_EQ(R("date_time_of", {noon}), noon);
    EXPECT_EQ(R("date_date_of", {noon}), 0);
    // One second of difference is enough for the comparison to see.
    EXPECT_EQ(R("date_compare_time", {noon, R("date_create_time", {11, 59, 59})}), 1);
    // Hour 25 is neither refused nor wrapped to one o'clock. The result is about 1.04, so it runs
    // into day 1.
    EXPECT_EQ(R("date_create_time", {25, 0, 0}), (25 * 3600 + 0.5) / 86400);
    // The time zone does not move it.
    {
        ZoneScope pinned(kIndia);
        UseLocal();
        EXPECT_EQ(R("date_create_time", {12, 0, 0}), noon);
    }
    EXPECT_TRUE(Raised().empty());
}

TEST_F(DateBuiltinsTest, SpansComparisonsAndParts)
{
    struct Case {
        const char* name;
        double a, b, value;
    };
    // Spans are absolute, so swapping the arguments changes nothing: 0.75 day is 18 hours, 1080
    // minutes or 64800 seconds. Years and months use fixed average lengths, so 365.25 days come to
    // 1 year or 12 months wherever they lie. Comparing dates looks at the whole days only,
    // comparing times at the fractions only. A NaN on either side makes date_compare_datetime give
    // -1, even against another NaN.
    const Case cases[] = {
        {"date_day_span", 42000.25, 42001, 0.75},
        {"date_day_span", 42001, 42000.25, 0.75},
        {"date_hour_span", 42000.25, 42001, 18},
        {"date_minute_span", 42000.25, 42001, 1080},
        {"date_second_span", 42000.25, 42001, 64800},
        {"date_week_span", 42000, 42014, 2},
        {"date_year_span", 42000, 42365.25, 365.25 * 0.0027378507871321013},
        {"date_month_span", 42000, 42365.25, 365.25 * 0.03285420944558522},
        {"date_compare_date", 42000.9, 42000.1, 0},
        {"date_compare_date", 42001.1, 42000.9, 1},
        {"date_compare_date", 41999.9, 42000.1, -1},
        {"date_compare_time", 42000.9, 42000.1, 1},
        {"date_compare_time", 41000.1, 42000.1, 0},
        {"date_compare_time", 42000.1, 42000.9, -1},
        {"date_compare_datetime", 42000.9, 42000.1, 1},
        {"date_compare_datetime", 42000.1, 42000.1, 0},
        {"date_compare_datetime", 42000.1, 42000.9, -1},
        {"date_compare_datetime", kNaN, 1, -1},
        {"date_compare_datetime", 1, kNaN, -1},
        {"date_compare_datetime", kNaN, kNaN, -1},
    };
    // The span factors are rounded constants, so the results are compared within a few units in
    // the last place, not exactly.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(R(c.name, {c.a, c.b}), c.value) << c.name << " " << c.a << " " << c.b;
    EXPECT_EQ(R("date_date_of", {42000.9}), 42000);
    // The date part is cut towards zero; rounding down would give -42001.
    EXPECT_EQ(R("date_date_of", {-42000.9}), -42000);
    EXPECT_EQ(R("date_date_of", {kNaN}), 0);
    EXPECT_DOUBLE_EQ(R("date_time_of", {42000.25}), 0.25);
    // The time part keeps the sign of the value, so date part and time part still add up to the
    // original: -2 + -0.25.
    EXPECT_DOUBLE_EQ(R("date_time_of", {-2.25}), -0.25);
}

TEST_F(DateBuiltinsTest, TimeZoneSwitch)
{
    // The call returns 0 whatever it sets; the new state has to be read back through
    // date_get_timezone. Here 1 means UTC and 0 local time.
    EXPECT_EQ(R("date_set_timezone", {1}), 0);
    EXPECT_EQ(R("date_get_timezone", {}), 1);
    EXPECT_FALSE(DateState_Get().useLocalTime);
    EXPECT_EQ(R("date_set_timezone", {0}), 0);
    EXPECT_EQ(R("date_get_timezone", {}), 0);
    EXPECT_TRUE(DateState_Get().useLocalTime);
    // A number other than 0 selects UTC and reads back as 1, not as the number passed in. The same
    // holds for -1 below.
    R("date_set_timezone", {7});
    EXPECT_EQ(R("date_get_timezone", {}), 1);
    R("date_set_timezone", {0.7});  // read as an int32: 0
    EXPECT_EQ(R("date_get_timezone", {}), 0);
    R("date_set_timezone", {-1});
    EXPECT_EQ(R("date_get_timezone", {}), 1);
    // In UTC, a value made at 10:00 reads 10:00.
    EXPECT_EQ(R("date_get_hour", {Make(2016, 6, 1, 10, 0, 0)}), 10);
}

TEST_F(DateBuiltinsTest, LocalTimeCreatesAndReadsWallClockFields)
{
    ZoneScope pinned(kCentralEurope);
    UseLocal();
    const double winter = Make(2016, 2, 29, 12, 0, 0);
    const double summer = Make(2016, 7, 1, 12, 0, 0);
    // Noon on the wall is 11:00 UTC in winter and 10:00 UTC in summer, so the offset comes from
    // the date being created, not from the current season.
    EXPECT_EQ(winter, DateTime_FromSeconds(kLeapDayNoon - 3600));
    EXPECT_EQ(summer, DateTime_FromSeconds(1467374400 - 7200));
    EXPECT_EQ(R("date_get_hour", {winter}), 12);
    EXPECT_EQ(R("date_get_hour", {summer}), 12);
    // The same values read in UTC.
    R("date_set_timezone", {1});
    // The stored value does not change with the flag; only its reading does.
    EXPECT_EQ(R("date_get_hour", {winter}), 11);
    EXPECT_EQ(R("date_get_hour", {summer}), 10);
    R("date_set_timezone", {0});
    // Local midnight of 1 January 1971 is still 1970 in UTC.
    const double newYear = Make(1971, 1, 1, 0, 30, 0);
    // 00:30 local time is 23:30 UTC on 31 December 1970, so year, day of the year and weekday all
    // differ between the two readings.
    EXPECT_EQ(R("date_get_year", {newYear}), 1971);
    EXPECT_EQ(R("date_get_day_of_year", {newYear}), 1);
    EXPECT_EQ(R("date_get_weekday", {newYear}), 5);
    R("date_set_timezone", {1});
    EXPECT_EQ(R("date_get_year", {newYear}), 1970);
    EXPECT_EQ(R("date_get_day_of_year", {newYear}), 365);
    EXPECT_EQ(R("date_get_weekday", {newYear}), 4);
    // Before 1970 in UTC there is no local time at all.
    R("date_set_timezone", {0});
    // The same instant can be read in UTC, where the calendar reaches back to noon of 31 December
    // 1969. In local time it starts at second 0.
    EXPECT_EQ(R("date_get_year", {DateTime_FromSeconds(-1)}), -1);
    EXPECT_EQ(S("date_datetime_string", {DateTime_FromSeconds(-1)}), "invalid time");
    // Local midnight is 23:00 UTC on the day before, 3600 seconds too early, so this creation
    // fails although the date itself reads 1970.
    EXPECT_EQ(Make(1970, 1, 1, 0, 0, 0), DateTime_FromSeconds(-1));
    // The one message comes from the creation. The failed readings above it raise nothing.
    EXPECT_EQ(Raised().size(), 1u);
}

TEST_F(DateBuiltinsTest, TextsUseTheUsersLocaleAndTheZoneFlag)
{
    ZoneScope pinned(kCentralEurope);
    // LC_ALL takes precedence over the other locale variables, so the expected texts do not depend
    // on the machine's settings.
    EnvScope locale("LC_ALL", "C");
    const double leapDay = DateTime_FromSeconds(kLeapDayNoon);
    EXPECT_EQ(S("date_datetime_string", {leapDay}), "Mon Feb 29 12:00:00 2016");
    // The "C" locale writes month, day and a two-digit year.
    EXPECT_EQ(S("date_date_string", {leapDay}), "02/29/16");
    EXPECT_EQ(S("date_time_string", {leapDay}), "12:00:00");
    UseLocal();
    EXPECT_EQ(S("date_datetime_string", {leapDay}), "Mon Feb 29 13:00:00 2016");
    // 12:00 UTC on 1 July 2016, two hours ahead in summer time, where the February value moved by
    // one.
    EXPECT_EQ(S("date_time_string", {DateTime_FromSeconds(1467374400)}), "14:00:00");
    // A locale the system does not have is read as "C"; the process's own locale is untouched.
    EnvScope missing("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(S("date_datetime_string", {leapDay}), "Mon Feb 29 13:00:00 2016");
    // With a null argument setlocale only reports the current locale, so this check changes
    // nothing itself.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST_F(DateBuiltinsTest, CurrentTimeAndToday)
{
    SetNow(kLeapDayNoon);
    const double now = DateTime_FromSeconds(kLeapDayNoon);
    // All three give the full date and time: date_current_date keeps the time of day and
    // date_current_time keeps the day.
    for (const char* name : {"date_current_datetime", "date_current_date", "date_current_time"})
        EXPECT_EQ(R(name, {}), now) << name;

    ZoneScope pinned(kCentralEurope);
    SetNow(kLeapDayNoon + 11 * 3600 + 1800);  // 23:30 UTC, 00:30 on 1 March in Central Europe
    const double lateEvening = DateTime_FromSeconds(kLeapDayNoon + 10 * 3600 + 3000);  // 22:50 UTC, 23:50 CET
    UseUtc();
    // Both instants fall on 29 February in UTC, 40 minutes apart.
    EXPECT_EQ(R("date_is_today", {lateEvening}), 1);
    EXPECT_EQ(R("date_is_today", {R("date_inc_day", {lateEvening, 1})}), 0);
    // One year back from 29 February 2016 is 1 March 2015. Both are day 60 of their year, so a
    // comparison of the day of the year alone would wrongly call it today.
    EXPECT_EQ(R("date_is_today", {R("date_inc_year", {lateEvening, -1})}), 0);
    UseLocal();
    // In local time the clock already shows 1 March while the value is still at 23:50 on 29
    // February. An hour later it is 00:50 on 1 March and counts as today.
    EXPECT_EQ(R("date_is_today", {lateEvening}), 0);
    EXPECT_EQ(R("date_is_today", {R("date_inc_hour", {lateEvening, 1})}), 1);
    // A clock outside the calendar has no today.
    SetNow(-1);
    // The flag is still on local time here, and that matters: second -1 can be broken down in UTC
    // but not in local time.
    EXPECT_EQ(R("date_is_today", {lateEvening}), 0);
}

TEST_F(DateBuiltinsTest, TheSystemClockIsTheDefault)
{
    // No SetNow here, so the function reads the real clock. It is bracketed by two readings, since
    // a second may pass between the calls.
    const int64_t before = Platform_WallClockSeconds();
    const double now = R("date_current_datetime", {});
    const int64_t after = Platform_WallClockSeconds();
    EXPECT_GE(DateTime_ToSeconds(now), before);
    EXPECT_LE(DateTime_ToSeconds(now), after);
}

TEST_F(DateBuiltinsTest, TooFewArgumentsLeaveTheResultUndefined)
{
    const std::pair<const char*, size_t> needs[] = {
        {"date_create_datetime", 6}, {"date_create_date", 3},   {"date_create_time", 3},
        {"date_valid_datetime", 6},  {"date_valid_date", 3},    {"date_valid_time", 3},
        {"date_inc_month", 2},       {"date_get_year", 1},      {"date_get_day_of_year", 1},
        {"date_day_span", 2},        {"date_compare_time", 2},  {"date_date_of", 1},
        {"date_time_of", 1},         {"date_datetime_string", 1}, {"date_days_in_month", 1},
        {"date_is_today", 1},        {"date_set_timezone", 1},
    };
    for (auto [name, count] : needs) {
        // One argument short of the need. For functions that take a single argument this is an
        // empty list.
        Held result(Call(name, std::vector<ScriptValue>(count - 1, Real(2016))));
        EXPECT_TRUE(result->Is(ValueKind::Undefined)) << name;
    }
    // date_set_timezone was called without its argument too and must not have touched the flag.
    EXPECT_TRUE(DateState_Get().useLocalTime == false);
    EXPECT_TRUE(Raised().empty());
}

}  // namespace
