#pragma once
// Surfaces: off-screen images a game draws into and draws from. Each is a render target in the
// texture table under an id handed out from a counter that only grows. Drawing is redirected into
// a surface with Surface_SetTarget, which saves the target, viewport and view on a stack (36 deep;
// the device's own stack of targets holds 8), and Surface_ResetTarget goes back. The application
// surface's id and cached size are the game state's (GameState_Get()).
//
// Every drawer does nothing for an id without a surface unless it says otherwise. Angles are
// degrees; colours are script colours (0x00BBGGRR) with an alpha of 0..1.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "core/pass_slot.h"

class TBitmap;

struct SurfaceRecord {
    int32_t id = 0;
    int32_t texture = -1;   // texture table index, -1 none
    int32_t width = 0;
    int32_t height = 0;
};

constexpr int32_t kSurfaceStackSize = 36;

// What a slot-0 target change saves, to be put back by the reset.
struct SurfaceStackFrame {
    int32_t viewport[4] = {};
    int32_t view[4] = {};   // x, y, width, height, truncated
    float viewAngle = 0.0f;
    bool orthographic = true;
    int32_t targets[4] = {-1, -1, -1, -1};
};

struct SurfaceState {
    std::map<int32_t, SurfaceRecord> table;
    int32_t nextId = 0;
    int32_t currentTargets[4] = {-1, -1, -1, -1};   // the surface on each target slot, -1 none
    std::vector<SurfaceStackFrame> stack;
};
extern constinit PassSlot<SurfaceState> SurfacesPass;
inline SurfaceState& Surfaces_State() { return SurfacesPass.Get(); }
// Forgets the application surface's id and size (kept in the game state) when the pass that made
// the surfaces ends.
void Surfaces_ForgetApplicationSurface();

// A new surface with id -1 (the id is returned), or the surface of an existing id made again; -1
// when the id has no surface.
int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
// As Surface_Create, with the texture kind handed to Texture_CreateEmpty (1 and 2 ask for special
// formats).
int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind);
bool Surface_Exists(int32_t id);
SurfaceRecord* Surface_Find(int32_t id);
// Frees the surface's texture (resetting the target first when the surface is a current target);
// the record, or null.
SurfaceRecord* Surface_FreeTexture(int32_t id);
// Frees texture and record; the application surface only with `force`.
void Surface_Free(int32_t id, bool force);
// Makes the surface again at the new size under the same id.
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
// -1 when unknown; the application surface answers its cached size.
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
// Drawing goes into the surface on slot 0..3 (slot 0 saves the target, viewport and view first).
// A ninth nested slot-0 target is refused with a message.
bool Surface_SetTarget(int32_t slot, int32_t id);
// Goes back to what the last slot-0 Surface_SetTarget saved; false when nothing was saved.
bool Surface_ResetTarget();
bool Surface_Draw(int32_t id, float x, float y);
bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     float alpha);
// Nothing when a size is 0 or less.
bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// An unknown id reports "Trying to use non-existing surface." and answers false.
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha);
bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                         uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha);
bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                       bool tileVertically, float areaX, float areaY, float areaWidth, float areaHeight,
                       uint32_t colour, float alpha);
// A 32-bit bitmap of that rectangle of the surface (the part outside it zero), or none.
std::unique_ptr<TBitmap> Surface_CopyToBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
// Frees every surface; the application surface becomes none.
void Surface_FreeAll();
