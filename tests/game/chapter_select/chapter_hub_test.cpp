// The chapter hub: the selects it makes, the chapters it offers, where it starts, its paced
// highlight (d-pad, stick and keys), confirm, back, the new-game-plus switch, the recount when it
// gets the input back, reopening from the new-game menu, the sliding strips and the inversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// The selects go first because SelectOf finds them through the hub, so the hub must still exist
// while they are looked up. A select that is not found is skipped.
void RemoveHub(CInstance* hub)
{
    for (int index = 0; index < 3; ++index)
        if (CInstance* select = SelectOf(hub, index)) CallNamed(select, "instance_destroy");
    CallNamed(hub, "instance_destroy");
}

// Each row sets the unlocks and the record of the last play, makes a fresh hub, compares what it
// set up on creation and removes it again, so no row sees the hub of the row before.
TEST(ChapterHub, ItMakesTheThreeSelectsCountsTheChaptersAndStartsOnTheChapterPlayedLast)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        // The first seven columns are input and the last five are expected. Last chapter 1 to 3
        // becomes position 0 to 2, while 0 and -1 start on position 0 with ngp off even though
        // ngp_active is 1. Chapters count only in sequence: unlocks 1, 0, 1 give max_pos 1.
        // Chapter 2's marker stays below its completed levels: with last level 5, a count of 5
        // gives marker 4 and a count of 6 gives marker 5.
        const struct {
            double chapter1, chapter2, chapter3;
            double lastChapter, lastLevel, chapter2Complete, ngpActive;
            double maxPos, currentPos, marker1, marker2, ngp;
        } rows[] = {
            // Chapter 1 not marked unlocked offers all three chapters.
            {0, 0, 0, 0, 7, 0, 1, 3, 0, 0, 0, 0},
            {1, 0, 0, 0, 7, 0, 0, 1, 0, 0, 0, 0},
            {1, 1, 0, 0, 7, 0, 0, 2, 0, 0, 0, 0},
            {1, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 0},
            {1, 1, 1, 1, 7, 0, 1, 3, 0, 7, 0, 1},
            {1, 1, 1, 2, 5, 5, 0, 3, 1, 0, 4, 0},
            {1, 1, 1, 2, 5, 6, 1, 3, 1, 0, 5, 1},
            {1, 1, 1, 3, 4, 0, 1, 3, 2, 0, 0, 1},
            {1, 1, 1, -1, 4, 0, 1, 3, 0, 0, 0, 0},
        };
        // Indexed by the expected position, so chapter 3, at position 2, expects 40.
        const double roomTypes[] = {0, 1, 40};
        for (const auto& row : rows) {
            Unlock(row.chapter1, row.chapter2, row.chapter3);
            SetGlobal(global::last_chapter, row.lastChapter);
            SetGlobal(global::last_level, row.lastLevel);
            SetGlobal(global::softgame_chapter2_levels_complete, row.chapter2Complete);
            SetGlobal(global::ngp_active, row.ngpActive);
            // No row expects -5, so a correct room_type afterwards must have been written by the
            // new hub.
            SetGlobal(global::room_type, -5);
            // Counted before the hub is made, so the check is on the difference and does not
            // depend on how many selects exist already.
            const int selectsBefore = game.CountOf(chapter_asset::obj_softgame_chapter1_select);
            CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
            const std::string what = "unlocked " + std::to_string(int(row.chapter1)) + std::to_string(int(row.chapter2)) +
                                     std::to_string(int(row.chapter3)) + ", last chapter " + std::to_string(int(row.lastChapter)) + ": ";
            // This return leaves the whole lambda, so the remaining rows are not run once a hub
            // cannot be made.
            if (!hub) return game.Check(false, what + "a hub is made");
            game.CheckEqual(game.CountOf(chapter_asset::obj_softgame_chapter1_select), selectsBefore + 1, what + "one chapter 1 select more");
            const int32_t selectObjects[] = {chapter_asset::obj_softgame_chapter1_select, chapter_asset::obj_softgame_chapter2_select,
                                             obj::obj_softgame_chapter3_select};
            for (int index = 0; index < 3; ++index) {
                CInstance* select = SelectOf(hub, index);
                if (!select) return game.Check(false, what + "drawing[" + std::to_string(index) + "] names an instance");
                game.CheckEqual(select->objectIndex, selectObjects[index], what + "the object of drawing[" + std::to_string(index) + "]");
                // The flag is 1 on the select at the starting position and 0 on the other two, so
                // exactly one chapter shows.
                game.CheckEqual(Flag(select, slot::chapter), index == int(row.currentPos) ? 1.0 : 0.0,
                                what + "chapter of select " + std::to_string(index));
            }
            game.CheckEqual(Var(hub, slot::max_pos), row.maxPos, what + "max_pos");
            game.CheckEqual(Var(hub, slot::current_pos), row.currentPos, what + "current_pos");
            game.CheckEqual(Flag(SelectOf(hub, 0), slot::current_marker_pos), row.marker1, what + "chapter 1's marker");
            // The preview is compared with the one for the expected marker, so a hub that sets the
            // marker but leaves the old preview fails here.
            game.CheckEqual(Chapter1Preview(SelectOf(hub, 0)), ShippedChapter1Preview(title, row.marker1), what + "chapter 1's preview is its marker's");
            game.CheckEqual(Flag(SelectOf(hub, 1), slot::current_marker_pos), row.marker2, what + "chapter 2's marker");
            game.CheckEqual(Var(hub, slot::ngp), row.ngp, what + "ngp");
            game.CheckEqual(Global_Real(global::room_type), roomTypes[int(row.currentPos)], what + "room_type");
            game.CheckEqual(Var(hub, slot::active), 1.0, what + "active");
            game.CheckEqual(Var(hub, slot::grow), 192.0, what + "the strips start outside");
            // The id is kept in a local because it is needed again after the hub has been
            // destroyed.
            const double surface = Var(hub, slot::surf);
            game.Check(CallNamed(hub, "surface_exists", surface).True(), what + "the hub's view surface exists");
            game.CheckEqual(Builtin_Real(hub, var::view_surface_id, Element(0)), surface, what + "view 0 draws into it");
            game.CheckEqual(CallNamed(hub, "surface_get_width", surface).Real(), 1920.0, what + "the surface's width");
            RemoveHub(hub);
            // The frame lets the destruction run its course before the surface is looked for.
            game.RunFrames(1);
            // Called on the title, since the hub is gone by now.
            game.Check(!CallNamed(title, "surface_exists", surface).True(), what + "the destroy event frees the surface");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The new-game menu opens on its chapter select item with every chapter open; the hub it makes.
CInstance* HubFromTheNewGameMenu(GameChild& game, CInstance* title, CInstance* menu)
{
    // The waits give first the title and then its menu time to become ready for a key. The check
    // on active shows that the second wait was long enough, before an item is chosen.
    game.RunFrames(25);
    Tap(game, title, kVkEnter);
    game.RunFrames(35);
    game.Check(Var(menu, slot::active) == 1.0, "the new-game menu is open");
    return ChooseChapterSelect(game, menu, 0);
}

// Expects a hub on its first chapter with three chapters open. ChangesOver reports the frames on
// which the value changed, with a minus sign for a step down, so "16 32 " means two steps to the
// right.
void Pacing(GameChild& game, CInstance* hub, SDL_Joystick* pad)
{
    // A held d-pad moves every 16 frames, the first on the 16th; it stops at the last chapter.
    SetVar(hub, slot::counter, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    // From position 0 the steps on frames 16 and 32 reach position 2, the last with three
    // chapters. A step on frame 48 would fall within the 50 frames, so its absence shows the stop
    // at the end.
    game.CheckEqual(ChangesOver(game, hub, slot::current_pos, 50), std::string("16 32 "), "d-pad right held");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    game.CheckEqual(Flag(SelectOf(hub, 2), slot::chapter), 1.0, "chapter 3's select is shown");
    game.CheckEqual(Flag(SelectOf(hub, 1), slot::chapter), 0.0, "chapter 2's select is not");
    game.CheckEqual(Global_Real(global::room_type), 40.0, "chapter 3's room type");
    // The counter is cleared before the next direction, because whatever the long hold left in it
    // would bring the first step before frame 16.
    SetVar(hub, slot::counter, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // 20 frames are enough for the step on frame 16 and too few for a second on frame 32, so the
    // highlight ends on position 1.
    game.CheckEqual(ChangesOver(game, hub, slot::current_pos, 20), std::string("-16 "), "d-pad left held");
    // Right and left together: right moves, and the spent counter stops left.
    SetVar(hub, slot::counter, 0);
    // Left is still held from the step before, so pressing right alone makes both held.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    // Were left to act on the same frame, the two steps would cancel and no change would be
    // reported. One step up shows that right was handled first and used up the counter.
    game.CheckEqual(ChangesOver(game, hub, slot::current_pos, 20), std::string("16 "), "both held");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    game.CheckEqual(Global_Real(global::room_type), 40.0, "both held ends on chapter 3");

    // The counter passes 1000: it drops to 15 and a held direction waits that frame.
    SetVar(hub, slot::counter, 1000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // On the first frame the counter goes from 1000 to 1001 and is put back to 15, so nothing
    // moves. On the second it reaches 16 and the highlight steps left.
    game.CheckEqual(ChangesOver(game, hub, slot::current_pos, 3), std::string("-2 "), "held as the counter passes 1000");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);

    // The stick needs more than 0.3.
    CheckStickPushes(game, pad, hub, slot::current_pos, {{-9830, ""}, {-9831, "-1 "}, {9830, ""}, {9831, "1 "}});

    // An arrow key moves once per press, however long it is held.
    SetVar(hub, slot::counter, 100);
    // The counter was set to 100, well past the 16 that a held direction waits for, so pacing
    // cannot delay the first step.
    Press(hub, kVkRight);
    game.CheckEqual(ChangesOver(game, hub, slot::current_pos, 40), std::string("1 "), "a held arrow key");
    Release(hub, kVkRight);
    game.RunFrames(1);
}

// Goes on with the hub that Pacing leaves behind, and ends with all chapters unlocked and ngp off,
// as BackAndReopen expects to find them.
void ConfirmRecountAndNewGamePlus(GameChild& game, CInstance* hub)
{
    // Confirm gives the highlighted select the input two frames later.
    SetVar(hub, slot::current_pos, 1);
    CInstance* select = SelectOf(hub, 1);
    // The key is down for the first frame, on which the hub takes the confirm. The select is still
    // without input after the second frame and has it after the third.
    Press(hub, kVkEnter);
    game.RunFrames(1);
    Release(hub, kVkEnter);
    game.RunFrames(1);
    game.CheckEqual(Flag(select, slot::active), 0.0, "the select waits a frame after the confirm");
    game.RunFrames(1);
    game.CheckEqual(Flag(select, slot::active), 1.0, "the select has the input two frames after the confirm");
    game.CheckEqual(Var(hub, slot::active), 0.0, "the hub gives it up");
    game.CheckEqual(Var(hub, slot::check_unlocks), 1.0, "check_unlocks is raised");

    // A chapter locked and one unlocked while a select had the input count from the first frame back.
    Unlock(1, 1, 0);
    // The select gives up its input before the hub is made active, so the two do not answer keys
    // together.
    SetVar(select, slot::active, 0);
    SetVar(hub, slot::active, 1);
    game.RunFrames(1);
    game.CheckEqual(Var(hub, slot::max_pos), 2.0, "chapter 3 locked meanwhile");
    // The test writes active by hand here instead of confirming, so a frame with the hub dormant
    // is run first. The recount belongs to the hub's return, and it needs that change from dormant
    // to active.
    SetVar(hub, slot::active, 0);
    game.RunFrames(1);
    Unlock(1, 1, 1);
    SetVar(hub, slot::active, 1);
    game.RunFrames(1);
    game.CheckEqual(Var(hub, slot::max_pos), 3.0, "chapter 3 unlocked meanwhile");
    // Chapter 1 not marked unlocked: the recount leaves max_pos as it was.
    SetVar(hub, slot::active, 0);
    game.RunFrames(1);
    Unlock(0, 0, 0);
    // A planted 2 tells the cases apart: a hub created with these unlocks would have 3, and a
    // count of chapter 1 alone would give 1. Only a recount that writes nothing leaves 2.
    SetVar(hub, slot::max_pos, 2);
    SetVar(hub, slot::active, 1);
    game.RunFrames(1);
    game.CheckEqual(Var(hub, slot::max_pos), 2.0, "the recount without chapter 1");

    // The new-game-plus switch: ignored with one chapter, a flip otherwise.
    SetVar(hub, slot::max_pos, 1);
    // With max_pos at 1 the key must change nothing, so ngp keeps the 0 it had.
    Tap(game, hub, kVkSpace);
    game.CheckEqual(Var(hub, slot::ngp), 0.0, "the switch with one chapter");
    // max_pos can be written directly because the hub stays active, and the recount comes only
    // when it gets the input back.
    SetVar(hub, slot::max_pos, 2);
    Tap(game, hub, kVkSpace);
    game.CheckEqual(Var(hub, slot::ngp), 1.0, "the switch on");
    Tap(game, hub, kVkSpace);
    game.CheckEqual(Var(hub, slot::ngp), 0.0, "the switch off");
    // Undoes the earlier locking, so the recount on the next reopening finds all three chapters.
    Unlock(1, 1, 1);
}

// Needs the new-game menu dormant beneath the open hub. It closes the hub, checks the state on
// that very frame and after the alarm, then opens it again through the menu.
void BackAndReopen(GameChild& game, CInstance* title, CInstance* menu, CInstance* hub)
{
    // Back clears the selectable chapters' selects only and hands the input to the new-game menu.
    SetVar(hub, slot::max_pos, 2);
    SetVar(hub, slot::current_pos, 1);
    // The selects' own input is held off, so that only the hub answers the key.
    for (int index = 0; index < 3; ++index) {
        // All three selects are raised by hand so that a cleared one can be told from an untouched
        // one. With max_pos 2, back should clear selects 0 and 1 and leave select 2 at 1.
        SetVar(SelectOf(hub, index), slot::active, 1);
        SetVar(SelectOf(hub, index), slot::chapter, 1);
        SetVar(SelectOf(hub, index), slot::controls, 0);
    }
    game.CheckEqual(Var(menu, slot::chapter_active), 1.0, "the hub is open over the new-game menu");
    // Planted so that the 0 expected below can only come from back.
    SetGlobal(global::room_type, 40);
    Press(hub, kVkEscape);
    game.RunFrames(1);
    // No frame is run after the release, so the checks below see the state just as the frame with
    // the key left it.
    Release(hub, kVkEscape);
    for (int index = 0; index < 3; ++index) {
        const double expected = index < 2 ? 0.0 : 1.0;
        game.CheckEqual(Flag(SelectOf(hub, index), slot::active), expected, "active of select " + std::to_string(index));
        game.CheckEqual(Flag(SelectOf(hub, index), slot::chapter), expected, "chapter of select " + std::to_string(index));
    }
    game.CheckEqual(Var(hub, slot::active), 0.0, "the hub goes dormant");
    game.CheckEqual(Var(menu, slot::active), 1.0, "the new-game menu has the input");
    game.CheckEqual(Text(title, slot::currentScreen), Quoted("new game"), "the title's page");
    game.CheckEqual(Global_Real(global::room_type), 0.0, "room_type");
    // An alarm at 1 goes off on the next frame, which is why one more frame is run before
    // chapter_active is checked.
    game.CheckEqual(Alarm(menu, 4), 1.0, "the new-game menu's alarm 4");
    game.RunFrames(1);
    game.CheckEqual(Var(menu, slot::chapter_active), 0.0, "chapter_active cleared by alarm 4");
    // Back left chapter 3's select raised, so the test lowers it. Otherwise it would still show
    // and hold input beside the reopened hub.
    SetVar(SelectOf(hub, 2), slot::active, 0);
    SetVar(SelectOf(hub, 2), slot::chapter, 0);
    for (int index = 0; index < 3; ++index) SetVar(SelectOf(hub, index), slot::controls, 1);

    // The new-game menu reopens the hub on the chapter it left.
    game.RunFrames(12);
    Tap(game, menu, kVkEnter);
    game.RunFrames(12);
    // A count of 1 shows that the menu woke the dormant hub and did not make a second one.
    game.CheckEqual(game.CountOf(obj::obj_softmode_chapter_controller), 1, "the hub is reused");
    game.CheckEqual(Var(hub, slot::active), 1.0, "the reopened hub has the input");
    game.CheckEqual(Flag(SelectOf(hub, 1), slot::chapter), 1.0, "chapter 2's select shows again");
    game.CheckEqual(Flag(SelectOf(hub, 0), slot::chapter), 0.0, "chapter 1's select stays hidden");
    // Back had set room_type to 0, so the 1 shows that reopening sets it again from the kept
    // position 1.
    game.CheckEqual(Global_Real(global::room_type), 1.0, "chapter 2's room type");
}

// The three helpers share one hub and depend on their order: Pacing needs the fresh hub on chapter
// 1, and BackAndReopen comes last because it closes the hub.
TEST(ChapterHub, ItPacesTheHighlightConfirmsGoesBackAndIsReopened)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        SDL_Joystick* pad = AttachPad(game, globals);
        if (!pad) return;
        CInstance* title = game.Find(obj::obj_title);
        // The title keeps the menu as an instance id, which is a real number and must be cast
        // before the lookup. Without a title the menu stays null and the check below reports it.
        CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
        if (!menu) return game.Check(false, "the new-game menu exists");
        CInstance* hub = HubFromTheNewGameMenu(game, title, menu);
        if (!hub) return game.Check(false, "the new-game menu makes the hub");
        // Pacing relies on this count: its second step, on frame 32, needs a third chapter to go
        // to.
        game.CheckEqual(Var(hub, slot::max_pos), 3.0, "three chapters");
        Pacing(game, hub, pad);
        ConfirmRecountAndNewGamePlus(game, hub);
        BackAndReopen(game, title, menu, hub);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// A grey of one level on all three channels, within one step of rounding.
bool IsGrey(double colour, int level)
{
    // A colour is one number with red in the low byte, then green, then blue.
    const int c = int(colour);
    const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    // Green and blue must equal red exactly, so testing red against the level covers all three.
    // For level 128, the greys 127 to 129 pass.
    return r == g && g == b && std::abs(r - level) <= 1;
}

// A shift of 0 gives red, 8 green and 16 blue.
int Channel(double colour, int shift) { return (int(colour) >> shift) & 255; }

void Strips(GameChild& game, CInstance* hub, CInstance* title)
{
    // The strips slide in over 15 frames and out over 15.
    SetVar(hub, slot::active, 1);
    SetVar(hub, slot::grow, 192);
    game.RunFrames(14);
    // The strips move 192 / 15 = 12.8 a frame, so after 14 frames 192 - 179.2 = 12.8 is left.
    game.CheckNear(Var(hub, slot::grow), 12.8, 1e-9, "grow after 14 frames in");
    game.RunFrames(1);
    game.CheckNear(Var(hub, slot::grow), 0.0, 1e-9, "grow after 15 frames in");
    SetVar(hub, slot::active, 0);
    game.RunFrames(15);
    game.CheckNear(Var(hub, slot::grow), 192.0, 1e-9, "grow after 15 frames out");
    SetVar(hub, slot::active, 1);

    // From here on the draw event is called directly on chosen values, with no frames run in
    // between, so grow keeps what each row sets.
    menu_test::Picture picture(hub);
    const auto draw = [&] {
        // The white ground makes any pixel the hub does not cover read as 16777215.
        Fill(hub, 16777215);
        ksl_Object_obj_softmode_chapter_controller_Draw_0(hub, hub);
    };
    // The top strip moves up by grow and the bottom one down. At 96 the grey has left y 90 but
    // still covers y 60, and the bottom strip has come down to y 1010. At 192 both are out of the
    // picture, so y 20 and y 1060 are white.
    const struct {
        double grow;
        int y;
        bool grey;
    } rows[] = {{0, 70, false}, {0, 90, true}, {0, 170, true}, {0, 990, true}, {0, 1010, false},
                {96, 60, true}, {96, 90, false}, {96, 1010, true}, {192, 20, false}, {192, 1060, false}};
    for (const auto& row : rows) {
        SetVar(hub, slot::grow, row.grow);
        picture.Draw(draw);
        const double pixel = picture.Pixel(40, row.y);
        game.Check(row.grey ? IsGrey(pixel, 128) : pixel == 16777215,
                   "grow " + std::to_string(int(row.grow)) + ", y " + std::to_string(row.y) + ": pixel " + std::to_string(pixel));
    }
    // The strip texts: white, centred on their width without the leading characters.
    SetVar(hub, slot::grow, 0);
    SetVar(hub, slot::ngp, 0);
    picture.Draw(draw);
    // Adds 3 to the first chapter text's slot, which relies on the texts having consecutive slot
    // numbers. A cell without text becomes an empty string, which then fails the length check.
    const HeldValue bottom = Target_Get(obj::obj_languages, slot::softgame_chapter_text_0 + 3);
    const std::string whole = bottom.Text() ? bottom.Text() : "";
    game.Check(whole.size() > 34, "the bottom text is longer than its button tokens: " + whole);
    // The min keeps substr from throwing when the text is shorter than 34 characters. The hub's
    // str is read after the draw, when it holds the bottom strip's text, so that one is drawn
    // last.
    game.CheckEqual(Text(hub, slot::str), Quoted(whole.substr(std::min<size_t>(34, whole.size())).c_str()),
                    "the bottom text without 34 characters");
    // str_w is half the width of the shortened text, the offset that centres it.
    game.CheckNear(Var(hub, slot::str_w), CallNamed(hub, "string_width", Self_Cell(hub, slot::str)).Real() * 0.5, 1e-9, "str_w");

    // In new game plus the band shows only while a select has the input and the title shows nothing;
    // the button layout is raised during the draw alone.
    SetGlobal(global::button_layout, 1);
    SetVar(hub, slot::ngp, 1);
    // With the strips moved out, grey at y 950 can only come from the band.
    SetVar(hub, slot::grow, 192);
    Cell_Set(Self_Cell(title, slot::currentScreen), "nothing");
    // The first row meets both conditions and each of the others breaks just one, so either
    // condition alone is shown to hide the band.
    const struct {
        double active;
        const char* screen;
        bool band;
    } bands[] = {{0, "nothing", true}, {1, "nothing", false}, {0, "new game", false}};
    for (const auto& band : bands) {
        SetVar(hub, slot::active, band.active);
        Cell_Set(Self_Cell(title, slot::currentScreen), band.screen);
        picture.Draw(draw);
        const double pixel = picture.Pixel(40, 950);
        game.Check(band.band ? IsGrey(pixel, 128) : pixel == 16777215,
                   std::string("the band with active ") + std::to_string(int(band.active)) + " and " + band.screen);
    }
    // Read after three draws, so a draw that failed to put the old value back would show here.
    game.CheckEqual(Global_Real(global::button_layout), 1.0, "button_layout after the draw");
    Cell_Set(Self_Cell(title, slot::currentScreen), "nothing");
    SetVar(hub, slot::active, 1);
}

// Runs after Strips because it swaps the hub's surface for one of its own and then frees it.
void Inversion(GameChild& game, CInstance* hub, CInstance* title)
{
    // Full inversion 30 frames after the switch while the title shows nothing; none otherwise.
    SetVar(hub, slot::var_shader_strength, 0);
    SetVar(hub, slot::ngp, 1);
    Cell_Set(Self_Cell(title, slot::currentScreen), "new game");
    // ngp is already on during these frames, so the strength staying at 0 is due to the title's
    // page alone.
    game.RunFrames(5);
    game.CheckEqual(Var(hub, slot::var_shader_strength), 0.0, "no inversion while the title shows a page");
    Cell_Set(Self_Cell(title, slot::currentScreen), "nothing");
    game.RunFrames(29);
    game.Check(Var(hub, slot::var_shader_strength) < 1.0 - 1e-6, "short of full inversion after 29 frames");
    game.RunFrames(1);
    game.CheckNear(Var(hub, slot::var_shader_strength), 1.0, 1e-9, "full inversion after 30 frames");
    // Further frames would carry the strength past 1 if it were not limited. The comparison is
    // exact here, so no rounding remainder may be left either.
    game.RunFrames(3);
    game.CheckEqual(Var(hub, slot::var_shader_strength), 1.0, "it rests on 1");

    // The GUI draw puts the view's surface through the shader: each channel |c - strength|.
    const double view = CallNamed(hub, "surface_create", 64, 64).Real();
    // The target is set only around the fill, so the colour lands in the view's surface and later
    // drawing goes where it did before.
    CallNamed(hub, "surface_set_target", view);
    // Packs red 200, green 100 and blue 50, the same values and order as expected below. Three
    // different levels would reveal swapped channels.
    Fill(hub, 200 + 100 * 256 + 50 * 65536);
    CallNamed(hub, "surface_reset_target");
    SetVar(hub, slot::surf, view);
    menu_test::Picture picture(hub, 128, 128);
    for (const double strength : {0.0, 0.25, 1.0}) {
        SetVar(hub, slot::var_shader_strength, strength);
        picture.Draw([&] { ksl_Object_obj_softmode_chapter_controller_Draw_64(hub, hub); });
        const double pixel = picture.Pixel(10, 10);
        const int expected[] = {200, 100, 50};
        for (int channel = 0; channel < 3; ++channel) {
            // At strength 0.25, which is 63.75 levels, red gives 136.25, green 36.25 and blue |50
            // - 63.75| = 13.75. Strength 0 leaves the colour as it is, and strength 1 gives the
            // full inverse 55, 155, 205.
            const double want = std::fabs(expected[channel] / 255.0 - strength) * 255.0;
            // The tolerance allows one whole level, since the pixel holds whole numbers and the
            // wanted value may not be one.
            game.CheckNear(Channel(pixel, channel * 8), want, 1.01,
                           "channel " + std::to_string(channel) + " at strength " + std::to_string(strength));
        }
    }
    // A lost surface is made again at the window's size and given to view 0.
    CallNamed(hub, "surface_free", view);
    // The hub's surf still holds the freed id, so this draw has to notice that the surface no
    // longer exists.
    picture.Draw([&] { ksl_Object_obj_softmode_chapter_controller_Draw_64(hub, hub); });
    // Read again after the draw, because the new surface need not have the old id.
    const double remade = Var(hub, slot::surf);
    game.Check(CallNamed(hub, "surface_exists", remade).True(), "the surface is made again");
    game.CheckEqual(CallNamed(hub, "surface_get_width", remade).Real(), 1920.0, "its width");
    game.CheckEqual(CallNamed(hub, "surface_get_height", remade).Real(), 1080.0, "its height");
    game.CheckEqual(Builtin_Real(hub, var::view_surface_id, Element(0)), remade, "view 0 draws into it");
}

TEST(ChapterHub, ItSlidesItsStripsDrawsItsTextsAndInvertsThePicture)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        // Strips reads the bottom text and needs more than 34 characters of it, so a language is
        // chosen before the hub is made.
        Cell_Set(Global_Cell(global::language), "english");
        Unlock(1, 1, 1);
        // With no last chapter the hub starts on chapter 1 with ngp off, whatever ngp_active
        // holds.
        SetGlobal(global::last_chapter, 0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        if (!hub) return game.Check(false, "a hub is made");
        Strips(game, hub, title);
        Inversion(game, hub, title);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
