#pragma once
// What the services keep for the whole process, beside the pass that owns a game's achievements,
// callbacks, overlay, pause and Steam state (services/services_pass.h).
#include <mutex>

#include "services/profiler.h"

struct ServicesPass;

struct ServicesProcess {
    // The pass that lives; null between passes.
    ServicesPass* pass = nullptr;
    // Locks held by threads that post into the achievement cache and the callback queue: a lock
    // holds no data of a pass.
    std::recursive_mutex achievementLock;
    std::recursive_mutex callbackLock;
    // The profiler the wiring installs once; each pass's end puts its contents back
    // (Profiler_ResetState).
    CProfiler profiler;
    // A Steam start that failed is not tried again while the process lives: a later pass (another
    // game started in its place) only logs that Steam is already initialised. A link that was shut
    // down is started anew.
    bool steamStartFailed = false;
};

// Made on first use and never destroyed: threads may still post while the process ends.
ServicesProcess& ServicesProcess_Get();
