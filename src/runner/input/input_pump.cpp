/*
 * Ends the run when the platform's event pump returns true.
 */
#include "runner/input/input_pump.h"

#include "core/game_state.h"
#include "platform/sdl_input.h"

void IO_ProcessMessages()
{
    if (Platform_PumpInputEvents()) GameState_Get().runState = 0;
}
