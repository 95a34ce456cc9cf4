// Asynchronous buffer saves and loads in groups: what is written where, what the Save-Load event's
// map says, and the group rules' fatal errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/event_numbers.h"
#include "core/value_test_support.h"
#include "io/async_request.h"
#include "io/async_save_group.h"
#include "io/buffer_builtin_support.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using value_test::Held;
using namespace file_test;

// Maps by index, as the asynchronous stage hands them to the event.
struct RecordingMaps final : AsyncMapService {
    // Holds the maps made and not yet destroyed. Since Destroy erases the entry, a test must copy
    // what it wants to check before that.
    std::map<int32_t, std::map<std::string, double>> live;
    int32_t next = 0;

    int32_t Create() override
    {
        // The bare index expression inserts an empty map. It has to exist before values come,
        // because AddReal looks it up with at(), which throws for an index never made or already
        // destroyed.
        live[next];
        return next++;
    }
    void AddReal(int32_t map, const char* key, double value) override { live.at(map)[key] = value; }
    void AddText(int32_t, const char*, const char*) override { ADD_FAILURE() << "no text in a Save-Load map"; }
    void Destroy(int32_t map) override { live.erase(map); }
};

// The event number and a copy of its map, which stays readable after the stage has destroyed the
// original.
struct Delivered {
    int32_t event;
    std::map<std::string, double> map;
};

class AsyncSaveGroupTest : public BufferBuiltinTest {
protected:
    void SetUp() override
    {
        BufferBuiltinTest::SetUp();
        AsyncMaps.Install(&maps);
    }
    void TearDown() override
    {
        // The maps service is taken out last, so a request deleted while the base class tears down
        // still finds a service to destroy its map.
        BufferBuiltinTest::TearDown();
        AsyncMaps.Install(nullptr);
    }

    // The real the built-in answered, -999 for a result of any other kind. Errors already
    // reported stay (a fatal one ends the game, and only a new pass records again).
    static double Call(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        std::vector<ScriptValue> args(arguments);
        Held result;
        value_test::CallBuiltinHandler(name, *result, args);
        return result->Is(ValueKind::Real) ? result->real : -999;
    }
    static double Begin(const char* group)
    {
        Held name(group);
        return Call("buffer_async_group_begin", {*name});
    }
    // Answers the request's id outside a group and -1 inside one, where the id comes from End
    // instead. LoadAsync follows the same rule.
    static double SaveAsync(int32_t buffer, const char* file, int32_t offset, int32_t size)
    {
        Held name(file);
        return Call("buffer_save_async", {Real(buffer), *name, Real(offset), Real(size)});
    }
    static double LoadAsync(int32_t buffer, const char* file, int32_t offset, int32_t size)
    {
        Held name(file);
        return Call("buffer_load_async", {Real(buffer), *name, Real(offset), Real(size)});
    }
    // Closes the group and answers the id of the one request made for all its files, or -1 when
    // the group is refused.
    static double End() { return Call("buffer_async_group_end", {}); }
    // A buffer holding the text.
    static int32_t BufferWith(const std::string& text, int32_t type = BufferType::Fixed)
    {
        // The buffer is exactly as long as the text, with no terminating zero, so a whole-buffer
        // save writes just these characters.
        const int32_t index = Buffer_Create(int32_t(text.size()), type, 1);
        Buffer_Get(index)->CopyIn(reinterpret_cast<const uint8_t*>(text.data()), int64_t(text.size()), 0, -1, 0);
        return index;
    }
    static std::string Contents(int32_t index)
    {
        const IBuffer* buffer = Buffer_Get(index);
        // Built from the size and not up to the first zero, so zero bytes in the buffer take part
        // in comparisons. The index must name a live buffer, as the lookup is not checked.
        return std::string(reinterpret_cast<const char*>(buffer->Data()), size_t(buffer->Size()));
    }

    // The asynchronous stage: every request worked, then delivered and deleted, newest first.
    std::vector<Delivered> RunStage()
    {
        std::vector<Delivered> delivered;
        // The head is read afresh on each turn. Because every request is unlinked below, the loop
        // ends when the list is empty, including requests added meanwhile.
        while (HTTP_REQ_CONTEXT* request = AsyncRequest_Head()) {
            if (request->pollCallback) request->pollCallback(request);
            EXPECT_EQ(request->state.load(), AsyncRequestState::Complete) << "done in its first stage";
            // Unlinking comes before the delete, so the list does not keep a pointer to a freed
            // request and the next turn sees a new head.
            AsyncRequest_Unlink(request);
            int32_t map = -1;
            const int32_t event = request->resultCallback(request, request->userData, &map);
            // The map is copied here because the next line erases it.
            delivered.push_back({event, maps.live[map]});
            maps.Destroy(map);
            if (request->cleanUpCallback) request->cleanUpCallback(request);
            delete request;
        }
        return delivered;
    }

    RecordingMaps maps;
};

TEST_F(AsyncSaveGroupTest, SaveOutsideAGroupGoesToTheDefaultFolderAtTheNextStage)
{
    const int32_t buffer = BufferWith("0123456789");
    EXPECT_EQ(SaveAsync(buffer, "a.sav", 2, 5), 0);
    EXPECT_FALSE(fs::exists(save / "default" / "a.sav")) << "nothing is written before the stage";
    // Offset 2 is the first byte of the saved range, so a save that read the buffer at the stage
    // would write "X3456". The expected "23456" shows that the bytes were taken when the save was
    // requested.
    Buffer_Get(buffer)->Poke(2, BufferCode::U8, Real('X'));   // later changes do not reach the file
    const std::vector<Delivered> delivered = RunStage();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].event, AsyncEvent::SaveLoad);
    EXPECT_EQ(delivered[0].map, (std::map<std::string, double>{{"id", 0}, {"status", 1}, {"error", 0}}));
    EXPECT_EQ(ReadFile(save / "default" / "a.sav"), "23456");
    int files = 0;
    // Counts files in the whole save area, so a temporary file left in any folder would raise the
    // count to 2.
    for (const auto& entry : fs::recursive_directory_iterator(save)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "the file is replaced in one step, nothing else is left";
}

// The files are worked in the order x.sav, then "newer" into same.sav, then "older" into same.sav.
// With two saves to one name, the one requested first is therefore what remains.
TEST_F(AsyncSaveGroupTest, AGroupWritesItsFilesNewestFirstInItsFolderAndSendsOneEvent)
{
    const int32_t x = BufferWith("older");
    const int32_t y = BufferWith("newer");
    Begin("g");
    EXPECT_EQ(SaveAsync(x, "same.sav", 0, -1), -1) << "inside a group the id comes at the end";
    EXPECT_EQ(SaveAsync(y, "same.sav", 0, -1), -1);
    EXPECT_EQ(SaveAsync(x, "x.sav", 0, -1), -1);
    EXPECT_EQ(End(), 0);
    const std::vector<Delivered> delivered = RunStage();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].map.at("status"), 1);
    EXPECT_EQ(ReadFile(save / "g" / "same.sav"), "older") << "the older save is written last";
    EXPECT_EQ(ReadFile(save / "g" / "x.sav"), "older");
}

TEST_F(AsyncSaveGroupTest, TheGamesSaveFileRoundTrips)
{
    // Saving: the INI text written as one string value into a new grow buffer, saved whole.
    const int32_t saveBuffer = Buffer_Create(1, BufferType::Grow, 1);
    Held text("[progress]\r\nlevel=\"3\"\r\n");
    Buffer_Get(saveBuffer)->Write(BufferCode::String, *text);
    Begin("asyncsavegroup");
    Held subtitle("subtitle"), saveData("SaveData");
    EXPECT_EQ(Call("buffer_async_group_option", {*subtitle, *saveData}), 1);
    // The size is read after the write, because the buffer was made with 1 byte and grew to take
    // the text.
    SaveAsync(saveBuffer, "gelshapesave.sav", 0, Buffer_Get(saveBuffer)->Size());
    const double saveId = End();
    ASSERT_EQ(RunStage()[0].map.at("id"), saveId);
    const std::string written = ReadFile(save / "asyncsavegroup" / "gelshapesave.sav");
    EXPECT_EQ(written.size(), size_t(Buffer_Get(saveBuffer)->Size()));
    // The text has 23 characters and the string write adds a zero, which makes 24 bytes. Only
    // these are compared, since the file is as long as the buffer, and a grow buffer may be longer
    // than its contents.
    EXPECT_EQ(written.substr(0, 24), std::string("[progress]\r\nlevel=\"3\"\r\n\0", 24));

    // Loading: into a 1-byte grow buffer, read back as one string.
    const int32_t loadBuffer = Buffer_Create(1, BufferType::Grow, 1);
    Begin("asyncsavegroup");
    LoadAsync(loadBuffer, "gelshapesave.sav", 0, -1);
    const double loadId = End();
    // A group uses up one id whatever it contains, so the loading group directly follows the
    // saving one.
    EXPECT_EQ(loadId, saveId + 1);
    const std::vector<Delivered> delivered = RunStage();
    EXPECT_EQ(delivered[0].map.at("status"), 1);
    Held read;
    // The read starts at the beginning of the text, so the load has filled the buffer without
    // moving its read position.
    Buffer_Get(loadBuffer)->Read(BufferCode::String, *read);
    EXPECT_STREQ(ScriptValue_GetText(*read), "[progress]\r\nlevel=\"3\"\r\n");
}

TEST_F(AsyncSaveGroupTest, LoadsGrowTheirBufferAndMissingFilesGiveStatusZero)
{
    WriteFile(save / "default" / "ten.bin", "abcdefghij");
    const int32_t buffer = BufferWith("wxyz");
    LoadAsync(buffer, "ten.bin", 2, -1);
    EXPECT_EQ(RunStage()[0].map.at("status"), 1);
    // Loading at offset 2 keeps "wx" and writes ten bytes after it, so the 4-byte buffer ends with
    // 12.
    EXPECT_EQ(Contents(buffer), "wxabcdefghij") << "a fixed buffer grows to take the file";

    const int32_t untouched = BufferWith("keep");
    LoadAsync(untouched, "nowhere.bin", 0, -1);
    // A missing file is no fatal error: the event is still sent, with status 0, and the buffer
    // keeps its contents.
    EXPECT_EQ(RunStage()[0].map.at("status"), 0);
    EXPECT_EQ(Contents(untouched), "keep");
}

// A file too large to read whole (sparse: it takes no disk) fails its load with a line that names
// it and says why, and is left as it was.
TEST_F(AsyncSaveGroupTest, ALoadOfAFileTooLargeToReadWholeSaysWhy)
{
    const fs::path huge = save / "default" / "huge.bin";
    WriteFile(huge, "head");
    // Extending the file leaves "head" at its start and makes it one byte longer than the limit.
    fs::resize_file(huge, kFileReadLimit + 1);
    const int32_t untouched = BufferWith("keep");
    LoadAsync(untouched, "huge.bin", 0, -1);
    EXPECT_EQ(RunStage()[0].map.at("status"), 0);
    EXPECT_EQ(Contents(untouched), "keep");
    EXPECT_EQ(Printed("Cannot read \"" + huge.string() + "\": too large to read whole"), 1);
    EXPECT_EQ(fs::file_size(huge), kFileReadLimit + 1);
}

// Each name exists in fewer of the places than the one before, so each load shows one step of the
// search. The contents name the place: a.bin is also in the plain save folder, but the group
// folder wins, and b.bin is taken from the game's files before the plain name is tried.
TEST_F(AsyncSaveGroupTest, LoadLooksInTheGroupFolderThenTheGamesFilesThenThePlainName)
{
    WriteFile(save / "g" / "a.bin", "save-group");
    WriteFile(save / "a.bin", "save-plain");
    WriteFile(game / "g" / "b.bin", "game-group");
    WriteFile(save / "b.bin", "save-plain");
    WriteFile(save / "c.bin", "save-plain");
    const int32_t a = Buffer_Create(1, BufferType::Grow, 1);
    const int32_t b = Buffer_Create(1, BufferType::Grow, 1);
    const int32_t c = Buffer_Create(1, BufferType::Grow, 1);
    Begin("g");
    LoadAsync(a, "a.bin", 0, -1);
    LoadAsync(b, "b.bin", 0, -1);
    LoadAsync(c, "c.bin", 0, -1);
    End();
    EXPECT_EQ(RunStage()[0].map.at("status"), 1);
    EXPECT_EQ(Contents(a), "save-group");
    EXPECT_EQ(Contents(b), "game-group");
    EXPECT_EQ(Contents(c), "save-plain");
}

TEST_F(AsyncSaveGroupTest, ABufferDeletedBeforeTheStageFailsItsFileOnly)
{
    WriteFile(save / "g" / "one.bin", "1");
    WriteFile(save / "g" / "two.bin", "2");
    const int32_t gone = Buffer_Create(1, BufferType::Grow, 1);
    const int32_t kept = Buffer_Create(1, BufferType::Grow, 1);
    Begin("g");
    LoadAsync(gone, "one.bin", 0, -1);
    LoadAsync(kept, "two.bin", 0, -1);
    End();
    Buffer_Free(gone);
    const int32_t other = Buffer_Create(4, BufferType::Fixed, 1);
    // An index alone cannot identify the buffer a request was made for, as a new buffer can
    // receive the same one. This one is freed again, so the index is vacant when the stage runs.
    EXPECT_EQ(other, gone) << "the index is reused by a new buffer";
    Buffer_Free(other);
    // One failed file gives the whole group status 0, although the other file was loaded. The
    // status does not tell which one failed.
    EXPECT_EQ(RunStage()[0].map.at("status"), 0);
    EXPECT_EQ(Contents(kept), "2");
}

// The save, the map event and the load take 0, 1 and 2. The save inside the group takes none, so
// the group's request gets 3.
TEST_F(AsyncSaveGroupTest, RequestIdsAreConsecutiveAcrossKinds)
{
    const int32_t buffer = BufferWith("b");
    EXPECT_EQ(SaveAsync(buffer, "1.sav", 0, -1), 0);
    Async_CreateMapEvent(maps.Create(), 62);
    EXPECT_EQ(LoadAsync(buffer, "1.sav", 0, -1), 2);
    Begin("g");
    SaveAsync(buffer, "3.sav", 0, -1);
    EXPECT_EQ(End(), 3);
    // Only the number of events is checked. The newer load is worked before the older save of the
    // same file, so its status would depend on that order.
    EXPECT_EQ(RunStage().size(), 4u);
}

TEST_F(AsyncSaveGroupTest, GroupRulesAreFatal)
{
    const struct {
        const char* what;
        // A plain function pointer, so the steps cannot capture anything. The buffer they need is
        // handed in as an argument, made anew for each case.
        void (*steps)(AsyncSaveGroupTest&, int32_t);
        const char* message;
    } cases[] = {
        {"second begin", [](AsyncSaveGroupTest&, int32_t) { Begin("a"); Begin("b"); },
         "only one buffer group at a time"},
        {"end without begin", [](AsyncSaveGroupTest&, int32_t) { End(); }, "no matching buffer_group_begin"},
        {"empty group", [](AsyncSaveGroupTest&, int32_t) { Begin("a"); End(); }, "no content in group to save"},
        {"load after save", [](AsyncSaveGroupTest&, int32_t b) { Begin("a"); SaveAsync(b, "f", 0, -1); LoadAsync(b, "f", 0, -1); },
         "mixing async save and loads in the same group"},
        {"save after load", [](AsyncSaveGroupTest&, int32_t b) { Begin("a"); LoadAsync(b, "f", 0, -1); SaveAsync(b, "f", 0, -1); },
         "mixing async save and loads in the same group"},
        {"blank in name", [](AsyncSaveGroupTest&, int32_t) { Begin("my saves"); },
         "Group name should not contain whitespace or slash characters."},
        {"slash in name", [](AsyncSaveGroupTest&, int32_t) { Begin("../up"); },
         "Group name should not contain whitespace or slash characters."},
    };
    for (const auto& c : cases) {
        // Each case in a pass of its own: no group left open by the last one, and the last one's
        // error ended its game.
        BeginAnotherPass();
        IoPass_Begin();
        SaveArea_SetGame(game.string(), "Game");
        const int32_t buffer = BufferWith("b");
        // The list is emptied after the set-up, so the count checked below covers this case's
        // steps alone.
        value_test::RaisedMessages().clear();
        c.steps(*this, buffer);
        // Stops the test unless there is exactly one message, so the next line does not index an
        // empty list.
        ASSERT_EQ(Raised().size(), 1u) << c.what;
        EXPECT_EQ(Raised()[0], c.message) << c.what;
    }
    IoPass_Begin();
}

TEST_F(AsyncSaveGroupTest, LoadingFromTheGamesFilesAndTheSaveAreaInOneGroupIsFatal)
{
    WriteFile(game / "shipped.bin", "s");
    const int32_t buffer = BufferWith("b");
    Begin("g");
    LoadAsync(buffer, "shipped.bin", 0, -1);
    LoadAsync(buffer, "saved.bin", 0, -1);
    // The refused group leaves no request behind, so no event will come for it. A file found in
    // neither place is not counted as a bundle file: "saved.bin" does not exist, yet the line
    // printed says 2 files and 1 from the bundle.
    EXPECT_EQ(End(), -1);
    ASSERT_EQ(Raised().size(), 1u);
    EXPECT_EQ(Raised()[0], "Do not mix buffer loads from bundle and savedata in one group.");
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(Printed("LOAD: numFiles 2, numBundleFiles 1"), 1);
}

// A result of 0 does not mean that the option is unknown: "savepadindex" answers 0 and still
// stores its value. Names are matched by exact case, so "SubTitle" is not "subtitle".
TEST_F(AsyncSaveGroupTest, OptionsAnswerWhichOfThemAreShown)
{
    const struct {
        const char* option;
        double result;
    } cases[] = {{"subtitle", 1}, {"slottitle", 1}, {"showdialog", 1}, {"savepadindex", 0},
                 {"saveslotsize", 0}, {"temprloc", 0}, {"SubTitle", 0}, {"other", 0}};
    for (const auto& c : cases) {
        Held option(c.option), value("7");
        EXPECT_EQ(Call("buffer_async_group_option", {*option, *value}), c.result) << c.option;
    }
    // The option was given as the text "7" and is kept as a number, whereas the subtitle keeps the
    // text itself.
    EXPECT_EQ(AsyncSaveGroups_Get().savePadIndex, 7);
    EXPECT_EQ(AsyncSaveGroups_Get().subtitle, "7");
    EXPECT_EQ(Printed("unknown option other passed to F_BUFFER_Async_Group_Option"), 1);
}

// The folder a game names for its files opens to the save-area mapping: names inside it are
// written and read where they point; names that leave it, by ".." or through a link, stay refused.
TEST_F(AsyncSaveGroupTest, TheTemporaryFolderOptionOpensThatFolderOnly)
{
    const fs::path folder = root / "temporary";
    const fs::path outside = root / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    // The link stands inside the opened folder but leads out of it, so a check of the name's
    // spelling alone would let it through.
    fs::create_directory_symlink(outside, folder / "link");
    const std::string inside = (folder / "saved.txt").string();
    EXPECT_FALSE(LoadSave_WriteSaveFile(inside.c_str(), "abc", 3)) << "refused before the option";

    // Given with a closing slash, which must not stop names below the folder from matching.
    const std::string given = folder.string() + "/";
    Held option("temprloc"), value(given.c_str()), relative("relative/folder");
    EXPECT_EQ(Call("buffer_async_group_option", {*option, *value}), 0);
    // A relative folder gets the same answer as an absolute one but opens nothing. The folder
    // opened just before stays open, as the write below shows.
    EXPECT_EQ(Call("buffer_async_group_option", {*option, *relative}), 0);
    ASSERT_TRUE(LoadSave_WriteSaveFile(inside.c_str(), "abc", 3));
    EXPECT_EQ(ReadFile(folder / "saved.txt"), "abc");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LoadSave_ReadSaveFile(inside.c_str(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");

    // The four ways out are a ".." step, a link, a neighbouring folder and the relative option
    // read as an absolute path. "temporaryX" begins with the same letters as "temporary", so
    // comparing leading characters without a folder boundary would accept it.
    const std::string refused[] = {
        (folder / ".." / "outside" / "up.txt").string(),
        (folder / "link" / "through.txt").string(),
        (root / "temporaryX" / "beside.txt").string(),
        "/relative/folder/a.txt",
    };
    for (const std::string& name : refused) {
        EXPECT_EQ(LoadSave_MapSavePath(name.c_str()), "") << name;
        EXPECT_FALSE(LoadSave_WriteSaveFile(name.c_str(), "x", 1)) << name;
    }
    // The folder behind the ".." name and the link is still empty, so the refused writes did not
    // create a file there before failing.
    EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
