#pragma once
// A languages object in a playing room with the game's object indices (no game started): the
// built-ins registered, every instance slot of the game and the global object. Refresh writes a
// language file into a save area of the world's own and runs language_refresh on the object for a
// language. Everything is put back when the world goes.
#include <cstdint>
#include <string>

#include "game/level_reader/level_world.h"
#include "runner/room_test_support.h"

class CInstance;
struct ScriptValue;

namespace texts_kit {

// The game's own language file as it ships, read from the sources.
std::string ShippedLanguageFile();

// The level world's guard; as it goes, the io pass is begun first, as the language files were read
// in it.
class LanguagesWorldGuard {
public:
    ~LanguagesWorldGuard();

private:
    level_kit::LevelWorldGuard m_guard;
};

class LanguagesWorld {
public:
    LanguagesWorld();
    ~LanguagesWorld();
    LanguagesWorld(const LanguagesWorld&) = delete;
    LanguagesWorld& operator=(const LanguagesWorld&) = delete;

    // Writes the text as "gs_languages.ini" into the world's save area, sets the global language
    // and runs language_refresh with the languages object as self.
    void Refresh(const std::string& fileText, const ScriptValue& language);

    CInstance* languages = nullptr;

private:
    LanguagesWorldGuard m_guard;
    room_test::RoomWorld m_world;
    std::string m_saveRoot;
};

}  // namespace texts_kit
