/*
 * Owns the graphics area's state for one pass and makes it reachable through global slots.
 * Building a GraphicsPass points each slot at the member that holds that part's state, and
 * destroying it empties the parts that hold resources and sets the slots back to null. A pass
 * starts either through GraphicsPass_Begin or through the first read of an unbound slot, and both
 * go through GraphicsPass_MakeIfNone, so g_pass names at most one. GraphicsPass_End must release
 * device objects while the slots are still bound, and only then delete the pass.
 */
#include "graphics/graphics_pass.h"

#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/draw_state.h"
#include "graphics/embedded_textures.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/gui_pass.h"
#include "graphics/kept_pixels.h"
#include "graphics/lights.h"
#include "graphics/matrix_builtins.h"
#include "graphics/model_3d.h"
#include "graphics/primitive_3d.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_opacity.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"
#include "graphics/user_primitive.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "graphics/window_ops.h"

namespace {

struct GraphicsPass;
GraphicsPass* g_pass = nullptr;   // the pass that lives; null between passes

// Made when a slot is read with no pass living: the area's own programs never begin one.
void GraphicsPass_MakeIfNone();

}  // namespace

// The slots share one make function, so the first read of a single part builds the whole pass and
// binds the others with it. For example, reading GuiPass with no pass living also gives
// TexturePagesPass its state. Being constinit, the slots are ready before any dynamic initialiser
// runs, so code that runs before main can read them. They stand ahead of the struct because its
// constructor and destructor name them.
constinit PassSlot<TexturePageState> TexturePagesPass{GraphicsPass_MakeIfNone};
constinit PassSlot<GPUStateCache> GpuStatesPass{GraphicsPass_MakeIfNone};
constinit PassSlot<GpuShadowSettings> GpuShadowPass{GraphicsPass_MakeIfNone};
constinit PassSlot<DeviceLayerState> DeviceLayerPass{GraphicsPass_MakeIfNone};
constinit PassSlot<TransformState> TransformPass{GraphicsPass_MakeIfNone};
constinit PassSlot<DeviceSetupState> DeviceSetupPass{GraphicsPass_MakeIfNone};
constinit PassSlot<DisplayState> DisplayPass{GraphicsPass_MakeIfNone};
constinit PassSlot<ShaderState> ShadersPass{GraphicsPass_MakeIfNone};
constinit PassSlot<VertexBufferState> VertexBuffersPass{GraphicsPass_MakeIfNone};
constinit PassSlot<VertexFormatState> VertexFormatsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<LightCache> LightsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<BatcherState> BatcherPass{GraphicsPass_MakeIfNone};
constinit PassSlot<SurfaceState> SurfacesPass{GraphicsPass_MakeIfNone};
constinit PassSlot<RenderTargetState> RenderTargetsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<DrawState> DrawStatePass{GraphicsPass_MakeIfNone};
constinit PassSlot<TextureTableState> TextureTablePass{GraphicsPass_MakeIfNone};
constinit PassSlot<TextureHandleState> TextureHandlesPass{GraphicsPass_MakeIfNone};
constinit PassSlot<TextureObjectState> TextureObjectsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<TextureOpacityCache> TextureOpacityPass{GraphicsPass_MakeIfNone};
constinit PassSlot<KeptPixelsState> KeptPixelsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<UserPrimitiveState> UserPrimitivePass{GraphicsPass_MakeIfNone};
constinit PassSlot<ModelState> ModelsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<Primitive3DState> Primitive3DPass{GraphicsPass_MakeIfNone};
constinit PassSlot<MatrixBuiltinState> MatrixBuiltinsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<EmbeddedTextureState> EmbeddedTexturesPass{GraphicsPass_MakeIfNone};
constinit PassSlot<CameraState> CamerasPass{GraphicsPass_MakeIfNone};
constinit PassSlot<WindowOpsState> WindowOpsPass{GraphicsPass_MakeIfNone};
constinit PassSlot<GuiState> GuiPass{GraphicsPass_MakeIfNone};

namespace {

// Holds the parts by value, so their addresses stay fixed for as long as the pass lives and the
// slots can keep plain pointers to them. A new part needs a slot above, a member here, a Bind in
// the constructor and a Bind(nullptr) in the destructor; if its destructor gives something back by
// way of another part, it also belongs in the emptying list.
struct GraphicsPass {
    TexturePageState texturePages;
    GPUStateCache gpuStates;
    GpuShadowSettings gpuShadow;
    DeviceLayerState deviceLayer;
    TransformState transform;
    DeviceSetupState deviceSetup;
    DisplayState display;
    ShaderState shaders;
    VertexBufferState vertexBuffers;
    VertexFormatState vertexFormats;
    LightCache lights;
    BatcherState batcher;
    SurfaceState surfaces;
    RenderTargetState renderTargets;
    // This initialiser runs before the constructor's body, when the slots are still unbound and
    // g_pass is still null. It must therefore not read a slot: that would call
    // GraphicsPass_MakeIfNone and start a second pass inside the first.
    DrawState draw = DrawState_Initial();
    TextureTableState textureTable;
    TextureHandleState textureHandles;
    TextureObjectState textureObjects;
    TextureOpacityCache textureOpacity;
    KeptPixelsState keptPixels;
    UserPrimitiveState userPrimitive;
    ModelState models;
    Primitive3DState primitive3D;
    MatrixBuiltinState matrices;
    EmbeddedTextureState embeddedTextures;
    CameraState cameras;
    WindowOpsState windowOps;
    GuiState gui;

    // Binding happens in the body, once the members are fully constructed, so a slot never leads
    // to a member that has not been initialised.
    GraphicsPass()
    {
        TexturePagesPass.Bind(&texturePages);
        GpuStatesPass.Bind(&gpuStates);
        GpuShadowPass.Bind(&gpuShadow);
        DeviceLayerPass.Bind(&deviceLayer);
        TransformPass.Bind(&transform);
        DeviceSetupPass.Bind(&deviceSetup);
        DisplayPass.Bind(&display);
        ShadersPass.Bind(&shaders);
        VertexBuffersPass.Bind(&vertexBuffers);
        VertexFormatsPass.Bind(&vertexFormats);
        LightsPass.Bind(&lights);
        BatcherPass.Bind(&batcher);
        SurfacesPass.Bind(&surfaces);
        RenderTargetsPass.Bind(&renderTargets);
        DrawStatePass.Bind(&draw);
        TextureTablePass.Bind(&textureTable);
        TextureHandlesPass.Bind(&textureHandles);
        TextureObjectsPass.Bind(&textureObjects);
        TextureOpacityPass.Bind(&textureOpacity);
        KeptPixelsPass.Bind(&keptPixels);
        UserPrimitivePass.Bind(&userPrimitive);
        ModelsPass.Bind(&models);
        Primitive3DPass.Bind(&primitive3D);
        MatrixBuiltinsPass.Bind(&matrices);
        EmbeddedTexturesPass.Bind(&embeddedTextures);
        CamerasPass.Bind(&cameras);
        WindowOpsPass.Bind(&windowOps);
        GuiPass.Bind(&gui);
    }
    // A copy would not bind the slots to itself, yet its destructor would unbind them from the
    // pass that still lives.
    GraphicsPass(const GraphicsPass&) = delete;
    GraphicsPass& operator=(const GraphicsPass&) = delete;
    ~GraphicsPass()
    {
        // Emptied in this order while every slot still reaches its member: what a destructor
        // gives back may look another part up.
        texturePages = TexturePageState{};
        // Assigning a fresh value drops the old contents now but leaves a live, empty object
        // behind. A lookup made by a later line in this list then finds an empty part, not a
        // destroyed one.
        shaders = ShaderState{};
        vertexBuffers = VertexBufferState{};
        vertexFormats = VertexFormatState{};
        batcher = BatcherState{};
        surfaces = SurfaceState{};
        textureTable = TextureTableState{};
        textureHandles = TextureHandleState{};
        textureObjects = TextureObjectState{};
        textureOpacity = TextureOpacityCache{};
        models = ModelState{};
        cameras = CameraState{};
        // Unbinding comes after the emptying and before the members themselves are destroyed,
        // which follows this body in reverse order of declaration. Without it the slots would keep
        // addresses inside freed memory, and a later read would use them where it should start a
        // new pass.
        TexturePagesPass.Bind(nullptr);
        GpuStatesPass.Bind(nullptr);
        GpuShadowPass.Bind(nullptr);
        DeviceLayerPass.Bind(nullptr);
        TransformPass.Bind(nullptr);
        DeviceSetupPass.Bind(nullptr);
        DisplayPass.Bind(nullptr);
        ShadersPass.Bind(nullptr);
        VertexBuffersPass.Bind(nullptr);
        VertexFormatsPass.Bind(nullptr);
        LightsPass.Bind(nullptr);
        BatcherPass.Bind(nullptr);
        SurfacesPass.Bind(nullptr);
        RenderTargetsPass.Bind(nullptr);
        DrawStatePass.Bind(nullptr);
        TextureTablePass.Bind(nullptr);
        TextureHandlesPass.Bind(nullptr);
        TextureObjectsPass.Bind(nullptr);
        TextureOpacityPass.Bind(nullptr);
        KeptPixelsPass.Bind(nullptr);
        UserPrimitivePass.Bind(nullptr);
        ModelsPass.Bind(nullptr);
        Primitive3DPass.Bind(nullptr);
        MatrixBuiltinsPass.Bind(nullptr);
        EmbeddedTexturesPass.Bind(nullptr);
        CamerasPass.Bind(nullptr);
        WindowOpsPass.Bind(nullptr);
        GuiPass.Bind(nullptr);
    }
};

void GraphicsPass_MakeIfNone()
{
    // g_pass is set only after the constructor has returned. When a pass already lives this does
    // nothing, so repeated calls keep the same state.
    if (g_pass == nullptr) g_pass = new GraphicsPass;
}

}  // namespace

void GraphicsPass_Begin()
{
    // Ending first is what makes the state fresh: GraphicsPass_MakeIfNone alone would keep a
    // living pass as it is.
    GraphicsPass_End();
    GraphicsPass_MakeIfNone();
}

void GraphicsPass_End()
{
    // Surface ids start again from 0 in the next pass: a remembered id would name a later surface.
    Surfaces_ForgetApplicationSurface();
    if (g_pass == nullptr) return;
    // These releases come before the delete because the records of what was made on the device are
    // in the pass, and the slots must still lead to them.
    Shaders_ReleaseAll();
    VertexBuffers_Release();
    Batch_ReleaseAll();
    TextureObjects_Release();
    Models_ReleaseBuffers();
    GraphicsPass* ending = g_pass;
    // Cleared before the delete, so g_pass never names a pass that is being destroyed. The
    // destructor does not need it: it works on its own members and on the slots.
    g_pass = nullptr;
    delete ending;
}
