#pragma once
// The overlay, the logged-on user and the running application: overlay dialogs and their state,
// persona names (another user's answered as a "user_persona_name" event), Steam and account ids,
// the application id and languages.
#include <cstdint>
#include <string>

void Steam_Friends_Init();
void Steam_Friends_Shutdown();

double Steam_ActivateOverlay(int32_t dialog);
double Steam_ActivateOverlayBrowser(const char* url);
double Steam_ActivateOverlayUser(const char* dialog, int64_t steamId);
double Steam_ActivateOverlayStore(double appId);
double Steam_IsOverlayEnabled();
double Steam_IsOverlayActivated();
const char* Steam_GetPersonaName();
double Steam_RequestUserPersonaName(int64_t steamId);
double Steam_IsUserLoggedOn();
int64_t Steam_GetUserSteamID();
double Steam_GetUserAccountID();
double Steam_GetAppID();
const char* Steam_GetCurrentGameLanguage();
const char* Steam_GetAvailableLanguages();
