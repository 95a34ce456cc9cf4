#pragma once
// A box of our own that does not stop the game: the text-input box's window (or its message and
// question forms) kept open while the frames go on. The main loop's event pump hands the box the
// events of its window (Platform_PumpInputEvents); once the player answers, the box closes and its
// answer is handed on. One box is open at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_input_box.h"

union SDL_Event;

// OK (Yes) with the texts of the fields, or Cancel (No).
using ModelessBoxAnswered = std::function<void(bool ok, const std::vector<TextInputField>& fields)>;

// Opens the box and returns at once; `answered` runs from the event pump when the player closes
// it. False, with the reason in `whyNotShown`, when no box can be shown or one is open already.
// The display itself is not checked (Platform_HasDisplay).
bool Platform_OpenModelessBox(const TextInputBoxRequest& request, ModelessBoxAnswered answered, std::string& whyNotShown);
// Closes the open box without an answer (nothing when none is open).
void Platform_CloseModelessBox();
// The SDL id of the open box's window, 0 when none is open.
uint32_t Platform_ModelessBoxWindow();

// The pump's part: an event of the open box's window is the box's. True when it took the event.
bool ModelessBox_HandleEvent(const SDL_Event& event);
