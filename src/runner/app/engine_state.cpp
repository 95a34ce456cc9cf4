#include "runner/app/engine_state.h"

void Engine_ResetState()
{
}
