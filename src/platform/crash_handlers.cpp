#include "platform/crash_handlers.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {

const char* g_crashMessage = "";
size_t g_crashMessageLength = 0;

void OnFatalSignal(int)
{
    // Only async-signal-safe calls here.
    ssize_t ignored = write(STDOUT_FILENO, g_crashMessage, g_crashMessageLength);
    (void)ignored;
    _exit(1);
}

}  // namespace

void Platform_InstallCrashHandlers(const char* message)
{
    g_crashMessage = message ? message : "";
    g_crashMessageLength = std::strlen(g_crashMessage);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}
