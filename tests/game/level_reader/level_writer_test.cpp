// The level writer: a source's faults reported with file and line, the INI text in the editor's
// layout, and a small level read back by the game's own level reader with every wall, body, enemy,
// triangle and path where the source put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/foundation/asset_indices.h"
#include "level_world.h"
#include "level_writer/chapter_previews.h"
#include "level_writer/level_commands.h"
#include "level_writer/level_ini.h"
#include "level_writer/level_source.h"
#include "source_dir.h"

namespace {

using level_kit::Created;
using level_kit::LevelWorld;
using level_writer::Level;
namespace asset = game_object;

// A room of 10 x 5 cells (the last row half outside) for the sources below.
const level_writer::RoomSizes kSizes = {{"room_small", {320, 144}}};

// Every source is parsed under the one name levels/room_small.level, so each expected message
// begins with it. In kSizes, 144 / 32 = 4.5 rows rounds up to 5, so row 4 is the last a source may
// use.
bool Parse(const std::string& text, Level& level, std::vector<std::string>& errors)
{
    return level_writer::LevelSource_Parse(text, "levels/room_small.level", kSizes, level, errors);
}

struct FaultCase {
    const char* source;
    const char* message;  // the whole first message
};

class SourceFaults : public ::testing::TestWithParam<FaultCase> {};

// Only the first message is compared, and as a whole; a row may cause later ones. The ASSERT
// guards front(), which is undefined on an empty vector.
TEST_P(SourceFaults, StopWithFileAndLine)
{
    Level level;
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse(GetParam().source, level, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), GetParam().message);
}

// Lines count from 1, blank and comment lines included; columns and rows count from 0. In the
// first unknown symbol row, #.Q is the fourth line and Q its third character, hence :4: and column
// 2. Blank lines inside a map are rows too: five of them fill rows 0 to 4, and the # after them
// falls on row 5. The overlap rows hold that records are compared across groups, and by area
// rather than by equal corners.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceFaults,
    ::testing::Values(
        FaultCase{"# no room\nlayer 0\n", "levels/room_small.level:2: the first directive must be room"},
        FaultCase{"room room_other\n", "levels/room_small.level:1: room room_other in a file named for room_small"},
        FaultCase{"\n", "levels/room_small.level:1: no room directive"},
        FaultCase{"room room_small\nmap\n#..\n#.Q\nend\n", "levels/room_small.level:4: unknown symbol 'Q' at column 2"},
        FaultCase{"room room_small\nmap\n###########\nend\n",
                  "levels/room_small.level:3: map row too long: 11 cells, the room has 10"},
        FaultCase{"room room_small\nmap\n\n\n\n\n\n#\nend\n",
                  "levels/room_small.level:8: cell off the room: column 0, row 5 (the room has 10 x 5 cells)"},
        FaultCase{"room room_small\nmap\n#\n", "levels/room_small.level:2: map without end"},
        FaultCase{"room room_small\nenemy 1 10 0\n",
                  "levels/room_small.level:2: cell off the room: column 10, row 0 (the room has 10 x 5 cells)"},
        FaultCase{"room room_small\nwall 0 px 320 0\n", "levels/room_small.level:2: place off the room: 320, 0 (the room is 320 x 144)"},
        FaultCase{"room room_small\ngroup 2\n\npath 3 1 1 subgroup=1\n",
                  "levels/room_small.level:4: a path needs two points or more; this one has 1"},
        FaultCase{"room room_small\npath 3 1 1 2 2\npath 3 1 1 2 2\n",
                  "levels/room_small.level:3: a group has one path; this group's is on line 2"},
        FaultCase{"room room_small\nspawn 1 1\n", "levels/room_small.level:2: unknown directive: spawn"},
        FaultCase{"room room_small\nenemy 50 1 1\n", "levels/room_small.level:2: unknown enemy type: 50"},
        FaultCase{"room room_small\nlegend X wall 3\n", "levels/room_small.level:2: unknown wall type: 3"},
        FaultCase{"room room_small\nlayer 16\n", "levels/room_small.level:2: layer must be a whole number from 0 to 15: 16"},
        FaultCase{"room room_small\nsettings delay=fast\n", "levels/room_small.level:2: not a number for delay: fast"},
        FaultCase{"room room_small\nsettings speed=2\n", "levels/room_small.level:2: unknown setting: speed=2"},
        FaultCase{"room room_small\nsettings animation=1\nmap\n#\nend\n",
                  "levels/room_small.level:2: a fade-in group (animation=1) shows its unpainted walls only once its delay has "
                  "run out, and a delay under 17 ms never runs out: give it delay=17 or more"},
        FaultCase{"room room_small\nlayer 1\ngroup 3\nsettings animation=1\nsettings subgroup=1 master=0 delay=16\n",
                  "levels/room_small.level:5: a fade-in group (animation=1) shows its unpainted walls only once its delay has "
                  "run out, and a delay under 17 ms never runs out: give it delay=17 or more"},
        FaultCase{"room room_small\nmap\n.#\nend\ngroup 1\nmap\n.P\nend\n",
                  "levels/room_small.level:7: a wall record at 32, 0 overlaps the one at 32, 0 (line 3)"},
        FaultCase{"room room_small\nmap\n#\nend\nwall 1 px 16 16\n",
                  "levels/room_small.level:5: a wall record at 16, 16 overlaps the one at 0, 0 (line 3)"}));

// A fade-in group whose delay comes to a step shows its walls; a group of another animation type
// draws its walls at once and needs no delay.
TEST(LevelWriter, AcceptsAFadeInGroupWithADelayAndOtherAnimationsWithout)
{
    // 17 is the smallest delay accepted, one above the 16 that the fault table refuses. The last
    // two lines give no delay, so the rule has to depend on the animation type.
    for (const char* settings : {"settings animation=1 delay=17", "settings animation=1 delay=500", "settings animation=2",
                                 "settings animation=0"}) {
        Level level;
        std::vector<std::string> errors;
        EXPECT_TRUE(Parse(std::string("room room_small\n") + settings + "\nmap\n#\nend\n", level, errors)) << settings;
        EXPECT_TRUE(errors.empty()) << settings << ": " << (errors.empty() ? "" : errors.front());
    }
}

TEST(LevelWriter, ReportsEveryFaultOfASource)
{
    Level level;
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse("room room_small\nfoo\nmap\n.Z\nend\nenemy 1 0 9\n", level, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"levels/room_small.level:2: unknown directive: foo",
                                                "levels/room_small.level:4: unknown symbol 'Z' at column 1",
                                                "levels/room_small.level:6: cell off the room: column 0, row 9 (the room has 10 x 5 cells)"}));
}

// The whole text is compared, so section order, quotes, six decimals and line ends all count. The
// map's blank first line is row 0, which puts the # at column 2, row 1: x is 2 * 32 = 64 and y is
// 1 * 32 = 32.
TEST(LevelWriter, WritesTheEditorsLayoutTheSameEveryTime)
{
    Level level;
    std::vector<std::string> errors;
    ASSERT_TRUE(Parse("room room_small\nlayer 1\nroom_type 2\ngroup 3\nsettings delay=250\nmap\n\n..#\nend\n", level, errors))
        << errors.front();
    const std::string text = level_writer::LevelIni_Text(level);
    EXPECT_EQ(text, level_writer::LevelIni_Text(level));
    // The sections from the last added to the first: the room types of layers 15 to 2, the wall of
    // layer 1, group 3 with its settings, then the room types of layers 1 and 0.
    std::string expected;
    // Layers the source does not mention still get a room type of 0. The loop stops at 2 because
    // layer 1's wall sections stand between the room types of layers 2 and 1.
    for (int layer = 15; layer >= 2; --layer) expected += "[room type " + std::to_string(layer) + "]\r\n0=\"0.000000\"\r\n";
    expected +=
        "[wall animation type 1,3]\r\n0=\"0.000000\"\r\n"
        "[wall delay leadup sound 1,3]\r\n0=\"0.000000\"\r\n"
        "[wall delay leadup 1,3]\r\n0=\"0.000000\"\r\n"
        "[wall delay sound 1,3]\r\n0=\"0.000000\"\r\n"
        "[wall delay 1,3]\r\n0=\"250.000000\"\r\n"
        "[subgroup master 1,3]\r\n0=\"0.000000\"\r\n"
        "[subgroup 1,3]\r\n0=\"0.000000\"\r\n"
        "[max wall]\r\nmax wall 1,3=\"1.000000\"\r\n"
        "[wall type 1,3]\r\n0=\"0.000000\"\r\n"
        "[y wall 1,3]\r\n0=\"32.000000\"\r\n"
        "[x wall 1,3]\r\n0=\"64.000000\"\r\n"
        "[height wall 1,3 active]\r\n0=\"1.000000\"\r\n"
        "[width wall 1,3 active]\r\n0=\"2.000000\"\r\n"
        "[room type 1]\r\n0=\"2.000000\"\r\n"
        "[room type 0]\r\n0=\"0.000000\"\r\n";
    EXPECT_EQ(text, expected);
}

// Takes the source to a Level, the Level to INI text, and the text through the game's reader.
// Cells become pixels by 32: T at column 5, row 1 is recorded at 160, 32. Places given with px are
// kept, as with the enemy at 200, 40.
TEST(LevelWriter, LevelReadBackByTheGamePlacesWhatTheSourceSays)
{
    Level level;
    std::vector<std::string> errors;
    const char* source =
        "room room_small\n"
        "legend T enemy 1\n"
        "map\n"
        "..........\n"
        ".P...T..#.\n"
        "..G.......\n"
        "end\n"
        "enemy 108 px 200 40\n"
        "group 1\n"
        "settings subgroup=1 master=2 delay=500\n"
        "tri_settings subgroup=1 master=3\n"
        "map\n"
        "1........2\n"
        "..^.......\n"
        "end\n"
        "path 3 1 4 5 4 px 300 100\n"
        "layer 2\n"
        "room_type 4\n"
        "map\n"
        "..........\n"
        "..........\n"
        "..........\n"
        "..........\n"
        "........L#\n"
        "end\n";
    ASSERT_TRUE(Parse(source, level, errors)) << errors.front();
    LevelWorld world;
    world.Read(level_writer::LevelIni_Text(level));
    // Layer 1 is not listed although the text gives it a room type: a room type alone does not
    // bring a layer into wall_list.
    ASSERT_EQ(world.Layers(), (std::vector<double>{0, 2}));
    // The bodies and the lethal circle are made at once at their cells' corners.
    EXPECT_EQ(world.created, (std::vector<Created>{{asset::obj_player, 32, 32},
                                                   {asset::obj_ghostbody_powerup, 64, 64},
                                                   {asset::obj_lethal_circle, 256, 128}}));
    const auto layer0 = world.ControllerOf(0);
    // The record lists run in parallel, so one index means the same record in each: index 1 is T,
    // at 160, 32, with type 101 and group 0. The path is recorded at its first point, column 1,
    // row 4, as 32, 128.
    const auto& lists = layer0.lists;
    // Group 0: the wall, the turtle and the turret; group 1: its two walls, the up triangle, the path.
    EXPECT_EQ(lists.at("xx"), (std::vector<double>{256, 160, 200, 0, 288, 64, 32}));
    EXPECT_EQ(lists.at("qm"), (std::vector<double>{32, 32, 40, 0, 0, 32, 128}));
    // Enemies read back as 100 plus their number (1 as 101, 108 as 208), and path 3 as 53.
    EXPECT_EQ(lists.at("wall_type"), (std::vector<double>{33, 101, 208, 1, 2, 3, 53}));
    EXPECT_EQ(lists.at("group"), (std::vector<double>{0, 0, 0, 1, 1, 1, 1}));
    // Group arrays are indexed by group number, unlike the record lists, which are indexed by
    // record.
    EXPECT_EQ(layer0.groups.at("group_delay_time")[1], 500);
    EXPECT_EQ(layer0.groups.at("group_subgroup_bool")[1], 1);
    EXPECT_EQ(lists.at("subgroup_bool")[5], 1);  // the triangle's own flag
    const auto layer2 = world.ControllerOf(2);
    EXPECT_EQ(layer2.roomType, 4);
    // The L on the same map row became an instance, so the # at column 9, row 4 is this layer's
    // one record.
    EXPECT_EQ(layer2.lists.at("xx"), std::vector<double>{288});
    EXPECT_EQ(layer2.lists.at("qm"), std::vector<double>{128});
}

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rewind is needed between writing to a stream and reading it, and c is an int so that EOF
// stays distinct from every byte value.
std::string Captured(std::FILE* stream)
{
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) text += char(c);
    return text;
}

TEST(LevelWriter, CommandWritesAFileOrNamesTheFault)
{
    const std::string folder = std::string(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp");
    // Each file name has to match the room directive inside, and --out-dir takes the name of the
    // .ini from it.
    const std::string good = folder + "/room_pop_tut.level", bad = folder + "/room_turret_tut.level";
    std::ofstream(good) << "room room_pop_tut\nmap\n#P\nend\n";
    std::ofstream(bad) << "room room_turret_tut\n\nmap\n#P?\nend\n";
    const std::string manifest = test_support::SourceDir() + "/game/assets/gelshape.manifest";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const std::string ini = folder + "/by_hand.ini";
    const char* byHand[] = {"level_writer", good.c_str(), ini.c_str()};
    EXPECT_EQ(level_writer::RunLevelWriter(3, byHand, manifest, out, err), 0);
    // This also shows that the file was written; the later comparison of two ReadFile results
    // could not, since two missing files would compare equal.
    EXPECT_NE(ReadFile(ini).find("[x wall 0,0]"), std::string::npos);
    const char* build[] = {"level_writer", "--out-dir", folder.c_str(), good.c_str(), bad.c_str()};
    // One bad source makes the result 1, yet the good source beside it is still written.
    EXPECT_EQ(level_writer::RunLevelWriter(5, build, manifest, out, err), 1);
    EXPECT_EQ(ReadFile(folder + "/room_pop_tut.ini"), ReadFile(ini));
    // The runs share err, so equality also shows that the first run reported nothing. It is read
    // before the third run, so that nothing printed there can enter the comparison.
    EXPECT_EQ(Captured(err), bad + ":4: unknown symbol '?' at column 2\n");
    const char* wrong[] = {"level_writer", good.c_str()};
    EXPECT_EQ(level_writer::RunLevelWriter(2, wrong, manifest, out, err), 2);
    std::fclose(out);
    std::fclose(err);
}

TEST(LevelWriter, PreviewShowsTheLevelsWallsOnTheSelectsGrid)
{
    // A 1280 x 720 room on the 35 x 18 grid: a cell is about 36.6 x 40 pixels; a wall's centre
    // decides its cell, walls sharing a cell count once, and bodies and enemies are left out.
    const level_writer::RoomSizes sizes = {{"room_wide", {1280, 720}}};
    Level level;
    std::vector<std::string> errors;
    ASSERT_TRUE(level_writer::LevelSource_Parse("room room_wide\nmap\n#P.............................#\n\nend\n"
                                                "wall 1 px 1248 688\nwall 0 px 0 34\nenemy 1 5 5\nlayer 3\nwall 2 px 640 360\n",
                                                "room_wide.level", sizes, level, errors));
    const level_writer::PreviewCells cells = level_writer::ChapterPreviews_Cells(level);
    // Cells come out row by row, not in source order, and walls of all layers are included. The
    // wall at 0, 34 has its centre at y 34 + 16 = 50, and 50 / 40 gives row 1 although its top
    // edge is in row 0. The wall at 640, 360 has its centre at 656, 376, which gives 656 / 36.57 =
    // 17.9 and 376 / 40 = 9.4: cell 17, 9.
    EXPECT_EQ(cells, (level_writer::PreviewCells{{0, 0}, {27, 0}, {0, 1}, {17, 9}, {34, 17}}));
    // The first number in a key is the preview's place in the list: five cells for 0, one for 1.
    // Only the head is compared as text; reading it back covers the cells themselves.
    const std::string text = level_writer::ChapterPreviews_Text({cells, {{3, 4}}}, {"note"});
    const std::string head = "; note\n[max wall]\nmax wall 0,0=5\nmax wall 1,0=1\n\n[width wall 0,0 active]\n0=0\n1=27\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const auto read = level_writer::ChapterPreviews_Read(text);
    EXPECT_EQ(read.at(0), cells);
    EXPECT_EQ(read.at(1), (level_writer::PreviewCells{{3, 4}}));
}

TEST(LevelWriter, RoomSizesComeFromTheManifest)
{
    level_writer::RoomSizes sizes;
    std::string error;
    // A size counts only under a room, so the object's 9 9 must not replace room_a's. It may
    // follow other lines, as in room_c.
    EXPECT_TRUE(level_writer::RoomSizes_Parse("room room_a  # 0\n  size 1280 720\n  speed 60\nobject obj_b\n  size 9 9\n"
                                              "room room_c\n  speed 60\n  size 1920 1080\n",
                                              "m", sizes, error));
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes["room_a"].height, 720);
    EXPECT_EQ(sizes["room_c"].width, 1920);
    // The size of room_b must not be taken for room_a's, and the message names the line where the
    // room without a size starts.
    EXPECT_FALSE(level_writer::RoomSizes_Parse("room room_a\n  speed 60\nroom room_b\n  size 1 1\n", "m", sizes, error));
    EXPECT_EQ(error, "m:1: room room_a has no size");
}

}  // namespace
