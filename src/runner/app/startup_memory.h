#pragma once
// What loading alone needed, given back before the first room.

// The shader compiler's tables go (every program the game builds at load is built by now; a later
// build makes them again), the heap's free pages return to the system, and so do the pages of the
// program's and libraries' code and constants that starting touched (the GL driver's compiler
// library alone held some 45 MB of them; a frame maps back the few it runs).
void StartUp_ReleaseLoadMemory();
