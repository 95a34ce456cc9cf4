#pragma once
// The calls the profiler has counted to a routine's sections so far.
#include <cstdint>

#include "services/profiler.h"

namespace runner_test {

inline uint64_t ProfiledCalls(ProfileRoutine routine)
{
    const uint32_t key = uint32_t(ProfileCategory::Routine) << 28 | uint32_t(routine);
    uint64_t calls = 0;
    for (const ProfileNode& node : Profiler_Get().Nodes())
        if (node.key == key) calls += node.calls;
    return calls;
}

}  // namespace runner_test
