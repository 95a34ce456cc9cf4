// obj_globalvars, create event: the game-wide globals' first values, the set-up object's own
// variables (level titles, timed-sound lists, overlay and title state, palette copies), the text of
// "chapter1.ini", the languages object and the background circles. The lines are the event's
// steps in order.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// OnPsVita compares the engine's os_type with this. A match picks 24-step circles in place of 64,
// and one background circle in place of 100.
constexpr double kOsPsVita = 12.0;

// level_description: row = chapter, column = level within the chapter. Rows 4 and 5 hold the
// same titles.
constexpr const char* kChapter1Titles[] = {
    "Art",    "Slow Tide",      "Fader",       "Aim",  "Circle Blocks", "Tower",  "Parallels",        "Nothingness",
    "Glide Around the Room", "Easy Decisions", "Knowledge is Power", "Ping Ding", "Spin", "Turtles", "Big / Two Snakes",
};
constexpr const char* kChapter2Titles[] = {
    "All Things Thanking Us", "Triangle Goons, Pt. 1", "Triangle Goons, Pt. 2", "Thinking", "Long", "Snake Date",
    "Meditation", "Bad Memory", "Trap", "Middle Spirit", "Triangle Prince",
};
constexpr const char* kChapter3Titles[] = {
    "Praying Hands", "Folding Hands", "Beautiful Music", "Backbone", "Gleam of Brilliant Twilight", "Way of Life",
    "Rose", "Old Place", "Cross Sadness", "Big What", "Rooster",
};
// Alarm 9 in the events file overwrites rows 4 and 5 with a fixed loop of 25 levels, the length of
// this table. Add or drop a title here and that loop's bound has to follow, or a start value stays
// beside the translated ones.
constexpr const char* kHardGameTitles[] = {
    "Hard Game", "To the Left", "Nice, Slow Line", "Turn Crystal", "Four Circles", "Rotating Circles",
    "Four Squares", "Inside Circles", "Essential Pedagogy", "Not a Line", "Not a Circle", "Split/Split",
    "Sought After", "Big Ball", "Five Against Three", "Heart", "Snake Date at Eight", "Check Boxes",
    "Labor Decisions", "Quoting Ourselves", "Stare at the Circle", "Three Circles", "Teodric's Hermits",
    "Good Lovin'", "Electric Fence",
};
constexpr const char* kChapterNames[] = {
    " Soft Mode: Beautiful, Gooey Snake",
    " Soft Mode: Triangles",
    " Soft Mode: Red Future",
    " Hard Mode",
};
// Parallel to kChapterNames: entry n of both tables describes the same chapter, and both are
// stored from index 0. Title rows start at 1, so the chapter named at index 0 has its titles in
// row 1.
constexpr double kChapterStarts[] = {0, 25, 38, 44};

// delay_sound: entry 7 is never set (it reads 0).
constexpr int32_t kUnset = -1;
namespace snd = game_sound;
// A sound's place in this table is its index in the global delay_sound, so a sound put in the
// middle renumbers those after it. The kUnset placeholder keeps that numbering: snd_rise is 6, the
// gap is 7 and snd_fastAss is 8.
constexpr int32_t kDelaySounds[] = {
    snd::snd_blipBlop1, snd::snd_highB, snd::snd_highG, snd::snd_lowG, snd::snd_lowD, snd::snd_gong, snd::snd_rise,
    kUnset, snd::snd_fastAss, snd::snd_descending_1, snd::snd_descending_2, snd::snd_drawing_1, snd::snd_ender,
    snd::snd_fader1, snd::snd_fader2, snd::snd_fader3, snd::snd_fader4, snd::snd_fader5, snd::snd_fader6,
    snd::snd_fader7, snd::snd_fader8, snd::snd_fader9, snd::snd_filteryRamp, snd::snd_hornet_highG,
    snd::snd_hornet_lowG, snd::snd_levelcomplete_chord_2, snd::snd_levelcomplete_chord_3,
    snd::snd_levelcomplete_chord_4, snd::snd_levelcomplete_chord_5, snd::snd_levelcomplete_chord_6, snd::snd_lowNote,
    snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler3, snd::snd_rattler4, snd::snd_rattler5, snd::snd_rattler6,
    snd::snd_string1_1, snd::snd_string1_2, snd::snd_string1_3, snd::snd_string1_4, snd::snd_string1_5,
    snd::snd_string1_6, snd::snd_string1_7, snd::snd_string1_8, snd::snd_smooth_1, snd::snd_smooth_2,
    snd::snd_smooth_3, snd::snd_tappy_1, snd::snd_tappy_2, snd::snd_tappy_3, snd::snd_tappy_4, snd::snd_tappy_5,
    snd::snd_tappy_6, snd::snd_tappy_7, snd::snd_snarl_1, snd::snd_snarl_2, snd::snd_snarl_3, snd::snd_snarl_4,
    snd::snd_snarl_5, snd::snd_snarl_6, snd::snd_snarlish_1, snd::snd_snarlish_2, snd::snd_sustain_snarl_1,
    snd::snd_sustain_snarl_2, snd::snd_sustain_snarl_3, snd::snd_sustain_snarl_4,
};
constexpr int32_t kDelaySoundCount = int32_t(sizeof kDelaySounds / sizeof kDelaySounds[0]);
// Stops the build when the table grows or shrinks unnoticed. The count also becomes
// delay_sound_max and fixes the last index, 66, which DelaySounds writes first.
static_assert(kDelaySoundCount == 67);

class GlobalVarsCreate {
public:
    GlobalVarsCreate(CInstance* self, CInstance* other) : m_code(self, other, "ksl_Object_obj_globalvars_Create_0") {}

    // Several steps lean on earlier ones: randomize comes before the circles draw their positions,
    // the global colours are stored before the instance's two copies are made from FirstColour,
    // and global_blend_mode has its value before it is handed to the engine.
    void Run()
    {
        Line(1);
        // Without a fresh seed the engine's generator repeats the same sequence in each run, and
        // BackgroundCircles would lay out the same pattern.
        m_code.Call(fn::randomize);
        Line(2);
        // A dead zone of 0 on pad 0 lets even slight stick movement through, so any filtering of
        // drift is left to the code that reads the axes.
        m_code.Call(fn::gamepad_set_axis_deadzone, 0, 0);
        Line(3);
        // The global and the instance variable share a name but are separate cells: the global
        // gets 0, the instance's gets the file name, and ini_open reads the instance's.
        SetGlobal(global::chap1_file, 0.0);
        m_code.Set(slot::chap1_file, "chapter1.ini");
        m_code.Call(fn::ini_open, m_code.Var(slot::chap1_file));
        // ini_close returns the text of the open ini file, which is why the file is opened and
        // closed with no read between. Closing also matters because the engine holds one ini file
        // open at a time.
        m_code.Set(slot::chap1_temp_ini, m_code.Call(fn::ini_close).value);
        Line(4);
        m_code.Call(fn::audio_falloff_set_model, 0);
        Line(5);
        m_code.Set(slot::title_position_higher, 0.0);
        Line(6);
        // The engine draws a circle as a polygon, so a lower precision means fewer vertices for
        // each one.
        m_code.Call(fn::draw_set_circle_precision, OnPsVita() ? 24 : 64);
        Line(7);
        m_code.Run(ksl_Script_im_initialize);
        Line(8);
        // The first three are parallel lists: position n holds a sound, its time limit and the
        // steps it has counted. The cleaner holds positions due for removal. The step event works
        // on them by these handles, so they must exist before its first run.
        for (int32_t list : {slot::sound_list, slot::sound_list_timer, slot::sound_list_count, slot::sound_list_cleaner})
            m_code.Set(list, m_code.Call(fn::ds_list_create).value);
        Line(9);
        FirstStates();
        Line(10);
        m_code.Run(ksl_Script_music_list);
        Line(11);
        SetGlobal(global::save_temp_ini, 0.0);
        Line(12);
        // instance_create runs the new object's create event before it returns. Later events read
        // the title font and the translated titles from this object.
        m_code.Call(fn::instance_create, 0, 0, game_object::obj_languages);
        Line(13);
        GameSettings();
        Line(14);
        // The value comes before the element here: this sets alarm 4 to 5 steps, not alarm 5 to 4.
        m_code.SetBuiltin(var::alarm, 5, Element(4));
        Line(15);
        // Kept as text: the step event's co-op check compares it with "active" before it starts
        // the death delay.
        Cell_Set(Global_Cell(global::gameState), "active");
        SetGlobal(global::totalUnpaintedObjects, 0.0);
        SetGlobal(global::totalEnemies, 0.0);
        SetGlobal(global::global_blend_mode, 1.0);
        Line(16);
        // The palette globals lie in consecutive slots, so a position in kColours is also the
        // offset from first_colour. The loop stores as it goes, so a colour copied from another
        // global sees what that cell holds at that moment.
        for (int32_t position = 0; position < palette::kColourCount; ++position)
            Cell_Set(Global_Cell(global::first_colour + position), FirstColour(position).value);
        Line(17);
        LevelTitles();
        Line(18);
        SetGlobal(global::numParticlePaint, 10.0);
        m_code.Set(slot::count, 0.0);
        Line(19);
        BackgroundCircles();
        Line(20);
        // Hands the stored mode to the engine. Drawing code that switches to another mode restores
        // it from this global, so the global and the engine's mode have to change together.
        m_code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
        Line(21);
        m_code.Set(slot::glow_alpha, 0.0);
        m_code.Set(slot::glow_alpha_up, 1.0);
        m_code.Set(slot::death_delay, 0.0);
        m_code.Set(slot::show_fps, 0.0);
        Line(22);
        DelaySounds();
        Line(23);
        // The target and start runs use the same position order as the globals. Both get the first
        // colours, so target and start begin equal, with no difference between them to blend.
        for (int32_t position = 0; position < palette::kColourCount; ++position)
            m_code.Set(slot::first_target_colour + position, FirstColour(position).value);
        for (int32_t position = 0; position < palette::kColourCount; ++position)
            m_code.Set(slot::first_start_colour + position, FirstColour(position).value);
        Line(24);
        m_code.Set(slot::from_title_to_rain_room, 0.0);
        Line(25);
        m_code.Run(ksl_Script_particle_system);
    }

private:
    void Line(int32_t line) { m_code.Line(line); }
    static void SetGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }
    bool OnPsVita() { return Real_Equal(m_code.BuiltinReal(var::os_type), kOsPsVita); }

    void FirstStates()
    {
        // room_speed is in steps per second, so a time in seconds times this gives steps: the half
        // second for room_type_transition_timer is 30 steps at a speed of 60.
        const double roomSpeed = m_code.BuiltinReal(var::room_speed);
        SetGlobal(global::dmg, -1.0);
        m_code.Set(slot::alpha_title_fadein, 0.0);
        SetGlobal(global::outline, 0.0);
        // With drawing on, alpha at 1 and the fade-in flag at 0, the step event's title fade
        // starts in its fade-out branch and turns draw_level_title off once alpha has run down.
        m_code.Set(slot::draw_level_title, 1.0);
        m_code.Set(slot::alpha_title, 1.0);
        SetGlobal(global::player_return_counter, 0.0);
        SetGlobal(global::difficulty, 1.0);
        SetGlobal(global::rooster100, 0.0);
        SetGlobal(global::new_age, 0.0);
        SetGlobal(global::engage_all_electric_objects, 0.0);
        m_code.Set(slot::blackout, 0.0);
        m_code.Set(slot::long_blackout, 0.0);
        m_code.Set(slot::bo_alpha, 0.0);
        SetGlobal(global::time_mode, 0.0);
        SetGlobal(global::opera_secret, 0.0);
        Cell_Set(Global_Cell(global::scale), m_code.Call(fn::room_next, m_code.Builtin(var::room)).value);
        SetGlobal(global::goto_levelselect, 0.0);
        // The title screen gives its first visit since start-up the longer intro.
        SetGlobal(global::first_launch, 0.0);
        SetGlobal(global::ghost_spawn_swap, 0.0);
        m_code.Set(slot::merge_color_value, 0.0);
        m_code.Set(slot::current_room_type, 0.0);
        SetGlobal(global::max_color_palettes, 9.0);
        SetGlobal(global::outline_walls, 0.0);
        SetGlobal(global::room_type_transition_timer, roomSpeed * 0.5);
        SetGlobal(global::hard_mode, 0.0);
        SetGlobal(global::auto_rail, 0.0);
        m_code.Set(slot::outline, 0.0);
        SetGlobal(global::x1_bound, 0.0);
        // The bounds take the size of the room in which this event runs. They are plain copies and
        // do not follow a later change of room.
        SetGlobal(global::x2_bound, m_code.BuiltinReal(var::room_width));
        SetGlobal(global::y1_bound, 0.0);
        SetGlobal(global::y2_bound, m_code.BuiltinReal(var::room_height));
        SetGlobal(global::drawn_bound, 0.0);
        SetGlobal(global::global_count, 0.0);
        SetGlobal(global::global_repeat_per_step, 2.0);
    }

    void GameSettings()
    {
        SetGlobal(global::levels_complete, 70.0);
        SetGlobal(global::current_level, 0.0);
        SetGlobal(global::audio_muted, 0.0);
        SetGlobal(global::coop_mode, 0.0);
        SetGlobal(global::coop_spawn, 0.0);
        // This list and player_list are created once. Room end clears them but does not destroy
        // them, so the handles stay valid from room to room.
        Cell_Set(Global_Cell(global::coop_lives), m_code.Call(fn::ds_list_create).value);
        SetGlobal(global::color_palette, 1.0);
        SetGlobal(global::player_life_max, 1.0);
        Cell_Set(Global_Cell(global::player_list), m_code.Call(fn::ds_list_create).value);
        SetGlobal(global::audio_pitch, 1.0);
        // Thirty seconds in steps, for example 1800 at a room speed of 60, fixed at the speed in
        // force now.
        SetGlobal(global::ding_end, m_code.BuiltinReal(var::room_speed) * 30.0);
        SetGlobal(global::editor_currentlayer, 0.0);
        SetGlobal(global::editor_maxlayers, 16.0);
        SetGlobal(global::editor_currentgroup, 0.0);
        SetGlobal(global::editor_maxgroups, 16.0);
        SetGlobal(global::editor_current_subgroup, 0.0);
        SetGlobal(global::editor_max_subgroups, 16.0);
        Cell_Set(Global_Cell(global::difficulty_mode), "normal");
        SetGlobal(global::pathEnemy_spawn, 1.0);
    }

    // The first value of a palette colour: seeker_color2 and seeker_color3 copy the globals
    // railColor and player1Color as they are now.
    HeldValue FirstColour(int32_t position)
    {
        // The two seeker colours are settled before the table is consulted, so whatever kColours
        // holds at their positions has no effect.
        if (position == palette::seeker_color2) return HeldValue(Global_Cell(global::first_colour + palette::railColor));
        if (position == palette::seeker_color3)
            return HeldValue(Global_Cell(global::first_colour + palette::player1Color));
        const palette::Colour& colour = palette::kColours[position];
        // An entry marked as a number is stored as a plain real without calling the engine.
        // Otherwise the engine packs the three components into one colour value.
        if (colour.number) return HeldValue(ScriptValue::MakeReal(palette::Value(colour)));
        return m_code.Call(fn::make_colour_rgb, colour.red, colour.green, colour.blue);
    }

    void LevelTitles()
    {
        m_code.Set(slot::level_text, 98.0);
        ScriptValue& titles = m_code.Var(slot::level_description);
        // Packs chapter and level into one index, with levels counted from 0. "Snake Date", sixth
        // in its table, goes to row 2, column 5. The title drawing looks texts up by the same
        // pair.
        const auto row = [&titles](int32_t chapter, const auto& texts) {
            int32_t level = 0;
            for (const char* text : texts) Cell_SetElement(titles, ArrayIndex_Pack(chapter, level++), text);
        };
        row(1, kChapter1Titles);
        row(2, kChapter2Titles);
        row(3, kChapter3Titles);
        row(4, kHardGameTitles);
        row(5, kHardGameTitles);
        int32_t index = 0;
        for (const char* name : kChapterNames) Cell_SetElement(m_code.Var(slot::chapter_description), Element(index++), name);
        index = 0;
        for (double start : kChapterStarts) Cell_SetElement(m_code.Var(slot::chapter_start), Element(index++), start);
        m_code.Set(slot::max_chapters, 4.0);
    }

    // The instance variable i counts; each circle's y is drawn from the generator before its x.
    void BackgroundCircles()
    {
        const double circles = OnPsVita() ? 1.0 : 100.0;
        // The counter is an instance variable, so it keeps its last value after the loop: 1 on the
        // Vita, 100 elsewhere.
        for (m_code.Set(slot::i, 0.0); Real_Less(m_code.Real(slot::i), circles); m_code.Set(slot::i, m_code.Real(slot::i) + 1.0)) {
            // The two draws sit in separate statements because C++ does not fix the order in which
            // call arguments are evaluated. Written inside the call, x could take the number meant
            // for y.
            const double y = m_code.Call(fn::random, m_code.Builtin(var::room_height)).Real();
            const double x = m_code.Call(fn::random, m_code.Builtin(var::room_width)).Real();
            m_code.Call(fn::instance_create, x, y, game_object::obj_bgCircles);
        }
    }

    // Entry 66 first gives the array its 67 entries; then 0 to 65 in rising order, 7 left out.
    void DelaySounds()
    {
        SetGlobal(global::editor_room_width, 1280.0);
        SetGlobal(global::editor_room_height, 720.0);
        // The count, 67, is one more than the highest index, so code that walks the array has to
        // stop below it.
        SetGlobal(global::delay_sound_max, kDelaySoundCount);
        ScriptValue& sounds = Global_Cell(global::delay_sound);
        Cell_SetElement(sounds, Element(kDelaySoundCount - 1), kDelaySounds[kDelaySoundCount - 1]);
        // The last entry is already written, so the loop ends before it. Skipping kUnset keeps the
        // -1 marker out of the game's array.
        for (int32_t entry = 0; entry < kDelaySoundCount - 1; ++entry)
            if (kDelaySounds[entry] != kUnset) Cell_SetElement(sounds, Element(entry), kDelaySounds[entry]);
    }

    GameCode m_code;
};

}  // namespace

void ksl_Object_obj_globalvars_Create_0(CInstance* self, CInstance* other) { GlobalVarsCreate(self, other).Run(); }
