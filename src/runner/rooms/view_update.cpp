/*
 * Moves the visible views towards their targets, copies them into the window view table, then sets
 * the port scale from the box around their ports. All following is finished before the first entry
 * is written, so the table holds this frame's positions. With views disabled the table is emptied
 * and the port scales keep their earlier values.
 */
#include "runner/rooms/view_update.h"

#include <algorithm>

#include "graphics/camera.h"
#include "graphics/camera_manager.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_cameras.h"

namespace {

void FollowView(RoomView& view, const CGameRoom& room)
{
    float tx = 0.0f, ty = 0.0f;
    // A target that is not found leaves the view where it is.
    if (view.followObject == -1 || !View_FindTarget(view.followObject, tx, ty)) return;
    view.viewX = Follow_Axis(view.viewX, view.viewWidth, float(view.hborder), float(view.hspeed), tx, float(room.width));
    view.viewY =
        Follow_Axis(view.viewY, view.viewHeight, float(view.vborder), float(view.vspeed), ty, float(room.height));
}

}  // namespace

void Room_UpdateViews(CGameRoom& room, int32_t targetWidth, int32_t targetHeight)
{
    if (!room.viewsEnabled) {
        WindowView_ClearAll();
        return;
    }
    for (RoomView& view : room.views) {
        if (!view.visible) continue;
        // In camera mode a view with id -1, or whose camera is not found, is not moved.
        if (!Camera_Mode())
            FollowView(view, room);
        else if (CViewCamera* camera = view.cameraId != -1 ? Cameras().GetCamera(view.cameraId) : nullptr)
            ViewCamera_Update(*camera, room);
    }
    // Ports are any 32-bit values (a game file, a script, a saved game): their edges and the extent
    // between them are taken in 64 bits, where every sum and difference of two of them fits.
    int64_t left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        const RoomView& view = room.views[i];
        // Cleared before the visibility test, so that a view hidden since the last update loses
        // its entry.
        WindowView_Clear(i);
        if (!view.visible) continue;
        WindowView_Set(i, float(view.portX), float(view.portY), float(view.portWidth), float(view.portHeight), view.viewX,
                       view.viewY, view.viewWidth, view.viewHeight, view.angle, view.surfaceId, view.cameraId);
        left = std::min<int64_t>(left, view.portX);
        top = std::min<int64_t>(top, view.portY);
        right = std::max(right, int64_t(view.portX) + view.portWidth);
        bottom = std::max(bottom, int64_t(view.portY) + view.portHeight);
    }
    RoomRenderState& state = RoomRender_State();
    // Ports spanning 0 to 640 and 640 to 1280 have an extent of 1280; a target 1920 wide gives
    // 1.5.
    state.portScaleX = float(targetWidth) / float(right - left);
    state.portScaleY = float(targetHeight) / float(bottom - top);
}
