// Workshop items behind the link: requests and their events, the item setters, queries, the
// subscribed list, install information and the folders opened to the file functions.
#include <fstream>

#include "core/counted_array.h"
#include "core/value_elements.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "services/services_pass.h"
#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

// Drives the Workshop functions by name against the fake client. A request returns an id at once;
// the test then queues the client's answer with Complete, lets StoreStats deliver it, and collects
// the resulting events with Events, where the map's "id" entry matches the returned number.
// Setters and information calls answer immediately and are checked through their result, the
// recorded client calls and the map or list they fill. Folder tests also check which paths the
// file functions may open afterwards.
constexpr uint32_t kInstalled = 4;
// An item with this bit has an install path that names a file, so the folder to open is the file's
// parent.
constexpr uint32_t kLegacy = 2;

// Finds a list by the index scripts use, so that a test can look at its elements directly.
CDS_List* DsList_Get(int32_t index) { return DsPoolOf<CDS_List>().Get(index); }

// Adds a started link to the base fixture. No statistics are handed over, so these tests also show
// that Workshop calls do not wait for them.
class UgcTest : public SteamTest {
protected:
    void SetUp() override
    {
        // The base must run first: it loads the client library and resets the script that Start
        // and the next line use.
        SteamTest::SetUp();
        Start();
        // Starting the link makes client calls of its own. They are dropped so that tests can
        // compare the whole record or expect it to be empty.
        fake->calls.clear();
    }
    // Builds a successful item record. Fields not set here stay zero or empty, which the checks on
    // "banned" and "url" rely on.
    static SteamUGCDetails_t Details(PublishedFileId_t id, const char* title)
    {
        SteamUGCDetails_t d{};
        d.m_nPublishedFileId = id;
        d.m_eResult = 1;
        d.m_eFileType = 2;
        d.m_nCreatorAppID = 480;
        d.m_nConsumerAppID = 480;
        // strncpy adds no terminator when the title fills the field; the short titles used here
        // leave the zeroed rest in place.
        std::strncpy(d.m_rgchTitle, title, sizeof d.m_rgchTitle);
        // The low 32 bits, 0xF0000005, have their top bit set, so the account id taken from them
        // is negative as a signed 32-bit number.
        d.m_ulSteamIDOwner = 0x01100001F0000005ull;
        d.m_unVotesUp = 10;
        d.m_flScore = 0.5f;
        d.m_bAcceptedForUse = true;
        return d;
    }
};

TEST_F(UgcTest, CreatingAndUpdatingAnItem)
{
    const double create = Call("steam_ugc_create_item", {Real(480), Real(0)}).real;
    EXPECT_TRUE(fake->Called("CreateItem:480:0"));
    CreateItemResult_t created{};
    created.m_eResult = 1;
    // The top bit is set, so the id is negative as an int64. Casting it back to unsigned below
    // proves that no bit was lost, as a double would have done.
    created.m_nPublishedFileId = 0x8000000000000123ull;
    created.m_bUserNeedsToAcceptWorkshopLegalAgreement = true;
    fake->Complete(fake->LastCall(), created);
    // Delivers the completed call; before this there is no event to collect.
    StoreStats();
    std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].number, 69);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "ugc_create_item");
    EXPECT_EQ(RealAt(events[0].map, "id"), create);
    EXPECT_EQ(RealAt(events[0].map, "result"), 1.0);
    EXPECT_EQ(RealAt(events[0].map, "legal_agreement_required"), 1.0);
    EXPECT_EQ(uint64_t(Int64At(events[0].map, "published_file_id")), 0x8000000000000123ull);

    const ScriptValue update = Call("steam_ugc_start_item_update", {Real(480), Int64(0x123)});
    ASSERT_TRUE(update.Is(ValueKind::Int64));
    // Update handles reach the script as int64 values and are passed back the same way in the
    // setters.
    EXPECT_EQ(uint64_t(update.i64), fake->nextUpdate);
    const std::string handle = std::to_string(fake->nextUpdate);
    EXPECT_EQ(Call("steam_ugc_set_item_title", {Int64(update.i64), Text("Title")}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_set_item_description", {Int64(update.i64), Text("Words")}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_set_item_visibility", {Int64(update.i64), Real(2)}).real, 1.0);
    EXPECT_TRUE(fake->Called("SetItemTitle:" + handle + ":Title"));
    EXPECT_TRUE(fake->Called("SetItemDescription:" + handle + ":Words"));
    EXPECT_TRUE(fake->Called("SetItemVisibility:" + handle + ":2"));
    fake->settersAccept = false;
    EXPECT_EQ(Call("steam_ugc_set_item_title", {Int64(update.i64), Text("Title")}).real, 0.0);

    const double submit = Call("steam_ugc_submit_item_update", {Int64(update.i64), Text("note")}).real;
    SubmitItemUpdateResult_t submitted{};
    // The record itself reports success, so the 0 expected in the event can come only from the
    // failure flag passed to Complete.
    submitted.m_eResult = 1;
    fake->Complete(fake->LastCall(), submitted, true);   // an input/output failure gives result 0
    StoreStats();
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "ugc_update_item");
    EXPECT_EQ(RealAt(events[0].map, "id"), submit);
    EXPECT_EQ(RealAt(events[0].map, "result"), 0.0);
    EXPECT_EQ(RealAt(events[0].map, "legal_agreement_required"), 0.0);
}

TEST_F(UgcTest, TagsAreTheStringsOfTheArraysFirstRow)
{
    const int64_t update = 9;
    ScriptValue tags = ScriptValue::MakeUndefined();
    // The first write turns the undefined value into an array. The array keeps its own reference
    // to a stored string, so the local one is released here.
    auto set = [&](int32_t column, ScriptValue value) {
        Array_SetValue(tags, value, ArrayIndex_Pack(0, column));
        value.Release();
    };
    // Only numbers: Steam is not called.
    set(0, Real(1));
    set(1, Real(2));
    // Call releases its arguments, so the array goes in as a retained copy and the original stays
    // usable until the release at the end.
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {Int64(update), tags.RetainedCopy()}).real, 0.0);
    EXPECT_TRUE(fake->calls.empty());
    set(2, Text("maps"));
    set(3, Real(4));
    set(4, Text("coop"));
    // The row is now 1, 2, "maps", 4, "coop". The numbers are skipped and the two strings keep
    // their order.
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {Int64(update), tags.RetainedCopy()}).real, 1.0);
    EXPECT_EQ(fake->calls, std::vector<std::string>{"SetItemTags:9:maps:coop"});
    tags.Release();
    // A value that is not an array is refused with 0.
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {Int64(update), Real(3)}).real, 0.0);
}

TEST_F(UgcTest, ContentAndPreviewAreFoundThroughTheSaveArea)
{
    std::filesystem::create_directories(root / "game" / "content");
    std::filesystem::create_directories(root / "save" / "shared");
    std::ofstream(root / "game" / "preview.png") << "png";
    EXPECT_EQ(Call("steam_ugc_set_item_content", {Int64(1), Text("content")}).real, 1.0);
    EXPECT_TRUE(Logged("Found content directory: " + (root / "game" / "content").string() + "\n"));
    EXPECT_TRUE(Logged("SetItemContent result=1\n"));
    // "shared" exists only in the save folder, while "content" exists only in the game folder, so
    // both places are searched.
    EXPECT_EQ(Call("steam_ugc_set_item_content", {Int64(1), Text("shared")}).real, 1.0);
    EXPECT_TRUE(fake->Called("SetItemContent:1:" + (root / "save" / "shared").string()));
    EXPECT_EQ(Call("steam_ugc_set_item_preview", {Int64(1), Text("preview.png")}).real, 1.0);
    EXPECT_TRUE(Logged("found preview file: " + (root / "game" / "preview.png").string() + "\n"));
    // Emptied so that the last check proves neither failed lookup reached the client.
    fake->calls.clear();
    // This path climbs out of the game and save folders, and is reported as not found even though
    // such a directory exists on disk.
    EXPECT_EQ(Call("steam_ugc_set_item_content", {Int64(1), Text("../..")}).real, 0.0);
    EXPECT_TRUE(Logged("ERROR:failed to find content directory ../..\n"));
    EXPECT_EQ(Call("steam_ugc_set_item_preview", {Int64(1), Text("none.png")}).real, 0.0);
    EXPECT_TRUE(Logged("ERROR:failed to find preview file none.png\n"));
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(UgcTest, UpdateProgressReplacesTheMapsContents)
{
    const int32_t map = DsMap_Create();
    // A leftover entry shows whether the map is cleared before it is filled.
    DsMap_AddString(map, "old", "x");
    fake->updateStatus = 4;
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Int64(1), Real(map)}).real, 1.0);
    EXPECT_FALSE(Has(map, "old"));
    EXPECT_EQ(RealAt(map, "status_code"), 4.0);
    EXPECT_EQ(TextAt(map, "status_string"), "UploadingPreviewFile");
    EXPECT_EQ(RealAt(map, "bytes_processed"), 1024.0);
    EXPECT_EQ(RealAt(map, "bytes_total"), 4096.0);
    // A status with no known name still gives an entry, with the text "unknown".
    fake->updateStatus = 17;
    Call("steam_ugc_get_item_update_progress", {Int64(1), Real(map)});
    EXPECT_EQ(TextAt(map, "status_string"), "unknown");
    fake->calls.clear();
    // A map index that does not exist is no failure: the client is still asked and the result is
    // still 1.
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Int64(1), Real(-1)}).real, 1.0);
    EXPECT_TRUE(fake->Called("GetItemUpdateProgress"));
}

TEST_F(UgcTest, SubscribedItemsFillTheListUpToWhatWasAskedFor)
{
    const int32_t list = DsList_Create();
    // With no subscriptions the call returns 0 and must still empty the list, so this old element
    // has to go.
    DsList_AddInt64(list, 5);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {Real(list)}).real, 0.0);
    EXPECT_EQ(DsList_Get(list)->GetLength(), 0);
    // The second id has its top bit set and must survive as the same 64 bits in an int64 element.
    fake->subscribed = {11, 0xF000000000000022ull};
    // The client now claims far more items than the two it has. The list must stop at the number
    // asked for, or it would hold entries that were never written.
    fake->subscribedExtra = 1000;   // a damaged count
    EXPECT_EQ(Call("steam_ugc_num_subscribed_items").real, 2.0);
    // Without a valid list there is nowhere to put the ids, so the result is 0 although two items
    // exist.
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {Real(-1)}).real, 0.0);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {Real(list)}).real, 2.0);
    ASSERT_EQ(DsList_Get(list)->GetLength(), 2);
    EXPECT_TRUE(DsList_Get(list)->GetItem(1)->Is(ValueKind::Int64));
    EXPECT_EQ(uint64_t(DsList_Get(list)->GetItem(1)->i64), 0xF000000000000022ull);
}

TEST_F(UgcTest, InstallInformationOpensTheItemsFolder)
{
    const std::filesystem::path folder = root / "workshop" / "item7";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "level.ini") << "[a]";
    fake->itemState[7] = kInstalled;
    fake->installFolder[7] = folder.string();
    // The folder lies outside the game and save folders, so the file functions refuse it until the
    // install information has been read.
    EXPECT_EQ(LoadSave_MapSavePath((folder / "level.ini").c_str()), "");
    const int32_t map = DsMap_Create();
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Int64(7), Real(map)}).real, 1.0);
    EXPECT_EQ(TextAt(map, "folder"), folder.string());
    EXPECT_EQ(RealAt(map, "size_on_disk"), 2048.0);
    EXPECT_EQ(RealAt(map, "legacy_item"), 0.0);
    EXPECT_TRUE(Logged("Adding Workshop Item to whitelist: " + folder.string() + "\n"));
    EXPECT_EQ(LoadSave_MapSavePath((folder / "level.ini").c_str()), (folder / "level.ini").string());
    // Still refused: a name that climbs out of the opened folder.
    EXPECT_EQ(LoadSave_MapSavePath((folder.string() + "/../../x").c_str()), "");
    // The second request uses no map, so only the whitelist line could appear; its absence shows
    // that an opened folder is not added twice.
    ClearLog();
    Call("steam_ugc_get_item_install_info", {Int64(7), Real(-1)});
    EXPECT_FALSE(Logged("Adding Workshop Item"));   // already open
    // Item 8 has no state in the script. The call returns 0 and also clears the map, so the folder
    // of item 7 cannot be mistaken for its answer.
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Int64(8), Real(map)}).real, 0.0);
    EXPECT_FALSE(Has(map, "folder"));

    const int32_t info = DsMap_Create();
    // The bits are read separately: 4 gives "is_installed", 8 gives "needs_update" and 32 gives
    // "is_download_pending". The legacy and downloading bits are absent and read as 0.
    fake->itemState[7] = kInstalled | 8 | 32;
    EXPECT_EQ(Call("steam_ugc_get_item_update_info", {Int64(7), Real(info)}).real, 1.0);
    EXPECT_EQ(RealAt(info, "needs_update"), 1.0);
    EXPECT_EQ(RealAt(info, "is_downloading"), 0.0);
    EXPECT_EQ(RealAt(info, "bytes_downloaded"), 300.0);
    EXPECT_EQ(RealAt(info, "bytes_total"), 900.0);
    EXPECT_EQ(RealAt(info, "is_legacy"), 0.0);
    EXPECT_EQ(RealAt(info, "is_download_pending"), 1.0);
    EXPECT_EQ(RealAt(info, "is_installed"), 1.0);
    // An item without state gives 0 and an emptied map, as with the install information.
    EXPECT_EQ(Call("steam_ugc_get_item_update_info", {Int64(99), Real(info)}).real, 0.0);
    EXPECT_FALSE(Has(info, "is_installed"));
}

TEST_F(UgcTest, AnUnterminatedInstallFolderIsReadOnlyToItsField)
{
    fake->itemState[3] = kInstalled;
    // The path is 601 characters long, more than the 512 the folder field holds, so the field
    // comes back full and without a terminator. The text must end at the field's size.
    fake->installFolder[3] = "/" + std::string(600, 'f');
    const int32_t map = DsMap_Create();
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Int64(3), Real(map)}).real, 1.0);
    EXPECT_EQ(TextAt(map, "folder").size(), 512u);
}

// Four notifications arrive, two of them for app 9. Those two must leave neither an event nor, for
// the unsubscription, a log line.
TEST_F(UgcTest, NotificationsForThisGameWhitelistAndQueueEvents)
{
    const std::filesystem::path folder = root / "workshop" / "legacy";
    std::filesystem::create_directories(folder);
    fake->itemState[21] = kInstalled | kLegacy;
    // The legacy item's path names a file, and the log line checked below shows that its parent
    // folder is the one opened.
    fake->installFolder[21] = (folder / "item.bin").string();
    RemoteStoragePublishedFileSubscribed_t subscribed{21, 480};
    RemoteStoragePublishedFileUnsubscribed_t otherGame{22, 9};
    // The field order differs between the records: here the app comes first and the item second,
    // while the subscription records hold the item first.
    ItemInstalled_t installed{480, 21};
    ItemInstalled_t installedElsewhere{9, 21};
    fake->Notify(subscribed);
    fake->Notify(otherGame);
    fake->Notify(installed);
    fake->Notify(installedElsewhere);
    StoreStats();
    EXPECT_TRUE(Logged("Steam UGC - an item was subscribed (21)\n"));
    EXPECT_FALSE(Logged("unsubscribed"));
    // This line prints the item id in hexadecimal, so 21 appears as 15; the subscription line
    // prints the same id in decimal.
    EXPECT_TRUE(Logged("SteamUGC - an item was installed (15)\n"));
    EXPECT_TRUE(Logged("Adding Workshop Item to whitelist: " + folder.string() + "\n"));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "ugc_item_subscribed");
    EXPECT_EQ(TextAt(events[1].map, "event_type"), "ugc_item_installed");
    EXPECT_EQ(Int64At(events[1].map, "published_file_id"), 21);
}

TEST_F(UgcTest, StartingTheLinkWhitelistsSubscribedItems)
{
    // SetUp has already started the link. It is reset here so that Start runs its whole sequence
    // again with the subscriptions scripted below.
    ServicesPass_Begin();
    *fake = FakeSteamScript{};
    const std::filesystem::path folder = root / "workshop" / "sub";
    fake->subscribed = {31};
    fake->itemState[31] = kInstalled;
    fake->installFolder[31] = folder.string();
    // The logged user id is the low 32 bits of this value, which is 7.
    fake->steamId = 0x0110000100000007ull;
    ClearLog();
    Start();
    EXPECT_TRUE(Logged("Logged in steam user id 7\nFound 1 subscribed items\n"));
    // Neither the folder nor the file was created, so permission depends on the path alone and not
    // on what is on disk.
    EXPECT_TRUE(SaveArea_FolderAllowed((folder / "a").string()));
}

TEST_F(UgcTest, ADownloadLandsInTheSaveAreaAndReportsTheNameAsPassed)
{
    // The backslash becomes a directory separator in the path given to the client, while the event
    // returns the name exactly as the script wrote it. Handle 0x77 is recorded as 119.
    const double id = Call("steam_ugc_download", {Int64(0x77), Text("maps\\level1.ini")}).real;
    EXPECT_TRUE(fake->Called("UGCDownloadToLocation:119:" + (root / "save" / "maps" / "level1.ini").string() + ":0"));
    RemoteStorageDownloadUGCResult_t result{};
    result.m_eResult = 1;
    result.m_hFile = 0x77;
    std::memset(result.m_pchFileName, 'n', sizeof result.m_pchFileName);   // no terminator
    fake->Complete(fake->LastCall(), result);
    StoreStats();
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "ugc_download");
    EXPECT_EQ(RealAt(events[0].map, "id"), id);
    // The file name field is filled to its end, and all 260 characters come back with nothing read
    // beyond them.
    EXPECT_EQ(TextAt(events[0].map, "original_filename"), std::string(260, 'n'));
    EXPECT_EQ(TextAt(events[0].map, "dest_filename"), "maps\\level1.ini");
    EXPECT_EQ(Int64At(events[0].map, "ugc_handle"), 0x77);
    // A destination that leaves the save area starts nothing.
    fake->calls.clear();
    // Here the script gets -1 instead of a request id, because no request was made and no event
    // will follow.
    EXPECT_EQ(Call("steam_ugc_download", {Int64(0x77), Text("../../escape")}).real, -1.0);
    EXPECT_TRUE(fake->calls.empty());
}

// Each answer is queued before the next request is made, because LastCall refers to the latest
// request. The four events then come out in request order.
TEST_F(UgcTest, SubscriptionsAndDetails)
{
    const double subscribe = Call("steam_ugc_subscribe_item", {Int64(5)}).real;
    fake->Complete(fake->LastCall(), RemoteStorageSubscribePublishedFileResult_t{1, 5});
    const double unsubscribe = Call("steam_ugc_unsubscribe_item", {Int64(6)}).real;
    fake->Complete(fake->LastCall(), RemoteStorageUnsubscribePublishedFileResult_t{2, 6});
    const double details = Call("steam_ugc_request_item_details", {Int64(7), Real(60)}).real;
    EXPECT_TRUE(fake->Called("RequestUGCDetails:7:60"));
    auto record = std::make_unique<SteamUGCRequestUGCDetailsResult_t>();
    record->m_details = Details(7, "A title");
    // A description that fills its field must be read as exactly 8000 characters, with no
    // terminator to stop at.
    std::memset(record->m_details.m_rgchDescription, 'd', sizeof record->m_details.m_rgchDescription);
    record->m_bCachedData = true;
    fake->Complete(fake->LastCall(), *record);
    const double failedDetails = Call("steam_ugc_request_item_details", {Int64(8), Real(0)}).real;
    // The record still holds the title and the other details. The failed result alone must keep
    // them out of the event, which the last check confirms.
    record->m_details.m_eResult = 9;
    fake->Complete(fake->LastCall(), *record);
    StoreStats();
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "ugc_subscribe_item");
    EXPECT_EQ(RealAt(events[0].map, "id"), subscribe);
    EXPECT_EQ(Int64At(events[0].map, "published_file_id"), 5);
    EXPECT_EQ(TextAt(events[1].map, "event_type"), "ugc_unsubscribe_item");
    EXPECT_EQ(RealAt(events[1].map, "id"), unsubscribe);
    EXPECT_EQ(RealAt(events[1].map, "result"), 2.0);
    const int32_t map = events[2].map;
    EXPECT_EQ(RealAt(map, "id"), details);
    EXPECT_EQ(RealAt(map, "cached_data"), 1.0);
    EXPECT_EQ(Int64At(map, "published_file_id"), 7);
    EXPECT_EQ(TextAt(map, "title"), "A title");
    EXPECT_EQ(TextAt(map, "description"), std::string(8000, 'd'));
    EXPECT_EQ(Int64At(map, "steam_id_owner"), int64_t(0x01100001F0000005ull));
    // The account id is stored as a signed 32-bit number, so 0xF0000005 reads as -268435451.
    EXPECT_EQ(RealAt(map, "account_id_owner"), double(int32_t(0xF0000005u)));
    EXPECT_EQ(RealAt(map, "votes_up"), 10.0);
    EXPECT_EQ(RealAt(map, "score"), 0.5);
    EXPECT_EQ(RealAt(map, "accepted_for_use"), 1.0);
    EXPECT_EQ(RealAt(map, "banned"), 0.0);
    EXPECT_EQ(TextAt(map, "url"), "");
    EXPECT_EQ(RealAt(events[3].map, "id"), failedDetails);
    EXPECT_EQ(RealAt(events[3].map, "result"), 9.0);
    EXPECT_FALSE(Has(events[3].map, "title"));
}

TEST_F(UgcTest, QueriesAreMadeConfiguredSentAndReleased)
{
    fake->steamId = 0x0110000100000042ull;
    // The account is the low half of the Steam id, 0x42 or 66. The short form fills in creator app
    // 0 and this game's id, 480, as consumer app; the page, 3, moves to the end.
    const ScriptValue user = Call("steam_ugc_create_query_user", {Real(0), Real(1), Real(2), Real(3)});
    ASSERT_TRUE(user.Is(ValueKind::Int64));
    EXPECT_TRUE(fake->Called("CreateQueryUserUGCRequest:66:0:1:2:0:480:3"));
    // The long form takes the page fourth and the account fifth, but the client wants the account
    // first and the page last. The distinct numbers 1 to 7 make a swapped argument visible.
    Call("steam_ugc_create_query_user_ex", {Real(1), Real(2), Real(3), Real(4), Real(5), Real(6), Real(7)});
    EXPECT_TRUE(fake->Called("CreateQueryUserUGCRequest:5:1:2:3:6:7:4"));
    Call("steam_ugc_create_query_all", {Real(1), Real(2), Real(3)});
    EXPECT_TRUE(fake->Called("CreateQueryAllUGCRequest:1:2:0:480:3"));
    // The page is the third script argument and the client's last; the creator and consumer apps,
    // 4 and 5, go before it.
    Call("steam_ugc_create_query_all_ex", {Real(1), Real(2), Real(3), Real(4), Real(5)});
    EXPECT_TRUE(fake->Called("CreateQueryAllUGCRequest:1:2:4:5:3"));

    const int64_t q = user.i64;
    const std::string h = std::to_string(uint64_t(q));
    // Each row pairs a function and its argument with the exact client call expected. The
    // match-any row passes 2 and expects 1, so a flag is reduced to true or false.
    const struct {
        const char* row;
        ScriptValue argument;
        std::string call;
    } setters[] = {
        {"steam_ugc_query_set_cloud_filename_filter", Text("f.ini"), "SetCloudFileNameFilter:" + h + ":f.ini"},
        {"steam_ugc_query_set_match_any_tag", Real(2), "SetMatchAnyTag:" + h + ":1"},
        {"steam_ugc_query_set_search_text", Text("cave"), "SetSearchText:" + h + ":cave"},
        {"steam_ugc_query_set_ranked_by_trend_days", Real(7), "SetRankedByTrendDays:" + h + ":7"},
        {"steam_ugc_query_add_required_tag", Text("maps"), "AddRequiredTag:" + h + ":maps"},
        {"steam_ugc_query_add_excluded_tag", Text("mods"), "AddExcludedTag:" + h + ":mods"},
        {"steam_ugc_query_set_return_long_description", Real(0), "SetReturnLongDescription:" + h + ":0"},
        {"steam_ugc_query_set_return_total_only", Real(1), "SetReturnTotalOnly:" + h + ":1"},
        {"steam_ugc_query_set_allow_cached_response", Real(30), "SetAllowCachedResponse:" + h + ":30"},
    };
    for (const auto& setter : setters) {
        // Call releases what it is given, so each argument in the table can be used only once.
        EXPECT_EQ(Call(setter.row, {Int64(q), setter.argument}).real, 1.0) << setter.row;
        EXPECT_TRUE(fake->Called(setter.call)) << setter.call;
    }

    SteamUGCDetails_t skipped{};   // result 0: the fake refuses this index
    // The client reports three results but refuses the middle one. The event keeps the reported
    // count of 3, while the list holds just the two that could be read.
    fake->queryResults = {Details(1, "one"), skipped, Details(3, "three")};
    const double id = Call("steam_ugc_send_query", {Int64(q)}).real;
    fake->Complete(fake->LastCall(), SteamUGCQueryCompleted_t{uint64_t(q), 1, 3, 40, false});
    StoreStats();
    // The query handle is released while the answer is delivered, so the script has no release of
    // its own to make.
    EXPECT_TRUE(fake->Called("ReleaseQueryUGCRequest:" + h));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    const int32_t map = events[0].map;
    EXPECT_EQ(RealAt(map, "id"), id);
    EXPECT_EQ(RealAt(map, "num_results"), 3.0);
    EXPECT_EQ(RealAt(map, "total_matching"), 40.0);
    EXPECT_EQ(Int64At(map, "ugc_query_handle"), q);
    // The list holds map indices, one map for each item. After the skipped result, "three" moves
    // up to position 1.
    const CDS_List* list = DsList_Get(int32_t(RealAt(map, "results_list")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetLength(), 2);
    EXPECT_EQ(TextAt(int32_t(list->GetItem(1)->real), "title"), "three");
}

TEST_F(UgcTest, AFailedOrEmptyQueryHasNoListAndAClaimedFloodIsCut)
{
    Call("steam_ugc_send_query", {Int64(1)});
    // This query failed although it claims five results, so the count must not be used and no list
    // is made.
    fake->Complete(fake->LastCall(), SteamUGCQueryCompleted_t{1, 2, 5, 5, false});
    Call("steam_ugc_send_query", {Int64(2)});
    fake->Complete(fake->LastCall(), SteamUGCQueryCompleted_t{2, 1, 0, 0, true});
    // Sixty results are available, so a list of 50 shows that the link applies its own limit and
    // did not simply run out of answers.
    fake->queryResults.assign(60, Details(9, "many"));
    Call("steam_ugc_send_query", {Int64(3)});
    // The claimed count does not fit a signed 32-bit number; it must be cut before it is used as a
    // loop limit or a size.
    fake->Complete(fake->LastCall(), SteamUGCQueryCompleted_t{3, 1, 4000000000u, 7, false});
    StoreStats();
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(Has(events[0].map, "results_list"));
    EXPECT_FALSE(Has(events[1].map, "results_list"));
    EXPECT_EQ(RealAt(events[1].map, "cached_data"), 1.0);
    EXPECT_EQ(DsList_Get(int32_t(RealAt(events[2].map, "results_list")))->GetLength(), 50);
    // Failed and empty queries release their handles too.
    EXPECT_TRUE(fake->Called("ReleaseQueryUGCRequest:1"));
    EXPECT_TRUE(fake->Called("ReleaseQueryUGCRequest:2"));
}

TEST_F(UgcTest, ARefusedCallReturnsAnIdButNoEventFollows)
{
    fake->refuseCalls = true;
    // The script still receives an ordinary id when the client refuses the call, so the returned
    // number alone does not show that an event will come.
    EXPECT_GE(Call("steam_ugc_subscribe_item", {Int64(5)}).real, 0.0);
    EXPECT_TRUE(fake->callResults.empty());
    StoreStats();
    EXPECT_TRUE(Events().empty());
}

}  // namespace
