#pragma once
// The recorders of window input: they write the message side of the input state (and device 0's
// pointer event), which the frame's input step turns into what scripts see.
#include <cstdint>

void IO_OnKeyDown(int32_t key, bool repeat);
void IO_OnKeyUp(int32_t key);
void IO_OnChar(uint16_t character);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnMouseMove(int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();

// Makes the platform's keyboard, mouse and text events reach these recorders, and its device
// changes the legacy joysticks' re-scan.
void IO_ConnectWindowInput();
