// The texts of the game's own language file, read as the game reads them, in each of its nine
// languages.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/value_string.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "languages_world.h"

namespace {

namespace slot = instance_slot;

// Each language's words for the two keys a keyboard player holds to move slower.
const struct {
    const char* language;
    const char* space;
    const char* shift;
} kSlowKeys[] = {
    {"english", "Space", "Shift"},      {"spanish", "Espacio", "Mayús"},      {"italian", "Spazio", "Maiusc"},
    {"french", "Espace", "Maj"},        {"german", "Leertaste", "Umschalt"}, {"dutch", "Spatie", "Shift"},
    {"brazport", "Espaço", "Shift"},    {"polish", "Spację", "Shift"},        {"russian", "Пробел", "Shift"},
};

std::string Text(const ScriptValue& value)
{
    const char* text = value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr;
    return text ? text : "";
}

// Outside English the move-slower prompt draws this sentence: it names, in words of its language,
// the keys a keyboard player holds (Space or Shift), and R2 as its icon, which shows the Shift key
// in the keyboard layout. (In English the prompt draws a sentence of its own, whose icon the icon
// layout and tutorial prompt tests read from the drawn line.)
TEST(ShippedTexts, TheMoveSlowerSentenceNamesTheKeyboardsKeysAndR2InEveryLanguage)
{
    const std::string file = texts_kit::ShippedLanguageFile();
    ASSERT_FALSE(file.empty());
    texts_kit::LanguagesWorld world;
    for (const auto& row : kSlowKeys) {
        HeldValue value;
        Cell_Set(value.value, row.language);
        world.Refresh(file, value.value);
        const std::string sentence = Text(Self_Cell(world.languages, slot::tutorial_text_0 + 4));
        for (const char* name : {row.space, row.shift, "[[PS4_R2]]"})
            EXPECT_NE(sentence.find(name), std::string::npos) << row.language << ": " << name << " in \"" << sentence << "\"";
    }
}

}  // namespace
