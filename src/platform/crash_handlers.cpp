#include "platform/crash_handlers.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "platform/platform_process.h"

#if !defined(GS_FUZZ_BUILD)
namespace {

void OnFatalSignal(int)
{
    // Only async-signal-safe calls here: the state is plain members of a static object.
    const CrashHandlerState& crash = PlatformProcess_Get().crash;
    ssize_t ignored = write(STDOUT_FILENO, crash.message, crash.messageLength);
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
    CrashHandlerState& crash = PlatformProcess_Get().crash;
    crash.message = message ? message : "";
    crash.messageLength = std::strlen(crash.message);

    stack_t alternate;
    std::memset(&alternate, 0, sizeof alternate);
    alternate.ss_sp = crash.stack;
    alternate.ss_size = sizeof crash.stack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
#endif
}
