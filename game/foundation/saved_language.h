#pragma once
// The language a save file names, kept only when the language file has texts for it: any other
// value (an unknown name, a number, an empty text) would turn every label into the missing-text
// mark, so it reads as English, as a save without the key does on an English system.
#include "game/foundation/game_calls.h"

namespace saved_language {

// The section names of the language file, the languages the options offer.
constexpr const char* kKnown[] = {"english", "french", "german", "italian", "polish",
                                  "brazport", "russian", "spanish", "dutch"};
constexpr const char* kFallback = "english";

inline const char* Known(const ScriptValue& read)
{
    for (const char* known : kKnown)
        if (Cell_TextIs(read, known)) return known;
    return kFallback;
}

}  // namespace saved_language
