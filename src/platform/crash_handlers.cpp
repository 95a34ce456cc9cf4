#include "platform/crash_handlers.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#if !defined(GS_FUZZ_BUILD)
namespace {

const char* g_crashMessage = "";
size_t g_crashMessageLength = 0;
// A stack overflow leaves no room on the thread's own stack to run the handler, so it runs on
// this one.
alignas(16) char g_handlerStack[64 * 1024];

void OnFatalSignal(int)
{
    // Only async-signal-safe calls here.
    ssize_t ignored = write(STDOUT_FILENO, g_crashMessage, g_crashMessageLength);
    (void)ignored;
    _exit(1);
}

}  // namespace
#endif

void Platform_InstallCrashHandlers(const char* message)
{
#if defined(GS_FUZZ_BUILD)
    // The fuzzer's own handlers save the input that crashed; these would end the run without it.
    (void)message;
#else
    g_crashMessage = message ? message : "";
    g_crashMessageLength = std::strlen(g_crashMessage);

    stack_t alternate;
    std::memset(&alternate, 0, sizeof alternate);
    alternate.ss_sp = g_handlerStack;
    alternate.ss_size = sizeof g_handlerStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
#endif
}
