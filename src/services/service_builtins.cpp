/*
 * Connects script function names to their handlers and offers the entry points for loading,
 * stepping and shutting down the services. Services_RegisterServiceBuiltins resets the achievement
 * state and then runs five registration passes, four from tables written here and one from an
 * included row list. A row holds the script name, the handler and the argument count, where -1
 * leaves the count to the handler. The mouse handlers are built here from templates that forward
 * to the service host; the other handlers come from the included headers.
 */
#include "services/service_builtins.h"

#include <iterator>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "services/achievement_builtins.h"
#include "services/achievement_cache.h"
#include "services/gui_builtins.h"
#include "services/hash_builtins.h"
#include "services/platform_builtins.h"
#include "services/profiler.h"
#include "services/service_callbacks.h"
#include "services/service_host.h"
#include "services/steam/steam_link.h"
#include "services/system_queries.h"
#include "services/virtual_keys.h"

namespace {

using Args = ScriptValue*;

// The shared bound of the button and position handlers below, so both accept the same devices.
constexpr int32_t kMouseDevices = 10;

// The input layer's device rows: buttons 1 to 3 of mouse or touch device 0 to 9; another device
// answers 0.
template <bool (ServiceHost::*Test)(int32_t, int32_t)>
void MouseCheckButton(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    // The script passes the device first and the button second, while the host's test takes them
    // the other way round; the call below swaps them.
    const int32_t device = Arg_GetInt32(arguments, 0);
    const int32_t button = Arg_GetInt32(arguments, 1);
    // Only the device is checked here. The button number goes to the host as the script gave it.
    const bool known = device >= 0 && device < kMouseDevices;
    // The && stops before the host is asked, so it never sees device -1 or 10. The conditional
    // applies to the whole && expression, which turns the answer into 1 or 0.
    result.SetReal(known && (ServicesHost().*Test)(button, device) ? 1.0 : 0.0);
}

// The axis is a template argument, which gives two functions with the plain handler signature from
// one body.
template <bool X>
void MouseRoom(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    const int32_t device = Arg_GetInt32(arguments, 0);
    // An unknown device answers 0, which a script cannot tell apart from a real position of 0.
    if (device < 0 || device >= kMouseDevices) {
        result.SetReal(0.0);
        return;
    }
    result.SetReal(X ? ServicesHost().MouseRoomX(device) : ServicesHost().MouseRoomY(device));
}

// Each constant fixes one instantiation under a short name, because two rows use it: the Qumo_
// name and the device_ name. Choosing the host method here keeps the range check in a single place
// for the down, pressed and released tests.
const BuiltinHandler kButtonDown = MouseCheckButton<&ServiceHost::MouseButtonDown>;
const BuiltinHandler kButtonPressed = MouseCheckButton<&ServiceHost::MouseButtonPressed>;
const BuiltinHandler kButtonReleased = MouseCheckButton<&ServiceHost::MouseButtonReleased>;
// true selects the horizontal position and false the vertical one.
const BuiltinHandler kMouseX = MouseRoom<true>;
const BuiltinHandler kMouseY = MouseRoom<false>;

// Takes a braced list so that the tables can be written in place, without a named array or a
// separate length.
void RegisterRows(std::initializer_list<BuiltinRow> rows)
{
    // The span only points at the rows. The array behind a braced list may be gone once the
    // RegisterRows call is over, so the span must not be kept beyond it.
    Code_Function_RegisterRows(std::span<const BuiltinRow>(rows.begin(), rows.size()));
}

// Every Qumo_ name in this table has a plain twin with the same handler and count: Qumo_PostScore
// and achievement_post_score are both A::PostScore with 2. A change to a handler or its count
// therefore concerns both rows.
void RegisterVirtualKeyAchievementAndCloudRows()
{
    namespace A = AchievementBuiltins;
    // The cloud rows also use handlers from the achievement namespace, so the alias A covers more
    // than the achievement names.
    RegisterRows({
        {"Qumo_AddVirtualKey", F_VirtualKeyAdd, 5},
        {"Qumo_DeleteVirtualKey", F_VirtualKeyDelete, 1},
        {"Qumo_ShowVirtualKey", F_VirtualKeyShow, 1},
        {"Qumo_HideVirtualKey", F_VirtualKeyHide, 1},
        {"virtual_key_add", F_VirtualKeyAdd, 5},
        {"virtual_key_delete", F_VirtualKeyDelete, 1},
        {"virtual_key_show", F_VirtualKeyShow, 1},
        {"virtual_key_hide", F_VirtualKeyHide, 1},
        {"Qumo_LoginAchievements", A::Login, 0},
        {"Qumo_LogoutAchievements", A::Logout, 0},
        {"Qumo_PostAchievement", A::Post, 2},
        {"Qumo_PostScore", A::PostScore, 2},
        {"Qumo_AchievementsAvailable", A::Available, 0},
        {"achievement_available", A::Available, 0},
        {"achievement_post_score", A::PostScore, 2},
        {"achievement_post", A::Post, 2},
        {"achievement_increment", A::Increment, 2},
        {"achievement_event", A::Event, 1},
        {"achievement_login", A::Login, 0},
        {"achievement_logout", A::Logout, 0},
        {"achievement_reset", A::Reset, 0},
        {"achievement_show_achievements", A::ShowAchievements, 0},
        {"achievement_show", A::Show, 2},
        {"achievement_show_leaderboards", A::ShowLeaderboards, 0},
        {"achievement_load_friends", A::LoadFriends, 0},
        {"achievement_load_leaderboard", A::LoadLeaderboard, 4},
        {"achievement_get_pic", A::GetPic, 1},
        {"achievement_get_info", A::GetInfo, 1},
        {"achievement_load_progress", A::LoadProgress, 0},
        {"achievement_send_challenge", A::SendChallenge, 5},
        {"achievement_get_challenges", A::GetChallenges, 0},
        {"achievement_show_challenge_notifications", A::ShowChallengeNotifications, 3},
        {"cloud_file_save", A::CloudFileSave, 2},
        {"cloud_string_save", A::CloudStringSave, 2},
        {"cloud_synchronise", A::CloudSynchronise, 0},
    });
}

// The single-letter namespace aliases are local to this function and are declared again where the
// other tables need them.
void RegisterUrlAdsAndQueryRows()
{
    namespace P = PlatformBuiltins;
    namespace S = SystemBuiltins;
    namespace G = GuiBuiltins;
    // Several rows share a handler that does not depend on the exact name: width and height both
    // use AdsDisplaySize, and ads_event_preload behaves like ads_event. F_ClickableIgnored stands
    // behind seven rows with 1 to 8 arguments, so it cannot count on more than one. Qumo_EnableAds
    // and ads_enable are no such pair: they take 5 and 3 arguments and have separate handlers.
    RegisterRows({
        {"Qumo_OpenURL", S::UrlOpen, 1},
        {"Qumo_OpenURL_ext", S::UrlOpenExt, 2},
        {"Qumo_OpenURL_full", S::UrlOpenFull, 3},
        {"url_open", S::UrlOpen, 1},
        {"url_open_ext", S::UrlOpenExt, 2},
        {"url_open_full", S::UrlOpenFull, 3},
        {"url_get_domain", S::UrlGetDomain, 1},
        {"Qumo_EnableAds", P::EnableAdsOld, 5},
        {"Qumo_DisableAds", P::DisableAdsOld, 0},
        {"Qumo_LeaveRating", P::LeaveRating, 4},
        {"ads_enable", P::AdsEnable, 3},
        {"ads_disable", P::AdsDisable, 1},
        {"ads_event", P::AdsEvent, 1},
        {"ads_event_preload", P::AdsEvent, 1},
        {"ads_get_display_width", P::AdsDisplaySize, 1},
        {"ads_get_display_height", P::AdsDisplaySize, 1},
        {"ads_move", P::AdsMove, 3},
        {"ads_interstitial_available", P::AdsZero, 0},
        {"ads_interstitial_display", P::AdsZero, 0},
        {"ads_engagement_available", P::AdsZero, 1},
        {"ads_engagement_launch", P::AdsNothing, 1},
        {"ads_engagement_active", P::AdsZero, 1},
        {"ads_setup", P::AdsSetup, 2},
        {"ads_set_reward_callback", P::AdsNothing, 1},
        {"clickable_add", F_ClickableIgnored, 6},
        {"clickable_add_ext", F_ClickableIgnored, 8},
        {"clickable_change", F_ClickableIgnored, 4},
        {"clickable_change_ext", F_ClickableIgnored, 5},
        {"clickable_delete", F_ClickableIgnored, 1},
        {"clickable_exists", F_ClickableIgnored, 1},
        {"clickable_set_style", F_ClickableIgnored, 2},
        {"shop_leave_rating", P::LeaveRating, 4},
        {"Qumo_GetTimer", S::GetTimer, 0},
        {"Qumo_GetPlatform", S::GetPlatform, 0},
        {"Qumo_GetDevice", S::GetDevice, 0},
        {"Qumo_GetCPUDetails", S::GetCpuDetails, 0},
        {"Qumo_GetConfig", S::GetConfig, 0},
        {"get_timer", S::GetTimer, 0},
        {"os_get_config", S::GetConfig, 0},
        {"os_get_info", S::GetInfo, 0},
        {"os_get_language", S::GetLanguage, 0},
        {"os_get_region", S::GetRegion, 0},
        {"code_is_compiled", S::CodeIsCompiled, 0},
        {"display_get_dpi_x", S::DpiX, 0},
        {"display_get_dpi_y", S::DpiY, 0},
        {"display_set_gui_size", G::SetGuiSize, 2},
        {"display_get_gui_width", G::GetGuiWidth, 0},
        {"display_get_gui_height", G::GetGuiHeight, 0},
        {"display_set_gui_maximise", G::SetGuiMaximise, 2},
    });
}

// The Qumo_OF_ names have their twins under two prefixes. Most are openfeint_ names, but the two
// mapping calls and the online test pair with achievement_map_achievement,
// achievement_map_leaderboard and achievement_login_status.
void RegisterSocialAndDeviceRows()
{
    namespace A = AchievementBuiltins;
    namespace P = PlatformBuiltins;
    namespace S = SystemBuiltins;
    namespace G = GuiBuiltins;
    // Button and room position rows use the constants built above, while raw position, tilt and
    // keypad rows go to SystemBuiltins and the conversions to GUI coordinates to GuiBuiltins.
    // FacebookZero serves rows with 0 and with 1 argument, which works because its handler reads
    // none.
    RegisterRows({
        {"Qumo_OF_StartDashboard", A::OpenfeintStart, 0},
        {"Qumo_OF_AddAchievement", A::MapAchievement, 2},
        {"Qumo_OF_AddLeaderboard", A::MapLeaderboard, 3},
        {"Qumo_OF_SendChallenge", A::OpenfeintSendChallenge, 3},
        {"Qumo_OF_SendInvite", A::OpenfeintSendInvite, 1},
        {"Qumo_OF_SendSocial", A::OpenfeintSendSocial, 3},
        {"Qumo_OF_SetURL", A::OpenfeintSetUrl, 1},
        {"Qumo_OF_AcceptChallenge", A::OpenfeintAcceptChallenge, 0},
        {"Qumo_OF_IsOnline", A::LoginStatus, 0},
        {"Qumo_OF_SendChallengeResult", A::OpenfeintSendResult, 2},
        {"openfeint_start", A::OpenfeintStart, 0},
        {"achievement_map_achievement", A::MapAchievement, 2},
        {"achievement_map_leaderboard", A::MapLeaderboard, 3},
        {"openfeint_send_challenge", A::OpenfeintSendChallenge, 3},
        {"openfeint_send_invite", A::OpenfeintSendInvite, 1},
        {"openfeint_send_social", A::OpenfeintSendSocial, 3},
        {"openfeint_set_url", A::OpenfeintSetUrl, 1},
        {"openfeint_accept_challenge", A::OpenfeintAcceptChallenge, 0},
        {"achievement_login_status", A::LoginStatus, 0},
        {"openfeint_send_result", A::OpenfeintSendResult, 2},
        {"Qumo_MouseCheckButton", kButtonDown, 2},
        {"Qumo_MouseCheckButtonPressed", kButtonPressed, 2},
        {"Qumo_MouseCheckButtonReleased", kButtonReleased, 2},
        {"Qumo_MouseX", kMouseX, 1},
        {"Qumo_MouseY", kMouseY, 1},
        {"Qumo_MouseXRaw", S::MouseRawX, 1},
        {"Qumo_MouseYRaw", S::MouseRawY, 1},
        {"Qumo_GetTiltX", S::TiltX, 0},
        {"Qumo_GetTiltY", S::TiltY, 0},
        {"Qumo_GetTiltZ", S::TiltZ, 0},
        {"Qumo_IsKeypadOpen", S::KeypadOpen, 0},
        {"device_mouse_check_button", kButtonDown, 2},
        {"device_mouse_check_button_pressed", kButtonPressed, 2},
        {"device_mouse_check_button_released", kButtonReleased, 2},
        {"device_mouse_x", kMouseX, 1},
        {"device_mouse_y", kMouseY, 1},
        {"device_mouse_raw_x", S::MouseRawX, 1},
        {"device_mouse_raw_y", S::MouseRawY, 1},
        {"device_mouse_x_to_gui", G::MouseXToGui, 1},
        {"device_mouse_y_to_gui", G::MouseYToGui, 1},
        {"device_get_tilt_x", S::TiltX, 0},
        {"device_get_tilt_y", S::TiltY, 0},
        {"device_get_tilt_z", S::TiltZ, 0},
        {"device_is_keypad_open", S::KeypadOpen, 0},
        {"facebook_init", P::FacebookZero, 0},
        {"facebook_login", P::FacebookLogin, 2},
        {"facebook_status", P::FacebookStatus, 0},
        {"facebook_graph_request", P::FacebookGraphRequest, 4},
        {"facebook_dialog", P::FacebookDialog, 3},
        {"facebook_logout", P::FacebookZero, 0},
        {"facebook_user_id", P::FacebookEmptyText, 0},
        {"facebook_accesstoken", P::FacebookEmptyText, 0},
        {"facebook_launch_offerwall", P::FacebookLaunchOfferwall, 1},
        {"facebook_post_message", P::FacebookPostMessage, 7},
        {"facebook_send_invite", P::FacebookSendInvite, 5},
        {"facebook_check_permission", P::FacebookZero, 1},
        {"facebook_request_read_permissions", P::FacebookZero, 1},
        {"facebook_request_publish_permissions", P::FacebookZero, 1},
    });
}

// This table mixes stubs with rows that change the running program. ksl_release_mode, for example,
// swaps the grid handlers while scripts run, and qmg_player_run asks the host to start another
// game.
void RegisterPauseHashTileAndLaunchRows()
{
    namespace P = PlatformBuiltins;
    namespace S = SystemBuiltins;
    namespace G = GuiBuiltins;
    // The two rows with -1, analytics_event_ext and winphone_tile_cycle_images, accept a varying
    // number of arguments, and their handlers test the count themselves. The five save-service
    // rows take 0 to 2 arguments and share one handler answering empty text, so even the two that
    // ask a yes-or-no question return a string and not a number.
    RegisterRows({
        {"Qumo_OSPauseEvent", S::IsPaused, 0},
        {"os_is_paused", S::IsPaused, 0},
        {"window_has_focus", S::HasFocus, 0},
        {"base64_encode", F_Base64Encode, 1},
        {"base64_decode", F_Base64Decode, 1},
        {"md5_string_unicode", F_Md5StringUnicode, 1},
        {"md5_string_utf8", F_Md5StringUtf8, 1},
        {"md5_file", F_Md5File, 1},
        {"sha1_string_unicode", F_Sha1StringUnicode, 1},
        {"sha1_string_utf8", F_Sha1StringUtf8, 1},
        {"sha1_file", F_Sha1File, 1},
        {"os_is_network_connected", S::IsNetworkConnected, 0},
        {"os_powersave_enable", S::PowersaveEnable, 1},
        {"os_lock_orientation", S::LockOrientation, 1},
        {"analytics_event", P::AnalyticsEvent, 1},
        {"analytics_event_ext", P::AnalyticsEventExt, -1},
        {"winphone_tile_title", P::TileTitle, 1},
        {"winphone_tile_count", P::TileNotSupported, 1},
        {"winphone_tile_back_title", P::TileTitle, 1},
        {"winphone_tile_back_content", P::TileContent, 1},
        {"winphone_tile_back_content_wide", P::TileContent, 1},
        {"winphone_tile_front_image", P::TileImage, 1},
        {"winphone_tile_front_image_small", P::TileImage, 1},
        {"winphone_tile_front_image_wide", P::TileImage, 1},
        {"winphone_tile_back_image", P::TileImage, 1},
        {"winphone_tile_back_image_wide", P::TileImage, 1},
        {"winphone_tile_background_color", P::TileNotSupported, 1},
        {"winphone_tile_background_colour", P::TileNotSupported, 1},
        {"winphone_tile_icon_image", P::TileImage, 1},
        {"winphone_tile_small_icon_image", P::TileImage, 1},
        {"winphone_tile_wide_content", P::TileWideContent, 2},
        {"winphone_tile_cycle_images", P::TileCycleImages, -1},
        {"winphone_tile_small_background_image", P::TileImage, 1},
        {"ruzudoveraLogin", P::SaveServiceEmpty, 2},
        {"ruzudoveraSave", P::SaveServiceEmpty, 2},
        {"ruzudoveraLoad", P::SaveServiceEmpty, 1},
        {"ruzudoveraIsLoggedIn", P::SaveServiceEmpty, 0},
        {"ruzudoveraIsLoaded", P::SaveServiceEmpty, 0},
        {"immersion_play_effect", P::HapticPlay, 1},
        {"immersion_stop", P::HapticStop, 0},
        {"ksl_release_mode", P::ReleaseMode, 1},
        {"application_surface_draw_enable", G::SurfaceDrawEnable, 1},
        {"application_get_position", G::GetPosition, 0},
        {"application_surface_enable", G::SurfaceEnable, 1},
        {"application_surface_is_enabled", G::SurfaceIsEnabled, 0},
        {"qmg_player_run", P::PlayerRun, 4},
        {"qmg_player_restarted", P::PlayerRestarted, 0},
        {"qmg_player_launch_args", P::PlayerLaunchArgs, 0},
        {"extension_stubfunc_real", P::ExtensionStubReal, 0},
        {"extension_stubfunc_string", P::ExtensionStubString, 0},
    });
}

// The console back-ends of other platforms, all on one handler answering -1.
constexpr BuiltinRow kConsoleRows[] = {
#define GS_CONSOLE_ROW(name, count) {name, nullptr, count},
#include "services/console_backend_rows.inc"
#undef GS_CONSOLE_ROW
};

// The table is filled by the GS_CONSOLE_ROW macro, which turns each entry of the included list
// into a name and a count with a null handler. ConsoleBackEnd is defined in another source file,
// so its value cannot be part of a constexpr table.
void RegisterConsoleRows()
{
    // Registers row by row to supply the handler in place of the null. Passing the table to
    // Code_Function_RegisterRows as it stands would hand over null handlers.
    for (const BuiltinRow& row : kConsoleRows) Code_Function_Register(row.name, PlatformBuiltins::ConsoleBackEnd, row.argumentCount);
}

}  // namespace

// Needs to run before anything fills the achievement entries, because whatever they hold at that
// point is dropped.
void Services_RegisterServiceBuiltins()
{
    // Makes a repeated registration start from an empty list instead of adding to the entries of
    // an earlier run.
    Achievements_State().entries.clear();
    // This platform has no achievement service.
    Achievements_SetAvailable(false);
    // The five passes do not use each other's results; a new built-in goes into the table whose
    // group it belongs to, with the count its handler expects.
    RegisterVirtualKeyAchievementAndCloudRows();
    RegisterUrlAdsAndQueryRows();
    RegisterSocialAndDeviceRows();
    RegisterPauseHashTileAndLaunchRows();
    RegisterConsoleRows();
}

// Kept apart from registration, so the caller decides when the cache is read. Registration itself
// does not load it.
void Services_LoadAchievementCache() { AchievementCache_Load(); }

// Advances the achievement cache first and then brings the pause state up to date, once per call.
// Nothing here limits how often it runs, so the pace is set by the caller.
void Services_Step()
{
    AchievementCache_Step();
    Services_UpdatePauseState();
}

// Saves the achievement cache and does nothing else. The profiler's last report and its release
// are not part of this call and need FinalDump and Free.
void Services_Shutdown() { AchievementCache_Save(); }
