// Cloud files, file sharing, the older workshop publish and screenshots behind the link.
#include <fstream>

#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

// The fixture starts the link before a test and then clears the fake's call record, so a test sees
// just the calls its own script functions caused. Script functions run by name through Call and
// act on the fake, which keeps cloud files in a map. Answers to asynchronous calls are handed to
// the fake with Complete or Notify and reach the code under test when StoreStats runs.
class CloudTest : public SteamTest {
protected:
    void SetUp() override
    {
        SteamTest::SetUp();
        Start();
        // Starting the link records calls of its own, such as the interface fetches. Left in
        // place, they would break the comparisons of the whole call list.
        fake->calls.clear();
    }
    // Binary mode keeps zero bytes and line ends unchanged on disk. The folders are made first
    // because ofstream does not create them. The stream is a temporary, so the file is written and
    // closed before Put returns.
    void Put(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(CloudTest, AWriteForgetsFirstAndSetsPlatformsOnlyWhenAccepted)
{
    // The size argument limits the write: 5 of the 11 bytes of the text go out, which leaves
    // "hello" in the cloud file.
    EXPECT_EQ(Call("steam_file_write", {Text("save.txt"), Text("hello world"), Real(5)}).real, 1.0);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"FileForget:save.txt", "FileWrite:save.txt:5",
                                                     "SetSyncPlatforms:save.txt:-1"}));
    EXPECT_EQ(fake->files["save.txt"], "hello");
    fake->calls.clear();
    fake->writeAccepts = false;
    EXPECT_EQ(Call("steam_file_write", {Text("save.txt"), Text("x"), Real(1)}).real, 0.0);
    // A refused write has already forgotten the file, but it skips the platform step and returns
    // 0.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"FileForget:save.txt", "FileWrite:save.txt:1"}));
}

TEST_F(CloudTest, ASizeBeyondTheTextSendsTheTextAndItsEndingZeroOnly)
{
    EXPECT_EQ(Call("steam_file_write", {Text("a"), Text("abc"), Real(1000)}).real, 1.0);
    // The text has three characters and an ending zero, so a size of 1000 is cut to 4 bytes. The
    // explicit length keeps the zero in the expected string, which would otherwise stop at "abc".
    EXPECT_EQ(fake->files["a"], std::string("abc\0", 4));
    // A negative size counts as zero. The write still succeeds and leaves an empty file.
    EXPECT_EQ(Call("steam_file_write", {Text("b"), Text("abc"), Real(-5)}).real, 1.0);
    EXPECT_EQ(fake->files["b"], "");
}

TEST_F(CloudTest, ALocalFileIsFoundInTheSaveAreaBeforeTheGamesFiles)
{
    // Both areas hold the same name with different content, so the bytes that arrive show which
    // area was searched first.
    Put(root / "save" / "level.dat", "from the save area");
    Put(root / "game" / "level.dat", "from the game");
    // Seven letters, a zero and four more letters make 12 bytes. The zero in the middle shows that
    // a local file is sent by its length and not as text.
    Put(root / "game" / "only.dat", std::string("bundled\0tail", 12));
    EXPECT_EQ(Call("steam_file_write_file", {Text("cloud1"), Text("level.dat")}).real, 1.0);
    EXPECT_EQ(fake->files["cloud1"], "from the save area");
    EXPECT_EQ(Call("steam_file_write_file", {Text("cloud2"), Text("only.dat")}).real, 1.0);
    EXPECT_EQ(fake->files["cloud2"], std::string("bundled\0tail", 12));
    EXPECT_EQ(Call("steam_file_write_file", {Text("cloud3"), Text("missing.dat")}).real, 0.0);
    EXPECT_TRUE(Logged("Failed to find local file missing.dat\n"));
    // Names that leave both areas are refused by the resolver.
    Put(root / "outside.dat", "secret");
    // The file does exist beside the two areas, so the 0 comes from the refusal and not from a
    // missing file. The next check uses count because the map's [] would create the entry it looks
    // for.
    EXPECT_EQ(Call("steam_file_write_file", {Text("cloud4"), Text("../outside.dat")}).real, 0.0);
    EXPECT_EQ(fake->files.count("cloud4"), 0u);
}

TEST_F(CloudTest, ReadingFiles)
{
    // The read returns text and so ends at the zero after "abc", while the size row further down
    // reports all 7 bytes.
    fake->files["text"] = std::string("abc\0def", 7);
    fake->files["empty"] = "";
    EXPECT_EQ(TextOf(Call("steam_file_read", {Text("text")})), "abc");
    // An empty file and a missing one both read as "". Just the log tells them apart, so it must
    // be empty before this read.
    ClearLog();
    EXPECT_EQ(TextOf(Call("steam_file_read", {Text("empty")})), "");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(TextOf(Call("steam_file_read", {Text("missing")})), "");
    EXPECT_EQ(Log(), "File read failed: file does not exist\n");
    EXPECT_EQ(Call("steam_file_exists", {Text("text")}).real, 1.0);
    EXPECT_EQ(Call("steam_file_persisted", {Text("text")}).real, 1.0);
    EXPECT_EQ(Call("steam_file_size", {Text("text")}).real, 7.0);
    EXPECT_EQ(Call("steam_file_delete", {Text("text")}).real, 1.0);
    EXPECT_EQ(Call("steam_file_exists", {Text("text")}).real, 0.0);
    // The first delete removed the file, so a second one has nothing to delete and returns 0.
    EXPECT_EQ(Call("steam_file_delete", {Text("text")}).real, 0.0);
    EXPECT_EQ(Call("steam_get_quota_total").real, 1000000.0);
    EXPECT_EQ(Call("steam_get_quota_free").real, 750000.0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_app").real, 1.0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_account").real, 0.0);
}

TEST_F(CloudTest, SharingAFile)
{
    // Here "f" is both unshared and missing. Getting the login message first shows that the login
    // check comes before the check for the file.
    fake->loggedOn = false;
    EXPECT_EQ(Call("steam_file_share", {Text("f")}).real, 0.0);
    EXPECT_TRUE(Logged("File share failed: must be logged on\n"));
    fake->loggedOn = true;
    EXPECT_EQ(Call("steam_file_share", {Text("f")}).real, 0.0);
    EXPECT_TRUE(Logged("File share failed: \"f\" does not exist, must write first\n"));
    fake->files["f"] = "x";
    // The result code and the IO flag are separate inputs. In the last case the code is 1, the
    // success value, yet the set flag turns the outcome into a failure.
    const struct {
        int32_t result;
        bool io;
        const char* line;
    } cases[] = {{1, false, "File share success\n"}, {9, false, "File share failed with error: 9\n"},
                 {1, true, "File share failed : IO Failure\n"}};
    for (const auto& c : cases) {
        ClearLog();
        // The 1 returned here says that the upload was started. Its outcome becomes known when
        // StoreStats delivers the result.
        EXPECT_EQ(Call("steam_file_share", {Text("f")}).real, 1.0);
        EXPECT_EQ(Log(), "Uploading f to cloud...\n");
        RemoteStorageFileShareResult_t result{};
        result.m_eResult = c.result;
        // The name array is filled to its last byte with no ending zero, so code that read it as a
        // plain C string would run past its end.
        std::memset(result.m_rgchFilename, 'z', sizeof result.m_rgchFilename);
        fake->Complete(fake->LastCall(), result, c.io);
        ClearLog();
        StoreStats();
        EXPECT_EQ(Log(), c.line);
    }
    // Share outcomes go to the log alone. A script gets no event for them.
    EXPECT_TRUE(Events().empty());
}

TEST_F(CloudTest, APublishSharesItsFilesThenPublishes)
{
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T"), Text("D")}).real, 0.0);
    EXPECT_TRUE(Logged("Write file \"item\" to remote storage first\n"));
    fake->files["item"] = "data";
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text("preview"), Text("T"), Text("D")}).real, 0.0);
    EXPECT_TRUE(Logged("Write file \"preview\" to remote storage first\n"));
    fake->files["preview"] = "png";
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text("preview"), Text("T"), Text("D")}).real, 1.0);
    EXPECT_TRUE(Logged("workshop publish - uploading to cloud...\n"));
    // Two uploads are now waiting, one for the item and one for the preview.
    ASSERT_EQ(fake->issued.size(), 2u);
    ClearLog();
    // Both files exist, so this refusal comes from the publish that is still running.
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T"), Text("D")}).real, 0.0);
    EXPECT_EQ(Log(), "Workshop publish already in progress...\n");
    RemoteStorageFileShareResult_t shared{};
    shared.m_eResult = 1;
    fake->Complete(fake->issued[0], shared);
    StoreStats();
    // One of the two shares is answered. Publishing now would name a preview that is not shared
    // yet, so the publish call must wait for the second answer.
    EXPECT_FALSE(fake->Called("PublishWorkshopFile:item:preview:480:T:D:0:none:0"));
    fake->Complete(fake->issued[1], shared);
    StoreStats();
    EXPECT_TRUE(fake->Called("PublishWorkshopFile:item:preview:480:T:D:0:none:0"));
    RemoteStoragePublishFileResult_t published{};
    published.m_eResult = 1;
    // The last call is by now the publish itself, which was issued while the second share was
    // being delivered.
    fake->Complete(fake->LastCall(), published);
    ClearLog();
    StoreStats();
    EXPECT_EQ(Log(), "workshop publish success\n");
    // Idle again: a publish with no preview shares one file and publishes an empty preview name.
    fake->issued.clear();
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T2"), Text("D2")}).real, 1.0);
    ASSERT_EQ(fake->issued.size(), 1u);
    fake->Complete(fake->issued[0], shared);
    StoreStats();
    EXPECT_TRUE(fake->Called("PublishWorkshopFile:item::480:T2:D2:0:none:0"));
    published.m_eResult = 2;
    fake->Complete(fake->LastCall(), published);
    StoreStats();
    EXPECT_TRUE(Logged("Error publishing to workshop - error code 2\n"));
}

TEST_F(CloudTest, AFailedShareEndsThePublishBeforePublishing)
{
    fake->files["item"] = "data";
    fake->loggedOn = false;
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T"), Text("D")}).real, 0.0);
    EXPECT_TRUE(Logged("Workshop publish error - user must be logged on\n"));
    fake->loggedOn = true;
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T"), Text("D")}).real, 1.0);
    RemoteStorageFileShareResult_t shared{};
    shared.m_eResult = 1;
    // The result code says success, but the IO flag is set and decides the outcome.
    fake->Complete(fake->LastCall(), shared, true);
    StoreStats();
    EXPECT_TRUE(Logged("File share failed: IO Failure\n"));
    // The count is still 1, the share itself, so no publish call followed the failure.
    EXPECT_EQ(fake->issued.size(), 1u);
    // A failed share must bring the publish state back to idle. Otherwise this call would return 0
    // as already in progress.
    EXPECT_EQ(Call("steam_publish_workshop_file", {Text("item"), Text(""), Text("T"), Text("D")}).real, 1.0);
}

TEST_F(CloudTest, ScreenshotRequestsAreReportedOnce)
{
    EXPECT_EQ(Call("steam_is_screenshot_requested").real, 0.0);
    // Two requests before the script asks leave one flag set, not a count of 2. Reading the flag
    // clears it, so the second read gives 0.
    fake->Notify(ScreenshotRequested_t{});
    fake->Notify(ScreenshotRequested_t{});
    StoreStats();
    EXPECT_EQ(Call("steam_is_screenshot_requested").real, 1.0);
    EXPECT_EQ(Call("steam_is_screenshot_requested").real, 0.0);
}

TEST_F(CloudTest, AScreenshotIsSentFromTheSaveAreaFirst)
{
    Put(root / "save" / "shot.png", "saved");
    Put(root / "game" / "shot.png", "bundled");
    EXPECT_EQ(Call("steam_send_screenshot", {Text("shot.png"), Real(640), Real(480)}).real, 77.0);
    // The full path of the save area's copy is passed on. No thumbnail is given, which the fake
    // records as (null).
    EXPECT_TRUE(fake->Called("AddScreenshotToLibrary:" + (root / "save" / "shot.png").string() + ":(null):640:480"));
    EXPECT_EQ(Call("steam_send_screenshot", {Text("none.png"), Real(1), Real(1)}).real, -1.0);
    EXPECT_TRUE(Logged("steam_send_screenshot: failed to find file none.png\n"));
}

}  // namespace
