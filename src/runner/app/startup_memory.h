#pragma once
// What loading alone needed, given back before the first room.

// The shader compiler's tables go (every program the game builds at load is built by now; a later
// build makes them again) and the heap's free pages return to the system.
void StartUp_ReleaseLoadMemory();
