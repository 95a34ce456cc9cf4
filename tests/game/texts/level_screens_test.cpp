// The level-complete prompt and the death screen: their timelines in frames, the time display's
// sounds and layout read back from a surface, the picture display's shader switch; the drawn
// shapes' triggers and ends, the checkboxes of the larger rooms; the stick overlay's markers and
// fades.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "../../tools/font_sheet_reader.h"
#include "core/value_string.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/manifest_fonts.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/ripple_draw_calls.h"
#include "game/texts/texts_test_kit.h"
#include "runner/instances/instance_commands.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Picture;
using namespace texts_test;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;


// A level controller that holds only the variables the texts read: an inert instance changed
// into the controller without its events. Its own step needs a whole level, so frames run only
// while it is deactivated (Sleep); the texts' events that read it are run directly.
void Sleep(CInstance* any) { CallNamed(any, "instance_deactivate_object", obj::obj_level_controller); }
// Undoes Sleep. The shapes read the controller's wall_controller in their step event, so it has to
// be active again before Steps is run on one of them.
void Wake(CInstance* any) { CallNamed(any, "instance_activate_object", obj::obj_level_controller); }
void Steps(CInstance* self, int count)
{
    for (int n = 0; n < count; ++n) Perform(self, 3, 0);
}
// Returns the controller active. Callers either run no frames while it is, or put it to Sleep
// before they do.
CInstance* StandInLevelController(CInstance* any)
{
    CInstance* controller = Create(any, obj::obj_drawn_hardmode);
    Command_ChangeInstance(controller, obj::obj_level_controller, false);
    // The change runs no create event, so the variables are given here; a test then overrides the
    // ones it is about.
    SetVar(controller, slot::wall_controller, 0);
    SetVar(controller, slot::restarting, 0);
    SetVar(controller, slot::current_level_timer, 0);
    return controller;
}

// How far right of where a line of icon text starts its first icon's first white column stands in
// row y: the icon picture's own margin at its size, which follows the font's letter M.
int IconMargin(Picture& picture, CInstance* any, double font, int y, const std::string& text)
{
    // The start is taken off again at the end, so the result is a bare offset: a first white
    // column at 104 gives 4. The picture passed in is overwritten, and a caller that still needs
    // its contents must draw them again.
    constexpr int kStart = 100;
    picture.Draw([&] {
        Blank(any, 1920, 1080);
        DrawIconText(any, font, kWhite, 0, kStart, y, text);
    });
    return LitSpan(picture, y, 0, 1920, true).first - kStart;
}

// Where the middle of a centred line's ink stands from its x: half its advance left, then its ink,
// in the font's own rendering.
double InkMiddleFromCentre(double font, const std::u16string& text)
{
    // The font's file is looked up by the font's name and rendered at the font's own size, so the
    // expected place does not come from the game's text drawing.
    const font_sheet::Line line =
        font_sheet::RenderLine(manifest_fonts::FontFiles()[Font_GetName(int32_t(font))], Font_Get(int32_t(font))->size, text);
    // With an advance of 40, ink starting 3 in and 30 wide: -20 + 3 + 15 = -2, so the ink's middle
    // stands 2 pixels left of the line's x.
    return -line.advance / 2.0 + line.left + line.width / 2.0;
}

// Goes through two prompts in one game: first with time_mode 0, which shows the pictures and is
// timed frame by frame, then with time_mode 1, which shows the times and is only drawn. The first
// is destroyed before the second is made. The globals set for the times also feed the room table
// at the end.
TEST(LevelScreens, TheLevelCompletePromptFadesInOnItsTimelineAndLaysOutTheTimes)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        // The timeline depends on the room speed: at 60, alarm 1 is due after 60 x 1.4 = 84 steps.
        Builtin_SetReal(any, var::room_speed, 60);
        Cell_Set(Global_Cell(global::time_mode), 0.0);
        CInstance* pictures = Create(any, obj::obj_pressA, 300, 300);
        game.CheckEqual(Builtin(pictures, var::x), 960.0, "x is the window's middle");
        game.CheckEqual(Builtin(pictures, var::y), 0.0, "y is its top");
        game.CheckEqual(Var(pictures, slot::text_active), 0.0, "without the timer option: the pictures");
        game.CheckEqual(double(game.CountOf(obj::obj_radial_blur_moving)), 0.0, "no radial blur");
        game.RunFrames(50);
        // Compared with a hair above 0, since an alpha built up in small steps may miss an exact
        // 0, and one still below 0 is just as invisible.
        game.Check(Var(pictures, slot::congrats_alpha) <= 1e-9, "invisible for 50 steps");
        game.RunFrames(1);
        game.Check(Var(pictures, slot::congrats_alpha) > 0, "then visible");
        // 50 + 1 frames have run; 32 more make 83, the last one before the alarm is due.
        game.RunFrames(84 - 51 - 1);
        game.CheckEqual(Var(pictures, slot::continue_trigger), 0.0, "alarm 1 not yet");
        game.RunFrames(1);
        game.CheckEqual(Var(pictures, slot::continue_trigger), 1.0, "alarm 1 at room_speed x 1.4");
        // Read just before the blackout, so that the two sinking steps (2 x 0.21 = 0.42) are
        // measured from wherever the fade stood.
        const double music = Var(pictures, slot::music_alpha);
        Target_SetReal(obj::obj_globalvars, slot::blackout, 1);
        game.RunFrames(2);
        game.CheckNear(Var(pictures, slot::music_alpha), music - 0.42, 1e-9, "blackout sinks music_alpha by 0.21");
        game.CheckEqual(Var(pictures, slot::congrats_alpha), 0.0, "and holds the others at 0");
        Target_SetReal(obj::obj_globalvars, slot::blackout, 0);

        // Without the ripple controller's shader switch the pictures draw nothing.
        Picture picture(any, 1920, 1080);
        // The blackout has left this alpha at 0. With both set to 1, an empty picture in the first
        // drawing can only come from the shader switch, not from transparency.
        SetVar(pictures, slot::congrats_alpha, 1);
        SetVar(pictures, slot::continue_alpha, 1);
        // Performs the Draw GUI event of the one instance given, on a fresh blank of the window's
        // size. Nothing else in the room gets into the picture, and a pixel's place in it is the
        // place in the window.
        const auto drawGui = [&](CInstance* who) {
            picture.Draw([&] {
                Blank(any, 1920, 1080);
                Perform(who, kDraw, kDrawGui);
            });
        };
        Target_SetReal(obj::obj_controller_ripple, slot::shader_enabled, 0);
        drawGui(pictures);
        // The continue picture stands at (960, 810), its words centred there.
        game.CheckEqual(LitSpan(picture, 810, 0, 1920).first, -1, "shader_enabled 0: nothing");
        Target_SetReal(obj::obj_controller_ripple, slot::shader_enabled, 1);
        drawGui(pictures);
        // The span holds the first and last lit column of the row, both -1 when the row is dark;
        // hence the check on first before the middle is worked out.
        const auto continueWords = LitSpan(picture, 810, 0, 1920);
        game.Check(continueWords.first >= 0, "shader_enabled 1: the continue picture");
        game.CheckNear((continueWords.first + continueWords.second) / 2.0, 960, 8, "its words centred on the window");
        Game_Call(pictures, pictures, game_function::instance_destroy);

        // The time display.
        Cell_Set(Global_Cell(global::time_mode), 1.0);
        Cell_Set(Global_Cell(global::current_chapter), 1.0);
        Cell_Set(Global_Cell(global::last_chapter), 1.0);
        Cell_Set(Global_Cell(global::last_level), 3.0);
        // Only the entry for chapter 1, level 2 is filled: last_level is 3, and the time to show
        // belongs to the level before it.
        Cell_SetElement(Global_Cell(global::best_time), Element2(1, 2), 12.5);
        // From here until the controller is changed back below, no frame may run, because it stays
        // active. The times are therefore created, drawn and read without any step.
        CInstance* controller = StandInLevelController(any);
        SetVar(controller, slot::current_level_timer, 600);
        CInstance* times = Create(any, obj::obj_pressA);
        game.CheckEqual(Var(times, slot::text_active), 1.0, "the timer option: the times");
        game.CheckEqual(double(game.CountOf(obj::obj_radial_blur_moving)), 1.0, "one moving radial blur");
        game.Check(CallNamed(any, "audio_is_playing", Self_Cell(times, slot::aud)).True() &&
                       CallNamed(any, "audio_is_playing", Self_Cell(times, slot::aud2)).True(),
                   "the strings sound twice");
        // A fourth is the frequency ratio 4:3, so the pitch is 1.3333.
        game.CheckNear(CallNamed(any, "audio_sound_get_pitch", Self_Cell(times, slot::aud2)).Real(), 1.3333, 1e-4,
                       "the second a fourth higher");
        // No step has run since the prompt was made, so its fades have not begun; the alphas are
        // set by hand to make every line visible.
        SetVar(times, slot::congrats_alpha, 1);
        SetVar(times, slot::music_alpha, 1);
        SetVar(times, slot::continue_alpha, 1);
        drawGui(times);
        game.CheckEqual(Var(times, slot::g_chapter), 1.0, "the best time of last_chapter");
        game.CheckEqual(Var(times, slot::g_level), 2.0, "and of the level before last_level");
        // The time, 600 steps at 60 a second, "10" in font_108 centred on (960, 378): its ink's middle
        // where the font puts it (the 1's stem stands right of its glyph's middle).
        const double big = Target_Get(obj::obj_languages, slot::font_108).Real();
        // Only the rows from 298 to 458 are read, which keeps the best time at 513 and the
        // continue line at 610 out of the bounds.
        const menu_test::Band time = picture.Read({0, 378 - 80, 1920, 378 + 80}).LitBounds();
        // The bounds name the first and last lit columns, so 1 is added to reach the far edge:
        // columns 950 to 969 give (950 + 969 + 1) / 2 = 960.
        game.CheckNear((time.left + time.right + 1) / 2.0, 960 + InkMiddleFromCentre(big, u"10"), 2, "the level time centred at 378");
        const auto best = LitSpan(picture, 513, 0, 1920);
        game.CheckNear((best.first + best.second) / 2.0, 960, 12, "the best time centred at 513");
        // Measured now, because IconMargin below draws its own line into the same picture.
        const auto icon = LitSpan(picture, 610, 0, 1920, true);
        const double font36 = Target_Get(obj::obj_languages, slot::font_36).Real();
        const std::string continueLine = ScriptValue_GetText(Self_Cell(times, slot::text));
        const int margin = IconMargin(picture, any, font36, 610, continueLine);
        // Brings the times back after IconMargin's drawing, for the column scan below.
        drawGui(times);
        game.CheckNear(icon.first, 960 - Var(times, slot::str_w) + 145 + margin, 1.5, "the continue line's icon");
        // Walks down one column, 3 pixels inside the icon's left edge, for its first and last
        // white row. Rows 590 to 629 would give a middle of 610. If no row is white both stay at
        // -1 and the check fails.
        int top = -1, bottom = -1;
        for (int y = 560; y < 660; ++y)
            if (picture.Pixel(icon.first + 3, y) == kWhite) {
                if (top < 0) top = y;
                bottom = y;
            }
        game.CheckNear((top + bottom + 1) / 2.0, 610.2, 1.5, "its middle at 610.2");
        game.CheckEqual(Builtin(times, var::image_alpha), 1.0, "the icon at continue_alpha");
        // The same prompt is drawn again, so the offset has to follow the language at the time of
        // drawing: 110 instead of 145. The line's text has not been replaced, and the margin
        // measured above still serves.
        Cell_Set(Global_Cell(global::language), "russian");
        drawGui(times);
        game.CheckNear(LitSpan(picture, 610, 0, 1920, true).first, 960 - Var(times, slot::str_w) + 110 + margin, 1.5, "110 in Russian");
        Cell_Set(Global_Cell(global::language), "english");

        // Which level's best time: the triangle prince's room names chapter 2, level 10; the two
        // electric-fence rooms take last_level itself. The stand-in controller has no room end.
        Command_ChangeInstance(controller, obj::obj_drawn_hardmode, false);
        // The expected values for the fence rooms rest on last_chapter 1 and last_level 3 set
        // above: the level is taken as it is, where the ordinary case gave 3 - 1 = 2.
        const struct {
            int32_t room;
            double chapter, level;
        } rooms[] = {{game_room::room_triangleprince, 2, 10},
                     {game_room::room_electricfence, 1, 3},
                     {game_room::room_electricfence_ngp, 1, 3}};
        for (const auto& row : rooms) {
            const std::string what = "room " + std::to_string(row.room);
            game.Check(game.EnterRoom(row.room), what + " is entered");
            // Set after each entry, so that nothing run while the room starts decides what the
            // prompt sees.
            Cell_Set(Global_Cell(global::time_mode), 1.0);
            Cell_Set(Global_Cell(global::current_chapter), 1.0);
            CInstance* prompt = Create(any, obj::obj_pressA);
            if (!prompt) return game.Check(false, what + ": the prompt");
            drawGui(prompt);
            game.CheckEqual(Var(prompt, slot::g_chapter), row.chapter, what + ": the best time's chapter");
            game.CheckEqual(Var(prompt, slot::g_level), row.level, what + ": and level");
        }
    });
}

TEST(LevelScreens, TheDeathScreenFadesInAndFallsAwayWhileTheLevelRestarts)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        // Counted first because the room may hold some already; the check is on the difference.
        const int before = game.CountOf(obj::obj_level_complete_controller);
        CInstance* died = Create(any, obj::obj_youDied, 100, 100);
        game.CheckEqual(game.CountOf(obj::obj_level_complete_controller), before + 1, "it makes a completion controller");
        game.RunFrames(31);
        game.Check(Builtin(died, var::image_alpha) <= 0, "invisible for 31 steps");
        game.RunFrames(1);
        game.Check(Builtin(died, var::image_alpha) > 0, "visible after 32");
        game.CheckEqual(Builtin(died, var::x), 960.0, "x at the view's middle");
        game.CheckEqual(Builtin(died, var::y), 540.0, "y at the view's middle");
        // 31 + 1 + 61 = 93 steps so far; the next one is the 94th.
        game.RunFrames(61);
        game.Check(Var(died, slot::alpha) < 1, "not opaque after 93");
        game.RunFrames(1);
        game.Check(Var(died, slot::alpha) >= 1, "opaque after 94");
        // The last increment may carry alpha a little past 1, so the value reached is kept and
        // compared, not 1 itself.
        const double opaque = Var(died, slot::alpha);
        game.RunFrames(1);
        game.CheckEqual(Var(died, slot::alpha), opaque, "no further increment");
        CInstance* controller = StandInLevelController(any);
        SetVar(controller, slot::restarting, 1);
        Steps(died, 2);
        game.CheckNear(Var(died, slot::alpha), opaque - 0.42, 1e-9, "restarting: 0.21 a step");
        Sleep(any);

        Picture picture(any, 1920, 1080);
        // The restart has been sinking the screen's alpha; the drawing goes by image_alpha, so
        // that is set to full by hand.
        Builtin_SetReal(died, var::image_alpha, 1);
        Cell_Set(Global_Cell(global::room_type), 0.0);
        // Flat waves (no amount, no speed, a distortion of 1: the lookups are not moved; a distortion
        // of 0 would divide nothing by nothing and look up the page at no place at all): the
        // picture's words are checked where they lie, from (1060, 540), not the ripple its
        // controller's random waves would give it.
        for (int32_t wave : {slot::var_wave_amount, slot::var_wave_speed}) Target_SetReal(Var(died, slot::con), wave, 0);
        Target_SetReal(Var(died, slot::con), slot::var_wave_distortion, 1);
        picture.Draw([&] {
            Blank(any, 1920, 1080);
            Perform(died, kDraw, kDrawGui);
        });
        // The picture stands 100 pixels right of the middle, and its words 100 pixels left of its
        // origin: they are centred on the window, from its top 80 pixels above the middle.
        const auto words = LitSpan(picture, 540, 0, 1920);
        game.Check(words.first >= 0, "the try-again picture's words at the middle");
        game.CheckNear((words.first + words.second) / 2.0, 960, 8, "the try-again picture's words centred on the window");
        // The picture's top is at 540 - 80 = 460, so row 450 lies 10 pixels clear of it.
        game.CheckEqual(LitSpan(picture, 450, 0, 1920).first, -1, "nothing above the picture");
        Builtin_SetReal(died, var::image_alpha, 0);
        picture.Draw([&] {
            Blank(any, 1920, 1080);
            Perform(died, kDraw, kDrawGui);
        });
        game.CheckEqual(LitSpan(picture, 540, 0, 1920).first, -1, "at image_alpha 0 nothing");
    });
}

TEST(LevelScreens, DrawnShapesComeWithTheirWallGroupsAndTheTicksSound)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        // The alarms are given in seconds times this: 2.5 x 120 = 300 for the square and 3.5 x 120
        // = 420 for the triangle.
        Builtin_SetReal(any, var::room_speed, 120);
        Cell_Set(Global_Cell(global::gameState), "active");
        // A shape's draw event draws nothing; its draw end draws its sprite through the ripple shader,
        // the square at its own size, the triangle (k 0.66) and the checkboxes (k 1) at k times the
        // view's size against 1920 x 1080 and additively.
        const auto checkDrawEnd = [&](CInstance* shape, bool byView, double k, const std::string& what) {
            CompleteRippleControllers(any);
            // With the 1600 x 900 view set below, the triangle gets 0.66 x 1600 / 1920 = 0.55 and
            // the checkboxes 0.8333, the same in both directions.
            const double xScale = byView ? k * Builtin(any, var::view_wview, Element(0)) / 1920 : 1;
            const double yScale = byView ? k * Builtin(any, var::view_hview, Element(0)) / 1080 : 1;
            // Recording starts after the ripple controllers are dealt with. The draw event must
            // leave the list empty, so what is compared afterwards is the draw end's calls alone.
            enemy_test::BuiltinSpy spy(kRippleDrawing);
            Perform(shape, kDraw, 0);
            game.CheckEqual(double(spy.calls.size()), 0.0, what + ": its draw event draws nothing");
            Perform(shape, kDraw, kDrawEnd);
            game.CheckEqual(CallsDiffer(spy.calls, RippleDraw(shape, xScale, yScale, byView)), std::string(), what + ": its draw end");
        };
        // A view unlike 1920 x 1080 makes the scaling visible; at that size the factor would be
        // plain k.
        Builtin_SetReal(any, var::view_wview, 1600, Element(0));
        Builtin_SetReal(any, var::view_hview, 900, Element(0));
        // Differs from the additive mode 1, so the expected last call, which puts the global mode
        // back, cannot be confused with the first.
        Cell_Set(Global_Cell(global::global_blend_mode), 3.0);
        CInstance* lonely = Create(any, obj::obj_drawn_square, 960, 540);
        game.RunFrames(3);
        game.CheckEqual(Var(lonely, slot::active), 0.0, "without a level controller the square waits");
        CInstance* controller = StandInLevelController(any);
        SetVar(controller, slot::wall_controller, 1);
        // Made while group 1 is already current, whereas the other square has been waiting since
        // before there was a controller. Both ways of starting are covered.
        CInstance* early = Create(any, obj::obj_drawn_square, 960, 540);
        CInstance* square = lonely;
        Steps(early, 1);
        game.CheckEqual(Var(early, slot::active), 1.0, "a square whose group is current starts at its first step");
        Steps(square, 1);
        game.CheckEqual(Var(square, slot::active), 1.0, "the group starts the waiting square");
        game.CheckEqual(Builtin(square, var::alarm, Element(1)), 300.0, "its fade-out 2.5 seconds on");
        // The step that triggered the square counts as the first of the fade: 1 + 52 = 53 here,
        // and the next is the 54th.
        Steps(square, 52);
        game.Check(Var(square, slot::alpha) < 0.15 - 1e-9, "the square fades in");
        Steps(square, 1);
        game.CheckNear(Var(square, slot::alpha), 0.15, 1e-9, "to 0.15 in 54 steps");
        checkDrawEnd(square, false, 1, "the square");
        SetVar(controller, slot::wall_controller, 0);
        Steps(square, 1);
        game.CheckEqual(Builtin(square, var::alarm, Element(1)), 300.0, "the trigger fires once");
        // Alarm 1 then fades it out: 108 more steps after the one in which the alarm fires.
        Builtin_SetReal(square, var::alarm, 1, Element(1));
        // Turns the other square's alarm off, so it does not begin to fade in the frames run for
        // this one.
        Builtin_SetReal(early, var::alarm, -1, Element(1));
        // Kept as a number, because the instance pointer must not be used once the square may be
        // destroyed.
        const double squareId = square->id;
        Sleep(any);
        game.RunFrames(108);
        game.Check(Exists(any, squareId), "the square still fades out");
        game.RunFrames(1);
        game.Check(!Exists(any, squareId), "destroyed in the 109th step from its alarm 1");

        Wake(any);
        CInstance* triangle = Create(any, obj::obj_drawn_triangle, 632, 288);
        const double triangleId = triangle->id;
        // wall_controller was set back to 0 above, so two steps pass without a trigger.
        Steps(triangle, 2);
        game.CheckEqual(Var(triangle, slot::active), 0.0, "the triangle waits for group 2");
        SetVar(controller, slot::wall_controller, 2);
        Steps(triangle, 251);
        game.Check(Var(triangle, slot::alpha) < 0.7 - 1e-9, "the triangle fades in");
        Steps(triangle, 1);
        game.CheckNear(Var(triangle, slot::alpha), 0.7, 1e-9, "to 0.7 in 252 steps");
        checkDrawEnd(triangle, true, 0.66, "the triangle");
        game.CheckEqual(Builtin(triangle, var::alarm, Element(1)), 420.0, "its fade-out 3.5 seconds on");
        Builtin_SetReal(triangle, var::alarm, 1, Element(1));
        Sleep(any);
        game.RunFrames(504);
        game.Check(Exists(any, triangleId), "the triangle still fades out");
        game.RunFrames(1);
        game.Check(!Exists(any, triangleId), "destroyed in the 505th step from its alarm 1");

        CInstance* boxes = Create(any, obj::obj_drawn_checkboxes, 1152, 672);
        game.CheckEqual(Builtin(boxes, var::x), 960.0, "the checkboxes move to the room's middle (x)");
        game.CheckEqual(Builtin(boxes, var::y), 540.0, "the checkboxes move to the room's middle (y)");
        // Alarm 0 fires in frame 60, and that frame's step already fades. Frames 60 to 238 are 179
        // steps, one short of the 180 needed.
        game.RunFrames(60 + 178);
        game.Check(Var(boxes, slot::alpha) < 0.5 - 1e-9, "the checkboxes fade in");
        game.RunFrames(1);
        game.CheckNear(Var(boxes, slot::alpha), 0.5, 1e-9, "to 0.5 in 180 steps after alarm 0");
        checkDrawEnd(boxes, true, 1, "the checkboxes");
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);

        CInstance* first = Create(any, obj::obj_drawn_check1, 640, 544);
        game.Check(CallNamed(any, "audio_is_playing", game_sound::snd_hornet_lowG).True(), "the first tick: low G");
        // Made while the first tick still exists, which is what sets it apart; a pitch of 2
        // doubles the frequency, an octave.
        CInstance* second = Create(any, obj::obj_drawn_check1, 640, 544);
        game.CheckEqual(CallNamed(any, "audio_sound_get_pitch", Self_Cell(second, slot::audio)).Real(), 2.0,
                        "a later first tick: high G an octave up");
        CInstance* other = Create(any, obj::obj_drawn_check2, 1504, 544);
        game.CheckEqual(CallNamed(any, "audio_sound_get_pitch", Self_Cell(other, slot::audio)).Real(), 1.0,
                        "the second tick: high G");
        // Starts from 1, so that the 0.2 read afterwards must come from the tick's draw event.
        CallNamed(any, "draw_set_alpha", 1);
        Perform(first, kDraw, 0);
        game.CheckNear(CallNamed(any, "draw_get_alpha").Real(), 0.2, 1e-6, "a tick leaves the draw alpha at 0.2");

        // The 2375 x 1336 rooms place their checkboxes at (1152, 672); they move to the room's
        // middle, and their ripple controller stays where it was made.
        game.Check(game.EnterRoom(game_room::room_threecircles), "room_threecircles is entered");
        CInstance* placed = game.Find(obj::obj_drawn_checkboxes);
        if (!placed) return game.Check(false, "room_threecircles places its checkboxes");
        // Half of 2375 is 1187.5, and half of 1336 is 668.
        game.CheckEqual(Builtin(placed, var::x), 1187.5, "the placed checkboxes' x");
        game.CheckEqual(Builtin(placed, var::y), 668.0, "the placed checkboxes' y");
        // `con` holds the controller's id, not a pointer, so the instance is looked up before its
        // position is read.
        CInstance* ripple = Instance_FindById(int32_t(Var(placed, slot::con)));
        if (!ripple) return game.Check(false, "the checkboxes' ripple controller");
        game.CheckEqual(Builtin(ripple, var::x), 1152.0, "the ripple controller's x");
        game.CheckEqual(Builtin(ripple, var::y), 672.0, "the ripple controller's y");
    });
}

// Each marker moves 10 pixels from its rest at full deflection. A virtual SDL pad stands in for a
// real one, and the overlay is timed both before it is attached and after the game is paused.
TEST(LevelScreens, TheStickOverlayFollowsTheSticks)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        Builtin_SetReal(any, var::room_speed, 60);
        Cell_Set(Global_Cell(global::gameState), "active");
        CInstance* overlay = Create(any, obj::obj_controller_stick_tut);
        game.RunFrames(29);
        game.Check(Var(overlay, slot::alpha) < 1 - 1e-9, "fading in");
        game.RunFrames(1);
        game.CheckNear(Var(overlay, slot::alpha), 1, 1e-9, "in over 30 steps");
        game.CheckEqual(Var(overlay, slot::xx), 1570.0, "the right marker rests");
        game.CheckEqual(Var(overlay, slot::qm2), 542.0, "the left marker rests");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        // Gives back a device index, with 6 axes, 15 buttons and no hats; the index is turned into
        // an instance id below.
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        // The game has to notice and open the pad in its own frames. The wait ends as soon as it
        // is connected, or after 120 frames.
        for (int frame = 0; frame < 120 && !CallNamed(any, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
        // SDL finds a joystick by instance id only if it is already open, so a null here means the
        // game never opened the pad.
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        game.Check(pad != nullptr, "the pad is open");
        if (!pad) return;
        SDL_JoystickSetVirtualAxis(pad, 2, 32767);    // right stick right
        SDL_JoystickSetVirtualAxis(pad, 1, -32768);   // left stick up
        // SDL applies virtual axis values at its next joystick update, so frames must run before
        // the markers can move.
        game.RunFrames(2);
        game.CheckNear(Var(overlay, slot::xx), 1580, 0.01, "the right stick right");
        game.CheckNear(Var(overlay, slot::qm), 542, 0.01, "the right stick level");
        game.CheckNear(Var(overlay, slot::xx2), 1438, 0.01, "the left stick centred");
        // Up is the negative direction on the axis and on the screen: 542 - 10 = 532.
        game.CheckNear(Var(overlay, slot::qm2), 532, 0.01, "the left stick up");
        Cell_Set(Global_Cell(global::gameState), "paused");
        // Read before any paused frame has run, so the fade-out is measured over exactly 11 + 1 =
        // 12 steps.
        const double alpha = Var(overlay, slot::alpha);
        game.RunFrames(11);
        game.Check(Var(overlay, slot::alpha) > 1e-9, "fading out");
        game.RunFrames(1);
        game.Check(Var(overlay, slot::alpha) <= alpha - 1 + 1e-9, "out over 12 steps");
        // The axes keep their values until they are set again, so the marker should still stand at
        // 1570 + 10.
        game.CheckNear(Var(overlay, slot::xx), 1580, 0.01, "the markers still follow");
    });
}

}  // namespace
