#pragma once
// The Steam link: the client library opened at run time from the executable's folder (never
// linked), its entry points looked up by name, the interfaces fetched by version string, the
// services started on top of them, the per-frame step that runs the library's callbacks and
// stores changed statistics, and the shutdown. The game's application id switches it on; with id
// 0, a missing library or a refused start the link stays down and every Steam built-in answers
// its value for a link that is down. Main thread only.
#include <cstdint>
#include <string>

#include "services/steam/steam_api.h"

struct SteamEntryPoints {
    SteamAPI_Init_fn init;
    SteamAPI_InitSafe_fn initSafe;
    SteamClient_fn client;
    SteamAPI_RunCallbacks_fn runCallbacks;
    SteamAPI_Shutdown_fn shutdown;
    SteamAPI_GetHSteamUser_fn getUser;
    SteamAPI_GetHSteamPipe_fn getPipe;
    SteamAPI_RegisterCallback_fn registerCallback;
    SteamAPI_UnregisterCallback_fn unregisterCallback;
    SteamAPI_RegisterCallResult_fn registerCallResult;
    SteamAPI_UnregisterCallResult_fn unregisterCallResult;
};

// The interface set, in fetch order. Every pointer is set while the link is up.
struct SteamInterfaces {
    ISteamUser* user;
    ISteamFriends* friends;
    ISteamUtils* utils;
    void* matchmaking;
    void* matchmakingServers;
    ISteamUserStats* userStats;
    ISteamApps* apps;
    void* networking;
    ISteamRemoteStorage* remoteStorage;
    ISteamScreenshots* screenshots;
    void* http;
    void* unifiedMessages;
    void* controller;
    ISteamUGC* ugc;
    void* appList;
    void* music;
    void* musicRemote;
    void* htmlSurface;
    void* inventory;
    void* video;
};

// Starts the link for the game's application id, loading the library from `libraryFolder` (the
// executable's folder), where a positive id is also written to "steam_appid.txt".
void Steam_Init(int32_t appId, const std::string& libraryFolder);
bool Steam_IsInitialised();
// The per-frame step: the library's callbacks run (every Steam handler runs inside), then a
// changed set of statistics is stored.
void StoreStats();
// Stops the services, ends every awaited call, shuts the API down and closes the library.
void Steam_Shutdown();
// Shut down and the library closed: the end of a pass (services/services_pass.h); the next pass
// starts with no link, and starts it anew unless a start failed before (services_process.h).
void SteamLink_Close();

// The entry points and interfaces of the link that is up.
const SteamEntryPoints& SteamApi();
const SteamInterfaces& SteamServices();

// The next id of the asynchronous request counter, for a Steam request.
int32_t Steam_TakeRequestId();
// Queues the map as the Steam asynchronous event.
void Steam_QueueEvent(int32_t map);
// A text field of a result record that may lack its terminator: at most `size` bytes of it.
std::string Steam_FieldText(const char* field, size_t size);

// A Steam call awaited by one request: a call-result holder that the link ends (unregistering its
// call) when it shuts down, so no holder outlives the library.
class SteamAwaitedCall : public CCallbackBase {
public:
    SteamAwaitedCall(const SteamAwaitedCall&) = delete;
    SteamAwaitedCall& operator=(const SteamAwaitedCall&) = delete;
    virtual ~SteamAwaitedCall();

    // Releases the call attached before, then attaches `call`; a zero call (refused by Steam)
    // registers nothing, and the holder never runs.
    void Attach(SteamAPICall_t call);
    SteamAPICall_t Attached() const { return m_attached; }

protected:
    explicit SteamAwaitedCall(int32_t callbackId);
    // Clears the attached call before the result is handled, as a holder run by its call does.
    void Detach() { m_attached = 0; }

private:
    friend void Steam_EndAwaitedCalls();
    SteamAPICall_t m_attached = 0;
    SteamAwaitedCall* m_next = nullptr;
    SteamAwaitedCall* m_previous = nullptr;
};

// The holder of one call's `Record`. OnResult answers whether the request is done: a done request
// is deleted; one that attached a retry stays.
template <class Record>
class SteamCall : public SteamAwaitedCall {
public:
    SteamCall() : SteamAwaitedCall(Record::k_iCallback) {}

    void Run(void* record, bool ioFailure, SteamAPICall_t call) override
    {
        if (call != Attached()) return;   // a result for another call
        Finish(*static_cast<const Record*>(record), ioFailure);
    }
    void Run(void* record) override { Finish(*static_cast<const Record*>(record), false); }
    int32_t GetCallbackSizeBytes() override { return static_cast<int32_t>(sizeof(Record)); }

protected:
    virtual bool OnResult(const Record& record, bool ioFailure) = 0;

private:
    void Finish(const Record& record, bool ioFailure)
    {
        Detach();
        if (OnResult(record, ioFailure)) delete this;
    }
};

// A long-lived callback holder: registered for Record's callback while it lives.
template <class Owner, class Record>
class SteamCallback final : public CCallbackBase {
public:
    using Method = void (Owner::*)(const Record&);
    SteamCallback(Owner* owner, Method method) : m_owner(owner), m_method(method)
    {
        SteamApi().registerCallback(this, Record::k_iCallback);
    }
    ~SteamCallback()
    {
        if (m_nCallbackFlags & kRegistered) SteamApi().unregisterCallback(this);
    }
    SteamCallback(const SteamCallback&) = delete;
    SteamCallback& operator=(const SteamCallback&) = delete;

    void Run(void* record, bool, SteamAPICall_t) override { Run(record); }
    void Run(void* record) override { (m_owner->*m_method)(*static_cast<const Record*>(record)); }
    int32_t GetCallbackSizeBytes() override { return static_cast<int32_t>(sizeof(Record)); }

private:
    Owner* m_owner;
    Method m_method;
};
