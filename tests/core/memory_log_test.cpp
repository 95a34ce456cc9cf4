/*
 * Checks the allocation log from both ends: the map that numbers names, and the file that a
 * process started with "-memlog" leaves behind. The file tests run their allocations in a child
 * process through EXPECT_EXIT, which ends in the way under test. The parent then reads the file
 * back, splits it with ParseLog and decodes ALLC bodies with ReadAlloc. Names travel as NAME
 * records numbered in file order, and ALLC records refer to them by that number, so a reader has
 * to follow the records in sequence.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/current_builtin.h"
#include "core/memory_log.h"
#include "core/memory_manager.h"
#include "core/thread.h"
#include "platform/environment.h"
#include "platform/process_exit.h"

namespace {

// ---- The name map ------------------------------------------------------------------------------

TEST(LogNameMap, NumbersHashesInTheOrderTheyAreAddedAndFindsThemAfterGrowing)
{
    LogNameMap map;
    std::mt19937 random(17);
    std::vector<uint32_t> hashes;
    std::set<uint32_t> seen;
    while (hashes.size() < 2000) {
        // Keeps 31 bits, the range that HashOf produces.
        const uint32_t hash = random() & 0x7FFFFFFFu;
        // A hash added twice would upset the expected numbering, where the number equals the
        // position in this list.
        if (seen.insert(hash).second) hashes.push_back(hash);
    }
    // Hashes that share their low bits land on the same home slot.
    for (uint32_t i = 0; i < 40; ++i) hashes.push_back(0x40000000u + (i << 20) + 5);

    // Each hash must be unknown before its Add, so a false match with a neighbour in the same
    // probe run shows up here.
    for (size_t i = 0; i < hashes.size(); ++i) {
        ASSERT_EQ(map.Find(hashes[i]), -1);
        ASSERT_EQ(map.Add(hashes[i]), int32_t(i));
    }
    for (size_t i = 0; i < hashes.size(); ++i) ASSERT_EQ(map.Find(hashes[i]), int32_t(i)) << i;
    EXPECT_EQ(map.Count(), hashes.size());
    for (int i = 0; i < 1000; ++i) {
        const uint32_t hash = random() & 0x7FFFFFFFu;
        if (!seen.count(hash)) {
            ASSERT_EQ(map.Find(hash), -1);
        }
    }
    // Count at most 80% of capacity, in whole numbers: 2040 entries need at least 2550 slots.
    EXPECT_LE(map.Count() * 10, map.Capacity() * 8);
}

TEST(LogNameMap, DoublesWhenMoreThanFourFifthsFull)
{
    LogNameMap map;
    EXPECT_EQ(map.Capacity(), 8u);
    for (uint32_t i = 0; i < 6; ++i) map.Add(i * 8);   // 6 of 8: not above 6.4
    EXPECT_EQ(map.Capacity(), 8u);
    // The seventh entry makes 7 of 8, above 6.4, so the table doubles to 16.
    map.Add(100);
    EXPECT_EQ(map.Capacity(), 16u);
    // Growing places the entries anew, yet each keeps the number it was given.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(map.Find(i * 8), int32_t(i));
    EXPECT_EQ(map.Find(100), 6);
}

TEST(LogNameMap, HashIsMurmurOfTheTextWithTheTopBitCleared)
{
    EXPECT_EQ(LogNameMap::HashOf(""), 0u);
    for (const char* name : {"GEN8", "Array Set Value", "ksl_Script_player_death"}) EXPECT_LT(LogNameMap::HashOf(name), 0x80000000u);
    EXPECT_NE(LogNameMap::HashOf("GEN8"), LogNameMap::HashOf("GEN9"));
}

// ---- The log file ------------------------------------------------------------------------------

struct Record {
    std::string tag;
    std::vector<uint8_t> body;

    // Reads four bytes, lowest first. The body must reach at least to at + 4, since the index is
    // not checked.
    uint32_t U32(size_t at) const
    {
        return uint32_t(body[at]) | uint32_t(body[at + 1]) << 8 | uint32_t(body[at + 2]) << 16 | uint32_t(body[at + 3]) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    // The low word comes first here, unlike the address field of an ALLC record, whose high word
    // comes first.
    uint64_t U64(size_t at) const { return U32(at) | uint64_t(U32(at + 4)) << 32; }
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that can't be opened gives an empty vector, which then shows as a log without
    // records.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Splits a log into records; `whole` is false when the file ends inside a record.
std::vector<Record> ParseLog(const std::vector<uint8_t>& bytes, bool* whole = nullptr)
{
    // A record is a four-character tag, a four-byte length with the lowest byte first, and that
    // many bytes of body. A FREE record with its 8-byte body takes 16 bytes in the file.
    std::vector<Record> records;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        Record record;
        record.tag.assign(bytes.begin() + at, bytes.begin() + at + 4);
        const uint32_t length = uint32_t(bytes[at + 4]) | uint32_t(bytes[at + 5]) << 8 | uint32_t(bytes[at + 6]) << 16 |
                                uint32_t(bytes[at + 7]) << 24;
        // Stopping before `at` moves on leaves it short of the end, so a cut record makes `whole`
        // false. So does a tail of fewer than 8 bytes.
        if (at + 8 + length > bytes.size()) break;
        record.body.assign(bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
        records.push_back(std::move(record));
        at += 8 + length;
    }
    if (whole) *whole = at == bytes.size();
    return records;
}

// Named after the process too: another run of this program may use the temporary folder meanwhile.
std::string TempPath(const char* name) { return testing::TempDir() + std::to_string(getpid()) + "_" + name; }

// Each test opens the log in a child process: the log stays open for the life of a process.
class MemoryLogFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name goes into the path, so that tests of this fixture don't share a log.
        m_path = TempPath((std::string("memlog_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".log").c_str());
        // A log left by an earlier run could otherwise be read as this test's result.
        std::remove(m_path.c_str());
    }
    void TearDown() override { std::remove(m_path.c_str()); }
    // The option stands in the middle, so the name has to be found after other arguments and cut
    // off before the next one.
    std::string CommandLine() const { return "runner -game data.win -memlog " + m_path + " -debugoutput x.txt"; }

    std::string m_path;
};

// Keeps the low 32 bits, which is what the log's address word is compared with; the word before it
// is expected to be 0.
uint32_t AddressField(const void* block) { return uint32_t(reinterpret_cast<uintptr_t>(block)); }

// The decoded body of an ALLC record: address at byte 4, size at 8, context at 16, frame count at
// 20, then one pair of name number and line for each frame. A negative context means that no name
// applied.
struct Alloc {
    uint32_t address;
    uint64_t size;
    int32_t context;
    std::vector<std::pair<int32_t, int32_t>> frames;
};

Alloc ReadAlloc(const Record& r)
{
    Alloc a{r.U32(4), r.U64(8), r.I32(16), {}};
    EXPECT_EQ(r.U32(0), 0u);   // the high word of the address field
    const int32_t count = r.I32(20);
    // The count must account for the whole body: three frames make 24 + 3 * 8 = 48 bytes.
    EXPECT_EQ(r.body.size(), 24u + 8u * size_t(count));
    for (int32_t i = 0; i < count; ++i) a.frames.emplace_back(r.I32(24 + 8 * i), r.I32(28 + 8 * i));
    return a;
}

std::vector<std::string> Tags(const std::vector<Record>& records)
{
    std::vector<std::string> tags;
    for (const Record& r : records) tags.push_back(r.tag);
    return tags;
}

// Every id used by an ALLC record was given by a NAME record before it.
void ExpectNamesBeforeUse(const std::vector<Record>& records)
{
    // Numbers are handed out from 0 in the order of the NAME records, so after two of them only 0
    // and 1 may be used. A context of -1 passes the comparison as well.
    int32_t namesSoFar = 0;
    for (const Record& r : records) {
        if (r.tag == "NAME") namesSoFar++;
        if (r.tag != "ALLC") continue;
        const Alloc a = ReadAlloc(r);
        EXPECT_LT(a.context, namesSoFar);
        for (auto [id, line] : a.frames) EXPECT_LT(id, namesSoFar);
    }
}

TEST_F(MemoryLogFile, RecordsAllocationsReleasesEventsAndNamesBeforeTheirFirstUse)
{
    const std::string commandLine = CommandLine();
    // Variables set inside the statement change in the child alone, so whatever the parent needs
    // to know has to come back through the log.
    EXPECT_EXIT(
        {
            Thread_SetRunnerMarker(true);
            MemoryManager::Init(commandLine.c_str());
            MemoryManager::PushContext("Array Set Value");
            void* pooled = MemAlloc(20);
            void* heap = MemAlloc(300);
            MemFree(pooled);
            MemoryManager::PopContext();
            MemoryManager::LogEvent("Room %d %s", 3, "room_intro");
            MemoryManager::PushContext("GEN8");
            void* small = MemAlloc(8);
            MemoryManager::PushContext("Array Set Value");
            void* again = MemAlloc(64);
            // The addresses go out as an event, for the parent to compare.
            MemoryManager::LogEvent("%08x %08x %08x %08x", AddressField(pooled), AddressField(heap), AddressField(small),
                                    AddressField(again));
            MemFree(heap);
            std::exit(0);   // the buffer reaches the file at exit
        },
        testing::ExitedWithCode(0), "");

    bool whole = false;
    const std::vector<Record> records = ParseLog(ReadFile(m_path), &whole);
    EXPECT_TRUE(whole);
    // The second allocation under "Array Set Value" brings no new NAME, and neither does its later
    // use inside "GEN8". The two blocks still held at exit have no FREE record.
    ASSERT_EQ(Tags(records), (std::vector<std::string>{"NAME", "ALLC", "ALLC", "FREE", "EVNT", "NAME", "ALLC", "ALLC",
                                                       "EVNT", "FREE"}));
    ExpectNamesBeforeUse(records);
    EXPECT_EQ(records[0].Text(), "Array Set Value");
    EXPECT_EQ(records[5].Text(), "GEN8");
    EXPECT_EQ(records[4].Text(), "Room 3 room_intro");

    uint32_t pooled, heap, small, again;
    // The event holds the child's addresses as hexadecimal text, in the order pooled, heap, small,
    // again.
    ASSERT_EQ(std::sscanf(records[8].Text().c_str(), "%x %x %x %x", &pooled, &heap, &small, &again), 4);
    const Alloc first = ReadAlloc(records[1]), second = ReadAlloc(records[2]);
    const Alloc third = ReadAlloc(records[6]), fourth = ReadAlloc(records[7]);
    EXPECT_EQ(first.address, pooled);
    EXPECT_EQ(first.size, 20u);
    EXPECT_EQ(first.context, 0);
    EXPECT_TRUE(first.frames.empty());
    EXPECT_EQ(second.address, heap);
    EXPECT_EQ(second.size, 300u);
    EXPECT_EQ(second.context, 0);
    // Made under "GEN8", the second name in the file, hence context 1.
    EXPECT_EQ(third.address, small);
    EXPECT_EQ(third.context, 1);
    EXPECT_EQ(fourth.address, again);
    EXPECT_EQ(fourth.size, 64u);
    EXPECT_EQ(fourth.context, 0);   // the same name keeps its number
    ASSERT_EQ(records[3].body.size(), 8u);
    EXPECT_EQ(records[3].U32(0), 0u);
    EXPECT_EQ(records[3].U32(4), pooled);
    // The block released just before exit, so this record was still in the buffer when std::exit
    // ran.
    EXPECT_EQ(records[9].U32(4), heap);
}

// Plays the built-in in progress; its name is what the test expects as the context of the 12-byte
// allocation.
const BuiltinFunction kRunningBuiltin{"ds_list_add", nullptr, 2, 0, false, false, nullptr, nullptr};

// Supplies a fixed stack of three frames, including one with line -1, to show that names and lines
// reach the record unchanged and in order.
class TestCallStack final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame* frames, size_t capacity) override
    {
        static const MemoryLogFrame stack[] = {
            {"ksl_Script_player_death", 12}, {"ksl_Object_obj_wall_Step_0", -1}, {"GEN8", 3}};
        const size_t count = std::size(stack);
        // Fills no more than the caller has room for but returns the full depth, so the caller can
        // tell when frames were left out.
        for (size_t i = 0; i < count && i < capacity; ++i) frames[i] = stack[i];
        return count;
    }
};

TEST_F(MemoryLogFile, ContextIsTheRunningBuiltinOrTheActivityNameUpToDepth31OnTheRunnerThreadOnly)
{
    // The allocations ask for 10, 11, 12, 13 and 14 bytes in turn, so each ALLC record can be
    // matched to its step in the child.
    const std::string commandLine = CommandLine();
    EXPECT_EXIT(
        {
            Thread_SetRunnerMarker(true);
            RunningCall_Get().builtin = nullptr;
            MemoryManager::Init(commandLine.c_str());
            static char names[32][16];
            for (int depth = 1; depth <= 32; ++depth) {
                // Static storage gives every name an address of its own that stays valid for the
                // rest of the child's life.
                std::snprintf(names[depth - 1], sizeof names[0], "activity %d", depth);
                MemoryManager::PushContext(names[depth - 1]);
            }
            MemFree(MemAlloc(10));   // depth 32: no name
            MemoryManager::PopContext();
            MemFree(MemAlloc(11));   // depth 31: "activity 31"

            MemoryManager::PushContext("ignored");
            static TestCallStack callStack;
            MemoryLogFrames.Install(&callStack);
            RunningCall_Get().builtin = &kRunningBuiltin;
            MemFree(MemAlloc(12));   // depth 32, but a built-in runs
            RunningCall_Get().builtin = nullptr;
            MemFree(MemAlloc(13));   // depth 32, no built-in: no name, frames still written

            CThread worker;
            worker.Start(
                [](CThread*) {
                    MemoryManager::PushContext("worker");   // not kept: not the runner's thread
                    MemFree(MemAlloc(14));
                    return 0;
                },
                nullptr);
            worker.WaitForExit();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");

    const std::vector<Record> records = ParseLog(ReadFile(m_path));
    ExpectNamesBeforeUse(records);
    std::vector<std::string> names;
    std::vector<Alloc> allocs;
    for (const Record& r : records) {
        if (r.tag == "NAME") names.push_back(r.Text());
        if (r.tag == "ALLC") allocs.push_back(ReadAlloc(r));
    }
    ASSERT_EQ(allocs.size(), 5u);
    // NAME records were collected in file order, so a number is an index into the list. A number
    // past the end makes at() throw and fails the test.
    auto nameOf = [&](int32_t id) { return id < 0 ? std::string("<none>") : names.at(size_t(id)); };
    EXPECT_EQ(nameOf(allocs[0].context), "<none>");
    EXPECT_EQ(nameOf(allocs[1].context), "activity 31");
    EXPECT_EQ(nameOf(allocs[2].context), "ds_list_add");
    EXPECT_EQ(nameOf(allocs[3].context), "<none>");
    EXPECT_EQ(nameOf(allocs[4].context), "<none>");
    // No frame service was installed yet when this block was taken.
    EXPECT_TRUE(allocs[0].frames.empty());
    ASSERT_EQ(allocs[2].frames.size(), 3u);
    EXPECT_EQ(nameOf(allocs[2].frames[0].first), "ksl_Script_player_death");
    EXPECT_EQ(allocs[2].frames[0].second, 12);
    EXPECT_EQ(nameOf(allocs[2].frames[1].first), "ksl_Object_obj_wall_Step_0");
    EXPECT_EQ(allocs[2].frames[1].second, -1);
    EXPECT_EQ(nameOf(allocs[2].frames[2].first), "GEN8");
    EXPECT_EQ(allocs[2].frames[2].second, 3);
    // The same three frames again, with the numbers they were given the first time.
    EXPECT_EQ(allocs[3].frames, allocs[2].frames);
    EXPECT_TRUE(allocs[4].frames.empty());   // off the runner's thread
    EXPECT_EQ(allocs[4].size, 14u);
    // The name pushed on the worker thread must not appear in the file, not even unused.
    for (const std::string& name : names) EXPECT_NE(name, "worker");
}

// Reports 3000 frames, more than one record holds, and fills whatever room it is given.
class DeepCallStack final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame* frames, size_t capacity) override
    {
        // The line equals the frame's index, so the last line kept tells how many frames were
        // written and that they are the first ones.
        for (size_t i = 0; i < capacity; ++i) frames[i] = {"deep", int32_t(i)};
        return 3000;
    }
};

TEST_F(MemoryLogFile, StackTooDeepForOneRecordLosesItsOuterFramesWithAMessage)
{
    const std::string commandLine = CommandLine();
    // The message is printed by the child, and EXPECT_EXIT looks at stderr, so the child's stdout
    // goes to a file that the parent reads.
    const std::string stdoutPath = m_path + ".out";
    EXPECT_EXIT(
        {
            std::freopen(stdoutPath.c_str(), "w", stdout);
            Thread_SetRunnerMarker(true);
            MemoryManager::Init(commandLine.c_str());
            static DeepCallStack callStack;
            MemoryLogFrames.Install(&callStack);
            MemFree(MemAlloc(40));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");

    const std::vector<Record> records = ParseLog(ReadFile(m_path));
    // All frames share the name "deep", so a single NAME record serves them, and no context was
    // pushed.
    ASSERT_EQ(Tags(records), (std::vector<std::string>{"NAME", "ALLC", "FREE"}));
    EXPECT_EQ(records[1].body.size(), 16384u);
    const Alloc alloc = ReadAlloc(records[1]);
    ASSERT_EQ(alloc.frames.size(), (16384u - 24u) / 8u);
    EXPECT_EQ(alloc.frames.back().second, int32_t(alloc.frames.size() - 1));
    const std::vector<uint8_t> output = ReadFile(stdoutPath);
    EXPECT_EQ(std::string(output.begin(), output.end()), "block too big (> 16384 bytes)\n");
    std::remove(stdoutPath.c_str());
}

TEST_F(MemoryLogFile, FullBufferIsAppendedToTheFileAsWholeRecords)
{
    const std::string commandLine = CommandLine();
    constexpr int kPairs = 50000;   // 48 bytes a pair: 2.4 MB
    // Without names or frames, an ALLC record takes 8 + 24 bytes and a FREE record 8 + 8, which
    // makes the 48 bytes a pair.
    EXPECT_EXIT(
        {
            MemoryManager::Init(commandLine.c_str());
            for (int i = 0; i < kPairs; ++i) MemFree(MemAlloc(20));
            std::_Exit(0);   // no exit handlers: only what was appended when the buffer filled
        },
        testing::ExitedWithCode(0), "");

    const std::vector<uint8_t> bytes = ReadFile(m_path);
    bool whole = false;
    const std::vector<Record> records = ParseLog(bytes, &whole);
    EXPECT_TRUE(whole);
    // 1048576 / 48 rounds down to 21845 pairs, or 1048560 bytes a buffer. Two buffers hold 43690
    // pairs; the remaining 6310 were still in memory when _Exit ended the child.
    EXPECT_EQ(bytes.size(), 2u * (1048576u / 48u * 48u));   // two buffers filled with whole pairs
    EXPECT_EQ(records.size() % 2, 0u);
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].tag, i % 2 ? "FREE" : "ALLC");
}

TEST_F(MemoryLogFile, OptionNeedsTheBlankAndTakesTheNameUpToTheNextBlank)
{
    const std::string path = m_path;
    // Exit code 3 would mean that the first command line had opened a log.
    EXPECT_EXIT(
        {
            MemoryManager::Init(("runner -memlog" + path).c_str());   // no blank: no log
            MemFree(MemAlloc(20));
            if (std::ifstream(path).good()) std::exit(3);
            MemoryManager::Init(("runner -memlog " + path + " -headless").c_str());
            MemoryManager::Init(("runner -memlog " + path + ".second").c_str());   // one log per process
            MemFree(MemAlloc(20));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // One pair only: the block taken before the log was open left no record.
    EXPECT_EQ(Tags(ParseLog(ReadFile(m_path))), (std::vector<std::string>{"ALLC", "FREE"}));
    EXPECT_FALSE(std::ifstream(m_path + ".second").good());
}

// Fatal paths end the process without running exit handlers; the log's last buffer must still land.
TEST_F(MemoryLogFile, EarlyProcessExitStillWritesTheLastBuffer)
{
    const std::string line = CommandLine();
    EXPECT_EXIT(
        {
            MemoryManager::Init(line.c_str());
            MemFree(MemAlloc(300));
            Platform_ExitProcess(1);
        },
        testing::ExitedWithCode(1), "");
    // Two small records are far from filling a buffer, so they can have reached the file only
    // through the exit path.
    EXPECT_EQ(Tags(ParseLog(ReadFile(m_path))), (std::vector<std::string>{"ALLC", "FREE"}));
}

// The test program started again with "-memlog" on its command line opens the log before main.
TEST(MemoryLogStartup, OpensTheLogNamedOnTheProcessCommandLine)
{
    const std::string path = TempPath("memlog_startup.log");
    std::remove(path.c_str());
    // Runs just the disabled test below, which needs the flag for disabled tests to run at all.
    // The "-memlog" option is meant for the program and not for the test framework.
    const std::string command = "'" + Platform_ExecutablePath() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=MemoryLogStartup.DISABLED_AllocatesOnce"
                                " -memlog " + path + " >/dev/null 2>&1";
    // Zero means that the second run started and its test passed.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<Record> records = ParseLog(ReadFile(path));
    // Other allocations of that process may be in the log too, so the test searches for one size
    // instead of comparing the whole sequence.
    bool found = false;
    for (const Record& r : records)
        if (r.tag == "ALLC" && r.U64(8) == 4242) found = true;
    EXPECT_TRUE(found);
    std::remove(path.c_str());
}

// Body of the second run started above. The DISABLED_ prefix keeps it out of ordinary runs, and
// the size must stay the one searched for there.
TEST(MemoryLogStartup, DISABLED_AllocatesOnce) { MemFree(MemAlloc(4242)); }

}  // namespace
