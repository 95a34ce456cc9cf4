// The once-only loading of a library's table: every caller, on any thread, gets the one result of
// a single load, and a failed load is neither retried nor half-used.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/library_table.h"

namespace {

struct FakeFunctions {
    int (*answer)() = nullptr;
};

int Answer() { return 42; }

TEST(LibraryTable, ThreadsAskingAtOnceShareOneLoad)
{
    LibraryTable<FakeFunctions> table;
    std::atomic<int> loads{0};
    auto load = [&](FakeFunctions& functions, std::string&) {
        ++loads;
        functions.answer = Answer;
        return true;
    };
    std::vector<const FakeFunctions*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            std::string error;
            seen[t] = LibraryTable_Get(table, load, error);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(loads.load(), 1);
    for (const FakeFunctions* functions : seen) {
        ASSERT_NE(functions, nullptr);
        EXPECT_EQ(functions, seen[0]);
        EXPECT_EQ(functions->answer(), 42);
    }
}

TEST(LibraryTable, AFailedLoadGivesItsReasonToEveryCallerAndIsNotRetried)
{
    LibraryTable<FakeFunctions> table;
    int loads = 0;
    auto load = [&](FakeFunctions& functions, std::string& error) {
        ++loads;
        functions.answer = Answer;   // filled before a later function turned out missing
        error = "libfake.so.1 has no function fake_second";
        return false;
    };
    for (int call = 0; call < 3; ++call) {
        std::string error;
        EXPECT_EQ(LibraryTable_Get(table, load, error), nullptr);
        EXPECT_EQ(error, "libfake.so.1 has no function fake_second");
    }
    EXPECT_EQ(loads, 1);
}

}  // namespace
