// The calendar under the date built-ins, checked against the C library's own conversions where
// both are defined, and at the edges of what the calendar accepts.
#include <cmath>
#include <limits>

#include "date_test_support.h"

namespace {

using namespace date_test;

// A fixed pseudo-random walk, so that every run checks the same instants.
class Lcg {
public:
    uint64_t Next()
    {
        // The state is unsigned, so the multiplication and the addition wrap modulo 2^64 by
        // definition and give the same sequence on any platform.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, and Between takes a
        // remainder, which depends on them, so they are shifted out.
        return state_ >> 17;
    }
    // Both ends are included, and high must not be below low. Between(-40, 40) takes a remainder
    // from 0 to 80 and adds it to -40.
    int64_t Between(int64_t low, int64_t high)
    {
        return low + static_cast<int64_t>(Next() % static_cast<uint64_t>(high - low + 1));
    }

private:
    // Each new object starts from this seed, so a test that creates its own Lcg does not depend on
    // which tests ran before it.
    uint64_t state_ = 12345;
};

// Compares field by field without stopping, so a single bad instant reports everything that
// differs; the second count is printed to identify it.
void ExpectSameFields(const std::tm& expected, const std::tm& actual, int64_t seconds)
{
    EXPECT_EQ(expected.tm_year, actual.tm_year) << seconds;
    EXPECT_EQ(expected.tm_mon, actual.tm_mon) << seconds;
    EXPECT_EQ(expected.tm_mday, actual.tm_mday) << seconds;
    EXPECT_EQ(expected.tm_hour, actual.tm_hour) << seconds;
    EXPECT_EQ(expected.tm_min, actual.tm_min) << seconds;
    EXPECT_EQ(expected.tm_sec, actual.tm_sec) << seconds;
    EXPECT_EQ(expected.tm_wday, actual.tm_wday) << seconds;
    EXPECT_EQ(expected.tm_yday, actual.tm_yday) << seconds;
    // The C library promises only the sign of this field: positive means daylight saving time is
    // in effect. So the signs are compared, not the values.
    EXPECT_EQ(expected.tm_isdst > 0, actual.tm_isdst > 0) << seconds;
}

std::vector<int64_t> InstantsToCheck()
{
    // The chosen instants sit where mistakes are likely: the ends of both domains, both sides of
    // 1970, the leap day of 2000, and the last day of February 2100, which is followed directly by
    // 1 March.
    std::vector<int64_t> instants = {kDateUtcMinSeconds, -1, 0, 951782400 /* 2000-02-29 */,
                                     4107542400 /* 2100-03-01 */, 4107456000 /* 2100-02-28 */,
                                     1456747200, 1459040400 /* CET spring change */,
                                     1477789200 /* CET autumn change */, kDateLocalMaxSeconds, kDateUtcMaxSeconds};
    Lcg random;
    // The random instants cover the whole UTC domain, so callers that work in local time have to
    // skip those outside theirs.
    for (int i = 0; i < 3000; ++i)
        instants.push_back(random.Between(kDateUtcMinSeconds, kDateUtcMaxSeconds));
    return instants;
}

class DateCalendarTest : public DateTest {};

TEST_F(DateCalendarTest, UtcBreakDownAgreesWithTheCLibraryAcrossTheCalendar)
{
    for (int64_t t : InstantsToCheck()) {
        const time_t instant = t;
        std::tm expected{};
        ASSERT_NE(gmtime_r(&instant, &expected), nullptr);
        std::tm actual{};
        // A refusal stops the test, since the fields would mean nothing afterwards.
        ASSERT_TRUE(Date_BreakDownUtc(t, actual)) << t;
        ExpectSameFields(expected, actual, t);
    }
}

TEST_F(DateCalendarTest, LocalBreakDownAgreesWithTheCLibraryInSeveralZones)
{
    for (const char* zone : {kCentralEurope, kUsEastern, kIndia}) {
        // Pinned before any conversion, because localtime_r and the code under test must both see
        // this zone.
        ZoneScope pinned(zone);
        for (int64_t t : InstantsToCheck()) {
            // The local domain is narrower than the UTC one the instants are drawn from, and the
            // break-down refuses the rest.
            if (t < kDateLocalMinSeconds || t > kDateLocalMaxSeconds)
                continue;
            const time_t instant = t;
            std::tm expected{};
            ASSERT_NE(localtime_r(&instant, &expected), nullptr);
            std::tm actual{};
            ASSERT_TRUE(Date_BreakDownLocal(t, actual)) << zone << " " << t;
            ExpectSameFields(expected, actual, t);
        }
    }
}

TEST_F(DateCalendarTest, BreakDownsRefuseInstantsOutsideTheirDomain)
{
    ZoneScope pinned(kCentralEurope);
    std::tm t{};
    struct Case {
        int64_t seconds;
        bool utc;
        bool local;
    };
    // The local domain lies inside the UTC one at both ends: it starts at 0 instead of noon on 31
    // December 1969, and it ends earlier on 1 January 3001. Each limit is tested together with its
    // neighbour one second outside.
    const Case cases[] = {
        {kDateUtcMinSeconds - 1, false, false}, {kDateUtcMinSeconds, true, false}, {-1, true, false},
        {0, true, true}, {kDateLocalMaxSeconds, true, true}, {kDateLocalMaxSeconds + 1, true, false},
        {kDateUtcMaxSeconds, true, false}, {kDateUtcMaxSeconds + 1, false, false},
        {kDateNoSeconds, false, false}, {std::numeric_limits<int64_t>::max(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Date_BreakDownUtc(c.seconds, t), c.utc) << c.seconds;
        EXPECT_EQ(Date_BreakDownLocal(c.seconds, t), c.local) << c.seconds;
    }
    // The ends of the domain are the dates the calendar promises.
    ASSERT_TRUE(Date_BreakDownUtc(kDateUtcMaxSeconds, t));
    // Years count from 1900, so 1101 is 3001 and 69 is 1969.
    EXPECT_EQ(t.tm_year, 1101);
    EXPECT_EQ(t.tm_hour, 20);
    ASSERT_TRUE(Date_BreakDownUtc(kDateUtcMinSeconds, t));
    EXPECT_EQ(t.tm_year, 69);
    EXPECT_EQ(t.tm_hour, 12);
}

TEST_F(DateCalendarTest, SecondsSurviveTheTripThroughADateTimeOnBothSidesOf1970)
{
    for (int64_t t : {kDateUtcMinSeconds, int64_t{-43199}, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{1456747200},
                      kDateUtcMaxSeconds})
        EXPECT_EQ(DateTime_ToSeconds(DateTime_FromSeconds(t)), t) << t;
    // The exact value, half second included. The round trips above would also pass if both
    // directions shared the same error.
    EXPECT_EQ(DateTime_FromSeconds(1456747200), 42429.5 + 0.5 / 86400);
    // A moment just before midnight of 1969-12-31 belongs to 1969, not to 1970.
    EXPECT_EQ(DateTime_ToSeconds(25568.99999), -1);
    // Near the epoch the date-time is read like any other.
    EXPECT_EQ(DateTime_ToSeconds(25569.00005), 4);
}

TEST_F(DateCalendarTest, DateTimesWithoutASecondCountAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1.1e14 days are about 9.5e18 seconds, just beyond the largest int64 of about 9.22e18. 1e14
    // days are 8.64e18 seconds and still fit, which the checks below rely on.
    for (double d : {nan, inf, -inf, 1e300, -1e300, 1.1e14, -1.1e14})
        EXPECT_EQ(DateTime_ToSeconds(d), kDateNoSeconds) << d;
    // The largest date-times that still have a 64-bit second count keep it.
    EXPECT_GT(DateTime_ToSeconds(1e14), 0);
    EXPECT_LT(DateTime_ToSeconds(-1e14), 0);
}

TEST_F(DateCalendarTest, UtcCompositionCarriesFieldsOverAsTheCLibraryDoes)
{
    // Fields well outside their usual ranges, checked against timegm where the result is inside
    // the calendar.
    Lcg random;
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        DateFields f;
        // Years are drawn from the whole accepted range, so near its ends the other fields can
        // push the result out and exercise the refusals too.
        f.yearSince1900 = random.Between(69, 1101);
        f.month = random.Between(-40, 40);
        f.day = random.Between(-400, 400);
        f.hour = random.Between(-100, 100);
        f.minute = random.Between(-3000, 3000);
        f.second = random.Between(-100000, 100000);
        std::tm in{};
        in.tm_year = static_cast<int>(f.yearSince1900);
        in.tm_mon = static_cast<int>(f.month);
        in.tm_mday = static_cast<int>(f.day);
        in.tm_hour = static_cast<int>(f.hour);
        in.tm_min = static_cast<int>(f.minute);
        in.tm_sec = static_cast<int>(f.second);
        const int64_t expected = timegm(&in);
        // Rounds down for negative months, where plain division would round towards zero: -1 and
        // -12 give one year back, -13 gives two. It reads the fields from f because timegm
        // rewrites its argument in normal form.
        const int64_t foldedYear = f.yearSince1900 + (f.month >= 0 ? f.month / 12 : -((11 - f.month) / 12));
        // The resulting instant alone does not decide. The year after folding the months must be
        // in range as well, even if the days would lead back into the calendar.
        const bool inside = expected >= kDateUtcMinSeconds && expected <= kDateUtcMaxSeconds && foldedYear >= 69 &&
                            foldedYear <= 1101;
        int64_t seconds = 0;
        ASSERT_EQ(Date_ComposeUtc(f, seconds), inside) << i;
        if (inside) {
            EXPECT_EQ(seconds, expected) << i;
            ++checked;
        }
    }
    // Keeps the test from passing emptily: if most of the draws fell outside, hardly any second
    // counts would have been compared.
    EXPECT_GT(checked, 2500);
}

TEST_F(DateCalendarTest, UtcCompositionLimits)
{
    struct Case {
        DateFields fields;
        bool composes;
        int64_t seconds;
    };
    // Fields run from the year since 1900 to the second, with months from 0 and days from 1. The
    // year is checked before and after the months are folded in, which is why 1102 with month -12
    // fails although it folds to 3001. The huge values at the end would overflow 64-bit arithmetic
    // or run close to it if they were not refused early.
    const Case cases[] = {
        {{116, 1, 29, 12, 0, 0}, true, 1456747200},              // 2016-02-29 12:00
        {{115, 12, 1, 0, 0, 0}, true, 1451606400},               // month 12 is January 2016
        {{115, 0, 32, 0, 0, 0}, true, 1422748800},               // 32 January is 1 February 2015
        {{69, 11, 31, 12, 0, 0}, true, kDateUtcMinSeconds},      // 1969-12-31 12:00
        {{69, 11, 31, 11, 59, 59}, false, 0},                    // a second earlier
        {{1101, 0, 1, 20, 59, 59}, true, kDateUtcMaxSeconds},    // 3001-01-01 20:59:59
        {{1101, 0, 1, 21, 0, 0}, false, 0},
        {{68, 24, 1, 0, 0, 0}, false, 0},                        // year 1968 before folding
        {{1102, -12, 1, 0, 0, 0}, false, 0},                     // year 3002 before folding
        {{1101, 12, 1, 0, 0, 0}, false, 0},                      // year 3002 after folding
        {{70, -13, 1, 0, 0, 0}, false, 0},                       // year 1968 after folding
        {{1101, 12, -400, 0, 0, 0}, false, 0},                   // 3002 after folding, though the days lead back
        {{70, -13, 400, 0, 0, 0}, false, 0},                     // 1968 after folding, though the days lead on
        {{1100, 12, -400, 0, 0, 0}, true, 32500569600},           // the same from 3001: 2999-11-26
        {{70, 0, 2147483647, 0, 0, 0}, false, 0},                // far beyond the calendar
        {{70, 0, 1, 0, 0, -2147483647 - 1}, false, 0},
        {{70, 0, 1, int64_t{1} << 50, 0, 0}, false, 0},          // beyond what any field may hold
        {{70, int64_t{1} << 50, 1, 0, 0, 0}, false, 0},
        {{70, 0, 1, 0, 0, -(int64_t{1} << 50)}, false, 0},
        {{70, 0, 1, 0, 0, std::numeric_limits<int64_t>::max()}, false, 0},
        {{70, 0, std::numeric_limits<int64_t>::min(), 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so that a write by a failed composition can be noticed.
        int64_t seconds = -7;
        EXPECT_EQ(Date_ComposeUtc(c.fields, seconds), c.composes) << c.fields.yearSince1900 << "/" << c.fields.month;
        if (c.composes)
            EXPECT_EQ(seconds, c.seconds);
        else
            EXPECT_EQ(seconds, -7) << "a failed composition writes nothing";
    }
}

TEST_F(DateCalendarTest, LocalCompositionAgreesWithTheCLibraryOutsideClockChanges)
{
    Lcg random;
    for (const char* zone : {kCentralEurope, kUsEastern, kIndia}) {
        ZoneScope pinned(zone);
        for (int i = 0; i < 1500; ++i) {
            DateFields f;
            // The years stay clear of both ends of the local domain, so an offset of some hours
            // cannot carry an instant across them.
            f.yearSince1900 = random.Between(71, 1100);
            f.month = random.Between(0, 11);
            // Day 28 exists in every month, so nothing carries over here; carrying is tested in
            // UTC.
            f.day = random.Between(1, 28);
            // Clock changes happen between 01:00 and 03:00 local time in these zones.
            f.hour = random.Between(4, 23);
            f.minute = random.Between(0, 59);
            f.second = random.Between(0, 59);
            std::tm in{};
            in.tm_year = static_cast<int>(f.yearSince1900);
            in.tm_mon = static_cast<int>(f.month);
            in.tm_mday = static_cast<int>(f.day);
            in.tm_hour = static_cast<int>(f.hour);
            in.tm_min = static_cast<int>(f.minute);
            in.tm_sec = static_cast<int>(f.second);
            // Makes mktime work out daylight saving from the date and the zone. With 0 it would
            // take the fields as winter time, and summer instants would come out an hour apart.
            in.tm_isdst = -1;
            const int64_t expected = mktime(&in);
            int64_t seconds = 0;
            const bool composes = Date_ComposeLocal(f, seconds);
            EXPECT_EQ(composes, expected <= kDateLocalMaxSeconds) << zone << " " << i;
            if (composes) {
                EXPECT_EQ(seconds, expected) << zone << " " << i;
            }
        }
    }
}

TEST_F(DateCalendarTest, LocalCompositionAtClockChanges)
{
    ZoneScope pinned(kCentralEurope);
    int64_t seconds = 0;
    // 2016-03-27 02:30 does not exist in Central Europe: it lands at 03:30 summer time (01:30 UTC).
    ASSERT_TRUE(Date_ComposeLocal({116, 2, 27, 2, 30, 0}, seconds));
    // The missing time is read with the winter offset of one hour: 02:30 - 1 h is 01:30 UTC, half
    // an hour after the change.
    EXPECT_EQ(seconds, 1459042200);
    std::tm shown{};
    ASSERT_TRUE(Date_BreakDownLocal(seconds, shown));
    EXPECT_EQ(shown.tm_hour, 3);
    // Reading it back shows summer time, so the hour returned is not the hour that went in.
    EXPECT_EQ(shown.tm_isdst, 1);
    // 2016-10-30 02:30 happens twice: the first time, in summer time (00:30 UTC).
    ASSERT_TRUE(Date_ComposeLocal({116, 9, 30, 2, 30, 0}, seconds));
    // The second 02:30 would be an hour later, at 1477791000. The clocks go back at 1477789200, so
    // this result lies half an hour before the change.
    EXPECT_EQ(seconds, 1477787400);
    // Daylight saving decided by the date: winter +1, summer +2.
    ASSERT_TRUE(Date_ComposeLocal({116, 1, 29, 12, 0, 0}, seconds));
    EXPECT_EQ(seconds, 1456747200 - 3600);
    ASSERT_TRUE(Date_ComposeLocal({116, 6, 1, 12, 0, 0}, seconds));
    EXPECT_EQ(seconds, 1467374400 - 7200);
}

TEST_F(DateCalendarTest, LocalCompositionNeedsAnInstantFrom1970On)
{
    int64_t seconds = -7;
    {
        ZoneScope pinned(kCentralEurope);
        EXPECT_FALSE(Date_ComposeLocal({70, 0, 1, 0, 30, 0}, seconds));  // 1969-12-31 23:30 UTC
        // 01:00 local time is midnight UTC, the first instant the local domain accepts.
        ASSERT_TRUE(Date_ComposeLocal({70, 0, 1, 1, 0, 0}, seconds));
        EXPECT_EQ(seconds, 0);
    }
    {
        ZoneScope pinned(kUsEastern);
        // West of Greenwich a local date in 1969 can be valid: 19:00 on 31 December is second 0.
        // It is the instant that decides, not the local year.
        ASSERT_TRUE(Date_ComposeLocal({69, 11, 31, 19, 0, 0}, seconds));
        EXPECT_EQ(seconds, 0);
        EXPECT_FALSE(Date_ComposeLocal({69, 11, 31, 18, 59, 59}, seconds));
        // The local end of the calendar, and one second past it.
        ASSERT_TRUE(Date_ComposeLocal({1101, 0, 1, 2, 59, 59}, seconds));
        // 02:59:59 at five hours behind is 07:59:59 UTC. The limit is a fixed instant, so its
        // wall-clock time differs from zone to zone.
        EXPECT_EQ(seconds, kDateLocalMaxSeconds);
        EXPECT_FALSE(Date_ComposeLocal({1101, 0, 1, 3, 0, 0}, seconds));
        EXPECT_FALSE(Date_ComposeLocal({1101, 0, 2147483647, 0, 0, 0}, seconds));
    }
}

TEST_F(DateCalendarTest, LeapYearsValidDatesAndSecondsIntoTheYear)
{
    // The rule of 4, 100 and 400 also holds for zero and negative years, where the remainders must
    // still come out as 0.
    const std::pair<int64_t, bool> leap[] = {{2016, true}, {2015, false}, {1900, false}, {2000, true}, {2100, false},
                                             {-4, true},   {-100, false}, {-400, true},  {0, true}};
    for (auto [year, isLeap] : leap)
        EXPECT_EQ(Date_IsLeapYear(year), isLeap) << year;

    struct Valid {
        int64_t day, month, year;
        bool valid;
    };
    // Arguments go from day to year, with months from 1. Years start at 1970 but are not limited
    // to the calendar's end in 3001: 31 December 9999 is valid here although no date-time can be
    // composed for it.
    const Valid dates[] = {{29, 2, 2016, true},  {29, 2, 2015, false}, {31, 12, 1969, false}, {1, 1, 1970, true},
                           {31, 4, 2015, false}, {30, 4, 2015, true},  {0, 1, 2015, false},   {1, 0, 2015, false},
                           {1, 13, 2015, false}, {1, 1, -5, false},    {31, 12, 9999, true}};
    for (const Valid& v : dates)
        EXPECT_EQ(Date_IsValidDate(v.day, v.month, v.year), v.valid) << v.year << "-" << v.month << "-" << v.day;

    EXPECT_EQ(Date_SecondsIntoYear(2016, 1, 1, 0, 0, 0), 0);
    // 1 March comes after 31 + 29 days in a leap year, so one second past midnight is 60 * 86400 +
    // 1 = 5184001. A common year gives a day less.
    EXPECT_EQ(Date_SecondsIntoYear(2016, 3, 1, 0, 0, 1), (31 + 29) * 86400 + 1);
    EXPECT_EQ(Date_SecondsIntoYear(2015, 3, 1, 0, 0, 1), (31 + 28) * 86400 + 1);
    // A negative year gives 0, the same as the very start of a year, so the result alone cannot
    // tell the two apart.
    EXPECT_EQ(Date_SecondsIntoYear(-1, 3, 1, 0, 0, 1), 0);
}

TEST_F(DateCalendarTest, CurrentBrokenDownTimeFollowsTheZoneFlag)
{
    ZoneScope pinned(kIndia);
    // India is 5 hours 30 minutes ahead, so a mistake in the minutes would show as well as one in
    // the hours.
    SetNow(1456747200);  // 2016-02-29 12:00 UTC, 17:30 in India
    std::tm now{};
    UseUtc();
    Date_GetCurrentTm(now);
    EXPECT_EQ(now.tm_hour, 12);
    EXPECT_EQ(now.tm_min, 0);
    UseLocal();
    Date_GetCurrentTm(now);
    EXPECT_EQ(now.tm_hour, 17);
    EXPECT_EQ(now.tm_min, 30);
    EXPECT_EQ(now.tm_mday, 29);
    EXPECT_EQ(now.tm_year, 116);
    // A clock outside the calendar gives all fields zero.
    SetNow(-5);
    // The fields still hold the last successful reading and the hour is set once more, so the
    // zeros below must have been written by the failing call.
    now.tm_hour = 9;
    Date_GetCurrentTm(now);
    // The flag is still on local time, where second -5 is outside the domain. The month day of 0
    // is one that no real date has, so the result can be told from a valid one.
    EXPECT_EQ(now.tm_hour, 0);
    EXPECT_EQ(now.tm_year, 0);
    EXPECT_EQ(now.tm_mday, 0);
}

}  // namespace
