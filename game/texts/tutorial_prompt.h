#pragma once
// The rules the tutorial prompts share: hard mode, and showing a tutorial text of the languages
// object instead of the picture.
#include <cstdint>

#include "game/foundation/game_calls.h"
#include "game/texts/text_kit.h"

namespace tutorial_prompt {

bool HardMode();
// text_active := 1 and text := tutorial_text_<number> of the languages object.
void ShowText(GameCode& code, int32_t number);

}  // namespace tutorial_prompt
