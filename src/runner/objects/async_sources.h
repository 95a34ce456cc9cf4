#pragma once
// What the asynchronous stage asks to report before it walks the requests: the push notifications
// and platform-service callbacks that arrived, and the HTTP transfers (finished ones collected,
// queued ones started). The parts that own them install themselves here; without them nothing
// arrives and no transfer runs, so the null one does nothing.
#include "platform/service_slot.h"
class AsyncSourceService {
public:
    virtual ~AsyncSourceService() = default;
    virtual void DeliverPushNotifications() = 0;
    virtual void DispatchServiceCallbacks() = 0;
    virtual void PollHttp() = 0;
};

// The installed sources, or the null ones.
// Installing null puts back the null sources.
extern constinit ServiceSlot<AsyncSourceService> AsyncSources;
// The runner's sources: the service callbacks and the HTTP workers; no push notification arrives.
AsyncSourceService& AsyncSources_Runner();
