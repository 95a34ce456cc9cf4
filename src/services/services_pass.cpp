/*
 * Keeps the state of one game pass in a single heap object and points the global slots at its
 * members while it lives. Beginning a pass first ends the one before it, and the process object
 * holds the pointer to the living one. A slot read between passes builds a pass through the slot's
 * fallback function.
 */
#include "services/services_pass.h"

#include "services/achievement_cache.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "services/service_callbacks.h"
#include "services/services_process.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"
#include "services/system_queries.h"

namespace {

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void ServicesPass_MakeIfNone();

}  // namespace

constinit PassSlot<AchievementState> AchievementsPass{ServicesPass_MakeIfNone};
constinit PassSlot<ServiceCallbackState> ServiceCallbacksPass{ServicesPass_MakeIfNone};
constinit PassSlot<DebugOverlayState> DebugOverlayPass{ServicesPass_MakeIfNone};
constinit PassSlot<PauseState> PausePass{ServicesPass_MakeIfNone};
constinit PassSlot<SteamState> SteamPass{ServicesPass_MakeIfNone};

struct ServicesPass {
    AchievementState achievements;
    ServiceCallbackState callbacks;
    DebugOverlayState debugOverlay;
    PauseState pause;
    SteamState steam;

    // The members are already constructed when this body runs, so each slot is bound to finished
    // state.
    ServicesPass()
    {
        AchievementsPass.Bind(&achievements);
        ServiceCallbacksPass.Bind(&callbacks);
        DebugOverlayPass.Bind(&debugOverlay);
        PausePass.Bind(&pause);
        SteamPass.Bind(&steam);
    }
    ServicesPass(const ServicesPass&) = delete;
    ServicesPass& operator=(const ServicesPass&) = delete;
    ~ServicesPass()
    {
        // This body runs before the members are destroyed, so the slots let go while the state
        // still exists.
        AchievementsPass.Bind(nullptr);
        ServiceCallbacksPass.Bind(nullptr);
        DebugOverlayPass.Bind(nullptr);
        PausePass.Bind(nullptr);
        SteamPass.Bind(nullptr);
    }
};

namespace {

void ServicesPass_MakeIfNone()
{
    ServicesPass*& living = ServicesProcess_Get().pass;
    if (living == nullptr)
        living = new ServicesPass;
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
    // The link's holders are the library's to unregister while it is open.
    ServicesPass*& living = ServicesProcess_Get().pass;
    // Skipped without a pass, since a slot read in there would make a new one.
    if (living != nullptr) SteamLink_Close();
    ServicesPass* ending = living;
    // Cleared before the delete, so the process object does not point at a pass being torn down;
    // with none living, the delete does nothing.
    living = nullptr;
    delete ending;
}
