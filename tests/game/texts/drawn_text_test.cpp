// The drawn text parent and its fading and title children: alarms, fade-in, dimming, fade-out
// and the end with the ripple controller, counted in frames at 60 and 120 steps a second; the
// titles' silence, the soft-game-plus title's rules, and where the titles draw.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/menu_test_kit.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/ripple_draw_calls.h"
#include "game/texts/texts_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
using menu_test::Picture;
using namespace texts_test;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// Steps per second for everything timed in these tests. Objects that turn seconds into steps in
// their create event read it there, so it is set before they are created.
void SetSpeed(CInstance* any, double speed) { Builtin_SetReal(any, var::room_speed, speed); }

// The parents have no sprite of their own; these get one, as their children do.
CInstance* CreateWithSprite(CInstance* any, int32_t object, double x = 500, double y = 500)
{
    // The sprite is assigned after creation, so the create event still runs without one.
    CInstance* instance = Create(any, object, x, y);
    Builtin_SetReal(instance, var::sprite_index, game_sprite::spr_tut_pop);
    return instance;
}

// Follows one text through alarm, fade-in, dimming and resumed fade-in, then a second text to its
// removal. Each stage is checked one frame before its end and again on it, so a timing that is off
// by one step fails. Both speeds must give the same seconds with different frame counts.
TEST(DrawnText, AlarmsFadesAndTheEndFollowTheRoomSpeed)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        // The fade-in runs only in this state; the switch to "paused" further down makes the same
        // text dim.
        Cell_Set(Global_Cell(global::gameState), "active");
        for (const int speed : {60, 120}) {
            const std::string at = " at " + std::to_string(speed);
            SetSpeed(any, speed);
            CInstance* text = CreateWithSprite(any, obj::obj_drawnText_parent);
            const double con = Var(text, slot::con);
            game.Check(Exists(any, con), "the ripple controller is made" + at);
            game.CheckEqual(Target_Real(con, slot::var_wave_distortion), 400.0, "its distortion" + at);
            const double waveSpeed = Target_Real(con, slot::var_wave_speed);
            // The two ranges are half-open on the same side: -2.2 can occur but -1.3 cannot, 1.3
            // can occur but 2.2 cannot. Each is a lower bound plus a part of 0.9.
            game.Check((waveSpeed >= -2.2 && waveSpeed < -1.3) || (waveSpeed >= 1.3 && waveSpeed < 2.2),
                       "its wave speed runs one way or the other" + at);
            // At 60 steps a second this is 29 frames and the next one is the 30th; at 120 it is 59
            // and the 60th.
            game.RunFrames(speed / 2 - 1);
            game.CheckEqual(Var(text, slot::active), 0.0, "alarm 0 not yet" + at);
            game.RunFrames(1);
            game.CheckEqual(Var(text, slot::active), 1.0, "alarm 0 after half a second" + at);
            game.Check(CallNamed(any, "audio_is_playing", Self_Cell(text, slot::audio)).True(), "a string sound" + at);
            // The frame of alarm 0 already holds the first fade step. At 60, that step and these
            // 178 make 179 of 180, and the next frame completes the fade.
            game.RunFrames(3 * speed - 2);
            // Alpha is a sum of many small fractions and may miss 1 by a rounding error, hence the
            // margin instead of an exact comparison.
            game.Check(Var(text, slot::alpha) < 1 - 1e-9, "still fading in one step before the end" + at);
            game.RunFrames(1);
            game.CheckNear(Var(text, slot::alpha), 1.0, 1e-9, "the fade-in takes three seconds" + at);
            // One more step would show as 1 + 1/180 at 60 steps a second, far outside the
            // tolerance, so this catches a fade that overshoots.
            game.RunFrames(1);
            game.CheckNear(Var(text, slot::alpha), 1.0, 1e-9, "and stops there" + at);
            Cell_Set(Global_Cell(global::gameState), "paused");
            // Dimming takes half a second from full alpha: 30 steps at 60, so after 29 of them
            // about 1/30 is left.
            game.RunFrames(speed / 2 - 1);
            game.Check(Var(text, slot::alpha) > 1e-9, "still dimming" + at);
            game.RunFrames(1);
            game.Check(Var(text, slot::alpha) <= 1e-9, "dimmed in half a second" + at);
            // The end value may lie a rounding error away from 0, so it is kept and compared with
            // itself: exactly for "stays", and as the starting point of the resumed fade.
            const double dimmed = Var(text, slot::alpha);
            game.RunFrames(2);
            game.CheckEqual(Var(text, slot::alpha), dimmed, "and stays" + at);
            Cell_Set(Global_Cell(global::gameState), "active");
            game.RunFrames(1);
            // One step of a three-second fade: 1/180 at 60, 1/360 at 120.
            game.CheckNear(Var(text, slot::alpha), dimmed + 1.0 / (3 * speed), 1e-12, "the fade-in resumes" + at);

            // A fading text: alarm 1 at 3.5 seconds, then gone with its controller.
            CInstance* fading = CreateWithSprite(any, obj::obj_drawnText_fadeOut_parent);
            // Both ids are copied while the instance lives, because after its removal only an id
            // can be asked about, not the pointer.
            const double fadingId = double(fading->id);
            const double fadingCon = Var(fading, slot::con);
            // The multiplication comes first, so 3.5 seconds stay whole: 60 * 7 / 2 is 210 frames,
            // whereas 7 / 2 alone would be cut to 3.
            game.RunFrames(speed * 7 / 2 - 1);
            game.CheckEqual(Var(fading, slot::fade_out), 0.0, "alarm 1 not yet" + at);
            game.RunFrames(1);
            game.CheckEqual(Var(fading, slot::fade_out), 1.0, "alarm 1 after 3.5 seconds" + at);
            // 0.6 seconds counted from alarm 1: 36 frames at 60, 72 at 120. Both divide evenly, so
            // the integer division loses nothing.
            const double ending = speed * 36 / 60;
            game.RunFrames(int(ending) - 1);
            game.Check(Exists(any, fadingId), "still fading out" + at);
            game.RunFrames(1);
            game.Check(!Exists(any, fadingId) && !Exists(any, fadingCon), "gone with its controller" + at);
            // Ends this round's text so that the round at the next speed starts without it.
            Game_Call(text, text, game_function::instance_destroy);
        }
    });
}

TEST(DrawnText, SoundsAndEarlyEnds)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        Cell_Set(Global_Cell(global::gameState), "active");
        SetSpeed(any, 60);
        CInstance* silent = CreateWithSprite(any, obj::obj_drawnText_parent);
        // Set before any frame runs, and so ahead of alarm 0, which is where the sound would
        // start.
        SetVar(silent, slot::sound, 0);
        CInstance* title = Create(any, obj::obj_title_chapter1);
        CInstance* plain = CreateWithSprite(any, obj::obj_drawnText_parent);
        const double plainId = double(plain->id);
        const double plainCon = Var(plain, slot::con);
        SetVar(plain, slot::fade_out, 1);
        game.RunFrames(1);
        game.Check(!Exists(any, plainId) && !Exists(any, plainCon), "fade_out at alpha 0 ends it at the next step");
        // With the frame above this makes 31, one past the half second in which alarm 0 comes.
        game.RunFrames(30);
        game.CheckEqual(Var(silent, slot::active), 1.0, "sound 0 still sets active");
        game.Check(Self_Cell(silent, slot::audio).Is(ValueKind::Unset), "sound 0 plays nothing");
        game.CheckEqual(Var(title, slot::active), 1.0, "the title's alarm 0 ran");
        game.CheckEqual(Var(title, slot::sound), 0.0, "titles are silent");
        game.Check(Self_Cell(title, slot::audio).Is(ValueKind::Unset), "no sound at alarm 0");
        // 211 frames in all, one past the 210 of alarm 1. The title is read through its pointer
        // next, so the count has to stop before its fade-out removes it.
        game.RunFrames(180);
        game.CheckEqual(Var(title, slot::fade_out), 1.0, "the title's alarm 1 ran");
        game.Check(Self_Cell(title, slot::audio).Is(ValueKind::Unset), "no sound at alarm 1");

        // The two draw modes. The sprite: through the ripple shader at 0.66 of the view's size
        // against 1920 x 1080, the blend mode left alone. The text: added, in font_42, centred
        // across the room at the text's height, in player2Color at its alpha, scaled by the view;
        // then the game's blend mode again.
        Builtin_SetReal(any, var::view_wview, 1600, Element(0));
        // With this view both sprite scales come to 0.55 (0.66 * 1600 / 1920 and 0.66 * 900 /
        // 1080) and both text scales to 5/6, so a draw that ignores the view is noticed.
        Builtin_SetReal(any, var::view_hview, 900, Element(0));
        // A value other than the 1 the text mode sets, so that putting the game's mode back can be
        // told from leaving the additive one on.
        Cell_Set(Global_Cell(global::global_blend_mode), 3.0);
        Builtin_SetReal(silent, var::y, 333);
        CompleteRippleControllers(any);
        {
            enemy_test::BuiltinSpy spy(kRippleDrawing);
            Perform(silent, kDraw, 0);
            // CallsDiffer describes the difference as text; comparing it with an empty string puts
            // that description in the failure message.
            game.CheckEqual(CallsDiffer(spy.calls, RippleDraw(silent, 0.66 * 1600 / 1920, 0.66 * 900 / 1080, false)),
                            std::string(), "the sprite mode");
        }
        SetVar(silent, slot::text_active, 1);
        Cell_Set(Self_Cell(silent, slot::text), "a line");
        {
            // A new spy in its own scope, so that the list compared holds the text draw alone.
            enemy_test::BuiltinSpy spy(kRippleDrawing);
            Perform(silent, kDraw, 0);
            // The order counts as well as the values. NAN stands in the place of the string
            // argument, which has no number to compare.
            const std::vector<BuiltinCall> expected = {
                {"draw_set_blend_mode", {1}},
                {"draw_set_font", {Target_Real(obj::obj_languages, slot::font_42)}},
                {"draw_set_halign", {1}},
                {"draw_set_valign", {1}},
                {"draw_set_colour", {Global_Real(global::first_colour + palette::player2Color)}},
                {"draw_set_alpha", {Var(silent, slot::alpha)}},
                {"draw_text_transformed", {Builtin(any, var::room_width) * 0.5, 333, NAN, 1600.0 / 1920, 900.0 / 1080, 0}},
                {"draw_set_blend_mode", {3}}};
            game.CheckEqual(CallsDiffer(spy.calls, expected), std::string(), "the text mode");
        }
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
    });
}

TEST(DrawnText, TheSoftGamePlusTitleShowsOnlyInHardMode)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        SetSpeed(any, 120);
        Cell_Set(Global_Cell(global::hard_mode), 0.0);
        // Called directly for the id it returns: the instance is already gone by then, so there is
        // no pointer to work with.
        const HeldValue gone = Game_Call(any, any, game_function::instance_create, 976, 396, obj::obj_title_softgameplus);
        game.Check(!Exists(any, gone.Real()), "without hard mode it ends in its create event");
        Cell_Set(Global_Cell(global::hard_mode), 1.0);
        CInstance* title = Create(any, obj::obj_title_softgameplus, 976, 396);
        // The alarm is read straight after creation, still at its full count: 5 * 120 steps.
        game.CheckEqual(Builtin(title, var::alarm, Element(1)), 600.0, "alarm 1 after five seconds at 120");
        game.CheckEqual(Var(title, slot::text_active), 0.0, "the picture in English");
        game.CheckEqual(Var(title, slot::sound), 1.0, "it sounds as a drawn text");
        const double waveSpeed = Target_Real(Var(title, slot::con), slot::var_wave_speed);
        // Compared exactly, unlike the parent's random range: only the sign varies here.
        game.Check(waveSpeed == 2.2 || waveSpeed == -2.2, "a fixed wave speed either way");
        // The choice between picture and line is made at creation, so the language changes before
        // the second title is created.
        Cell_Set(Global_Cell(global::language), "german");
        CInstance* german = Create(any, obj::obj_title_softgameplus, 976, 396);
        game.CheckEqual(Var(german, slot::text_active), 1.0, "the line in another language");
        game.CheckEqual(ValueText(Self_Cell(german, slot::text)),
                        ValueText(Target_Get(obj::obj_languages, slot::chapter_title_text_0 + 3).value), "its text");
        Cell_Set(Global_Cell(global::language), "english");
    });
}

TEST(DrawnText, ChapterTitlesKeepTheirPlaceInTheViewAndTheBrainTitleRendersOnce)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
        CInstance* title = Create(any, obj::obj_title_chapter2, 608, 160);
        game.CheckEqual(Var(title, slot::text_active), 1.0, "a chapter title always draws its text");
        // No frames are run in this test, so nothing fades the title in; its alpha is set by hand.
        SetVar(title, slot::alpha, 1);
        Builtin_SetReal(any, var::view_wview, 1280, Element(0));
        Builtin_SetReal(any, var::view_hview, 720, Element(0));
        Picture picture(any, 1920, 1080);
        CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, slot::font_108));
        // string_width measures in the current draw font, so font_108 is set first. The 2/3 is the
        // view against full size, 1280 / 1920.
        const double width = CallNamed(any, "string_width", Self_Cell(title, slot::text)).Real() * 2 / 3;
        double centre[2] = {0, 0};
        const double views[2] = {100, 300};
        for (int n = 0; n < 2; ++n) {
            Builtin_SetReal(any, var::view_xview, views[n], Element(0));
            Builtin_SetReal(any, var::view_yview, 40, Element(0));
            picture.Draw([&] {
                Blank(any, 1920, 1080);
                Perform(title, kDraw, kDrawEnd);
            });
            const auto span = LitSpan(picture, 40 + 128, 0, 1920);
            // Both ends of the span are lit pixels, so the middle lies half a pixel further on:
            // columns 100 to 103 have their centre at 102.
            centre[n] = (span.first + span.second + 1) / 2.0;
            game.CheckNear(span.second - span.first + 1, width, width * 0.06, "the line at 2/3 of its size");
            // Dark pixels 60 above and 60 below at the centre column keep the line's height around
            // row 168.
            game.Check(picture.Pixel(int(centre[n]), 40 + 128 + 60) == 0 && picture.Pixel(int(centre[n]), 40 + 128 - 60) == 0,
                       "its middle 128 below the view's top");
        }
        game.CheckNear(centre[0], 100 + 640, 10, "centred across the view");
        // Tighter than the check before it: the empty margins of the outer letters shift both
        // centres alike and cancel out in the difference.
        game.CheckNear(centre[1] - centre[0], 200, 1, "it moves with the view");
        // Reads the draw colour the title's draw left set, so no other drawing may come between.
        game.CheckEqual(ValueText(CallNamed(any, "draw_get_colour").value),
                        ValueText(Global_Cell(global::first_colour + 0)), "drawn in player1Color");

        // The brain title: its sprite is rendered once into a window-size surface.
        CInstance* brain = Create(any, obj::obj_title_theBrain, 1488, 224);
        game.CheckEqual(Var(brain, slot::text_active), 0.0, "English: no band");
        const HeldValue surface(Self_Cell(brain, slot::surf));
        game.CheckEqual(CallNamed(any, "surface_get_width", surface).Real(), 1920.0, "the surface is window wide");
        picture.Draw([&] { Perform(brain, kDraw, kDrawGui); });
        game.CheckEqual(Var(brain, slot::drawn), 1.0, "rendered at the first GUI draw");
        // Tells the blend mode left behind from its result: 0x20 drawn over 0x40 gives 0x60 when
        // added, but 0x20 in normal blending. Draw alpha goes back to 1 first, as the title's draw
        // may have changed it.
        picture.Draw([&] {
            Blank(any, 1920, 1080);
            CallNamed(any, "draw_set_colour", 0x404040);
            CallNamed(any, "draw_rectangle", 0, 1000, 1920, 1080, false);
            Perform(brain, kDraw, kDrawGui);
            CallNamed(any, "draw_set_alpha", 1);
            CallNamed(any, "draw_set_colour", 0x202020);
            CallNamed(any, "draw_rectangle", 0, 1000, 1920, 1080, false);
        });
        game.CheckEqual(picture.Pixel(10, 1040), double(0x606060), "it leaves additive blending");
        const double spriteWidth = CallNamed(any, "sprite_get_width", game_sprite::spr_gui_theBrain).Real();
        int lit = 0;
        // Counts lit pixels along one row of the surface itself, not of the window picture, so the
        // title's alpha on screen plays no part.
        for (int x = 0; x < 1920; ++x) lit += CallNamed(any, "surface_getpixel", surface, x, 160).Real() != 0 ? 1 : 0;
        game.CheckNear(lit, spriteWidth * 0.44, 2, "the sprite at 0.44 of its size");
        picture.Draw([&] { Perform(brain, kDraw, kDrawGui); });
        game.CheckEqual(ValueText(Self_Cell(brain, slot::surf)), ValueText(surface.value), "the same surface is kept");

        // In another language a dark band lies across the window at 82 to 87 % of its height.
        Cell_Set(Global_Cell(global::language), "dutch");
        CInstance* dutch = Create(any, obj::obj_title_theBrain, 1488, 224);
        SetVar(dutch, slot::alpha, 1);
        const double grey = 0x808080;
        const auto greyThenDraw = [&](CInstance* who) {
            picture.Draw([&] {
                Blank(any, 1920, 1080);
                CallNamed(any, "draw_set_colour", grey);
                CallNamed(any, "draw_rectangle", 0, 0, 1920, 1080, false);
                Perform(who, kDraw, kDrawGui);
            });
        };
        greyThenDraw(dutch);
        // Row 918 lies inside the band, which runs from about 886 to 939; row 864 in the next
        // check lies above it. Equal channels let the packed colours be compared as plain numbers.
        game.Check(picture.Pixel(10, int(1080 * 0.85)) < grey, "the band darkens the window");
        game.CheckEqual(picture.Pixel(10, int(1080 * 0.80)), grey, "above the band nothing changes");
        // At full alpha a missing band cannot be put down to an invisible title. The language is
        // still "dutch" here, so this also shows that the title keeps the choice made at its
        // creation.
        SetVar(brain, slot::alpha, 1);
        greyThenDraw(brain);
        game.CheckEqual(picture.Pixel(10, int(1080 * 0.85)), grey, "no band in English");
        Cell_Set(Global_Cell(global::language), "english");
    });
}

}  // namespace
