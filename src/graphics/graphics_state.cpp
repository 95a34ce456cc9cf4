/*
 * Resets the graphics back end part by part, calling each part's own reset function in a fixed
 * order and keeping no state of its own.
 */
#include "graphics/graphics_state.h"

#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/draw_state.h"
#include "graphics/embedded_textures.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/gui_pass.h"
#include "graphics/lights.h"
#include "graphics/model_3d.h"
#include "graphics/primitive_3d.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"
#include "graphics/user_primitive.h"
#include "graphics/vertex_buffers.h"
#include "graphics/window_ops.h"

// Unlike GraphicsPass_Begin, this does not itself delete the pass or call the release functions
// that GraphicsPass_End uses; what happens to a part's contents is up to that part's reset. A
// reset that reads its slot while no pass lives starts one. A part that gains a reset function has
// to be added here by hand.
void Graphics_ResetState()
{
    TexturePages_ResetState();
    GpuStates_ResetState();
    DeviceLayer_ResetState();
    Transform_ResetState();
    DeviceSetup_ResetState();
    Display_ResetState();
    Shaders_ResetState();
    VertexBuffers_ResetState();
    VertexFormats_ResetState();
    Lights_ResetState();
    Batcher_ResetState();
    Surfaces_ResetState();
    RenderTargets_ResetState();
    DrawState_Reset();
    TextureTable_ResetState();
    TextureHandles_ResetState();
    TextureObjects_ResetState();
    UserPrimitive_ResetState();
    Models_ResetState();
    Primitive3D_ResetState();
    EmbeddedTextures_ResetState();
    CameraState_Reset();
    WindowOps_ResetState();
    Gui_ResetState();
}
