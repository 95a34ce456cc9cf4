// Every area reads the one installed clock: a clock the test installs is what get_timer,
// current_time, the date rows and the network's timeouts see.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/clock.h"
#include "global_variables_test_support.h"
#include "io/net/socket_table.h"
#include "library/date_calendar.h"
#include "services/service_builtins.h"

namespace {

using global_variables_test::GlobalVariablesTest;

class StoppedClock final : public SystemClock {
public:
    // The same instant shows in two units: get_timer and Network_Now give 7250123 unchanged, while
    // current_time gives 7250, the value divided by 1000 without its fraction.
    int64_t Now() override { return 7'250'123; }
    int64_t WallSeconds() override { return 1706745598; }   // Wednesday 2024-01-31 23:59:58 UTC
};

TEST_F(GlobalVariablesTest, EveryAreaReadsTheInstalledClock)
{
    int32_t id = -1;
    // Registers the service functions just when get_timer is not yet known, since another test may
    // have done it already in this process.
    if (!Code_Function_IdFromName("get_timer", id)) Services_RegisterServiceBuiltins();
    const bool savedLocal = DateState_Get().useLocalTime;
    DateState_Get().useLocalTime = false;
    StoppedClock clock;
    Clock.Install(&clock);

    ScriptValue timer = ScriptValue::MakeUndefined();
    std::vector<ScriptValue> none;
    builtin_test::CallByName(timer, "get_timer", nullptr, nullptr, none);
    EXPECT_EQ(builtin_test::RealResult(timer, "get_timer"), 7250123.0);
    EXPECT_EQ(Read("current_time"), 7250.0);
    EXPECT_EQ(Read("current_second"), 58.0);
    EXPECT_EQ(Date_NowSeconds(), 1706745598);
    EXPECT_EQ(Network_Now(), 7250123);

    // Installing null ends the use of the stopped clock; this must happen before the local goes
    // out of scope, or the installed pointer would dangle.
    Clock.Install(nullptr);
    DateState_Get().useLocalTime = savedLocal;
    EXPECT_NE(Date_NowSeconds(), 1706745598);
}

}  // namespace
