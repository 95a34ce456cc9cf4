#pragma once
// The core's state for one pass of the restart loop: the game state, the built-in function table
// (under a generation no earlier table had), the collector's object table, the room passes'
// instance queues, the error report's state and the runtime errors', the constants, the built-in
// variable table, the global variables, what new instance records read of the loaded game, and
// the game's switches. Each part is reached through its own slot (core/pass_slot.h); a read with
// no pass living makes one.
// What outlives a pass stays outside: the process's state (core/core_process.h: the variable-name
// list a restart keeps, the random generators, stamps, pools) and the memory manager.

// Ends the living pass, if any, and makes a fresh one.
void CorePass_Begin();
// Releases what the pass's state owns (constants, built-in variable names, the global object, the
// caption strings) and destroys it. Last of the engine's areas: the areas above may still release
// values into the core.
void CorePass_End();
