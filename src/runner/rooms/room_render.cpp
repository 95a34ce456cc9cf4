#include "runner/rooms/room_render.h"

#include <algorithm>

#include "core/error_report.h"
#include "core/float_to_int.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/particle_system.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/camera_manager.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_drawing.h"
#include "graphics/transform_stack.h"
#include "graphics/window_ops.h"
#include "runner/rooms/gui_pass_events.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/app_surface_frame.h"
#include "runner/rooms/layer_room_pass.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_page_decodes.h"
#include "runner/rooms/room_cursor.h"
#include "runner/rooms/view_cameras.h"
#include "runner/rooms/view_update.h"
#include "script/profiler_service.h"

namespace {

constexpr float kBackgroundDepth = 12000.0f;
constexpr float kForegroundDepth = -12000.0f;
constexpr float kAfterRoomDepth = -13000.0f;
// Instances and tiles deeper than this are drawn at it, in front of the backgrounds.
constexpr float kDeepestDrawDepth = 11000.0f;
// Particle systems at this depth or below are not drawn with the room.
constexpr float kLastParticleDepth = -1e8f;

constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kClearStencil = 4;

bool Drawable(const CInstance& instance) { return instance.IsLive() && instance.visible; }

bool HasEvent(const CInstance& instance, int32_t type, int32_t number)
{
    return instance.object != nullptr && instance.object->HasEvent(type, number);
}

void SetRegion(const IntRect& region)
{
    DeviceLayer_State().viewRegion = region;
    GR_D3D_MarkCullDirty();
}

void SetDrawDepth(float depth) { GR_D3D_SetDepth(depth, Camera_Mode()); }

// What neighbouring instances and tiles drawn without game code between them share, worked out at
// the first that needs it: the last sprite frame's quad, how the view culls, the last tile
// texture with its colour, and room in the batch for their quads. Only game code changes the draw
// alpha, corner ids, textures, sprites, backgrounds or the view: the walk forgets it all whenever a
// handler may have run. The room goes back before anything else draws.
struct PlainRun {
    const CSprite* sprite = nullptr;   // the sprite and image of `quad`; none known
    int32_t image = 0;
    PlainQuad quad;
    bool cullKnown = false;
    bool culls = true;                  // false: every sprite is drawn
    IntRect bounds{};
    int32_t background = -1;            // the background, blend and alpha of `part`; none known
    uint32_t blend = 0;
    float alpha = 0;
    PlainPart part;
    BatchQuadRoom room;
    bool roomy = true;                  // false: one instance alone, each quad a request of its own
    // False when no object has a draw handler as the walk begins: no game code runs in the walk
    // then, so none can give an object one, and the instances' objects need not be read.
    bool drawHandlers = true;

    void Forget()
    {
        sprite = nullptr;
        cullKnown = false;
        background = -1;
    }
};

// As CSprite::DrawSimple's view test.
bool PlainInView(PlainRun& run, float x, float y, float radius)
{
    if (!run.cullKnown) {
        const CViewCamera* camera = Cameras().GetActiveCamera();
        run.culls = !Transform_State().spriteOrthographic && !(Camera_Mode() && camera && !camera->Is2D());
        GR_D3D_UpdateCullBounds();
        run.bounds = DeviceLayer_State().cullBounds;
        run.cullKnown = true;
    }
    const IntRect& view = run.bounds;
    return !run.culls || (x + radius >= float(view.left) && x - radius <= float(view.right) &&
                          y + radius >= float(view.top) && y - radius <= float(view.bottom));
}

// CSprite::DrawSimple of a bitmap sprite's frame through the run; false, having drawn nothing,
// for any other sprite or a frame that does not draw, which DrawSimple then takes. While the
// profiler records, DrawSimple takes every sprite, so that each is its own timed section.
bool DrawSimpleInRun(PlainRun& run, CSprite& sprite, int32_t image, float x, float y)
{
    if (sprite.type != kSpriteTypeBitmap || Profiler_Active()) return false;
    if (!PlainInView(run, x, y, float(sprite.cullRadius))) return true;   // DrawSimple would draw nothing either
    if (run.sprite != &sprite || run.image != image) {
        bool hasFrames = false;
        TexturePageEntry* entry = sprite.FrameFor(image, hasFrames);
        if (!entry || !PlainQuad_OfPage(entry, run.quad)) {
            run.sprite = nullptr;
            return false;
        }
        run.sprite = &sprite;
        run.image = image;
    }
    const float anchorX = x - float(sprite.originX), anchorY = y - float(sprite.originY);
    if (!run.roomy) PlainQuad_Put(run.quad, anchorX, anchorY);
    else if (BatchVertex24* v = run.room.Take(run.quad.texture)) PlainQuad_Write(run.quad, anchorX, anchorY, v);
    return true;
}

// True when no object has the event, so that a walk over the instances would find no handler. The
// objects are read only when the room holds more instances than there are objects, where they are
// the shorter list.
bool NoObjectHasEvent(const CGameRoom& room, int32_t type, int32_t number)
{
    const int32_t objects = Object_Count();
    if (room.activeInstances.count <= objects) return false;
    for (int32_t i = 0; i < objects; ++i)
        if (const CGameObject* object = Object_Get(i); object != nullptr && object->HasEvent(type, number))
            return false;
    return true;
}

// Runs the event on every drawable instance whose object has it; `beforeFirst` runs once, just
// before the first handler. True when a handler ran. A room in layers walks its layers even when no
// object has the event: their shaders and scripts run around every draw sub-event.
template <typename BeforeFirst>
bool PerformOnDrawable(CGameRoom& room, int32_t type, int32_t number, BeforeFirst&& beforeFirst)
{
    if (!Room_HasLayers(room) && NoObjectHasEvent(room, type, number)) return false;
    bool ran = false;
    auto perform = [&](CInstance* instance) {
        // The event first: most instances have no handler, and the object pointer lies in another
        // part of the instance than its flags, so a walk that finds none reads less of each.
        if (!HasEvent(*instance, type, number) || !Drawable(*instance)) return;
        if (!ran) beforeFirst();
        ran = true;
        Event_Perform(instance, instance, type, number);
    };
    if (Room_HasLayers(room)) {
        Room_ForEachLayerInstance(room, type, number, perform);
        return ran;
    }
    CInstance* next = nullptr;
    for (CInstance* instance = room.activeInstances.last; instance != nullptr; instance = next) {
        next = instance->previous;
        perform(instance);
    }
    return ran;
}

// True when DrawInstance would find nothing to do: no draw handler runs in the walk and a negative
// index names no sprite.
bool DrawsNothing(const CInstance& instance, const PlainRun& run) { return !run.drawHandlers && instance.spriteIndex < 0; }

void DrawInstance(CInstance& instance, bool floorSimpleFrame, PlainRun& run)
{
    if (run.drawHandlers && HasEvent(instance, EventType::Draw, DrawEvent::Draw)) {
        run.room.GiveBack();
        Event_Perform(&instance, &instance, EventType::Draw, DrawEvent::Draw);
        run.Forget();
        return;
    }
    CSprite* sprite = Sprite_Get(instance.spriteIndex);
    if (sprite == nullptr) return;
    // A skeleton sprite poses the skeleton of the instance it is drawn for.
    CInstance*& drawn = DrawFlags_Get().instanceDrawn;
    if (instance.imageXScale == 1.0f && instance.imageYScale == 1.0f && instance.imageAngle == 0.0f &&
        instance.imageBlend == 0xFFFFFF && instance.imageAlpha == 1.0f) {
        const int32_t image = floorSimpleFrame ? Float_ToInt32Floor(instance.imageIndex)
                                               : Float_ToInt32Trunc(instance.imageIndex);
        if (DrawSimpleInRun(run, *sprite, image, instance.x, instance.y)) return;
        run.room.GiveBack();
        drawn = &instance;
        sprite->DrawSimple(image, instance.x, instance.y);
    } else {
        run.room.GiveBack();
        drawn = &instance;
        sprite->Draw(Float_ToInt32Trunc(instance.imageIndex), instance.x, instance.y, instance.imageXScale,
                     instance.imageYScale, instance.imageAngle, instance.imageBlend, instance.imageAlpha);
    }
    drawn = nullptr;
    run.Forget();
}

// The instances alone, in list order; the depth follows them only in 3D mode.
void DrawInstances(CGameRoom& room)
{
    const bool mode3D = Transform_State().mode3D;
    PlainRun run;
    run.drawHandlers = !NoObjectHasEvent(room, EventType::Draw, DrawEvent::Draw);
    room.activeInstances.WalkBackPreviousBefore([&](CInstance* instance) {
        if (!Drawable(*instance)) return;
        if (mode3D) SetDrawDepth(std::min(instance->depth, kDeepestDrawDepth));
        if (!DrawsNothing(*instance, run)) DrawInstance(*instance, false, run);
    }, [&run](const CInstance* instance) {
        // The flags (most walks of a crowded room skip most of it) and the sprite index in their
        // line, and where the object lies when a draw handler may be found through it.
        __builtin_prefetch(&instance->markedForDestruction);
        __builtin_prefetch(&instance->visible);
        if (run.drawHandlers) __builtin_prefetch(&instance->object);
    });
    run.room.GiveBack();
    GraphicsFlush();
}

// The visible background slots of one kind (backgrounds or foregrounds), tiled over the region.
void DrawBackgrounds(const CGameRoom& room, const IntRect& region, bool foreground)
{
    for (const RoomBackground& slot : room.backgrounds) {
        if (!slot.visible || (slot.foreground != 0) != foreground) continue;
        CBackgroundImage* background = Background_Get(slot.backgroundIndex);
        if (background == nullptr) continue;
        background->DrawTiled(slot.x, slot.y, slot.xscale, slot.yscale, slot.tileHorizontal != 0,
                              slot.tileVertical != 0, float(region.left), float(region.top),
                              float(region.right - region.left), float(region.bottom - region.top),
                              uint32_t(slot.blend), slot.alpha);
    }
}

// A visible tile whose box meets the region, drawn from its background's part.
void DrawTile(const RoomTile& tile, const IntRect& region, PlainRun& run)
{
    if (!tile.visible) return;
    const bool known = run.background == tile.backgroundIndex && run.blend == uint32_t(tile.blend) &&
                       run.alpha == tile.alpha;
    CBackgroundImage* background = known ? nullptr : Background_Get(tile.backgroundIndex);
    if (!known && background == nullptr) return;
    const float x1 = tile.x, x2 = tile.x + float(tile.width) * tile.xscale;
    const float y1 = tile.y, y2 = tile.y + float(tile.height) * tile.yscale;
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (float(region.right) < left || float(region.bottom) < top || right < float(region.left) ||
        bottom < float(region.top))
        return;
    // A background drawn from its own texture: Texture_DrawPart through the run.
    if (!known && !background->HasPage() &&
        PlainPart_OfTexture(background->Texture(), uint32_t(tile.blend), tile.alpha, run.part)) {
        run.background = tile.backgroundIndex;
        run.blend = uint32_t(tile.blend);
        run.alpha = tile.alpha;
    } else if (!known) {
        run.room.GiveBack();
        background->DrawPart(float(tile.left), float(tile.top), float(tile.width), float(tile.height), tile.x,
                             tile.y, tile.xscale, tile.yscale, uint32_t(tile.blend), tile.alpha);
        return;
    }
    if (BatchVertex24* v = run.room.Take(run.part.texture))
        PlainPart_Write(run.part, float(tile.left), float(tile.top), float(tile.width), float(tile.height), tile.x,
                        tile.y, tile.xscale, tile.yscale, v);
}

// The view's port on the target, scaled by the port scale.
void SetPortViewport(const RoomView& view)
{
    const float sx = RoomRender_State().portScaleX, sy = RoomRender_State().portScaleY;
    GR_D3D_SetViewport(Float_ToInt32Trunc(float(view.portX) * sx), Float_ToInt32Trunc(float(view.portY) * sy),
                       Float_ToInt32Trunc(float(view.portWidth) * sx), Float_ToInt32Trunc(float(view.portHeight) * sy));
}

// A view with a surface of its own draws into it (Surface_SetTarget gives the surface's viewport);
// any other view into its port on the current target.
void DrawView(CGameRoom& room, const RoomView& view)
{
    const bool ownSurface = view.surfaceId != -1 && Surface_Exists(view.surfaceId) &&
                            Surface_SetTarget(0, view.surfaceId);
    if (!ownSurface) SetPortViewport(view);
    if (Camera_Mode()) {
        Cameras().SetActiveCamera(view.cameraId);
        if (const CViewCamera* camera = Cameras().GetActiveCamera()) {
            ViewCamera_RunScript(*camera, camera->beginScript);
            camera->Apply();
        }
    } else {
        GR_D3D_SetView(view.viewX, view.viewY, view.viewWidth, view.viewHeight, view.angle);
    }
    Room_DrawTheRoom(room, DeviceLayer_State().viewRegion);
    if (ownSurface) Surface_ResetTarget();
    if (Camera_Mode()) {
        if (const CViewCamera* camera = Cameras().GetActiveCamera()) ViewCamera_RunScript(*camera, camera->endScript);
        Cameras().SetActiveCamera(-1);
    }
}

// Whether a Post-Draw handler would run: some drawable instance's object has one.
bool AnyPostDrawHandler(CGameRoom& room)
{
    constexpr int32_t type = EventType::Draw, number = DrawEvent::PostDraw;
    if (NoObjectHasEvent(room, type, number)) return false;
    bool any = false;
    auto look = [&any](CInstance* instance) { any = any || (HasEvent(*instance, type, number) && Drawable(*instance)); };
    if (Room_HasLayers(room)) {
        Room_ForEachLayerInstance(room, type, number, look);
        return any;
    }
    for (CInstance* instance = room.activeInstances.last; instance != nullptr && !any; instance = instance->previous)
        look(instance);
    return any;
}

// The window's clear owed before Post-Draw. When no Post-Draw handler runs and the copy of the
// application surface that follows replaces every pixel, the colour would show nowhere: only the
// depth and stencil are cleared. On a software renderer a 1920 x 1080 window's colour clear is a
// tenth of an empty frame, a quarter with 4 samples.
void ClearWindowBeforePostDraw(CGameRoom& room, bool intoSurface, bool keepAspect)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    const bool copyReplaces = intoSurface && GameState_Get().applicationSurfaceAutoDraw != 0 &&
                              Surfaces_State().stack.empty() &&
                              !AnyPostDrawHandler(room) &&
                              AppSurface_CopyReplacesWindow(GameState_Get().applicationSurface, 0, 0,
                                                            setup.backBufferWidth, setup.backBufferHeight, keepAspect);
    if (copyReplaces) GR_D3D_Clear(Window_GetColour() & 0xFFFFFF, 1.0f, 0, kClearDepth | kClearStencil);
    else Draw_Clear(Window_GetColour());
}

}  // namespace

void Room_Draw()
{
    CGameRoom* room = Room_Current();
    if (room == nullptr) return;
    Room_DecodePagesAhead(*room);
    const DeviceSetupState& setup = DeviceSetup_State();
    const int32_t windowWidth = setup.backBufferWidth, windowHeight = setup.backBufferHeight;
    const IntRect window{0, 0, windowWidth, windowHeight};
    TransformState& transform = Transform_State();
    const AppSurfaceFrame surface = AppSurface_BeginFrame(windowWidth, windowHeight);

    // Pre-Draw runs on the window in plain 2-D.
    const bool mode3D = transform.mode3D;
    if (Camera_Mode()) transform.mode3D = false;
    GR_D3D_SetViewport(0, 0, windowWidth, windowHeight);
    View_ApplyRectangle(0.0f, 0.0f, float(windowWidth), float(windowHeight), 0.0f);
    RoomRender_State().portScaleX = RoomRender_State().portScaleY = 1.0f;
    // With the surface on, the window is cleared once: before the first Pre-Draw handler, or after
    // the room when none ran.
    const bool clearWindow = room->clearDisplay != 0 && surface.enabled;
    const bool clearOwed =
        !Room_PerformPreDrawEvent(*room, window, EventType::Draw, DrawEvent::PreDraw, clearWindow) && clearWindow;
    if (Camera_Mode()) transform.mode3D = mode3D;

    const bool intoSurface = surface.enabled && Surface_SetTarget(0, GameState_Get().applicationSurface);
    Room_UpdateViews(*room, surface.width, surface.height);
    room->SortTiles();

    if (room->viewsEnabled) {
        if (room->clearWindow) Draw_Clear(Window_GetColour());
        for (int32_t i = 0; i < kRoomViewCount; ++i) {
            GameState_Get().viewCurrent = i;
            if (room->views[i].visible) DrawView(*room, room->views[i]);
        }
        GameState_Get().viewCurrent = 0;
        GraphicsFlush();
    } else {
        GameState_Get().viewCurrent = 0;
        GraphicsFlush();
        GR_D3D_SetViewport(0, 0, surface.width, surface.height);
        View_ApplyRectangle(0.0f, 0.0f, float(room->width), float(room->height), 0.0f);
        Room_DrawTheRoom(*room, DeviceLayer_State().viewRegion);
    }
    if (intoSurface) Surface_ResetTarget();

    // Post-Draw runs on the window in plain 2-D.
    const bool mode3DAfter = transform.mode3D;
    transform.mode3D = false;
    GR_D3D_SetViewport(0, 0, windowWidth, windowHeight);
    GR_D3D_SetView(0.0f, 0.0f, float(windowWidth), float(windowHeight), 0.0f);
    const float savedScaleX = RoomRender_State().portScaleX, savedScaleY = RoomRender_State().portScaleY;
    RoomRender_State().portScaleX = RoomRender_State().portScaleY = 1.0f;
    if (clearOwed) ClearWindowBeforePostDraw(*room, intoSurface, setup.keepAspectRatio);
    Room_PerformDrawEvent(*room, window, EventType::Draw, DrawEvent::PostDraw);
    RoomRender_State().portScaleX = savedScaleX;
    RoomRender_State().portScaleY = savedScaleY;
    if (!Surfaces_State().stack.empty()) {
        // A target the game left set would take the copy and the GUI: this frame ends here.
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        transform.mode3D = mode3DAfter;
        GameState_Get().viewCurrent = 0;
        return;
    }
    if (GameState_Get().applicationSurfaceAutoDraw != 0 && intoSurface)
        AppSurface_DrawToWindow(GameState_Get().applicationSurface, 0, 0, windowWidth, windowHeight,
                                setup.keepAspectRatio, true);
    // The GUI and the cursor are drawn in plain 2-D: no perspective, no depth test. The game's 3-D
    // mode, with the depth test it asked for and its perspective flag, comes back after them.
    const bool perspective = GpuShadow_State().perspective;
    transform.mode3D = mode3DAfter;
    GR_D3D_Set3DMode(false);
    GR_D3D_SetDepth(0.0f, Camera_Mode());
    Room_DrawGuiPass(*room);
    Room_DrawCursor();
    GR_D3D_Set3DMode(mode3DAfter);
    GR_D3D_SetPerspective(perspective);
    GameState_Get().viewCurrent = 0;
}

void Room_DrawTheRoom(CGameRoom& room, const IntRect& region)
{
    SetRegion(region);
    uint32_t flags = 0;
    uint32_t colour = 0;
    if (Transform_State().mode3D || Camera_Mode()) flags |= kClearDepth;
    if (room.showColour) {
        flags |= kClearTarget;
        colour = uint32_t(room.colour) | 0xFF000000u;
    }
    if (flags != 0) GR_D3D_Clear(colour, 1.0f, 0, flags | kClearDepth | kClearStencil);
    Room_PerformDrawEvent(room, region, EventType::Draw, DrawEvent::Begin);
    if (Room_HasLayers(room)) {
        Room_DrawLayers(room, region);
        Room_PerformDrawEvent(room, region, EventType::Draw, DrawEvent::End);
        return;
    }
    SetDrawDepth(kBackgroundDepth);
    DrawBackgrounds(room, region, false);
    if (!room.tiles.empty() || ParticleSystem_MaxDrawDepth() > kLastParticleDepth)
        Room_DrawInstancesTiles(room, region);
    else
        DrawInstances(room);
    SetDrawDepth(kForegroundDepth);
    DrawBackgrounds(room, region, true);
    SetDrawDepth(kAfterRoomDepth);
    Room_PerformDrawEvent(room, region, EventType::Draw, DrawEvent::End);
}

void Room_PerformDrawEvent(CGameRoom& room, const IntRect& region, int32_t type, int32_t number)
{
    SetRegion(region);
    PerformOnDrawable(room, type, number, [] {});
}

bool Room_PerformPreDrawEvent(CGameRoom& room, const IntRect& region, int32_t type, int32_t number, bool clearFirst)
{
    SetRegion(region);
    bool cleared = false;
    PerformOnDrawable(room, type, number, [&] {
        if (!clearFirst) return;
        Draw_Clear(Window_GetColour());
        cleared = true;
    });
    return cleared;
}

void Room_DrawInstancesTiles(CGameRoom& room, const IntRect& region)
{
    CInstance* instance = room.activeInstances.last;
    size_t tile = 0;
    float particles = ParticleSystem_MaxDrawDepth();
    PlainRun run;
    run.drawHandlers = !NoObjectHasEvent(room, EventType::Draw, DrawEvent::Draw);
    for (;;) {
        // A draw event may add or delete tiles: the count is read again at every step.
        const bool tilesLeft = tile < room.tiles.size();
        const bool particlesLeft = particles > kLastParticleDepth;
        while (instance != nullptr && !Drawable(*instance)) instance = instance->previous;
        if (instance == nullptr && !tilesLeft && !particlesLeft) break;
        if (particlesLeft && (instance == nullptr || particles > instance->depth) &&
            (!tilesLeft || particles >= room.tiles[tile].depth)) {
            SetDrawDepth(std::min(particles, kDeepestDrawDepth));
            run.room.GiveBack();
            ParticleSystem_DrawAtDepth(particles);
            run.Forget();
            particles = ParticleSystem_NextDrawDepth(particles);
        } else if (instance != nullptr && (!tilesLeft || instance->depth >= room.tiles[tile].depth)) {
            CInstance* next = instance->previous;
            SetDrawDepth(std::min(instance->depth, kDeepestDrawDepth));
            if (!DrawsNothing(*instance, run)) DrawInstance(*instance, true, run);
            instance = next;
        } else {
            const RoomTile& drawn = room.tiles[tile++];
            SetDrawDepth(std::min(drawn.depth, kDeepestDrawDepth));
            DrawTile(drawn, region, run);
        }
    }
    run.room.GiveBack();
    GraphicsFlush();
}

void Room_DrawInstance(CInstance& instance, bool floorSimpleFrame)
{
    PlainRun run;
    run.roomy = false;
    DrawInstance(instance, floorSimpleFrame, run);
}
