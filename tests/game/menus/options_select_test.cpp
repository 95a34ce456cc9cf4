// The options menu's input, opened from the title screen as a player opens it: the cursor and its
// timed gate, each item's change of its game global with the wrap and the limits, the menu blip,
// and the two commands (the unlock box takes the input until it is gone; the credits fade the
// window and the music out and leave for the credits room), the music's level in the mix as its
// volume moves, and the drawing of the rows, the highlight and the volume bars, each layout against
// a picture drawn from its table.
// One game run takes these in turn, the commands last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "draw/text_drawing.h"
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
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;

// The PC items in menu order.
enum Item { kRes, kFullscreen, kAa, kLeftDz, kRightDz, kMusic, kEffects, kDifficulty, kTimer, kLanguage, kUnlock, kCredits };

double GlobalValue(int32_t slot) { return Global_Real(slot); }
void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
bool Blipped(CInstance* any) { return CallNamed(any, "audio_is_playing", game_sound::snd_blipBlop2).True(); }

// Opens the options screen from the title: the cursor down to "options", then Enter; the title's
// alarm 7 makes the menu active half a second later. Null, with a failure, when it does not open.
CInstance* OpenOptions(GameChild& game)
{
    if (!game_test::EnterIntro(game)) return nullptr;
    auto [title, options] = menu_test::FindTitleMenus(game);
    if (!title) return nullptr;
    game.RunFrames(45);   // the title shows, and the menu's own alarm 0 has closed it again at step 40
    game.CheckEqual(Text(title, slot::currentScreen), Quoted("title"), "the title screen shows");
    Tap(game, title, kVkDown);
    Tap(game, title, kVkEnter);
    game.CheckEqual(Text(title, slot::currentScreen), Quoted("options"), "the options screen is chosen");
    for (int frame = 0; frame < 40 && Var(options, slot::active) != 1.0; ++frame) game.RunFrames(1);
    game.CheckEqual(Var(options, slot::active), 1.0, "the options menu is open");
    return Var(options, slot::active) == 1.0 ? options : nullptr;
}

// Puts the cursor on the item, silences the blip and taps the key. The timed items (and the cursor)
// first wait until the repeat counter has passed its delay; the one-shot items need no wait, as
// their latch opens again at the end of every step with the stick at rest.
void Press(GameChild& game, CInstance* options, Item item, int32_t key)
{
    Cell_Set(Self_Cell(options, slot::current_pos), double(item));
    const bool timed = item == kLeftDz || item == kRightDz || item == kMusic || item == kEffects || key == kVkUp || key == kVkDown;
    for (int frame = 0; timed && frame < 20 && Var(options, slot::counter) < 10.0; ++frame) game.RunFrames(1);
    CallNamed(options, "audio_stop_sound", game_sound::snd_blipBlop2);
    Tap(game, options, key);
}

void CheckCursor(GameChild& game, CInstance* options)
{
    // Up from the first item wraps to the last (11 on PC), down from the last back to the first.
    Press(game, options, kRes, kVkUp);
    game.CheckEqual(Var(options, slot::current_pos), 11.0, "up from the first item");
    game.Check(Blipped(options), "a cursor move blips");
    game.RunFrames(12);
    Tap(game, options, kVkDown);
    game.CheckEqual(Var(options, slot::current_pos), 0.0, "down from the last item");
    // A second key press five steps after a move waits for the timed gate.
    game.RunFrames(12);
    Tap(game, options, kVkDown);
    game.RunFrames(3);
    Tap(game, options, kVkDown);
    game.CheckEqual(Var(options, slot::current_pos), 1.0, "a press five steps after a move is ignored");
}

void CheckResolution(GameChild& game, CInstance* options)
{
    Cell_Set(Self_Cell(options, slot::current_res), 10.0);
    Press(game, options, kRes, kVkRight);
    game.CheckEqual(Var(options, slot::current_res), 0.0, "the resolution after the last, next");
    game.CheckEqual(GlobalValue(global::game_window_width), 320.0, "the window width");
    game.CheckEqual(GlobalValue(global::game_window_height), 180.0, "the window height");
    game.CheckEqual(Var(options, slot::resolution_changed), 1.0, "resolution_changed");
    game.Check(!Blipped(options), "a resolution change plays no sound");
    Press(game, options, kRes, kVkLeft);
    game.CheckEqual(Var(options, slot::current_res), 10.0, "the resolution before the first, previous");
    game.CheckEqual(GlobalValue(global::game_window_width), 2560.0, "the window width after previous");
}

// The one-shot items: each key, the value before and the value after.
void CheckOneShotItems(GameChild& game, CInstance* options)
{
    const struct {
        Item item;
        int32_t key;
        int32_t global;
        double before;
        double after;
        const char* what;
    } cases[] = {
        {kDifficulty, kVkRight, global::difficulty, 3, 1, "difficulty 3, next"},
        {kDifficulty, kVkLeft, global::difficulty, 1, 3, "difficulty 1, previous"},
        {kDifficulty, kVkEnter, global::difficulty, 2, 3, "difficulty 2, confirm"},
        {kFullscreen, kVkLeft, global::fullscreen_mode, 0, 1, "full screen with left"},
        {kFullscreen, kVkRight, global::fullscreen_mode, 1, 0, "full screen with right"},
        {kFullscreen, kVkEnter, global::fullscreen_mode, 0, 1, "full screen with confirm"},
    };
    for (const auto& c : cases) {
        SetGlobal(c.global, c.before);
        if (c.item == kFullscreen) Cell_Set(Self_Cell(options, slot::fullscreen), c.before);
        Press(game, options, c.item, c.key);
        game.CheckEqual(GlobalValue(c.global), c.after, c.what);
        game.Check(Blipped(options), std::string(c.what) + ": the blip");
    }
    game.CheckEqual(Var(options, slot::fullscreen), 1.0, "the menu's own full-screen flag");

    // Anti-aliasing wraps over its four levels.
    Cell_Set(Self_Cell(options, slot::aa_current), 3.0);
    Press(game, options, kAa, kVkRight);
    game.CheckEqual(Var(options, slot::aa_current), 0.0, "anti-aliasing after the last, next");
    game.CheckEqual(GlobalValue(global::anti_aliasing), 0.0, "anti_aliasing off");
    Press(game, options, kAa, kVkLeft);
    game.CheckEqual(GlobalValue(global::anti_aliasing), 8.0, "anti_aliasing 8 after previous");

    // The timer turned off sets anti-aliasing 4; turned on (on PC) it leaves it.
    SetGlobal(global::time_mode, 1);
    Press(game, options, kTimer, kVkEnter);
    game.CheckEqual(GlobalValue(global::time_mode), 0.0, "the timer turned off");
    game.CheckEqual(GlobalValue(global::anti_aliasing), 4.0, "anti_aliasing after turning the timer off");
    SetGlobal(global::anti_aliasing, 2);
    Press(game, options, kTimer, kVkRight);
    game.CheckEqual(GlobalValue(global::time_mode), 1.0, "the timer turned on");
    game.CheckEqual(GlobalValue(global::anti_aliasing), 2.0, "anti_aliasing after turning the timer on");
    game.CheckEqual(Var(options, slot::aa_current), 3.0, "the anti-aliasing row keeps its level");
}

// The language wraps from the last to the first and the texts are reloaded in the same step.
void CheckLanguage(GameChild& game, CInstance* options)
{
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, "the languages object exists");
    Cell_Set(Global_Cell(global::language), "russian");
    Cell_Set(Self_Cell(options, slot::current_language), 8.0);
    Cell_Set(Self_Cell(languages, slot::options_text_0), "not loaded");
    Press(game, options, kLanguage, kVkRight);
    game.CheckEqual(Var(options, slot::current_language), 0.0, "the language after the last, next");
    game.CheckEqual(game_test::ValueText(Global_Cell(global::language)), Quoted("english"), "language");
    game.Check(Text(languages, slot::options_text_0) != Quoted("not loaded"), "the texts are reloaded");
    Press(game, options, kLanguage, kVkLeft);
    game.CheckEqual(game_test::ValueText(Global_Cell(global::language)), Quoted("russian"), "language after previous");
}

// The volumes move by 0.05 within [0, 1] and the dead zones by 0.01 within [0, 0.5]; at a limit
// the value stays, but the global is written and the blip plays.
void CheckRepeatingItems(GameChild& game, CInstance* options)
{
    const struct {
        Item item;
        int32_t key;
        int32_t global;
        int32_t own;   // the menu's copy of a dead zone, or -1
        double before;
        double after;
        const char* what;
    } cases[] = {
        {kMusic, kVkRight, global::music_volume, -1, 0.95, 1.0, "music 0.95, up"},
        {kMusic, kVkRight, global::music_volume, -1, 1.0, 1.0, "music 1, up"},
        {kMusic, kVkLeft, global::music_volume, -1, 0.05, 0.0, "music 0.05, down"},
        {kMusic, kVkLeft, global::music_volume, -1, 0.5, 0.45, "music 0.5, down"},
        {kEffects, kVkLeft, global::effects_volume, -1, 0.0, 0.0, "effects 0, down"},
        {kEffects, kVkRight, global::effects_volume, -1, 0.25, 0.3, "effects 0.25, up"},
        {kLeftDz, kVkRight, global::left_stick_deadzone, slot::deadzone_left_current, 0.5, 0.5, "left dead zone 0.5, up"},
        {kLeftDz, kVkLeft, global::left_stick_deadzone, slot::deadzone_left_current, 0.2, 0.19, "left dead zone 0.2, down"},
        {kRightDz, kVkLeft, global::right_stick_deadzone, slot::deadzone_right_current, 0.0, 0.0, "right dead zone 0, down"},
        {kRightDz, kVkRight, global::right_stick_deadzone, slot::deadzone_right_current, 0.3, 0.31, "right dead zone 0.3, up"},
    };
    for (const auto& c : cases) {
        // The global starts elsewhere, so that writing it again shows.
        SetGlobal(c.global, c.own >= 0 ? 0.123 : c.before);
        if (c.own >= 0) Cell_Set(Self_Cell(options, c.own), c.before);
        Press(game, options, c.item, c.key);
        game.CheckNear(GlobalValue(c.global), c.after, 1e-9, c.what);
        if (c.own >= 0) game.CheckNear(Var(options, c.own), c.after, 1e-9, std::string(c.what) + ": the menu's copy");
        game.Check(Blipped(options), std::string(c.what) + ": the blip");
        game.Check(Var(options, slot::counter) <= 1.0, std::string(c.what) + ": the counter starts again");
    }
    // Held, a key acts once per press: a second press within the timed gate does nothing.
    SetGlobal(global::music_volume, 0.5);
    Press(game, options, kMusic, kVkRight);
    Tap(game, options, kVkRight);
    game.CheckNear(GlobalValue(global::music_volume), 0.55, 1e-9, "two presses within the gate");
}

// The level of the music in the mix after a change: the blip is silenced, the sounds started while
// nothing was mixed (the blips, the front end's notes) play out, then a tenth of a second is measured.
double MusicLevel(GameChild& game, CInstance* options)
{
    constexpr size_t kPlayOut = 22050, kMeasured = 4410;
    CallNamed(options, "audio_stop_sound", game_sound::snd_blipBlop2);
    game.MixLevel(kPlayOut);
    return game.MixLevel(kMeasured);
}

// The playing track follows the music volume at once, down as well as up, to silence at 0.
void CheckMusicFollowsTheVolume(GameChild& game, CInstance* options)
{
    constexpr double kSilence = 1e-4;
    game.Check(CallNamed(options, "audio_is_playing", Global_Cell(global::music_current_track)).True(), "the music plays");
    SetGlobal(global::music_volume, 0.5);
    Press(game, options, kMusic, kVkRight);
    const double raised = MusicLevel(game, options);
    game.Check(raised > 100 * kSilence, "the music at 0.55 sounds: " + std::to_string(raised));
    Press(game, options, kMusic, kVkLeft);
    game.CheckNear(MusicLevel(game, options) / raised, 0.5 / 0.55, 0.02, "the music's level at 0.5 against 0.55");
    SetGlobal(global::music_volume, 0.05);
    Press(game, options, kMusic, kVkLeft);
    game.Check(MusicLevel(game, options) < kSilence, "the music is silent at 0");
    Press(game, options, kMusic, kVkRight);
    game.CheckNear(MusicLevel(game, options) / raised, 0.05 / 0.55, 0.02, "the music's level at 0.05 against 0.55");
}

// Pixels of exactly this colour in the band, every one of them (thin lines need it).
int CountEvery(const menu_test::Picture& picture, const menu_test::Band& band, double colour)
{
    int count = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) count += picture.Pixel(x, y) == colour ? 1 : 0;
    return count;
}

// The rows start at the menu's y (540) plus their offset; labels end 50 pixels left of the centre
// (960), values start at it. The row under the cursor is in the painted-wall colour, the others in
// the wall colour; the volume knob is always painted, its track always wall-coloured.
void CheckDrawing(GameChild& game, CInstance* options)
{
    constexpr double kWall = 65280;
    constexpr double kPainted = 255;
    Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kWall);
    Cell_Set(Global_Cell(global::first_colour + palette::wallPaintedColor), kPainted);
    Cell_Set(Self_Cell(options, slot::alpha), 1.0);
    const auto draw = [options] { ksl_Object_obj_options_select_Draw_0(options, options); };
    const menu_test::Band resLabel{600, 600, 910, 620}, resValue{960, 600, 1300, 620};
    const menu_test::Band difficultyLabel{600, 850, 910, 870}, difficultyValue{960, 850, 1100, 870};
    const menu_test::Band credits{700, 1000, 1200, 1022};
    menu_test::Picture picture(options);

    Cell_Set(Self_Cell(options, slot::current_pos), double(kRes));
    picture.Draw(draw);
    game.Check(picture.Count(resLabel, kPainted) > 10, "the highlighted row's label is painted");
    game.Check(picture.Count(resValue, kPainted) > 10, "the highlighted row's value is painted");
    game.CheckEqual(picture.Count(resLabel, kWall) + picture.Count(resValue, kWall), 0, "the highlighted row has no wall colour");
    game.Check(picture.Count(difficultyLabel, kWall) > 10, "another row's label is in the wall colour");
    game.CheckEqual(picture.Count(difficultyValue, kPainted), 0, "another row's value is not painted");
    game.Check(picture.Count(credits, kWall) > 10, "the credits row is drawn");
    game.CheckEqual(picture.Lit({0, 0, 1920, 580}), 0, "nothing above the first row");

    Cell_Set(Self_Cell(options, slot::current_pos), double(kDifficulty));
    picture.Draw(draw);
    game.CheckEqual(picture.Count(resLabel, kPainted), 0, "the highlight left the first row");
    game.Check(CountEvery(picture, difficultyValue, kPainted) > 10, "the highlight moved to the difficulty row");

    // The music track runs from 960 to 1060 at 540 + 247.5; the knob sits at 960 + 100 x volume.
    const struct {
        double volume;
        int knob;
    } volumes[] = {{0.5, 1010}, {1.0, 1060}, {0.0, 960}};
    for (const auto& v : volumes) {
        SetGlobal(global::music_volume, v.volume);
        picture.Draw(draw);
        const std::string what = "music volume " + std::to_string(v.volume);
        game.Check(CountEvery(picture, {v.knob - 3, 780, v.knob + 4, 796}, kPainted) >= 8, what + ": the knob");
        game.CheckEqual(CountEvery(picture, {v.knob + 6, 780, v.knob + 40, 796}, kPainted), 0, what + ": no knob beside it");
    }
    game.Check(CountEvery(picture, {970, 784, 1050, 792}, kWall) >= 60, "the music track");

    // Closed, the menu draws nothing, but a running fade to black still darkens the cover.
    CInstance* cover = game.Find(obj::obj_gelshape_title);
    if (!cover) return game.Check(false, "the title picture exists");
    const double coverBefore = Var(cover, slot::b_alpha);
    Cell_Set(Self_Cell(options, slot::active), 0.0);
    Cell_Set(Self_Cell(options, slot::blacking_out), 1.0);
    Cell_Set(Self_Cell(cover, slot::b_alpha), 0.0);
    // A surface of its own: a clear made between frames does not reach the earlier one.
    menu_test::Picture closed(options);
    closed.Draw(draw);
    game.CheckEqual(closed.Lit({0, 0, 1920, 1080}), 0, "a closed menu draws nothing");
    game.CheckNear(Var(cover, slot::b_alpha), 1.0 / 60.0, 1e-12, "the cover darkens by a step");
    Cell_Set(Self_Cell(options, slot::active), 1.0);
    Cell_Set(Self_Cell(options, slot::blacking_out), 0.0);
    Cell_Set(Self_Cell(cover, slot::b_alpha), coverBefore);
}

// One row of a layout: its offset below the menu's y, its label (a languages variable, or -1 for a
// command row's own text), and its value (-1: none; drawn from the languages object when a slot,
// else `value`).
struct LayoutRow {
    double dy;
    int32_t label;
    const char* command;
    int32_t valueSlot;
    const char* value;
};

// Draws the rows as the layout says: labels right-aligned 50 pixels left of the centre, values
// left-aligned at the centre, command rows centred 30 pixels left of it; `painted` names the row
// drawn in the painted colour.
void DrawLayout(CInstance* any, CInstance* languages, const std::vector<LayoutRow>& rows, double font, double y,
                double wall, double painted, size_t paintedRow)
{
    CallNamed(any, "draw_set_font", font);
    CallNamed(any, "draw_set_alpha", 1);
    for (size_t n = 0; n < rows.size(); ++n) {
        const LayoutRow& row = rows[n];
        CallNamed(any, "draw_set_colour", n == paintedRow ? painted : wall);
        if (row.command) {
            CallNamed(any, "draw_set_halign", 1);
            if (row.label >= 0)
                CallNamed(any, "draw_text", 930, y + row.dy, Self_Cell(languages, row.label));
            else
                CallNamed(any, "draw_text", 930, y + row.dy, row.command);
            continue;
        }
        CallNamed(any, "draw_set_halign", 2);
        CallNamed(any, "draw_text", 910, y + row.dy, Self_Cell(languages, row.label));
        CallNamed(any, "draw_set_halign", 0);
        if (row.valueSlot >= 0) CallNamed(any, "draw_text", 960, y + row.dy, Self_Cell(languages, row.valueSlot));
        if (row.value) CallNamed(any, "draw_text", 960, y + row.dy, row.value);
    }
}

// Pixels that differ between two pictures in the band, leaving out one rectangle.
int Differing(const menu_test::Picture& a, const menu_test::Picture& b, const menu_test::Band& band,
              const menu_test::Band& leftOut = {0, 0, 0, 0})
{
    const menu_test::Block first = a.Read(band), second = b.Read(band);
    int differing = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            const bool skipped = x >= leftOut.left && x < leftOut.right && y >= leftOut.top && y < leftOut.bottom;
            differing += !skipped && first.At(x, y) != second.At(x, y) ? 1 : 0;
        }
    return differing;
}

constexpr int32_t OptionsText(int32_t n) { return slot::options_text_0 + n; }

// Both layouts against pictures drawn from the layout tables: every row at its offset, the values'
// texts (1376 x 774, the anti-aliasing levels with their "x", a dead zone of 0.2 as 0.20 and of 0 as
// 0), "Credits" in every language, and the console rows in font_22. The effects track lies at
// y + 272.5.
void CheckLayout(GameChild& game, CInstance* options)
{
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, "the languages object exists");
    constexpr double kWall = 65280;
    constexpr double kPainted = 255;
    const double y = Builtin_Real(options, var::y);
    const auto draw = [options] { ksl_Object_obj_options_select_Draw_0(options, options); };
    Cell_Set(Self_Cell(options, slot::alpha), 1.0);
    Cell_Set(Self_Cell(options, slot::current_pos), double(kCredits));
    Cell_Set(Self_Cell(options, slot::current_res), 5.0);
    Cell_Set(Self_Cell(options, slot::fullscreen), 1.0);
    Cell_Set(Self_Cell(options, slot::aa_current), 3.0);
    Cell_Set(Self_Cell(options, slot::deadzone_left_current), 0.2);
    Cell_Set(Self_Cell(options, slot::deadzone_right_current), 0.0);
    SetGlobal(global::difficulty, 2);
    SetGlobal(global::time_mode, 0);
    SetGlobal(global::music_volume, 0.5);
    SetGlobal(global::effects_volume, 0.25);
    std::vector<LayoutRow> pc = {
        {60, OptionsText(0), nullptr, -1, "1376 x 774"}, {85, OptionsText(1), nullptr, OptionsText(2), nullptr},
        {110, OptionsText(4), nullptr, -1, "8x"},        {160, OptionsText(5), nullptr, -1, "0.20"},
        {185, OptionsText(6), nullptr, -1, "0"},         {235, OptionsText(14), nullptr, -1, nullptr},
        {260, OptionsText(15), nullptr, -1, nullptr},    {310, OptionsText(7), nullptr, -1, "2"},
        {335, OptionsText(8), nullptr, OptionsText(3), nullptr}, {360, OptionsText(11), nullptr, OptionsText(12), nullptr},
        {410, OptionsText(9), "", -1, nullptr},          {460, -1, "Credits", -1, nullptr}};
    const double font16 = Var(languages, slot::font_16), font22 = Var(languages, slot::font_22);
    menu_test::Picture drawn(options), wanted(options);
    const menu_test::Band rows{300, int(y) + 50, 1600, int(y) + 500};
    const menu_test::Band volumes{955, int(y) + 230, 1070, int(y) + 285};   // the bars, checked below
    drawn.Draw(draw);
    wanted.Draw([&] { DrawLayout(options, languages, pc, font16, y, kWall, kPainted, pc.size() - 1); });
    game.CheckEqual(Differing(drawn, wanted, rows, volumes), 0, "the PC rows against the layout");
    game.Check(drawn.Read(rows).LitBounds().top >= 0, "the PC rows are drawn");
    game.Check(CountEvery(drawn, {970, int(y) + 270, 1050, int(y) + 275}, kWall) >= 60, "the effects track at y + 272.5");
    game.Check(CountEvery(drawn, {983, int(y) + 266, 988, int(y) + 279}, kPainted) >= 8, "the effects knob at a quarter");

    // The anti-aliasing levels and the dead zones, row by row.
    const struct {
        int32_t variable;
        double value;
        size_t row;
        const char* text;
    } values[] = {{slot::aa_current, 0, 2, "0x"},  {slot::aa_current, 1, 2, "2x"},
                  {slot::aa_current, 2, 2, "4x"},  {slot::deadzone_left_current, 0, 3, "0"},
                  {slot::deadzone_right_current, 0.2, 4, "0.20"}};
    for (const auto& v : values) {
        const double before = Var(options, v.variable);
        Cell_Set(Self_Cell(options, v.variable), v.value);
        std::vector<LayoutRow> changed = pc;
        changed[v.row].value = v.text;
        drawn.Draw(draw);
        wanted.Draw([&] { DrawLayout(options, languages, changed, font16, y, kWall, kPainted, pc.size() - 1); });
        const int top = int(y + pc[v.row].dy);
        game.CheckEqual(Differing(drawn, wanted, {300, top - 4, 1600, top + 24}), 0, std::string("the row showing ") + v.text);
        Cell_Set(Self_Cell(options, v.variable), before);
    }

    // The console layout: four rows in font_22, the credits 80 pixels below the language.
    Cell_Set(Self_Cell(options, slot::os_pc), 0.0);
    const std::vector<LayoutRow> console = {{80, OptionsText(7), nullptr, -1, "2"},
                                            {120, OptionsText(8), nullptr, OptionsText(3), nullptr},
                                            {160, OptionsText(11), nullptr, OptionsText(12), nullptr},
                                            {240, -1, "Credits", -1, nullptr}};
    drawn.Draw(draw);
    wanted.Draw([&] { DrawLayout(options, languages, console, font22, y, kWall, kPainted, console.size() - 1); });
    game.CheckEqual(Differing(drawn, wanted, rows), 0, "the console rows against the layout");
    game.CheckEqual(double(Text_GetFont()), font22, "the console rows leave font_22 set");
    Cell_Set(Self_Cell(options, slot::os_pc), 1.0);

    Cell_Set(Self_Cell(options, slot::current_pos), 0.0);
}

void CheckUnlock(GameChild& game, CInstance* options, CInstance* title)
{
    Press(game, options, kUnlock, kVkEnter);
    game.CheckEqual(Var(options, slot::controls), 0.0, "the menu's input after unlock");
    game.CheckEqual(Var(title, slot::controls), 0.0, "the title's input after unlock");
    game.CheckEqual(game.CountOf(obj::obj_unlock_everything), 1, "the unlock box");
    Press(game, options, kUnlock, kVkDown);
    game.CheckEqual(Var(options, slot::current_pos), double(kUnlock), "no cursor move while the box is open");
    CInstance* box = game.Find(obj::obj_unlock_everything);
    if (box) CallNamed(box, "instance_destroy");
    game.RunFrames(1);
    game.CheckEqual(Var(options, slot::controls), 1.0, "the menu's input after the box");
}

void CheckCredits(GameChild& game, CInstance* options, CInstance* title)
{
    CInstance* picture = game.Find(obj::obj_gelshape_title);
    if (!picture) return game.Check(false, "the title picture exists");
    std::vector<GameScriptCall> scripts;
    GameScriptCalls_Record(&scripts);
    Press(game, options, kCredits, kVkEnter);
    GameScriptCalls_Record(nullptr);
    int changes = 0;
    for (const GameScriptCall& call : scripts) {
        if (call.script != ksl_Script_music_change_track) continue;
        ++changes;
        game.Check(call.arguments.size() == 4 &&
                       call.arguments[0].Real() == Cell_ElementReal(Global_Cell(global::music_track), Element(10)) &&
                       call.arguments[1].Real() == 1500 && call.arguments[2].Real() == 1 && call.arguments[3].Real() == 0,
                   "the music fades over 1500 ms to track 10 at gain 0");
    }
    game.CheckEqual(changes, 1, "one music change");
    // Each drawn frame darkens the cover by 1/60: black over the window after one second.
    menu_test::Picture window(options);
    const auto coverOverLitGround = [&](const menu_test::Band& band) {
        window.Draw(
            [&] {
                CallNamed(options, "draw_set_colour", 16777215);
                CallNamed(options, "draw_rectangle", 0, 0, 1920, 1080, false);
            },
            [&] { ksl_Object_obj_gelshape_title_Draw_64(picture, picture); });
        return window.Read(band).Brightest();
    };
    for (int frame = 1; frame <= 60; ++frame) {
        ksl_Object_obj_options_select_Draw_0(options, options);
        if (frame == 30) {
            game.CheckNear(Var(picture, slot::b_alpha), 0.5, 1e-9, "the cover half dark after half a second");
            const uint32_t grey = coverOverLitGround({900, 500, 1020, 580});
            game.Check(menu_test::Red(grey) > 100 && menu_test::Red(grey) < 155, "the window half dark: " + std::to_string(grey));
        }
    }
    game.CheckNear(Var(picture, slot::b_alpha), 1.0, 1e-9, "the cover opaque after one second");
    game.CheckEqual(coverOverLitGround({0, 0, 1920, 1080}), uint32_t(0), "the window black after one second");
    game.CheckEqual(Var(options, slot::controls), 0.0, "the menu's input after credits");
    game.CheckEqual(Var(title, slot::controls), 0.0, "the title's input after credits");
    game.CheckEqual(Var(options, slot::blacking_out), 1.0, "blacking_out");
    game.CheckEqual(Var(picture, slot::fade_from_black), 1.0, "the cover is drawn");
    game.CheckEqual(Var(picture, slot::b_alpha_cue), 0.0, "the cover does not lift");
    game.Check(CallNamed(options, "audio_is_playing", game_sound::snd_rattler4).True(), "the credits sound");
    game.CheckEqual(Global_Real(global::music_current_track), Cell_ElementReal(Global_Cell(global::music_track), Element(10)),
                    "track 10 is current");
    game.CheckEqual(Builtin_Real(options, var::alarm, Element(2)), 90.0 - 1.0, "the room change 90 steps after the choice");
    int frames = 0;
    for (; frames < 95 && game.CurrentRoom() == game_room::room_intro; ++frames) game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), game_room::room_menu_credits, "the credits room");
    game.Check(frames >= 88, "the room changes after 1.5 seconds: " + std::to_string(frames));
}

TEST(OptionsMenu, TheItemsChangeTheirSettingsAndTheCommandsHandOver)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        CInstance* options = OpenOptions(game);
        CInstance* title = game.Find(obj::obj_title);
        if (!options || !title) return;
        CheckDrawing(game, options);
        CheckLayout(game, options);
        CheckCursor(game, options);
        CheckResolution(game, options);
        CheckOneShotItems(game, options);
        CheckLanguage(game, options);
        CheckRepeatingItems(game, options);
        CheckMusicFollowsTheVolume(game, options);
        game.Check(!Error_Occurred(), "no runtime error on the items: " + Error_LastText());
        CheckUnlock(game, options, title);
        CheckCredits(game, options, title);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
