// The profiler: its section tree, the correction for its own cost, its text report and the
// debugger's profile block.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "services/profiler.h"

namespace {

namespace fs = std::filesystem;

// A clock that moves by `readCost` each time it is read, and by what the test adds.
int64_t g_now = 0;
// Microseconds each read adds. At 0, measured times are exactly what the test adds to g_now.
int64_t g_readCost = 0;
class FakeClock final : public SystemClock {
public:
    int64_t Now() override
    {
        // The value is taken before the cost is added: from 0 with a cost of 10, successive reads
        // give 0, 10, 20.
        const int64_t now = g_now;
        g_now += g_readCost;
        return now;
    }
};
// Clock is given its address, so it lives for the whole program rather than inside one test.
FakeClock g_clock;

constexpr int32_t kRoutine = ProfileCategory::Routine;
constexpr int32_t kHandleStep = static_cast<int32_t>(ProfileRoutine::HandleStep);
constexpr int32_t kHandleAlarm = static_cast<int32_t>(ProfileRoutine::HandleAlarm);

// Gives each test a reset profiler, the fake clock and an empty save folder. The profiler is one
// shared object, so nodes, settings and frame counts would otherwise carry over between tests.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Profiler_ResetState();
        g_now = 1000;
        g_readCost = 0;
        Clock.Install(&g_clock);
        root = fs::path(::testing::TempDir()) / ("profiler_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        SaveArea_SetGame(root.string(), "profiled");
        SaveArea_SetSaveRoot(root.string());
    }
    void TearDown() override
    {
        // Takes the fake clock out, then drops the profiler's state and the save area before their
        // folder is deleted.
        Clock.Install(nullptr);
        Profiler_ResetState();
        IoPass_Begin();
        fs::remove_all(root);
    }
    static CProfiler& profiler() { return Profiler_Get(); }
    // A file that does not exist reads as an empty string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Copies the bytes because a field in the block need not be aligned for an int32_t. The caller
    // must make sure that four bytes exist at that offset.
    static int32_t ReadS32(const std::vector<uint8_t>& bytes, size_t at)
    {
        int32_t value = 0;
        std::memcpy(&value, &bytes[at], 4);
        return value;
    }
    fs::path root;
};

TEST_F(ProfilerTest, OffItRecordsNothingAndPausingStopsTheFrame)
{
    profiler().FrameBegin();
    EXPECT_FALSE(profiler().Recording());
    // Started without a file name, the profiler still waits for SetEnabled before a frame records.
    profiler().Start(nullptr, 0);
    profiler().FrameBegin();
    EXPECT_FALSE(profiler().Recording());
    profiler().SetEnabled(true);
    profiler().FrameBegin();
    EXPECT_TRUE(profiler().Recording());
    // Pausing takes effect in the middle of the frame, and the frame already begun is not counted:
    // FrameCount stays 0 after FrameEnd.
    profiler().SetPaused(true);
    EXPECT_FALSE(profiler().Recording());
    profiler().FrameBegin();
    EXPECT_FALSE(profiler().Recording());
    profiler().FrameEnd();
    EXPECT_EQ(profiler().FrameCount(), 0);
}

TEST_F(ProfilerTest, SectionsFormATreeReusingTheNodeOfTheSameParent)
{
    profiler().Start(nullptr, 0);
    profiler().SetEnabled(true);
    // The second frame repeats the first, so it must find the existing nodes: still four, with two
    // calls each.
    for (int frame = 0; frame < 2; ++frame) {
        profiler().FrameBegin();
        profiler().Begin(kRoutine, kHandleStep);
        profiler().End();
        profiler().Begin(kRoutine, kHandleAlarm);
        profiler().Begin(kRoutine, kHandleStep);   // the same section under another parent
        profiler().End();
        profiler().End();
        profiler().FrameEnd();
    }
    const std::vector<ProfileNode>& nodes = profiler().Nodes();
    ASSERT_EQ(nodes.size(), 4u);
    // The category sits in the top four bits and the id below it: category 6 with id 4 gives
    // 0x60000004. The key does not include the parent, which is why nodes 1 and 3 share one.
    const uint32_t stepKey = 6u << 28 | 4u, alarmKey = 6u << 28 | 8u;
    // Links are indexes into the node vector. The root leads to 1, its sibling is 2, and 2 has the
    // child 3.
    EXPECT_EQ(nodes[0].firstChild, 1);
    EXPECT_EQ(nodes[1].key, stepKey);
    EXPECT_EQ(nodes[1].nextSibling, 2);
    EXPECT_EQ(nodes[2].key, alarmKey);
    EXPECT_EQ(nodes[2].firstChild, 3);
    EXPECT_EQ(nodes[3].key, stepKey);
    for (size_t i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i].calls, 2u) << i;
    EXPECT_EQ(profiler().FrameCount(), 2);
}

TEST_F(ProfilerTest, TheCostOfOpeningSectionsIsTakenOutOfTheTimes)
{
    // Every read of the clock takes 10 microseconds; B does 100 microseconds of work inside A.
    profiler().Start(nullptr, 0);
    profiler().SetEnabled(true);
    g_now = 0;
    g_readCost = 10;
    profiler().FrameBegin();                 // frame start 0
    profiler().Begin(kRoutine, kHandleAlarm);   // A: reads 10 and 20; overhead 10, starts at 10
    profiler().Begin(kRoutine, kHandleStep);    // B: reads 30 and 40; overhead 20, starts at 20
    g_now += 100;
    profiler().End();   // reads 150: 130 after the overhead, B took 110
    profiler().End();   // reads 160: 140, A took 130 (its raw 140 less the 10 that B's opening took)
    profiler().FrameEnd();   // reads 170: the frame took 150
    const std::vector<ProfileNode>& nodes = profiler().Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // The work was 100; the other 10 is the cost of the second clock read in B's own Begin, which
    // falls after its start time.
    EXPECT_EQ(nodes[2].time, 110u);
    EXPECT_EQ(nodes[1].time, 130u);
    EXPECT_EQ(profiler().FrameTime(), 150u);
    // The next frame's start makes the finished frame's overhead readable: two openings at 10
    // each.
    profiler().FrameBegin();
    EXPECT_EQ(profiler().PreviousOverhead(), 20u);
}

TEST_F(ProfilerTest, TheDebuggerBlockCarriesTheTreeAndSamplesThenStartsANewPeriod)
{
    profiler().Start(nullptr, 0);
    profiler().SetEnabled(true);
    std::vector<uint8_t> empty;
    // With no frame measured the block is a single 32-bit 0.
    profiler().WriteToDebugger(empty);
    EXPECT_EQ(empty, std::vector<uint8_t>(4, 0));

    profiler().FrameBegin();
    profiler().Begin(kRoutine, kHandleStep);
    // 250 microseconds inside the section and 50 outside it, so the frame's 300 can be told from
    // the node's 250.
    g_now += 250;
    profiler().End();
    g_now += 50;
    profiler().FrameEnd();
    std::vector<uint8_t> block;
    profiler().WriteToDebugger(block);
    EXPECT_EQ(ReadS32(block, 0), 1);   // frames
    float frameMs = 0;
    std::memcpy(&frameMs, &block[4], 4);
    EXPECT_FLOAT_EQ(frameMs, 0.3f);
    EXPECT_EQ(ReadS32(block, 16), 2);   // nodes, the root included
    // The root, then HandleStep: category * 100,000 + id, calls, time, first child, next sibling.
    const size_t step = 20 + 20;
    // The id is packed in decimal here, 6 * 100,000 + 4, unlike the shifted key that the nodes
    // hold.
    EXPECT_EQ(ReadS32(block, step), 600004);
    EXPECT_EQ(ReadS32(block, step + 4), 1);
    EXPECT_EQ(ReadS32(block, step + 8), 250);
    // -1 stands for no child, as 0 is the root's index.
    EXPECT_EQ(ReadS32(block, step + 12), -1);
    // Streaming: the frame's samples follow: frame time, last step, node count, then per node.
    const size_t samples = step + 20;
    EXPECT_EQ(ReadS32(block, samples), 1);
    // Samples carry whole microseconds, while the header's frame time is a float in milliseconds:
    // 300 here against 0.3 there.
    EXPECT_EQ(ReadS32(block, samples + 4), 300);
    EXPECT_EQ(ReadS32(block, samples + 12), 2);
    EXPECT_EQ(ReadS32(block, samples + 16 + 12), 600004);
    EXPECT_EQ(ReadS32(block, samples + 16 + 16), 250);
    // After 16 bytes of sample header come 12 for each of the two nodes, so the block ends at 60 +
    // 16 + 24 = 100.
    EXPECT_EQ(block.size(), samples + 16 + 24);

    // A report right after another, with no frame measured, sends 0 alone.
    std::vector<uint8_t> again;
    profiler().WriteToDebugger(again);
    EXPECT_EQ(again, std::vector<uint8_t>(4, 0));
    // Sending the block also cleared the tree down to its root.
    EXPECT_EQ(profiler().Nodes().size(), 1u);
}

TEST_F(ProfilerTest, TheReportMergesSectionsByKeyAndLandsInTheSaveArea)
{
    // Given a file name, Start records without a call to SetEnabled, and a bare name is placed in
    // the save area.
    profiler().Start("profile.txt", 0);
    EXPECT_EQ(profiler().DumpFileName(), (root / "profile.txt").string());
    for (int frame = 0; frame < 4; ++frame) {
        profiler().FrameBegin();
        profiler().Begin(kRoutine, kHandleStep);
        // Each frame spends 2 ms here and 1 ms in the nested HandleStep below: 3 ms a frame, 12 ms
        // over the four.
        g_now += 2000;
        profiler().End();
        profiler().Begin(kRoutine, kHandleAlarm);
        profiler().Begin(kRoutine, kHandleStep);
        g_now += 1000;
        profiler().End();
        profiler().End();
        profiler().FrameEnd();
    }
    // An interval of 0 writes only at the end.
    EXPECT_FALSE(fs::exists(root / "profile.txt"));
    profiler().FinalDump();
    const std::string report = Read(root / "profile.txt");
    EXPECT_NE(report.find(" (Win32)\n\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Frame Count:                   4\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Frame total ms:                12\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Average frame time(ms):        3.00\n"), std::string::npos) << report;
    // HandleStep's two nodes are one line: 3 ms a frame over 2 calls a frame, before HandleAlarm.
    const size_t step = report.find("[HandleStep]");
    const size_t alarm = report.find("[HandleAlarm]");
    ASSERT_NE(step, std::string::npos);
    ASSERT_NE(alarm, std::string::npos);
    EXPECT_LT(step, alarm);
    EXPECT_EQ(report.find("[HandleStep]", step + 1), std::string::npos);
    const std::string stepLine = report.substr(step, report.find('\n', step) - step);
    // Milliseconds a frame, milliseconds a call, calls a frame: (2 + 1) / 1 = 3, 3 / 2 = 1.5, and
    // 2.
    EXPECT_EQ(stepLine, "[HandleStep]                                       3.000        1.500        2.000");
}

// The report's two lines go to the script's console ("-output"), not the runner's own log.
TEST_F(ProfilerTest, TheReportAnnouncesItselfOnTheOutputConsole)
{
    // The options are global to the program, so they are copied here and put back before the
    // comparisons.
    const RunnerOptions saved = g_RunnerOptions;
    g_RunnerOptions.outputLog = g_RunnerOptions.debugOutputLog = true;
    g_RunnerOptions.outputLogFile = (root / "output.txt").string();
    g_RunnerOptions.debugOutputLogFile = (root / "debugoutput.txt").string();
    struct Case {
        const char* file;
        bool opens;
    };
    // Nothing creates missing_folder, so opening the second file fails. The "Dumping" line is
    // expected in both cases, the failure line only after the second.
    const Case cases[] = {{"announced.txt", true}, {"missing_folder/announced.txt", false}};
    std::string expected;
    for (const Case& c : cases) {
        const std::string name = (root / c.file).string();
        profiler().Start(name.c_str(), 0);
        profiler().FrameBegin();
        profiler().FrameEnd();
        profiler().FinalDump();
        EXPECT_EQ(fs::exists(name), c.opens) << c.file;
        expected += "Dumping profile data to " + name + "\n";
        if (!c.opens) expected += "...FAILED to open file\n";
    }
    const std::string output = Read(root / "output.txt");
    const std::string debugOutput = Read(root / "debugoutput.txt");
    g_RunnerOptions = saved;
    EXPECT_EQ(output, expected);
    EXPECT_EQ(debugOutput.find("profile"), std::string::npos) << debugOutput;
}

TEST_F(ProfilerTest, PeriodicDumpsFollowTheIntervalUnlessItOverflows32Bits)
{
    struct Case {
        int32_t seconds;
        bool dumped;
    };
    // In microseconds 2148 seconds is 2,148,000,000, just past the 32-bit limit of 2,147,483,647.
    // The three frames last 9,000 seconds, well beyond that interval, so the absence of a file
    // comes from the overflow and not from too short a run.
    const Case cases[] = {{1, true}, {2148, false}, {0, false}};
    for (const Case& c : cases) {
        // Removes the file of the case before, which would otherwise pass for a dump of this one.
        fs::remove(root / "periodic.txt");
        profiler().Start("periodic.txt", c.seconds);
        for (int frame = 0; frame < 3; ++frame) {
            profiler().FrameBegin();
            g_now += 3000000000LL;   // 3,000 seconds a frame
            profiler().FrameEnd();
        }
        EXPECT_EQ(fs::exists(root / "periodic.txt"), c.dumped) << c.seconds;
    }
}

}  // namespace
