#pragma once
// The frame's turn of the part of the service layer not built yet: the remote debugger's turn at
// the end of the frame. Without it there is no debugger to serve.
class ServiceLayer {
public:
    virtual ~ServiceLayer() = default;
    virtual void DebuggerTurn() = 0;
};

// The installed service layer, or the one with nothing to serve.
ServiceLayer& Services();
// Null puts back the one with nothing to serve.
void Services_Install(ServiceLayer* service);
