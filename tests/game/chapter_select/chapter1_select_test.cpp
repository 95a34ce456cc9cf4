// The chapter 1 level select: its trail, markers and rooms, the completion point, the preview of a
// level read from the INI text (the shipped file, hand-made texts and bad ones), the paced marker
// over the reached levels, the preview's fades, the blip, the level's start and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"
#include "game/level_flow/level_road_kit.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Text;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// Colours are packed as red + green * 256 + blue * 65536, the form that picture.Pixel returns, so
// they can be compared directly. This one is 57 + 7936 + 3866624 = 3874617. Grid lines and lit
// preview cells share it; the other two tell the done part of the trail from the pending part.
constexpr double kGridColour = 57 + 31 * 256 + 59 * 65536;
constexpr double kDoneColour = 255 + 234 * 256 + 98 * 65536;
constexpr double kPendingColour = 186 + 1 * 256 + 162 * 65536;

// The global goes first because the new select takes its progress from it while it is being made:
// levels_completed and completion_trail are checked right after this returns, with no frame run in
// between. The result can be null, so callers test it before use.
CInstance* MakeSelect(CInstance* creator, double levelsComplete)
{
    SetGlobal(global::softgame_chapter1_levels_complete, levelsComplete);
    return Make(creator, chapter_asset::obj_softgame_chapter1_select);
}

// The instance variable holds a list handle, not the list itself, so the size is asked through the
// runtime's own function, and its real result is turned into a size_t for comparing with counts.
size_t ListSize(CInstance* self, int32_t list) { return size_t(CallNamed(self, "ds_list_size", Self_Cell(self, list)).Real()); }
double ListAt(CInstance* self, int32_t list, int index) { return CallNamed(self, "ds_list_find_value", Self_Cell(self, list), index).Real(); }

std::string Preview(CInstance* select) { return Chapter1Preview(select); }

// Calls the preview script directly with the marker already on the wanted level, so a preview can
// be read without running frames or waiting for the alarm that loads it in play. Marker and script
// call belong together, as the script is given no arguments and takes the level from the instance.
void LoadPreview(CInstance* select, double level)
{
    SetVar(select, slot::current_marker_pos, level);
    ScriptValue result = ScriptValue::MakeUndefined();
    ksl_Script_chapter1_grid_active_controller(select, select, result, 0, nullptr);
}

void TrailMarkersAndRooms(GameChild& game, CInstance* title)
{
    // The expected trail is the trail point of the level reached: 7 complete gives 13, and 13
    // complete gives 37. From 14 on it stays at 40, the last point, so totals of 15 and 16 must
    // not run past the end of the trail.
    const struct {
        double complete, trail;
    } rows[] = {{0, 0}, {1, 1}, {7, 13}, {13, 37}, {14, 40}, {15, 40}, {16, 40}};
    for (const auto& row : rows) {
        // A new select for each row, since the trail is worked out when the instance is made; it
        // is destroyed at the end of the pass so that the rows don't pile up instances.
        CInstance* select = MakeSelect(title, row.complete);
        if (!select) return game.Check(false, "a select is made");
        const std::string what = std::to_string(int(row.complete)) + " complete: ";
        game.CheckEqual(Var(select, slot::completion_trail), row.trail, what + "completion_trail");
        game.CheckEqual(Var(select, slot::levels_completed), row.complete, what + "levels_completed");
        CallNamed(select, "instance_destroy");
    }
    CInstance* select = MakeSelect(title, 0);
    // Each marker stands on its trail point and plays room 21 + k.
    const double levelTrail[] = {0, 1, 2, 3, 4, 5, 6, 13, 17, 19, 22, 23, 25, 37, 40};
    for (int marker = 0; marker < 15; ++marker) {
        const std::string what = "marker " + std::to_string(marker) + ": ";
        // Markers are compared with the trail's own coordinates through levelTrail, for example
        // marker 7 with point 13 and marker 14 with point 40. Rooms are consecutive, so marker 14
        // plays room 35.
        game.CheckEqual(ElementOf(select, slot::markerx, marker), ElementOf(select, slot::posx, levelTrail[marker]), what + "x on its point");
        game.CheckEqual(ElementOf(select, slot::markery, marker), ElementOf(select, slot::posy, levelTrail[marker]), what + "y on its point");
        game.CheckEqual(ElementOf(select, slot::level, marker), 21.0 + marker, what + "room");
    }
    // The loop above would still pass if trail and markers were shifted together, so a few
    // absolute positions pin them to the screen. Columns and rows lie at 144 + 48 * n: column 17
    // is 960, row 5 is 384 and column 29 is 1536.
    game.CheckEqual(ElementOf(select, slot::markerx, 7), 960.0, "marker 7's x");
    game.CheckEqual(ElementOf(select, slot::markery, 7), 384.0, "marker 7's y");
    game.CheckEqual(ElementOf(select, slot::markerx, 14), 1536.0, "marker 14's x");
    // The trail runs in horizontal and vertical segments only.
    for (int point = 1; point < 41; ++point) {
        // Exactly one of the two must hold. If both were true the point would repeat the one
        // before it, and if both were false the segment would be diagonal; the inequality of the
        // two flags rejects both cases.
        const bool sameColumn = ElementOf(select, slot::posx, point) == ElementOf(select, slot::posx, point - 1);
        const bool sameRow = ElementOf(select, slot::posy, point) == ElementOf(select, slot::posy, point - 1);
        game.Check(sameColumn != sameRow, "segment " + std::to_string(point) + " is straight and not empty");
    }
    // The grid has 35 column lines and 18 row lines: 144 + 34 * 48 = 1776 and 144 + 17 * 48 = 960.
    game.CheckEqual(ElementOf(select, slot::grid_x, 34), 1776.0, "the last column line");
    game.CheckEqual(ElementOf(select, slot::grid_y, 17), 960.0, "the last row line");
    CallNamed(select, "instance_destroy");
}

void Previews(GameChild& game, CInstance* title)
{
    // The set-up object holds the INI text in chap1_temp_ini. The shipped previews are checked
    // first, because the later steps overwrite that text with their own.
    CInstance* globals = game.Find(obj::obj_globalvars);
    CInstance* select = MakeSelect(title, 0);
    if (!globals || !select) return game.Check(false, "the set-up object and a select");
    // The shipped file: every level has a preview within the grid.
    for (int level = 0; level < 15; ++level) {
        LoadPreview(select, level);
        const size_t cells = ListSize(select, slot::grid_active_x);
        // The x and y lists are parallel: entry n of both describes one cell, so their lengths
        // must agree before they are read with the same index.
        bool inside = cells == ListSize(select, slot::grid_active_y);
        for (size_t cell = 0; cell < cells; ++cell) {
            const double x = ListAt(select, slot::grid_active_x, int(cell)), y = ListAt(select, slot::grid_active_y, int(cell));
            // Cells are stored as pixel offsets from column 0 and row 0, so x runs to 34 * 48 =
            // 1632 and y to 17 * 48 = 816, and both must be whole multiples of 48. The flag is
            // carried through the loop so that one check reports the whole level.
            inside = inside && x >= 0 && x <= 34 * 48 && y >= 0 && y <= 17 * 48 && std::fmod(x, 48) == 0 && std::fmod(y, 48) == 0;
        }
        game.Check(cells > 0 && inside, "the shipped preview of level " + std::to_string(level) + ": " + std::to_string(cells) + " cells");
    }

    // Level 10's names carry its plain digits; a cell is its column and row times 48.
    const std::string text =
        "[max wall]\nmax wall 10,0=3\nmax wall 1,0=1\n[width wall 10,0 active]\n0=5\n1=7\n2=34\n"
        "[height wall 10,0 active]\n0=2\n1=3\n[width wall 1,0 active]\n0=4\n[height wall 1,0 active]\n0=1\n";
    // With a count of 3, entries 0 to 2 are read. Columns 5, 7 and 34 and rows 2 and 3 become
    // 240,96 and 336,144, and the third cell, which has no row entry, becomes 1632,0. Level 1 has
    // sections of its own, so its digits must not be mixed up with those of level 10.
    Cell_Set(Self_Cell(globals, slot::chap1_temp_ini), text.c_str());
    // A value other than 0 is planted so that the reset done by a successful load can be seen.
    SetVar(select, slot::grid_alpha, 0.5);
    LoadPreview(select, 10);
    game.CheckEqual(Preview(select), std::string("240,96 336,144 1632,0 "), "level 10's preview (a missing row reads 0)");
    game.CheckEqual(Var(select, slot::grid_alpha), 0.0, "grid_alpha after a preview with cells");
    // The second load must empty both lists before filling them, or the same three cells would
    // appear twice.
    LoadPreview(select, 10);
    game.CheckEqual(Preview(select), std::string("240,96 336,144 1632,0 "), "level 10's preview loaded twice");
    LoadPreview(select, 1);
    game.CheckEqual(Preview(select), std::string("192,48 "), "level 1's preview");
    // Level 0 has no key in the text. The cell left from level 1 must go, while grid_alpha keeps
    // the planted 0.5: the reset belongs to a preview that has cells.
    SetVar(select, slot::grid_alpha, 0.5);
    LoadPreview(select, 0);
    game.CheckEqual(Preview(select), std::string(""), "a level without a count");
    game.CheckEqual(Var(select, slot::grid_alpha), 0.5, "grid_alpha kept without cells");

    // Bad texts give empty previews; a huge count stops at the grid's 630 cells.
    for (const char* bad : {"", "not an ini file at all \x01\x02", "[max wall\nmax wall 10,0"}) {
        Cell_Set(Self_Cell(globals, slot::chap1_temp_ini), bad);
        // The last text has neither the bracket that closes its section nor a value for its key,
        // so no count can be taken from it. Each bad text must end in an empty preview rather than
        // in a runtime error, which is checked at the end of the function.
        LoadPreview(select, 10);
        game.CheckEqual(Preview(select), std::string(""), std::string("the text \"") + bad + "\"");
    }
    Cell_Set(Self_Cell(globals, slot::chap1_temp_ini), "[max wall]\nmax wall 10,0=1e9\n");
    LoadPreview(select, 10);
    // 35 columns by 18 rows make 630 cells. The cap keeps a wild count from growing the lists
    // without end, although the text has no sections with cell positions at all.
    game.CheckEqual(ListSize(select, slot::grid_active_x), size_t(630), "a count of 1e9 stops at the grid's cells");
    CallNamed(select, "instance_destroy");
    game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
}

TEST(ChapterOneSelect, ItsTrailMarkersRoomsAndPreviews)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        TrailMarkersAndRooms(game, title);
        Previews(game, title);
    });
}

// The marker over the reached levels, the blip, the preview's fades and the start of a level.
void Navigation(GameChild& game, CInstance* select, CInstance* hub, SDL_Joystick* pad)
{
    // The blocks below build on one another: marker, counter and held keys carry over from one to
    // the next, so moving a block changes what the following one starts from.
    SetVar(select, slot::active, 1);
    SetVar(select, slot::levels_completed, 0);
    SetVar(select, slot::check_unlocks, 0);
    Press(select, kVkRight);
    // ChangesOver lists the frames on which the variable changed, with a minus sign for a
    // decrease. 25 frames leave room for two moves at the pace of 11, so an empty string shows
    // that the marker was held back and not merely waiting.
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 25), std::string(""), "no level reached: right");
    Release(select, kVkRight);
    Press(select, kVkLeft);
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 12), std::string(""), "no level reached: left");
    Release(select, kVkLeft);

    // With 4 complete: right held moves every 11 frames up to level 4.
    SetGlobal(global::softgame_chapter1_levels_complete, 4);
    // The select still has a total of 0 from above. One frame runs with active at 0 so that it can
    // take over the new total before the key is held, and the counter returns to 0 so that the
    // first move falls on frame 11.
    SetVar(select, slot::active, 0);
    game.RunFrames(1);
    SetVar(select, slot::active, 1);
    SetVar(select, slot::counter, 0);
    Press(select, kVkRight);
    // A fifth move would be due on frame 55, inside the 60 frames. Its absence shows the limit:
    // with 4 complete, markers 0 to 4 can be reached, the last being the next level to play.
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 60), std::string("11 22 33 44 "), "right held with 4 complete");
    // The pitch rises with the marker as 2 * (marker + 1) / 15, so level 4 gives 10 / 15 and level
    // 0 gives 2 / 15.
    game.CheckNear(CallNamed(select, "audio_sound_get_pitch", Self_Cell(select, slot::audio)).Real(), 2.0 * 5 / 15, 1e-6, "the blip on level 4");
    // Right and left held: they alternate at the last reachable level.
    Press(select, kVkLeft);
    SetVar(select, slot::counter, 0);
    game.CheckEqual(ChangesOver(game, select, slot::current_marker_pos, 33), std::string("-11 22 -33 "), "both held at the last level");
    Release(select, kVkLeft);
    Release(select, kVkRight);
    game.RunFrames(1);

    // The stick needs more than 0.4.
    SetVar(select, slot::current_marker_pos, 1);
    // The pairs are a raw axis value and the changes it must cause. Over a full scale of 32768,
    // 13107 is just under 0.4 and 13108 just over it, so the limit is tested to a single step in
    // both directions. One move right and one left bring the marker back to level 1.
    CheckStickPushes(game, pad, select, slot::current_marker_pos, {{13107, ""}, {13108, "1 "}, {-13107, ""}, {-13108, "-1 "}});

    // A move during the fade-in fades out from where it is; 9 frames later the next preview.
    SetVar(select, slot::counter, 100);
    SetVar(select, slot::fade_out, 0);
    SetVar(select, slot::grid_alpha, 0.5);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    game.RunFrames(1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    game.CheckEqual(Var(select, slot::current_marker_pos), 0.0, "the d-pad moved to level 0");
    // The move and the first step of the fade-out happen in the same frame: a step is 1/9, so 0.5
    // becomes about 0.389. A fade-out that restarted from full would give 8/9 instead.
    game.CheckNear(Var(select, slot::grid_alpha), 0.5 - 1.0 / 9, 1e-9, "the fade-out starts from 0.5");
    game.CheckNear(CallNamed(select, "audio_sound_get_pitch", Self_Cell(select, slot::audio)).Real(), 2.0 / 15, 1e-6, "the blip on level 0");
    game.CheckEqual(Alarm(select, 1), 9.0, "the preview's alarm");
    game.RunFrames(9);
    game.CheckEqual(Var(select, slot::fade_out), 0.0, "the fade-in resumes once the preview is loaded");
    // On the ninth frame the alarm loads the preview and sets grid_alpha to 0, and the fade-in of
    // that same frame already adds its first 1/30. The exact comparison works because only one
    // step has been added to 0.
    game.CheckEqual(Var(select, slot::grid_alpha), 1.0 / 30, "the new preview fades in from 0");

    // Back: the hub has the input two frames later.
    SetVar(hub, slot::active, 0);
    Press(select, kVkEscape);
    game.RunFrames(1);
    Release(select, kVkEscape);
    game.CheckEqual(Var(select, slot::active), 0.0, "back leaves at once");
    game.RunFrames(1);
    game.CheckEqual(Var(hub, slot::active), 0.0, "the hub waits a frame");
    game.RunFrames(1);
    game.CheckEqual(Var(hub, slot::active), 1.0, "the hub has the input");
    // Takes the input away from the hub again, so that the Enter below is meant for the select
    // alone.
    SetVar(hub, slot::active, 0);

    // Confirm on level 3 in new game plus: room_aim_multi 90 frames later, in hard mode.
    SetVar(select, slot::active, 1);
    // The new-game-plus flag is set on the hub and not on the select, and the started level must
    // come up in hard mode because of it.
    SetVar(select, slot::current_marker_pos, 3);
    SetVar(hub, slot::ngp, 1);
    Press(select, kVkEnter);
    game.RunFrames(1);
    Release(select, kVkEnter);
    game.CheckEqual(Var(select, slot::controls), 0.0, "no more input");
    game.CheckEqual(game.CountOf(obj::obj_radial_blur_completion), 1, "the completion blur");
    game.Check(CallNamed(select, "audio_is_playing", game_sound::snd_ender).True(), "the closing sound");
    game.CheckEqual(Alarm(select, 0), 90.0, "the start in 90 frames");
    // Marker 3 plays room 21 + 3 = 24. The last three values are the chapter, the level counted
    // from 0 and the hard mode flag.
    CheckLevelStartsAt90(game, 24, "room_aim_multi", 1, 3, 1);
}

TEST(ChapterOneSelect, ItsMarkerMovesOverTheReachedLevelsAndStartsTheLevel)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SDL_Joystick* pad = AttachPad(game, title);
        if (!pad) return;
        Unlock(1, 1, 1);
        // Progress, unlocks and the last chapter are set before the hub is made, so that the hub
        // and the selects it brings with it start from known values. Index 0 is chapter 1's
        // select.
        SetGlobal(global::last_chapter, 0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        CInstance* select = hub ? SelectOf(hub, 0) : nullptr;
        if (!select) return game.Check(false, "the hub and its chapter 1 select");
        // The surface's id is copied now, because Navigation ends with a room change that takes
        // the hub and its variables away.
        const double surface = Var(hub, slot::surf);
        Navigation(game, select, hub, pad);
        // The title is gone with its room: surface_exists needs no instance.
        game.Check(!CallNamed(nullptr, "surface_exists", surface).True(), "the hub's surface is freed when the title room ends");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

void Drawing(GameChild& game, CInstance* select, CInstance* hub)
{
    menu_test::Picture picture(select);
    // The draw event is called directly and no frame runs in this function, so the flags and
    // values written between two pictures are not altered by a step event before they are drawn.
    const auto draw = [&] { ksl_Object_obj_softgame_chapter1_select_Draw_0(select, select); };
    SetVar(select, slot::alpha, 1);
    SetVar(select, slot::active, 0);
    SetVar(select, slot::chapter, 0);
    SetVar(select, slot::levels_completed, 7);
    SetVar(select, slot::completion_trail, 13);
    picture.Draw(draw);
    // Segment 13 (columns 15 to 17 on row 5) is done, segment 14 (rows 5 to 9 of column 17) not;
    // an inner grid line; no texts.
    game.CheckEqual(picture.Pixel(144 + 16 * 48, 144 + 5 * 48), kDoneColour, "a done segment");
    game.CheckEqual(picture.Pixel(144 + 17 * 48, 144 + 7 * 48), kPendingColour, "a pending segment");
    game.CheckEqual(picture.Pixel(192, 200), kGridColour, "a column line");
    // The two boxes cover the heights at which title, number, caption and best time appear later
    // on. They are only usable while no done part of the trail runs through them.
    game.CheckEqual(picture.Count({700, 690, 1220, 830}, kDoneColour) + picture.Count({700, 120, 1220, 180}, kDoneColour), 0,
                    "no texts while neither flag is set");
    // Every marker is drawn over its trail point; the frame is 1 up to levels_completed.
    for (int marker = 0; marker < 15; ++marker)
        game.CheckEqual(picture.Pixel(int(ElementOf(select, slot::markerx, marker)), int(ElementOf(select, slot::markery, marker))),
                        16777215.0, "marker " + std::to_string(marker));
    // sub_img keeps the value used for the marker drawn last, marker 14. It is 0 while 14 is above
    // levels_completed and turns 1 once the two are equal.
    game.CheckEqual(Var(select, slot::sub_img), 0.0, "the last marker's frame with 7 complete");
    SetVar(select, slot::levels_completed, 14);
    picture.Draw(draw);
    game.CheckEqual(Var(select, slot::sub_img), 1.0, "the last marker's frame with 14 complete");
    SetVar(select, slot::levels_completed, 7);

    // Active: the selected marker over its own, the title and number, and the best time only when
    // there is one, from the new-game-plus row in new game plus.
    SetVar(select, slot::active, 1);
    SetVar(select, slot::current_marker_pos, 8);
    // Times are indexed by chapter and level, here chapter 1 and level 8, and 0 counts as no time.
    // Only the normal row is filled at first, so switching ngp shows which of the two rows is
    // read.
    Cell_SetElement(Global_Cell(global::best_time), Element2(1, 8), 31.0);
    Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(1, 8), 0.0);
    SetVar(hub, slot::ngp, 0);
    picture.Draw(draw);
    // Letter shapes depend on the font, so texts are checked by counting pixels of their colour in
    // a box around the expected height instead of by single pixels.
    game.Check(picture.Count({700, 690, 1220, 750}, kDoneColour) > 20, "the title at 720");
    game.Check(picture.Count({860, 780, 1060, 840}, kDoneColour) > 20, "the number at 810");
    game.Check(picture.Count({700, 120, 1220, 180}, kDoneColour) > 20, "the best time at 150");
    SetVar(hub, slot::ngp, 1);
    picture.Draw(draw);
    game.CheckEqual(picture.Count({700, 120, 1220, 180}, kDoneColour), 0, "no best time in new game plus without one");
    Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(1, 8), 12.3456);
    picture.Draw(draw);
    game.Check(picture.Count({700, 120, 1220, 180}, kDoneColour) > 20, "the new-game-plus best time");
    SetVar(hub, slot::ngp, 0);

    // The caption with its arrow while the hub shows the chapter.
    SetVar(select, slot::active, 0);
    SetVar(select, slot::chapter, 1);
    picture.Draw(draw);
    // At a width of 1920 the arrow stands at 0.65 * 1920 = 1248, inside the box from 1200 to 1300.
    // The caption's box ends at 1180 so that the arrow's pixels are not counted for it.
    game.Check(picture.Count(chapter_test::CaptionInk(1200, 775, 1300), kDoneColour) > 10, "the arrow at 0.65 of the width");
    game.Check(picture.Count(chapter_test::CaptionInk(700, 775, 1180), kDoneColour) > 20, "the caption at 775");
    // A preview only while active, at grid_alpha.
    SetVar(select, slot::active, 1);
    SetVar(select, slot::grid_alpha, 1);
    // Both lists are emptied and filled as a pair, so that one known cell remains. It lies left of
    // the first column line at 144 and reaches below the last row line at 960, so no grid line,
    // which has the same colour, can stand in for it at the tested pixel.
    CallNamed(select, "ds_list_clear", Self_Cell(select, slot::grid_active_x));
    CallNamed(select, "ds_list_clear", Self_Cell(select, slot::grid_active_y));
    CallNamed(select, "ds_list_add", Self_Cell(select, slot::grid_active_x), 48 * 2);
    CallNamed(select, "ds_list_add", Self_Cell(select, slot::grid_active_y), 48 * 20);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(48 * 2 + 20, 48 * 20 + 20), kGridColour, "a lit cell while active");
    // chapter is still 1 from the caption check, so this also shows that the hub displaying the
    // chapter is not enough to bring the preview up.
    SetVar(select, slot::active, 0);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(48 * 2 + 20, 48 * 20 + 20), 0.0, "no lit cell while inactive");
}

TEST(ChapterOneSelect, ItDrawsTheTrailMarkersTextsAndPreview)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        Cell_Set(Global_Cell(global::language), "english");
        SetGlobal(global::last_chapter, 0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        CInstance* select = hub ? SelectOf(hub, 0) : nullptr;
        if (!select) return game.Check(false, "the hub and its chapter 1 select");
        Drawing(game, select, hub);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace

namespace {

// From the title's new game through the chapter select into chapter 1's third level, and back
// through the pause menu's Level Select to chapter 1's select on that level.
TEST(ChapterOneSelect, TheRoadFromNewGameToALevelAndBackThroughThePause)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // The level's data file is written before the level is started, and with a null text in
        // its place at the very end of the test.
        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_fader.ini", &fixture);
        CInstance* title = game.Find(obj::obj_title);
        // The title stores the menu's instance id, so the menu is looked up by that id; a missing
        // title is carried on as null and caught by the next check.
        CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
        if (!menu) return game.Check(false, "the new-game menu exists");
        game.RunFrames(25);
        menu_test::Tap(game, title, kVkEnter);
        game.RunFrames(35);
        // The progress, once the save file's load is over (the save recounts the completed levels
        // from their flags: four flags, four complete).
        for (int level = 0; level < 4; ++level) Cell_SetElement(Global_Cell(global::chap_room), Element2(1, level), 1.0);
        SetGlobal(global::softgame_chapter1_levels_complete, 4);
        SetGlobal(global::last_chapter, 0);
        SetGlobal(global::ngp_active, 0);
        Unlock(1, 1, 1);
        ClearNotices(game, menu);
        SetVar(menu, slot::check_unlocks, 1);
        game.RunFrames(1);
        menu_test::Tap(game, menu, 40);
        game.CheckEqual(Var(menu, slot::current_pos), 1.0, "the chapter select item");
        menu_test::Tap(game, menu, kVkEnter);
        game.RunFrames(14);
        CInstance* hub = game.Find(obj::obj_softmode_chapter_controller);
        if (!hub) return game.Check(false, "the chapter hub is open");
        menu_test::Tap(game, hub, kVkEnter);
        game.RunFrames(1);
        CInstance* select = SelectOf(hub, 0);
        game.CheckEqual(Var(select, slot::active), 1.0, "chapter 1's select has the input");
        for (int move = 0; move < 2; ++move) {
            // The marker moves at most once in 11 frames. Without the wait the second tap could
            // come too early and be lost, leaving the marker on level 1.
            game.RunFrames(11);
            menu_test::Tap(game, select, kVkRight);
        }
        game.CheckEqual(Var(select, slot::current_marker_pos), 2.0, "right twice");

        menu_test::Tap(game, select, kVkEnter);
        // The two room checks enclose the 90-frame delay: the title room must still be there after
        // 87 further frames, and the level's room must be there two frames later.
        game.RunFrames(87);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the title room until the 90th frame");
        game.RunFrames(2);
        // Marker 2 leads to room 21 + 2 = 23. current_level counts from 0, so 2 is the third
        // level, while current_chapter counts from 1.
        game.CheckEqual(game.CurrentRoom(), 23, "room_fader");
        game.CheckEqual(Global_Real(global::current_chapter), 1.0, "current_chapter");
        game.CheckEqual(Global_Real(global::current_level), 2.0, "current_level");
        game.CheckEqual(Global_Real(global::hard_mode), 0.0, "hard_mode");
        game.RunFrames(5);

        CInstance* pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control came along");
        menu_test::Tap(game, pause, kVkEscape);
        menu_test::Tap(game, pause, 40);
        menu_test::Tap(game, pause, 40);
        menu_test::Tap(game, pause, kVkEnter);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "Level Select leads to the title room");
        game.RunFrames(6);
        // The title room ended and was entered anew, so the pointers from before the level no
        // longer stand for live instances. Hub, select, menu and title are all looked up again
        // before they are used.
        hub = game.Find(obj::obj_softmode_chapter_controller);
        if (!hub) return game.Check(false, "the passage opens the chapter hub");
        select = SelectOf(hub, 0);
        menu = game.Find(obj::obj_newgame_select);
        title = game.Find(obj::obj_title);
        game.CheckEqual(Var(hub, slot::current_pos), 0.0, "the hub on chapter 1");
        game.CheckEqual(Var(hub, slot::active), 0.0, "the hub without the input");
        // Of the three screens stacked here, hub, select and new-game menu, only the select may
        // have active at 1; a second one would react to the same key press.
        game.CheckEqual(Var(select, slot::active), 1.0, "chapter 1's select has the input");
        game.CheckEqual(Var(select, slot::current_marker_pos), 2.0, "on the level played");
        game.CheckEqual(Preview(select), ShippedChapter1Preview(title, 2), "the preview of the level played, not of level 0");
        game.CheckEqual(Var(menu, slot::active), 0.0, "the new-game menu without the input");
        game.CheckEqual(Var(menu, slot::chapter_active), 1.0, "a chapter screen over the new-game menu");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing"), "the title shows nothing");
        level_road::WriteSaveFile("room_fader.ini", nullptr);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
