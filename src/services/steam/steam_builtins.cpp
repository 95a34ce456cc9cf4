/*
 * Connects script functions named steam_* to the C++ Steam wrappers. A registered entry is an
 * instance of the Row template, which joins an answer for a link that is down with a small
 * operation. When a script calls one, Row writes that answer, stops if Steam is not initialised,
 * and otherwise lets the operation turn the script arguments into C++ values, call its wrapper and
 * set the result. The operations rely on Row for the link check, so they must be reached through
 * it. No state changes here: the table is constant, and one call hands it to the registry.
 */
#include "services/steam/steam_builtins.h"

#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "services/steam/steam_friends.h"
#include "services/steam/steam_leaderboards.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_remote_storage.h"
#include "services/steam/steam_ugc.h"
#include "services/steam/steam_user_stats.h"

namespace {

using Args = ScriptValue*;
using Operation = void (*)(ScriptValue& result, Args arguments);

// What a row answers while the link is down.
enum class Off { MinusOne, Zero, EmptyText, Int64MinusOne, Undefined };

// Every row: the off value first; with the link up the operation reads its arguments (last to
// first) and sets the result.
template <Off off, Operation operation>
void Row(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    // The answer is in place before the function can return or the operation runs, so an operation
    // that writes nothing, such as ResetAllStats, leaves it standing. The template argument picks
    // the case, so one instance takes the same branch on each call.
    switch (off) {
        case Off::MinusOne: result.SetReal(-1.0); break;
        case Off::Zero: result.SetReal(0.0); break;
        case Off::EmptyText: ScriptValue_SetString(result, ""); break;
        // A 64-bit integer -1, not the real -1.0 of MinusOne, so that operations answering through
        // SetInt64 can keep one value type in both link states.
        case Off::Int64MinusOne: result.SetInt64(-1); break;
        // Nothing is written, so the caller's result stays exactly as it was passed in.
        case Off::Undefined: break;
    }
    // Wrappers behind the operations dereference Steam interfaces without testing them, for
    // example the friends interface in Steam_ActivateOverlay. This return is what keeps them from
    // running before those interfaces exist, so it must stay ahead of the operation.
    if (!Steam_IsInitialised()) return;
    operation(result, arguments);
}

// Steam getters hand back plain pointers. A null one becomes an empty string here, so a script
// that expects text receives text in that case too.
void Text(ScriptValue& result, const char* text) { ScriptValue_SetString(result, text != nullptr ? text : ""); }
// A short name for the getter with no null test of its own; the overlay wrappers that take text
// make that test themselves.
const char* String(Args a, int i) { return Arg_GetString(a, i); }

// Overlay, user and application.
void Initialised(ScriptValue& r, Args) { r.SetReal(Steam_IsInitialised() ? 1.0 : 0.0); }
void ActivateOverlay(ScriptValue& r, Args a) { r.SetReal(Steam_ActivateOverlay(Arg_GetInt32(a, 0))); }
void IsOverlayEnabled(ScriptValue& r, Args) { r.SetReal(Steam_IsOverlayEnabled()); }
void IsOverlayActivated(ScriptValue& r, Args) { r.SetReal(Steam_IsOverlayActivated()); }
void GetPersonaName(ScriptValue& r, Args) { Text(r, Steam_GetPersonaName()); }
void IsUserLoggedOn(ScriptValue& r, Args) { r.SetReal(Steam_IsUserLoggedOn()); }
// A Steam id uses more than the 53 bits a double can hold exactly. SetReal could round it to
// another account's id, so the value travels as a 64-bit integer.
void GetUserSteamId(ScriptValue& r, Args) { r.SetInt64(Steam_GetUserSteamID()); }
void CurrentGameLanguage(ScriptValue& r, Args) { Text(r, Steam_GetCurrentGameLanguage()); }
void AvailableLanguages(ScriptValue& r, Args) { Text(r, Steam_GetAvailableLanguages()); }
void ActivateOverlayBrowser(ScriptValue& r, Args a) { r.SetReal(Steam_ActivateOverlayBrowser(String(a, 0))); }
void ActivateOverlayUser(ScriptValue& r, Args a)
{
    // C++ does not fix the order in which the arguments of one call are evaluated. Reading the
    // later script argument into a local first pins the order to 1, then 0; writing both getters
    // inside the call would lose that. The other operations with several converted arguments use
    // the same pattern.
    const int64_t id = Arg_GetInt64(a, 1);
    r.SetReal(Steam_ActivateOverlayUser(String(a, 0), id));
}
void ActivateOverlayStore(ScriptValue& r, Args a) { r.SetReal(Steam_ActivateOverlayStore(Arg_GetInt32(a, 0))); }
// The real returned is a request number, not the name. If Steam already knows the user, the name
// arrives separately in a queued event carrying the same number.
void GetUserPersonaName(ScriptValue& r, Args a) { r.SetReal(Steam_RequestUserPersonaName(Arg_GetInt64(a, 0))); }
void GetAppId(ScriptValue& r, Args) { r.SetReal(Steam_GetAppID()); }
void GetUserAccountId(ScriptValue& r, Args) { r.SetReal(Steam_GetUserAccountID()); }

// Statistics and achievements.
void SetAchievement(ScriptValue& r, Args a) { r.SetReal(Steam_SetAchievement(String(a, 0))); }
void GetAchievement(ScriptValue& r, Args a) { r.SetReal(Steam_GetAchievement(String(a, 0))); }
void ClearAchievement(ScriptValue& r, Args a) { r.SetReal(Steam_ClearAchievement(String(a, 0))); }
void SetStatInt(ScriptValue& r, Args a)
{
    const int32_t value = Arg_GetInt32(a, 1);
    r.SetReal(Steam_SetStatInt(String(a, 0), value));
}
void SetStatFloat(ScriptValue& r, Args a)
{
    const double value = Arg_GetReal(a, 1);
    r.SetReal(Steam_SetStatFloat(String(a, 0), value));
}
void SetStatAvgRate(ScriptValue& r, Args a)
{
    // The reads run 2, 1, 0, but the wrapper takes count before length, matching the script's own
    // order. Both locals are doubles, so swapping them in the call would compile without
    // complaint.
    const double length = Arg_GetReal(a, 2);
    const double count = Arg_GetReal(a, 1);
    r.SetReal(Steam_SetStatAvgRate(String(a, 0), count, length));
}
void GetStatInt(ScriptValue& r, Args a) { r.SetReal(Steam_GetStatInt(String(a, 0))); }
void GetStatFloat(ScriptValue& r, Args a) { r.SetReal(Steam_GetStatFloat(String(a, 0))); }
void GetStatAvgRate(ScriptValue& r, Args a) { r.SetReal(Steam_GetStatAvgRate(String(a, 0))); }
// The result is left alone even with the link up. Its row uses Off::Undefined, so a script gets no
// answer from this call in either state.
void ResetAllStats(ScriptValue&, Args) { Steam_ResetAllStats(); }
void ResetAllStatsAchievements(ScriptValue&, Args) { Steam_ResetAllStatsAchievements(); }
void StatsReady(ScriptValue& r, Args) { r.SetReal(Steam_StatsReady()); }

// Leaderboards.
void CreateLeaderboard(ScriptValue& r, Args a)
{
    // Sort is script argument 1 and display is argument 2. Both are plain 32-bit integers, so the
    // compiler cannot catch an exchange of the two.
    const int32_t display = Arg_GetInt32(a, 2);
    const int32_t sort = Arg_GetInt32(a, 1);
    r.SetReal(Steam_CreateLeaderboard(String(a, 0), sort, display));
}
// One body serves four script functions with different argument lists. The two flags say which
// optional arguments exist, and through them where the force flag sits: text and score are always
// 0 and 1, the buffer comes next if present, and force is last.
template <bool withBuffer, bool withForce>
void UploadScore(ScriptValue& r, Args a)
{
    // With a buffer, force is argument 3; without one it moves down to 2. For UploadScore<false,
    // true> the reads are therefore 2, 1, 0. When withForce is false the && stops before the
    // getter, so no argument past the declared count is touched and force is false.
    const bool force = withForce && Arg_GetBool(a, withBuffer ? 3 : 2);
    // -1 stands for no buffer in the variants that do not take one. UploadScore<false, false> thus
    // passes buffer -1 and force false, whatever the script supplied.
    const int32_t buffer = withBuffer ? Arg_GetInt32(a, 2) : -1;
    const int32_t score = Arg_GetInt32(a, 1);
    r.SetReal(Steam_UploadScore(String(a, 0), score, buffer, force));
}
// The wrapper is a template argument, so both range downloads share this unpacking and each still
// becomes a separate function that fits Operation. A new wrapper must have exactly this signature.
template <double (*download)(const char*, int32_t, int32_t)>
void DownloadRange(ScriptValue& r, Args a)
{
    const int32_t end = Arg_GetInt32(a, 2);
    const int32_t start = Arg_GetInt32(a, 1);
    r.SetReal(download(String(a, 0), start, end));
}
void DownloadFriendsScores(ScriptValue& r, Args a) { r.SetReal(Steam_DownloadFriendsScores(String(a, 0))); }

// Cloud files, sharing and screenshots.
void IsCloudEnabledForApp(ScriptValue& r, Args) { r.SetReal(Steam_IsCloudEnabledForApp()); }
void IsCloudEnabledForAccount(ScriptValue& r, Args) { r.SetReal(Steam_IsCloudEnabledForAccount()); }
void FilePersisted(ScriptValue& r, Args a) { r.SetReal(Steam_FilePersisted(String(a, 0))); }
void GetQuotaTotal(ScriptValue& r, Args) { r.SetReal(Steam_GetQuotaTotal()); }
void GetQuotaFree(ScriptValue& r, Args) { r.SetReal(Steam_GetQuotaFree()); }
void FileWrite(ScriptValue& r, Args a)
{
    const int32_t size = Arg_GetInt32(a, 2);
    const char* text = String(a, 1);
    r.SetReal(Steam_FileWrite(String(a, 0), text, size));
}
void FileWriteFile(ScriptValue& r, Args a)
{
    const char* local = String(a, 1);
    r.SetReal(Steam_FileWriteFile(String(a, 0), local));
}
// The temporary returned by Steam_FileRead lives until the end of this full expression, so the
// pointer from c_str() is valid while Text runs. Splitting the line and keeping only the pointer
// would leave it dangling. Text takes no length, so the content is handed on as zero-terminated
// text.
void FileRead(ScriptValue& r, Args a) { Text(r, Steam_FileRead(String(a, 0)).c_str()); }
void FileDelete(ScriptValue& r, Args a) { r.SetReal(Steam_FileDelete(String(a, 0))); }
void FileExists(ScriptValue& r, Args a) { r.SetReal(Steam_FileExists(String(a, 0))); }
void FileSize(ScriptValue& r, Args a) { r.SetReal(Steam_FileSize(String(a, 0))); }
void FileShare(ScriptValue& r, Args a) { r.SetReal(Steam_FileShare(String(a, 0))); }
void PublishWorkshopFile(ScriptValue& r, Args a)
{
    // Four texts in a row have the same type, so only their position tells them apart. The
    // wrapper's order equals the script's: argument 0, preview, title, description.
    const char* description = String(a, 3);
    const char* title = String(a, 2);
    const char* preview = String(a, 1);
    r.SetReal(Steam_PublishWorkshopFile(String(a, 0), preview, title, description));
}
void IsScreenshotRequested(ScriptValue& r, Args) { r.SetReal(Steam_IsScreenshotRequested()); }
void SendScreenshot(ScriptValue& r, Args a)
{
    const int32_t height = Arg_GetInt32(a, 2);
    const int32_t width = Arg_GetInt32(a, 1);
    r.SetReal(Steam_SendScreenshot(String(a, 0), width, height));
}

// Workshop items.
void UgcDownload(ScriptValue& r, Args a)
{
    const char* destination = String(a, 1);
    r.SetReal(Steam_UGC_Download(Arg_GetInt64(a, 0), destination));
}
void UgcCreateItem(ScriptValue& r, Args a)
{
    const int32_t type = Arg_GetInt32(a, 1);
    r.SetReal(Steam_UGC_CreateItem(Arg_GetInt32(a, 0), type));
}
void UgcStartItemUpdate(ScriptValue& r, Args a)
{
    // The item id is read as 64 bits, and the returned handle also goes out through SetInt64,
    // because later calls such as the HandleText setters read it back with Arg_GetInt64.
    const int64_t item = Arg_GetInt64(a, 1);
    r.SetInt64(Steam_UGC_StartItemUpdate(Arg_GetInt32(a, 0), item));
}
// The setters that take (64-bit handle, text) and (64-bit handle, integer).
template <double (*set)(int64_t, const char*)>
void HandleText(ScriptValue& r, Args a)
{
    const char* text = String(a, 1);
    r.SetReal(set(Arg_GetInt64(a, 0), text));
}
// The integer is passed on unchanged, with no range check or conversion to bool here. Switches
// such as Steam_UGC_QuerySetMatchAnyTag therefore receive the script's number itself.
template <double (*set)(int64_t, int32_t)>
void HandleInt(ScriptValue& r, Args a)
{
    const int32_t value = Arg_GetInt32(a, 1);
    r.SetReal(set(Arg_GetInt64(a, 0), value));
}
template <double (*run)(int64_t)>
void HandleOnly(ScriptValue& r, Args a) { r.SetReal(run(Arg_GetInt64(a, 0))); }
// The tags are handed over as the raw script value, not through a getter, so interpreting its type
// is left to Steam_UGC_SetItemTags.
void UgcSetItemTags(ScriptValue& r, Args a) { r.SetReal(Steam_UGC_SetItemTags(Arg_GetInt64(a, 0), a[1])); }
void UgcNumSubscribedItems(ScriptValue& r, Args) { r.SetReal(Steam_UGC_NumSubscribedItems()); }
void UgcGetSubscribedItems(ScriptValue& r, Args a) { r.SetReal(Steam_UGC_GetSubscribedItems(Arg_GetInt32(a, 0))); }
void UgcCreateQueryUser(ScriptValue& r, Args a)
{
    const int32_t page = Arg_GetInt32(a, 3);
    const int32_t sort = Arg_GetInt32(a, 2);
    const int32_t matching = Arg_GetInt32(a, 1);
    r.SetInt64(Steam_UGC_CreateQueryUserOwn(Arg_GetInt32(a, 0), matching, sort, page));
}
void UgcCreateQueryUserEx(ScriptValue& r, Args a)
{
    // Seven integers of one type are matched by position alone. The first four keep the places
    // they have in UgcCreateQueryUser, and account, creator and consumer follow as 4, 5 and 6.
    const int32_t consumer = Arg_GetInt32(a, 6);
    const int32_t creator = Arg_GetInt32(a, 5);
    const int32_t account = Arg_GetInt32(a, 4);
    const int32_t page = Arg_GetInt32(a, 3);
    const int32_t sort = Arg_GetInt32(a, 2);
    const int32_t matching = Arg_GetInt32(a, 1);
    r.SetInt64(Steam_UGC_CreateQueryUser(Arg_GetInt32(a, 0), matching, sort, page, account, creator, consumer));
}
void UgcCreateQueryAll(ScriptValue& r, Args a)
{
    const int32_t page = Arg_GetInt32(a, 2);
    const int32_t matching = Arg_GetInt32(a, 1);
    r.SetInt64(Steam_UGC_CreateQueryAllOwn(Arg_GetInt32(a, 0), matching, page));
}
void UgcCreateQueryAllEx(ScriptValue& r, Args a)
{
    // Creator and consumer are arguments 3 and 4 here, not 5 and 6 as in the user query, because
    // this form has neither sort nor account.
    const int32_t consumer = Arg_GetInt32(a, 4);
    const int32_t creator = Arg_GetInt32(a, 3);
    const int32_t page = Arg_GetInt32(a, 2);
    const int32_t matching = Arg_GetInt32(a, 1);
    r.SetInt64(Steam_UGC_CreateQueryAll(Arg_GetInt32(a, 0), matching, page, creator, consumer));
}

constexpr Off M1 = Off::MinusOne;
constexpr Off Z = Off::Zero;
constexpr Off S = Off::EmptyText;
// Used for rows whose operation calls SetInt64, such as the query creators, so a script can
// compare the handle with -1 without a change of type.
constexpr Off I64 = Off::Int64MinusOne;
constexpr Off U = Off::Undefined;

// An entry holds the script name, the Row instance and the declared argument count. The count must
// cover the highest index the operation reads: UgcCreateQueryUserEx reads index 6, so its row
// declares 7. The order is fixed, so do not sort or regroup the entries.
constexpr BuiltinRow kRows[] = {
    {"steam_activate_overlay", Row<M1, ActivateOverlay>, 1},
    {"steam_is_overlay_enabled", Row<M1, IsOverlayEnabled>, 0},
    {"steam_is_overlay_activated", Row<M1, IsOverlayActivated>, 0},
    {"steam_get_persona_name", Row<S, GetPersonaName>, 0},
    {"steam_initialised", Row<Z, Initialised>, 0},
    {"steam_is_cloud_enabled_for_app", Row<M1, IsCloudEnabledForApp>, 0},
    {"steam_is_cloud_enabled_for_account", Row<M1, IsCloudEnabledForAccount>, 0},
    {"steam_file_persisted", Row<M1, FilePersisted>, 1},
    {"steam_get_quota_total", Row<M1, GetQuotaTotal>, 0},
    {"steam_get_quota_free", Row<M1, GetQuotaFree>, 0},
    {"steam_file_write", Row<M1, FileWrite>, 3},
    {"steam_file_write_file", Row<M1, FileWriteFile>, 2},
    {"steam_file_read", Row<S, FileRead>, 1},
    {"steam_file_delete", Row<M1, FileDelete>, 1},
    {"steam_file_exists", Row<M1, FileExists>, 1},
    {"steam_file_size", Row<M1, FileSize>, 1},
    {"steam_file_share", Row<M1, FileShare>, 1},
    {"steam_publish_workshop_file", Row<M1, PublishWorkshopFile>, 4},
    {"steam_is_screenshot_requested", Row<M1, IsScreenshotRequested>, 0},
    {"steam_send_screenshot", Row<M1, SendScreenshot>, 3},
    {"steam_is_user_logged_on", Row<M1, IsUserLoggedOn>, 0},
    {"steam_get_user_steam_id", Row<I64, GetUserSteamId>, 0},
    {"steam_current_game_language", Row<S, CurrentGameLanguage>, 1},
    {"steam_available_languages", Row<S, AvailableLanguages>, 1},
    {"steam_activate_overlay_browser", Row<Z, ActivateOverlayBrowser>, 1},
    {"steam_activate_overlay_user", Row<Z, ActivateOverlayUser>, 2},
    {"steam_activate_overlay_store", Row<Z, ActivateOverlayStore>, 1},
    {"steam_get_user_persona_name", Row<Z, GetUserPersonaName>, 1},
    {"steam_set_achievement", Row<M1, SetAchievement>, 1},
    {"steam_get_achievement", Row<M1, GetAchievement>, 1},
    {"steam_clear_achievement", Row<M1, ClearAchievement>, 1},
    {"steam_set_stat_int", Row<M1, SetStatInt>, 2},
    {"steam_set_stat_float", Row<M1, SetStatFloat>, 2},
    {"steam_set_stat_avg_rate", Row<M1, SetStatAvgRate>, 3},
    {"steam_get_stat_int", Row<M1, GetStatInt>, 1},
    {"steam_get_stat_float", Row<M1, GetStatFloat>, 1},
    {"steam_get_stat_avg_rate", Row<M1, GetStatAvgRate>, 1},
    {"steam_reset_all_stats", Row<U, ResetAllStats>, 0},
    {"steam_reset_all_stats_achievements", Row<U, ResetAllStatsAchievements>, 0},
    {"steam_stats_ready", Row<M1, StatsReady>, 0},
    {"steam_create_leaderboard", Row<M1, CreateLeaderboard>, 3},
    {"steam_upload_score", Row<M1, UploadScore<false, false>>, 2},
    {"steam_download_scores_around_user", Row<M1, DownloadRange<Steam_DownloadScoresAroundUser>>, 3},
    {"steam_download_scores", Row<M1, DownloadRange<Steam_DownloadScores>>, 3},
    {"steam_download_friends_scores", Row<M1, DownloadFriendsScores>, 1},
    {"steam_upload_score_buffer", Row<M1, UploadScore<true, false>>, 3},
    {"steam_upload_score_ext", Row<M1, UploadScore<false, true>>, 3},
    {"steam_upload_score_buffer_ext", Row<M1, UploadScore<true, true>>, 4},
    {"steam_get_app_id", Row<M1, GetAppId>, 0},
    {"steam_get_user_account_id", Row<M1, GetUserAccountId>, 0},
    {"steam_ugc_download", Row<M1, UgcDownload>, 2},
    {"steam_ugc_create_item", Row<M1, UgcCreateItem>, 2},
    {"steam_ugc_start_item_update", Row<U, UgcStartItemUpdate>, 2},
    {"steam_ugc_set_item_title", Row<M1, HandleText<Steam_UGC_SetItemTitle>>, 2},
    {"steam_ugc_set_item_description", Row<M1, HandleText<Steam_UGC_SetItemDescription>>, 2},
    {"steam_ugc_set_item_visibility", Row<M1, HandleInt<Steam_UGC_SetItemVisibility>>, 2},
    {"steam_ugc_set_item_tags", Row<M1, UgcSetItemTags>, 2},
    {"steam_ugc_set_item_content", Row<M1, HandleText<Steam_UGC_SetItemContent>>, 2},
    {"steam_ugc_set_item_preview", Row<M1, HandleText<Steam_UGC_SetItemPreview>>, 2},
    {"steam_ugc_submit_item_update", Row<M1, HandleText<Steam_UGC_SubmitItemUpdate>>, 2},
    {"steam_ugc_get_item_update_progress", Row<M1, HandleInt<Steam_UGC_GetItemUpdateProgress>>, 2},
    {"steam_ugc_subscribe_item", Row<M1, HandleOnly<Steam_UGC_SubscribeItem>>, 1},
    {"steam_ugc_unsubscribe_item", Row<M1, HandleOnly<Steam_UGC_UnsubscribeItem>>, 1},
    {"steam_ugc_num_subscribed_items", Row<M1, UgcNumSubscribedItems>, 0},
    {"steam_ugc_get_subscribed_items", Row<M1, UgcGetSubscribedItems>, 1},
    {"steam_ugc_get_item_install_info", Row<M1, HandleInt<Steam_UGC_GetItemInstallInfo>>, 2},
    {"steam_ugc_get_item_update_info", Row<M1, HandleInt<Steam_UGC_GetItemUpdateInfo>>, 2},
    {"steam_ugc_request_item_details", Row<M1, HandleInt<Steam_UGC_RequestItemDetails>>, 2},
    {"steam_ugc_create_query_user", Row<I64, UgcCreateQueryUser>, 4},
    {"steam_ugc_create_query_user_ex", Row<I64, UgcCreateQueryUserEx>, 7},
    {"steam_ugc_create_query_all", Row<I64, UgcCreateQueryAll>, 3},
    {"steam_ugc_create_query_all_ex", Row<I64, UgcCreateQueryAllEx>, 5},
    {"steam_ugc_query_set_cloud_filename_filter", Row<M1, HandleText<Steam_UGC_QuerySetCloudFileNameFilter>>, 2},
    {"steam_ugc_query_set_match_any_tag", Row<M1, HandleInt<Steam_UGC_QuerySetMatchAnyTag>>, 2},
    {"steam_ugc_query_set_search_text", Row<M1, HandleText<Steam_UGC_QuerySetSearchText>>, 2},
    {"steam_ugc_query_set_ranked_by_trend_days", Row<M1, HandleInt<Steam_UGC_QuerySetRankedByTrendDays>>, 2},
    {"steam_ugc_query_add_required_tag", Row<M1, HandleText<Steam_UGC_QueryAddRequiredTag>>, 2},
    {"steam_ugc_query_add_excluded_tag", Row<M1, HandleText<Steam_UGC_QueryAddExcludedTag>>, 2},
    {"steam_ugc_query_set_return_long_description", Row<M1, HandleInt<Steam_UGC_QuerySetReturnLongDescription>>, 2},
    {"steam_ugc_query_set_return_total_only", Row<M1, HandleInt<Steam_UGC_QuerySetReturnTotalOnly>>, 2},
    {"steam_ugc_query_set_allow_cached_response", Row<M1, HandleInt<Steam_UGC_QuerySetAllowCachedResponse>>, 2},
    {"steam_ugc_send_query", Row<M1, HandleOnly<Steam_UGC_SendQuery>>, 1},
};
// Adding or dropping a row stops the build until this number is changed too. It checks the count
// only, so an exchange of two rows passes unnoticed.
static_assert(std::size(kRows) == 82);

}  // namespace

// The table has static storage, so pointers into it stay valid for the whole run after
// registration.
void Steam_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
