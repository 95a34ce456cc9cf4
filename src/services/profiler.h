#pragma once
// The profiler: instrumented routines open and close timed sections; the sections of a frame form
// a tree under the frame, and each node keeps a call count and a total time from which the
// profiler's own cost is taken out. It writes a text report to a file ("-profiledump": every given
// number of seconds and at the end) and a profile block for the remote debugger. While it does not
// record, an instrumented routine costs one flag test.
#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "script/profiler_service.h"

namespace ProfileCategory {
constexpr int32_t Routine = 6;   // the section's id is a ProfileRoutine
}  // namespace ProfileCategory

// The named routines the runner times.
enum class ProfileRoutine : int32_t {
    HandleCollision = 0,
    CollisionInstance = 1,
    ComputeBoundingBox = 2,
    PreciseCollision = 3,
    HandleStep = 4,
    HandleInstanceMovement = 5,
    PhysicsWorldUpdate = 6,
    UpdateActiveLists = 7,
    HandleAlarm = 8,
    HandleMouse = 9,
    HandleOther = 10,
    ParticleSystemUpdateAll = 11,
    DrawRoom = 12,
    DrawTheRoom = 13,
    GraphicsFlush = 14,
    SpriteDraw = 15,
    SpriteDrawSimple = 16,
    SoundTick = 17,
    ProcessMessages = 18,
    MainloopProcess = 19,
    RoomSpeedSync = 20,
    DoAStep = 21,
    RoundTrip = 22,
    ProfileCode = 23,
    TickDebugger = 24,
    StartFrame = 25,
    EndFrame = 26,
};
const char* ProfileRoutine_Name(int32_t id);

struct ProfileNode {
    uint32_t key = 0;   // category in the top 4 bits, id in the low 28
    uint64_t calls = 0;
    uint64_t time = 0;   // microseconds, corrected
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    uint32_t frameTime = 0;   // streaming: time in the current frame, cleared when sampled
};

// Profiler_Active() (profiler_service.h) is true for a frame by FrameBegin while the profiler is
// enabled and not paused.

class CProfiler final : public ProfilerService {
public:
    // (Re)starts: with a file the profile is dumped there (a name without a folder lands in the
    // save area) every `intervalSeconds` (0 or less: only at the end); without one, per-frame
    // samples are kept for the debugger.
    void Start(const char* dumpFile, int32_t intervalSeconds);
    void SetEnabled(bool enabled);
    void SetPaused(bool paused);
    void FrameBegin();
    void FrameEnd();
    void Begin(int32_t category, int32_t id) override;
    void End() override;
    bool Recording() const { return Profiler_Active(); }
    void BeginStep();
    void EndStep();
    void Dump();
    void FinalDump();
    // Appends the debugger's profile block, then starts a new measurement period.
    void WriteToDebugger(std::vector<uint8_t>& reply);
    void Reset();
    void Free();

    bool Started() const { return m_started; }
    bool Enabled() const { return m_enabled; }
    int32_t FrameCount() const { return m_frameCount; }
    uint64_t FrameTime() const { return m_frameTime; }
    uint64_t StepTime() const { return m_stepTime; }
    uint64_t PreviousOverhead() const { return m_previousOverhead; }
    const std::vector<ProfileNode>& Nodes() const { return m_nodes; }
    const std::vector<int32_t>& Samples() const { return m_samples; }
    const std::string& DumpFileName() const { return m_dumpFile; }

private:
    struct OpenSection {
        int32_t category;
        int32_t id;
        int32_t node;
        uint64_t start;
    };
    // The runner's clock (core/clock.h), in microseconds.
    static uint64_t Clock() { return static_cast<uint64_t>(::Clock().Now()); }
    void AddRoot();

    uint64_t m_overhead = 0;
    uint64_t m_previousOverhead = 0;
    std::vector<OpenSection> m_stack;
    std::vector<ProfileNode> m_nodes;
    bool m_started = false;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_inFrame = false;
    bool m_streaming = false;
    bool m_dumping = false;
    std::string m_dumpFile;
    uint64_t m_lastDumpTime = 0;
    int32_t m_interval = 0;
    std::vector<std::string> m_codeNames;
    bool m_codeNamesBuilt = false;
    int32_t m_frameCount = 0;
    uint64_t m_frameTime = 0;
    uint64_t m_frameStartInterval = 0;
    uint64_t m_frameStart = 0;
    uint64_t m_stepStart = 0;
    uint64_t m_stepTime = 0;
    uint64_t m_lastStep = 0;
    int32_t m_currentNode = 0;
    std::vector<int32_t> m_samples;

public:
    CProfiler();
};

// The one profiler of the run.
CProfiler& Profiler_Get();
// Freed and back to a new profiler reading the runner's clock.
void Profiler_ResetState();

// Opens a routine's section while the profiler records and closes it when the scope ends.
class ProfileScope {
public:
    explicit ProfileScope(ProfileRoutine routine) : m_open(Profiler_Active())
    {
        if (m_open) Profiler_Get().Begin(ProfileCategory::Routine, static_cast<int32_t>(routine));
    }
    ~ProfileScope()
    {
        if (m_open && Profiler_Active()) Profiler_Get().End();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool m_open;
};
