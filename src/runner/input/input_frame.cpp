#include "runner/input/input_frame.h"

#include <cstring>

#include "core/runner_options.h"
#include "platform/sdl_joysticks.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_builtins.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"

namespace {

InputRecordFile g_recordFile;
uint64_t g_frameCount = 0;

}  // namespace

InputRecordFile& IO_RecordFile() { return g_recordFile; }
uint64_t IO_FrameCount() { return g_frameCount; }

void IO_Init()
{
    std::memset(IO_PointerEvents(), 0, sizeof(PointerEvent) * kPointerEventCount);
    IO_ClearAll();
    IO_ResetKeyMap();
    g_frameCount = 0;
    const RunnerOptions& o = g_RunnerOptions;
    g_recordFile.Close();
    if (o.playback && !o.inputFileName.empty())
        g_recordFile.Open(o.inputFileName, InputRecordMode::Playback);
    else if (o.record && !o.inputFileName.empty())
        g_recordFile.Open(o.inputFileName, InputRecordMode::Record);
    IO_EnsureVirtualButtons();
    Joystick_Reset();
}

void IO_Update()
{
    ++g_frameCount;
    IO_ClearFrameEdges();
    if (g_recordFile.Mode() == InputRecordMode::Playback) {
        g_recordFile.ReadFrame(IO_FrameInput());
    } else {
        IO_CopyMessageInput();
        Gamepad_Update();
        IO_UpdateVirtualButtons();
    }
    if (g_recordFile.Mode() == InputRecordMode::Record) g_recordFile.WriteFrame(IO_FrameInput());
}

void IO_Shutdown()
{
    Gamepad_Shutdown();
    Platform_LegacyJoysticksClose();
    g_recordFile.Close();
    IO_FreeVirtualButtonTable();
}

void Input_ResetState()
{
    IO_Shutdown();
    g_frameCount = 0;
    IO_ResetStates();
    std::memset(IO_PointerEvents(), 0, sizeof(PointerEvent) * kPointerEventCount);
    Joystick_Reset();
}
