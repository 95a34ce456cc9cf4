#include "runner/app/engine_state.h"

#include "audio/audio_pass.h"
#include "core/core_pass.h"
#include "debugger/debugger_pass.h"
#include "draw/draw_pass.h"
#include "graphics/graphics_pass.h"
#include "io/io_pass.h"
#include "library/library_pass.h"
#include "physics/physics_pass.h"
#include "script/script_pass.h"
#include "services/services_pass.h"

// One reset per area; each area's own reset keeps the order its parts need.
void Engine_ResetState()
{
    // Before the script and the core: the arrays the debugger was sent are counted by its
    // references.
    DebuggerPass_End();
    // After the game pass's rooms and objects, which own code objects of their own.
    ScriptPass_End();
    // Before the library: a request may still hold a data-structure map, and the sockets' event
    // map is one.
    IoPass_End();
    LibraryPass_End();
    // After the game pass's rooms, whose worlds take their joints and bodies out of its tables.
    PhysicsPass_End();
    // Before the graphics: the particle shapes' and effects' textures are the texture objects' to
    // release.
    DrawPass_End();
    AudioPass_End();
    GraphicsPass_End();
    ServicesPass_End();
    // Last: the areas above may still release values into the core.
    CorePass_End();
}
