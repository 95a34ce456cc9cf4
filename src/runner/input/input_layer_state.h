#pragma once
// The input layer's mutable state in one place: both input sides and the key map, the key that was
// current before the current one, the pad table, the virtual buttons, the window's and the frame's pointer events,
// the legacy joysticks' pass, the input record file and the frame count; owned by the game pass,
// whose end shuts the pads and closes the record file (IO_Shutdown, input_frame.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "platform/sdl_gamepads.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_record.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"

// Legacy joystick presence: bit 0 joystick 1, bit 1 joystick 2, bit 16 a re-scan is due.
constexpr uint32_t kJoystickRescanDue = 0x10000;

struct InputLayerState {
    InputSides sides;
    // The key that was current before the current one: releasing the current key makes it current
    // again while it is still held.
    int32_t previousCurrentKey = 0;

    std::vector<std::unique_ptr<GamepadRecord>> pads;
    std::vector<PadReading> padReadings;   // one per pad, filled by each poll
    bool padLibraryKnown = false;   // whether padLibraryLoaded has been learnt this pass
    bool padLibraryLoaded = false;
    bool padLibraryWarned = false;

    VirtualButton* virtualButtons = nullptr;   // the table (memory manager), null when there is none
    std::string virtualButtonTexture;
    uint32_t touchedButtons = 0;   // the first 32 buttons' touched mask of the previous update
    PointerEvent pointerEvents[kPointerEventCount] = {};
    PointerEvent windowPointerEvents[kPointerEventCount] = {};

    uint32_t joystickPresence = kJoystickRescanDue;
    int32_t objectsWithJoystickEvents = -1;   // -1: not counted yet

    InputRecordFile recordFile;
    uint64_t frameCount = 0;
};

extern constinit PassSlot<InputLayerState> InputLayerPass;   // the game pass's member
inline InputLayerState& InputLayer_Get() { return InputLayerPass.Get(); }
