// Where names lead: the save area and the game's folder, and what is refused.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/file_name_resolver.h"
#include "io/file_test_support.h"
#include "io/ini_file.h"
#include "io/load_save_file.h"
#include "platform/file_system.h"

namespace {

using namespace file_test;

class SaveAreaTest : public FileTest {};

TEST_F(SaveAreaTest, SaveAreaIsTheGameNameUnderTheDataHome)
{
    EXPECT_EQ(SaveArea_Root(), save.string());
    EXPECT_FALSE(fs::exists(save)) << "made on first write only";
    ASSERT_TRUE(LoadSave_WriteSaveFile("slot.dat", "abc", 3));
    EXPECT_EQ(ReadFile(save / "slot.dat"), "abc");

    unsetenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    SaveArea_SetGame(game.string(), "Game");
    EXPECT_EQ(SaveArea_Root(), home + "/.local/share/Game");
    SaveArea_SetGame(game.string(), "../a/b");
    EXPECT_EQ(SaveArea_Root(), home + "/.local/share/.._a_b");
}

// The environment's HOME for the length of a test.
class HomeScope {
public:
    explicit HomeScope(const char* home)
    {
        if (const char* previous = std::getenv("HOME")) m_previous = previous;
        if (home) setenv("HOME", home, 1);
        else unsetenv("HOME");
    }
    ~HomeScope()
    {
        if (m_previous) setenv("HOME", m_previous->c_str(), 1);
        else unsetenv("HOME");
    }

private:
    std::optional<std::string> m_previous;
};

// Without XDG_DATA_HOME and an absolute HOME, the save area lies in the home the password database
// gives the user, never at the file system's root.
TEST_F(SaveAreaTest, WithoutAHomeInTheEnvironmentTheSaveAreaIsInTheUsersHome)
{
    const struct passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string userHome = user->pw_dir;
    ASSERT_EQ(userHome[0], '/');
    unsetenv("XDG_DATA_HOME");
    const struct {
        const char* home;
        std::string root;
    } cases[] = {
        {nullptr, userHome + "/.local/share/Game"},
        {"", userHome + "/.local/share/Game"},
        {"relative/home", userHome + "/.local/share/Game"},
        {"/", userHome + "/.local/share/Game"},
        {"/elsewhere", "/elsewhere/.local/share/Game"},
    };
    for (const auto& c : cases) {
        HomeScope scope(c.home);
        SaveArea_SetGame(game.string(), "Game");
        EXPECT_EQ(SaveArea_Root(), c.root) << (c.home ? c.home : "(unset)");
    }
    EXPECT_EQ(Printed("No save area"), 0);
}

// A user with no home at all (no HOME, no entry in the password database) gets no save area, with a
// line saying so, and every save is refused rather than written below the root.
TEST_F(SaveAreaTest, AUserWithoutAHomeHasNoSaveAreaAndIsTold)
{
    if (getuid() != 0) GTEST_SKIP() << "taking a user id the password database does not know needs root";
    constexpr uid_t kUnknownUser = 54321;
    ASSERT_EQ(getpwuid(kUnknownUser), nullptr);
    const pid_t child = fork();
    if (child == 0) {
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        if (setuid(kUnknownUser) != 0) _exit(10);
        ConsoleLines().clear();
        SaveArea_SetGame(game.string(), "Game");
        if (!SaveArea_Root().empty()) _exit(11);
        if (Printed("No save area for \"Game\": neither XDG_DATA_HOME nor a home folder") != 1) _exit(12);
        if (LoadSave_WriteSaveFile("slot.sav", "x", 1)) _exit(13);
        if (Printed("Error! not allowing save with filename '" + (fs::current_path() / "slot.sav").string() + "'") != 1) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setuid, 11 a save area, 12 no line, 13 written, 14 no refusal";
    EXPECT_FALSE(fs::exists("/.local/share/Game"));
}

// A save ended by kill -9 leaves its fresh file beside the old one: opening the save area removes
// such files (named as saves name them, still in the mode of a file being written) in it and its
// folders, and nothing else: a game's own file of the same name shape stays.
TEST_F(SaveAreaTest, OpeningTheSaveAreaRemovesUnfinishedSaves)
{
    fs::create_directories(save / "slots" / "deep");
    fs::create_directories(root / "outside");
    WriteFile(save / "big.bin", "old whole contents");
    const std::vector<fs::path> unfinished = {save / "big.bin.partial~a1B2c3", save / "slots" / "s.sav.partial~ZZZZZZ",
                                              save / "slots" / "deep" / ".x.partial~000000"};
    const std::vector<fs::path> kept = {save / "big.bin.a1B2c3",       save / "notes.partial~abc",
                                        save / "a.partial~abcdefg",    save / "b.partial~ab-def",
                                        root / "outside" / "o.partial~abcdef", save / "mine.sav.partial~abcdef",
                                        save / "slots" / "s.sav.partial~YYYYYY"};
    for (const fs::path& path : unfinished) WriteFile(path, "half");
    for (const fs::path& path : unfinished) fs::permissions(path, fs::perms::owner_write);
    for (const fs::path& path : kept) WriteFile(path, "mine");
    fs::permissions(root / "outside" / "o.partial~abcdef", fs::perms::owner_write);
    fs::create_directory_symlink(root / "outside", save / "link");

    SaveArea_SetGame(game.string(), "Game");
    for (const fs::path& path : unfinished) EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(ReadFile(save / "big.bin"), "old whole contents");
    EXPECT_EQ(Printed("Removed 3 unfinished save file(s)"), 1);

    WriteFile(save / "again.partial~qwerty", "half");
    fs::permissions(save / "again.partial~qwerty", fs::perms::owner_write);
    SaveArea_SetSaveRoot(save.string());
    EXPECT_FALSE(fs::exists(save / "again.partial~qwerty"));
}

// Two games on one save area: one saving again and again while the other opens the area again and
// again. The sweep leaves the fresh files of the live writer alone, so every one of its saves
// arrives; only a file no writer holds any more is removed.
TEST_F(SaveAreaTest, TheSweepLeavesAnotherGamesSaveInProgress)
{
    fs::create_directories(save);
    const std::string target = (save / "other.sav").string();
    const std::vector<uint8_t> contents(size_t(1) << 18, uint8_t('s'));
    constexpr int kSaves = 40;
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int failed = 0;
        for (int save = 0; save < kSaves; ++save) failed += File_WriteAtomic(target, contents.data(), contents.size()) ? 0 : 1;
        _exit(failed > 100 ? 100 : failed);
    }
    int sweeps = 0, status = 0;
    while (waitpid(writer, &status, WNOHANG) == 0) {
        SaveArea_SetSaveRoot(save.string());
        ++sweeps;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of the other game that failed, with " << sweeps << " sweeps";
    EXPECT_EQ(fs::file_size(target), contents.size());
    EXPECT_EQ(Printed("unfinished save file"), 0);
}

// A disk that takes no more (here a file-size limit of 1 KB, which fails writes as a full disk
// does) fails the save with a line naming the file and why, and leaves the old file whole: the
// save area's own writes and an INI file's flush alike.
TEST_F(SaveAreaTest, AWriteTheDiskCannotTakeIsReportedAndLeavesTheOldFile)
{
    ASSERT_TRUE(LoadSave_WriteSaveFile("slot.sav", "old", 3));
    const std::string big(4096, 'x');
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit unlimited = limit;
    limit.rlim_cur = 1024;
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = LoadSave_WriteSaveFile("slot.sav", big.data(), big.size());
    // A named INI file is written when its text is taken.
    IniFile ini;
    ini.Open("missing.ini");
    ini.WriteString("s", "k", big.c_str());
    const std::string flushed = ini.GetText();
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(save / "slot.sav"), "old");
    EXPECT_EQ(Printed("Could not write \"" + (save / "slot.sav").string() + "\" (File too large)"), 1);
    EXPECT_FALSE(fs::exists(save / "missing.ini"));
    EXPECT_NE(flushed.find(big), std::string::npos);
    EXPECT_EQ(Printed("Could not write"), 2) << "the INI file's flush is reported too";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(save)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"slot.sav"}) << "no fresh file is left behind";
}

TEST(WriteTemporaryNames, OnlyTheSavesOwnNamingCounts)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"big.bin.partial~AbC123", true}, {"/a/b/c.partial~000000", true}, {".partial~abcdef", false},
        {"x.partial~abcde", false},       {"x.partial~abcdefg", false},    {"x.partial~abc.ef", false},
        {"x.partial-abcdef", false},      {"x.abcdef", false},            {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(File_IsWriteTemporary(c.name), c.temporary) << c.name;
}

TEST_F(SaveAreaTest, AnAtomicWriteLeavesOnlyItsFile)
{
    fs::create_directories(save);
    ASSERT_TRUE(File_WriteAtomic((save / "slot.dat").string(), "new", 3));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(save)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"slot.dat"});
    EXPECT_EQ(ReadFile(save / "slot.dat"), "new");
    // The finished file has a created file's usual mode, so a copy of it under a temporary's name
    // is not taken for an unfinished write; the same bytes in the writing mode are.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(save / "slot.dat").permissions()), 0666 & ~mask);
    fs::copy_file(save / "slot.dat", save / "slot.dat.partial~abc123");
    EXPECT_FALSE(File_IsUnfinishedWrite((save / "slot.dat.partial~abc123").string()));
    fs::permissions(save / "slot.dat.partial~abc123", fs::perms::owner_write);
    EXPECT_TRUE(File_IsUnfinishedWrite((save / "slot.dat.partial~abc123").string()));
}

// Any name the folder can hold can be saved, up to the longest, though its fresh file's mark would
// not fit beside it (the sweep's taking of such a fresh file: write_temporaries_test.cpp). A name
// longer than the folder can hold is refused as the file system refuses it.
TEST_F(SaveAreaTest, NamesUpToTheLongestTheFolderHoldsAreSaved)
{
    const size_t longest = size_t(pathconf(data.c_str(), _PC_NAME_MAX));
    for (const size_t length : {longest - 15, longest - 14, longest - 1, longest}) {
        const std::string name(length, 'n');
        EXPECT_TRUE(LoadSave_WriteSaveFile(name.c_str(), "saved", 5)) << length;
        EXPECT_EQ(ReadFile(save / name), "saved") << length;
        EXPECT_TRUE(LoadSave_WriteSaveFile(name.c_str(), "again", 5)) << length;
        EXPECT_EQ(ReadFile(save / name), "again") << length;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(save)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 4u) << "no fresh file is left behind";

    const std::string tooLong(longest + 1, 'n');
    EXPECT_FALSE(LoadSave_WriteSaveFile(tooLong.c_str(), "x", 1));
    EXPECT_EQ(Printed("(File name too long)"), 1);

    // A save of the longest name in progress has no name until it is complete, or where the file
    // system has no unnamed files one the sweep knows; committed, it is in place and nothing else.
    const fs::path writtenPath = save / std::string(longest, 'k');
    AtomicFileWriter writing(writtenPath.string());
    ASSERT_TRUE(writing.Write("half", 4));
    size_t others = 0;
    for (const auto& entry : fs::directory_iterator(save))
        others += std::find(names.begin(), names.end(), entry.path().filename().string()) == names.end() &&
                  !File_IsUnfinishedWrite(entry.path().string());
    EXPECT_EQ(others, 0u);
    ASSERT_TRUE(writing.Commit(WriteDurability::Later));
    EXPECT_EQ(ReadFile(writtenPath), "half");
    EXPECT_EQ(std::distance(fs::directory_iterator(save), fs::directory_iterator()), 5);
}

TEST_F(SaveAreaTest, NamesMapIntoTheirRootOrAreRefused)
{
    fs::create_directories(root / "outside");
    fs::create_directories(data / "GameX");
    fs::create_directories(save);
    fs::create_directory_symlink(root / "outside", game / "out");
    fs::create_directory_symlink(root / "outside", save / "link");
    fs::create_directory_symlink(data / "GameX", root / "GameAlias");
    const std::string S = save.string(), G = game.string(), R = root.string(), D = data.string();
    // A refused save names the whole path the name stands for: relative names from the save area.
    struct Case {
        std::string name, saved, bundled, refusedAs;
    };
    const Case cases[] = {
        {"a.txt", S + "/a.txt", G + "/a.txt", ""},
        {"levels\\level1.ini", S + "/levels/level1.ini", G + "/levels/level1.ini", ""},
        {"./x/../y.txt", S + "/y.txt", G + "/y.txt", ""},
        {"sub//deep\\.\\f.ini", S + "/sub/deep/f.ini", G + "/sub/deep/f.ini", ""},
        {"../escape.txt", "", "", D + "/escape.txt"},
        {"x/../../escape.txt", "", "", D + "/escape.txt"},
        {"..\\..\\escape.txt", "", "", R + "/escape.txt"},
        {S + "/inside.txt", S + "/inside.txt", "", ""},
        {G + "/sub/f.txt", S + "/sub/f.txt", G + "/sub/f.txt", ""},
        {G + "\\sub\\f.txt", S + "/sub/f.txt", G + "/sub/f.txt", ""},
        {"/etc/passwd", "", "", "/etc/passwd"},
        {S + "/../GameX/f.txt", "", "", D + "/GameX/f.txt"},
        {R + "/data/GameX/f.txt", "", "", D + "/GameX/f.txt"},  // shares the save area's name as a prefix
        {G + "X/f.txt", "", "", G + "X/f.txt"},                // shares the game folder's name as a prefix
        {"out/secret.txt", S + "/out/secret.txt", "", ""},
        {"link/secret.txt", "", G + "/link/secret.txt", S + "/link/secret.txt"},
        {"", "", "", ""},
        {".", "", "", S},
        {S, "", "", S},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        EXPECT_EQ(LoadSave_MapSavePath(c.name.c_str()), c.saved) << c.name;
        EXPECT_EQ(LoadSave_MapBundlePath(c.name.c_str()), c.bundled) << c.name;
        EXPECT_EQ(Printed("Error! not allowing save with filename"), c.refusedAs.empty() ? 0 : 1) << c.name;
        if (!c.refusedAs.empty()) {
            EXPECT_EQ(Printed("Error! not allowing save with filename '" + c.refusedAs + "'"), 1) << c.name;
        }
    }
    EXPECT_EQ(LoadSave_MapSavePath(nullptr), "");
    EXPECT_EQ(LoadSave_MapBundlePath(nullptr), "");
}

// A program started in another folder than the game's: an absolute name inside that current folder
// is saved at the same place inside the save area and read from the same place inside the game's
// folder. Names already inside the save area or the game's folder keep their places, and a name
// outside the current folder is still refused. Relative names keep to the roots wherever it started.
TEST_F(SaveAreaTest, AbsoluteNamesInTheCurrentFolderMapIntoTheRoots)
{
    const fs::path launch = root / "launch";
    fs::create_directories(launch);
    const fs::path previous = fs::current_path();
    fs::current_path(launch);
    const std::string S = save.string(), G = game.string(), L = launch.string(), R = root.string();
    struct Case {
        std::string name, saved, bundled;
        bool refused;
    };
    const Case cases[] = {
        {L + "/notes.txt", S + "/notes.txt", G + "/notes.txt", false},
        {L + "/levels/../levels/a.ini", S + "/levels/a.ini", G + "/levels/a.ini", false},
        {L + "X/f.txt", "", "", true},   // shares the current folder's name as a prefix
        {R + "/elsewhere.txt", "", "", true},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        EXPECT_EQ(LoadSave_MapSavePath(c.name.c_str()), c.saved) << c.name;
        EXPECT_EQ(LoadSave_MapBundlePath(c.name.c_str()), c.bundled) << c.name;
        EXPECT_EQ(Printed("Error! not allowing save with filename"), c.refused ? 1 : 0) << c.name;
    }
    WriteFile(game / "levels" / "a.ini", "game");
    const std::string level = L + "/levels/a.ini";
    EXPECT_EQ(LoadSave_ReadPath(level.c_str()), G + "/levels/a.ini");
    EXPECT_TRUE(LoadSave_WriteSaveFile(level.c_str(), "saved", 5));
    EXPECT_EQ(ReadFile(save / "levels" / "a.ini"), "saved");
    EXPECT_EQ(LoadSave_ReadPath(level.c_str()), S + "/levels/a.ini");
    EXPECT_FALSE(fs::exists(launch / "levels"));
    // Started in a folder that holds both roots, names inside them keep their places.
    fs::current_path(root);
    EXPECT_EQ(LoadSave_MapSavePath((S + "/inside.txt").c_str()), S + "/inside.txt");
    EXPECT_EQ(LoadSave_MapSavePath((G + "/sub/f.txt").c_str()), S + "/sub/f.txt");
    EXPECT_EQ(LoadSave_MapSavePath((R + "/top.txt").c_str()), S + "/top.txt");
    EXPECT_EQ(LoadSave_MapBundlePath((R + "/top.txt").c_str()), G + "/top.txt");
    // Started in a folder inside the game's, a relative name is still the game's own file.
    fs::create_directories(game / "levels");
    fs::current_path(game / "levels");
    EXPECT_EQ(LoadSave_MapBundlePath("levels/a.ini"), G + "/levels/a.ini");
    EXPECT_EQ(LoadSave_MapSavePath("levels/a.ini"), S + "/levels/a.ini");
    fs::current_path(previous);
}

// A file picked in a save chooser inside the roots is still saved where the roots say, with a
// warning; outside them it is used where it is, silently.
TEST_F(SaveAreaTest, APickedSaveInsideTheRootsIsRedirectedWithAWarning)
{
    const std::string S = save.string(), G = game.string(), R = root.string();
    struct Case {
        std::string picked, saved;
        bool warned;
    };
    const Case cases[] = {
        {G + "/slot.sav", S + "/slot.sav", true},
        {S + "/slot.sav", S + "/slot.sav", true},
        {R + "/elsewhere.sav", R + "/elsewhere.sav", false},
    };
    for (const Case& c : cases) {
        SaveArea_AllowPath(c.picked, true);
        ConsoleLines().clear();
        EXPECT_EQ(LoadSave_MapSavePath(c.picked.c_str()), c.saved) << c.picked;
        EXPECT_EQ(Printed("Warning! Save location - redirected to: '" + c.saved + "'"), c.warned ? 1 : 0) << c.picked;
        EXPECT_EQ(Printed("Error! not allowing save"), 0) << c.picked;
    }
}

// A folder the game was given (a workshop item's, an asynchronous group's location) that lies inside
// the roots is saved into where the roots say too, and the player is told; paths beside it are not.
TEST_F(SaveAreaTest, AGivenFolderInsideTheRootsIsRedirectedWithAWarning)
{
    const std::string S = save.string(), G = game.string();
    ASSERT_TRUE(SaveArea_AllowFolder(G + "/given"));
    ASSERT_TRUE(SaveArea_AllowFolder(S + "/own"));
    struct Case {
        std::string name, saved;
        bool warned;
    };
    const Case cases[] = {
        {G + "/given/f.sav", S + "/given/f.sav", true},
        {S + "/own/f.sav", S + "/own/f.sav", true},
        {"own/g.sav", S + "/own/g.sav", true},
        {G + "/givenx/f.sav", S + "/givenx/f.sav", false},
        {"beside.sav", S + "/beside.sav", false},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        EXPECT_EQ(LoadSave_MapSavePath(c.name.c_str()), c.saved) << c.name;
        EXPECT_EQ(Printed("Warning! Save location - redirected to: '" + c.saved + "'"), c.warned ? 1 : 0) << c.name;
    }
}

TEST_F(SaveAreaTest, NothingLeavesTheRootsWhenWritingOrDeleting)
{
    WriteFile(root / "outside" / "keep.txt", "keep");
    fs::create_directories(save);
    fs::create_directory_symlink(root / "outside", save / "link");
    for (const char* name : {"../outside/keep.txt", "link/keep.txt", "link/new.txt"}) {
        EXPECT_FALSE(LoadSave_WriteSaveFile(name, "x", 1)) << name;
        EXPECT_FALSE(LoadSave_DeleteSaveFile(name)) << name;
    }
    const std::string outside = (root / "outside" / "keep.txt").string();
    EXPECT_FALSE(LoadSave_WriteSaveFile(outside.c_str(), "x", 1));
    EXPECT_EQ(ReadFile(root / "outside" / "keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(root / "outside" / "new.txt"));
}

TEST_F(SaveAreaTest, ReadsTakeTheSavedFileFirstThenTheGamesOwnAnyCase)
{
    WriteFile(game / "Levels" / "Level1.INI", "game");
    WriteFile(game / "both.txt", "game");
    WriteFile(save / "both.txt", "saved");
    std::vector<uint8_t> bytes;

    EXPECT_EQ(LoadSave_ReadPath("levels\\level1.ini"), (game / "Levels" / "Level1.INI").string());
    EXPECT_TRUE(LoadSave_BundleFileExists("LEVELS/level1.ini"));
    EXPECT_FALSE(LoadSave_SaveFileExists("levels/level1.ini"));
    EXPECT_EQ(LoadSave_ReadPath("both.txt"), (save / "both.txt").string());
    ASSERT_TRUE(LoadSave_ReadBundleFile("both.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "game");
    EXPECT_EQ(LoadSave_ReadPath("missing.txt"), "");
    EXPECT_FALSE(LoadSave_ReadSaveFile("missing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    fs::create_directories(game / "folder");
    EXPECT_FALSE(LoadSave_BundleFileExists("folder")) << "a folder is not a file";

    // An empty file reads as no bytes, not as a failure.
    WriteFile(save / "empty.txt", "");
    EXPECT_TRUE(LoadSave_ReadSaveFile("empty.txt", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(SaveAreaTest, FilesTooLargeToHoldWholeReadAsMissing)
{
    fs::create_directories(save);
    std::ofstream(save / "huge.ini") << "[s]\nk=v\n";
    fs::resize_file(save / "huge.ini", kFileReadLimit + 1);   // sparse: no disk is used
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(LoadSave_ReadSaveFile("huge.ini", bytes));
    EXPECT_TRUE(bytes.empty());
    IniFile ini;
    EXPECT_FALSE(ini.Open("huge.ini"));
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(LoadSaveFile::Open((save / "huge.ini").string(), "rb"), nullptr);
    EXPECT_EQ(fs::file_size(save / "huge.ini"), kFileReadLimit + 1) << "nothing was written back";
}

TEST_F(SaveAreaTest, WritesReplaceTheFileWholeAndLeaveNoTemporaryBehind)
{
    ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/slot.ini", "first", 5));
    ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/slot.ini", "2nd", 3));
    EXPECT_EQ(ReadFile(save / "deep" / "er" / "slot.ini"), "2nd");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(save / "deep" / "er")) entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // A file that cannot be replaced (its name is a folder) is reported and nothing changes.
    fs::create_directories(save / "taken");
    EXPECT_FALSE(LoadSave_WriteSaveFile("taken", "x", 1));
    EXPECT_TRUE(fs::is_directory(save / "taken"));
}

TEST_F(SaveAreaTest, TheCoreFileReadersFindNamesThroughTheSaveArea)
{
    WriteFile(game / "Data" / "blob.bin", "GAME");
    FileNames.Install(&SaveArea_Resolver());
    CByteStream stream;
    stream.LoadFromFile("data\\blob.bin", 0);
    EXPECT_EQ(stream.GetSize(), 4);
    WriteFile(save / "data" / "blob.bin", "SAVED!");
    stream.LoadFromFile("data/blob.bin", 0);
    EXPECT_EQ(stream.GetSize(), 6);
    WriteFile(root / "secret.bin", "SECRET");
    stream.LoadFromFile("../secret.bin", 0);
    EXPECT_EQ(stream.GetSize(), 0);
    FileNames.Install(nullptr);
}

}  // namespace
