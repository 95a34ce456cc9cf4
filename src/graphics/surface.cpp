/*
 * Keeps a table of surfaces by id, each record naming a texture-table entry, and forwards drawing
 * to the texture drawers once the id has been looked up. Creation and resizing meet in
 * CreateWithKind, and giving a surface up goes through Surface_FreeTexture, which first takes it
 * off the target slots. Redirecting slot 0 pushes two stacks side by side, the frames held here
 * and the device's slot sets, and Surface_ResetTarget pops both, so the two calls must pair up.
 * Batched drawing is flushed before a target changes or pixels are read back. The application
 * surface's size is cached in the game state and must follow its creation.
 */
#include "graphics/surface.h"

#include <cstring>

#include "core/error_report.h"
#include "core/game_state.h"
#include "graphics/camera_manager.h"
#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/matrix.h"
#include "graphics/graphics_device.h"
#include "graphics/gui_pass.h"
#include "graphics/images/bitmap.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"

namespace {

constexpr int32_t kSurfaceTextureKind = 4;   // 32-bit ARGB
constexpr const char* kStackFullMessage =
    "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";
constexpr const char* kNoSurfaceMessage = "Trying to use non-existing surface.";

bool HasDevice() { return Graphics_Device().IsInitialised(); }

bool IsApplicationSurface(int32_t id) { return id == GameState_Get().applicationSurface; }

// Surface_GetWidth and Surface_GetHeight answer from these cached values for the application
// surface, not from its record, so code that changes its size has to come through here.
void CacheApplicationSize(int32_t id, int32_t width, int32_t height)
{
    if (!IsApplicationSurface(id)) return;
    GameState_Get().applicationSurfaceWidth = width;
    GameState_Get().applicationSurfaceHeight = height;
}

// A negative id asks for a new surface, while any other id must already be in the table. The
// record's old texture index is simply overwritten, so a caller that remakes a surface frees its
// texture first, as Surface_Resize does.
int32_t CreateWithKind(int32_t width, int32_t height, int32_t id, bool extra, int32_t kind)
{
    SurfaceState& surfaces = Surfaces_State();
    auto& table = surfaces.table;
    if (id < 0) {
        // Taken ids are skipped: with nextId 5 and ids 5 and 6 in the table, the surface gets 7
        // and the counter moves to 8. A failure further down does not move the counter back.
        id = surfaces.nextId;
        while (table.count(id) != 0) ++id;
        surfaces.nextId = id + 1;
        table[id] = SurfaceRecord{id, -1, 0, 0};
    } else if (table.count(id) == 0) {
        return -1;
    }
    int32_t texture = Texture_CreateEmpty(width, height, true, extra, kind);
    // The texture table keeps an entry when the device refuses the texture (a size it cannot make):
    // a surface without a texture to draw into is a surface that could not be made.
    if (texture >= 0 && Texture_GetDeviceTexture(texture) == kNoTexture) {
        // The unusable table entry is given back, and -1 then sends this case down the same
        // failure path as a refused table entry.
        Texture_Free(texture);
        texture = -1;
    }
    if (texture < 0) {
        // The record goes even when the id existed before the call, so a failed remake ends the
        // surface.
        table.erase(id);
        CacheApplicationSize(id, 1, 1);
        return -1;
    }
    SurfaceRecord& record = table[id];
    record.texture = texture;
    record.width = width;
    record.height = height;
    CacheApplicationSize(id, width, height);
    return id;
}

// A view rectangle through the default camera in camera mode, else set on the device directly.
void ApplyView(float x, float y, float width, float height, float angle)
{
    if (Camera_Mode())
        View_ApplyDefaultCamera(x, y, width, height, angle);
    else
        GR_D3D_SetView(x, y, width, height, angle);
}

}  // namespace

void Surfaces_ForgetApplicationSurface()
{
    // Ids start again from 0: a remembered application surface id would name a later surface.
    GameState_Get().applicationSurface = kNoApplicationSurface;
    // These are also the answers the size getters give for an unknown surface.
    GameState_Get().applicationSurfaceWidth = -1;
    GameState_Get().applicationSurfaceHeight = -1;
}

int32_t Surface_Create(int32_t width, int32_t height, int32_t id)
{
    return CreateWithKind(width, height, id, false, kSurfaceTextureKind);
}

int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind)
{
    return CreateWithKind(width, height, id, true, kind);
}

bool Surface_Exists(int32_t id) { return Surfaces_State().table.count(id) != 0; }

// The pointer leads into a std::map, so adding or erasing other surfaces leaves it valid; it ends
// when this record is erased.
SurfaceRecord* Surface_Find(int32_t id)
{
    const auto found = Surfaces_State().table.find(id);
    return found != Surfaces_State().table.end() ? &found->second : nullptr;
}

// The record stays in the table with its old texture index, so the caller must erase it or
// overwrite that index straight after.
SurfaceRecord* Surface_FreeTexture(int32_t id)
{
    SurfaceRecord* record = Surface_Find(id);
    if (!record) return nullptr;
    bool isTarget = false;
    // All four slots are searched, since a surface may be bound to an extra slot without being on
    // slot 0.
    for (int32_t target : Surfaces_State().currentTargets) isTarget = isTarget || target == id;
    // One reset undoes only the innermost redirection, and the slots it restores may name the same
    // surface again.
    if (isTarget) Surface_ResetTarget();
    // A slot the reset did not give back no longer draws into this surface.
    for (int32_t& target : Surfaces_State().currentTargets)
        if (target == id) target = -1;
    Texture_Free(record->texture);
    return record;
}

void Surface_Free(int32_t id, bool force)
{
    // An unforced call for the application surface is silently ignored.
    if (!force && IsApplicationSurface(id)) return;
    GraphicsFlush();
    if (Surface_FreeTexture(id)) Surfaces_State().table.erase(id);
}

// The id survives because the record is kept while the texture is replaced. If the new texture
// cannot be made, CreateWithKind erases the record and the answer is false.
bool Surface_Resize(int32_t id, int32_t width, int32_t height)
{
    GraphicsFlush();
    SurfaceRecord* record = Surface_FreeTexture(id);
    if (!record) return false;
    record->texture = -1;
    record->width = record->height = 0;
    CacheApplicationSize(id, 1, 1);
    return Surface_Create(width, height, id) >= 0;
}

int32_t Surface_GetWidth(int32_t id)
{
    if (IsApplicationSurface(id)) return GameState_Get().applicationSurfaceWidth;
    const SurfaceRecord* record = Surface_Find(id);
    return record ? record->width : -1;
}

int32_t Surface_GetHeight(int32_t id)
{
    if (IsApplicationSurface(id)) return GameState_Get().applicationSurfaceHeight;
    const SurfaceRecord* record = Surface_Find(id);
    return record ? record->height : -1;
}

int32_t Surface_GetTexture(int32_t id)
{
    const SurfaceRecord* record = Surface_Find(id);
    return record ? record->texture : -1;
}

bool Surface_SetTarget(int32_t slot, int32_t id)
{
    SurfaceState& surfaces = Surfaces_State();
    if (slot < 0 || slot > 3 || !HasDevice()) return false;
    // Quads still in the batch belong to the old target and must reach it before the switch.
    GraphicsFlush();
    const SurfaceRecord* record = Surface_Find(id);
    if (!record) return false;
    const GRTextureHandle texture = Texture_GetDeviceTexture(record->texture);
    // Record and device texture are both checked before any stack is touched, so these refusals
    // leave nothing to undo.
    if (!GRTexture_Get(texture)) return false;
    if (int32_t(surfaces.stack.size()) >= kSurfaceStackSize) return false;
    // Extra slots save nothing themselves. They are put back by the reset of the enclosing slot-0
    // redirection, whose frame holds all four ids.
    if (slot > 0) {
        surfaces.currentTargets[slot] = id;
        return GR_D3D_SetRenderTarget(slot, texture);
    }
    const DeviceLayerState& layer = DeviceLayer_State();
    SurfaceStackFrame frame;
    // View coordinates lose their fraction here, so a view at x 10.7 comes back at 10; the angle
    // is kept as a float.
    for (int i = 0; i < 4; ++i) {
        frame.viewport[i] = layer.viewport[i];
        frame.view[i] = int32_t(layer.viewArea[i]);
        frame.targets[i] = surfaces.currentTargets[i];
    }
    frame.viewAngle = layer.viewArea[4];
    frame.orthographic = layer.orthographic;
    surfaces.stack.push_back(frame);
    if (!GR_D3D_PushRenderTarget()) {
        // The frame is dropped again so that both stacks keep the same depth.
        surfaces.stack.pop_back();
        Error_Show(kStackFullMessage, false);
        return false;
    }
    if (!GR_D3D_SetRenderTarget(0, texture)) return false;
    // The surface starts with a viewport and view of its own size, so its drawing coordinates
    // begin at 0, 0 in its top-left corner.
    GR_D3D_SetViewport(0, 0, record->width, record->height);
    ApplyView(0.0f, 0.0f, float(record->width), float(record->height), 0.0f);
    surfaces.currentTargets[0] = id;
    GR_D3D_MarkCullDirty();
    return true;
}

bool Surface_ResetTarget()
{
    SurfaceState& surfaces = Surfaces_State();
    if (!HasDevice()) return false;
    GraphicsFlush();
    // The device's slots are restored first; when that fails, the frame stack is left as it was.
    if (!GR_D3D_PopRenderTarget()) return false;
    // The device had a saved set but no frame matches it, so there is no viewport or view to
    // restore.
    if (surfaces.stack.empty()) {
        surfaces.currentTargets[0] = -1;
        return false;
    }
    const SurfaceStackFrame frame = surfaces.stack.back();
    surfaces.stack.pop_back();
    for (int i = 0; i < 4; ++i) surfaces.currentTargets[i] = frame.targets[i];
    DeviceLayer_State().orthographic = frame.orthographic;
    if (Gui_State().inGuiPass) {
        // The GUI events draw in window space: back from a surface they get the GUI's view again.
        GUI_Begin();
    } else {
        GR_D3D_SetViewport(frame.viewport[0], frame.viewport[1], frame.viewport[2], frame.viewport[3]);
        ApplyView(float(frame.view[0]), float(frame.view[1]), float(frame.view[2]), float(frame.view[3]),
                  frame.viewAngle);
    }
    GR_D3D_MarkCullDirty();
    return true;
}

bool Surface_Draw(int32_t id, float x, float y)
{
    const SurfaceRecord* record = Surface_Find(id);
    return record && Texture_Draw(record->texture, x, y);
}

// The angle comes in degrees and the texture drawers take radians, hence the conversion.
bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     float alpha)
{
    const SurfaceRecord* record = Surface_Find(id);
    return record && Texture_DrawExt(record->texture, 0.0f, 0.0f, x, y, xScale, yScale,
                                     angle * kDegreesToRadians, colour, alpha);
}

// The wanted size becomes a scale: a surface 100 wide drawn 250 wide gets an x scale of 2.5.
// Rejecting a record size of 0 keeps the division valid.
bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    const SurfaceRecord* record = Surface_Find(id);
    if (!record || width <= 0.0f || height <= 0.0f || record->width <= 0 || record->height <= 0) return false;
    return Texture_DrawExt(record->texture, 0.0f, 0.0f, x, y, width / float(record->width),
                           height / float(record->height), 0.0f, colour, alpha);
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha)
{
    const SurfaceRecord* record = Surface_Find(id);
    if (!record) {
        Error_ReportRuntime(kNoSurfaceMessage, false);
        return false;
    }
    return Texture_DrawPart(record->texture, left, top, width, height, x, y, xScale, yScale, 0.0f, colour, alpha);
}

bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                         uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha)
{
    const SurfaceRecord* record = Surface_Find(id);
    return record && Texture_DrawGeneral(record->texture, left, top, width, height, x, y, xScale, yScale,
                                         angle * kDegreesToRadians, colourTopLeft, colourTopRight,
                                         colourBottomRight, colourBottomLeft, alpha);
}

bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                       bool tileVertically, float areaX, float areaY, float areaWidth, float areaHeight,
                       uint32_t colour, float alpha)
{
    const SurfaceRecord* record = Surface_Find(id);
    return record && Texture_DrawTiled(record->texture, 0.0f, 0.0f, x, y, xScale, yScale, tileHorizontally,
                                       tileVertically, areaX, areaY, areaWidth, areaHeight, colour, alpha);
}

std::unique_ptr<TBitmap> Surface_CopyToBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!HasDevice()) return nullptr;
    // Drawing still in the batch has to land in the surface before its pixels are read.
    GraphicsFlush();
    const SurfaceRecord* record = Surface_Find(id);
    if (!record) return nullptr;
    const std::vector<uint32_t> pixels =
        GRTexture_ReadPixels(Texture_GetDeviceTexture(record->texture), x, y, width, height);
    if (pixels.empty()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetFormat(kBitmap32Bit);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* row = nullptr;
    int stride = 0;
    for (int32_t r = 0; r < height; ++r) {
        bitmap->Lock(r, row, stride);
        // Rows are copied one at a time because the bitmap's stride may differ from width x 4.
        // With a width of 10, row 2 starts at pixel 20 and takes 40 bytes.
        std::memcpy(row, &pixels[size_t(r) * size_t(width)], size_t(width) * 4);
    }
    bitmap->Unlock(row);
    return bitmap;
}

void Surface_FreeAll()
{
    std::vector<int32_t> ids;
    // Ids are collected first so that no iterator into the table is held while Surface_FreeTexture
    // resets targets. nextId is left alone, so later surfaces do not reuse these ids.
    for (const auto& [id, record] : Surfaces_State().table) ids.push_back(id);
    for (int32_t id : ids) Surface_FreeTexture(id);
    Surfaces_State().table.clear();
    GameState_Get().applicationSurface = kNoApplicationSurface;
}
