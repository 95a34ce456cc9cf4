// The progress and options file "save_game.ini": saving_game writes the options and progress
// (the completed-level counts recounted first), save_game_load reads them back with their defaults
// and applies the display options. Nothing in the game calls either; they are script assets.
#include "game/foundation/chapters.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/saved_language.h"
#include "game/foundation/window_width.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr const char* kFile = "save_game.ini";
constexpr double kOsPsVita = 12.0;
constexpr double kOsPs4 = 14.0;
// With no display the display's width is unknown (-1); the window then takes the rooms' width.
constexpr double kWidthWithoutDisplay = 1920.0;

// One saved number: where it sits in the file and which global holds it. The tables below are
// shared by loading and saving, so both sides agree on the names; fallback matters only to Read.
struct Key {
    const char* section;
    const char* key;
    int32_t global;
    double fallback;
};
constexpr Key kLastPlayed[] = {{"last played", "chapter", global::last_chapter, -1},
                               {"last played", "level", global::last_level, -1},
                               {"last played", "ngp", global::ngp_active, 0}};
constexpr Key kNotices[] = {{"notifications", "chap1_softgameplus", global::unlock_1_notice, 0},
                            {"notifications", "chap2_softgameplus", global::unlock_2_notice, 0},
                            {"notifications", "chap3_softgameplus", global::unlock_3_notice, 0},
                            {"notifications", "chap3_title", global::unlock_chap3_title, 0},
                            {"notifications", "hardgame", global::unlock_hardgame, 0},
                            {"notifications", "timetrial", global::unlock_timetrail, 0},
                            {"cutscenes", "hardgame", global::hard_game_opening, 0},
                            {"cutscenes", "rooster return", global::rooster_return, 0}};
// Indexed with c - 1, c being the chapter number from 1. There are three keys, so when loading, a
// chapter with an unlock global must be among the first three of kChapters, or the index runs past
// the end.
constexpr const char* kUnlockKeys[] = {"1", "2", "3"};

// ini_read_real answers the fallback when the section or key is absent, so a missing file or an
// older save still leaves each global with a usable number.
void Read(GameCode& code, const Key& key)
{
    Cell_Set(Global_Cell(key.global), code.Call(fn::ini_read_real, key.section, key.key, key.fallback).value);
}

// Passes the global's cell as it stands; the key's fallback is not looked at.
void Write(GameCode& code, const Key& key) { code.Call(fn::ini_write_real, key.section, key.key, Global_Cell(key.global)); }

void ReadOption(GameCode& code, const char* key, int32_t global, double fallback)
{
    Read(code, Key{"options", key, global, fallback});
}

}  // namespace

// The file stays open from the first read to the end, because progress and notices are read after
// the display is set up. The calling instance has to carry _language, which is the language
// default.
void ksl_Script_save_game_load(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_save_game_load");
    code.Line(1);
    code.Call(fn::ini_open, kFile);
    code.Line(2);
    Read(code, Key{"notifications", "no trophy", global::no_trophy, 0});
    // The default takes the same path as a saved value: with no language key the instance's
    // _language is read, and Known still turns it into English when it is not in its list.
    Cell_Set(Global_Cell(global::language),
             saved_language::Known(code.Call(fn::ini_read_string, "options", "language", code.Var(slot::_language)).value));
    ReadOption(code, "fullscreen", global::fullscreen_mode, 1);
    code.Line(3);
    const double os = code.BuiltinReal(var::os_type);
    // The two consoles get a fixed window width and never look at a saved one. They differ in the
    // left stick's default deadzone too: 0.15 here against 0.2 in the other branches.
    if (Real_Equal(os, kOsPs4)) {
        Cell_Set(Global_Cell(global::game_window_width), 1920.0);
        ReadOption(code, "left deadzone", global::left_stick_deadzone, 0.15);
        ReadOption(code, "right deadzone", global::right_stick_deadzone, 0.2);
    } else if (Real_Equal(os, kOsPsVita)) {
        Cell_Set(Global_Cell(global::game_window_width), 960.0);
        ReadOption(code, "left deadzone", global::left_stick_deadzone, 0.2);
        ReadOption(code, "right deadzone", global::right_stick_deadzone, 0.2);
    } else {
        ReadOption(code, "left deadzone", global::left_stick_deadzone, 0.2);
        ReadOption(code, "right deadzone", global::right_stick_deadzone, 0.2);
        const double display = code.Call(fn::display_get_width).Real();
        // A display width of -1 or 0 gives 1920 here, so neither the default nor the fitted width
        // can come out negative or zero.
        const double fallback = display > 0.0 ? display : kWidthWithoutDisplay;
        ReadOption(code, "window width", global::game_window_width, fallback);
        // Corrects the width just read, before anything uses it. On a 1920 display a saved 100
        // becomes 1920, 2560 is kept because the options offer it, and 3000 is cut to 1920.
        Cell_Set(Global_Cell(global::game_window_width),
                 WindowWidth_Fitted(Global_Real(global::game_window_width), display, fallback));
    }
    code.Line(4);
    // Derived from the final width, so it has to follow the fitting above: 1920 gives 1080 and 960
    // gives 540. The height is never read from the file.
    Cell_Set(Global_Cell(global::game_window_height), Global_Real(global::game_window_width) * 9.0 / 16.0);
    code.Line(5);
    Cell_Set(Global_Cell(global::view_width), code.BuiltinReal(var::view_wview, Element(0)));
    Cell_Set(Global_Cell(global::view_height), code.BuiltinReal(var::view_hview, Element(0)));
    code.Line(6);
    // Anti-aliasing and vertical sync must be in their globals before display_reset below, which
    // takes them from there.
    ReadOption(code, "difficulty", global::difficulty, 1);
    ReadOption(code, "aa", global::anti_aliasing, 4);
    ReadOption(code, "vsync", global::vertical_sync, 1);
    code.Line(7);
    // One width and height pair goes to the window, the GUI layer, view port 0 and the application
    // surface. If one of them took another size, the picture would be scaled or the GUI would no
    // longer line up with it.
    const HeldValue width(Global_Cell(global::game_window_width));
    const HeldValue height(Global_Cell(global::game_window_height));
    code.Call(fn::display_reset, Global_Cell(global::anti_aliasing), Global_Cell(global::vertical_sync));
    code.Call(fn::window_set_size, width, height);
    code.Call(fn::display_set_gui_size, width, height);
    Builtin_Set(self, var::view_wport, width.value, Element(0));
    Builtin_Set(self, var::view_hport, height.value, Element(0));
    code.Call(fn::window_set_fullscreen, Global_Cell(global::fullscreen_mode));
    code.Call(fn::surface_resize, code.Builtin(var::application_surface), width, height);
    code.Line(8);
    // Loading selects no chapter or level. What was last played goes into its own two globals just
    // below, which also read as -1 when the save has no such keys.
    Cell_Set(Global_Cell(global::current_chapter), -1.0);
    Cell_Set(Global_Cell(global::current_level), -1.0);
    for (const Key& key : kLastPlayed) Read(code, key);
    code.Line(9);
    // unlock_everything sets the same 70, so a change in the number of levels has to be made in
    // both places.
    Cell_Set(Global_Cell(global::total_levels_complete), 70.0);
    code.Line(10);
    // Chapter numbers start at 1. The increment sits in the last statement of the loop, so the key
    // lookup and ReadLevelKeys see the same number.
    int32_t c = 1;
    for (const chapters::Chapter& chapter : chapters::kChapters) {
        // A negative unlockedGlobal marks a chapter without an unlock flag; it must be skipped,
        // since the value would otherwise be used as a global's index.
        if (chapter.unlockedGlobal >= 0) Read(code, Key{"chapter unlocked", kUnlockKeys[c - 1], chapter.unlockedGlobal, 0});
        Read(code, Key{chapter.section, "complete", chapter.completeGlobal, 0});
        Cell_Set(Global_Cell(chapter.maxGlobal), double(chapter.levels));
        chapters::ReadLevelKeys(code, chapter, c++);
    }
    code.Line(11);
    for (const Key& key : kNotices) Read(code, key);
    code.Line(12);
    code.Call(fn::ini_close);
}

void ksl_Script_saving_game(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_saving_game");
    code.Line(1);
    code.Call(fn::ini_open, kFile);
    code.Line(2);
    // Writing a key replaces only that key, so these sections are emptied first to keep old
    // entries from surviving. The deletion has to come before every write below.
    for (const char* section : {"chapter unlocked", "chapter1", "chapter2", "chapter3", "chapter4", "chapter5", "options",
                                "notifications", "last played"})
        code.Call(fn::ini_section_delete, section);
    code.Line(3);
    for (const Key& key : kLastPlayed) Write(code, key);
    // The zeros only fill the fallback field, which Write does not use.
    const Key options[] = {{"options", "fullscreen", global::fullscreen_mode, 0},
                           {"options", "left deadzone", global::left_stick_deadzone, 0},
                           {"options", "right deadzone", global::right_stick_deadzone, 0},
                           {"options", "window width", global::game_window_width, 0},
                           {"options", "aa", global::anti_aliasing, 0},
                           {"options", "vertical_sync", global::vertical_sync, 0},
                           {"options", "difficulty", global::difficulty, 0}};
    for (const Key& key : options) Write(code, key);
    code.Call(fn::ini_write_string, "options", "language", Global_Cell(global::language));
    int32_t c = 1;
    for (const chapters::Chapter& chapter : chapters::kChapters)
        if (chapter.unlockedGlobal >= 0) Write(code, Key{"chapter unlocked", kUnlockKeys[c++ - 1], chapter.unlockedGlobal, 0});
    code.Line(4);
    c = 1;
    // Recounting comes before the "complete" keys are written, as those take their numbers from
    // completeGlobal and would otherwise store the old counts.
    for (const chapters::Chapter& chapter : chapters::kChapters) chapters::Recount(code, chapter, c++);
    code.Line(5);
    for (const chapters::Chapter& chapter : chapters::kChapters)
        Write(code, Key{chapter.section, "complete", chapter.completeGlobal, 0});
    code.Line(6);
    c = 1;
    for (const chapters::Chapter& chapter : chapters::kChapters) chapters::WriteLevelKeys(code, chapter, c++);
    code.Line(7);
    for (const Key& key : kNotices) Write(code, key);
    code.Line(8);
    // GameMaker holds the changes in memory and puts them on disk when the file is closed, so
    // leaving before this call would lose the whole save.
    code.Call(fn::ini_close);
}
