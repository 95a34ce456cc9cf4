#pragma once
// Drawing the room once per frame: the Pre-Draw event on the window, the room through each visible
// view (its port, its camera or view rectangle): cleared to the room colour, Draw Begin, the
// backgrounds, the instances, tiles and particle systems merged by depth from the deepest, the
// foregrounds, Draw End; then the Post-Draw event on the window.
#include <cstdint>

#include "core/event_numbers.h"
#include "core/pass_slot.h"
#include "graphics/device_layer.h"

class CGameRoom;
class CInstance;

struct RoomRenderState {
    // Factors by which view ports are scaled onto the target the views are drawn into.
    float portScaleX = 1.0f;
    float portScaleY = 1.0f;
};
extern constinit PassSlot<RoomRenderState> RoomRenderPass;   // the game pass's member
inline RoomRenderState& RoomRender_State() { return RoomRenderPass.Get(); }

// The whole frame of the current room (nothing without one).
void Room_Draw();
// The room for one view rectangle into the current target.
void Room_DrawTheRoom(CGameRoom& room, const IntRect& region);
// Stores the region as the view region and runs the draw event on every drawable instance whose
// object has it. Drawing walks the depth-ordered active list from its deepest end, so that nearer
// instances are drawn over deeper ones.
void Room_PerformDrawEvent(CGameRoom& room, const IntRect& region, int32_t type, int32_t number);
// The same; with `clearFirst` the target is cleared to the window colour just before the first
// handler runs. True when it cleared.
bool Room_PerformPreDrawEvent(CGameRoom& room, const IntRect& region, int32_t type, int32_t number, bool clearFirst);
// Instances, tiles and automatically drawn particle systems, each visited from the deepest, merged
// by depth: at equal depths the instance comes first, then the particle systems, then the tile.
// Tiles are drawn when visible and inside the region.
void Room_DrawInstancesTiles(CGameRoom& room, const IntRect& region);
// One instance: its Draw event when its object has one, else its sprite at its position, frame
// and transform (its image index truncated, or floored for an untransformed sprite when
// `floorSimpleFrame`).
void Room_DrawInstance(CInstance& instance, bool floorSimpleFrame);
