// The rooms' creation code, run room by room on a temporary instance at (0, 0) in a playing room
// of the room's size: the level-controller step, the level file the controller then holds, the
// room type, the music change, the background dots and palettes, the other globals, the
// instances made with their values, and what happens to the background circles and the save
// request. The rows are grouped as game/level_flow/rooms_*.cpp groups the rooms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "room_code_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using room_world::Place;
using room_world::RoomCodeWorld;

// kKept, kAnywhere and kUnset are the same quiet NaN under three names; the field it stands in
// decides what it means. A NaN compares unequal to everything, itself included, so CheckRow has to
// ask std::isnan before it compares, and a direct comparison with one of these names would fail
// whatever the room did.
constexpr double kKept = std::numeric_limits<double>::quiet_NaN();
// Belongs in Made::x. CheckRow looks at x alone and then checks both coordinates against the
// room's bounds, so y is given the same value only for the reader.
constexpr double kAnywhere = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();   // a variable never written
// A fraction that is exact in binary and that no row sets directly. An untouched global reads
// 0.25, one set to 0 reads 0 and one raised by one reads 1.25, so the three cases can be told
// apart with an exact comparison.
constexpr double kStart = 0.25;   // every tracked global before the code runs
// The room types in the rows are whole numbers, so finding 77.5 afterwards means that the code did
// not set one.
constexpr double kStartRoomType = 77.5;
// A value of "the id of the instance made n-th" (n from 0).
constexpr double IdOfMade(int n) { return -1000.0 - n; }

// The level file the controller holds after the code: the room's own (its name + ".ini") with
// the save object asked to save, the room's own without that request, no controller, or a
// controller that holds no file (one the code left alone).
const char* const kOwnFile = "<own>";
// CheckRow recognises this constant and kOwnFile by address and not by their text. A row therefore
// has to use the constants themselves; the same words written out again in a row may have another
// address and would then be taken as the literal text to expect.
const char* const kOwnFileNoSave = "<own, no save>";
// This one and kNoFile are compared as text with what world.File() returns, so their spelling has
// to stay the same as in its answers.
const char* const kNoController = "none";
const char* const kNoFile = "unset";

// The value fixes the start as well as the result. Only a Hidden row starts with visible circles,
// all others start with invisible ones. So Kept means still invisible and still at (-1, -1), Shown
// means made visible on the spot, Hidden means made invisible on the spot, and Moved means
// scattered but still invisible.
enum class Circles { Kept, Shown, Hidden, Moved, ShownMoved };

// One instance that the code is expected to make. Its index in Row::made must be its index in
// world.Made(), and IdOfMade(n) counts by that same index, so inserting an entry shifts the
// references after it.
struct Made {
    int32_t object;
    double x;
    double y;
    // Only the slots listed here are checked. kUnset demands that the variable was never written.
    // A value of -1000 or less is read as a reference built by IdOfMade, so a plain number that
    // low cannot be expected here.
    std::vector<std::pair<int32_t, double>> values = {};
};

// One room entered under one set of conditions, with all that should have changed afterwards. A
// room can have several rows, as room_pop_tut has for the normal and the hard game. Leaving
// something out is an expectation too: a tracked global that is not listed must keep its start
// value, and an empty made list means that no instance may appear.
struct Row {
    // Only a label for failure messages. It does not switch the hard game on; that is done by
    // place.hardMode. CheckRow reads its first character without a null check, so a row without a
    // label has to pass "" and not null.
    const char* variant;   // "hard mode" or "new game plus" for the hard game's rooms, else empty
    // The room name given here also yields the expected file name: with kOwnFile, a row for
    // room_art expects the controller to hold "room_art.ini" in quotes.
    Place place;
    // The entry is not looked up from the room's name, so the two have to be kept in step by hand
    // when a row is added or copied.
    room_world::Entry entry;
    // The whole log as one text, with "; " between the calls in the order they were made, so an
    // extra, missing, reordered or differently called script fails the row. An empty text expects
    // no logged call. The order does differ between rooms: room_egg_large logs destroy before
    // music, rooster music before destroy.
    const char* calls;
    // One of the four constants above, or the quoted file name itself where it is not the room's
    // own, as in the row of room_level_editor_build.
    const char* file;
    double roomType;
    // Pairs of slot and expected value. CheckRow compares only slots that are in kTracked, plus
    // hard_mode. A pair for any other slot would be passed over without a failure, so a new global
    // has to be added to kTracked as well.
    std::vector<std::pair<int32_t, double>> globals;
    std::vector<Made> made;
    Circles circles;
    // Null, the default, expects the text "before" to have survived. Only the rows of
    // room_egg_large and room_color_change expect another state, "active".
    const char* gameState = nullptr;
};

// These globals are set to kStart before the code runs and all compared afterwards, so a row also
// fails when its room writes one that the row does not list. rooster100 appears in no row, which
// means that no room here may change it. room_type, gameState and hard_mode are missing because
// CheckRow gives them other start values and compares them separately.
constexpr int32_t kTracked[] = {global::current_chapter, global::current_level, global::new_age,
                                global::ghost_spawn_swap, global::dmg, global::rooster100,
                                global::x1_bound, global::x2_bound, global::y1_bound, global::y2_bound,
                                global::last_chapter, global::last_level,
                                global::editor_room_width, global::editor_room_height};

// The one Create event handed to the world. Its object appears in the room_circlesblocks row
// alone, where the x1, x2, y1 and y2 expected on the boundary are the same numbers as the four
// bound globals expected of that row: 288, 1632, 160 and 912.
const std::vector<std::pair<int32_t, room_world::Entry>> kCreates = {
    {obj::obj_draw_boundary, ksl_Object_obj_draw_boundary_Create_0}};

// Used in failure messages only. std::to_string writes six decimals, so 640 is shown as
// 640.000000, and a NaN is shown as a word that fits its meaning for a coordinate.
std::string Describe(double value) { return std::isnan(value) ? "anywhere" : std::to_string(value); }

// Builds a world for the row, writes recognisable start values, runs the creation code once and
// then compares the result piece by piece. Nearly all checks are EXPECTs, so a single run reports
// every difference of a row; the exception is the number of instances made, which later checks
// need to be right.
void CheckRow(const Row& row)
{
    // The name printed with each failure, such as "room_totheleft_easier, hard mode" or
    // "room_pop_things (co-op)". Without the additions two rows of the same room could not be told
    // apart in the output.
    SCOPED_TRACE(std::string(row.place.room) + (*row.variant ? std::string(", ") + row.variant : std::string()) +
                 (row.place.hardMode > 0.5 ? " (hard game)" : "") +
                 (row.place.coopMode > 0.5 ? " (co-op)" : ""));
    // A copy, because the row is const. Only circlesVisible is changed in it, and the checks
    // further down go on reading row.place.
    Place place = row.place;
    // Circles that should end up hidden have to start visible, or the check would pass for a room
    // that does nothing to them. For all other rows they start invisible, so that showing them is
    // noticed.
    place.circlesVisible = row.circles == Circles::Hidden;
    RoomCodeWorld world(place, kCreates);
    // Written after the world is built and before the code runs, so that a value left by the
    // world's own set-up cannot be mistaken for the room's work.
    for (int32_t tracked : kTracked) Cell_Set(Global_Cell(tracked), kStart);
    Cell_Set(Global_Cell(global::room_type), kStartRoomType);
    // A text that no row names as its result, so a state that the room left alone can be
    // recognised.
    Cell_Set(Global_Cell(global::gameState), "before");
    world.RunRoomCode(row.entry);
    // Asked before the other checks, so that a script error is reported ahead of the differences
    // it may have caused.
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();

    EXPECT_EQ(world.Calls(), row.calls);

    // The quotes are part of the expected text, since File() returns a file name in quotes but the
    // words none and unset without them.
    const std::string own = "\"" + row.place.room + ".ini\"";
    // Both own-file constants expect the same file name; they differ only in the save request
    // checked below. Any other value is taken as it stands, such as the quoted
    // room_test_group.ini.
    const std::string file = row.file == kOwnFile || row.file == kOwnFileNoSave ? own : row.file;
    EXPECT_EQ(world.File(), file);
    // A leading quote tells a file name from none and unset, and only a controller that holds a
    // file has text to check. front() needs a non-empty string, so a row's file must not be "".
    if (file.front() == '"') {
        EXPECT_TRUE(world.HoldsText()) << "temp_ini holds the file's text";
    }
    // Only kOwnFile expects a request. With every other value the variable must never have been
    // written, so even a 0 would fail. This covers room_level_editor_build too, whose controller
    // holds a file although no save is asked for.
    EXPECT_EQ(room_world::SlotText(world.loadSave, slot::game_saving), row.file == kOwnFile ? "1" : "unset")
        << "the save request";

    // Turns kKept into the start value, as the NaN itself could not be compared. The row of
    // room_detach_ghost therefore expects 77.5, while the row of room_art expects its own 0.
    const double roomType = std::isnan(row.roomType) ? kStartRoomType : row.roomType;
    EXPECT_EQ(Global_Real(global::room_type), roomType) << "room_type (77.5: left as it was)";

    // The loop runs over the tracked slots and not over the row's list. That way a global the row
    // does not mention is compared as well, with 0.25 as its expected value.
    for (int32_t tracked : kTracked) {
        double expected = kStart;
        // If a slot were listed twice, the last pair would win. For room_detach_ghost in the hard
        // game the only pair is current_level with 0.25 + 1, so 1.25 is expected there and 0.25 in
        // the other tracked slots.
        for (const auto& [which, value] : row.globals)
            if (which == tracked) expected = value;
        EXPECT_EQ(Global_Real(tracked), expected) << "global slot " << tracked;
    }
    // This global takes its start from the place and not from kStart, so it is compared apart from
    // the tracked ones. room_pop_tut with hardMode 1 must keep the 1, while room_pop_things in
    // co-op lists hard_mode with 1 because the code itself switches it on.
    double hardMode = row.place.hardMode;
    for (const auto& [which, value] : row.globals)
        if (which == global::hard_mode) hardMode = value;
    EXPECT_EQ(Global_Real(global::hard_mode), hardMode) << "hard_mode";
    // ValueText puts a text in quotes, so the expected word gets them too. A number in gameState
    // would therefore fail, even one that looks like the word.
    EXPECT_EQ(game_test::ValueText(Global_Cell(global::gameState)),
              std::string("\"") + (row.gameState ? row.gameState : "before") + "\"");

    // The level controller is in this list when the code had to make it. The two rows that start
    // without one, room_level_editor_build and room_parallels in co-op, expect it as the first
    // instance.
    const std::vector<CInstance*> made = world.Made();
    // An assert, because the loop below reads row.made with the indices of made, and a longer list
    // would run past its end. A failure leaves CheckRow at once, so the values of the instances
    // and the circles of this row are then not checked.
    ASSERT_EQ(made.size(), row.made.size()) << "instances made";
    for (size_t n = 0; n < made.size(); ++n) {
        const Made& expected = row.made[n];
        SCOPED_TRACE("instance " + std::to_string(n));
        EXPECT_EQ(made[n]->objectIndex, expected.object);
        // For instances at random places both coordinates need only lie in the room, from 0 up to
        // but not including its width and height. The room counts here and not the view: in
        // room_shmupsnake a dot at x 1950 is accepted, although the view is only 1920 wide.
        if (std::isnan(expected.x)) {
            EXPECT_TRUE(made[n]->x >= 0 && made[n]->x < row.place.width) << made[n]->x;
            EXPECT_TRUE(made[n]->y >= 0 && made[n]->y < row.place.height) << made[n]->y;
        } else {
            // An exact comparison works because the rows give whole numbers of a size that float
            // and double both hold without rounding.
            EXPECT_EQ(made[n]->x, expected.x) << "x " << Describe(expected.x);
            EXPECT_EQ(made[n]->y, expected.y) << "y " << Describe(expected.y);
        }
        for (const auto& [which, value] : expected.values) {
            // This has to come before the lines below. A NaN is not <= -1000, so it would be taken
            // for a plain number there and compared as one. The row of room_newage_level6 uses it
            // to demand that follows was not written on its obj_line_end_2.
            if (std::isnan(value)) {
                EXPECT_EQ(room_world::SlotText(made[n], which), "unset") << "slot " << which;
                continue;
            }
            // Puts the real id in place of a reference, since ids are known only once the
            // instances exist. IdOfMade(0) is -1000, so a value of -1001 gives -1000 + 1001 = 1,
            // the second instance made. In room_newage_level3 the second instance has -1000 for
            // followID, which gives index 0: it must follow the first one. The index is not
            // range-checked, so n has to be below the number of instances in the row.
            const double want = value <= IdOfMade(0) ? double(made[size_t(IdOfMade(0) - value)]->id) : value;
            // Both sides are compared as text in the same format, so a variable that holds a text,
            // or was never written, fails as well instead of being read as a number.
            EXPECT_EQ(room_world::SlotText(made[n], which), game_test::ValueText(ScriptValue::MakeReal(want)))
                << "slot " << which;
        }
    }

    // Moving and showing are separate effects: a Moved row expects the circles to be scattered and
    // still invisible, while ShownMoved, as for room_slow_tide, needs both.
    const bool shown = row.circles == Circles::Shown || row.circles == Circles::ShownMoved;
    const bool moved = row.circles == Circles::Moved || row.circles == Circles::ShownMoved;
    EXPECT_EQ(world.circles->visible, shown) << "the background circles' visible";
    // The circles count as being at (-1, -1) before the code runs, and leaving that point on
    // either axis is a move. The rows say only whether they moved, not where to, so no exact place
    // is expected.
    EXPECT_EQ(world.circles->x != -1 || world.circles->y != -1, moved) << "the background circles moved";
}

// All rows share one test. A failed assert inside CheckRow returns from that function only, so the
// remaining rooms are still run, and the trace tells which row a failure belongs to.
TEST(RoomCode, EveryRoomDoesWhatItsRowSays)
{
    // Fields left out of a place take their defaults from Place. As an example, the row of
    // room_pop_things in co-op reads: the code logs one spawn and no music, the controller holds
    // the room's own file and a save is requested, room_type becomes 0, hard_mode ends at 1,
    // current_level rises from 0.25 to 1.25, no instance is made, and the circles are scattered
    // but stay invisible.
    const Row rows[] = {
        // rooms_editor_newage_and_tutorials.cpp: the editor's room and test room, the new-age levels and the tutorials.
        {"", {.room = "room_level_editor"}, ksl_Room_room_level_editor_Create, "", kNoController, kKept,
         {{global::editor_room_width, 1280}, {global::editor_room_height, 720}},
         {{obj::obj_control_paintAllSurfaces, -500, -500}, {obj::obj_player, 640, 360, {{slot::moveSpeed, 20}}}}, Circles::Hidden},
        {"", {.room = "room_level_editor_build", .controller = false},
         ksl_Room_room_level_editor_build_Create, "music(1, 4000, 1, 1)", "\"room_test_group.ini\"", 0,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_level_controller, -500, -500},
          {obj::obj_line_end_2, 640, 360, {{slot::rot_hasten_circ, 1}, {slot::follows, 1}, {slot::quick_circ_rad, 208}}}},
         Circles::Shown},
        {"", {.room = "room_newage_level1"}, ksl_Room_room_newage_level1_Create, "spawn", kOwnFile, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_electriccircle_follows, 1024, 192}, {obj::obj_electriccircle_follows, 1024, 544}}, Circles::Moved},
        {"", {.room = "room_newage_level2"}, ksl_Room_room_newage_level2_Create,
         "spawn; music(29, 100, 4000, 1)", kOwnFile, 8, {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_electriccircle_follows, 1024, 192, {{slot::player_speed, 1}}},
          {obj::obj_electriccircle_follows, 1024, 544, {{slot::player_speed, 1}}}},
         Circles::Moved},
        {"", {.room = "room_newage_level3"}, ksl_Room_room_newage_level3_Create, "spawn", kOwnFile, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_electriccircle_follows, 1024, 192}, {obj::obj_line_end_2, 1024, 192, {{slot::followID, IdOfMade(0)}}},
          {obj::obj_electriccircle_follows, 1024, 544}},
         Circles::Moved},
        {"", {.room = "room_newage_level4"}, ksl_Room_room_newage_level4_Create,
         "spawn; music(29, 100, 4000, 1)", kOwnFile, 8, {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_electriccircle_follows, 640, 360, {{slot::follows, 0}}}}, Circles::Moved},
        {"", {.room = "room_newage_level5"}, ksl_Room_room_newage_level5_Create, "spawn", kOwnFile, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_electriccircle_follows, 640, 360, {{slot::follows, 0}}},
          {obj::obj_line_end_2, 1024, 192, {{slot::followID, IdOfMade(0)}}}},
         Circles::Moved},
        {"", {.room = "room_newage_level6"}, ksl_Room_room_newage_level6_Create, "spawn", kOwnFile, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_line_enemy_end, 640, 360}, {obj::obj_line_end_2, 640, 360, {{slot::rot_hasten_circ, 1}, {slot::follows, kUnset}}}},
         Circles::Moved},
        {"", {.room = "room_newage_level7"}, ksl_Room_room_newage_level7_Create, "spawn", kOwnFile, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}},
         {{obj::obj_line_end_2, 640, 360, {{slot::rot_hasten_circ, 1}, {slot::follows, 1}, {slot::quick_circ_rad, 208}}}},
         Circles::Moved},
        {"", {.room = "room_paint_walls_tut"}, ksl_Room_room_paint_walls_tut_Create,
         "spawn; music(0, 20000, 10000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_ghost_push_tut", .width = 1920, .height = 1080, .speed = 120},
         ksl_Room_room_ghost_push_tut_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_turret_tut"}, ksl_Room_room_turret_tut_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_pop_tut"}, ksl_Room_room_pop_tut_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_pop_tut", .hardMode = 1}, ksl_Room_room_pop_tut_Create,
         "spawn; music(0, 1000, 1000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_kill_enemies"}, ksl_Room_room_kill_enemies_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_tut_halfway"}, ksl_Room_room_tut_halfway_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_detach_ghost"}, ksl_Room_room_detach_ghost_Create, "spawn", kOwnFile, kKept, {}, {},
         Circles::Moved},
        {"", {.room = "room_detach_ghost", .hardMode = 1}, ksl_Room_room_detach_ghost_Create, "spawn", kOwnFile,
         kKept, {{global::current_level, kStart + 1}}, {}, Circles::Moved},
        {"", {.room = "room_pop_things"}, ksl_Room_room_pop_things_Create, "spawn", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_pop_things", .coopMode = 1}, ksl_Room_room_pop_things_Create, "spawn", kOwnFile, 0,
         {{global::hard_mode, 1}, {global::current_level, kStart + 1}}, {}, Circles::Moved},
        {"", {.room = "room_turtles_tut"}, ksl_Room_room_turtles_tut_Create, "spawn; music(1, 10000, 10000, 1)",
         kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_turtles_tut", .hardMode = 1}, ksl_Room_room_turtles_tut_Create, "spawn", kOwnFile, 0,
         {}, {}, Circles::Moved},

        // rooms_tutorial_finale_and_chapter1.cpp: the tutorial's finale, chapter 1 and the way into chapter 2.
        {"", {.room = "room_altogether", .height = 1280}, ksl_Room_room_altogether_Create,
         "spawn; music(1, 10000, 10000, 1)", kOwnFile, 0,
         {{global::ghost_spawn_swap, 1}, {global::current_chapter, 0}, {global::current_level, 9}}, {}, Circles::Moved},
        {"", {.room = "room_altogether", .height = 1280, .coopMode = 1}, ksl_Room_room_altogether_Create, "spawn",
         kOwnFile, 0, {{global::hard_mode, 1}, {global::ghost_spawn_swap, 1}, {global::current_chapter, 0}, {global::current_level, 9}},
         {}, Circles::Moved},
        {"", {.room = "room_art", .height = 1536}, ksl_Room_room_art_Create, "spawn; music(2, 4000, 1, 1)", kOwnFile, 0,
         {{global::current_chapter, 1}, {global::current_level, 0}, {global::dmg, 0}}, {}, Circles::Moved},
        {"", {.room = "room_slow_tide", .width = 1920, .height = 1080}, ksl_Room_room_slow_tide_Create,
         "spawn; music(2, 4000, 1, 1)", kOwnFile, 0, {}, {}, Circles::ShownMoved},
        {"", {.room = "room_fader"}, ksl_Room_room_fader_Create, "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {},
         Circles::Moved},
        {"", {.room = "room_aim_multi"}, ksl_Room_room_aim_multi_Create, "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0,
         {}, {}, Circles::Moved},
        {"", {.room = "room_circlesblocks", .width = 1920, .height = 1080}, ksl_Room_room_circlesblocks_Create,
         "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0,
         {{global::x1_bound, 288}, {global::x2_bound, 1632}, {global::y1_bound, 160}, {global::y2_bound, 912}},
         {{obj::obj_draw_boundary, 0, 0, {{slot::x1, 288}, {slot::x2, 1632}, {slot::y1, 160}, {slot::y2, 912}}}}, Circles::Moved},
        {"", {.room = "room_turret_tower", .height = 1536}, ksl_Room_room_turret_tower_Create,
         "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_parallels"}, ksl_Room_room_parallels_Create, "music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {},
         Circles::Kept},
        {"", {.room = "room_parallels", .controller = false, .coopMode = 1}, ksl_Room_room_parallels_Create,
         "music(2, 3000, 2500, 1)", kOwnFile, 0, {{global::hard_mode, 1}}, {{obj::obj_level_controller, -500, -500}}, Circles::Kept},
        {"", {.room = "room_nothingness"}, ksl_Room_room_nothingness_Create, "spawn; music(2, 3000, 2500, 1)",
         kOwnFile, 0, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_glidearoundtheroom"}, ksl_Room_room_glidearoundtheroom_Create,
         "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_easydecisions", .height = 2272}, ksl_Room_room_easydecisions_Create,
         "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_knowledgeispower", .width = 1600, .height = 900},
         ksl_Room_room_knowledgeispower_Create, "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {{global::ghost_spawn_swap, 1}}, {},
         Circles::Moved},
        {"", {.room = "room_pingding", .width = 1600, .height = 900}, ksl_Room_room_pingding_Create,
         "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_spin_turret_wtf", .width = 1500, .height = 1500},
         ksl_Room_room_spin_turret_wtf_Create, "spawn; music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_turtle2", .height = 1500}, ksl_Room_room_turtle2_Create, "spawn; music(2, 3000, 2500, 1)",
         kOwnFile, 0, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_big", .width = 2000, .height = 2000}, ksl_Room_room_big_Create, "spawn; music(2, 3000, 2500, 1)",
         kOwnFile, 0, {}, {}, Circles::Moved},
        {"", {.room = "room_shmupsnake", .width = 2000, .height = 2000, .viewWidth = 1920, .viewHeight = 1080},
         ksl_Room_room_shmupsnake_Create, "destroy; music(2, 3000, 2500, 1); lines(0.1, 0.4, 0); lines(0.6, 0.9, 0)", kNoController, 3, {},
         {{obj::obj_big_shmupsnake_controller, 0, 0},
          {obj::obj_player, 1000, 1000, {{slot::player2_powerup, 1}}},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere}},
         Circles::Kept},
        {"", {.room = "room_shmupsnake", .width = 2000, .height = 2000, .viewWidth = 1920, .viewHeight = 1080,
                                     .coopMode = 1},
         ksl_Room_room_shmupsnake_Create, "destroy; music(2, 3000, 2500, 1); lines(0.1, 0.4, 0); lines(0.6, 0.9, 0)", kNoController, 3,
         {{global::hard_mode, 1}},
         {{obj::obj_big_shmupsnake_controller, 0, 0},
          {obj::obj_player, 1000, 1000, {{slot::player2_powerup, kUnset}}},
          {obj::obj_gelShape_2, 1000, 1000},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere}},
         Circles::Kept},
        {"", {.room = "room_egg_large", .width = 5120, .height = 2880}, ksl_Room_room_egg_large_Create,
         "destroy; music(3, 2000, 0, 1)", kNoController, 98, {}, {}, Circles::Hidden, "active"},
        {"", {.room = "room_art2", .height = 9000}, ksl_Room_room_art2_Create, "spawn; music(2, 5000, 10000, 1)", kOwnFile,
         8, {}, {}, Circles::Moved},

        // rooms_chapter2.cpp: chapter 2.
        {"", {.room = "room_8layer_easier"}, ksl_Room_room_8layer_easier_Create,
         "spawn; music(6, 5000, 2500, 1)", kOwnFile, 8,
         {{global::current_chapter, 2}, {global::current_level, 0}, {global::ghost_spawn_swap, 1}}, {}, Circles::ShownMoved},
        {"", {.room = "room_thinkingaboutmoneyproblems"},
         ksl_Room_room_thinkingaboutmoneyproblems_Create, "spawn; music(6, 5000, 2500, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"", {.room = "room_trianglegoons"}, ksl_Room_room_trianglegoons_Create,
         "spawn; music(6, 5000, 2500, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"", {.room = "room_thinkingofyou", .width = 1920, .height = 1080}, ksl_Room_room_thinkingofyou_Create,
         "spawn; music(0, 5000, 2500, 0.001)", kOwnFile, kKept, {}, {{obj::obj_ding_control, -500, -500}}, Circles::Moved},
        {"", {.room = "room_longg", .height = 2560}, ksl_Room_room_longg_Create, "spawn; music(0, 5000, 2500, 1)",
         kOwnFile, kKept, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_snakedate", .width = 2560, .height = 1984}, ksl_Room_room_snakedate_Create,
         "spawn; music(6, 1000, 0, 0)", kOwnFile, 1, {}, {}, Circles::Moved},
        {"", {.room = "room_meditation_multi", .width = 1920, .height = 1080},
         ksl_Room_room_meditation_multi_Create, "spawn; music(1, 1000, 1000, 1)", kOwnFile, 3, {}, {}, Circles::Moved},
        {"", {.room = "room_badmemory", .width = 1920, .height = 1080}, ksl_Room_room_badmemory_Create,
         "spawn; music(19, 5000, 15000, 1)", kOwnFile, 6, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_badmemory", .width = 1920, .height = 1080, .hardMode = 1},
         ksl_Room_room_badmemory_Create, "spawn; music(19, 5000, 15000, 1)", kOwnFile, 6,
         {{global::ghost_spawn_swap, 1}, {global::current_level, kStart + 1}}, {}, Circles::Moved},
        {"", {.room = "room_youretrapped", .width = 1664, .height = 1184}, ksl_Room_room_youretrapped_Create,
         "spawn; music(19, 5000, 2500, 1)", kOwnFile, 2, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_middlespirit", .width = 1984, .height = 1984}, ksl_Room_room_middlespirit_Create,
         "spawn; music(20, 30000, 10500, 1)", kOwnFile, 2, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},

        // rooms_chapter_second_series.cpp: the chapter rooms of the second series.
        {"", {.room = "room_triangleprince", .width = 1984, .height = 1984},
         ksl_Room_room_triangleprince_Create, "spawn; music(0, 5000, 5000, 1)", kOwnFile, 2, {}, {}, Circles::ShownMoved},
        {"", {.room = "room_lineplay"}, ksl_Room_room_lineplay_Create, "destroy", kNoController, 8, {},
         {{obj::obj_player, 640, 360}}, Circles::Kept},
        {"", {.room = "room_art3", .height = 5000}, ksl_Room_room_art3_Create, "spawn; music(2, 100, 100, 0)", kOwnFile, 8,
         {}, {{obj::obj_art3_control, 0, 0}}, Circles::Moved},
        {"", {.room = "room_color_change", .width = 640, .height = 360, .speed = 25},
         ksl_Room_room_color_change_Create, "destroy", kNoController, kKept, {}, {{obj::obj_color_changer_control, 320, 180}},
         Circles::Hidden, "active"},
        {"", {.room = "room_softgame_chapter3", .width = 1920, .height = 1080},
         ksl_Room_room_softgame_chapter3_Create, "destroy; palettes; music(2, 10000, 2500, 1)", kNoController, 40,
         {{global::current_chapter, 3}, {global::current_level, 0}},
         // The chapter 3 palette shows the background circles.
         {{obj::obj_softgame_chapter3_select, 0, 0, {{slot::active, 1}, {slot::chapter, 1}}}}, Circles::Shown},
        {"", {.room = "room_prayinghands", .width = 1920, .height = 1080}, ksl_Room_room_prayinghands_Create,
         "spawn; music(1, 4000, 1, 1)", kOwnFile, 5, {{global::current_chapter, 3}, {global::current_level, 0}}, {}, Circles::Moved},
        {"", {.room = "room_foldinghands", .width = 1920, .height = 1080}, ksl_Room_room_foldinghands_Create,
         "spawn; music(2, 5000, 5000, 1)", kOwnFile, 2, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"",
         {.room = "room_beautifulmusic", .width = 2560, .height = 1984, .viewX = 320, .viewY = 452, .viewWidth = 1920, .viewHeight = 1080},
         ksl_Room_room_beautifulmusic_Create, "spawn; music(2, 5000, 5000, 1); lines(0.2, 0.8, 0)", kOwnFile, 6,
         {{global::ghost_spawn_swap, 1}}, {{obj::obj_dots_drawing, kAnywhere, kAnywhere}}, Circles::Moved},
        {"", {.room = "room_6layers", .width = 1792, .height = 1312}, ksl_Room_room_6layers_Create,
         "spawn; music(2, 10000, 1000, 1); lines(0.1, 0.9, 1)", kOwnFile, 3, {}, {{obj::obj_dots_drawing, kAnywhere, kAnywhere}},
         Circles::Moved},
        {"", {.room = "room_gleamofbrillianttwilight", .width = 1920, .height = 1080},
         ksl_Room_room_gleamofbrillianttwilight_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"", {.room = "room_wayoflife", .width = 2560, .height = 1984}, ksl_Room_room_wayoflife_Create,
         "spawn; music(1, 4000, 1, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"", {.room = "room_newrose", .height = 1152}, ksl_Room_room_newrose_Create, "spawn; music(0, 5000, 2500, 1)",
         kOwnFile, 2, {{global::ghost_spawn_swap, 1}}, {}, Circles::Moved},
        {"", {.room = "room_cross_sadness", .width = 1920, .height = 1080, .coopMode = 1},
         ksl_Room_room_cross_sadness_Create, "music(2, 3000, 2500, 1)", kOwnFile, 0, {}, {}, Circles::Kept},
        {"", {.room = "room_ilookedaway", .width = 1920, .height = 1080}, ksl_Room_room_ilookedaway_Create,
         "spawn; music(0, 5000, 2500, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"", {.room = "room_big_what", .width = 1984, .height = 1984}, ksl_Room_room_big_what_Create,
         "spawn; music(0, 10000, 1000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"", {.room = "rooster", .width = 2560, .height = 2560}, ksl_Room_rooster_Create, "music(4, 0, 0, 1); destroy",
         kNoController, 95, {}, {{obj::obj_rooster_death_control, 0, 0}, {obj::obj_ghostbody_powerup, 1280, 1088}}, Circles::Hidden},
        {"", {.room = "rooster", .width = 2560, .height = 2560, .coopMode = 1}, ksl_Room_rooster_Create,
         "music(4, 0, 0, 1); destroy", kNoController, 95, {{global::hard_mode, 1}},
         {{obj::obj_rooster_death_control, 0, 0}, {obj::obj_gelShape_2, 1280, 1088}}, Circles::Hidden},
        {"", {.room = "room_ending", .width = 2560, .height = 5760, .viewWidth = 1920, .viewHeight = 1080},
         ksl_Room_room_ending_Create, "destroy; palettes; lines(0.1, 0.4, 0); lines(0.6, 0.9, 0)", kNoController, 30, {},
         {{obj::obj_ending1, 0, 0},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere, {{slot::alpha, 0.15}}},
          {obj::obj_dots_drawing, kAnywhere, kAnywhere, {{slot::alpha, 0.15}}}},
         Circles::ShownMoved},   // scattered by the code, shown by the ending's palette
        {"", {.room = "room_vibrating_square", .width = 1920, .height = 1080},
         ksl_Room_room_vibrating_square_Create, "destroy; palettes", kNoController, 8, {}, {}, Circles::Kept},

        // rooms_special_scenes.cpp: the special scenes (the brain rooms have tests of their own).
        {"", {.room = "room_newage", .width = 1920, .height = 1080}, ksl_Room_room_newage_Create, "", kNoFile, kKept, {},
         {{obj::obj_spooky_control, 0, 0}}, Circles::Kept},
        {"", {.room = "opera_scene1", .width = 960, .height = 540}, ksl_Room_opera_scene1_Create,
         "destroy; music(6, 1, 1, 0)", kNoController, 8, {}, {}, Circles::Kept},
        {"", {.room = "room_thunder"}, ksl_Room_room_thunder_Create, "destroy; palettes", kNoController, 8, {},
         {{obj::obj_room_thunder, 0, 0}}, Circles::Kept},
        {"", {.room = "room_hardgame_ending"}, ksl_Room_room_hardgame_ending_Create,
         "destroy; music(20, 1, 1, 0)", kNoController, 8, {}, {}, Circles::Kept},
        {"", {.room = "room_hardgame_touch"}, ksl_Room_room_hardgame_touch_Create,
         "destroy; music(20, 1, 1, 0)", kNoController, 8, {}, {}, Circles::Kept},
        {"", {.room = "room_menu_credits", .width = 1920, .height = 1080}, ksl_Room_room_menu_credits_Create,
         "palettes", kNoFile, 8, {}, {}, Circles::Kept},
        {"", {.room = "room_trapped1", .coopMode = 1}, ksl_Room_room_trapped1_Create, "", kOwnFileNoSave, 8,
         {{global::current_chapter, 0}, {global::current_level, 0}, {global::new_age, 1}}, {}, Circles::Moved},

        // rooms_hard_game.cpp: the hard game.
        {"", {.room = "room_hardmode"}, ksl_Room_room_hardmode_Create, "music(0, 10000, 1000, 1)", kOwnFileNoSave, 0,
         {{global::last_chapter, 4}, {global::last_level, 0}, {global::current_chapter, 4}, {global::current_level, 0}}, {},
         Circles::Kept},
        {"", {.room = "room_hardmode", .coopMode = 1}, ksl_Room_room_hardmode_Create, "music(0, 10000, 1000, 1)",
         kOwnFileNoSave, 0,
         {{global::hard_mode, 1}, {global::last_chapter, 4}, {global::last_level, 0}, {global::current_chapter, 4},
          {global::current_level, 0}},
         {}, Circles::Kept},
        {"", {.room = "room_hardmode_ngp"}, ksl_Room_room_hardmode_ngp_Create,
         "spawn; music(0, 10000, 1000, 1)", kOwnFile, 8, {{global::current_chapter, 5}, {global::current_level, 0}}, {}, Circles::Moved},
        {"", {.room = "room_incomplete_game_hardmode", .width = 1920, .height = 1080},
         ksl_Room_room_incomplete_game_hardmode_Create, "music(0, 500, 0, 1); destroy", kNoController, kKept, {}, {}, Circles::Kept},
        {"", {.room = "room_incomplete_game_hardmodeplus", .width = 1920, .height = 1080},
         ksl_Room_room_incomplete_game_hardmodeplus_Create, "music(0, 500, 0, 1); destroy", kNoController, kKept, {}, {}, Circles::Kept},
        {"hard mode", {.room = "room_totheleft_easier", .width = 1920, .height = 1080}, ksl_Room_room_totheleft_easier_Create, "spawn; music(0, 10000, 1000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_niceslowline", .width = 1920, .height = 1080}, ksl_Room_room_niceslowline_Create, "spawn; lines(0.2, 0.8, 0); music(0, 10000, 1000, 1)", kOwnFile, 3, {}, {{obj::obj_dots_drawing, kAnywhere, kAnywhere}}, Circles::Moved},
        {"hard mode", {.room = "room_turnthecrystal_easy", .width = 1920, .height = 1080}, ksl_Room_room_turnthecrystal_easy_Create, "spawn; music(2, 10000, 1000, 1)", kOwnFile, 5, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_four_humors", .width = 1920, .height = 1080}, ksl_Room_room_four_humors_Create, "spawn; music(2, 10000, 1000, 1)", kOwnFile, kKept, {}, {}, Circles::ShownMoved},
        {"hard mode", {.room = "room_slowrot_circs", .width = 1920, .height = 1080}, ksl_Room_room_slowrot_circs_Create, "spawn; music(9, 10000, 1, 0)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_four_horsemen", .width = 1920, .height = 1080}, ksl_Room_room_four_horsemen_Create, "spawn; music(1, 10000, 5000, 1)", kOwnFile, 1, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_insidetwocircles", .width = 1920, .height = 1080}, ksl_Room_room_insidetwocircles_Create, "spawn; music(1, 10000, 5000, 1)", kOwnFile, 6, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_essentialpedagogy", .width = 1920, .height = 1080}, ksl_Room_room_essentialpedagogy_Create, "spawn; music(1, 10000, 5000, 1)", kOwnFile, 5, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_evil_line", .width = 1920, .height = 1080}, ksl_Room_room_evil_line_Create, "spawn; music(1, 4000, 4000, 1)", kOwnFile, 6, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_lethal_circle", .width = 1920, .height = 1080}, ksl_Room_room_lethal_circle_Create, "spawn; music(0, 4000, 4000, 1); lines(0.2, 0.8, 0)", kOwnFile, 3, {}, {{obj::obj_dots_drawing, kAnywhere, kAnywhere}}, Circles::ShownMoved},
        {"hard mode", {.room = "room_spitter_split_tut", .width = 1920, .height = 1080}, ksl_Room_room_spitter_split_tut_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_soughtafter", .width = 1920, .height = 1080}, ksl_Room_room_soughtafter_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 9, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_fat_ball", .width = 1920, .height = 1080}, ksl_Room_room_fat_ball_Create, "spawn; music(0, 4000, 4000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_evil_lines_3against5", .width = 1920, .height = 1080}, ksl_Room_room_evil_lines_3against5_Create, "spawn; music(15, 4000, 4000, 1)", kOwnFile, 5, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_pizza", .width = 1920, .height = 1080}, ksl_Room_room_pizza_Create, "spawn; music(2, 10000, 5000, 1)", kOwnFile, 4, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_snakemate", .width = 1920, .height = 1080}, ksl_Room_room_snakemate_Create, "spawn; music(1, 4000, 4000, 1)", kOwnFile, 6, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_checkboxes", .width = 1920, .height = 1080}, ksl_Room_room_checkboxes_Create, "spawn; music(2, 10000, 5000, 0.4)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_machine_water", .width = 1920, .height = 1080}, ksl_Room_room_machine_water_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 0, {}, {}, Circles::ShownMoved},
        {"hard mode", {.room = "room_quotingourselves", .width = 1920, .height = 1080}, ksl_Room_room_quotingourselves_Create, "spawn; music(1, 10000, 5000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_stareatthecircle", .width = 1920, .height = 1080}, ksl_Room_room_stareatthecircle_Create, "spawn; music(0, 4000, 4000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_threecircles", .width = 1920, .height = 1080}, ksl_Room_room_threecircles_Create, "spawn; music(2, 4000, 3000, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_teodricshermits", .width = 1920, .height = 1080}, ksl_Room_room_teodricshermits_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_goodlovin", .width = 1920, .height = 1080}, ksl_Room_room_goodlovin_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"hard mode", {.room = "room_electricfence", .width = 1920, .height = 1080}, ksl_Room_room_electricfence_Create, "spawn; music(0, 4000, 4000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_totheleft_easier_ngp", .width = 1920, .height = 1080}, ksl_Room_room_totheleft_easier_ngp_Create, "spawn; music(0, 10000, 1000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_niceslowline_ngp", .width = 1920, .height = 1080}, ksl_Room_room_niceslowline_ngp_Create, "spawn; music(0, 10000, 1000, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_turnthecrystal_ngp", .width = 1920, .height = 1080}, ksl_Room_room_turnthecrystal_ngp_Create, "spawn; music(2, 10000, 1000, 1)", kOwnFile, 5, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_four_humors_ngp", .width = 1920, .height = 1080}, ksl_Room_room_four_humors_ngp_Create, "spawn; music(2, 10000, 1000, 1)", kOwnFile, kKept, {}, {}, Circles::ShownMoved},
        {"new game plus", {.room = "room_slowrot_circs_ngp", .width = 1920, .height = 1080}, ksl_Room_room_slowrot_circs_ngp_Create, "spawn; music(9, 10000, 1, 0)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_four_horsemen_ngp", .width = 1920, .height = 1080}, ksl_Room_room_four_horsemen_ngp_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 1, {}, {}, Circles::ShownMoved},
        {"new game plus", {.room = "room_insidetwocircles_ngp", .width = 1920, .height = 1080}, ksl_Room_room_insidetwocircles_ngp_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 6, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_essentialpedagogy_ngp", .width = 1920, .height = 1080}, ksl_Room_room_essentialpedagogy_ngp_Create, "spawn", kOwnFile, 5, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_evil_line_ngp", .width = 1920, .height = 1080}, ksl_Room_room_evil_line_ngp_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_lethal_circle_ngp", .width = 1920, .height = 1080}, ksl_Room_room_lethal_circle_ngp_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 3, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_spitter_split_tut_ngp", .width = 1920, .height = 1080}, ksl_Room_room_spitter_split_tut_ngp_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 1, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_soughtafter_ngp", .width = 1920, .height = 1080}, ksl_Room_room_soughtafter_ngp_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 9, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_fat_ball_ngp", .width = 1920, .height = 1080}, ksl_Room_room_fat_ball_ngp_Create, "spawn; music(1, 4000, 1, 1)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_evil_lines_3against5_ngp", .width = 1920, .height = 1080}, ksl_Room_room_evil_lines_3against5_ngp_Create, "spawn; music(15, 4000, 4000, 1)", kOwnFile, 5, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_pizza_ngp", .width = 1920, .height = 1080}, ksl_Room_room_pizza_ngp_Create, "spawn; music(8, 4000, 4000, 0)", kOwnFile, 0, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_snakemate_ngp", .width = 1920, .height = 1080}, ksl_Room_room_snakemate_ngp_Create, "spawn; music(1, 5000, 5000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_checkboxes_ngp", .width = 1920, .height = 1080}, ksl_Room_room_checkboxes_ngp_Create, "spawn; music(2, 10000, 5000, 0.4)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_machine_water_ngp", .width = 1920, .height = 1080}, ksl_Room_room_machine_water_ngp_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 5, {}, {}, Circles::ShownMoved},
        {"new game plus", {.room = "room_quotingourselves_ngp", .width = 1920, .height = 1080}, ksl_Room_room_quotingourselves_ngp_Create, "spawn; music(1, 10000, 5000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_stareatthecircle_ngp", .width = 1920, .height = 1080}, ksl_Room_room_stareatthecircle_ngp_Create, "spawn; music(1, 4000, 4000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_threecircles_ngp", .width = 1920, .height = 1080}, ksl_Room_room_threecircles_ngp_Create, "spawn; music(2, 4000, 3000, 1)", kOwnFile, 8, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_teodricshermits_ngp", .width = 1920, .height = 1080}, ksl_Room_room_teodricshermits_ngp_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, 2, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_goodlovin_ngp", .width = 1920, .height = 1080}, ksl_Room_room_goodlovin_ngp_Create, "spawn; music(0, 10000, 5000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
        {"new game plus", {.room = "room_electricfence_ngp", .width = 1920, .height = 1080}, ksl_Room_room_electricfence_ngp_Create, "spawn; music(0, 4000, 4000, 1)", kOwnFile, kKept, {}, {}, Circles::Moved},
    };
    // CheckRow builds a new world and writes the start values again for each row, so no row is
    // meant to build on the one before it, and the grouping above serves the reader only.
    for (const Row& row : rows) CheckRow(row);
}

}  // namespace
