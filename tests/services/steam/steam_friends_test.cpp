// The overlay, the user and the application behind the link.
#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

TEST_F(SteamTest, OverlayDialogsByIndex)
{
    Start();
    // Dialog indices run from 0 to 5. The values just outside, 6 and -1, return 0.
    EXPECT_EQ(Call("steam_activate_overlay", {Real(5)}).real, 1.0);
    EXPECT_EQ(Call("steam_activate_overlay", {Real(0)}).real, 1.0);
    EXPECT_EQ(Call("steam_activate_overlay", {Real(6)}).real, 0.0);
    EXPECT_EQ(Call("steam_activate_overlay", {Real(-1)}).real, 0.0);
    std::vector<std::string> opened;
    // Starting the link recorded calls too, so the overlay calls are picked out by their prefix.
    // Exactly two remain, which shows that the indices out of range opened nothing.
    for (const std::string& call : fake->calls)
        if (call.rfind("ActivateGameOverlay:", 0) == 0) opened.push_back(call);
    EXPECT_EQ(opened, (std::vector<std::string>{"ActivateGameOverlay:Achievements", "ActivateGameOverlay:Friends"}));
    EXPECT_EQ(Call("steam_activate_overlay_browser", {Text("https://example.org/")}).real, 1.0);
    EXPECT_EQ(Call("steam_activate_overlay_user", {Text("steamid"), Int64(76561197960287930)}).real, 1.0);
    // The application id is cut and not rounded: 440.9 becomes 440.
    EXPECT_EQ(Call("steam_activate_overlay_store", {Real(440.9)}).real, 1.0);
    EXPECT_TRUE(fake->Called("ActivateGameOverlayToWebPage:https://example.org/"));
    EXPECT_TRUE(fake->Called("ActivateGameOverlayToUser:steamid:76561197960287930"));
    EXPECT_TRUE(fake->Called("ActivateGameOverlayToStore:440:0"));
}

TEST_F(SteamTest, TheOverlayStateFollowsSteamsCallbacks)
{
    Start();
    EXPECT_EQ(Call("steam_is_overlay_activated").real, 0.0);
    fake->Notify(GameOverlayActivated_t{1});
    // Notify leaves the callback waiting, and StoreStats delivers it. The activated row answers
    // from the state that the last delivered callback set.
    StoreStats();
    EXPECT_TRUE(Logged("Steam overlay now active\n"));
    EXPECT_EQ(Call("steam_is_overlay_activated").real, 1.0);
    fake->Notify(GameOverlayActivated_t{0});
    StoreStats();
    EXPECT_TRUE(Logged("Steam overlay now inactive\n"));
    EXPECT_EQ(Call("steam_is_overlay_activated").real, 0.0);
    EXPECT_EQ(Call("steam_is_overlay_enabled").real, 1.0);
    // No callback is sent here, yet the next answer changes, so the enabled state is asked of
    // Steam anew.
    fake->overlayEnabled = false;
    EXPECT_EQ(Call("steam_is_overlay_enabled").real, 0.0);
}

TEST_F(SteamTest, UserAndApplicationQueries)
{
    fake->steamId = 0x01100001FFFFFFFEull;
    Start();
    EXPECT_EQ(TextOf(Call("steam_get_persona_name")), "Player One");
    EXPECT_EQ(Call("steam_is_user_logged_on").real, 1.0);
    const ScriptValue id = Call("steam_get_user_steam_id");
    // The id needs more than the 53 bits a double holds exactly, so it must stay a 64-bit integer.
    EXPECT_TRUE(id.Is(ValueKind::Int64));
    EXPECT_EQ(uint64_t(id.i64), 0x01100001FFFFFFFEull);
    // The account id is the low 32 bits, 0xFFFFFFFE. Read as unsigned that is 4294967294, while a
    // signed reading would give -2.
    EXPECT_EQ(Call("steam_get_user_account_id").real, 4294967294.0);
    EXPECT_EQ(Call("steam_get_app_id").real, 480.0);
    EXPECT_EQ(TextOf(Call("steam_current_game_language", {Real(0)})), "english");
    EXPECT_EQ(TextOf(Call("steam_available_languages", {Real(0)})), "english,german");
}

TEST_F(SteamTest, PersonaNameRequestsTakeDistinctIdsAndAnswerOnlyKnownNames)
{
    Start();
    fake->friendNames[1234] = "Friend";
    // Steam already knows this name, so the event is there without a StoreStats.
    const double known = Call("steam_get_user_persona_name", {Int64(1234)}).real;
    fake->nameUnknown = true;
    // The request still takes an id of its own, but sends no event while the name is unknown. That
    // is why the list below holds one event, for the first request.
    const double unknown = Call("steam_get_user_persona_name", {Int64(99)}).real;
    EXPECT_NE(known, unknown);
    EXPECT_TRUE(fake->Called("RequestUserInformation:1234:1"));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].number, 69);
    EXPECT_EQ(RealAt(events[0].map, "id"), known);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "user_persona_name");
    EXPECT_EQ(TextAt(events[0].map, "persona_name"), "Friend");
    EXPECT_EQ(Int64At(events[0].map, "steamid"), 1234);
    // Another request never shares an id with these.
    EXPECT_GT(AsyncRequest_TakeId(), std::max(known, unknown));
}

}  // namespace
