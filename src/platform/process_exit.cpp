#include "platform/process_exit.h"

#include <unistd.h>

#include <cstdio>

void Platform_ExitProcess(int code)
{
    std::fflush(nullptr);
    _exit(code);
}
