// language_refresh and the languages object's create event: every text of the chosen language
// is read from "gs_languages.ini" into variables of the calling instance, and nine font variables
// get the fonts that suit the language's alphabet.
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;
namespace font = game_font;

constexpr const char* kLanguageFile = "gs_languages.ini";
// Passed as the default of ini_read_string, so a missing section or key puts this word in the text
// variable instead of stopping the load.
constexpr const char* kMissingText = "ERROR";

// Keys prefix + first .. prefix + (first + count - 1) fill consecutive slots from firstSlot.
struct KeyRun {
    const char* prefix;
    int32_t first;
    int32_t count;
    // The loader writes to firstSlot + n without checking names, so the slots of a run must be
    // numbered without gaps. A count that is too large would overwrite the variables that follow.
    int32_t firstSlot;
};

// One section group of the file: "<language> <group>", read in the order of its runs.
struct TextGroup {
    const char* group;
    // Room for four runs. Entries left out of the table are zero-initialised, and their count of 0
    // makes the loader pass over them without touching the null prefix.
    KeyRun runs[4];
};

// The runs add up to 126 keys. The order matters for the line numbers reported through code.Line,
// since each key takes one: the keys occupy 3 to 128, closing the file is 129 and the fonts are
// 130. Adding a key shifts all that follow.
constexpr TextGroup kTextGroups[] = {
    {"obj_title", {{"text_", 0, 3, slot::title_text_0}}},
    {"obj_newgame_select", {{"text_", 0, 6, slot::newgame_text_0}}},
    {"obj_softgame_chapter_controller", {{"text_", 0, 4, slot::softgame_chapter_text_0}}},
    {"obj_softgame_chapter1_select",
     {{"level_description_", 0, 15, slot::chapter1_level_0}, {"text_", 0, 2, slot::chapter1_text_0}}},
    {"obj_softgame_chapter2_select",
     {{"level_description_", 0, 11, slot::chapter2_level_0}, {"text_", 0, 2, slot::chapter2_text_0}}},
    // chapter3_level_8 and _9 read keys 9 and 10: the section has no level_description_8.
    {"obj_softgame_chapter3_select",
     {{"level_description_", 0, 8, slot::chapter3_level_0},
      {"level_description_", 9, 2, slot::chapter3_level_0 + 8},
      {"level_description_", 100, 1, slot::chapter3_level_100},
      {"text_", 0, 3, slot::chapter3_text_0}}},
    {"obj_hardgame_select",
     {{"level_description_", 0, 25, slot::hardgame_level_0}, {"text_", 0, 3, slot::hardgame_text_0}}},
    {"obj_options_select", {{"text_", 0, 16, slot::options_text_0}}},
    {"tutorial_text", {{"text_", 0, 6, slot::tutorial_text_0}}},
    {"notification_text", {{"text_", 0, 8, slot::notification_text_0}}},
    {"chapter_title_text", {{"text_", 0, 7, slot::chapter_title_text_0}}},
    {"pause_text", {{"text_", 0, 4, slot::pause_text_0}}},
};

// The nine font variables and their fonts for Polish, for Russian and for every other language.
struct FontChoice {
    int32_t variable;
    int32_t polish;
    int32_t russian;
    // Also the fallback: any language text other than "polish" and "russian" ends up here.
    int32_t other;
};

// Each row offers the same point size in all three columns, so a change of language swaps the
// typeface and not the nominal size. The loader walks the whole table, so a new row needs no other
// change there.
constexpr FontChoice kFonts[] = {
    {slot::font_16, font::font_crete16, font::font_cyrillic_oswald_16, font::font_patua16},
    {slot::font_22, font::font_crete22, font::font_cyrillic_oswald_22, font::font_patua22},
    {slot::font_36, font::font_crete36, font::font_cyrillic_oswald_36, font::font_patua36},
    {slot::font_42, font::font_crete42, font::font_cyrillic_oswald_42, font::font_patua42},
    {slot::font_60, font::font_crete60, font::font_cyrillic_oswald_60, font::font_patua60},
    {slot::font_108, font::font_crete108, font::font_cyrillic_oswald_108, font::font_patua108},
    {slot::font2_26, font::font_archivo_26, font::font_cyrillic_oswald_26, font::font_play_26},
    {slot::font2_60, font::font_archivo_60, font::font_cyrillic_oswald_60, font::font_play_60},
    {slot::font2_108, font::font_archivo_108, font::font_cyrillic_oswald_108, font::font_play_108},
};

}  // namespace

void ksl_Script_language_refresh(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_language_refresh");
    int32_t line = 1;
    code.Line(line++);
    // Must come before the reads, because the section names are built from this copy.
    code.Set(slot::current_language, Global_Cell(global::language));
    code.Line(line++);
    code.Call(fn::ini_open, kLanguageFile);
    for (const TextGroup& group : kTextGroups) {
        for (const KeyRun& run : group.runs) {
            for (int32_t n = 0; n < run.count; ++n) {
                code.Line(line++);
                const HeldValue language = code.Call(fn::string, code.Var(slot::current_language));
                // Text() is checked for null because building a std::string from a null pointer is
                // undefined behaviour. An empty language gives a section that starts with the
                // space, and the reads then depend on the default text.
                const char* languageText = language.Text();
                // For Polish and the first table row this gives the section "polish obj_title",
                // with keys text_0, text_1 and text_2 going to title_text_0 and the two slots
                // after it.
                const std::string section = std::string(languageText ? languageText : "") + " " + group.group;
                const std::string key = run.prefix + std::to_string(run.first + n);
                code.Set(run.firstSlot + n, code.Call(fn::ini_read_string, section.c_str(), key.c_str(), kMissingText).value);
            }
        }
    }
    code.Line(line++);
    // GameMaker keeps one ini file open at a time, so it is closed here before other code opens
    // its own.
    code.Call(fn::ini_close);
    code.Line(line++);
    const ScriptValue& language = Global_Cell(global::language);
    const bool polish = Cell_TextIs(language, "polish");
    const bool russian = !polish && Cell_TextIs(language, "russian");
    // Font indices are stored as doubles, the number type that the instance variables hold.
    for (const FontChoice& choice : kFonts)
        code.Set(choice.variable, double(polish ? choice.polish : russian ? choice.russian : choice.other));
}

void ksl_Object_obj_languages_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_languages_Create_0");
    code.Line(1);
    // Run from the create event so that the texts and fonts are filled in before this instance's
    // first step or draw.
    code.Run(ksl_Script_language_refresh);
}
