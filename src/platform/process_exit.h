#pragma once
// Ending the process from deep inside the runner.

// Registers a function that must run before the process ends through Platform_ExitProcess
// (for example to write out a log buffer). At most a handful are kept.
void Platform_AddExitFlush(void (*flush)());

// Runs the registered flushes, flushes every open stdio stream and ends the process at once with
// `code`, without running static destructors or atexit handlers: worker threads may still be using
// that state.
[[noreturn]] void Platform_ExitProcess(int code);

// SIGTERM and SIGINT ask the run to end the way closing the window does: the next pump of window
// messages reports it and the game ends through its own shut-down; a modal box open meanwhile closes
// (platform/endable_box.h). A second one of the same signal ends the process at once. A SIGINT the
// process was started ignoring stays ignored.
void Platform_CatchTermination();
// Whether a termination arrived since the last call.
bool Platform_TakeTerminationRequest();
// Whether a termination arrived since the last Platform_TakeTerminationRequest, leaving it to be taken.
bool Platform_TerminationAsked();
// Whether `handler` is the one Platform_CatchTermination installs (async-signal-safe).
bool Platform_IsTerminationHandler(void (*handler)(int));
