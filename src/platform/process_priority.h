#pragma once
// The scheduling priority of the calling thread, as a nice value (-20 highest to 19 lowest).
// Raising it above where it stands needs the privilege to do so; without it the call fails and the
// priority stays.

// True when the calling thread's nice value is now `nice`.
bool Platform_SetThreadNice(int nice);
// The calling thread's nice value.
int Platform_GetThreadNice();

// How many CPUs the calling thread may run on (its affinity), at least 1.
int Platform_ProcessorsAvailable();
