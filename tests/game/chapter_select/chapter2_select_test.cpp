// The chapter 2 level select: its lattice, trail and rooms, the completion point, the paced marker,
// the level's start, the passage back into it from a level, and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kPendingColour = 57 + 31 * 256 + 59 * 65536;
// Two made-up colours that are written into the palette before drawing, so that a pixel shows
// which palette entry was used.
constexpr double kWall = 10 + 200 * 256 + 30 * 65536;
constexpr double kBullet = 250 + 20 * 256 + 120 * 65536;
// The height of one lattice row: 40 * sin(116.56 degrees) is about 35.78. The angle is turned into
// radians for std::sin.
const double kRowStep = 40 * std::sin(116.56 * M_PI / 180);

CInstance* MakeSelect(CInstance* creator, double levelsComplete)
{
    SetGlobal(global::softgame_chapter2_levels_complete, levelsComplete);
    return Make(creator, chapter_asset::obj_softgame_chapter2_select);
}

void LatticeAndProgress(GameChild& game, CInstance* title)
{
    // The trail's lattice points and the markers on them.
    const double a[] = {10, 9, 10, 8, 7, 5, 4, 2, 1, 3, 1, 2, 4, 5, 4, 8, 10, 9, 7, 8, 9, 8, 9, 10,
                        4, 3, 5, 6, 5, 3, 4, 6, 5, 3, 1, 0, 2, 1, -1, -1, 1, 0, -2, -4, -5, -7, -8, -10};
    const double b[] = {8, 7, 6, 6, 5, 5, 4, 6, 5, 5, 7, 8, 6, 7, 8, 8, 10, 11, 11, 10, 11, 12, 13, 12,
                        12, 11, 9, 10, 11, 11, 10, 10, 9, 9, 11, 10, 10, 11, 11, 11, 9, 8, 8, 10, 9, 9, 8, 10};
    // The trail point under each marker; marker 10 stands on 47, the last of the 48 points. A
    // point lies at x = 960 - 17.9 * a and y = 756 - kRowStep * b, so point 0 with a = 10 and b =
    // 8 is at 781 and about 469.8, and a negative a lies right of the centre.
    const int markerPoints[] = {0, 2, 4, 6, 11, 13, 18, 23, 34, 43, 47};
    // Set before the select is made, because it is the making that raises a negative level to 0;
    // the later run with 5 shows that other values stay.
    SetGlobal(global::current_level, -3);
    CInstance* select = MakeSelect(title, 0);
    if (!select) return game.Check(false, "a select is made");
    game.CheckEqual(Global_Real(global::current_level), 0.0, "a negative current_level becomes 0");
    game.CheckEqual(Var(select, slot::xx), 960.0, "the lattice origin's x");
    game.CheckEqual(Var(select, slot::qm), 756.0, "the lattice origin's y");
    game.CheckEqual(Var(select, slot::base_lenn), 35.8, "base_lenn after the create event");
    game.CheckEqual(Var(select, slot::max_pos), 48.0, "48 trail points");
    for (int point = 0; point < 48; ++point) {
        const std::string what = "trail point " + std::to_string(point);
        // Trail points get a tolerance because they are compared with a separately computed sine,
        // while the markers below must equal their points exactly.
        game.CheckNear(ElementOf(select, slot::posx, point), 960 - 17.9 * a[point], 1e-4, what + " x");
        game.CheckNear(ElementOf(select, slot::posy, point), 756 - kRowStep * b[point], 1e-4, what + " y");
    }
    for (int marker = 0; marker < 11; ++marker) {
        const std::string what = "marker " + std::to_string(marker);
        game.CheckEqual(ElementOf(select, slot::markerx, marker), ElementOf(select, slot::posx, markerPoints[marker]), what + " x");
        game.CheckEqual(ElementOf(select, slot::markery, marker), ElementOf(select, slot::posy, markerPoints[marker]), what + " y");
        game.CheckEqual(ElementOf(select, slot::level, marker), 39.0 + marker, what + " room");
    }
    game.CheckEqual(Var(select, slot::completion_trail), 0.0, "completion_trail with none complete");
    CallNamed(select, "instance_destroy");

    SetGlobal(global::current_level, 5);
    select = MakeSelect(title, 10);
    game.CheckEqual(Global_Real(global::current_level), 5.0, "current_level 5 is left alone");
    game.CheckEqual(Var(select, slot::completion_trail), 46.0, "completion_trail with 10 complete");
    CallNamed(select, "instance_destroy");
    select = MakeSelect(title, 11);
    // With all 11 complete the variable holds no number, so its kind is tested instead of its
    // value. The drawing has to cope with this state, which Drawing sets up by hand.
    game.Check(Self_Cell(select, slot::completion_trail).Kind() == ValueKind::Undefined, "completion_trail with all 11 complete is undefined");
    CallNamed(select, "instance_destroy");

    // The selection: the chapter 1 rules with eleven markers.
    select = MakeSelect(title, 3);
    SetVar(select, slot::active, 1);
    Press(select, kVkRight);
    // A fourth move would be due on frame 44, within the 50 frames, so the marker stops on 3, the
    // first level not yet completed.
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 50), std::string("11 22 33 "), "right held with 3 complete");
    Release(select, kVkRight);
    game.CheckNear(CallNamed(select, "audio_sound_get_pitch", Self_Cell(select, slot::audio)).Real(), 2.0 * 4 / 11, 1e-6, "the blip on marker 3");
    // A total of 11 would allow a marker 11, which does not exist. Starting from 9, one move
    // reaches 10, and nothing follows on frame 22 although right is still held.
    SetVar(select, slot::levels_completed, 11);
    SetVar(select, slot::current_marker_pos, 9);
    SetVar(select, slot::counter, 0);
    Press(select, kVkRight);
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 30), std::string("11 "), "right stops on marker 10");
    Release(select, kVkRight);
    // The pitch is 2 * (marker + 1) / 11, so it reaches exactly 2 on the last marker.
    game.CheckNear(CallNamed(select, "audio_sound_get_pitch", Self_Cell(select, slot::audio)).Real(), 2.0, 1e-6, "the blip on marker 10");
    // A marker of -1 written from outside is raised to 0.
    SetVar(select, slot::current_marker_pos, -1);
    game.RunFrames(1);
    game.CheckEqual(Var(select, slot::current_marker_pos), 0.0, "-1 raised to 0");
    // Confirm on marker 4: room 43 90 frames later, chapter 2, without new game plus.
    SetVar(select, slot::current_marker_pos, 4);
    Press(select, kVkEnter);
    game.RunFrames(1);
    Release(select, kVkEnter);
    game.CheckEqual(game.CountOf(obj::obj_radial_blur_completion), 1, "the completion blur");
    // Marker 4 plays room 39 + 4 = 43; the values after the name are chapter 2, level 4 and hard
    // mode off.
    CheckLevelStartsAt90(game, 43, "room_longg", 2, 4, 0);
}

TEST(ChapterTwoSelect, ItsLatticeProgressAndSelection)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        LatticeAndProgress(game, title);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The passage into level select brings chapters 1 to 3 back to their selects.
TEST(ChapterTwoSelect, ThePassageIntoLevelSelectOpensTheChapterPlayedLast)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        Unlock(1, 1, 1);
        // The first four columns are written into the globals, the last three are expected.
        // currentPos is the chapter minus 1. In the chapter 2 rows, level 4 gives marker 3 with 4
        // complete and marker 4 with 5 complete, and -1 gives 0. A marker of -1 in the table means
        // that it is not compared.
        const struct {
            double chapter, level, complete, ngpActive;
            double currentPos, marker, ngp;
        } rows[] = {{1, 7, 0, 0, 0, 7, 0}, {2, 4, 4, 0, 1, 3, 0}, {2, 4, 5, 1, 1, 4, 1},
                    {2, -1, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 1, 0, 0},  {3, 6, 0, 1, 2, -1, 1}};
        for (const auto& row : rows) {
            const std::string what = "chapter " + std::to_string(int(row.chapter)) + ", level " + std::to_string(int(row.level)) +
                                      ", " + std::to_string(int(row.complete)) + " complete: ";
            // All five globals must be in place before obj_goto_levelselect is made below, since
            // that object acts on them within the next frames.
            SetGlobal(global::goto_levelselect, 1);
            SetGlobal(global::last_chapter, row.chapter);
            SetGlobal(global::last_level, row.level);
            SetGlobal(global::softgame_chapter2_levels_complete, row.complete);
            SetGlobal(global::ngp_active, row.ngpActive);
            // From the second row on, a hub may be left from the row before. Its flag and the
            // selects' input are cleared so that a stale value cannot satisfy the checks.
            if (CInstance* hub = game.Find(obj::obj_softmode_chapter_controller)) {
                SetVar(hub, slot::ngp, 0);
                for (int index = 0; index < 3; ++index) SetVar(SelectOf(hub, index), slot::active, 0);
            }
            Make(title, obj::obj_goto_levelselect);
            game.RunFrames(4);
            // Looked up after the frames have run, because on the first pass the hub is opened
            // only by the passage itself.
            CInstance* hub = game.Find(obj::obj_softmode_chapter_controller);
            if (!hub) return game.Check(false, what + "the hub is open");
            CInstance* select = SelectOf(hub, int(row.currentPos));
            game.CheckEqual(Var(hub, slot::current_pos), row.currentPos, what + "current_pos");
            game.CheckEqual(Var(hub, slot::active), 0.0, what + "the hub without the input");
            game.CheckEqual(Var(hub, slot::ngp), row.ngp, what + "ngp");
            game.CheckEqual(Var(select, slot::active), 1.0, what + "the select has the input");
            game.CheckEqual(Var(select, slot::chapter), 1.0, what + "the select is shown");
            if (row.marker >= 0) game.CheckEqual(Var(select, slot::current_marker_pos), row.marker, what + "the marker");
        }
        // The row for chapter 3 carried level 6, so a 6 here would mean that the level had been
        // passed on to a select that should not receive it.
        game.CheckEqual(Var(SelectOf(game.Find(obj::obj_softmode_chapter_controller), 2), slot::current_marker_pos), 0.0,
                        "no marker is written into chapter 3's select");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

void Drawing(GameChild& game, CInstance* select, CInstance* hub)
{
    // The palette is set before anything is drawn: the lattice and the trail's done part take
    // their colours from these globals, while the pending colour is compared with a constant.
    SetGlobal(global::first_colour + palette::wallColor, kWall);
    SetGlobal(global::first_colour + palette::bulletColor, kBullet);
    menu_test::Picture picture(select);
    const auto draw = [&] { ksl_Object_obj_softgame_chapter2_select_Draw_0(select, select); };
    SetVar(select, slot::alpha, 1);
    // Rounded to whole pixels: the first row's edge is at about 720 and the 14th row's at about
    // 255.
    const int bottomTop = int(std::lround(756 - kRowStep));
    const int top = int(std::lround(756 - 14 * kRowStep));
    // Neither flag: the markers alone.
    SetVar(select, slot::active, 0);
    SetVar(select, slot::chapter, 0);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(960, bottomTop), 0.0, "no lattice while neither flag is set");
    // Segment 3 runs along row 6 from x = 781 to 816.8, so 799 is its middle. The same pixel is
    // read again below as the trail advances.
    game.CheckEqual(picture.Pixel(799, int(std::lround(756 - 6 * kRowStep))), 0.0, "no trail while neither flag is set");
    game.CheckEqual(picture.Pixel(int(ElementOf(select, slot::markerx, 10)), int(ElementOf(select, slot::markery, 10))), 16777215.0,
                    "the last marker");
    // The hub shows the chapter: the lattice from its lowest triangle to its 14th row, the trail.
    SetVar(select, slot::chapter, 1);
    SetVar(select, slot::completion_trail, 2);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(960, bottomTop), kWall, "the lowest triangle's top edge");
    game.CheckEqual(picture.Pixel(960, top), kWall, "the top row's edge");
    game.CheckEqual(picture.Pixel(960, top - 3), 0.0, "nothing above the 14th row");
    const int segmentY = int(std::lround(756 - 6 * kRowStep));
    // A segment counts as done once completion_trail reaches its number: 2 leaves segment 3
    // pending, 3 completes it.
    game.CheckEqual(picture.Pixel(799, segmentY), kPendingColour, "segment 3 pending with the trail at 2");
    SetVar(select, slot::completion_trail, 3);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(799, segmentY), kBullet, "segment 3 done with the trail at 3");
    Cell_Set(Self_Cell(select, slot::completion_trail), ScriptValue::MakeUndefined());
    picture.Draw(draw);
    // The last segment joins a = -8, b = 8 to a = -10, b = 10. Its middle is a = -9, b = 9, which
    // is pixel 1121,434.
    game.CheckEqual(picture.Pixel(int(960 + 17.9 * 9), int(std::lround(756 - 9 * kRowStep))), kBullet,
                    "the last segment done with the whole chapter complete");
    // The arrows' boxes mirror each other about the centre at 960, each 240 to 340 pixels away.
    // The caption's box reaches 200 pixels to either side, so it takes in neither arrow.
    game.Check(picture.Count(chapter_test::CaptionInk(1200, 775, 1300), kBullet) > 10, "the right arrow");
    game.Check(picture.Count(chapter_test::CaptionInk(620, 775, 720), kBullet) > 10, "the left arrow");
    game.Check(picture.Count(chapter_test::CaptionInk(760, 775, 1160), kBullet) > 20, "the caption");
    // Active: title at 630, number at 720, the best time at 810 only when there is one.
    SetVar(select, slot::active, 1);
    SetVar(select, slot::current_marker_pos, 5);
    SetVar(hub, slot::ngp, 0);
    // Only the normal row has a time for chapter 2, level 5. The text must therefore vanish when
    // ngp is switched on, as the other row holds 0.
    Cell_SetElement(Global_Cell(global::best_time), Element2(2, 5), 31.0);
    Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(2, 5), 0.0);
    picture.Draw(draw);
    game.Check(picture.Count({600, 600, 1320, 660}, kBullet) > 20, "the title at 630");
    game.Check(picture.Count({860, 690, 1060, 750}, kBullet) > 20, "the number at 720");
    game.Check(picture.Count({700, 795, 1220, 825}, kBullet) > 10, "the best time at 810");
    SetVar(hub, slot::ngp, 1);
    picture.Draw(draw);
    game.CheckEqual(picture.Count({700, 795, 1220, 825}, kBullet), 0, "no best time in new game plus without one");
}

TEST(ChapterTwoSelect, ItDrawsItsLatticeTrailMarkersAndTexts)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        // Language and last chapter are set before the hub and its selects are made; index 1 is
        // chapter 2's select.
        Cell_Set(Global_Cell(global::language), "english");
        SetGlobal(global::last_chapter, 0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        CInstance* select = hub ? SelectOf(hub, 1) : nullptr;
        if (!select) return game.Check(false, "the hub and its chapter 2 select");
        Drawing(game, select, hub);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
