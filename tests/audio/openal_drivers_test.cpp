// Which OpenAL back-end lists can reach the JACK back end, read as the library reads its
// ALSOFT_DRIVERS variable, and the list a headless run chooses when it is given none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "audio/openal/openal_drivers.h"
#include "core/runner_options.h"

namespace {

TEST(OpenAlDriversTest, AListLeavesOutJackWhenItClosesWithoutItOrRemovesIt)
{
    struct Case {
        const char* list;
        bool leavesOutJack;
    } cases[] = {
        {nullptr, false},              // the library's own configuration decides
        {"", false},                   // changes nothing
        {",", false},
        {"pulse,alsa", true},          // closed: only these two
        {"pulse,alsa,", false},        // the rest follow, JACK among them
        {"-jack,", true},
        {"-jack", true},               // closed after a removal: no back end at all
        {"jack", false},
        {"pulse, jack", false},
        {" - jack , ", true},
        {"pulse,-jack", true},
        {"null", true},
        {"jack,-jack,", false},        // placed first, then no longer found to remove
        {"-jack,jack", true},          // removed first, then no longer found to place
        {"jackd,", false},             // not its name
        {"jackd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(unset)");
        EXPECT_EQ(OpenAlDrivers_LeaveOutJack(c.list), c.leavesOutJack);
    }
}

class DriversVariable : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("ALSOFT_DRIVERS")) m_saved = value;
        m_headless = g_RunnerOptions.headless;
    }
    void TearDown() override
    {
        if (m_saved) setenv("ALSOFT_DRIVERS", m_saved->c_str(), 1);
        else unsetenv("ALSOFT_DRIVERS");
        g_RunnerOptions.headless = m_headless;
    }

private:
    std::optional<std::string> m_saved;
    bool m_headless = false;
};

TEST_F(DriversVariable, AHeadlessRunGivenNoListTriesEveryBackEndButJack)
{
    struct Case {
        const char* why;
        bool headless;
        const char* before;   // null: not set
        const char* after;
    } cases[] = {
        {"headless, no list", true, nullptr, "-jack,"},
        {"headless, a list of its own", true, "jack", "jack"},
        {"headless, an empty list of its own", true, "", ""},
        {"with a window", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g_RunnerOptions.headless = c.headless;
        if (c.before) setenv("ALSOFT_DRIVERS", c.before, 1);
        else unsetenv("ALSOFT_DRIVERS");
        OpenAlDrivers_ChooseForHeadless();
        const char* now = std::getenv("ALSOFT_DRIVERS");
        if (c.after) {
            ASSERT_NE(now, nullptr);
            EXPECT_STREQ(now, c.after);
            EXPECT_EQ(OpenAlDrivers_LeaveOutJack(now), std::string(c.after) == "-jack,");
        } else {
            EXPECT_EQ(now, nullptr);
        }
    }
}

}  // namespace
