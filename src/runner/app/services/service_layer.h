#pragma once
// The frame's turns of the service layer: its tick in the input stage, the store's statistics after
// the begin step (beside the network sockets), and the remote debugger's turn at the end of the
// frame. The service layer installs itself here; without it there is no statistic or debugger to
// serve.
class ServiceLayer {
public:
    virtual ~ServiceLayer() = default;
    virtual void Step() = 0;
    virtual void StepStatistics() = 0;
    virtual void DebuggerTurn() = 0;
};

// The installed service layer, or the one with nothing to serve.
ServiceLayer& Services();
// Null puts back the one with nothing to serve.
void Services_Install(ServiceLayer* service);
