#include "runner/app/engine_state.h"

#include "graphics/texture_pages.h"
#include "io/async_request.h"
#include "library/library_state.h"
#include "runner/instances/instances_state.h"

void Engine_ResetState()
{
    InstancesState_Reset();
    // Requests before the library: one may still hold a data-structure map.
    Io_ResetState();
    Library_ResetState();
    TexturePages_ResetState();
}
