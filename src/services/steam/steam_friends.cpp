/*
 * Opens the Steam overlay and answers questions about the user, the application and its languages.
 * Most calls go straight to an interface from SteamServices(), which must be set up first. Overlay
 * visibility is different: Steam reports it through a callback, and an object made by
 * Steam_Friends_Init and held in SteamPass remembers the last report. Name requests return a
 * number and may queue an event that carries it.
 */
#include "services/steam/steam_friends.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "core/console.h"
#include "library/ds_native.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"

// Outside the unnamed namespace: the pass's Steam state (steam_state.h) holds it.
class CSteamFriendsCallbacks {
public:
    void OnGameOverlayActivated(const GameOverlayActivated_t& record)
    {
        overlayActive = record.m_bActive != 0;
        DebugConsole.Output(overlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }

    // The callback is given this object's address, so the object must not move while registered;
    // Init allocates it on the heap.
    SteamCallback<CSteamFriendsCallbacks, GameOverlayActivated_t> overlay{
        this, &CSteamFriendsCallbacks::OnGameOverlayActivated};
    bool overlayActive = false;
};

namespace {

// Returns a reference, so Init and Shutdown can assign the shared pointer through it.
CSteamFriendsCallbacks*& FriendCallbacks() { return SteamPass.Get().friends; }

constexpr const char* kOverlayDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};

ISteamFriends& Friends() { return *SteamServices().friends; }

}  // namespace

void Steam_Friends_Init() { FriendCallbacks() = new CSteamFriendsCallbacks(); }
void Steam_Friends_Shutdown()
{
    // Deleting null does nothing, and the pointer is cleared afterwards, so a repeated shutdown is
    // harmless.
    delete FriendCallbacks();
    FriendCallbacks() = nullptr;
}

double Steam_ActivateOverlay(int32_t dialog)
{
    // The cast turns negative numbers into large ones, so one comparison covers both ends: -1
    // becomes 4294967295 and is refused, while 5 opens Achievements.
    if (static_cast<uint32_t>(dialog) >= std::size(kOverlayDialogs)) return 0.0;
    Friends().ActivateGameOverlay(kOverlayDialogs[dialog]);
    return 1.0;
}

double Steam_ActivateOverlayBrowser(const char* url)
{
    Friends().ActivateGameOverlayToWebPage(url != nullptr ? url : "");
    return 1.0;
}

double Steam_ActivateOverlayUser(const char* dialog, int64_t steamId)
{
    Friends().ActivateGameOverlayToUser(dialog != nullptr ? dialog : "", static_cast<uint64_t>(steamId));
    return 1.0;
}

double Steam_ActivateOverlayStore(double appId)
{
    // The id is truncated toward zero and taken as an unsigned 32-bit id; a value that fits no
    // 64-bit integer (NaN, infinities) passes as 0.
    const double whole = std::trunc(appId);
    // The limit keeps the cast within int64_t, where an overflow would be undefined. 480.9 gives
    // 480, 1e19 gives 0, and -1 wraps to 4294967295 in the next cast.
    const int64_t id = std::isfinite(whole) && std::fabs(whole) < 9.2e18 ? static_cast<int64_t>(whole) : 0;
    Friends().ActivateGameOverlayToStore(static_cast<uint32_t>(id), 0);
    return 1.0;
}

double Steam_IsOverlayEnabled() { return SteamServices().utils->IsOverlayEnabled() ? 1.0 : 0.0; }

// Needs the object from Steam_Friends_Init; the pointer is null before that and after shutdown.
double Steam_IsOverlayActivated() { return FriendCallbacks()->overlayActive ? 1.0 : 0.0; }

const char* Steam_GetPersonaName() { return Friends().GetPersonaName(); }

double Steam_RequestUserPersonaName(int64_t steamId)
{
    const uint64_t id = static_cast<uint64_t>(steamId);
    // True: Steam has no name at hand and fetches it; no event follows for this request.
    if (Friends().RequestUserInformation(id, true)) return Steam_TakeRequestId();
    // Both paths take exactly one request number; here it goes into the event and the return value
    // alike.
    const int32_t requestId = Steam_TakeRequestId();
    const char* name = Friends().GetFriendPersonaName(id);
    const DsMapEntry entries[] = {{"id", double(requestId), nullptr},
                                  {"event_type", 0, "user_persona_name"},
                                  {"persona_name", 0, name != nullptr ? name : ""}};
    const int32_t map = DsMap_CreateFromList(int32_t(std::size(entries)), entries);
    // Added separately as a 64-bit integer, since the numeric field of the entries is filled with
    // doubles, which could round the id.
    DsMap_AddInt64(map, "steamid", steamId);
    Steam_QueueEvent(map);
    return requestId;
}

double Steam_IsUserLoggedOn() { return SteamServices().user->BLoggedOn() ? 1.0 : 0.0; }
int64_t Steam_GetUserSteamID() { return static_cast<int64_t>(SteamServices().user->GetSteamID()); }
// The cast keeps the low 32 bits, the account number; being unsigned, it never turns negative as a
// double.
double Steam_GetUserAccountID() { return static_cast<uint32_t>(SteamServices().user->GetSteamID()); }
double Steam_GetAppID() { return SteamServices().utils->GetAppID(); }
const char* Steam_GetCurrentGameLanguage() { return SteamServices().apps->GetCurrentGameLanguage(); }
const char* Steam_GetAvailableLanguages() { return SteamServices().apps->GetAvailableGameLanguages(); }
