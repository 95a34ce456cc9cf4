// The languages object's texts and fonts: the game's own language file at start-up, then a file
// of the test's own in the save area read for several languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/instance.h"
#include "core/value_string.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
namespace slot = instance_slot;
namespace font = game_font;

// Each line tries one reading rule, and the table in the second test names the rule beside the
// result. The byte order mark stands before a comment, so the first section name follows on a
// clean line. Polish and Russian get one key each, which leaves their other texts missing on
// purpose.
constexpr const char* kFixture =
    "\xEF\xBB\xBF; a test's language file\n"
    "[english obj_title]\n"
    "text_0 = Play  \n"
    "text_1=\"Say #1; twice\"\n"
    "text_2=Cut # here\n"
    "[english obj_softgame_chapter3_select]\n"
    "level_description_8=never shown\n"
    "level_description_9=Ninth\n"
    "level_description_100=Bonus\n"
    "[english tutorial_text]\n"
    "text_0=Press [[VK_ENTER]] to go\n"
    "text_1=\n"
    "text_2=\"\"\n"
    "[english pause_text]\n"
    "text_3=First\n"
    "text_3=Second\n"
    "[polish obj_title]\n"
    "text_0=Graj\n"
    "[russian pause_text]\n"
    "text_3=\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E\n";

// The result has quotes around a string value, so expected texts are written with them: the text
// Play compares as "Play" in quotes, and an empty string as a bare pair of quotes.
std::string Text(CInstance* self, int32_t variable) { return ValueText(Self_Cell(self, variable)); }

// The global cell must be set first, as the script learns the language only from there. Texts and
// fonts read afterwards belong to this language until the next call.
void Refresh(CInstance* languages, const char* language)
{
    Cell_Set(Global_Cell(global_slot::language), language);
    Game_RunScript(ksl_Script_language_refresh, languages, languages);
}

struct FontRow {
    int32_t variable;
    const char* name;
};
// The order is shared with the three font arrays below: entry n here is checked against entry n
// there, so a new font needs a place in all four and a new count in CheckFonts.
constexpr FontRow kFontVariables[] = {
    {slot::font_16, "font_16"},   {slot::font_22, "font_22"},     {slot::font_36, "font_36"},
    {slot::font_42, "font_42"},   {slot::font_60, "font_60"},     {slot::font_108, "font_108"},
    {slot::font2_26, "font2_26"}, {slot::font2_60, "font2_60"},   {slot::font2_108, "font2_108"},
};

// The array is taken by reference with its length, so a list of any other size does not compile.
// The cells' real field is compared directly with the font index as a double.
void CheckFonts(GameChild& game, CInstance* languages, const int32_t (&expected)[9], const std::string& language)
{
    for (int32_t n = 0; n < 9; ++n)
        game.CheckEqual(Self_Cell(languages, kFontVariables[n].variable).real, double(expected[n]),
                        language + " " + kFontVariables[n].name);
}

// Used for every language but Polish and Russian, and also for a word that is no known language,
// such as "English" with a capital.
constexpr int32_t kOtherFonts[9] = {font::font_patua16, font::font_patua22, font::font_patua36,
                                    font::font_patua42, font::font_patua60, font::font_patua108,
                                    font::font_play_26, font::font_play_60, font::font_play_108};
constexpr int32_t kPolishFonts[9] = {font::font_crete16, font::font_crete22, font::font_crete36,
                                     font::font_crete42, font::font_crete60, font::font_crete108,
                                     font::font_archivo_26, font::font_archivo_60, font::font_archivo_108};
// One family fills both the font and the font2 slots here, unlike the other two lists, which
// change family for the last three.
constexpr int32_t kRussianFonts[9] = {font::font_cyrillic_oswald_16, font::font_cyrillic_oswald_22,
                                      font::font_cyrillic_oswald_36, font::font_cyrillic_oswald_42,
                                      font::font_cyrillic_oswald_60, font::font_cyrillic_oswald_108,
                                      font::font_cyrillic_oswald_26, font::font_cyrillic_oswald_60,
                                      font::font_cyrillic_oswald_108};

// The code points of UTF-8 text (the language file's texts are UTF-8).
std::vector<uint32_t> CodePoints(const std::string& text)
{
    // The decoder does not validate: it expects well-formed UTF-8 and takes the length of a
    // character from its first byte alone.
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 B1 that leaves 3, and the next line makes it 3 * 64 + 0x31 = 0xF1,
        // the n with a tilde.
        uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on i + n keeps a sequence cut off at the end of the text from being read past
        // it.
        for (int n = 1; n < length && i + n < text.size(); ++n) point = (point << 6) | (text[i + n] & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

bool HasGlyph(int32_t fontIndex, uint32_t character)
{
    // A font that does not exist counts as having no glyph, so a wrong font index shows up as
    // missing characters instead of a crash.
    CFontCL* font = Font_Get(fontIndex);
    if (!font) return false;
    for (const FontGlyph& glyph : font->Glyphs())
        if (glyph.character == character) return true;
    return false;
}

// Each run is a first slot and the number of slots that follow one another from it. The counts add
// up to 126, the number the first test expects to find, so a change here must change that number
// too.
constexpr struct {
    int32_t first;
    int32_t count;
} kTextRuns[] = {{slot::title_text_0, 3},  {slot::newgame_text_0, 6},  {slot::softgame_chapter_text_0, 4},
                 {slot::chapter1_level_0, 15}, {slot::chapter1_text_0, 2}, {slot::chapter2_level_0, 11},
                 {slot::chapter2_text_0, 2}, {slot::chapter3_level_0, 11}, {slot::chapter3_text_0, 3},
                 {slot::hardgame_level_0, 25}, {slot::hardgame_text_0, 3}, {slot::options_text_0, 16},
                 {slot::tutorial_text_0, 6}, {slot::notification_text_0, 8}, {slot::chapter_title_text_0, 7},
                 {slot::pause_text_0, 4}};

// The game starts with the English texts of its own file; every language the options menu offers
// has all 126 texts in that file, each its own (not the English one), none asking for a control the
// game lacks, and every character of them has a glyph in the language's fonts.
TEST(LanguageRefresh, TheGamesOwnFileHoldsEveryLanguagesTextsInFontsThatHoldTheirCharacters)
{
    ExpectInGameChild([](GameChild& game) {
        game_test::EnterIntro(game);
        CInstance* languages = game.Find(game_object::obj_languages);
        if (!languages) return game.Check(false, "the languages object exists");
        const struct {
            const char* language;
            const int32_t (&fonts)[9];
            // The French name is written as two literals because the letter a after \xA7 would
            // otherwise be read as a further hex digit.
            const char* optionName;   // the language's own name in the options menu
            // Looked for as a plain substring of each text, byte for byte, so letter case counts.
            const char* jump;         // the language's word for a jump, a control the game lacks
        } rows[] = {{"english", kOtherFonts, "English", "jump"},
                    {"spanish", kOtherFonts, "Espa\xC3\xB1ol", "saltar"},
                    {"italian", kOtherFonts, "Italiano", "salto"},
                    {"french", kOtherFonts, "Fran\xC3\xA7" "ais", "saut"},
                    {"german", kOtherFonts, "Deutsch", "Springen"},
                    {"dutch", kOtherFonts, "Nederlands", "springen"},
                    {"brazport", kOtherFonts, "Portugu\xC3\xAAs", "pular"},
                    {"polish", kPolishFonts, "Polski", "skok"},
                    {"russian", kRussianFonts, "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
                     "\xD0\xBF\xD1\x80\xD1\x8B\xD0\xB6\xD0\xBE\xD0\xBA"}};
        // Sets the language outright, so the checks below and the baseline list do not depend on
        // the language chosen at start-up.
        Refresh(languages, "english");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"New game\""), "title_text_0");
        game.CheckEqual(Text(languages, slot::pause_text_0 + 3), std::string("\"Title screen\""), "pause_text_3");
        game.CheckEqual(Text(languages, slot::current_language), std::string("\"english\""), "current_language");
        // The unlock box unlocks on its second answer: that answer is the yes.
        game.CheckEqual(Text(languages, slot::notification_text_0 + 1), std::string("\"No\""), "answer 0");
        game.CheckEqual(Text(languages, slot::notification_text_0 + 2), std::string("\"Yes\""), "answer 1");
        // The English texts in the order of kTextRuns, quotes included. The loop over the
        // languages walks the same runs and finds the matching entry by position.
        std::vector<std::string> english;
        for (const auto& run : kTextRuns)
            for (int32_t n = 0; n < run.count; ++n) english.push_back(Text(languages, run.first + n));
        for (const auto& row : rows) {
            const std::string language = row.language;
            // From here on the object holds this row's language, which is why the English texts
            // had to be copied out before the loop.
            Refresh(languages, row.language);
            CheckFonts(game, languages, row.fonts, language);
            game.CheckEqual(Text(languages, slot::options_text_0 + 12), "\"" + std::string(row.optionName) + "\"",
                            language + ": its name");
            int32_t found = 0, ownTitles = 0, missingGlyphs = 0;
            // Advanced in the inner loop's header, so a missing text that is skipped with continue
            // still moves it on and later texts keep their English partner.
            size_t position = 0;
            for (const auto& run : kTextRuns)
                for (int32_t n = 0; n < run.count; ++n, ++position) {
                    const ScriptValue& cell = Self_Cell(languages, run.first + n);
                    // Takes the bare text without quotes, as its characters are looked up one by
                    // one. A cell that holds no string is treated like a missing text.
                    const std::string text = cell.Is(ValueKind::String) ? ScriptValue_GetText(cell) : "ERROR";
                    // Missing texts are not reported one by one; they show as a count below 126
                    // after the loops.
                    if (text == "ERROR") continue;
                    ++found;
                    // The baseline has quotes and this text has none, so they are added for the
                    // comparison.
                    ownTitles += "\"" + text + "\"" != english[position] ? 1 : 0;
                    game.Check(text.find(row.jump) == std::string::npos,
                               language + ": \"" + text + "\" asks for a jump, which the game has not");
                    // Every character is looked up in all nine fonts of the language, because a
                    // text is not tied here to the font it is drawn in. A character missing from
                    // two fonts counts twice. The blank is left out, as it needs no picture.
                    for (uint32_t character : CodePoints(text))
                        for (int32_t f = 0; f < 9; ++f)
                            if (character != ' ' && !HasGlyph(row.fonts[f], character)) {
                                // Only the first three misses of a language are spelled out. The
                                // counter still takes in the rest, and the total is checked after
                                // the loops.
                                if (++missingGlyphs <= 3)
                                    game.Check(false, language + ": U+" + std::to_string(character) + " of \"" + text +
                                                          "\" is missing from font " + std::to_string(row.fonts[f]));
                            }
                }
            game.CheckEqual(found, 126, language + ": texts found in the game's language file");
            game.CheckEqual(missingGlyphs, 0, language + ": characters without a glyph");
            // With all 126 texts found, up to 25 may be the same as in English, which leaves room
            // for words that two languages share.
            if (language != "english") game.Check(ownTitles > 100, language + ": its own wording, " + std::to_string(ownTitles));
        }
    });
}

TEST(LanguageRefresh, TextsAndFontsFollowTheLanguageAndTheFilesRules)
{
    ExpectInGameChild([](GameChild& game) {
        game_test::EnterIntro(game);
        CInstance* languages = game.Find(game_object::obj_languages);
        game.Check(languages != nullptr, "the languages object exists");
        if (!languages) return;
        // The save area's file shadows the game's own.
        const fs::path root = fs::path(::testing::TempDir()) / ("language_refresh_" + std::to_string(getpid()));
        // Starts from an empty directory even if an earlier process with the same id left one
        // behind.
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "gs_languages.ini", std::ios::binary) << kFixture;
        SaveArea_SetSaveRoot(root.string());

        Refresh(languages, "english");
        // The keys of chapter 3 do not run level with the slots: slot 8 reads key 9 and slot 9
        // reads key 10, while slot 7 is ERROR although the file holds key 8, so that key reaches
        // no slot here. An empty value and a pair of quotes also differ: the first gives ERROR,
        // the second an empty string.
        const struct {
            int32_t variable;
            const char* expected;
            const char* what;
        } english[] = {
            {slot::title_text_0, "\"Play\"", "blanks around the value do not count"},
            {slot::title_text_0 + 1, "\"Say #1; twice\"", "a quoted value keeps # and ;"},
            {slot::title_text_0 + 2, "\"Cut\"", "an unquoted value ends at #"},
            {slot::chapter3_level_0 + 8, "\"Ninth\"", "chapter3_level_8 reads key 9"},
            {slot::chapter3_level_0 + 9, "\"ERROR\"", "chapter3_level_9 reads key 10"},
            {slot::chapter3_level_100, "\"Bonus\"", "chapter3_level_100"},
            {slot::chapter3_level_0 + 7, "\"ERROR\"", "a missing key"},
            {slot::tutorial_text_0, "\"Press [[VK_ENTER]] to go\"", "a button token is kept"},
            {slot::tutorial_text_0 + 1, "\"ERROR\"", "a key with nothing after ="},
            {slot::tutorial_text_0 + 2, "\"\"", "a pair of quotes"},
            {slot::pause_text_0 + 3, "\"Second\"", "a key given twice"},
            {slot::newgame_text_0, "\"ERROR\"", "a missing section"},
        };
        for (const auto& row : english) game.CheckEqual(Text(languages, row.variable), std::string(row.expected), row.what);
        CheckFonts(game, languages, kOtherFonts, "english");

        // The file has text_0 but no text_1 for Polish, so the second check would catch a refresh
        // that leaves the English value in place when a key is missing.
        Refresh(languages, "polish");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"Graj\""), "polish title_text_0");
        game.CheckEqual(Text(languages, slot::title_text_0 + 1), std::string("\"ERROR\""), "polish keeps no English text");
        CheckFonts(game, languages, kPolishFonts, "polish");

        // Here the section obj_title is missing altogether, and the title must become ERROR
        // instead of staying "Graj" from the refresh before.
        Refresh(languages, "russian");
        game.CheckEqual(Text(languages, slot::pause_text_0 + 3), std::string("\"\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E\""),
                        "russian pause_text_3");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"ERROR\""), "russian title_text_0");
        CheckFonts(game, languages, kRussianFonts, "russian");

        // No section starts with the capitalised word, so the texts are missing, yet the word is
        // stored as given and the fonts are those of the common list.
        Refresh(languages, "English");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"ERROR\""), "the language word's case counts");
        game.CheckEqual(Text(languages, slot::current_language), std::string("\"English\""), "current_language");
        CheckFonts(game, languages, kOtherFonts, "English");

        // With no file at all (neither in the save area nor among the game's files) every text is ERROR.
        fs::remove(root / "gs_languages.ini");
        // An empty directory stands in for the game's files; without it the game's own language
        // file would answer once the save area's copy is gone.
        fs::create_directories(root / "game");
        SaveArea_SetGame((root / "game").string(), "gelshape");
        // Set again after the game directory, so that both places searched lie inside the test's
        // own root.
        SaveArea_SetSaveRoot(root.string());
        // Checks the starting point first: if a file were still found, the ERROR expected below
        // would fail for another reason.
        game.Check(LoadSave_ReadPath("gs_languages.ini").empty(), "no language file is found");
        Refresh(languages, "english");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"ERROR\""), "no file");
        CheckFonts(game, languages, kOtherFonts, "no file");
        fs::remove_all(root);
    });
}

}  // namespace
