// The title screen in room_intro: what its controller makes, the intro delay, the cursor with its
// wrap and repeat limit, the way into the new-game menu and back, the hidden code, the title
// picture's opening and the drawing of the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// Windows virtual-key codes. Digits and capital letters have codes equal to their characters, so
// the tests hand '9' or 'B' straight to Tap and need no constant for them.
constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkDown = 40;

// room_intro entered and its title controller found; null (with a failure) without one.
CInstance* EnterTitle(GameChild& game)
{
    // Null means the calling test must stop at once. Each caller does so with a plain return,
    // because the check below has already recorded that the controller was missing.
    if (!game_test::EnterIntro(game)) return nullptr;
    CInstance* title = game.Find(obj::obj_title);
    game.Check(title != nullptr, "the title controller is in room_intro");
    return title;
}

// Instance variables hold ids as reals, so the id is cut to the integer key the id map uses. An id
// that is not found has to be caught by the caller, and each use below tests for null before
// reading from the result.
CInstance* Instance(double id) { return Instance_FindById(int32_t(id)); }

// The title's draw event over the room as the game draws it: on an opaque ground (black here),
// which the title's background picture multiplies.
void DrawOverTheRoom(CInstance* title)
{
    menu_test::Fill(title, 0);
    ksl_Object_obj_title_Draw_0(title, title);
}

// The argument any is just the instance on which the builtin is called, not a filter. The title
// serves while its room lasts; after the room change one of the circles takes its place. Ids that
// resolve to no instance are left out, so the list can be shorter than the count.
std::vector<CInstance*> Circles(GameChild& game, CInstance* any)
{
    std::vector<CInstance*> circles;
    for (int n = 0; n < game.CountOf(obj::obj_bgCircles); ++n)
        if (CInstance* circle = Instance(CallNamed(any, "instance_find", obj::obj_bgCircles, n).Real())) circles.push_back(circle);
    return circles;
}

int VisibleCount(const std::vector<CInstance*>& instances)
{
    int visible = 0;
    // visible is read as a real, and the engine takes a real above 0.5 as true; the same threshold
    // is used here instead of a comparison with 1.
    for (CInstance* instance : instances) visible += Builtin_Real(instance, var::visible) > 0.5 ? 1 : 0;
    return visible;
}

TEST(TitleScreen, TheControllerMakesItsMenusAndShowsTheTitleAfterTheIntroDelay)
{
    // The body runs through ExpectInGameChild and reports with game.Check and its relatives, not
    // with gtest's own macros. A return leaves just this lambda, so failures noted before it still
    // count.
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        // This has to be read before any frame is run by the test: the same global is 1 once the
        // title has shown, as checked further down.
        game.CheckEqual(Global_Real(global::first_launch), 0.0, "first_launch on the first visit");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing"), "the screen before the delay");
        game.CheckEqual(game_test::ValueText(Global_Cell(global::gameState)), Quoted("pause"), "gameState");
        game.CheckEqual(Text(title, slot::currentPosition), Quoted("new game"), "the entry under the cursor");
        game.CheckEqual(game.CountOf(obj::obj_gelshape_title), 1, "title pictures");
        CInstance* newgame = Instance(Var(title, slot::newgame_select));
        CInstance* options = Instance(Var(title, slot::options_select));
        // Records the failure and leaves in one statement, which works because Check returns
        // nothing. Going on would read through a null pointer in the lines below.
        if (!newgame || !options) return game.Check(false, "both menus are made and kept");
        game.CheckEqual(newgame->objectIndex, obj::obj_newgame_select, "newgame_select's object");
        game.CheckEqual(options->objectIndex, obj::obj_options_select, "options_select's object");
        game.CheckEqual(Builtin_Real(newgame, var::x), 760.0, "the new-game menu's x");
        game.CheckEqual(Builtin_Real(newgame, var::y), 540.0, "the new-game menu's y");
        game.CheckEqual(Var(newgame, slot::active), 0.0, "the new-game menu waits");
        // current_res is a position in the options menu's list of resolutions, not a width.
        game.CheckEqual(Var(options, slot::current_res), 9.0, "the options menu finds 1920 in its resolutions");

        // The first visit since start-up: the background starts at frame 5 and runs to 9 while
        // no menu screen shows; the title follows 20 steps after creation.
        game.RunFrames(10);
        // Ten steps are enough for the frame to climb from 5 to 9 and stay there, yet few enough
        // that the 20-step delay is still running and no menu screen has stopped the climb.
        game.CheckEqual(Var(title, slot::anim_pos), 9.0, "the background frame before the title");
        // Together with the ten steps above this makes 22, past the 20-step delay even if entering
        // the room used none of it.
        game.RunFrames(12);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the screen after the delay");
        game.CheckEqual(Global_Real(global::first_launch), 1.0, "first_launch");
        game.RunFrames(20);
        // The frame needs time to run back down from 9, so it is checked 20 steps later and not as
        // soon as the title appears.
        game.CheckEqual(Var(title, slot::anim_pos), 0.0, "the background back at frame 0 on the title");
        // With no level select asked for, the passage the title made has removed itself.
        game.CheckEqual(game.CountOf(obj::obj_goto_levelselect), 0, "the level-select passage is gone");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(TitleScreen, TheCursorWrapsAndWaitsTwelveStepsBetweenMoves)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        // Passes the 20-step delay, so the title is showing before the first key is pressed.
        game.RunFrames(25);
        // The rows build on each other: every press starts from the entry the previous row
        // reached. Down goes 0, 1, 2 and wraps to 0; up from 0 wraps to 2 and then goes to 1.
        // Reordering or removing a row changes what the later ones must expect.
        const struct {
            int32_t key;
            double posNum;
            const char* position;
        } moves[] = {{kVkDown, 1, "options"}, {kVkDown, 2, "quit"}, {kVkDown, 0, "new game"}, {kVkUp, 2, "quit"}, {kVkUp, 1, "options"}};
        for (const auto& move : moves) {
            // One step more than the twelve-step limit, so the previous row's move can no longer
            // block this press.
            game.RunFrames(13);
            Tap(game, title, move.key);
            const std::string what = std::string("after ") + (move.key == kVkDown ? "down" : "up") + " to " + move.position;
            game.CheckEqual(Var(title, slot::posNum), move.posNum, what + ": posNum");
            game.CheckEqual(Text(title, slot::currentPosition), Quoted(move.position), what + ": currentPosition");
            // selection holds one flag per entry and must agree with posNum. With posNum 2 the
            // flags are 0, 0, 1, so this also catches an old flag that was not cleared when the
            // cursor left.
            for (int32_t entry = 0; entry < 3; ++entry)
                game.CheckEqual(Cell_ElementReal(Self_Cell(title, slot::selection), Element(entry)), entry == move.posNum ? 1.0 : 0.0,
                                what + ": selection " + std::to_string(entry));
        }
        game.Check(CallNamed(title, "audio_is_playing", game_sound::snd_blipBlop2).True(), "the move sound");
        // A second press within twelve steps of a move is ignored.
        Tap(game, title, kVkDown);
        // The table ended on entry 1. Had this press been taken, the cursor would now be on entry
        // 2.
        game.CheckEqual(Var(title, slot::posNum), 1.0, "a press right after a move");
        // With controls off nothing moves.
        Cell_Set(Self_Cell(title, slot::controls), 0.0);
        // Waits out the repeat limit first, so that the switched-off controls are the one reason
        // left for the press to do nothing.
        game.RunFrames(13);
        Tap(game, title, kVkDown);
        game.CheckEqual(Var(title, slot::posNum), 1.0, "a press with controls off");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(TitleScreen, NewGameOpensTheMenuAfterHalfASecondAndCancelComesBack)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        Cell_Set(Global_Cell(global::chapter2_unlocked), 0.0);
        game.RunFrames(25);
        CInstance* newgame = Instance(Var(title, slot::newgame_select));
        if (!newgame) return game.Check(false, "the new-game menu exists");
        Tap(game, title, kVkEnter);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("new game"), "the screen after choosing new game");
        game.CheckEqual(Var(title, slot::screenPos), 1.0, "screenPos");
        game.Check(CallNamed(title, "audio_is_playing", game_sound::snd_elecRattle).True(), "the choice's sound");
        // Pressed just after the choice, while the half second before cancel is accepted is still
        // running.
        Tap(game, title, kVkEscape);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("new game"), "cancel within half a second");
        // A Tap lasts two steps. The choice falls in the first of the four steps taken by Enter
        // and Escape, so three steps of fading remain, each 5/60: alpha is -0.25. The step counts
        // in the rest of this test go on from these three.
        game.CheckNear(Var(title, slot::alpha), -3 * 5.0 / 60.0, 1e-9, "the menu text fading out");
        // The text's opacity is 1.25 + alpha, clamped: opaque for three steps of the fade, gone
        // after fifteen.
        menu_test::Picture picture(title);
        // One band around all three entry rows; it spans the separate rows used in the palette
        // test, from the top of the first to the bottom of the last.
        const menu_test::Band entries{700, 620, 1220, 890};
        // The opacity is read inside the drawing callback, right after the title's draw event,
        // while the value that event set is still current. The start value -1 matches none of the
        // expectations, so a callback that never ran would fail. Every call also redraws the
        // picture, which is why the Lit checks that follow a call describe that same draw.
        const auto drawnAlpha = [&] {
            double alpha = -1;
            picture.Draw([&] {
                DrawOverTheRoom(title);
                alpha = CallNamed(title, "draw_get_alpha").Real();
            });
            return alpha;
        };
        game.CheckNear(drawnAlpha(), 1.0, 0.003, "opaque after three steps of the fade");
        game.RunFrames(1);
        // 1.25 - 4 * 5/60 is about 0.917, the first step at which the clamp at 1 no longer hides
        // the fade.
        game.CheckNear(drawnAlpha(), 1.25 - 4 * 5.0 / 60.0, 0.003, "fading at the fourth step");
        game.Check(picture.Lit(entries) > 40, "the entries still show at the fourth step");
        game.RunFrames(10);
        // After fourteen steps the opacity is 1.25 - 14 * 5/60, about 0.083. The next step brings
        // it to exactly zero apart from rounding, so the two checks fix the end of the fade to a
        // single step.
        game.Check(drawnAlpha() > 0.05, "not gone after fourteen steps");
        game.RunFrames(1);
        game.CheckNear(drawnAlpha(), 0.0, 1e-9, "gone after fifteen steps");
        game.CheckEqual(picture.Lit(entries), 0, "no entry drawn after fifteen steps");

        game.RunFrames(15);   // alarm 8 fires 30 steps after the choice
        // The steps since the choice add up as 3 + 1 + 10 + 1 + 15 = 30. Changing any of the waits
        // above moves this check off the alarm.
        game.CheckEqual(Var(newgame, slot::active), 1.0, "the new-game menu is active");
        game.RunFrames(1);
        game.CheckEqual(Var(newgame, slot::notice_spawn), 1.0, "the notices are asked for once");
        game.RunFrames(3);   // nothing to show: the notice box hands the input back
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 0, "the empty notice box left");
        // The menu becomes active before it accepts input: the notice box stands in between and
        // gives the controls back when it leaves. Checking active alone would not show that the
        // menu can be used.
        game.CheckEqual(Var(newgame, slot::controls), 1.0, "the menu has its input");
        game.CheckEqual(Var(newgame, slot::alpha), 1.0, "the notice box's end shows the menu");
        // An upper bound and not an equality, since the opacity is clamped when drawn and alpha
        // itself may run below -1.25. The small margin allows for the rounding of repeated 5/60
        // steps.
        game.Check(Var(title, slot::alpha) <= -1.25 + 1e-9, "the menu text is gone");

        // While a sub-screen of the new-game menu is open the title leaves cancel to it.
        Cell_Set(Self_Cell(newgame, slot::chapter_active), 1.0);
        // By now the half second is long over, so chapter_active is the one thing that can hold
        // this cancel back. The same key is pressed again below with the flag cleared, and then it
        // works.
        Tap(game, title, kVkEscape);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("new game"), "cancel with chapter_active on");
        game.CheckEqual(Var(newgame, slot::active), 1.0, "the new-game menu stays with chapter_active on");
        Cell_Set(Self_Cell(newgame, slot::chapter_active), 0.0);

        Tap(game, title, kVkEscape);
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "cancel after half a second");
        game.CheckEqual(Var(newgame, slot::active), 0.0, "the new-game menu is put away");
        game.CheckEqual(Text(title, slot::currentPosition), Quoted("new game"), "the cursor kept its entry");
        game.Check(CallNamed(title, "audio_is_playing", game_sound::snd_rattler6).True(), "the cancel sound");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(TitleScreen, TheHiddenCodeIsTakenOnceAndLeadsToTheNewAgeRoom)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        game.RunFrames(25);
        CInstance* picture = game.Find(obj::obj_gelshape_title);
        CInstance* globals = game.Find(obj::obj_globalvars);
        // Both are needed further down: the code changes variables in the title picture and in
        // obj_globalvars as well as in the title itself.
        if (!picture || !globals) return game.Check(false, "the title picture and the set-up object exist");
        Tap(game, title, 'A');
        game.CheckEqual(Text(title, slot::keyboard_inputs), Quoted(""), "another key is not collected");
        std::vector<GameScriptCall> scripts;
        GameScriptCalls_Record(&scripts);
        for (int32_t key : {'9', '3', '7'}) Tap(game, title, key);
        // The recorder was given the address of a local vector, so it is detached as soon as the
        // three keys are in, before the list is read and before the vector goes out of scope.
        GameScriptCalls_Record(nullptr);
        // Each digit is put in front of the earlier ones: 9 gives "9", 3 gives "39" and 7 gives
        // "739".
        game.CheckEqual(Text(title, slot::keyboard_inputs), Quoted("739"), "the digits, latest first");
        game.Check(CallNamed(title, "audio_is_playing", game_sound::snd_rattler4).True(), "the code's rattle plays");
        int changes = 0;
        for (const GameScriptCall& call : scripts) {
            // Other scripts may run during these steps and are recorded too; entries are told
            // apart by their function, and only music changes are counted.
            if (call.script != ksl_Script_music_change_track) continue;
            ++changes;
            // The size is tested first, so the arguments are not indexed in a shorter call. Which
            // track is asked for is not compared here; the check of music_current_track below
            // covers it.
            game.Check(call.arguments.size() == 4 && call.arguments[1].Real() == 5000 && call.arguments[2].Real() == 1 &&
                           call.arguments[3].Real() == 0,
                       "the music changes over 5000 ms, at volume 1, with no fade-in");
        }
        game.CheckEqual(changes, 1, "one music change");
        game.CheckEqual(Var(title, slot::spooky_secret), 1.0, "the code is taken");
        game.CheckEqual(Global_Real(global::new_age), 1.0, "new_age");
        game.CheckEqual(Var(title, slot::controls), 0.0, "the menu's input is off");
        game.CheckEqual(Var(globals, slot::long_blackout), 1.0, "the slow blackout");
        game.CheckEqual(Var(picture, slot::fade_from_black), 1.0, "the cover is drawn");
        game.CheckEqual(Var(picture, slot::b_alpha_cue), 0.0, "the cover does not lift");
        const double alarm = Builtin_Real(title, var::alarm, Element(5));
        // The code is taken in the first step of the last Tap and the alarm is set to 300; the
        // Tap's second step has already counted it down by one.
        game.CheckEqual(alarm, 300.0 - 1.0, "the room change 300 steps after the code");
        game.CheckEqual(Global_Real(global::music_current_track),
                        Cell_ElementReal(Global_Cell(global::music_track), Element(10)), "track 10 is current");
        // Typed again, nothing changes.
        Builtin_SetReal(title, var::alarm, 50, Element(5));
        for (int32_t key : {'9', '3', '7'}) Tap(game, title, key);
        // 50 serves as a marker. Three Taps of two steps each take 6 from it, leaving 44; had the
        // code been taken a second time, the alarm would stand near 300 again.
        game.CheckEqual(Builtin_Real(title, var::alarm, Element(5)), 50.0 - 6.0, "no second timer");
        // Runs the alarm's event directly instead of waiting for the countdown. The frames after
        // it give the room change time to happen.
        ksl_Object_obj_title_Alarm_5(title, title);
        game.RunFrames(2);
        game.CheckEqual(game.CurrentRoom(), game_room::room_newage, "room_newage");
    });
}

// The opening of the title picture: the picture fades in under the cover for 30 steps, the cover
// starts to lift at step 42 and is no longer drawn from step 72; fade_out fades the picture away.
TEST(TitleScreen, ThePictureFadesInUnderACoverThatLifts)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        CInstance* picture = Instance(Var(title, slot::title));
        if (!picture) return game.Check(false, "the title keeps its picture");
        // Entering the room may already have used some steps, so the age of the picture is worked
        // out from its alarm, which starts at 42 and loses one a step: a reading of 40 means 2
        // steps have run. The waits below are measured from this.
        const int ran = 42 - int(Builtin_Real(picture, var::alarm, Element(1)));   // steps since creation
        // An alarm that has already fired reads -1, which would give 43 and fail here, instead of
        // making the next wait negative.
        game.Check(ran >= 0 && ran < 10, "the picture was made on entering: " + std::to_string(ran));
        // Stops exactly one step short of 42. With 2 steps already run this waits 39, reaching
        // step 41, so that the single frame below is the one in which the cover starts to lift.
        game.RunFrames(42 - ran - 1);
        game.CheckEqual(Var(picture, slot::b_alpha), 1.0, "the cover before step 42");
        game.CheckNear(Var(picture, slot::alpha), 1.0, 1e-9, "the picture faded in within 30 steps");
        game.RunFrames(1);
        game.CheckEqual(Var(picture, slot::b_alpha_cue), 1.0, "the cover lifts from step 42");
        // From step 42 to step 72, where the cover must be both clear and no longer drawn.
        game.RunFrames(30);
        game.Check(Var(picture, slot::b_alpha) <= 1e-9, "the cover is clear after 30 steps");
        game.CheckEqual(Var(picture, slot::fade_from_black), 0.0, "the cover is not drawn from step 72");
        Cell_Set(Self_Cell(picture, slot::fade_out), 1.0);
        game.RunFrames(30);
        // The bound allows the last step to overshoot zero a little and leaves room for the
        // rounding of thirty small subtractions.
        game.Check(Var(picture, slot::alpha) <= 1e-9, "fade_out takes half a second");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The entries in font_60 around the room's middle column: the one under the cursor in the
// painted-wall colour, the others in the wall colour; drawn additively over black they keep their
// colours. Faded out, nothing shows. Each draw fades the menus; the room's end shows the
// background circles; the room keys B and N act with the menu's input off.
TEST(TitleScreen, TheEntriesAreDrawnInThePaletteColours)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = EnterTitle(game);
        if (!title) return;
        game.RunFrames(25);
        // 65280 fills only the middle byte of a colour and 255 only the lowest, so the two share
        // no channel. A pixel of one can therefore not be counted as the other, even where the
        // edges of the letters are dimmed.
        constexpr double kWall = 65280;
        constexpr double kPainted = 255;
        Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kWall);
        Cell_Set(Global_Cell(global::first_colour + palette::wallPaintedColor), kPainted);
        // One band per entry in the order new game, options, quit: each 70 pixels high, 100 apart
        // and centred on x 960. The gaps keep one entry's pixels out of its neighbour's count.
        const menu_test::Band rows[] = {{700, 620, 1220, 690}, {700, 720, 1220, 790}, {700, 820, 1220, 890}};
        menu_test::Picture picture(title);
        for (int32_t chosen = 0; chosen < 3; ++chosen) {
            // The flags are written directly and no frame is run before the draw, so the cursor's
            // own handling cannot set them back and each choice is tested without key presses or
            // waits.
            for (int32_t entry = 0; entry < 3; ++entry)
                Cell_SetElement(Self_Cell(title, slot::selection), Element(entry), entry == chosen ? 1.0 : 0.0);
            picture.Draw([&] { DrawOverTheRoom(title); });
            for (int32_t entry = 0; entry < 3; ++entry) {
                const std::string what = "cursor on " + std::to_string(chosen) + ", entry " + std::to_string(entry);
                const double mine = entry == chosen ? kPainted : kWall;
                const double others = entry == chosen ? kWall : kPainted;
                game.Check(picture.Count(rows[entry], mine) > 40, what + ": drawn in its colour");
                // A count of zero matters as much as the one above: it shows that an entry is not
                // drawn in both colours, one over the other.
                game.CheckEqual(picture.Count(rows[entry], others), 0, what + ": not in the other colour");
            }
        }
        game.CheckEqual(picture.Lit({0, 0, 600, 500}), 0, "nothing outside the entries");
        // The exact edge of the fade: the text's opacity is 1.25 + alpha, which is 0 here.
        Cell_Set(Self_Cell(title, slot::alpha), -1.25);
        picture.Draw([&] { DrawOverTheRoom(title); });
        game.CheckEqual(picture.Lit(rows[0]) + picture.Lit(rows[1]) + picture.Lit(rows[2]), 0, "faded out");

        // Each draw moves the menu shown by currentScreen 0.01 towards opaque and the other
        // towards transparent, stopping at 1 and 0.
        CInstance* newgame = Instance(Var(title, slot::newgame_select));
        CInstance* options = Instance(Var(title, slot::options_select));
        if (!newgame || !options) return game.Check(false, "the two menus exist");
        // The first three rows start in the middle, so movement in either direction can be seen;
        // "title" belongs to neither menu, so both fall to 0.49. The last two start at the ends,
        // where one more 0.01 would give 1.01 or -0.01 without the stops.
        const struct {
            const char* screen;
            double newgameBefore, optionsBefore, newgameAfter, optionsAfter;
        } fades[] = {{"new game", 0.5, 0.5, 0.51, 0.49}, {"options", 0.5, 0.5, 0.49, 0.51}, {"title", 0.5, 0.5, 0.49, 0.49},
                     {"new game", 1.0, 0.0, 1.0, 0.0},   {"options", 0.0, 1.0, 0.0, 1.0}};
        for (const auto& fade : fades) {
            Cell_Set(Self_Cell(title, slot::currentScreen), fade.screen);
            Cell_Set(Self_Cell(newgame, slot::alpha), fade.newgameBefore);
            Cell_Set(Self_Cell(options, slot::alpha), fade.optionsBefore);
            // The title's draw event must run once per row. A second call would move both values
            // by another 0.01 and break the expected results.
            picture.Draw([&] { DrawOverTheRoom(title); });
            const std::string what = std::string(fade.screen) + " from " + std::to_string(fade.newgameBefore) + ", " +
                                     std::to_string(fade.optionsBefore) + ": ";
            game.CheckNear(Var(newgame, slot::alpha), fade.newgameAfter, 1e-12, what + "the new-game menu");
            game.CheckNear(Var(options, slot::alpha), fade.optionsAfter, 1e-12, what + "the options menu");
        }

        // The room's end makes every background circle visible; the circles outlive the room, and
        // B leads to room_load_save, which leaves them as they are.
        if (game.CountOf(obj::obj_bgCircles) < 2) CallNamed(title, "instance_create", 0, 0, obj::obj_bgCircles);
        // The pointers are collected before the room changes and used again after it, which is
        // possible because the circles outlive the room.
        std::vector<CInstance*> circles = Circles(game, title);
        game.Check(circles.size() >= 2, "background circles in the title room");
        for (CInstance* circle : circles) Builtin_SetReal(circle, var::visible, 0.0);
        // Runs a frame with the circles hidden, to show that an ordinary step does not bring them
        // back. Otherwise their being visible later would say nothing about the room's end.
        game.RunFrames(1);
        game.CheckEqual(VisibleCount(circles), 0, "the circles hidden before the room ends");
        // The room keys act with the menu's input off.
        Cell_Set(Self_Cell(title, slot::controls), 0.0);
        Tap(game, title, 'B');
        game.CheckEqual(game.CurrentRoom(), game_room::room_load_save, "B leaves the title room");
        // The search now runs on a circle, because the title belonged to the room that has just
        // been left.
        game.CheckEqual(int(Circles(game, circles[0]).size()), int(circles.size()), "the circles kept through the room change");
        game.CheckEqual(VisibleCount(circles), int(circles.size()), "every circle visible after the room's end");

        // N, also with the input off, goes to the room after room_intro.
        if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "room_intro again");
        // The earlier title pointer belongs to the first visit, so the controller must be looked
        // up again, and its controls switched off again, before N is pressed.
        title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "a title again");
        Cell_Set(Self_Cell(title, slot::controls), 0.0);
        Tap(game, title, 'N');
        game.CheckEqual(game.CurrentRoom(), game_room::room_level_editor, "N leads to room_level_editor");
    });
}

}  // namespace
