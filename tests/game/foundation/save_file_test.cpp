// The save file on the game's own container: the first room's save object loads
// "gelshapesave.sav" at start-up, writes it whole when asked, and a new process loads the same
// values back. A request made while a save is in flight is saved after it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_async.h"
#include "core/event_numbers.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "core/core_service_fakes.h"
#include "io/ini_file.h"
#include "io/save_area.h"
#include "scratch_disk.h"

namespace {

namespace fs = std::filesystem;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;

// Every save file under the save area (the tests' scratch data home).
std::vector<fs::path> SaveFiles()
{
    // Stays empty when nothing has been saved yet, which callers must expect; those that need a
    // file check that there is exactly one.
    std::vector<fs::path> files;
    const char* home = std::getenv("XDG_DATA_HOME");
    const fs::path root = home ? fs::path(home) : fs::path(::testing::TempDir());
    std::error_code error;
    // The error_code forms keep the walk from throwing. A root that does not exist sets the error
    // at once and the list is empty; an error midway ends the walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == "gelshapesave.sav") files.push_back(it->path());
    return files;
}

// The list is complete before the first file goes, so no directory changes while it is being
// walked. Only the exact name matches: a copy kept aside as "gelshapesave.sav.unread" stays, which
// is why the damage test removes that one itself.
void RemoveSaveFiles()
{
    for (const fs::path& file : SaveFiles()) fs::remove(file);
}

// Null when the object is not in the room, so callers test the result before reading its
// variables.
CInstance* SaveObject(GameChild& game) { return game.Find(game_object::obj_load_save); }
double Var(CInstance* self, int32_t variable) { return Self_Real(self, variable); }

// Runs frames until the save object has loaded the file (at most 20).
CInstance* Loaded(GameChild& game)
{
    // The state is tested before a frame is run, so an object that has already finished loading is
    // returned without advancing the game. Tests that count frames after this call rely on that.
    // When the 20 frames run out the failure is recorded here, and the caller only has to return
    // on null.
    for (int frame = 0; frame < 20; ++frame) {
        CInstance* self = SaveObject(game);
        if (self && Var(self, slot::loading) == 0.0) return self;
        game.RunFrames(1);
    }
    game.Check(false, "the save file is loaded");
    return nullptr;
}

// Three child processes share nothing but the file on disk: the first saves, the second loads it
// with an altered window width, the third loads it grown past the size bound. Between them the
// parent inspects and edits the bytes, so each child has to be done before the next step.
TEST(SaveFile, ASavedGameLoadsBackInANewProcess)
{
    RemoveSaveFiles();
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        // A first run: every key takes its default, the window its stored default width.
        game.CheckEqual(Global_Real(global::game_window_width), 1920.0, "window width after the first load");
        game.CheckEqual(Global_Real(global::game_window_height), 1080.0, "window height after the first load");
        game.CheckEqual(Global_Real(global::right_stick_deadzone), 0.2, "right dead zone after the first load");
        // Levels 3 and 14 of chapter 1 are the only ones set, so the save must recount 2. The
        // level between them and its neighbours stay 0, and the next process checks one of those
        // as well.
        Cell_SetElement(Global_Cell(global::chap_room), Element2(1, 3), 1.0);
        Cell_SetElement(Global_Cell(global::chap_room), Element2(1, 14), 1.0);
        Cell_SetElement(Global_Cell(global::best_time), Element2(2, 4), 12.5);
        Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(3, 9), 7.25);
        Cell_Set(Global_Cell(global::language), "german");
        Cell_Set(Global_Cell(global::music_volume), 0.5);
        Cell_Set(Global_Cell(global::last_chapter), 2.0);
        Cell_Set(Global_Cell(global::unlock_hardgame), 1.0);
        Cell_Set(Global_Cell(global::rooster_return), 1.0);
        // Raising this variable is the whole request: the object's step event sees it, starts the
        // save and clears it.
        Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
        // The save is asynchronous. The step has to take up the request and the result has to come
        // back before both variables read 0.
        game.RunFrames(2);
        game.CheckEqual(Var(self, slot::saving), 0.0, "saving after the save");
        game.CheckEqual(Var(self, slot::game_saving), 0.0, "game_saving after the save");
        game.CheckEqual(Global_Real(global::softgame_chapter1_levels_complete), 2.0, "chapter 1's recounted levels");
    });
    // Listed only after the child has ended, so the file is in its final state. Exactly one is
    // expected, since a second copy elsewhere under the root would leave it open which one the
    // next process loads.
    const std::vector<fs::path> files = SaveFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path().filename(), "asyncsavegroup");
    // Binary mode, because the zeros and line ends have to be seen as they are on disk.
    std::ifstream in(files[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The INI text ends at the first zero byte; everything from there on is padding of the save
    // buffer.
    const size_t text = bytes.find('\0');
    ASSERT_NE(text, std::string::npos);
    // A power of two shares no bit with the number below it: 2048 & 2047 is 0, while 1536 & 1535
    // is 1024.
    EXPECT_EQ(bytes.size() & (bytes.size() - 1), 0u) << "a power of two: " << bytes.size();
    // Together with the line above this makes the size the smallest power of two that holds the
    // text and its closing zero. A text of 1500 bytes needs 1501, so 2048 passes (below 3002) and
    // 4096 does not.
    EXPECT_LT(bytes.size(), 2 * (text + 1));
    EXPECT_EQ(bytes.find_first_not_of('\0', text), std::string::npos) << "zeros after the text";
    EXPECT_NE(bytes.find("level 3 complete=\"1.000000\""), std::string::npos) << bytes.substr(0, text);
    // A hostile window width in the file (same length, so the buffer's layout holds) is brought
    // within what the display allows when loaded.
    std::string edited = bytes;
    const size_t width = edited.find("window width=\"1920.000000\"");
    ASSERT_NE(width, std::string::npos) << bytes.substr(0, text);
    edited.replace(width, 27, "window width=\"99999999999\"");
    std::ofstream(files[0], std::ios::binary) << edited;

    ExpectInGameChild([](GameChild& game) {
        if (!Loaded(game)) return;
        // The load does not take the width from the file as it stands, and the height is then
        // worked out from the limited width: 1920 gives 1080.
        game.CheckEqual(Global_Real(global::game_window_width), 1920.0, "a saved width of 1e11 with no display");
        game.CheckEqual(Global_Real(global::game_window_height), 1080.0, "the height that follows it");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(1, 3)), 1.0, "chap_room 1,3");
        // Level 2 was never completed. Its 0 next to level 3's 1 shows that each level is read
        // under its own key.
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(1, 2)), 0.0, "chap_room 1,2");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::best_time), Element2(2, 4)), 12.5, "best_time 2,4");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::best_time_ngp), Element2(3, 9)), 7.25, "best_time_ngp 3,9");
        game.Check(Cell_TextIs(Global_Cell(global::language), "german"), "language");
        game.CheckEqual(Global_Real(global::music_volume), 0.5, "music_volume");
        game.CheckEqual(Global_Real(global::last_chapter), 2.0, "last_chapter");
        // The first process never set this global, so -1 is what a run without a last level holds
        // after a load.
        game.CheckEqual(Global_Real(global::last_level), -1.0, "last_level");
        game.CheckEqual(Global_Real(global::unlock_hardgame), 1.0, "unlock_hardgame");
        game.CheckEqual(Global_Real(global::rooster_return), 1.0, "rooster_return");
        game.CheckEqual(Global_Real(global::softgame_chapter1_levels_complete), 2.0, "chapter 1's stored count");
        // Not a completed count but the number of levels in the chapter, matching column 14 as its
        // last.
        game.CheckEqual(Global_Real(global::chap1_max_levels), 15.0, "chap1_max_levels");
    });

    // The same save grown past the INI bound (zeros after the text) still holds its whole text,
    // which is read.
    fs::resize_file(files[0], uintmax_t(kIniFileLimit) + 1);
    // One value of each kind is enough here: a completed level, a time, a text and a flag.
    ExpectInGameChild([](GameChild& game) {
        if (!Loaded(game)) return;
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(1, 3)), 1.0, "chap_room 1,3 past the bound");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::best_time), Element2(2, 4)), 12.5, "best_time 2,4 past the bound");
        game.Check(Cell_TextIs(Global_Cell(global::language), "german"), "the language past the bound");
        game.CheckEqual(Global_Real(global::unlock_hardgame), 1.0, "unlock_hardgame past the bound");
    });
    RemoveSaveFiles();
}

// Gives the file byte for byte, zeros included, so that two files can be compared with ==. A file
// that cannot be opened gives an empty string, which matches none of the damaged contents below.
std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A save the game can read only in part is never replaced by the defaults: the load reads every
// key the file still holds, the file is kept aside as it was before the next save replaces it, and
// that save writes the progress back whole.
TEST(SaveFile, ADamagedSaveKeepsItsProgressAndIsKeptAside)
{
    RemoveSaveFiles();
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        // Sets the values that every case expects to find after its load. It runs before the first
        // save and again at the end of each case, so all cases start from the same progress in
        // memory.
        const auto setProgress = [] {
            Cell_SetElement(Global_Cell(global::chap_room), Element2(1, 3), 1.0);
            Cell_SetElement(Global_Cell(global::chap_room), Element2(3, 7), 1.0);
            Cell_SetElement(Global_Cell(global::best_time), Element2(2, 4), 12.5);
            Cell_Set(Global_Cell(global::language), "german");
            Cell_Set(Global_Cell(global::music_volume), 0.5);
            Cell_Set(Global_Cell(global::difficulty), 2.0);
            Cell_Set(Global_Cell(global::unlock_hardgame), 1.0);
        };
        setProgress();
        Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
        game.RunFrames(2);
        const std::vector<fs::path> files = SaveFiles();
        // The cases below overwrite this one path, so anything but a single file ends the test
        // before it damages the wrong one.
        if (files.size() != 1u) return game.Check(false, "one save file after the first save");
        // The copy kept aside lies next to the save, under the same name with this ending.
        const fs::path kept = files[0].string() + ".unread";
        const std::string whole = FileBytes(files[0]);
        const size_t textEnd = whole.find('\0');
        const size_t options = whole.find("[options]");
        // Both positions are used as insertion points below. Without this test a failed search
        // would pass npos on to insert, which throws.
        if (textEnd == std::string::npos || options == std::string::npos) return game.Check(false, "the saved text: " + whole);
        // Each case damages its own copy of the same good bytes, since insert changes the string
        // it is called on. "[options]" is nine characters long, so options + 9 is the place right
        // after its bracket. The oversized case pads with zeros to one byte past the bound, which
        // needs the good file to be smaller than the bound or the unsigned subtraction would wrap.
        // The repeated section goes in at the end of the text, ahead of the padding, so it is
        // still part of the text.
        const struct {
            const char* damage;
            std::string bytes;
            // False for the oversized file alone: its text is whole and only the padding has
            // grown, so there is nothing to keep a copy of.
            bool keptAside;
            // The value fullscreen must have after the load. The third case adds a second
            // [options] with 0, and the later entry wins over the first; the other two keep the
            // saved 1.
            double fullscreen;
        } cases[] = {
            {"a zero byte after [options]", std::string(whole).insert(options + 9, 1, '\0'), true, 1.0},
            {"a file past the INI bound", whole + std::string(size_t(kIniFileLimit) + 1 - whole.size(), '\0'), false, 1.0},
            {"a repeated section", std::string(whole).insert(textEnd, "[options]\r\nfullscreen=\"0.000000\"\r\n"), true, 0.0},
        };
        for (const auto& damaged : cases) {
            const std::string what = std::string(" (") + damaged.damage + ")";
            std::error_code ignored;
            // A copy left by the case before would make the existence check below pass or fail for
            // the wrong reason.
            fs::remove(kept, ignored);
            std::ofstream(files[0], std::ios::binary | std::ios::trunc) << damaged.bytes;
            // Running the create event again starts a new load in the same process, which spares a
            // child for each case. Loaded then waits for that load to finish.
            ksl_Object_obj_load_save_Create_0(self, self);
            if (!Loaded(game)) return;
            game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(1, 3)), 1.0, "chap_room 1,3" + what);
            game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(3, 7)), 1.0, "chap_room 3,7" + what);
            game.CheckEqual(Cell_ElementReal(Global_Cell(global::best_time), Element2(2, 4)), 12.5, "best_time 2,4" + what);
            game.Check(Cell_TextIs(Global_Cell(global::language), "german"), "the language" + what);
            game.CheckEqual(Global_Real(global::music_volume), 0.5, "music_volume" + what);
            game.CheckEqual(Global_Real(global::difficulty), 2.0, "difficulty" + what);
            game.CheckEqual(Global_Real(global::unlock_hardgame), 1.0, "unlock_hardgame" + what);
            game.CheckEqual(Global_Real(global::fullscreen_mode), damaged.fullscreen, "fullscreen, the later copy's" + what);
            // Checked before the next save is requested, so the copy must already exist once the
            // load is done.
            game.CheckEqual(fs::exists(kept), damaged.keptAside, "a kept copy" + what);
            // Compared with the damaged bytes, not the repaired text: the copy must hold the file
            // exactly as it was found.
            if (damaged.keptAside) game.Check(FileBytes(kept) == damaged.bytes, "the kept copy holds the damaged file" + what);
            // This save replaces the damaged file, and is the moment at which progress would be
            // lost if the load had fallen back to defaults.
            Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
            game.RunFrames(2);
            const std::string saved = FileBytes(files[0]);
            // Level 7 was completed in chapter 3 only, so this key with a 1 can only come from
            // that chapter's section.
            game.Check(saved.find("level 7 complete=\"1.000000\"") != std::string::npos &&
                           saved.find("music volume=\"0.500000\"") != std::string::npos,
                       "the next save writes the progress back" + what + ": " + saved.substr(0, saved.find('\0')));
            // Checked a second time because the save has now written beside it; the copy must
            // neither be replaced nor removed.
            if (damaged.keptAside) game.Check(FileBytes(kept) == damaged.bytes, "the copy outlives the next save" + what);
            // Puts the expected values back, so that a case whose load went wrong does not pass
            // its values on to the next.
            setProgress();
        }
    });
    RemoveSaveFiles();
}

// The step hands a save to the runner and clears the request; one made before the result arrives
// is saved at the first step after it.
TEST(SaveFile, ARequestMadeDuringASaveIsNotLost)
{
    RemoveSaveFiles();
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
        // The step event is called directly instead of running a frame. A whole frame would also
        // deliver the result, and the moment in which a save is in flight could not be seen.
        ksl_Object_obj_load_save_Step_0(self, self);
        game.CheckEqual(Var(self, slot::saving), 1.0, "saving while the first save is in flight");
        // Kept so that the second save can be told from the first: the id has to change when a new
        // request is handed over.
        const double firstSave = Var(self, slot::saveid);
        // Raised while saving is still 1, which is the case under test.
        Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
        // This frame brings the first result. It ends the first save but must leave the new
        // request raised, as a request cleared here would never be written.
        game.RunFrames(1);
        game.CheckEqual(Var(self, slot::saving), 0.0, "saving after the first result");
        game.CheckEqual(Var(self, slot::game_saving), 1.0, "the second request after the first result");
        // With saving back at 0 the step can take the second request, and its result arrives
        // within this same frame.
        game.RunFrames(1);
        game.Check(Var(self, slot::saveid) != firstSave, "a second save was made");
        game.CheckEqual(Var(self, slot::game_saving), 0.0, "game_saving after the second save");
        game.CheckEqual(Var(self, slot::saving), 0.0, "saving after the second save");
    });
    RemoveSaveFiles();
}

// A save the disk does not take (read-only, full, or a save file whose mode forbids writing) is
// reported by the runner with the file's name and why, and the game does not call it complete.
TEST(SaveFile, ASaveTheDiskDoesNotTakeIsNotCalledComplete)
{
    // The process id in the name keeps test runs going on at the same time from mounting over each
    // other.
    const std::string disk = ::testing::TempDir() + "save_disk_" + std::to_string(getpid());
    {
        // A trial mount, made in the parent so that a machine that cannot mount skips the test
        // instead of failing it. The block ends the probe's life before the child uses the same
        // path.
        const test_disk::ScratchDisk probe(disk, 1 << 20);
        if (!probe.Mounted()) GTEST_SKIP() << probe.Why();
    }
    RemoveSaveFiles();
    ExpectInGameChild([&disk](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        // Static so that the sink below can reach it without a capture: it is installed as a plain
        // function and a lambda that captures could not be converted to one.
        static std::string printed;
        // Text is appended, so a message that arrives in several pieces can still be searched as a
        // whole.
        TestConsoleSink_Install([](const char* text) { printed += text; });
        // Clears the collected text first, so each check sees the output of its own save and not a
        // "save complete." from an earlier one.
        const auto save = [&] {
            printed.clear();
            Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
            game.RunFrames(2);
        };
        // The real save root, kept so that each case can put it back after pointing the game at
        // the scratch disk.
        const std::string area = SaveArea_Root();
        const std::string file = "/asyncsavegroup/gelshapesave.sav";
        // A save that succeeds comes first. It shows that the message does appear when all is
        // well, so its absence below means something, and it creates the file whose mode the last
        // case changes.
        save();
        game.Check(printed.find("save complete.") != std::string::npos, "a save written is complete: " + printed);
        enum class Refusal { ReadOnlyDisk, FullDisk, ReadOnlyFile };
        const struct {
            const char* what;
            Refusal refusal;
            // The system's own error text, expected word for word in the runner's message.
            const char* reason;
        } cases[] = {
            {"a read-only disk", Refusal::ReadOnlyDisk, "Read-only file system"},
            {"a full disk", Refusal::FullDisk, "No space left on device"},
            {"a read-only save file", Refusal::ReadOnlyFile, "Permission denied"},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(" (") + c.what + ")";
            // Declared outside the branch so that the mounted disk lasts to the end of the loop
            // body, after the save root has been put back. It stays empty in the case that only
            // changes a file's mode.
            std::optional<test_disk::ScratchDisk> scratch;
            std::string saved = area + file;
            if (c.refusal == Refusal::ReadOnlyFile) {
                // Mode 0444 takes away the write permission of the existing file; the save root
                // stays the normal one here.
                chmod(saved.c_str(), 0444);
            } else {
                scratch.emplace(disk, 1 << 20);
                if (!scratch->Mounted()) return game.Check(false, scratch->Why() + what);
                // From here the game writes to the scratch disk, so the path expected in the
                // message has to change with it, as the next line does.
                SaveArea_SetSaveRoot(disk);
                saved = disk + file;
                // Done last, once the disk is mounted and in use as the save root. A disk that
                // could not be filled or made read-only would let the save succeed, so that ends
                // the test with its own message.
                const bool ready = c.refusal == Refusal::FullDisk ? scratch->Fill() : scratch->MakeReadOnly();
                if (!ready) return game.Check(false, "the scratch disk made ready" + what);
            }
            save();
            game.Check(printed.find("Could not write \"" + saved + "\" (" + c.reason + "); the file is left as it was") !=
                           std::string::npos,
                       "the runner names the file" + what + ": " + printed);
            game.Check(printed.find("save complete.") == std::string::npos, "no \"save complete.\"" + what + ": " + printed);
            // A refused save still ends: both variables return to 0, so the object is ready for a
            // new request and does not repeat the failed one by itself.
            game.CheckEqual(Var(self, slot::saving), 0.0, "saving after the failed save" + what);
            game.CheckEqual(Var(self, slot::game_saving), 0.0, "game_saving after the failed save" + what);
            // Comes before the scratch disk is destroyed at the end of the loop body, so the game
            // is never left pointing at a disk that is gone.
            SaveArea_SetSaveRoot(area);
            // Applied after every case, though only the last one changed the mode. Without it the
            // file would stay read-only for whatever saves next.
            chmod((area + file).c_str(), 0644);
        }
        // Ends the collecting, so output that follows the cases goes the usual way again.
        TestConsoleSink_Install(nullptr);
    });
    RemoveSaveFiles();
}

// An audio group's load result reaches the save object's event too. It carries no "id", which
// must not pass for a request whose id is 0 (the first request of a run), or a load still in
// flight would end early with the defaults and the next save would write them over the file.
TEST(SaveFile, AnAudioGroupResultDoesNotPassForTheLoad)
{
    RemoveSaveFiles();
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        // Together with the next line this imitates a load in flight whose request id is 0, the
        // one id that a missing "id" read as a number could be mistaken for.
        Cell_Set(Self_Cell(self, slot::loadid), 0.0);
        Cell_Set(Self_Cell(self, slot::loading), 1.0);
        // A marker: if the result below were taken for the load's, the defaults would be read and
        // this value would be replaced.
        Cell_Set(Global_Cell(global::music_volume), 0.5);
        // Built by hand in the shape of an audio group's result, with a type and a group but
        // deliberately no "id".
        const int32_t map = AudioAsync().CreateMap();
        AudioAsync().AddText(map, "type", "audiogroup_load");
        AudioAsync().AddReal(map, "group_id", 1);
        // Posted as the same kind of event that brings save and load results, so the object's
        // handler does run and has to tell the two apart.
        AudioAsync().PostMapEvent(map, AsyncEvent::SaveLoad, -1);
        game.RunFrames(2);
        // Still 1 because the real result of this made-up load never comes; the object goes on
        // waiting.
        game.CheckEqual(Var(self, slot::loading), 1.0, "loading after the audio group's result");
        game.CheckEqual(Global_Real(global::music_volume), 0.5, "music_volume after the audio group's result");
    });
    RemoveSaveFiles();
}

// The old save object reads the same file: its "complete" keys of chapters 1 and 2 become its two
// unlock flags, so the completed counts written by obj_load_save arrive there.
TEST(SaveFile, TheOldSaveObjectReadsTheCompletedCountsAsItsUnlockFlags)
{
    RemoveSaveFiles();
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = Loaded(game);
        if (!self) return;
        // Three levels in chapter 1 and one in chapter 2 give counts of 3 and 1. They differ so
        // that a mix-up of the two chapters would show at the end.
        for (int32_t level : {0, 1, 2}) Cell_SetElement(Global_Cell(global::chap_room), Element2(1, level), 1.0);
        Cell_SetElement(Global_Cell(global::chap_room), Element2(2, 0), 1.0);
        Cell_Set(Self_Cell(self, slot::game_saving), 1.0);
        game.RunFrames(2);
        Game_Call(self, self, game_function::instance_create, 0, 0, game_object::obj_load_save_old);
        CInstance* old = game.Find(game_object::obj_load_save_old);
        if (!old) return game.Check(false, "the old save object exists");
        // Still 0 after the create event, so the 3 seen later must have come through the load and
        // not from the levels already in memory.
        game.CheckEqual(Global_Real(global::chapter1_unlocked), 0.0, "chapter1_unlocked after the old object's create");
        game.CheckEqual(Var(old, slot::loading), 1.0, "the old object loads");
        // The old object loads asynchronously too, so its result needs frames to arrive before the
        // flags are read.
        game.RunFrames(2);
        game.CheckEqual(Var(old, slot::loading), 0.0, "the old object's load is done");
        // The flag takes the count as it is: 3 completed levels make it 3, not 1.
        game.CheckEqual(Global_Real(global::chapter1_unlocked), 3.0, "chapter1_unlocked from chapter1's count");
        game.CheckEqual(Global_Real(global::chapter2_unlocked), 1.0, "chapter2_unlocked from chapter2's count");
        game.CheckEqual(Var(self, slot::loading), 0.0, "the save object ignores the other object's result");
    });
    RemoveSaveFiles();
}

}  // namespace
