#pragma once
// The Steam tests' fixture: the link started against the stand-in client library (loaded through
// the real loading path), its script reset, the Steam rows
// registered so that they are called by name, the asynchronous results collected as the frame's
// asynchronous stage would receive them, and the consoles captured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_registry.h"
#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "fake_client/fake_steam_script.h"
#include "io/async_request.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "library/ds_async_maps.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "library/ds_state.h"
#include "library/library_pass.h"
#include "platform/dynamic_library.h"
#include "services/services_pass.h"
#include "services/services_process.h"
#include "services/steam/steam_builtins.h"
#include "services/steam/steam_leaderboards.h"
#include "services/steam/steam_link.h"

namespace steam_test {

// The folder the link is given as the program's folder: the stand-in client library lies there.
inline std::string ProgramFolder() { return GS_STEAM_CLIENT_FOLDER; }

// One delivered Steam result: its event number and its map.
struct SteamEvent {
    int32_t number;
    int32_t map;
};

class SteamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_headless = g_RunnerOptions.headless;
        g_RunnerOptions.headless = true;
        s_log.clear();
        TestConsoleSink_Install([](const char* text) { s_log += text; });
        ServicesPass_Begin();
        // Each test starts the link as a fresh process would, whatever start failed before it.
        ServicesProcess_Get().steamStartFailed = false;
        IoPass_Begin();
        AsyncMaps.Install(&DataStructures_AsyncMaps());
        std::string error;
        m_library = DynamicLibrary_Open((ProgramFolder() + "/libsteam_api.so").c_str(), error);
        ASSERT_NE(m_library, nullptr) << error;
        auto script = reinterpret_cast<FakeSteamScript* (*)()>(DynamicLibrary_Symbol(m_library, "FakeSteam_Script"));
        ASSERT_NE(script, nullptr);
        fake = script();
        *fake = FakeSteamScript{};
        root = std::filesystem::path(::testing::TempDir()) / ("steam_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "game");
        std::filesystem::create_directories(root / "save");
        SaveArea_SetGame((root / "game").string(), "steam");
        SaveArea_SetSaveRoot((root / "save").string());
        Code_Function_FreeAll();
        Steam_RegisterBuiltins();
    }
    void TearDown() override
    {
        ServicesPass_Begin();
        IoPass_Begin();
        LibraryPass_Begin();
        AsyncMaps.Install(nullptr);
        Code_Function_FreeAll();
        std::filesystem::remove_all(root);
        if (fake != nullptr) *fake = FakeSteamScript{};
        if (m_library != nullptr) DynamicLibrary_Close(m_library);
        TestConsoleSink_Install(nullptr);
        g_RunnerOptions.headless = m_headless;
    }

    // Starts the link as the runner does, with the library from the program's folder.
    void Start(int32_t appId = 480) { Steam_Init(appId, ProgramFolder()); }
    // Starts the link and hands it the user's statistics.
    void StartWithStats()
    {
        Start();
        UserStatsReceived_t received{};
        received.m_nGameID = fake->appId;
        received.m_eResult = kSteamResultOK;
        fake->Notify(received);
        StoreStats();
    }

    // Calls a registered row by name with the given arguments.
    ScriptValue Call(const char* name, std::vector<ScriptValue> arguments = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t count = 0;
        Code_Function_GetInfo(id, row, handler, count);
        ScriptValue result = ScriptValue::MakeUndefined();
        if (handler == nullptr) return result;
        handler(result, nullptr, nullptr, int32_t(arguments.size()), arguments.data());
        for (ScriptValue& argument : arguments) argument.Release();
        return result;
    }
    static ScriptValue Text(const char* text)
    {
        ScriptValue value;
        ScriptValue_InitString(value, text);
        return value;
    }
    static ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }
    static ScriptValue Int64(int64_t value) { return ScriptValue::MakeInt64(value); }
    static std::string TextOf(ScriptValue value)
    {
        const char* text = ScriptValue_GetText(value);
        std::string out = text != nullptr ? text : "";
        value.Release();
        return out;
    }

    // The finished asynchronous results in the order a frame delivers them (the request list from
    // its head), each taken out of the list.
    std::vector<SteamEvent> Events()
    {
        std::vector<SteamEvent> events;
        for (HTTP_REQ_CONTEXT* request = AsyncRequest_Head(); request != nullptr;) {
            HTTP_REQ_CONTEXT* next = request->next;
            if (request->state.load() == AsyncRequestState::Complete) {
                int32_t map = -1;
                const int32_t number = request->resultCallback(request, request->userData, &map);
                events.push_back(SteamEvent{number, map});   // in the order the frame delivers them
                AsyncRequest_Unlink(request);
                if (request->cleanUpCallback) request->cleanUpCallback(request);
                delete request;
            }
            request = next;
        }
        return events;
    }

    static const ScriptValue* Entry(int32_t map, const char* key)
    {
        CDS_Map* object = DsMap_Get(map);
        if (object == nullptr) return nullptr;
        ScriptValue name;
        ScriptValue_InitString(name, key);
        const DsMapPair* pair = object->Find(name);
        name.Release();
        return pair != nullptr ? &pair->value : nullptr;
    }
    static bool Has(int32_t map, const char* key) { return Entry(map, key) != nullptr; }
    static double RealAt(int32_t map, const char* key)
    {
        const ScriptValue* value = Entry(map, key);
        EXPECT_TRUE(value != nullptr && value->Is(ValueKind::Real)) << key;
        return value != nullptr && value->Is(ValueKind::Real) ? value->real : -12345.0;
    }
    static std::string TextAt(int32_t map, const char* key)
    {
        const ScriptValue* value = Entry(map, key);
        EXPECT_TRUE(value != nullptr && value->Is(ValueKind::String)) << key;
        const char* text = value != nullptr ? ScriptValue_GetText(*value) : nullptr;
        return text != nullptr ? text : "";
    }
    static int64_t Int64At(int32_t map, const char* key)
    {
        const ScriptValue* value = Entry(map, key);
        EXPECT_TRUE(value != nullptr && value->Is(ValueKind::Int64)) << key;
        return value != nullptr && value->Is(ValueKind::Int64) ? value->i64 : -12345;
    }

    static const std::string& Log() { return s_log; }
    static bool Logged(const std::string& part) { return s_log.find(part) != std::string::npos; }
    static void ClearLog() { s_log.clear(); }

    FakeSteamScript* fake = nullptr;
    std::filesystem::path root;

private:
    static inline std::string s_log;
    void* m_library = nullptr;
    bool m_headless = false;
};

}  // namespace steam_test
