#pragma once
// The frame's turns of the parts of the service layer not built yet: the store's statistics after
// the begin step (beside the network sockets), and the remote debugger's turn at the end of the
// frame. Without them there is no statistic or debugger to serve.
class ServiceLayer {
public:
    virtual ~ServiceLayer() = default;
    virtual void StepStatistics() = 0;
    virtual void DebuggerTurn() = 0;
};

// The installed service layer, or the one with nothing to serve.
ServiceLayer& Services();
// Null puts back the one with nothing to serve.
void Services_Install(ServiceLayer* service);
