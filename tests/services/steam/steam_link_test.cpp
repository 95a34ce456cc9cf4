// Loading the client library, starting and stopping the link, and the rows' answers while the
// link is down.
#include <climits>
#include <fstream>
#include <iterator>

#include "services/services_pass.h"
#include "services/services_process.h"
#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

// Reads the file byte by byte in binary, so line ends and stray bytes show up in the comparison. A
// file that cannot be opened gives an empty string and no error.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SteamTest, ApplicationIdZeroRunsNothing)
{
    // Application id 0 turns the link off before the library is touched: no line is logged, no
    // call reaches the fake, and the initialised row answers 0.
    Start(0);
    EXPECT_TRUE(Log().empty()) << Log();
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real, 0.0);
}

TEST_F(SteamTest, APositiveIdIsWrittenBesideTheLibraryAndTheLinkStarts)
{
    const std::string folder = (root / "program").string();
    std::filesystem::create_directories(folder);
    // The library is copied into a folder of its own because the id file is written beside it. The
    // other tests load from the program folder, which stays unchanged.
    std::filesystem::copy_file(steam_test::ProgramFolder() + "/libsteam_api.so", folder + "/libsteam_api.so");
    // The old content is longer than the new. If the file were overwritten without being emptied,
    // it would read 480999 and not 480.
    std::ofstream(folder + "/steam_appid.txt") << "999999\n";
    Steam_Init(480, folder);
    EXPECT_EQ(FileText(folder + "/steam_appid.txt"), "480");
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real, 1.0);
    const std::string expected = "steamfile:" + folder + "/steam_appid.txt\nSteam_Init\nSteam - SteamAPI_InitSafe\n"
                                 "Steam - SteamClient()->SetWarningMessageHook()\nSteam - Steam_UserStats_Init()\n"
                                 "Steam - Steam_RemoteStorage_Init()\nSteam - Steam_Screenshots_Init()\n"
                                 "Steam - Steam_Friends_Init()\nSteam - Steam_UGC_Init()\n";
    // Just the start of the log is compared. It fixes the order in which the parts are set up:
    // statistics, remote storage, screenshots, friends, then workshop.
    EXPECT_EQ(Log().substr(0, expected.size()), expected);
    // The first of these messages has no line end, so the next one follows it directly in the
    // expected text.
    EXPECT_TRUE(Logged("g_bSteamInitialised being set to trueSteam_Init\nLoadSteamLib and _steamInit both ok\n"));
}

TEST_F(SteamTest, ANegativeIdIsLoggedAndWritesNoFile)
{
    const std::string folder = (root / "program").string();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(steam_test::ProgramFolder() + "/libsteam_api.so", folder + "/libsteam_api.so");
    // The sign chooses between two ways to start. A positive id is written to the file, while a
    // negative one is logged without its sign and leaves no file. The link starts in both cases.
    Steam_Init(-480, folder);
    EXPECT_TRUE(Logged("Steam being initialised with appId 480\n"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/steam_appid.txt"));
    EXPECT_TRUE(Steam_IsInitialised());
}

TEST_F(SteamTest, TheMostNegativeIdIsLoggedWithoutOverflow)
{
    const std::string folder = (root / "program").string();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(steam_test::ProgramFolder() + "/libsteam_api.so", folder + "/libsteam_api.so");
    // The positive counterpart of this value is 2147483648, one more than a 32-bit signed integer
    // can hold. Negating it in that type would overflow, so the code has to work in a wider or
    // unsigned one.
    Steam_Init(INT32_MIN, folder);
    EXPECT_TRUE(Logged("Steam being initialised with appId 2147483648\n")) << Log();
    EXPECT_FALSE(std::filesystem::exists(folder + "/steam_appid.txt"));
}

TEST_F(SteamTest, InterfacesAreFetchedInOrderByVersionString)
{
    Start();
    std::vector<std::string> fetched;
    // Interface requests are recorded behind a prefix of 6 characters, which is cut off to leave
    // the version string.
    for (const std::string& call : fake->calls)
        if (call.rfind("fetch:", 0) == 0) fetched.push_back(call.substr(6));
    // A version string selects one fixed interface layout, so it has to agree with the
    // declarations the code calls through. Changing one without the other would send calls to the
    // wrong functions.
    const std::vector<std::string> expected = {
        "SteamUser018", "SteamFriends015", "SteamUtils007", "SteamMatchMaking009", "SteamMatchMakingServers002",
        "STEAMUSERSTATS_INTERFACE_VERSION011", "STEAMAPPS_INTERFACE_VERSION007", "SteamNetworking005",
        "STEAMREMOTESTORAGE_INTERFACE_VERSION013", "STEAMSCREENSHOTS_INTERFACE_VERSION002",
        "STEAMHTTP_INTERFACE_VERSION002", "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001", "SteamController003",
        "STEAMUGC_INTERFACE_VERSION007", "STEAMAPPLIST_INTERFACE_VERSION001", "STEAMMUSIC_INTERFACE_VERSION001",
        "STEAMMUSICREMOTE_INTERFACE_VERSION001", "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
        "STEAMINVENTORY_INTERFACE_V001", "STEAMVIDEO_INTERFACE_V001"};
    EXPECT_EQ(fetched, expected);
    EXPECT_NE(fake->warningHook, nullptr);
    // Hooking tells Steam that the game takes its own screenshots. From then on a request arrives
    // as a callback, which the screenshot rows rely on.
    EXPECT_TRUE(fake->Called("HookScreenshots:1"));
    EXPECT_TRUE(fake->Called("RequestCurrentStats"));
}

TEST_F(SteamTest, AMissingLibraryTakesTheNotAvailableRoad)
{
    // The root folder holds no library, so loading fails. The one failure is logged at three
    // levels, from the loader up to the start itself.
    Steam_Init(480, root.string());
    EXPECT_TRUE(Logged("ERROR: Failed to load libsteam_api.so error"));
    EXPECT_TRUE(Logged("Failed LoadSteamLib() call: Error loading libsteam_api.so\n"));
    EXPECT_TRUE(Logged("SteamInit failed: Error loading libsteam_api.so\n"));
    EXPECT_FALSE(Steam_IsInitialised());
    ClearLog();
    // This folder does hold the library, yet nothing is loaded. A failed start is remembered, and
    // later attempts end at this message although the link is down.
    Steam_Init(480, steam_test::ProgramFolder());
    EXPECT_EQ(Log(), "Steam already initialised\n");
    EXPECT_FALSE(Steam_IsInitialised());
    // Both functions may be called while the link is down. The shutdown then leaves no message,
    // since there is nothing to stop.
    StoreStats();
    Steam_Shutdown();
    EXPECT_FALSE(Logged("Steam_Shutdown"));
}

// Another game started in the same process (a later pass) starts a link that was shut down
// anew, but does not try again a start that failed.
TEST_F(SteamTest, ALaterPassStartsAShutLinkAnewButNotAFailedOne)
{
    Start();
    ASSERT_TRUE(Steam_IsInitialised());
    // Beginning a pass shuts the running link and leaves it free to start again.
    ServicesPass_Begin();
    EXPECT_FALSE(Steam_IsInitialised());
    Start();
    EXPECT_TRUE(Steam_IsInitialised());

    ServicesPass_Begin();
    Steam_Init(480, root.string());   // no library there
    ASSERT_FALSE(Steam_IsInitialised());
    // The mark of the failed start outlives this call, unlike the state of a link that ran.
    ServicesPass_Begin();
    ClearLog();
    Start();
    EXPECT_EQ(Log(), "Steam already initialised\n");
    EXPECT_FALSE(Steam_IsInitialised());
}

// The library loads but lacks one of its functions. Loading alone is not enough: the functions
// must be found before the link may start.
TEST_F(SteamTest, ALibraryWithoutAnEntryPointDoesNotStart)
{
    Steam_Init(480, GS_STEAM_MISSING_ENTRY_FOLDER);
    EXPECT_TRUE(Logged("ERROR: Failed to find function SteamAPI_RunCallbacks error"));
    EXPECT_FALSE(Logged("Failed to find function SteamAPI_Shutdown"));
    EXPECT_TRUE(Logged("SteamInit failed: Failed to find steam api functions\n"));
    EXPECT_FALSE(Steam_IsInitialised());
    // The row answers as it would with no library at all, so a script cannot tell the two failures
    // apart.
    EXPECT_EQ(Call("steam_stats_ready").real, -1.0);
}

TEST_F(SteamTest, ARefusedStartFreesTheLibraryAndNamesTheCall)
{
    fake->initSafe = false;
    Start();
    EXPECT_TRUE(Logged("SteamAPI_InitSafe() failed\nSteam_Init\nSteamInit failed: SteamAPI_InitSafe() returned false\n"));
    EXPECT_FALSE(Steam_IsInitialised());
    // The refusal comes before any callback is registered, so nothing has to be undone in the
    // fake.
    EXPECT_TRUE(fake->callbacks.empty());
}

TEST_F(SteamTest, AMissingInterfaceShutsTheApiDownWithoutAMessage)
{
    // The versions come from the beginning, the middle and the very end of the fetch order, so a
    // failure at the last interface is shown to end like one at the first.
    for (const char* version : {"SteamUser018", "SteamUtils007", "STEAMUGC_INTERFACE_VERSION007",
                                "STEAMVIDEO_INTERFACE_V001"}) {
        ServicesPass_Begin();
        // The failure of the round before lasts across passes, so the mark is cleared by hand.
        // Otherwise Start would just say that Steam is already initialised and the round would
        // check nothing.
        ServicesProcess_Get().steamStartFailed = false;
        *fake = FakeSteamScript{};
        fake->missingVersion = version;
        ClearLog();
        Start();
        EXPECT_FALSE(Steam_IsInitialised()) << version;
        // By this point the library has accepted the start, so giving up on an interface has to be
        // paired with a shutdown of the API.
        EXPECT_TRUE(fake->Called("SteamAPI_Shutdown")) << version;
        EXPECT_TRUE(Logged("Steam_Init\nSteamInit failed with no msg\n")) << version;
        // The parts of the link are set up after the interfaces are complete, so none of them may
        // have begun.
        EXPECT_FALSE(Logged("Steam - Steam_UserStats_Init()")) << version;
    }
    ServicesPass_Begin();
    ServicesProcess_Get().steamStartFailed = false;
    *fake = FakeSteamScript{};
    // Without the client object there is nothing to fetch interfaces from, and the start fails as
    // well.
    fake->clientMissing = true;
    Start();
    EXPECT_FALSE(Steam_IsInitialised());
}

TEST_F(SteamTest, ShutdownReleasesEveryHolderBeforeTheLibraryCloses)
{
    Start();
    EXPECT_EQ(fake->callbacks.size(), 8u);   // 3 statistics, screenshots, overlay, 3 workshop
    // This request and the next leave calls without an answer, so the shutdown has waiting results
    // to release as well as callbacks.
    Call("steam_download_scores", {Text("board"), Real(1), Real(10)});
    Call("steam_ugc_subscribe_item", {Int64(5)});
    EXPECT_FALSE(fake->callResults.empty());
    Steam_Shutdown();
    EXPECT_TRUE(Logged("Steam_Shutdown\n"));
    EXPECT_TRUE(fake->shutDown);
    // A callback is removed through a function of the library. It must be gone before the library
    // closes, or its later removal would call into code that is no longer loaded.
    EXPECT_TRUE(fake->callbacks.empty());
    EXPECT_TRUE(fake->callResults.empty());
    EXPECT_FALSE(Steam_IsInitialised());
    // A shut-down link may start again (a restarted game).
    ClearLog();
    Start();
    EXPECT_TRUE(Steam_IsInitialised());
}

TEST_F(SteamTest, TheWarningHookWritesTheTextToTheConsole)
{
    Start();
    ClearLog();
    // The hook is called directly, as the client would do it. The text reaches the console as it
    // is, with no prefix and no added line end.
    fake->warningHook(1, "a warning from the client\n");
    EXPECT_EQ(Log(), "a warning from the client\n");
}

TEST_F(SteamTest, ResultsNobodyWaitsForAreDroppedWithoutHarm)
{
    Start();
    const uint8_t bytes[64] = {1, 2, 3};
    // Nobody registered for callback number 9999, and nobody issued the call completed below. The
    // fake counts both as dropped, which gives the 2 checked after the pass.
    fake->NotifyRaw(9999, bytes, sizeof bytes);
    LeaderboardFindResult_t find{};
    fake->Complete(0xABCDEF, find);
    StoreStats();
    EXPECT_EQ(fake->dropped, 2);
    EXPECT_TRUE(Events().empty());
}

TEST_F(SteamTest, AResultForAnotherCallIsIgnoredByTheHolder)
{
    Start();
    fake->loggedOn = true;
    fake->boardNames[42] = "board";
    Call("steam_upload_score", {Text("board"), Real(10)});
    // The board is unknown, so the last call is the find that the score is waiting for.
    const SteamAPICall_t findCall = fake->LastCall();
    LeaderboardFindResult_t found{42, 1};
    // The last argument makes the result carry a call number 1000 higher than the one the holder
    // waits for. The holder is still reached, so nothing counts as dropped, but it must compare
    // the numbers and leave the result alone.
    fake->Complete(findCall, found, false, findCall + 1000);
    StoreStats();
    EXPECT_FALSE(Logged("found leaderboard"));
    EXPECT_EQ(fake->dropped, 0);
}

// Every row, in its order, with what it answers while the link is down: a real, a 64-bit integer,
// an empty string or nothing at all. No argument is read, so arguments of any type raise nothing.
TEST_F(SteamTest, EveryRowAnswersItsOffValueWithoutReadingArguments)
{
    // Inside this test the name Real means the kind and hides the helper that builds real
    // arguments elsewhere, so script values are made directly here.
    enum Kind { Real, Int64Value, String, Undefined };
    struct OffRow {
        const char* name;
        int32_t argc;
        Kind kind;
        double value;
    };
    // The position in this list is the index in the function table. A new row has to go in at the
    // same place in both, and the two counts below must grow with it. The value column is used for
    // the two number kinds and ignored for the others.
    const OffRow rows[] = {
        {"steam_activate_overlay", 1, Real, -1}, {"steam_is_overlay_enabled", 0, Real, -1},
        {"steam_is_overlay_activated", 0, Real, -1}, {"steam_get_persona_name", 0, String, 0},
        {"steam_initialised", 0, Real, 0}, {"steam_is_cloud_enabled_for_app", 0, Real, -1},
        {"steam_is_cloud_enabled_for_account", 0, Real, -1}, {"steam_file_persisted", 1, Real, -1},
        {"steam_get_quota_total", 0, Real, -1}, {"steam_get_quota_free", 0, Real, -1},
        {"steam_file_write", 3, Real, -1}, {"steam_file_write_file", 2, Real, -1},
        {"steam_file_read", 1, String, 0}, {"steam_file_delete", 1, Real, -1},
        {"steam_file_exists", 1, Real, -1}, {"steam_file_size", 1, Real, -1},
        {"steam_file_share", 1, Real, -1}, {"steam_publish_workshop_file", 4, Real, -1},
        {"steam_is_screenshot_requested", 0, Real, -1}, {"steam_send_screenshot", 3, Real, -1},
        {"steam_is_user_logged_on", 0, Real, -1}, {"steam_get_user_steam_id", 0, Int64Value, -1},
        {"steam_current_game_language", 1, String, 0}, {"steam_available_languages", 1, String, 0},
        {"steam_activate_overlay_browser", 1, Real, 0}, {"steam_activate_overlay_user", 2, Real, 0},
        {"steam_activate_overlay_store", 1, Real, 0}, {"steam_get_user_persona_name", 1, Real, 0},
        {"steam_set_achievement", 1, Real, -1}, {"steam_get_achievement", 1, Real, -1},
        {"steam_clear_achievement", 1, Real, -1}, {"steam_set_stat_int", 2, Real, -1},
        {"steam_set_stat_float", 2, Real, -1}, {"steam_set_stat_avg_rate", 3, Real, -1},
        {"steam_get_stat_int", 1, Real, -1}, {"steam_get_stat_float", 1, Real, -1},
        {"steam_get_stat_avg_rate", 1, Real, -1}, {"steam_reset_all_stats", 0, Undefined, 0},
        {"steam_reset_all_stats_achievements", 0, Undefined, 0}, {"steam_stats_ready", 0, Real, -1},
        {"steam_create_leaderboard", 3, Real, -1}, {"steam_upload_score", 2, Real, -1},
        {"steam_download_scores_around_user", 3, Real, -1}, {"steam_download_scores", 3, Real, -1},
        {"steam_download_friends_scores", 1, Real, -1}, {"steam_upload_score_buffer", 3, Real, -1},
        {"steam_upload_score_ext", 3, Real, -1}, {"steam_upload_score_buffer_ext", 4, Real, -1},
        {"steam_get_app_id", 0, Real, -1}, {"steam_get_user_account_id", 0, Real, -1},
        {"steam_ugc_download", 2, Real, -1}, {"steam_ugc_create_item", 2, Real, -1},
        {"steam_ugc_start_item_update", 2, Undefined, 0}, {"steam_ugc_set_item_title", 2, Real, -1},
        {"steam_ugc_set_item_description", 2, Real, -1}, {"steam_ugc_set_item_visibility", 2, Real, -1},
        {"steam_ugc_set_item_tags", 2, Real, -1}, {"steam_ugc_set_item_content", 2, Real, -1},
        {"steam_ugc_set_item_preview", 2, Real, -1}, {"steam_ugc_submit_item_update", 2, Real, -1},
        {"steam_ugc_get_item_update_progress", 2, Real, -1}, {"steam_ugc_subscribe_item", 1, Real, -1},
        {"steam_ugc_unsubscribe_item", 1, Real, -1}, {"steam_ugc_num_subscribed_items", 0, Real, -1},
        {"steam_ugc_get_subscribed_items", 1, Real, -1}, {"steam_ugc_get_item_install_info", 2, Real, -1},
        {"steam_ugc_get_item_update_info", 2, Real, -1}, {"steam_ugc_request_item_details", 2, Real, -1},
        {"steam_ugc_create_query_user", 4, Int64Value, -1}, {"steam_ugc_create_query_user_ex", 7, Int64Value, -1},
        {"steam_ugc_create_query_all", 3, Int64Value, -1}, {"steam_ugc_create_query_all_ex", 5, Int64Value, -1},
        {"steam_ugc_query_set_cloud_filename_filter", 2, Real, -1}, {"steam_ugc_query_set_match_any_tag", 2, Real, -1},
        {"steam_ugc_query_set_search_text", 2, Real, -1}, {"steam_ugc_query_set_ranked_by_trend_days", 2, Real, -1},
        {"steam_ugc_query_add_required_tag", 2, Real, -1}, {"steam_ugc_query_add_excluded_tag", 2, Real, -1},
        {"steam_ugc_query_set_return_long_description", 2, Real, -1},
        {"steam_ugc_query_set_return_total_only", 2, Real, -1},
        {"steam_ugc_query_set_allow_cached_response", 2, Real, -1}, {"steam_ugc_send_query", 1, Real, -1},
    };
    ASSERT_EQ(std::size(rows), 82u);
    ASSERT_EQ(Code_Function_Count(), 82);
    for (int32_t i = 0; i < 82; ++i) {
        const OffRow& expected = rows[i];
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t argc = -1;
        Code_Function_GetInfo(i, row, handler, argc);
        // This has to stop the test, because the next line reads through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, expected.name) << i;
        EXPECT_EQ(argc, expected.argc) << expected.name;
        // Arrays of undefined values: a getter would complain about every one of them.
        std::vector<ScriptValue> arguments(size_t(expected.argc), ScriptValue::MakeUndefined());
        // The result starts as unset. A row that answers nothing leaves it so, and the last case
        // of the switch recognises it by that.
        ScriptValue result = ScriptValue::MakeUnset();
        // The two null pointers stand where a caller would pass its context. With the link down a
        // row has to answer without using them.
        handler(result, nullptr, nullptr, expected.argc, arguments.data());
        switch (expected.kind) {
            case Real:
                EXPECT_TRUE(result.Is(ValueKind::Real)) << expected.name;
                EXPECT_EQ(result.real, expected.value) << expected.name;
                break;
            case Int64Value:
                EXPECT_TRUE(result.Is(ValueKind::Int64)) << expected.name;
                EXPECT_EQ(result.i64, int64_t(expected.value)) << expected.name;
                break;
            case String:
                EXPECT_TRUE(result.Is(ValueKind::String)) << expected.name;
                // The text of an empty string value may be a null pointer. It is replaced by ""
                // because the comparison treats null and an empty text as different.
                EXPECT_STREQ(ScriptValue_GetText(result) ? ScriptValue_GetText(result) : "", "") << expected.name;
                break;
            case Undefined: EXPECT_TRUE(result.Is(ValueKind::Unset)) << expected.name; break;
        }
        // The value is released by hand in every turn, after the last read of its text.
        result.Release();
    }
    // One check after the loop covers the rows together. A single complaint about an undefined
    // argument, from whichever row, would have left a line here.
    EXPECT_TRUE(Log().empty()) << Log();
}

}  // namespace
