#pragma once
// What the core keeps for the whole process, across the passes of the restart loop, in one place.
// Each member says why it outlives a pass. Per-game state lives in the core pass (core/core_pass.h).
// Constant-initialised: static initialisers of other files may use it before main.
#include <cstdint>

#include "core/mark_work_list.h"
#include "core/random_state.h"
#include "core/running_call.h"
#include "core/script_value_pool.h"
#include "core/value.h"
#include "core/variable_names_state.h"
#include "platform/threads.h"

class QMObjectBase;
struct VariableListNode;

using ThreadStarter = int (*)(PlatformThreadHandle&, PlatformThreadFunction, void*);

struct CoreProcess {
    // Kept by a restart, as the restart loop does.
    RandomGeneratorState random = Random_InitialState();   // the scripts' generator
    uint32_t crtRandom = 1;                                 // the C runtime's rand; game_restart reseeds it
    VariableNamesState variableNames;                       // the name list

    // Stamps that never repeat in the process: caches and lists compare against them.
    uint32_t builtinGeneration = 0;   // generations given to built-in tables so far
    uint64_t linkStamp = 0;           // instance-list links
    uint64_t namedListEpoch = 1;      // changes of any named variable list
    uint32_t markGeneration = 0;      // the collector's generation

    // Taken again at each pass start; read from other threads while a pass begins.
    int64_t clockStart = 0;

    // Pools of free storage, holding no game data between uses (a pass's end deletes the pooled
    // objects and list nodes; the value pool keeps its blocks).
    ScriptValuePool valuePool;                    // every object's slot cells
    QMObjectBase* pooledObjects = nullptr;        // freed ordinary objects
    int32_t pooledObjectCount = 0;
    QMObjectBase* frameLocals = nullptr;          // freed frames' locals
    QMObjectBase* waitingFrameLocals = nullptr;   // frames' locals in use, not yet registered (newest first)
    // Frames of the running code whose locals wait in cells on the interpreter's stack for their
    // object, beside the list above so that one look tells whether either has any.
    int64_t stackFrameLocals = 0;
    VariableListNode* freeListNodes = nullptr;    // freed variable-list nodes
    int32_t freeListNodeCount = 0;
    MarkWorkList markWork;                        // the collector's work list, empty between collections

    // Cells handed back where a value has nowhere to go: a refused slot access, a discarded element.
    ScriptValue refusedSlotCell{{0.0}, 0, ValueKind::Real};
    ScriptValue discardedElementCell{{0.0}, 0, ValueKind::Real};

    // How threads start; tests put in one that fails.
    ThreadStarter startThread = Platform_StartThread;

    // The call that runs now; empty between calls.
    RunningCall call;
};

extern constinit CoreProcess g_CoreProcess;
inline CoreProcess& CoreProcess_Get() { return g_CoreProcess; }
inline RunningCall& RunningCall_Get() { return g_CoreProcess.call; }
