// Leaderboards: the find queue, posts with and without data, downloads into their entries text.
#include "io/buffer_table.h"
#include "io/io_pass.h"
#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

// The fixture starts the link and gives board handle 42 a name. A score post or download for a
// board that is not known yet starts a find and waits in a queue. Found answers that find, and
// StoreStats delivers the answer, which sends or fails what was waiting. Once a board is known,
// requests go straight out, and their results come back the same way and end as events for the
// script.
class LeaderboardTest : public SteamTest {
protected:
    void SetUp() override
    {
        SteamTest::SetUp();
        Start();
        // A find result carries the handle and not the name, so the fake has to be able to turn 42
        // back into "board" for the messages.
        fake->boardNames[42] = "board";
    }
    void TearDown() override
    {
        IoPass_Begin();
        SteamTest::TearDown();
    }
    // Answers the find of the board that the given call started.
    void Found(SteamAPICall_t call, bool found = true)
    {
        // This just leaves the answer with the fake. Nothing changes in the code under test until
        // StoreStats runs.
        fake->Complete(call, LeaderboardFindResult_t{42, uint8_t(found)});
    }
    // Searching backwards from position 0 can match at the very start of a call and nowhere else.
    // The matches keep the order in which the calls were made.
    std::vector<std::string> CallsStarting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : fake->calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(LeaderboardTest, NotLoggedOnNothingIsQueued)
{
    fake->loggedOn = false;
    // The failure value differs by row: creating a board returns 0, while uploads and downloads
    // return -1 in place of an id.
    EXPECT_EQ(Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)}).real, 0.0);
    EXPECT_EQ(Call("steam_upload_score", {Text("board"), Real(5)}).real, -1.0);
    EXPECT_EQ(Call("steam_download_scores", {Text("board"), Real(1), Real(5)}).real, -1.0);
    EXPECT_TRUE(Logged("Create leaderboard failed: must be logged on\n"));
    EXPECT_TRUE(Logged("Upload score failed: must be logged on\n"));
    EXPECT_TRUE(Logged("Download scores failed: must be logged on\n"));
    EXPECT_TRUE(fake->issued.empty());
    // The post counter lives for the process: a failed upload between two others takes no id.
    fake->loggedOn = true;
    // The first id depends on what ran earlier in the process, so the check is relative. If this
    // post gets 3, the refused one gets -1 and the next must get 4.
    const double post = Call("steam_upload_score", {Text("board"), Real(5)}).real;
    EXPECT_GE(post, 1.0);
    fake->loggedOn = false;
    EXPECT_EQ(Call("steam_upload_score", {Text("board"), Real(6)}).real, -1.0);
    fake->loggedOn = true;
    EXPECT_EQ(Call("steam_upload_score", {Text("board"), Real(7)}).real, post + 1);
}

TEST_F(LeaderboardTest, RequestsBeforeTheFindWaitAndGoOutNewestFirst)
{
    // A request gets its id at once, before the board is found, so the script can match the later
    // event to it.
    const double first = Call("steam_download_scores", {Text("board"), Real(1), Real(10)}).real;
    const double second = Call("steam_download_scores_around_user", {Text("board"), Real(-2), Real(2)}).real;
    EXPECT_NE(first, second);
    ASSERT_EQ(CallsStarting("FindLeaderboard:").size(), 1u);   // one find for both
    Found(fake->issued[0]);
    StoreStats();
    EXPECT_TRUE(Logged("found leaderboard: board\n"));
    const std::vector<std::string> sent = CallsStarting("DownloadLeaderboardEntries:");
    ASSERT_EQ(sent.size(), 2u);
    // The request made second leaves first. After the handle comes the kind of download, then its
    // range: 1 is around the user with -2 to 2, and 0 is global with 1 to 10.
    EXPECT_EQ(sent[0], "DownloadLeaderboardEntries:42:1:-2:2");
    EXPECT_EQ(sent[1], "DownloadLeaderboardEntries:42:0:1:10");
    EXPECT_TRUE(Logged("Sending queued LB get: board, " + std::to_string(int(second)) + ", 1, -2, 2 \n"));
    // Known now: a new request goes out at once.
    fake->calls.clear();
    Call("steam_download_friends_scores", {Text("board")});
    // Kind 2 asks for friends. Its row takes no range, so 0 and 0 are sent.
    EXPECT_EQ(CallsStarting("DownloadLeaderboardEntries:"), std::vector<std::string>{"DownloadLeaderboardEntries:42:2:0:0"});
}

TEST_F(LeaderboardTest, AQueuedPostKeepsItsIdAndIsSentKeepingTheBetterScore)
{
    // The score is cut from 12.7 to 12, and the last argument asks to force the score.
    const double postId = Call("steam_upload_score_ext", {Text("board"), Real(12.7), Real(1)}).real;
    Found(fake->issued[0]);
    StoreStats();
    // After the handle comes the upload method. A queued post goes out with 1, keep the best
    // score, although force was asked for. For a board already known the same argument gives 2.
    EXPECT_EQ(CallsStarting("UploadLeaderboardScore:"), std::vector<std::string>{"UploadLeaderboardScore:42:1:12:0"});
    EXPECT_TRUE(Logged("Sending queued LB post: board, 12 \n"));
    LeaderboardScoreUploaded_t uploaded{};
    uploaded.m_bSuccess = 1;
    uploaded.m_hSteamLeaderboard = 42;
    uploaded.m_nScore = 12;
    uploaded.m_bScoreChanged = 1;
    fake->Complete(fake->LastCall(), uploaded);
    StoreStats();
    // This message and the event's "updated" field follow m_bScoreChanged, which is separate from
    // m_bSuccess: an upload can succeed without changing the stored score.
    EXPECT_TRUE(Logged("uploaded score 12 to lb board - score was updated\n"));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].number, 69);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "leaderboard_upload");
    EXPECT_EQ(TextAt(events[0].map, "lb_name"), "board");
    EXPECT_EQ(RealAt(events[0].map, "success"), 1.0);
    EXPECT_EQ(RealAt(events[0].map, "updated"), 1.0);
    // The id returned when the post was queued comes back here, so waiting for the find does not
    // break the match.
    EXPECT_EQ(RealAt(events[0].map, "post_id"), postId);
    EXPECT_EQ(RealAt(events[0].map, "score"), 12.0);
}

TEST_F(LeaderboardTest, AKnownBoardTakesTheForceAndTheBufferData)
{
    Call("steam_create_leaderboard", {Text("board"), Real(2), Real(1)});
    // The two numbers are handed to Steam unchanged and in the order the script gave them.
    EXPECT_EQ(CallsStarting("FindOrCreateLeaderboard:"), std::vector<std::string>{"FindOrCreateLeaderboard:board:2:1"});
    Found(fake->issued[0]);
    StoreStats();
    // Already found: no Steam call.
    fake->calls.clear();
    EXPECT_EQ(Call("steam_create_leaderboard", {Text("board"), Real(2), Real(1)}).real, 1.0);
    EXPECT_TRUE(fake->calls.empty());

    const int32_t five = Buffer_Create(16, 1, 1);
    // Score data travels as 32-bit words, so 5 bytes are rounded up to 2 words. The bytes 1, 0, 0,
    // 0 make the word 1, and the lone 2, filled up with zeros, makes the word 2.
    const uint8_t bytes[5] = {1, 0, 0, 0, 2};
    Buffer_Get(five)->WriteBytes(bytes, 1, 5);
    Call("steam_upload_score_buffer_ext", {Text("board"), Real(7), Real(five), Real(1)});
    // The fields after the handle are method 2 for force, score 7, a count of 2 words, and the
    // words 1 and 2.
    EXPECT_EQ(CallsStarting("UploadLeaderboardScore:").back(), "UploadLeaderboardScore:42:2:7:2:1:2");

    const int32_t large = Buffer_Create(512, 1, 1);
    // 300 bytes exceed the limit of 256, so 256 are sent, which is 64 words. The check below
    // compares the call up to that count and leaves out the words.
    std::vector<uint8_t> block(300, 0);
    Buffer_Get(large)->WriteBytes(block.data(), 1, 300);
    Call("steam_upload_score_buffer", {Text("board"), Real(8), Real(large)});
    EXPECT_TRUE(Logged("steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n"));
    EXPECT_EQ(CallsStarting("UploadLeaderboardScore:").back().rfind("UploadLeaderboardScore:42:1:8:64:", 0), 0u);

    Call("steam_upload_score_buffer", {Text("board"), Real(9), Real(99)});
    EXPECT_TRUE(Logged("buffer index 99 does not exist - no data will be uploaded\n"));
    // A missing buffer does not stop the score. It is sent with a word count of 0.
    EXPECT_EQ(CallsStarting("UploadLeaderboardScore:").back(), "UploadLeaderboardScore:42:1:9:0");
}

TEST_F(LeaderboardTest, ABoardNotFoundFailsItsDownloadsAndDropsItsPosts)
{
    // The download and the post below wait for the same find, so a single answer settles both.
    const double download = Call("steam_download_scores", {Text("board"), Real(1), Real(3)}).real;
    Call("steam_upload_score", {Text("board"), Real(3)});
    Found(fake->issued[0], false);
    StoreStats();
    EXPECT_TRUE(Logged("Failed to find leaderboard \"board\"\n"));
    const std::vector<steam_test::SteamEvent> events = Events();
    // The one event belongs to the download. The dropped post sends none, so a script waiting for
    // its post id hears nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextAt(events[0].map, "event_type"), "leaderboard_download");
    EXPECT_EQ(RealAt(events[0].map, "id"), download);
    EXPECT_EQ(RealAt(events[0].map, "status"), -1.0);
    EXPECT_EQ(RealAt(events[0].map, "num_entries"), 0.0);
    // On failure the name and the entries are the number 0 and not text. A script should look at
    // the status before it reads them.
    EXPECT_EQ(RealAt(events[0].map, "lb_name"), 0.0);
    EXPECT_EQ(RealAt(events[0].map, "entries"), 0.0);
    // The name may be tried again: a new find.
    Call("steam_upload_score", {Text("board"), Real(3)});
    // The failed find removed the board's record. Had it stayed, this post would join a queue that
    // no answer could release.
    EXPECT_EQ(CallsStarting("FindLeaderboard:").size(), 2u);
}

TEST_F(LeaderboardTest, AFindThatFailsOnIoIsRetried)
{
    Call("steam_upload_score", {Text("board"), Real(3)});
    // The last argument is the IO flag. It means the question got no answer, which is different
    // from a board that does not exist, so the queued post is kept and the find is sent again.
    fake->Complete(fake->issued[0], LeaderboardFindResult_t{0, 0}, true);
    StoreStats();
    EXPECT_TRUE(Logged("IO Error finding leaderboard \"board\" - retrying\n"));
    ASSERT_EQ(CallsStarting("FindLeaderboard:").size(), 2u);
    // The answer must go to the second find, which is now the last call.
    Found(fake->LastCall());
    StoreStats();
    EXPECT_EQ(CallsStarting("UploadLeaderboardScore:").size(), 1u);
}

TEST_F(LeaderboardTest, DownloadedEntriesBecomeTheEntriesText)
{
    // The name holds a quote and a backslash, the two characters that must be escaped inside the
    // quoted entries text.
    fake->friendNames[7] = "Quote\"Back\\slash";
    fake->friendNames[8] = "Plain";
    FakeSteamEntry withData;
    // The fields are the user, the rank, the score, the number of detail words and an attached
    // content handle.
    withData.entry = LeaderboardEntry_t{7, 1, 500, 2, 0};
    // Stored with the low byte first, the words give the bytes "abcd" and then "e" with three
    // zeros. The base64 text of those 8 bytes is YWJjZGUAAAA=, as expected below.
    withData.details = {0x64636261, 0x00000065};
    FakeSteamEntry plain;
    plain.entry = LeaderboardEntry_t{8, 2, 400, 0, 0};
    fake->entries = {withData, plain};
    // The board is made known first so that the download leaves at once and is the last call when
    // it is answered.
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});
    Found(fake->issued[0]);
    StoreStats();
    const double id = Call("steam_download_scores", {Text("board"), Real(1), Real(2)}).real;
    fake->Complete(fake->LastCall(), LeaderboardScoresDownloaded_t{42, 9, 2});
    StoreStats();
    EXPECT_TRUE(Logged("got scores for lb:board 2 entries\n"));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    const int32_t map = events[0].map;
    EXPECT_EQ(RealAt(map, "id"), id);
    EXPECT_EQ(RealAt(map, "status"), 0.0);
    EXPECT_EQ(TextAt(map, "lb_name"), "board");
    EXPECT_EQ(RealAt(map, "num_entries"), 2.0);
    // The entry without detail words has no data field at all, and a comma stands between entries
    // but not after the last.
    EXPECT_EQ(TextAt(map, "entries"),
              "{\n\"entries\": [\n"
              "{ \"name\":\"Quote\\\"Back\\\\slash\" , \"score\":500 , \"rank\":1, \"data\":\"YWJjZGUAAAA=\" },\n"
              "{ \"name\":\"Plain\" , \"score\":400 , \"rank\":2 }\n"
              "]}");
}

TEST_F(LeaderboardTest, CountsBeyondTheLimitsAreCut)
{
    FakeSteamEntry entry;
    // The claim of 500 words exceeds the 64 that the details hold, so the code must limit the
    // count before it reads them.
    entry.entry = LeaderboardEntry_t{8, 1, 1, 500, 0};   // claims 500 detail words
    entry.details.assign(64, 0x41414141);
    fake->entries.assign(150, entry);
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});
    Found(fake->issued[0]);
    StoreStats();
    Call("steam_download_scores", {Text("board"), Real(1), Real(150)});
    fake->Complete(fake->LastCall(), LeaderboardScoresDownloaded_t{42, 9, 150});
    StoreStats();
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    // The result claims 150 entries, but the text and the reported number both stop at 100.
    EXPECT_EQ(RealAt(events[0].map, "num_entries"), 100.0);
    const std::string text = TextAt(events[0].map, "entries");
    // The detail bytes are all 0x41, the letter A, and three of them encode to QUFB.
    EXPECT_NE(text.find("\"data\":\"QUFB"), std::string::npos);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // The opening brace and the line with the opening bracket end in one newline each, and 100
    // entries add one each, which makes 102. The closing line has none.
    EXPECT_EQ(lines, 102u);
}

TEST_F(LeaderboardTest, AnEmptyOrFailedDownload)
{
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});
    Found(fake->issued[0]);
    StoreStats();
    Call("steam_download_scores", {Text("board"), Real(1), Real(2)});
    fake->Complete(fake->LastCall(), LeaderboardScoresDownloaded_t{42, 9, 0});
    Call("steam_download_scores", {Text("board"), Real(1), Real(2)});
    // Both results are waiting before StoreStats runs, so one pass delivers them together.
    fake->Complete(fake->LastCall(), LeaderboardScoresDownloaded_t{42, 9, 3}, true);
    StoreStats();
    EXPECT_TRUE(Logged("Download leaderboard scores: IO Failure\n"));
    // Downloads are requests, which join the list at its head: the later one is delivered first.
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(RealAt(events[0].map, "status"), -1.0);
    // A download without entries is not a failure. Its text is still complete, with nothing
    // between the brackets.
    EXPECT_EQ(TextAt(events[1].map, "entries"), "{\n\"entries\": [\n]}");
    EXPECT_EQ(RealAt(events[1].map, "num_entries"), 0.0);
}

TEST_F(LeaderboardTest, ADownloadWhoseRecordIsGoneIsReportedAndNoPendingDownloadSendsProgress)
{
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});
    Found(fake->issued[0]);
    StoreStats();
    Call("steam_download_scores", {Text("board"), Real(1), Real(2)});
    // A waiting download sits in the shared request list. It must not be in the InProgress state,
    // or it would be treated as a request that sends progress events.
    for (HTTP_REQ_CONTEXT* request = AsyncRequest_Head(); request != nullptr; request = request->next)
        EXPECT_NE(request->state.load(), AsyncRequestState::InProgress);
    AsyncRequest_DeleteAll();   // the game restarted and dropped its requests
    // Steam still answers a call whose record is gone. The code looks for the record, finds none
    // and logs that, and does not use what it remembered of it.
    fake->Complete(fake->LastCall(), LeaderboardScoresDownloaded_t{42, 9, 0});
    StoreStats();
    EXPECT_TRUE(Logged("ERROR: failed to identify context for leaderboard download result\n"));
}

TEST_F(LeaderboardTest, AFailedUploadStillReportsItsPost)
{
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});
    Found(fake->issued[0]);
    StoreStats();
    const double post = Call("steam_upload_score", {Text("board"), Real(4)}).real;
    // The structure starts as zeros, so its success field is 0 as well. The IO flag given to
    // Complete is what selects the message checked below.
    LeaderboardScoreUploaded_t failed{};
    failed.m_hSteamLeaderboard = 42;
    failed.m_nScore = 4;
    fake->Complete(fake->LastCall(), failed, true);
    StoreStats();
    EXPECT_TRUE(Logged("IO Error uploading score 4 to \"board\"\n"));
    const std::vector<steam_test::SteamEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RealAt(events[0].map, "success"), 0.0);
    // The event is sent even for a failure and carries the post id, so a script can stop waiting
    // for it.
    EXPECT_EQ(RealAt(events[0].map, "post_id"), post);
}

TEST_F(LeaderboardTest, ALateFindResultForARemovedBoardIsOnlyLogged)
{
    // Creating a board does not join the plain find already under way. It issues a call of its
    // own, so two answers come for one name.
    Call("steam_upload_score", {Text("board"), Real(3)});                          // plain find
    Call("steam_create_leaderboard", {Text("board"), Real(1), Real(0)});          // find-or-create beside it
    ASSERT_EQ(fake->issued.size(), 2u);
    // This answer comes first. It removes the board's record and drops the queued score, so the
    // success that follows has no record to fill in and nothing to send.
    Found(fake->issued[0], false);
    Found(fake->issued[1], true);
    StoreStats();
    EXPECT_TRUE(Logged("ERROR: failed to find entry for leaderboard: board\n"));
    EXPECT_TRUE(CallsStarting("UploadLeaderboardScore:").empty());
}

}  // namespace
