// The hard-game level select and the passage into level select, in the title room: where the
// select opens from the save's last level, its paced cursor (keys, d-pad and stick), the ends
// without wrap, the pitch of the move blip, confirm, cancel and the new-game-plus toggle in one
// step, the level start 90 steps later, and its drawing; the passage without the request, with a
// chapter it has no screen for, and with the hard game's chapters.
#include <SDL2/SDL.h>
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
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkSpace = 32;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkRight = 39;

void Press(CInstance* any, int32_t key) { CallNamed(any, "keyboard_key_press", key); }
void Release(CInstance* any, int32_t key) { CallNamed(any, "keyboard_key_release", key); }

CInstance* Make(CInstance* creator, int32_t object)
{
    return Instance_FindById(int32_t(CallNamed(creator, "instance_create", 0, 0, object).Real()));
}

void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
double Alarm(CInstance* self, int alarm) { return Builtin_Real(self, var::alarm, Element(alarm)); }

// A select made with these save values, then removed again.
struct Opening {
    double lastChapter;
    double lastLevel;
    double entry;
    double ngp;
    double roomType;
};

// The title room with the input of the title and of the new-game menu off, so that only the
// screens under test read keys (a cancel opens the new-game menu in the step it reads Enter too).
CInstance* QuietTitle(GameChild& game)
{
    if (!game_test::EnterIntro(game)) return nullptr;
    CInstance* title = game.Find(obj::obj_title);
    CInstance* newgame = game.Find(obj::obj_newgame_select);
    if (!title || !newgame) return game.Check(false, "the title and the new-game menu exist"), nullptr;
    game.RunFrames(25);
    Cell_Set(Self_Cell(title, slot::controls), 0.0);
    Cell_Set(Self_Cell(newgame, slot::controls), 0.0);
    return title;
}

// Runs frames one by one with the key held and gives the steps after which the cursor moved.
std::vector<int> MovesWhileHeld(GameChild& game, CInstance* select, int32_t key, int steps)
{
    std::vector<int> moves;
    Press(select, key);
    double before = Var(select, slot::current_pos);
    for (int step = 1; step <= steps; ++step) {
        game.RunFrames(1);
        const double now = Var(select, slot::current_pos);
        if (now != before) moves.push_back(step);
        before = now;
    }
    Release(select, key);
    return moves;
}

std::string Steps(const std::vector<int>& steps)
{
    std::string text;
    for (int step : steps) text += std::to_string(step) + " ";
    return text;
}

void OpeningsFromTheSave(GameChild& game, CInstance* title)
{
    const Opening openings[] = {
        {5, 7, 7, 1, 9},   {4, 12, 12, 0, 8}, {2, 7, 0, 0, 8},  {0, 3, 0, 0, 8},
        // A damaged or hand-edited save file: a level outside the list opens on the first entry.
        {4, -1, 0, 0, 8},  {4, 99, 0, 0, 8},  {5, 25, 0, 1, 9}, {4, 24, 24, 0, 8},
    };
    for (const Opening& opening : openings) {
        SetGlobal(global::last_chapter, opening.lastChapter);
        SetGlobal(global::last_level, opening.lastLevel);
        CInstance* select = Make(title, obj::obj_hardgame_select);
        const std::string what = "chapter " + std::to_string(int(opening.lastChapter)) + ", level " +
                                 std::to_string(int(opening.lastLevel)) + ": ";
        if (!select) return game.Check(false, what + "made");
        game.CheckEqual(Var(select, slot::current_pos), opening.entry, what + "entry");
        game.CheckEqual(Var(select, slot::ngp), opening.ngp, what + "new game plus");
        game.CheckEqual(Global_Real(global::room_type), opening.roomType, what + "room type");
        CallNamed(select, "instance_destroy");
        game.RunFrames(1);
    }
    game.CheckEqual(game.CountOf(obj::obj_hardgame_select), 0, "the openings are gone");
    game.Check(!Error_Occurred(), "no runtime error from the openings: " + Error_LastText());
}

void CursorPacing(GameChild& game, CInstance* select)
{
    // First move on the 11th step, then one every 11 steps of a held key.
    game.CheckEqual(Steps(MovesWhileHeld(game, select, kVkRight, 34)), std::string("11 22 33 "), "right held");
    game.CheckEqual(Var(select, slot::current_pos), 3.0, "three to the right");
    game.CheckNear(CallNamed(select, "audio_sound_get_pitch", Self_Cell(select, slot::audio)).Real(), 2.0 * 4 / 25, 1e-6,
                   "the blip's pitch at the fourth entry");

    // Right and left held together: right wins (the counter is spent by the right move).
    Cell_Set(Self_Cell(select, slot::counter), 0.0);
    Press(select, kVkLeft);
    game.CheckEqual(Steps(MovesWhileHeld(game, select, kVkRight, 11)), std::string("11 "), "both held");
    Release(select, kVkLeft);
    game.CheckEqual(Var(select, slot::current_pos), 4.0, "both held moves right");
    Cell_Set(Self_Cell(select, slot::counter), 0.0);
    game.CheckEqual(Steps(MovesWhileHeld(game, select, kVkLeft, 12)), std::string("11 "), "left held");
    game.CheckEqual(Var(select, slot::current_pos), 3.0, "one to the left");

    // The ends: no wrap and no sound.
    const struct {
        double entry;
        int32_t key;
    } ends[] = {{24, kVkRight}, {0, kVkLeft}};
    for (const auto& end : ends) {
        Cell_Set(Self_Cell(select, slot::current_pos), end.entry);
        Cell_Set(Self_Cell(select, slot::counter), 100.0);
        Cell_Set(Self_Cell(select, slot::audio), -7.0);
        game.CheckEqual(MovesWhileHeld(game, select, end.key, 12).size(), size_t(0), "no move past the end");
        game.CheckEqual(Var(select, slot::audio), -7.0, "no blip at the end");
    }

    // After more than 1000 idle steps the counter falls back to 10: a held key waits one step.
    Cell_Set(Self_Cell(select, slot::counter), 999.0);
    game.RunFrames(1);
    game.CheckEqual(Var(select, slot::counter), 1000.0, "the counter at 1000");
    game.CheckEqual(Steps(MovesWhileHeld(game, select, kVkRight, 2)), std::string("2 "), "held as the counter passes 1000");
}

void PadAndStick(GameChild& game, CInstance* select)
{
    SDL_Joystick* pad = menu_test::AttachPad(game, select);
    if (!pad) return;
    Cell_Set(Self_Cell(select, slot::current_pos), 5.0);

    const auto heldFor = [&](int steps) {
        std::vector<int> moves;
        double before = Var(select, slot::current_pos);
        for (int step = 1; step <= steps; ++step) {
            game.RunFrames(1);
            const double now = Var(select, slot::current_pos);
            if (now != before) moves.push_back(int(now - before) * step);
            before = now;
        }
        return Steps(moves);
    };
    // The d-pad is held, not pressed: it moves every 11 steps as the keys do.
    Cell_Set(Self_Cell(select, slot::counter), 0.0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    game.CheckEqual(heldFor(22), std::string("11 22 "), "d-pad right held");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    game.CheckEqual(heldFor(11), std::string("-11 "), "d-pad left held");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);

    // The stick needs more than 0.4 either way.
    const struct {
        int16_t axis;
        const char* moves;
    } sticks[] = {{12900, ""}, {13300, "11 "}, {-12900, ""}, {-13300, "-11 "}};
    for (const auto& stick : sticks) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, stick.axis);
        Cell_Set(Self_Cell(select, slot::counter), 0.0);
        const std::string moves = heldFor(11);
        const double value = CallNamed(select, "gamepad_axis_value", 0, 32785).Real();
        game.CheckEqual(moves, std::string(stick.moves), "stick at " + std::to_string(value));
    }
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    game.RunFrames(1);
}

// Squares, texts and best times drawn into a surface.
void Drawing(GameChild& game, CInstance* select)
{
    menu_test::Picture picture(select);
    const auto draw = [&] { ksl_Object_obj_hardgame_select_Draw_0(select, select); };
    const double wall = Global_Real(global::first_colour + palette::wallColor);
    // Settled on entry 0: its square's half-side is 280 alone; the later ones have only their size.
    Cell_Set(Self_Cell(select, slot::current_pos), 0.0);
    Cell_Set(Self_Cell(select, slot::alpha), 1.0);
    Cell_Set(Self_Cell(select, slot::ngp), 0.0);
    for (int entry = 0; entry < 25; ++entry) {
        Cell_SetElement(Self_Cell(select, slot::grow), Element(entry), entry == 0 ? 280.0 : 0.0);
        Cell_SetElement(Self_Cell(select, slot::chapter_description), Element(entry), "");
    }
    Cell_SetElement(Global_Cell(global::best_time), Element2(4, 0), 0.0);
    Cell_SetElement(Global_Cell(global::best_time), Element2(5, 0), 0.0);
    picture.Draw(draw);
    std::vector<int> edges;
    for (int x = 600; x < 960; ++x)
        if (picture.Pixel(x, 540) == wall && (edges.empty() || edges.back() != x - 1)) edges.push_back(x);
    std::string expected;
    for (int half : {280, 125, 120, 115}) expected += std::to_string(960 - half) + " ";
    std::string found;
    for (size_t edge = 0; edge < edges.size() && edge < 4; ++edge) found += std::to_string(edges[edge]) + " ";
    game.CheckEqual(found, expected, "the left edges of the outermost squares on row 540");
    game.CheckEqual(int(edges.size()), 25, "one edge per square");

    // The best time: row 4 in the normal list, row 5 in new game plus, nothing for 0. The
    // squares are kept small, above the line.
    Cell_SetElement(Self_Cell(select, slot::grow), Element(0), 0.0);
    const menu_test::Band bestTime{600, 690, 1320, 730};
    const struct {
        double ngp, row4, row5;
        bool shown;
    } times[] = {{0, 12, 0, true}, {0, 0, 12, false}, {1, 0, 12, true}, {1, 12, 0, false}};
    for (const auto& time : times) {
        Cell_Set(Self_Cell(select, slot::ngp), time.ngp);
        Cell_SetElement(Global_Cell(global::best_time), Element2(4, 0), time.row4);
        Cell_SetElement(Global_Cell(global::best_time), Element2(5, 0), time.row5);
        picture.Draw(draw);
        const std::string what = std::string(time.ngp ? "new game plus" : "normal") + " with row 4 " +
                                 std::to_string(int(time.row4)) + " and row 5 " + std::to_string(int(time.row5));
        game.CheckEqual(picture.Lit(bestTime) > 0, time.shown, what);
    }

    // A hint of 16 characters or fewer has nothing left after its token: it starts at x.
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, "the languages object");
    const HeldValue hint(Self_Cell(languages, slot::hardgame_text_0 + 1));
    Cell_Set(Self_Cell(languages, slot::hardgame_text_0 + 1), "Short hint");
    Cell_Set(Self_Cell(select, slot::ngp), 0.0);
    picture.Draw(draw);
    game.CheckEqual(Var(select, slot::str_w), 0.0, "str_w of a short hint");
    game.CheckEqual(picture.Lit({0, 170, 958, 210}), 0, "nothing of the short hint left of x");
    game.Check(picture.Lit({960, 170, 1200, 210}) > 0, "the short hint from x on");
    Cell_Set(Self_Cell(languages, slot::hardgame_text_0 + 1), hint.value);

    Cell_Set(Self_Cell(select, slot::active), 0.0);
    picture.Draw(draw);
    const int lit = picture.Lit({600, 176, 1320, 204}) + picture.Lit({660, 536, 1260, 544}) + picture.Lit({880, 700, 1040, 830});
    game.CheckEqual(lit, 0, "a dormant select draws nothing: no hint, squares or texts");
    Cell_Set(Self_Cell(select, slot::active), 1.0);
}

TEST(HardGameSelect, OpensOnTheSavedLevelPacesItsCursorDrawsItsEntriesAndStartsTheToggledLevel)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        OpeningsFromTheSave(game, title);

        SetGlobal(global::last_chapter, 0);
        CInstance* select = Make(title, obj::obj_hardgame_select);
        if (!select) return game.Check(false, "the select is made");
        CursorPacing(game, select);
        PadAndStick(game, select);
        Drawing(game, select);

        // Reopened after a cancel it keeps its entry and mode.
        Cell_Set(Self_Cell(select, slot::current_pos), 2.0);
        Cell_Set(Self_Cell(select, slot::ngp), 1.0);
        menu_test::Tap(game, select, kVkEscape);
        game.CheckEqual(Var(select, slot::active), 0.0, "cancel leaves the select dormant");
        game.CheckEqual(Global_Real(global::room_type), 0.0, "cancel goes back to room type 0");
        Cell_Set(Self_Cell(select, slot::active), 1.0);
        game.RunFrames(1);
        game.CheckEqual(Var(select, slot::current_pos), 2.0, "the entry kept");
        game.CheckEqual(Var(select, slot::ngp), 1.0, "the mode kept");

        // Confirming entry 3 of the normal list starts room_niceslowline 90 steps later.
        Cell_Set(Self_Cell(select, slot::ngp), 0.0);
        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_niceslowline.ini", &fixture);
        level_road::WriteSaveFile("room_niceslowline_ngp.ini", &fixture);
        menu_test::Tap(game, select, kVkEnter);
        game.CheckEqual(Alarm(select, 0), 89.0, "the level starts 90 steps after the confirm");
        game.RunFrames(88);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "still in the title room");
        game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), menu_asset::room_niceslowline, "the third entry's room");
        const struct {
            int32_t global;
            double normal, newGamePlus;
            const char* name;
        } started[] = {{global::current_chapter, 4, 5, "current_chapter"}, {global::last_chapter, 4, 5, "last_chapter"},
                       {global::current_level, 2, 2, "current_level"},     {global::last_level, 2, 2, "last_level"},
                       {global::hard_mode, 0, 1, "hard_mode"},             {global::ngp_active, 0, 1, "ngp_active"}};
        for (const auto& value : started) game.CheckEqual(Global_Real(value.global), value.normal, std::string("normal: ") + value.name);

        // Back in the title room a new select opens where the last start was. Confirm, cancel and
        // the toggle in one step all act; the level still starts 90 steps later, in the toggled
        // mode.
        title = QuietTitle(game);
        if (!title) return;
        CInstance* newgame = game.Find(obj::obj_newgame_select);
        select = Make(title, obj::obj_hardgame_select);
        if (!select) return game.Check(false, "the select again");
        game.CheckEqual(Var(select, slot::current_pos), 2.0, "opens on the entry last started");
        game.CheckEqual(Var(select, slot::ngp), 0.0, "in the mode last started");
        const int blurs = game.CountOf(obj::obj_radial_blur_completion);
        Press(select, kVkEnter);
        Press(select, kVkEscape);
        Press(select, kVkSpace);
        game.RunFrames(1);
        for (int32_t key : {kVkEnter, kVkEscape, kVkSpace}) Release(select, key);
        game.CheckEqual(Var(select, slot::controls), 0.0, "confirm takes the controls");
        game.CheckEqual(Alarm(select, 0), 90.0, "the level starts in 90 steps");
        game.CheckEqual(Alarm(select, 3), 48.0, "the console blackout's alarm");
        game.CheckEqual(game.CountOf(obj::obj_radial_blur_completion), blurs + 1, "one completion blur");
        game.CheckEqual(Var(select, slot::active), 0.0, "cancel acted too");
        game.CheckEqual(Var(newgame, slot::active), 1.0, "the new-game menu has the input");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("new game"), "the title's page");
        game.CheckEqual(Var(select, slot::ngp), 1.0, "the toggle acted too");
        game.RunFrames(48);
        CInstance* globals = game.Find(obj::obj_globalvars);
        game.Check(globals && Var(globals, slot::blackout) == 0.0, "no blackout on the desktop");
        game.RunFrames(41);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "still in the title room after 89 steps");
        game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::room_niceslowline_ngp, "the third entry's new-game-plus room");
        for (const auto& value : started)
            game.CheckEqual(Global_Real(value.global), value.newGamePlus, std::string("new game plus: ") + value.name);
        level_road::WriteSaveFile("room_niceslowline.ini", nullptr);
        level_road::WriteSaveFile("room_niceslowline_ngp.ini", nullptr);
    });
}

}  // namespace
