#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/memory_manager.h"
#include "core/runner_options.h"

namespace {

void* FailingSystemAllocator(size_t) { return nullptr; }
// Fails only for page-sized requests, so that blocks of pages already there still come out.
void* FailingPageAllocator(size_t bytes) { return bytes >= 100000 ? nullptr : std::malloc(bytes); }

// Where an allocation is kept, so that it is not left out as unused.
void* volatile g_kept = nullptr;
void Keep(void* block) { g_kept = block; }

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class OutOfMemory : public testing::Test {
protected:
    void SetUp() override
    {
        m_stdoutPath = testing::TempDir() + "oom_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".out";
        std::remove(m_stdoutPath.c_str());
        g_RunnerOptions.headless = true;
    }
    void TearDown() override
    {
        g_RunnerOptions.headless = false;
        std::remove(m_stdoutPath.c_str());
    }
    std::string m_stdoutPath;
};

TEST_F(OutOfMemory, FailingHeapBlockEndsTheProcessWithCodeMinusOneAfterFlushingTheLog)
{
    const std::string logPath = m_stdoutPath + ".log";
    const std::string stdoutPath = m_stdoutPath;
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            MemoryManager::Init(("runner -memlog " + logPath).c_str());
            MemAlloc(20);
            MemoryManager_SetSystemAllocator(FailingSystemAllocator);
            MemAlloc(5000);
            std::exit(0);   // not reached
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadText(stdoutPath), "Out of Memory allocating 5016 bytes\n");
    const std::string log = ReadText(logPath);
    EXPECT_EQ(log.size(), 32u);   // the ALLC of the 20-byte block
    EXPECT_EQ(log.substr(0, 4), "ALLC");
    std::remove(logPath.c_str());
}

TEST_F(OutOfMemory, FailingPoolPageEndsTheProcess)
{
    const std::string stdoutPath = m_stdoutPath;
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            MemoryManager_SetSystemAllocator(FailingPageAllocator);
            MemFree(MemAlloc(300));   // heap blocks still come out
            while (MemoryManager::PoolStats(0).free > 0) MemAlloc(8);
            MemAlloc(8);
            std::exit(0);   // not reached
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadText(stdoutPath), "Out of Memory allocating 131084 bytes\n");
}

TEST_F(OutOfMemory, NewHandlerIsInstalledBeforeMainAndEndsTheProcess)
{
    EXPECT_EQ(std::get_new_handler(), &MemoryManager_NewHandler);
    const std::string stdoutPath = m_stdoutPath;
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            std::get_new_handler()();
        },
        testing::ExitedWithCode(255), "");
    // The standard handler is not told the size that failed.
    EXPECT_EQ(ReadText(stdoutPath), "Out of Memory allocating 0 bytes\n");
}

// An allocation of the C++ library (a container's, a library's own) that fails is reported with the
// size it asked for, where the new-handler it went through could only say 0.
TEST_F(OutOfMemory, AFailedNewReportsTheSizeItAskedFor)
{
    const struct {
        const char* name;
        void (*allocate)();
        const char* printed;
    } cases[] = {
        {"operator new", [] { Keep(::operator new(5000)); }, "Out of Memory allocating 5000 bytes\n"},
        {"an array", [] { Keep(new char[7000]); }, "Out of Memory allocating 7000 bytes\n"},
        {"a container",
         [] {
             std::vector<int32_t> list;
             list.reserve(3000);
             Keep(list.data());
         },
         "Out of Memory allocating 12000 bytes\n"},
        {"the no-throw form", [] { Keep(::operator new(900, std::nothrow)); }, "Out of Memory allocating 900 bytes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stdoutPath = m_stdoutPath;
        EXPECT_EXIT(
            {
                std::freopen(stdoutPath.c_str(), "w", stdout);
                MemoryManager_SetSystemAllocator(FailingSystemAllocator);
                c.allocate();
                std::exit(0);   // not reached
            },
            testing::ExitedWithCode(255), "");
        EXPECT_EQ(ReadText(stdoutPath), c.printed);
    }
}

// The line goes to the "-output" log too, where a run's errors are looked for.
TEST_F(OutOfMemory, TheReportReachesTheOutputLog)
{
    const std::string logPath = m_stdoutPath + ".output";
    const std::string stdoutPath = m_stdoutPath;
    std::remove(logPath.c_str());
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            g_RunnerOptions.outputLog = true;
            g_RunnerOptions.outputLogFile = logPath;
            MemoryManager_SetSystemAllocator(FailingSystemAllocator);
            MemAlloc(5000);
            std::exit(0);   // not reached
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadText(stdoutPath), "Out of Memory allocating 5016 bytes\n");
    EXPECT_EQ(ReadText(logPath), "Out of Memory allocating 5016 bytes\n");
    std::remove(logPath.c_str());
}

TEST_F(OutOfMemory, ReportsTheRequestedSizeAsALongLong)
{
    const std::string stdoutPath = m_stdoutPath;
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            MemoryManager_OutOfMemory(size_t(6) << 32);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadText(stdoutPath), "Out of Memory allocating 25769803776 bytes\n");
}

}  // namespace
