#pragma once
// The Steam link of a game child started against the stand-in client library (the one the Steam
// tests load), with the user's statistics received, so that what the game asks of Steam reaches a
// script the test reads. The programs that include this define GS_STEAM_CLIENT_FOLDER.
#include <string>

#include "platform/dynamic_library.h"
#include "services/services_pass.h"
#include "services/services_process.h"
#include "services/steam/fake_client/fake_steam_script.h"
#include "services/steam/steam_link.h"

namespace game_test {

// The stand-in's script, or null (with the reason in `error`) when the library cannot be loaded.
// The game's own start-up found no client library beside the program; the link starts again here.
inline FakeSteamScript* StartStandInSteam(std::string& error)
{
    void* library = DynamicLibrary_Open((std::string(GS_STEAM_CLIENT_FOLDER) + "/libsteam_api.so").c_str(), error);
    if (library == nullptr) return nullptr;
    auto scriptOf = reinterpret_cast<FakeSteamScript* (*)()>(DynamicLibrary_Symbol(library, "FakeSteam_Script"));
    if (scriptOf == nullptr) {
        error = "the stand-in has no FakeSteam_Script";
        return nullptr;
    }
    FakeSteamScript* script = scriptOf();
    *script = FakeSteamScript{};
    ServicesPass_Begin();
    // The game's own start failed for want of a library; the child starts as a fresh process would.
    ServicesProcess_Get().steamStartFailed = false;
    Steam_Init(int32_t(script->appId), GS_STEAM_CLIENT_FOLDER);
    if (!Steam_IsInitialised()) {
        error = "the link did not start on the stand-in";
        return nullptr;
    }
    UserStatsReceived_t received{};
    received.m_nGameID = script->appId;
    received.m_eResult = kSteamResultOK;
    script->Notify(received);
    StoreStats();
    return script;
}

}  // namespace game_test
