/*
 * Brings the Steam client library up and down and carries the calls the rest of the program makes
 * through it. Starting runs in a fixed order: open the library, resolve its entry points, start
 * the API, fetch the interfaces, then start the services that use them; a failure at any step
 * closes the library and marks the start as failed for the process. Shutdown stops the services
 * and releases the awaited calls before the API goes. The awaited calls form a linked list that
 * starts in the link state, which holders join and leave by themselves.
 */
#include "services/steam/steam_link.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/event_numbers.h"
#include "io/async_request.h"
#include "platform/dynamic_library.h"
#include "services/services_process.h"
#include "services/steam/steam_friends.h"
#include "services/steam/steam_remote_storage.h"
#include "services/steam/steam_state.h"
#include "services/steam/steam_ugc.h"
#include "services/steam/steam_user_stats.h"

namespace {

SteamLinkState& Link() { return SteamPass.Get().link; }

// Looks one entry point up; a missing one is logged and remembered, and the look-up goes on.
template <class Fn>
void Look(const char* name, Fn& slot)
{
    void* symbol = DynamicLibrary_Symbol(Link().library, name);
    if (symbol == nullptr) {
        DebugConsole.Output("ERROR: Failed to find function %s error %d\n", name, errno);
        Link().entryPointMissing = true;
    }
    // Stored even when null, so the caller has to check entryPointMissing before it uses the
    // table.
    slot = reinterpret_cast<Fn>(symbol);
}

// On failure the library may still be open and the table partly filled; Steam_Init clears both
// through UnloadSteamLib.
bool LoadSteamLib(const std::string& folder)
{
    const std::string path = folder + "/" + kSteamLibraryName;
    std::string reason;
    Link().library = DynamicLibrary_Open(path.c_str(), reason);
    if (Link().library == nullptr) {
        DebugConsole.Output("ERROR: Failed to load %s error %d\n", kSteamLibraryName, errno);
        Link().errorText = "Error loading libsteam_api.so";
        return false;
    }
    SteamEntryPoints& api = Link().api;
    Look("SteamAPI_Init", api.init);
    Look("SteamAPI_InitSafe", api.initSafe);
    Look("SteamClient", api.client);
    Look("SteamAPI_RunCallbacks", api.runCallbacks);
    Look("SteamAPI_Shutdown", api.shutdown);
    Look("SteamAPI_GetHSteamUser", api.getUser);
    Look("SteamAPI_GetHSteamPipe", api.getPipe);
    Look("SteamAPI_RegisterCallback", api.registerCallback);
    Look("SteamAPI_UnregisterCallback", api.unregisterCallback);
    Look("SteamAPI_RegisterCallResult", api.registerCallResult);
    Look("SteamAPI_UnregisterCallResult", api.unregisterCallResult);
    // Tested once after all the look-ups, so the log names every missing function and not just the
    // first.
    if (Link().entryPointMissing) {
        Link().errorText = "Failed to find steam api functions";
        return false;
    }
    return true;
}

// The library closed, and with it every entry point and interface forgotten.
void UnloadSteamLib()
{
    // The null test lets this run again after the library is closed. Steam objects must be gone by
    // now, since their destructors call through the table cleared below.
    if (Link().library != nullptr) DynamicLibrary_Close(Link().library);
    Link().library = nullptr;
    Link().entryPointMissing = false;
    Link().api = SteamEntryPoints{};
    Link().interfaces = SteamInterfaces{};
}

// Stores each interface as it arrives; false at the first one that is missing.
bool Steam_InitInterfaces(SteamInterfaces& set)
{
    const SteamEntryPoints& api = Link().api;
    if (api.client() == nullptr) return false;
    const HSteamUser user = api.getUser();
    const HSteamPipe pipe = api.getPipe();
    // One helper serves both typed and void* slots. The slot is written before the test, so a
    // failed fetch leaves null there and the slots after it untouched.
    auto fetch = [&](auto& slot, auto accessor, const char* version) {
        slot = (api.client()->*accessor)(user, pipe, version);
        return slot != nullptr;
    };
    // The && chain stops at the first null. Each version string has to agree with the interface as
    // declared in the header, because calls go by position in its virtual table. Utils is fetched
    // apart from the rest as it takes only the pipe.
    return fetch(set.user, &ISteamClient::GetISteamUser, "SteamUser018") &&
           fetch(set.friends, &ISteamClient::GetISteamFriends, "SteamFriends015") &&
           (set.utils = api.client()->GetISteamUtils(pipe, "SteamUtils007")) != nullptr &&
           fetch(set.matchmaking, &ISteamClient::GetISteamMatchmaking, "SteamMatchMaking009") &&
           fetch(set.matchmakingServers, &ISteamClient::GetISteamMatchmakingServers, "SteamMatchMakingServers002") &&
           fetch(set.userStats, &ISteamClient::GetISteamUserStats, "STEAMUSERSTATS_INTERFACE_VERSION011") &&
           fetch(set.apps, &ISteamClient::GetISteamApps, "STEAMAPPS_INTERFACE_VERSION007") &&
           fetch(set.networking, &ISteamClient::GetISteamNetworking, "SteamNetworking005") &&
           fetch(set.remoteStorage, &ISteamClient::GetISteamRemoteStorage, "STEAMREMOTESTORAGE_INTERFACE_VERSION013") &&
           fetch(set.screenshots, &ISteamClient::GetISteamScreenshots, "STEAMSCREENSHOTS_INTERFACE_VERSION002") &&
           fetch(set.http, &ISteamClient::GetISteamHTTP, "STEAMHTTP_INTERFACE_VERSION002") &&
           fetch(set.unifiedMessages, &ISteamClient::GetISteamUnifiedMessages, "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001") &&
           fetch(set.controller, &ISteamClient::GetISteamController, "SteamController003") &&
           fetch(set.ugc, &ISteamClient::GetISteamUGC, "STEAMUGC_INTERFACE_VERSION007") &&
           fetch(set.appList, &ISteamClient::GetISteamAppList, "STEAMAPPLIST_INTERFACE_VERSION001") &&
           fetch(set.music, &ISteamClient::GetISteamMusic, "STEAMMUSIC_INTERFACE_VERSION001") &&
           fetch(set.musicRemote, &ISteamClient::GetISteamMusicRemote, "STEAMMUSICREMOTE_INTERFACE_VERSION001") &&
           fetch(set.htmlSurface, &ISteamClient::GetISteamHTMLSurface, "STEAMHTMLSURFACE_INTERFACE_VERSION_003") &&
           fetch(set.inventory, &ISteamClient::GetISteamInventory, "STEAMINVENTORY_INTERFACE_V001") &&
           fetch(set.video, &ISteamClient::GetISteamVideo, "STEAMVIDEO_INTERFACE_V001");
}

// The text goes in as an argument and not as the format, so a percent sign in a Steam warning is
// printed as it is.
void Steam_WarningHook(int32_t, const char* text) { DebugConsole.Output("%s", text); }

bool StartApi()
{
    DebugConsole.Output("Steam - SteamAPI_InitSafe\n");
    if (!Link().api.initSafe()) {
        DebugConsole.Output("SteamAPI_InitSafe() failed\n");
        Link().errorText = "SteamAPI_InitSafe() returned false";
        return false;
    }
    if (!Steam_InitInterfaces(Link().interfaces)) {
        // The API has started by this point, so it is shut down before the caller closes the
        // library. No error text is set on this path.
        Link().api.shutdown();
        return false;
    }
    DebugConsole.Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    Link().api.client()->SetWarningMessageHook(Steam_WarningHook);
    DebugConsole.Output("Steam - Steam_UserStats_Init()\n");
    // Services start only once the whole interface set is filled, as they reach Steam through it.
    Steam_UserStats_Init();
    DebugConsole.Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    DebugConsole.Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    DebugConsole.Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    DebugConsole.Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    // Set last, so Steam_IsInitialised answers false until every service has started.
    Link().initialised = true;
    DebugConsole.Output("g_bSteamInitialised being set to true");
    return true;
}

// Writes the bare decimal id with no line end: 480 gives three bytes. A file that cannot be opened
// is only logged, and the start goes on without it.
void WriteAppIdFile(int32_t appId, const std::string& folder)
{
    char path[1024];
    std::snprintf(path, sizeof path, "%s/steam_appid.txt", folder.c_str());
    DebugConsole.Output("steamfile:%s\n", path);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        DebugConsole.Output("Failed to open %s\n", path);
        return;
    }
    std::fprintf(file, "%d", appId);
    std::fclose(file);
}

}  // namespace

// Each destructor unlinks its holder and moves the list head on, which is what ends the loop.
void Steam_EndAwaitedCalls()
{
    while (Link().awaited != nullptr) delete Link().awaited;
}

void Steam_Init(int32_t appId, const std::string& libraryFolder)
{
    // The failure flag is kept with the process and not the pass, so a start that failed once is
    // not tried again by a later pass.
    if (Link().initialised || ServicesProcess_Get().steamStartFailed) {
        DebugConsole.Output("Steam already initialised\n");
        return;
    }
    if (appId == 0) return;
    // Set before anything is tried, so it tells that the game asked for Steam, not that the link
    // is up; a failed start leaves it set.
    Link().enabled = true;
    // The id comes from the game file: its negation is taken in 64 bits, where INT32_MIN has one.
    if (appId < 0) DebugConsole.Output("Steam being initialised with appId %lld\n", -static_cast<long long>(appId));
    else WriteAppIdFile(appId, libraryFolder);
    DebugConsole.Output("Steam_Init\n");
    if (!LoadSteamLib(libraryFolder)) {
        DebugConsole.Output("Failed LoadSteamLib() call: %s\n", Link().errorText);
    } else {
        const bool started = StartApi();
        DebugConsole.Output("Steam_Init\n");
        if (started) {
            DebugConsole.Output("LoadSteamLib and _steamInit both ok\n");
            return;
        }
    }
    // Reached from a failed load and a failed start alike. The message is logged first, then the
    // unload clears whatever part of the link was set up.
    ServicesProcess_Get().steamStartFailed = true;
    if (Link().errorText != nullptr) DebugConsole.Output("SteamInit failed: %s\n", Link().errorText);
    else DebugConsole.Output("SteamInit failed with no msg\n");
    UnloadSteamLib();
}

bool Steam_IsInitialised() { return Link().initialised; }

void StoreStats()
{
    if (!Link().initialised) return;
    // Callbacks come first, so statistics changed by a handler are stored in the same step. Call
    // holders may delete themselves inside this call.
    Link().api.runCallbacks();
    Steam_UserStats_StoreChanged();
}

// Does nothing unless a start succeeded, so a second call is harmless. The services stop in the
// order they were started, while the interfaces still work.
void Steam_Shutdown()
{
    if (!Link().initialised) return;
    DebugConsole.Output("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    // Requests Steam never answered release their calls while the library can still take them.
    Steam_EndAwaitedCalls();
    Link().api.shutdown();
    Link().initialised = false;
    UnloadSteamLib();
}

void SteamLink_Close()
{
    Steam_Shutdown();
    // Finds the library already closed after a normal shutdown; it matters when Steam_Shutdown
    // returned early because the link was not up.
    UnloadSteamLib();
}

// Both tables are all null while the link is down, so callers check Steam_IsInitialised before
// calling through them.
const SteamEntryPoints& SteamApi() { return Link().api; }
const SteamInterfaces& SteamServices() { return Link().interfaces; }

int32_t Steam_TakeRequestId() { return AsyncRequest_TakeId(); }

void Steam_QueueEvent(int32_t map) { Async_CreateMapEvent(map, AsyncEvent::Steam); }

// Stops at the terminator or at size, whichever comes first: "abcdef" with size 4 gives "abcd".
// The pointer must not be null.
std::string Steam_FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Joins at the head of the list, so the link can find the holder at shutdown even though its
// creator keeps no pointer to it.
SteamAwaitedCall::SteamAwaitedCall(int32_t callbackId)
{
    m_iCallback = callbackId;
    m_next = Link().awaited;
    if (m_next != nullptr) m_next->m_previous = this;
    Link().awaited = this;
}

SteamAwaitedCall::~SteamAwaitedCall()
{
    // A call still attached is unregistered first, or the library would later run a deleted
    // object. After a result has come in, Detach has cleared it and this is skipped.
    if (m_attached != 0) SteamApi().unregisterCallResult(this, m_attached);
    // With no predecessor the holder is the head, so the link's own pointer moves on instead.
    if (m_previous != nullptr) m_previous->m_next = m_next;
    else Link().awaited = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
}

void SteamAwaitedCall::Attach(SteamAPICall_t call)
{
    // Applies when a call is replaced before its answer. A retry from inside OnResult finds 0
    // here, as the answered call was already detached.
    if (m_attached != 0) SteamApi().unregisterCallResult(this, m_attached);
    m_attached = call;
    if (call != 0) SteamApi().registerCallResult(this, call);
}
