#pragma once
// For the date tests: a pinned time zone and locale (restored afterwards), a clock that tests set,
// the time-zone flag put back after each test, and calls of the date built-ins by name the way the
// dispatcher makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/builtin_registry.h"
#include "core/clock.h"
#include "core/value_string.h"
#include "core/value_test_support.h"
#include "library/date_builtins.h"
#include "library/date_calendar.h"
#include "library/library_pass.h"

namespace date_test {

using value_test::Held;

// POSIX zone rules, so that the tests need no zone database.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kIndia = "IST-5:30";

// Sets an environment variable for the lifetime of the object and puts the old state back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~EnvScope()
    {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// TZ pinned (and loaded with tzset) while the object lives; the old zone is loaded again after.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : env_("TZ", zone) { tzset(); }

private:
    struct Reload {
        ~Reload() { tzset(); }
    };
    Reload reload_;  // destroyed last: after env_ has put the old TZ back
    EnvScope env_;
};

inline int64_t& FakeNow()
{
    static int64_t now = 0;
    return now;
}

inline ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

class DateTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        RegisterDateBuiltins();
        DateState_Get().useLocalTime = false;
    }
    void BeginAnotherPass() override
    {
        ValueTest::BeginAnotherPass();
        RegisterDateBuiltins();
    }
    static void RegisterDateBuiltins()
    {
        int32_t id = -1;
        if (!Code_Function_IdFromName("date_get_timezone", id))
            Date_RegisterBuiltins();
    }
    void TearDown() override
    {
        Clock.Install(nullptr);
        LibraryPass_Begin();
        ValueTest::TearDown();
    }

    static void UseUtc() { DateState_Get().useLocalTime = false; }
    static void UseLocal() { DateState_Get().useLocalTime = true; }
    static void SetNow(int64_t seconds)
    {
        FakeNow() = seconds;
        class FakeWallClock final : public SystemClock {
        public:
            int64_t WallSeconds() override { return FakeNow(); }
        };
        static FakeWallClock clock;
        Clock.Install(&clock);
    }

    static ScriptValue Call(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        value_test::CallBuiltinHandler(name, result, args);
        return result;
    }
    static double R(const char* name, std::initializer_list<double> args)
    {
        std::vector<ScriptValue> values;
        for (double a : args)
            values.push_back(Real(a));
        Held result(Call(name, values));
        EXPECT_TRUE(result->Is(ValueKind::Real)) << name << " gave kind " << result->Kind();
        return result->real;
    }
    static std::string S(const char* name, std::initializer_list<double> args)
    {
        std::vector<ScriptValue> values;
        for (double a : args)
            values.push_back(Real(a));
        Held result(Call(name, values));
        EXPECT_TRUE(result->Is(ValueKind::String)) << name << " gave kind " << result->Kind();
        const char* text = ScriptValue_GetText(*result);
        return text != nullptr ? text : "";
    }

    // date_create_datetime in the current zone setting.
    static double Make(double year, double month, double day, double hour = 0, double minute = 0,
                       double second = 0)
    {
        return R("date_create_datetime", {year, month, day, hour, minute, second});
    }
};

}  // namespace date_test
