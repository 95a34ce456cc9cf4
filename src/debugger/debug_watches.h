#pragma once
// Watch expressions: the debugger sends each watch as bytecode with the names of the variables and
// functions it uses and the places to link them in; the runner links it, runs it in caught mode on
// the debugging loop (where the game stopped, when it stopped inside code) and sends back the
// value. Every place a watch names must lie inside its own code, and the linked code passes the
// loader's verification before anything of it runs; a watch that fails either, or whose run raises
// an error, answers "Unable to evaluate".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"

class CInstance;
struct StandByInstanceDeleter {
    void operator()(CInstance* instance) const;
};

// The strings of the watch request served last, which its watches' code names by index, and the
// stand-by instance watches run on when the game is not stopped inside code: made on first use and
// kept for the run, so what one watch sets on it the next one reads.
struct DebugWatchState {
    std::vector<std::string> strings;
    std::unique_ptr<CInstance, StandByInstanceDeleter> standBy;
};
extern constinit PassSlot<DebugWatchState> DebugWatchesPass;

class DebugReply;
class DebugRequest;

// Read sub-command 10.
void Debug_EvaluateWatches(DebugRequest& request, DebugReply& reply);
// The string constants of the watch running now (push.ds), or null.
const char* Debug_WatchString(uint32_t index);
