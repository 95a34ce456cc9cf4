#pragma once
// Fatal-signal handlers for unattended runs: a crash prints one fixed line on standard output
// and ends the process with exit code 1, so test drivers see a clean failure, not a hang or a core.

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. `message` must stay
// valid for the life of the process. A fuzz build installs nothing: the fuzzer's handlers stay.
void Platform_InstallCrashHandlers(const char* message);
