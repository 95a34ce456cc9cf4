#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include <unistd.h>

#include "core/memory_manager.h"
#include "core/runner_options.h"

namespace {

void* FailingSystemAllocator(size_t) { return nullptr; }
// Fails only for page-sized requests, so that blocks of pages already there still come out.
void* FailingPageAllocator(size_t bytes) { return bytes >= 100000 ? nullptr : std::malloc(bytes); }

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
