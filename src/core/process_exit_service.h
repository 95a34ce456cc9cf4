#pragma once
// How a fatal runtime error ends the process. The installed service is the process's own end
// through the platform (at once, with the exit code); tests install one of their own to observe the
// exit in-process, and one that returns makes the error routine return to its caller.
#include "platform/service_slot.h"
class ProcessExitService {
public:
    virtual ~ProcessExitService() = default;
    virtual void Exit(int code) = 0;
};
// Installing null puts back the process's own end.
extern constinit ServiceSlot<ProcessExitService> ProcessExits;
