#pragma once
// The input layer's life in a run: set-up at the "IO Init" step, one update per frame, shut-down.
#include "runner/input/input_record.h"

// Clears all input state and the pointer events, makes the first copy from the window drop what
// came before it (IO_CopyMessageInput), makes the key map the identity, opens the record
// file of "-record" or "-playback" (playback wins when both are given), makes the virtual-button
// table unless loading "options.ini" already made it, and readies the legacy joysticks' pass.
void IO_Init();
// The frame's input step, called once per frame before any event runs: clears the per-frame edges,
// then either plays back the next recorded frame or takes the window's input, polls the gamepads
// and updates the virtual buttons; when recording, writes the frame.
void IO_Update();
// Shuts the gamepads and legacy joysticks down, closes the record file and frees the virtual-button
// table.
void IO_Shutdown();
uint64_t IO_FrameCount();
InputRecordFile& IO_RecordFile();
