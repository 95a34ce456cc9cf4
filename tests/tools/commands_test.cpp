// The two commands run end to end on files: the writer's output is the inspector's input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "container_test_support.h"
#include "container_writer/commands.h"
#include "container_writer/manifest.h"

namespace {

using namespace container_writer;
namespace fs = std::filesystem;

// Fixture shared by the tests below. SetUp makes a scratch directory, Path names files in it, Run
// calls a command in-process and leaves its output in m_out and m_err, and TearDown deletes the
// directory with its contents.
class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test processes running at once out of each other's files. Tests
        // within one process get the same name one after another, so they depend on TearDown to
        // start from an empty directory.
        m_dir = fs::temp_directory_path() / ("container_commands_" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Returns a new string by value, so callers keep it in a named local before passing c_str() to
    // Run; the pointer dies with the string.
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    // Replaces an existing file, and an empty vector leaves a file of 0 bytes. The temporary
    // stream closes at the end of the statement, so the bytes are written out before a command
    // opens the file.
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        // ASSERT_TRUE would not compile here, as it returns void from a function that returns a
        // vector. After a failure the caller therefore carries on with whatever bytes holds.
        EXPECT_TRUE(ReadWholeFile(path, 1 << 20, bytes, error)) << error;
        return bytes;
    }

    // Runs a command with fresh output and error streams; keeps what they received.
    int Run(int (*command)(int, const char* const*, std::FILE*, std::FILE*), std::vector<const char*> argv)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // The count includes the program name at index 0, as in main. No null pointer follows the
        // last argument, so a command has to go by the count.
        int code = command(int(argv.size()), argv.data(), out, err);
        // Assigned rather than appended, so checks after a Run see that run alone. Contents also
        // closes the temporary file, which deletes it.
        m_out = Contents(out);
        m_err = Contents(err);
        return code;
    }
    static std::string Contents(std::FILE* file)
    {
        std::string text;
        // The command left the position at the end of its output. Rewinding is also what C
        // requires between writing to a stream and reading from it.
        std::rewind(file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
        return text;
    }

    fs::path m_dir;
    std::string m_out, m_err;
};

TEST_F(Commands, WriterOutputIsListedByTheInspector)
{
    const std::string manifest = Path("game.manifest");
    const std::string container = Path("data.win");
    // The bytes spell two lines, "object obj_a" and the indented "event step 0 4".
    WriteFile(manifest, std::vector<uint8_t>{'o', 'b', 'j', 'e', 'c', 't', ' ', 'o', 'b', 'j', '_', 'a', '\n',
                                             ' ', ' ', 'e', 'v', 'e', 'n', 't', ' ', 's', 't', 'e', 'p', ' ',
                                             '0', ' ', '4', '\n'});
    ASSERT_EQ(Run(RunContainerWriter, {"container_writer", manifest.c_str(), container.c_str()}), 0) << m_err;
    EXPECT_EQ(m_err, "");

    ContainerWriter w;
    ObjectRecord object{.name = "obj_a"};
    // The same event as in the manifest: "step" is list 3, the event number is 0 and the code id
    // is 4. The inspector prints these numbers back as "event 3:0 actions [4]".
    object.events[3] = {{0, {4}}};
    w.Objects({object});
    // Byte equality with a container built directly through the library shows that the command
    // adds nothing of its own to the file.
    EXPECT_EQ(ReadFile(container), w.Finish());

    ASSERT_EQ(Run(RunContainerInspect, {"container_inspect", container.c_str()}), 0) << m_err;
    // 0x8 is the first byte after the 8-byte FORM header, so no chunk comes before OBJT.
    EXPECT_NE(m_out.find("  chunk OBJT at 0x8, payload "), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("    object 0 \"obj_a\": sprite -1"), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("      event 3:0 actions [4]"), std::string::npos) << m_out;
    EXPECT_EQ(m_err, "");
}

TEST_F(Commands, InspectorRefusesWithTheFileAndTheReason)
{
    ContainerWriter w;
    std::vector<uint8_t> bytes = container_test::SampleContainer(w);
    // The word at offset 4 counts the bytes after the 8-byte header, so the right value would be
    // bytes.size() - 8.
    StoreU32(bytes, 4, uint32_t(bytes.size())); // FORM size 8 too large
    const std::string damaged = Path("damaged.win");
    WriteFile(damaged, bytes);
    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect", damaged.c_str()}), 1);
    EXPECT_EQ(m_out, "");
    // rfind with position 0 can match at the start alone, which makes this a prefix test; the
    // numbers after "FORM size " are left open.
    EXPECT_EQ(m_err.rfind("container_inspect: " + damaged + ": container: FORM size ", 0), 0u) << m_err;

    const std::string missing = Path("missing.win");
    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect", missing.c_str()}), 1);
    EXPECT_EQ(m_err, "container_inspect: " + missing + ": No such file or directory\n");

    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect", m_dir.c_str()}), 1);
    EXPECT_EQ(m_err, "container_inspect: " + m_dir.string() + ": not a regular file\n");

    // An empty file can be read, so here the refusal comes from the container check instead of the
    // file access.
    const std::string empty = Path("empty.win");
    WriteFile(empty, {});
    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect", empty.c_str()}), 1);
    EXPECT_NE(m_err.find("0 bytes are too few for the FORM header"), std::string::npos) << m_err;
}

TEST_F(Commands, WriterRefusesABadManifestAndWritesNothing)
{
    const std::string manifest = Path("bad.manifest");
    const std::string container = Path("out.win");
    WriteFile(manifest, std::vector<uint8_t>{'g', 'e', 'n', '8', '\n', 'x', '\n'});
    EXPECT_EQ(Run(RunContainerWriter, {"container_writer", manifest.c_str(), container.c_str()}), 1);
    EXPECT_EQ(m_err, "container_writer: " + manifest + ": line 2: \"x\" is not a gen8 field\n");
    EXPECT_FALSE(fs::exists(container));

    const std::string unwritable = Path("no/such/dir/out.win");
    // The now empty manifest is acceptable, which leaves the output path as the sole reason to
    // fail; the message names that path.
    WriteFile(manifest, {});
    EXPECT_EQ(Run(RunContainerWriter, {"container_writer", manifest.c_str(), unwritable.c_str()}), 1);
    EXPECT_EQ(m_err, "container_writer: " + unwritable + ": No such file or directory\n");
}

// A tone of a sound in audio group N > 0 joins that group's list, written as "audiogroup<N>.dat"
// beside the container: a form with one AUDO chunk; the sound names its entry in that list.
TEST_F(Commands, GroupSoundsGoToTheirGroupsFileBesideTheContainer)
{
    const std::string manifest = Path("game.manifest");
    const std::string container = Path("data.win");
    // "effect" names no group and counts as group 0. "music" gives its tone before its group and
    // "second" the other way round, yet both must land in group 1.
    const std::string text = "audio_group audiogroup_default\naudio_group audiogroup_music\n"
                             "sound effect\n  tone 440 0.1\nsound music\n  tone 220 0.5\n  group 1\n"
                             "sound second\n  group 1\n  tone 330 0.25\n";
    WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(Run(RunContainerWriter, {"container_writer", manifest.c_str(), container.c_str()}), 0) << m_err;
    EXPECT_FALSE(fs::exists(Path("audiogroup0.dat")));
    ASSERT_TRUE(fs::exists(Path("audiogroup1.dat")));

    AudioGroupData groups;
    ContainerWriter w;
    std::string error;
    ASSERT_TRUE(BuildFromManifest(text, w, error, &groups)) << error;
    EXPECT_EQ(ReadFile(container), w.Finish());
    // One entry, keyed by group number 1: the tone of group 0 gets no list here, just as no
    // audiogroup0.dat was written.
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[1].size(), 2u);
    const std::vector<uint8_t> file = ReadFile(Path("audiogroup1.dat"));
    EXPECT_EQ(file, AudioGroupFile(groups[1]));
    // 20 bytes cover the FORM header, the AUDO header and the count word that are read next.
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "AUDO");
    EXPECT_EQ(container_test::U32At(file, 16), 2u);   // two entries
    // Each entry: its length, then the wave; the first is the half-second tone.
    const uint32_t first = container_test::U32At(file, 20);
    // The entry offsets count from the start of the file, and adding 4 steps over the entry's
    // length word.
    EXPECT_EQ(std::string(file.begin() + first + 4, file.begin() + first + 8), "RIFF");
    EXPECT_GT(container_test::U32At(file, first), container_test::U32At(file, container_test::U32At(file, 24)));

    const std::string bad = "audio_group audiogroup_default\nsound music\n  group 2\n  tone 220 0.5\n";
    WriteFile(manifest, std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_EQ(Run(RunContainerWriter, {"container_writer", manifest.c_str(), container.c_str()}), 1);
    EXPECT_EQ(m_err, "container_writer: " + manifest +
                         ": line 4: sound music is in audio group 2, which no \"audio_group\" line declares\n");
}

TEST_F(Commands, WrongCommandLinesShowTheUsage)
{
    // Exit code 2 marks a wrong command line, while 1 is for input or output that was refused. One
    // argument too many counts as wrong just like one too few.
    EXPECT_EQ(Run(RunContainerWriter, {"container_writer", "only-one"}), 2);
    EXPECT_EQ(m_err, "usage: container_writer MANIFEST OUTPUT\n");
    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect"}), 2);
    EXPECT_EQ(m_err, "usage: container_inspect CONTAINER\n");
    EXPECT_EQ(Run(RunContainerInspect, {"container_inspect", "a", "b"}), 2);
}

} // namespace
