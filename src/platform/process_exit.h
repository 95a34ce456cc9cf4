#pragma once
// Ending the process from deep inside the runner.

// Flushes every open stdio stream and ends the process at once with `code`, without running
// static destructors or atexit handlers: worker threads may still be using that state.
[[noreturn]] void Platform_ExitProcess(int code);
