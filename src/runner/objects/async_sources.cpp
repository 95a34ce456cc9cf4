#include "runner/objects/async_sources.h"
#include "platform/service_slot.h"

#include "io/net/http_requests.h"
#include "services/service_callbacks.h"

namespace {

class NoAsyncSources final : public AsyncSourceService {
public:
    void DeliverPushNotifications() override {}
    void DispatchServiceCallbacks() override {}
    void PollHttp() override {}
};

class RunnerAsyncSources final : public AsyncSourceService {
public:
    void DeliverPushNotifications() override {}
    void DispatchServiceCallbacks() override { Services_DispatchCallbacks(); }
    void PollHttp() override { HTTP_PollRequests(); }
};

NoAsyncSources g_noSources;

}  // namespace

constinit ServiceSlot<AsyncSourceService> AsyncSources{"AsyncSources", g_noSources};
const ServiceListing g_sourcesListed{AsyncSources};

AsyncSourceService& AsyncSources_Runner()
{
    static RunnerAsyncSources sources;
    return sources;
}
