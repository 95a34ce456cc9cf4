// The set-up object in the game's own container: entering room_intro creates it, its create event
// gives the globals and its own variables their first values, and its events fade the overlay,
// reset rooms and merge palettes step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/instance.h"
#include "core/value_string.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"

namespace {

using game_test::EnterIntro;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;

double Global(int32_t slot) { return Global_Real(slot); }
std::string GlobalText(int32_t slot) { return game_test::ValueText(Global_Cell(slot)); }
double Var(CInstance* instance, int32_t slot) { return Self_Real(instance, slot); }
std::string Text(const ScriptValue& value) { return game_test::ValueText(value); }

// The set-up object in the current room.
CInstance* Globals(GameChild& game) { return game.Find(game_object::obj_globalvars); }

TEST(GlobalVars, TheCreateEventGivesTheGlobalsTheirFirstValues)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        if (!self) return;
        // The room's creation code and the palette of its room type change some of these values
        // after the create event; the event is run once more to read its own values.
        game.CheckEqual(game.CountOf(game_object::obj_bgCircles), 100, "background circles");
        ksl_Object_obj_globalvars_Create_0(self, self);
        const struct {
            int32_t slot;
            double value;
            const char* name;
        } reals[] = {
            {global::chap1_file, 0, "chap1_file"}, {global::dmg, -1, "dmg"}, {global::outline, 0, "outline"},
            {global::difficulty, 1, "difficulty"}, {global::hard_mode, 0, "hard_mode"}, {global::coop_mode, 0, "coop_mode"},
            {global::scale, 2, "scale (the room after room_intro)"}, {global::max_color_palettes, 9, "max_color_palettes"},
            {global::outline_walls, 0, "outline_walls"}, {global::room_type_transition_timer, 30, "room_type_transition_timer"},
            {global::x2_bound, 1920, "x2_bound"}, {global::y2_bound, 1080, "y2_bound"},
            {global::global_repeat_per_step, 2, "global_repeat_per_step"}, {global::levels_complete, 70, "levels_complete"},
            {global::audio_pitch, 1, "audio_pitch"}, {global::ding_end, 1800, "ding_end"},
            {global::editor_maxlayers, 16, "editor_maxlayers"}, {global::editor_maxgroups, 16, "editor_maxgroups"},
            {global::editor_max_subgroups, 16, "editor_max_subgroups"}, {global::pathEnemy_spawn, 1, "pathEnemy_spawn"},
            {global::global_blend_mode, 1, "global_blend_mode"}, {global::numParticlePaint, 10, "numParticlePaint"},
            {global::editor_room_width, 1280, "editor_room_width"}, {global::editor_room_height, 720, "editor_room_height"},
            {global::delay_sound_max, 67, "delay_sound_max"}, {global::color_palette, 1, "color_palette"},
            {global::player_life_max, 1, "player_life_max"}, {global::save_temp_ini, 0, "save_temp_ini"},
            {global::current_level, 0, "current_level"},
        };
        for (const auto& r : reals) game.CheckEqual(Global(r.slot), r.value, r.name);
        game.CheckEqual(GlobalText(global::gameState), std::string("\"active\""), "gameState");
        game.CheckEqual(GlobalText(global::difficulty_mode), std::string("\"normal\""), "difficulty_mode");
        game.Check(Global(global::coop_lives) != Global(global::player_list), "coop_lives and player_list are two lists");

        for (int32_t position = 0; position < palette::kColourCount; ++position) {
            const double expected = palette::Value(palette::kColours[position]);
            const std::string name = palette::kColours[position].name;
            game.CheckEqual(Global(global::first_colour + position), expected, name);
            game.CheckEqual(Var(self, slot::first_target_colour + position), expected, "m_" + name);
            game.CheckEqual(Var(self, slot::first_start_colour + position), expected, "c_" + name);
        }

        // delay_sound: 67 entries, entry 7 never set (0, snd_blipBlop1's index).
        ScriptValue& sounds = Global_Cell(global::delay_sound);
        game.CheckEqual(sounds.arr ? sounds.arr->rows[0].length : -1, 67, "delay_sound entries");
        const struct {
            int32_t entry;
            int32_t sound;
        } sound_rows[] = {{0, game_sound::snd_blipBlop1}, {6, game_sound::snd_rise}, {7, 0}, {8, game_sound::snd_fastAss},
                          {21, game_sound::snd_fader9}, {30, game_sound::snd_lowNote}, {66, game_sound::snd_sustain_snarl_4}};
        for (const auto& row : sound_rows)
            game.CheckEqual(Cell_ElementReal(sounds, Element(row.entry)), double(row.sound), "delay_sound " + std::to_string(row.entry));

        // Level titles: row 0 empty, rows 1 to 3 with 15, 11 and 11 titles, rows 4 and 5 alike.
        ScriptValue& titles = Self_Cell(self, slot::level_description);
        const int32_t lengths[] = {0, 15, 11, 11, 25, 25};
        for (int32_t row = 0; row < 6; ++row)
            game.CheckEqual(titles.arr && row < titles.arr->rowCount ? titles.arr->rows[row].length : -1, lengths[row],
                            "titles in row " + std::to_string(row));
        game.CheckEqual(Text(Cell_Element(titles, Element2(1, 0))), std::string("\"Art\""), "title 1,0");
        game.CheckEqual(Text(Cell_Element(titles, Element2(3, 10))), std::string("\"Rooster\""), "title 3,10");
        for (int32_t level = 0; level < 25; ++level)
            game.CheckEqual(Text(Cell_Element(titles, Element2(5, level))), Text(Cell_Element(titles, Element2(4, level))),
                            "title 5," + std::to_string(level));
        game.CheckEqual(Text(Cell_Element(Self_Cell(self, slot::chapter_description), Element(0))),
                        std::string("\" Soft Mode: Beautiful, Gooey Snake\""), "chapter_description 0");
        game.CheckEqual(Cell_ElementReal(Self_Cell(self, slot::chapter_start), Element(3)), 44.0, "chapter_start 3");

        // The object's own variables, the circles and the chapter file's text.
        game.CheckEqual(Var(self, slot::i), 100.0, "i after the circles");
        game.CheckEqual(Text(Self_Cell(self, slot::chap1_file)), std::string("\"chapter1.ini\""), "instance chap1_file");
        game.Check(Self_Cell(self, slot::chap1_temp_ini).Is(ValueKind::String), "chap1_temp_ini holds the file's text");
        game.CheckEqual(Var(self, slot::level_text), 98.0, "level_text");
        game.CheckEqual(Var(self, slot::max_chapters), 4.0, "max_chapters");
        game.CheckEqual(Var(self, slot::glow_alpha_up), 1.0, "glow_alpha_up");
        game.CheckEqual(Var(self, slot::draw_level_title), 1.0, "draw_level_title");
        game.CheckEqual(Var(self, slot::alpha_title), 1.0, "alpha_title");
        for (int32_t list : {slot::sound_list, slot::sound_list_timer, slot::sound_list_count, slot::sound_list_cleaner})
            game.Check(Self_Cell(self, list).Is(ValueKind::Real), "a timed-sound list");
    });
}

// bo_alpha after each step: 0.1 from the begin step and 0.01 from the step in room_intro; 0.1 and
// 0.2 elsewhere.
TEST(GlobalVars, TheOverlayFadesAtItsRoomsRate)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        if (!self) return;
        Cell_Set(Self_Cell(self, slot::blackout), 1.0);
        game.RunFrames(1);
        game.CheckNear(Var(self, slot::bo_alpha), 0.11, 1e-9, "bo_alpha after one step in room_intro");
        Cell_Set(Self_Cell(self, slot::blackout), 0.0);
        game.RunFrames(2);
        game.CheckEqual(Var(self, slot::bo_alpha), 0.0, "bo_alpha after fading out");

        game.Check(game.EnterRoom(2), "room 2 is entered");
        game.RunFrames(10);   // alarm 9 clears blackout 0.1 s after the room start
        self = Globals(game);
        Cell_Set(Self_Cell(self, slot::blackout), 1.0);
        const double expected[] = {0.3, 0.6, 0.9, 1.0};
        for (double value : expected) {
            game.RunFrames(1);
            game.CheckNear(Var(self, slot::bo_alpha), value, 1e-9, "bo_alpha while fading in");
        }
    });
}

// The slow blackout: in a room other than room_intro only the step raises bo_alpha, by
// 1 / (room_speed x 5); the step after it reaches 1 goes to room_softgame_chapter3 and clears
// both flags.
TEST(GlobalVars, TheSlowBlackoutEndsInTheThirdChapter)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        if (!self) return;
        game.Check(game.EnterRoom(2), "room 2 is entered");
        game.RunFrames(10);   // alarm 9 clears blackout 0.1 s after the room start
        self = Globals(game);
        Cell_Set(Self_Cell(self, slot::blackout), 1.0);
        Cell_Set(Self_Cell(self, slot::long_blackout), 1.0);
        int frames = 0;
        while (game.CurrentRoom() == 2 && frames < 400) {
            game.RunFrames(1);
            ++frames;
        }
        game.CheckEqual(game.CurrentRoom(), game_room::room_softgame_chapter3, "the room after the slow blackout");
        self = Globals(game);
        game.Check(frames > 295 && frames < 305, "about 300 steps to black, took " + std::to_string(frames));
        game.CheckEqual(Var(self, slot::blackout), 0.0, "blackout afterwards");
        game.CheckEqual(Var(self, slot::long_blackout), 0.0, "long_blackout afterwards");
    });
}

// Each room start: room speed 60 except in room_brain_exploration_2, and the lock that keeps the
// second body on the first 1 in the six tutorial rooms, 0 elsewhere, untouched in hard mode; each
// room end clears ghost_spawn_swap.
TEST(GlobalVars, RoomsStartAtSixtyStepsWithTheTutorialLockAndEndWithTheirResets)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        if (!self) return;
        Cell_Set(Global_Cell(global::ghost_spawn_swap), 1.0);
        Cell_Set(Global_Cell(global::player_return_counter), 1.0);
        game.Check(game.EnterRoom(game_room::room_brain_exploration_2), "room_brain_exploration_2 is entered");
        game.CheckEqual(Global(global::ghost_spawn_swap), 0.0, "ghost_spawn_swap after the room end");
        game.CheckEqual(Builtin_Real(Globals(game), game_variable::room_speed), 25.0,
                       "room_brain_exploration_2 is not forced to 60 (its brain object sets 25)");
        game.CheckEqual(Global(global::player_return_counter), 0.0, "no lock outside the tutorial");
        game.Check(game.EnterRoom(game_room::room_pop_tut), "room_pop_tut is entered");
        game.CheckEqual(Global(global::player_return_counter), 1.0, "the lock in a tutorial room");
        game.Check(game.EnterRoom(game_room::room_trapped1), "room_trapped1 is entered");
        game.CheckEqual(Builtin_Real(Globals(game), game_variable::room_speed), 60.0, "speed of another room");
        game.CheckEqual(Global(global::player_return_counter), 0.0, "the lock released after the tutorial");
        Cell_Set(Global_Cell(global::hard_mode), 1.0);
        game.Check(game.EnterRoom(game_room::room_tut_halfway), "room_tut_halfway is entered in hard mode");
        game.CheckEqual(Global(global::player_return_counter), 0.0, "hard mode leaves the lock as it was");
        Cell_Set(Global_Cell(global::hard_mode), 0.0);
    });
}

// Alarm 9, 0.1 s after each room start, copies the languages object's titles into
// level_description: row 3 gains column 100 and keeps its English column 10; rows 4 and 5 take
// the same hard-game titles.
TEST(GlobalVars, AlarmNineTakesTheLevelTitlesOfTheLanguage)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        CInstance* languages = game.Find(game_object::obj_languages);
        if (!self || !languages) return game.Check(false, "the set-up and languages objects exist");
        for (int32_t level = 0; level < 62; ++level)
            Cell_Set(Self_Cell(languages, slot::chapter1_level_0 + level), ("title " + std::to_string(level)).c_str());
        Cell_Set(Self_Cell(self, slot::blackout), 1.0);
        game.RunFrames(7);
        ScriptValue& titles = Self_Cell(self, slot::level_description);
        const struct {
            int32_t chapter;
            int32_t level;
            const char* title;
        } expected[] = {{1, 0, "\"title 0\""},    {1, 14, "\"title 14\""}, {2, 0, "\"title 15\""},
                        {3, 9, "\"title 35\""},   {3, 10, "\"Rooster\""},  {3, 100, "\"title 36\""},
                        {4, 0, "\"title 37\""},   {5, 0, "\"title 37\""},  {5, 24, "\"title 61\""}};
        for (const auto& e : expected)
            game.CheckEqual(Text(Cell_Element(titles, Element2(e.chapter, e.level))), std::string(e.title),
                            "title " + std::to_string(e.chapter) + "," + std::to_string(e.level));
        game.CheckEqual(titles.arr ? titles.arr->rows[3].length : -1, 101, "row 3's length");
        game.CheckEqual(Var(self, slot::blackout), 0.0, "blackout after alarm 9");
    });
}

// A palette change: the game-wide colours follow merge_colour(start, target, k / timer) in step k
// (timer 30), reach the targets in step 30, and the starting colours take the targets in step 31.
TEST(GlobalVars, APaletteFadesOverTheTransitionSteps)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = EnterIntro(game);
        if (!self) return;
        game.RunFrames(35);   // the room start's change (to the same colours) is over
        // The circles' own create event (another area's, not written yet) gives them an alpha;
        // the palette's room-type change reads the first one's.
        if (CInstance* circle = game.Find(game_object::obj_bgCircles)) Cell_Set(Self_Cell(circle, slot::alpha), 1.0);
        Cell_Set(Global_Cell(global::room_type), 1.0);
        Game_RunScript(ksl_Script_color_palettes, self, self);
        const int32_t colours[] = {palette::player1Color, palette::wallColor, palette::bgColor, palette::seeker_color4};
        const double timer = Global(global::room_type_transition_timer);
        double amount = 0.0;
        for (int step = 1; step <= 31; ++step) {
            game.RunFrames(1);
            if (step <= 30) amount += 1.0 / timer;
            if (step != 1 && step != 7 && step != 15 && step != 29 && step != 30) continue;
            for (int32_t colour : colours) {
                const int32_t start = int32_t(Var(self, slot::first_start_colour + colour));
                const int32_t target = int32_t(Var(self, slot::first_target_colour + colour));
                const int32_t shown = int32_t(Global(global::first_colour + colour));
                for (int shift = 0; shift < 24; shift += 8) {
                    const double expected =
                        std::nearbyint(((start >> shift) & 255) * (1.0 - amount) + ((target >> shift) & 255) * amount);
                    game.CheckNear((shown >> shift) & 255, expected, 1.0,
                                   std::string(palette::kColours[colour].name) + " channel " + std::to_string(shift / 8) +
                                       " at step " + std::to_string(step));
                }
            }
        }
        for (int32_t colour : colours)
            game.CheckEqual(Var(self, slot::first_start_colour + colour), Var(self, slot::first_target_colour + colour),
                            std::string("the start of ") + palette::kColours[colour].name + " after the change");
        game.CheckEqual(Var(self, slot::first_target_colour + palette::player1Color), 55.0 + 256 * 218 + 65536 * 175,
                        "palette 1's player1Color");
        game.CheckEqual(Global(global::outline_walls), 1.0, "palette 1's outline_walls");
        game.CheckEqual(Global(global::global_blend_mode), 0.0, "palette 1's blend mode");
    });
}

// room_intro places a second set-up object; entering the room again, and leaving it each time,
// leaves one of them and no instance the next frames' events would reach after it is gone.
TEST(GlobalVars, EnteringTheIntroTwiceLeavesOneSetUpObject)
{
    ExpectInGameChild([](GameChild& game) {
        if (!EnterIntro(game)) return;
        game.Check(game.EnterRoom(game_room::room_level_editor_build), "the editor room is entered");
        if (!EnterIntro(game)) return;
        game.CheckEqual(game.CountOf(game_object::obj_globalvars), 1, "set-up objects in room_intro");
        game.Check(game.EnterRoom(game_room::room_level_editor_build), "the editor room is entered again");
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(game_object::obj_globalvars), 1, "set-up objects after three frames");
    });
}

}  // namespace
