// The pause control: the title room cannot be paused; elsewhere the pause key freezes the room
// (only a few objects keep running, every sound but the music pauses), the menu moves and wraps,
// its lines are drawn over the view, and its choices resume the game or lead back to the title.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Var;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkDown = 40;
constexpr double kBmSubtract = 3;
constexpr double kYellowGround = 0x39ECFF;   // the palette's yellow ground, 255, 236, 57

bool Exists(CInstance* any, int32_t object) { return CallNamed(any, "instance_exists", object).True(); }

std::string Line(CInstance* pause, int32_t line)
{
    return game_test::ValueText(Cell_Element(Self_Cell(pause, slot::pos), Element(line)));
}

// room_intro, then a plain room of the game (no level controller) with the persistent pause
// control brought along.
CInstance* PauseControlInPlainRoom(GameChild& game)
{
    if (!game_test::EnterIntro(game)) return nullptr;
    CInstance* pause = game.Find(obj::obj_pause_control);
    if (!pause) return game.Check(false, "the pause control is in room_intro"), nullptr;
    Tap(game, pause, kVkEscape);
    game.CheckEqual(Global_Real(global::vita), 0.0, "the title room is never paused");
    game.Check(game.EnterRoom(game_room::room_newage), "room_newage is entered");
    pause = game.Find(obj::obj_pause_control);
    game.Check(pause != nullptr, "the pause control came along");
    return pause;
}

TEST(PauseControl, ThePauseKeyFreezesTheRoomAndTheMenuLeadsBackToTheTitle)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* pause = PauseControlInPlainRoom(game);
        if (!pause) return;
        const HeldValue effect = CallNamed(pause, "audio_play_sound", game_sound::snd_gong, 0, true);
        Cell_Set(Global_Cell(global::current_chapter), 2.0);
        Tap(game, pause, kVkEscape);
        game.CheckEqual(Global_Real(global::vita), 1.0, "paused");
        game.CheckEqual(Var(pause, slot::max_pos), 2.0, "two lines in a room without a level");
        game.CheckEqual(Line(pause, 0), Quoted("Resume"), "line 0");
        game.CheckEqual(Line(pause, 1), Quoted("Exit to Menu"), "line 1");
        game.CheckEqual(game_test::ValueText(Cell_Element(Self_Cell(pause, slot::text), Element(1))), Quoted("Title screen"),
                        "line 1's text");
        game.CheckNear(Var(pause, slot::alpha), 2.0 / 30.0, 1e-9, "the cover fades in over half a second");
        game.Check(!Exists(pause, obj::obj_globalvars), "the set-up object is deactivated");
        game.Check(Exists(pause, obj::obj_languages) && Exists(pause, obj::obj_load_save), "the languages and save objects run on");
        game.Check(CallNamed(pause, "audio_is_paused", effect).True(), "an effect is paused");
        game.Check(!CallNamed(pause, "audio_is_paused", Global_Cell(global::music_current_track)).True(), "the music is not");

        // Down wraps from the last line to the first, up from the first to the last.
        const struct {
            int32_t key;
            double expected;
        } moves[] = {{kVkDown, 1}, {kVkDown, 0}, {kVkUp, 1}};
        for (const auto& move : moves) {
            Tap(game, pause, move.key);
            game.CheckEqual(Var(pause, slot::current_pos), move.expected, move.key == kVkDown ? "down" : "up");
        }
        game.Check(CallNamed(pause, "audio_is_playing", game_sound::snd_blipBlop5).True(), "the move sound");

        // Exit to Menu: the pause ends, the title room follows and the save is asked for. The
        // persistent control gets a new record in the new room.
        const double levelSelectRequest = Global_Real(global::goto_levelselect);
        CallNamed(pause, "keyboard_key_press", kVkEnter);
        game.RunFrames(1);
        pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control goes along");
        CallNamed(pause, "keyboard_key_release", kVkEnter);
        game.CheckEqual(Global_Real(global::vita), 0.0, "unpaused");
        game.CheckEqual(Var(pause, slot::current_pos), 0.0, "the highlight back on the first line");
        game.Check(Exists(pause, obj::obj_globalvars), "the set-up object is active again");
        game.Check(!CallNamed(pause, "audio_is_paused", effect).True(), "the effect resumes");
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "back in the title room");
        game.CheckEqual(Global_Real(global::goto_levelselect), levelSelectRequest, "no level select asked for");
        CallNamed(pause, "audio_stop_sound", effect);
    });
}

// The paused screen's lines over view 0: the highlighted one white, the others grey, at 0.30 and
// 0.42 of the view's height; four lines, a half-size view and a first step's faint cover against
// pictures made from the layout; nothing while not paused. In the title room the pause key only ends
// a pause.
TEST(PauseControl, TheLinesAreDrawnOverTheViewAndTheTitleRoomsKeyEndsThePause)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control is in room_intro");
        menu_test::Picture picture(pause);
        const auto draw = [&] { ksl_Object_obj_pause_control_Draw_0(pause, pause); };
        picture.Draw(draw);
        game.CheckEqual(picture.Lit({600, 300, 1320, 520}), 0, "nothing drawn while running");

        Cell_Set(Global_Cell(global::vita), 1.0);
        Cell_Set(Self_Cell(pause, slot::alpha), 1.0);
        Cell_Set(Self_Cell(pause, slot::max_pos), 2.0);
        Cell_Set(Self_Cell(pause, slot::current_pos), 1.0);
        picture.Draw(draw);
        const menu_test::Band first{700, 324, 1220, 380};
        const menu_test::Band second{700, 454, 1220, 510};
        game.Check(picture.Count(first, 0x646464) > 40, "the first line in grey");
        game.CheckEqual(picture.Count(first, 16777215), 0, "no white in the first line");
        game.Check(picture.Count(second, 16777215) > 40, "the highlighted line in white");
        const menu_test::Band third{700, 583, 1220, 640};
        game.CheckEqual(picture.Count(third, 0x646464) + picture.Count(third, 16777215), 0, "no third line");

        // Four lines against a picture made by hand from the layout: the cover over the view, the
        // pause picture at 0.2 stretched over it, the lines centred at 0.30, 0.42, 0.54 and 0.66
        // of the view's height and scaled with the view. A grey ground shows where the cover lies.
        Cell_Set(Self_Cell(pause, slot::max_pos), 4.0);
        const struct {
            double width, height, alpha;
            double rows[4];
        } views[] = {{1920, 1080, 1, {324, 453.6, 583.2, 712.8}},
                     {960, 540, 1, {162, 226.8, 291.6, 356.4}},
                     {1920, 1080, 1.0 / 30.0, {324, 453.6, 583.2, 712.8}}};
        constexpr double kGround = 0x808080;
        const auto ground = [&] {
            CallNamed(pause, "draw_set_alpha", 1);
            CallNamed(pause, "draw_set_colour", kGround);
            CallNamed(pause, "draw_rectangle", 0, 0, 1920, 1080, false);
        };
        menu_test::Picture expected(pause);
        const menu_test::Band screen{0, 0, 1920, 1080};
        for (const auto& view : views) {
            const std::string what = std::to_string(int(view.width)) + " x " + std::to_string(int(view.height)) +
                                     " view, alpha " + std::to_string(view.alpha) + ": ";
            Builtin_SetReal(pause, var::view_wview, view.width, Element(0));
            Builtin_SetReal(pause, var::view_hview, view.height, Element(0));
            Cell_Set(Self_Cell(pause, slot::alpha), view.alpha);
            picture.Draw(ground, draw);
            const double scaleX = view.width / 1920.0, scaleY = view.height / 1080.0;
            expected.Draw(ground, [&] {
                CallNamed(pause, "draw_set_alpha", view.alpha);
                CallNamed(pause, "draw_set_colour", 0);
                CallNamed(pause, "draw_rectangle", 0, 0, view.width, view.height, false);
                CallNamed(pause, "draw_sprite_ext", Builtin_Real(pause, var::sprite_index), 0, 0, 0, scaleX, scaleY, 0,
                          16777215, 0.2);
                CallNamed(pause, "draw_set_font", Var(pause, slot::font_36));
                CallNamed(pause, "draw_set_halign", 1);
                for (int line = 0; line < 4; ++line) {
                    CallNamed(pause, "draw_set_colour", line == 1 ? 16777215 : 0x646464);
                    CallNamed(pause, "draw_text_transformed", view.width / 2, view.rows[line],
                              Cell_Element(Self_Cell(pause, slot::text), Element(line)), scaleX, scaleY, 0);
                }
            });
            const menu_test::Block drawn = picture.Read(screen), wanted = expected.Read(screen);
            int differing = 0;
            for (int y = 0; y < 1080; ++y)
                for (int x = 0; x < 1920; ++x) differing += drawn.At(x, y) != wanted.At(x, y) ? 1 : 0;
            game.CheckEqual(differing, 0, what + "pixels unlike the layout's");
            game.CheckEqual(drawn.At(1500, 900) == kGround, view.width < 1920, what + "the ground shows outside the view only");
        }
        Builtin_SetReal(pause, var::view_wview, 1920, Element(0));
        Builtin_SetReal(pause, var::view_hview, 1080, Element(0));

        // Drawn in the subtractive mode (a death under an adding palette leaves it set), a line
        // darkens its letters only: it changes about as many pixels of a light ground as the same
        // line changes of a black one in the normal mode, where the cover blacks the ground out (a
        // letter's faintest edge pixels, lost in the normal mode's rounding, darken here).
        Cell_Set(Self_Cell(pause, slot::alpha), 1.0);
        const auto yellowGround = [&] {
            CallNamed(pause, "draw_set_alpha", 1);
            CallNamed(pause, "draw_set_colour", kYellowGround);
            CallNamed(pause, "draw_rectangle", 0, 0, 1920, 1080, false);
        };
        const auto subtractive = [&] { CallNamed(pause, "draw_set_blend_mode", kBmSubtract); };
        for (int line = 0; line < 2; ++line) {
            const menu_test::Band band{660, int(324 + 129.6 * line), 1260, int(324 + 129.6 * line) + 70};
            const auto changed = [&] {
                const menu_test::Block block = picture.Read(band);
                const uint32_t ground = picture.Read({100, band.top, 101, band.top + 1}).At(100, band.top);
                int count = 0;
                for (int y = band.top; y < band.bottom; ++y)
                    for (int x = band.left; x < band.right; ++x) count += block.At(x, y) != ground ? 1 : 0;
                return count;
            };
            picture.Draw(yellowGround, draw);
            const int normal = changed();
            picture.Draw(yellowGround, subtractive, draw);
            const int subtracted = changed();
            const std::string what = "line " + std::to_string(line) + " drawn subtractively: ";
            game.Check(normal > 200, what + "the normal mode draws letters (" + std::to_string(normal) + " pixels)");
            game.Check(subtracted > normal / 2 && subtracted <= normal * 3 / 2,
                       what + std::to_string(subtracted) + " pixels changed, its letters " + std::to_string(normal));
        }

        Tap(game, pause, kVkEscape);
        game.CheckEqual(Global_Real(global::vita), 0.0, "the title room's pause key ends the pause");
        game.CheckEqual(Var(pause, slot::alpha), 0.0, "the cover is gone at once");
        game.CheckEqual(Var(pause, slot::current_pos), 0.0, "the highlight is reset");
    });
}

}  // namespace
