#include "runner/objects/async_sources.h"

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
AsyncSourceService* g_sources = &g_noSources;

}  // namespace

AsyncSourceService& AsyncSources() { return *g_sources; }

void AsyncSources_Install(AsyncSourceService* service) { g_sources = service != nullptr ? service : &g_noSources; }

AsyncSourceService& AsyncSources_Runner()
{
    static RunnerAsyncSources sources;
    return sources;
}
