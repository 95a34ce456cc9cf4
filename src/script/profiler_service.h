#pragma once
// The profiler as running code reaches it: while it records, each run of a code object and each
// built-in call that bytecode makes is one section. The programs install the runner's profiler;
// without it the flag stays clear and nothing is recorded.
#include <cstdint>

#include "platform/service_slot.h"
#include "script/script_process.h"

namespace ProfileCategory {
constexpr int32_t Builtin = 0;   // the section's id is the function id
constexpr int32_t Code = 1;      // the section's id is the code index
}  // namespace ProfileCategory

// Whether the profiler records now. The installed profiler keeps it (set for a frame while it is
// enabled and not paused), one predictable load rather than a virtual call: the interpreter reads
// it at each code object's entry, at each built-in call made the general way, and once a run (and
// after each handler) for its built-in calls made in place, which then go the general way while it
// is set.
inline bool Profiler_Active() { return ScriptProcess_Get().profilerActive; }
inline void Profiler_SetActive(bool active) { ScriptProcess_Get().profilerActive = active; }

class ProfilerService {
public:
    virtual ~ProfilerService() = default;
    virtual void Begin(int32_t category, int32_t id) = 0;
    virtual void End() = 0;
};
// Installing null puts back the profiler that never records.
extern constinit ServiceSlot<ProfilerService> Profiler;
