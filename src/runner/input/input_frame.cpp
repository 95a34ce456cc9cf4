#include "runner/input/input_frame.h"

#include <cstring>

#include "core/runner_options.h"
#include "platform/sdl_joysticks.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_builtins.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"
#include "runner/input/input_layer_state.h"

InputRecordFile& IO_RecordFile() { return InputLayer_Get().recordFile; }
uint64_t IO_FrameCount() { return InputLayer_Get().frameCount; }

void IO_Init()
{
    std::memset(IO_PointerEvents(), 0, sizeof(PointerEvent) * kPointerEventCount);
    std::memset(IO_WindowPointerEvents(), 0, sizeof(PointerEvent) * kPointerEventCount);
    IO_ClearAll();
    // What the window brings before the first frame's copy is not the game's.
    InputLayer_Get().sides.restorePending = true;
    IO_ResetKeyMap();
    InputLayer_Get().frameCount = 0;
    const RunnerOptions& o = g_RunnerOptions;
    InputLayer_Get().recordFile.Close();
    if (o.playback && !o.inputFileName.empty())
        InputLayer_Get().recordFile.Open(o.inputFileName, InputRecordMode::Playback);
    else if (o.record && !o.inputFileName.empty())
        InputLayer_Get().recordFile.Open(o.inputFileName, InputRecordMode::Record);
    // The buttons of "options.ini" were read into the table while the game loaded, before input
    // starts: a table made afresh here would lose them before the first frame.
    IO_EnsureVirtualButtons();
    Joystick_Reset();
}

void IO_Update()
{
    ++InputLayer_Get().frameCount;
    IO_ClearFrameEdges();
    if (InputLayer_Get().recordFile.Mode() == InputRecordMode::Playback) {
        InputLayer_Get().recordFile.ReadFrame(IO_FrameInput());
    } else {
        IO_CopyMessageInput();
        Gamepad_Update();
        IO_CopyWindowPointerEvents();
        IO_UpdateVirtualButtons();
    }
    if (InputLayer_Get().recordFile.Mode() == InputRecordMode::Record) InputLayer_Get().recordFile.WriteFrame(IO_FrameInput());
}

void IO_Shutdown()
{
    Gamepad_Shutdown();
    Platform_LegacyJoysticksClose();
    InputLayer_Get().recordFile.Close();
    IO_FreeVirtualButtonTable();
}

