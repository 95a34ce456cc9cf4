#pragma once
// Comparing recorded built-in calls with the calls a drawing should make, in order, the arguments
// within a tolerance: the runtime keeps path points and turned lengths in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_world.h"

namespace enemy_test {

inline void ExpectCallsNear(const std::vector<BuiltinCall>& actual, const std::vector<BuiltinCall>& expected,
                            double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size()) << "number of calls";
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(::testing::Message() << "call " << n << " " << expected[n].function);
        EXPECT_EQ(actual[n].function, expected[n].function);
        ASSERT_EQ(actual[n].arguments.size(), expected[n].arguments.size());
        for (size_t a = 0; a < expected[n].arguments.size(); ++a)
            EXPECT_NEAR(actual[n].arguments[a], expected[n].arguments[a], tolerance) << "argument " << a;
    }
}

}  // namespace enemy_test
