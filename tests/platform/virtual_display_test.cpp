// The tests' own display servers: two started at the same moment on the same first number each get
// a server of their own, so that one test never draws on a display another test may stop.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "virtual_display.h"

namespace {

// Display numbers 620 and 621 are this test's own.
constexpr int kFirstNumber = 620;
constexpr int kNumbersTried = 2;

TEST(VirtualDisplayTest, TwoStartedAtOnceOnOneNumberServeTwoDisplays)
{
    struct stat info;
    ASSERT_EQ(stat(test_display::kXvfb, &info), 0) << "Xvfb is missing (Debian's xvfb package)";
    std::optional<test_display::VirtualDisplay> first;
    std::optional<test_display::VirtualDisplay> second;
    // Both look at the number's lock before either server has made it.
    std::thread other([&] { second.emplace(kFirstNumber, "64x64x24", std::vector<std::string>{}, kNumbersTried); });
    first.emplace(kFirstNumber, "64x64x24", std::vector<std::string>{}, kNumbersTried);
    other.join();
    ASSERT_TRUE(first->Running());
    ASSERT_TRUE(second->Running());
    EXPECT_NE(first->Name(), second->Name()) << "both use the server one of them started";
}

}  // namespace
