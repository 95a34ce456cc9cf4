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
constinit ServiceSlot<AsyncSourceService> g_sources{"AsyncSources", g_noSources};
const ServiceListing g_sourcesListed{g_sources};

}  // namespace

AsyncSourceService& AsyncSources() { return g_sources.Get(); }

void AsyncSources_Install(AsyncSourceService* service) { g_sources.Install(service); }

AsyncSourceService& AsyncSources_Runner()
{
    static RunnerAsyncSources sources;
    return sources;
}
