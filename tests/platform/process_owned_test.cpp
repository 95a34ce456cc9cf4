/*
 * Checks an object that is made on first request and destroyed at exit. One test has eight threads
 * ask at once and expects a single construction and a single address. The other asks for it
 * between two function statics and reads the order of destruction from the names written to
 * standard error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/process_owned.h"

namespace {

// Writes its name to standard error when destroyed, so the order of destruction at exit shows.
struct Noted {
    const char* name;
    explicit Noted(const char* name) : name(name) {}
    ~Noted()
    {
        const ssize_t ignored = write(STDERR_FILENO, name, std::char_traits<char>::length(name));
        (void)ignored;
    }
};

ProcessOwned<Noted> g_owned;
std::atomic<int> g_made{0};

Noted& Owned()
{
    return ProcessOwned_Get(
        g_owned,
        [] {
            g_made.fetch_add(1);
            return std::make_unique<Noted>("~owned ");
        },
        [] { g_owned.object.reset(); });
}

Noted& Early()
{
    static Noted early("~early ");
    return early;
}

Noted& Late()
{
    static Noted late("~late ");
    return late;
}

TEST(ProcessOwnedTest, ThreadsAskingAtOnceGetOneObjectMadeOnce)
{
    // This owner is a local, so its exit function does nothing and the object is released by hand
    // at the end of the test.
    ProcessOwned<int> owned;
    std::atomic<int> made{0};
    std::vector<int*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            seen[i] = &ProcessOwned_Get(
                owned,
                [&made] {
                    made.fetch_add(1);
                    return std::make_unique<int>(7);
                },
                [] {});
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(made.load(), 1);
    for (int* object : seen) EXPECT_EQ(object, owned.object.get());
    EXPECT_EQ(*owned.object, 7);
    owned.object.reset();
}

TEST(ProcessOwnedTest, AtExitItGoesWhereAFunctionStaticMadeAtTheSameMomentWould)
{
    // The block runs in a child process. Exit destroys in reverse order of creation, so late goes
    // first and early last; the repeated request must neither make a second object, which would
    // exit with 2, nor change that order.
    EXPECT_EXIT(
        {
            Early();
            Owned();
            Owned();
            Late();
            std::exit(g_made.load() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "~late ~owned ~early ");
}

}  // namespace
