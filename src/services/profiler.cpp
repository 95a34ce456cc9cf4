/*
 * Measures nested sections of each frame and adds them up in a tree held in one vector, with node
 * 0 as the frame itself. FrameBegin opens the gate, Begin and End move down and up the tree, and
 * FrameEnd closes the totals. From there the data leaves either as a text report through Dump or
 * as a binary block through WriteToDebugger, which then starts a new period. The cost of Begin is
 * collected in m_overhead and taken off later clock readings of that frame. Start must run before
 * any Begin, because it creates the root node.
 */
#include "services/profiler.h"
#include "services/services_process.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "core/clock.h"
#include "io/save_area.h"
#include "script/code.h"

namespace {

constexpr size_t kStackGrowth = 10;
constexpr size_t kStartNodes = 128;
constexpr size_t kStartSamples = 32768;
// Mask and shift must agree: 28 low bits for the id leave 4 for the category. Category 6 with id
// 21 packs to 0x60000015 and is sent out as 6 * 100,000 + 21 = 600,021.
constexpr uint32_t kIdMask = 0x0FFFFFFF;
constexpr int32_t kCategoryShift = 28;
constexpr uint64_t kMicrosecondsPerSecond = 1000000;
// Samples and the debugger's node records name a section by category * 100,000 + id.
constexpr uint32_t kCategoryScale = 100000;
constexpr size_t kLineLimit = 1022;
constexpr int64_t kLongestInterval = 2147483647;

// Indexed by the value of ProfileRoutine, so the 27 entries must keep the order of that enum.
constexpr const char* kRoutineNames[] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
    "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame",
};

// Dump accepts indexes 0 to 18, so its bound has to change with the length of this table.
constexpr const char* kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};
// The system type the runner answers (os_type).
constexpr int32_t kPlatformNumber = 0;

uint32_t CategoryOf(uint32_t key) { return key >> kCategoryShift; }
uint32_t IdOf(uint32_t key) { return key & kIdMask; }

// Writes the lowest byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
// 01.
void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendS32(std::vector<uint8_t>& out, int32_t value) { AppendU32(out, static_cast<uint32_t>(value)); }

void AppendF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&bits, &value, 4);
    AppendU32(out, bits);
}

// Formats at most 1,022 characters and appends a line break.
void WriteLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(std::FILE* file, const char* format, ...)
{
    // The extra byte is for the terminator, which vsnprintf counts within the size it is given.
    // Longer text is cut off.
    char line[kLineLimit + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::fputs(line, file);
    std::fputc('\n', file);
}

bool HasDirectory(const std::string& name) { return name.find('/') != std::string::npos || name.find('\\') != std::string::npos; }

}  // namespace

// Returns null outside 0 to 26, so callers must test the answer before using it as text.
const char* ProfileRoutine_Name(int32_t id)
{
    constexpr int32_t count = static_cast<int32_t>(sizeof(kRoutineNames) / sizeof(kRoutineNames[0]));
    return id >= 0 && id < count ? kRoutineNames[id] : nullptr;
}

CProfiler::CProfiler() = default;

// Throws away the whole tree, which makes older node indexes meaningless. Callers therefore empty
// m_stack as well, since its open sections refer to nodes by index.
void CProfiler::AddRoot()
{
    m_nodes.clear();
    m_nodes.reserve(kStartNodes);
    m_nodes.push_back(ProfileNode{});
    m_currentNode = 0;
}

void CProfiler::Start(const char* dumpFile, int32_t intervalSeconds)
{
    const bool withFile = dumpFile != nullptr;
    m_dumping = withFile;
    // Exactly one of the two modes is on: a file name selects dumping, null selects streaming.
    // Dumping is enabled at once further down, while streaming waits for SetEnabled.
    m_streaming = !withFile;
    m_started = true;
    m_enabled = m_paused = m_inFrame = false;
    m_lastDumpTime = 0;
    m_codeNames.clear();
    m_codeNamesBuilt = false;
    m_dumpFile.clear();
    m_frameCount = 0;
    // A frame start of 0 means that there is no earlier frame to measure an interval from.
    m_frameTime = m_frameStart = m_stepStart = m_stepTime = 0;
    m_frameStartInterval = 0;
    m_interval = intervalSeconds;
    m_stack.clear();
    m_stack.reserve(kStackGrowth);
    Profiler_SetActive(false);
    AddRoot();
    m_samples.clear();
    if (m_streaming) m_samples.reserve(kStartSamples);
    if (m_dumping) {
        m_enabled = true;
        const std::string name = dumpFile;
        m_dumpFile = HasDirectory(name) ? name : LoadSave_MapSavePath(name.c_str());
    }
}

// Enabling takes effect at the next FrameBegin, so no frame is measured from its middle. Disabling
// closes the gate immediately, and FrameEnd then leaves the current frame uncounted. SetPaused
// follows the same pattern.
void CProfiler::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) Profiler_SetActive(false);
}

void CProfiler::SetPaused(bool paused)
{
    m_paused = paused;
    if (paused) Profiler_SetActive(false);
}

void CProfiler::FrameBegin()
{
    if (!m_enabled || m_paused || !m_started) {
        Profiler_SetActive(false);
        // Forgets the last frame start, so the time spent disabled or paused is not added later as
        // one very long frame interval.
        m_frameStart = 0;
        return;
    }
    Profiler_SetActive(true);
    m_inFrame = true;
    // The correction starts from zero in each frame, because corrected readings are compared only
    // within one frame. The old value is kept for PreviousOverhead.
    m_previousOverhead = m_overhead;
    m_overhead = 0;
    // A section left open by the last frame is dropped.
    m_stack.clear();
    m_currentNode = 0;
    const uint64_t now = Clock();
    // Runs from the start of one frame to the start of the next, so it includes idle time between
    // them, which m_frameTime does not.
    if (m_frameStart != 0) m_frameStartInterval += now - m_frameStart;
    m_frameStart = now;
}

// Looks for the section among the children of the current node and adds it if it is new. The same
// routine reached from two different parents therefore has two nodes, which Dump later merges.
void CProfiler::Begin(int32_t category, int32_t id)
{
    const uint64_t t0 = Clock();
    const uint32_t key = static_cast<uint32_t>(category) << kCategoryShift | (static_cast<uint32_t>(id) & kIdMask);
    int32_t found = -1;
    int32_t last = -1;
    for (int32_t child = m_nodes[static_cast<size_t>(m_currentNode)].firstChild; child != -1;
         child = m_nodes[static_cast<size_t>(child)].nextSibling) {
        if (m_nodes[static_cast<size_t>(child)].key == key) {
            found = child;
            break;
        }
        // Remembers the tail of the child list, so a new node is appended and siblings stay in the
        // order they were first seen.
        last = child;
    }
    if (found == -1) {
        found = static_cast<int32_t>(m_nodes.size());
        ProfileNode node;
        node.key = key;
        // The vector may move its storage here, which is why nodes are linked by index and no
        // reference is held across this line.
        m_nodes.push_back(node);
        if (last == -1)
            m_nodes[static_cast<size_t>(m_currentNode)].firstChild = found;
        else
            m_nodes[static_cast<size_t>(last)].nextSibling = found;
    }
    m_currentNode = found;
    // Pushed with a start of 0 before the second clock reading, so the cost of the push counts as
    // overhead too.
    m_stack.push_back(OpenSection{category, id, found, 0});
    const uint64_t t1 = Clock();
    m_overhead += t1 - t0;
    // With no earlier overhead, entering at 1000 and leaving at 1003 gives an overhead of 3 and a
    // start of 1000. An End at 1050 computes 1050 - 3 - 1000 = 47. If a nested Begin cost another
    // 5, the result is 42.
    m_stack.back().start = t1 - m_overhead;
}

void CProfiler::End()
{
    // A scope can outlive its entry, since FrameBegin and Reset empty the stack; its late End then
    // finds nothing to close.
    if (m_stack.empty()) return;
    const uint64_t now = Clock() - m_overhead;
    const OpenSection section = m_stack.back();
    m_stack.pop_back();
    const uint32_t elapsed = static_cast<uint32_t>(now - section.start);
    ProfileNode& node = m_nodes[static_cast<size_t>(section.node)];
    node.calls += 1;
    // Includes the time of nested sections; only the profiler's overhead is left out. The root is
    // never opened by Begin, so its own calls and time stay 0.
    node.time += elapsed;
    node.frameTime += elapsed;
    m_currentNode = m_stack.empty() ? 0 : m_stack.back().node;
}

void CProfiler::BeginStep()
{
    // Taken before Begin, whose cost goes into m_overhead and is subtracted again in EndStep.
    // Neither method tests the gate, so the caller has to.
    m_stepStart = Clock() - m_overhead;
    m_lastStep = 0;
    Begin(ProfileCategory::Routine, static_cast<int32_t>(ProfileRoutine::DoAStep));
}

void CProfiler::EndStep()
{
    End();
    const uint64_t d = Clock() - m_overhead - m_stepStart;
    m_stepTime += d;
    m_lastStep = d;
}

void CProfiler::FrameEnd()
{
    m_inFrame = false;
    // The gate is closed when profiling was disabled or paused during the frame, and such a frame
    // adds nothing to the totals.
    if (!Profiler_Active()) return;
    m_frameCount += 1;
    // Read before the samples are built, so the work below does not count as frame time.
    const uint64_t d = Clock() - m_overhead - m_frameStart;
    m_frameTime += d;
    if (m_streaming) {
        const int32_t n = static_cast<int32_t>(m_nodes.size());
        m_samples.push_back(static_cast<int32_t>(d));
        m_samples.push_back(static_cast<int32_t>(static_cast<uint32_t>(m_lastStep)));
        m_samples.push_back(n);
        // A frame starts with three numbers: frame time, last step time and node count. Three more
        // per node follow only when there is more than the root, so 3 nodes make 12 numbers and a
        // lone root makes 3.
        if (n > 1) {
            for (ProfileNode& node : m_nodes) {
                m_samples.push_back(static_cast<int32_t>(CategoryOf(node.key) * kCategoryScale + IdOf(node.key)));
                m_samples.push_back(static_cast<int32_t>(node.frameTime));
                node.frameTime = 0;
                // Sibling in the upper 16 bits, first child in the lower. An absent link of -1
                // becomes 0xFFFF, so first child 2 without a sibling packs to 0xFFFF0002.
                const uint32_t links = (static_cast<uint32_t>(node.nextSibling) & 0xFFFF) << 16 |
                                       (static_cast<uint32_t>(node.firstChild) & 0xFFFF);
                m_samples.push_back(static_cast<int32_t>(links));
            }
        }
    }
    if (m_dumping && m_interval > 0) {
        const uint64_t now = Clock();
        // The first counted frame only sets the base time, so the first periodic report comes one
        // interval after it.
        if (m_lastDumpTime == 0) m_lastDumpTime = now;
        // The interval in microseconds must fit 32 bits: beyond 2,147 seconds it never passes.
        const int64_t span = static_cast<int64_t>(m_interval) * static_cast<int64_t>(kMicrosecondsPerSecond);
        if (span <= kLongestInterval && static_cast<int64_t>(now - m_lastDumpTime) > span) {
            Dump();
            m_lastDumpTime = now;
        }
    }
}

void CProfiler::Reset()
{
    // Samples, code names and the last frame start are kept. The next frame interval is therefore
    // still measured across a reset.
    m_frameCount = 0;
    m_frameTime = m_stepTime = m_frameStartInterval = 0;
    m_stack.clear();
    AddRoot();
}

void CProfiler::WriteToDebugger(std::vector<uint8_t>& reply)
{
    // During a frame the tree is half updated, so a single 0 is sent as the whole block. Reset is
    // not reached, and the measurements remain for a later request.
    if (m_inFrame || m_frameCount == 0) {
        AppendS32(reply, 0);
        return;
    }
    AppendS32(reply, m_frameCount);
    AppendF32(reply, static_cast<float>(static_cast<double>(m_frameTime) / 1000.0));
    AppendF32(reply, static_cast<float>(static_cast<double>(m_stepTime) / 1000.0));
    AppendF32(reply, static_cast<float>(static_cast<double>(m_frameStartInterval) / 1000.0));
    const int32_t n = static_cast<int32_t>(m_nodes.size());
    AppendS32(reply, n);
    if (n > 1) {
        for (const ProfileNode& node : m_nodes) {
            AppendU32(reply, CategoryOf(node.key) * kCategoryScale + IdOf(node.key));
            AppendU32(reply, static_cast<uint32_t>(node.calls));
            AppendU32(reply, static_cast<uint32_t>(node.time));
            AppendS32(reply, node.firstChild);
            AppendS32(reply, node.nextSibling);
        }
    }
    if (m_streaming) {
        AppendU32(reply, 1);
        // No total length is written; the node count inside each frame's sample tells how many
        // numbers belong to it.
        for (int32_t sample : m_samples) AppendS32(reply, sample);
        m_samples.clear();
    } else {
        AppendU32(reply, 0);
    }
    Reset();
}

void CProfiler::Dump()
{
    // Opening with "w" replaces the previous report. Dump does not reset the counters, so a later
    // report covers the earlier period too.
    std::FILE* file = std::fopen(m_dumpFile.c_str(), "w");
    ReleaseConsole.Output("Dumping profile data to %s\n", m_dumpFile.c_str());
    if (file == nullptr) {
        ReleaseConsole.Output("...FAILED to open file\n");
        return;
    }
    // The names are collected once per Start and copied into strings. Negative indexes are skipped
    // because they would turn into huge vector positions, and gaps between indexes stay as empty
    // names.
    if (!m_codeNamesBuilt) {
        m_codeNamesBuilt = true;
        for (CCode* code = Code_ListHead(); code != nullptr; code = code->next) {
            if (code->index < 0) continue;
            if (static_cast<size_t>(code->index) >= m_codeNames.size()) m_codeNames.resize(static_cast<size_t>(code->index) + 1);
            m_codeNames[static_cast<size_t>(code->index)] = code->name != nullptr ? code->name : "";
        }
    }
    // Nodes of the same section are one entry wherever they sit in the tree.
    struct Merged {
        uint32_t key;
        uint64_t calls;
        uint64_t time;
    };
    std::map<uint32_t, size_t> byKey;
    std::vector<Merged> merged;
    // Starts at 1 to leave out the root, which stands for the frame and is no section.
    for (size_t i = 1; i < m_nodes.size(); ++i) {
        const ProfileNode& node = m_nodes[i];
        // merged.size() is the position a new entry will take. If the key is already present,
        // emplace keeps the old position and the node is added to that entry. A section nested in
        // itself adds both times, so 100 with an inner 40 shows as 140.
        auto [at, added] = byKey.emplace(node.key, merged.size());
        if (added) merged.push_back(Merged{node.key, 0, 0});
        merged[at->second].calls += node.calls;
        merged[at->second].time += node.time;
    }
    // Longest time first; equal times keep the order in which their nodes were created.
    std::stable_sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) { return a.time > b.time; });

    const std::string game = g_RunnerOptions.gameDataPath.value_or("");
    const int32_t platform = kPlatformNumber;
    const char* platformName = platform >= 0 && platform <= 18 ? kPlatformNames[platform] : "?";
    WriteLine(file, "%s (%s)\n", game.c_str(), platformName);
    WriteLine(file, "%-30s %d", "Frame Count:", m_frameCount);
    WriteLine(file, "%-30s %d", "Frame total ms:", static_cast<int32_t>(static_cast<double>(m_frameTime) / 1000.0));
    const double frames = static_cast<double>(m_frameCount);
    WriteLine(file, "%-30s %.2f", "Average frame time(ms):", static_cast<double>(m_frameTime) / 1000.0 / frames);
    WriteLine(file, "%-30s %.2f", "Average step time(ms):", static_cast<double>(m_stepTime) / 1000.0 / frames);
    WriteLine(file, "%s", "");
    WriteLine(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Merged& entry : merged) {
        // Remains in the report when a code or built-in id cannot be turned into a name.
        std::string name = "<?>";
        const uint32_t category = CategoryOf(entry.key);
        const int32_t id = static_cast<int32_t>(IdOf(entry.key));
        if (category == static_cast<uint32_t>(ProfileCategory::Routine)) {
            const char* routine = ProfileRoutine_Name(id);
            name = std::string("[") + (routine != nullptr ? routine : "") + "]";
        } else if (category == static_cast<uint32_t>(ProfileCategory::Code)) {
            if (static_cast<size_t>(id) < m_codeNames.size() && !m_codeNames[static_cast<size_t>(id)].empty())
                name = m_codeNames[static_cast<size_t>(id)];
        } else if (category == static_cast<uint32_t>(ProfileCategory::Builtin)) {
            const BuiltinFunction* row = nullptr;
            BuiltinHandler handler = nullptr;
            int32_t count = 0;
            Code_Function_GetInfo(id, row, handler, count);
            if (row != nullptr) name = row->name;
        }
        // Times are stored in microseconds, hence the factor 0.001. A section with 30,000
        // microseconds and 60 calls over 20 frames prints 1.500 ms per frame, 0.500 ms per call
        // and 3.000 calls per frame.
        WriteLine(file, "%-50s %-12.3f %-12.3f %.3f", name.c_str(), static_cast<double>(entry.time) / frames * 0.001,
                  static_cast<double>(entry.time) / static_cast<double>(entry.calls) * 0.001,
                  static_cast<double>(entry.calls) / frames);
    }
    std::fclose(file);
}

// Must run before Free, which clears both m_started and the file name and so turns this into a
// no-op.
void CProfiler::FinalDump()
{
    if (m_started && m_dumping && !m_dumpFile.empty()) Dump();
}

// Leaves no root node behind, so Begin must not be called again until Start. Closing the gate
// keeps new ProfileScope objects from doing so.
void CProfiler::Free()
{
    if (!m_started) return;
    m_started = m_enabled = false;
    Profiler_SetActive(false);
    m_stack = {};
    m_nodes = {};
    m_samples = {};
    m_codeNames = {};
    m_dumpFile.clear();
}

CProfiler& Profiler_Get() { return ServicesProcess_Get().profiler; }

void Profiler_ResetState()
{
    CProfiler& profiler = Profiler_Get();
    profiler.Free();
    // Assigning a new object also resets the fields Free leaves alone, such as the overhead, the
    // totals and the mode flags.
    profiler = CProfiler{};
    Profiler_SetActive(false);
}
