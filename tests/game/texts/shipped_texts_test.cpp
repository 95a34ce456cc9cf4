// The texts of the game's own language file, read as the game reads them, in each of its nine
// languages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/instance.h"
#include "core/value_string.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "languages_world.h"
#include "source_dir.h"

namespace {

namespace slot = instance_slot;

const char* const kLanguages[] = {"english", "spanish", "italian", "french", "german",
                                  "dutch",   "brazport", "polish", "russian"};

std::string ShippedFile()
{
    std::ifstream file(test_support::SourceDir() + "/game/assets/files/gs_languages.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Text(const ScriptValue& value)
{
    const char* text = value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr;
    return text ? text : "";
}

// The move-slower prompt's sentence names what a keyboard player holds (Space or Shift) as well as
// the gamepad's R2, as key icons.
TEST(ShippedTexts, TheMoveSlowerSentenceNamesTheKeyboardsKeysAndR2InEveryLanguage)
{
    const std::string file = ShippedFile();
    ASSERT_FALSE(file.empty());
    texts_kit::LanguagesWorld world;
    for (const char* language : kLanguages) {
        HeldValue value;
        Cell_Set(value.value, language);
        world.Refresh(file, value.value);
        const std::string sentence = Text(Self_Cell(world.languages, slot::tutorial_text_0 + 4));
        for (const char* token : {"[[VK_SPACE]]", "[[VK_SHIFT]]", "[[PS4_R2]]"})
            EXPECT_NE(sentence.find(token), std::string::npos) << language << ": " << token << " in \"" << sentence << "\"";
    }
}

}  // namespace
