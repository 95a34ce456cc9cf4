// Fuzzes the language refresh: the first byte picks the language, the rest is the language file.
// Any file is read without a crash, hang, leak or sanitizer report, and afterwards: no INI file is
// open; current_language is the language; each of the 126 texts is a string that is "ERROR" or a
// value of a section of that language in the file (as the INI reader reads it, up to a NUL byte,
// where a script's string ends); the nine fonts are those every other file gave the same language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/instance.h"
#include "core/value_string.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "io/file_state.h"
#include "languages_world.h"
#include "src/io/ini_file.h"

namespace {

namespace slot = instance_slot;

// The languages of the game, one in another letter case, and a language that is not a string.
const char* const kLanguages[] = {"english", "french", "polish", "russian", "English", nullptr};
constexpr size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// The 126 text variables: the runs of consecutive slots the loader fills.
struct SlotRun {
    int32_t first;
    int32_t count;
};
constexpr SlotRun kTexts[] = {
    {slot::title_text_0, 3},      {slot::newgame_text_0, 6},       {slot::softgame_chapter_text_0, 4},
    {slot::chapter1_level_0, 15}, {slot::chapter1_text_0, 2},      {slot::chapter2_level_0, 11},
    {slot::chapter2_text_0, 2},   {slot::chapter3_level_0, 10},    {slot::chapter3_level_100, 1},
    {slot::chapter3_text_0, 3},   {slot::hardgame_level_0, 25},    {slot::hardgame_text_0, 3},
    {slot::options_text_0, 16},   {slot::tutorial_text_0, 6},      {slot::notification_text_0, 8},
    {slot::chapter_title_text_0, 7}, {slot::pause_text_0, 4},
};
constexpr int32_t kFonts[] = {slot::font_16, slot::font_22,  slot::font_36,  slot::font_42,  slot::font_60,
                              slot::font_108, slot::font2_26, slot::font2_60, slot::font2_108};

std::string Text(const ScriptValue& value)
{
    const char* text = value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr;
    return text ? text : "";
}

void Check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static texts_kit::LanguagesWorld* const world = new texts_kit::LanguagesWorld;
    static std::map<size_t, std::vector<double>> fontsByLanguage;
    if (size == 0) return 0;
    const size_t choice = data[0] % kLanguageCount;
    const char* language = kLanguages[choice];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    HeldValue languageValue;
    if (language) Cell_Set(languageValue.value, language);
    else Cell_Set(languageValue.value, 5.0);
    world->Refresh(file, languageValue.value);
    CInstance* self = world->languages;

    Check(FilesState_Get().openIni == nullptr);
    const ScriptValue& current = Self_Cell(self, slot::current_language);
    Check(language ? Cell_TextIs(current, language) : current.Is(ValueKind::Real) && current.real == 5);

    // The values of the sections whose names begin with the language's word and a space.
    IniFile ini;
    ini.OpenFromString(std::string_view(file));
    std::set<std::string> values;
    const std::string prefix = std::string(language ? language : "5") + " ";
    for (const IniSectionView& section : ini.Sections())
        if (section.name.compare(0, prefix.size(), prefix) == 0)
            for (const IniKeyView& key : section.keys) values.insert(std::string(key.value.substr(0, key.value.find('\0'))));
    int32_t texts = 0;
    for (const SlotRun& run : kTexts)
        for (int32_t n = 0; n < run.count; ++n, ++texts) {
            const ScriptValue& cell = Self_Cell(self, run.first + n);
            Check(cell.Is(ValueKind::String));
            Check(Text(cell) == "ERROR" || values.count(Text(cell)) == 1);
        }
    Check(texts == 126);

    std::vector<double> fonts;
    for (int32_t font : kFonts) {
        const ScriptValue& cell = Self_Cell(self, font);
        Check(cell.Is(ValueKind::Real));
        fonts.push_back(cell.real);
    }
    const auto [seen, first] = fontsByLanguage.emplace(choice, fonts);
    Check(first || seen->second == fonts);
    return 0;
}
