#include "services/services_pass.h"

#include "services/achievement_cache.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "services/service_callbacks.h"
#include "services/steam/steam_link.h"
#include "services/system_queries.h"

namespace {

struct ServicesPass;
ServicesPass* g_pass = nullptr;   // the pass that lives; null between passes

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void ServicesPass_MakeIfNone();

}  // namespace

constinit PassSlot<AchievementState> AchievementsPass{ServicesPass_MakeIfNone};
constinit PassSlot<ServiceCallbackState> ServiceCallbacksPass{ServicesPass_MakeIfNone};
constinit PassSlot<DebugOverlayState> DebugOverlayPass{ServicesPass_MakeIfNone};
constinit PassSlot<PauseState> PausePass{ServicesPass_MakeIfNone};

namespace {

struct ServicesPass {
    AchievementState achievements;
    ServiceCallbackState callbacks;
    DebugOverlayState debugOverlay;
    PauseState pause;

    ServicesPass()
    {
        AchievementsPass.Bind(&achievements);
        ServiceCallbacksPass.Bind(&callbacks);
        DebugOverlayPass.Bind(&debugOverlay);
        PausePass.Bind(&pause);
    }
    ServicesPass(const ServicesPass&) = delete;
    ServicesPass& operator=(const ServicesPass&) = delete;
    ~ServicesPass()
    {
        AchievementsPass.Bind(nullptr);
        ServiceCallbacksPass.Bind(nullptr);
        DebugOverlayPass.Bind(nullptr);
        PausePass.Bind(nullptr);
    }
};

void ServicesPass_MakeIfNone()
{
    if (g_pass == nullptr)
        g_pass = new ServicesPass;
}

}  // namespace

void ServicesPass_Begin()
{
    ServicesPass_End();
    ServicesPass_MakeIfNone();
}

void ServicesPass_End()
{
    Profiler_ResetState();
    // The Steam link starts again in every pass's start-up: nothing of the last pass's link stays.
    SteamLink_ResetState();
    ServicesPass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
