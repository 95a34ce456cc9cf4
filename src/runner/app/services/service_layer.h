#pragma once
// The frame's turn of the part of the service layer not built yet: the remote debugger's turn at
// the end of the frame. Without it there is no debugger to serve.
#include "platform/service_slot.h"
class ServiceLayer {
public:
    virtual ~ServiceLayer() = default;
    virtual void DebuggerTurn() = 0;
};

// The installed service layer, or the one with nothing to serve.
// Installing null puts back the one with nothing to serve.
extern constinit ServiceSlot<ServiceLayer> Services;
