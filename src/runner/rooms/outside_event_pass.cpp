/*
 * Runs the events for instances that are outside, or cross the edge of, the room and then each
 * visible view. An instance is tested by its box when it has one and by its position otherwise.
 * The outside-room event runs once per exit, remembered by a flag on the instance, while the
 * boundary and view events run on every frame their test holds. ViewPasses serves both view
 * events, which differ in first event number and box test.
 */
#include "runner/rooms/outside_event_pass.h"

#include <algorithm>

#include "core/event_numbers.h"
#include "core/float_to_int.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/load/load_state.h"
#include "runner/objects/event_list_walk.h"
#include "runner/rooms/room.h"
#include "runner/rooms/view_camera_service.h"

namespace {

// True when the instance has a box to test (its sprite or its mask exists); the box is brought up
// to date first.
bool UsesBox(CInstance& instance)
{
    if (!Instance_HasSpriteOrMask(instance))
        return false;
    Instance_FreshBox(instance);
    return true;
}

// Right and bottom hold the far edge itself: a room 640 wide has right = 640, not 639.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

bool PositionOutside(const CInstance& instance, const Rect& area)
{
    // The edges count as inside: with right = 640, an x of 640 is inside and 640.5 is outside.
    return instance.x < static_cast<float>(area.left) || instance.x > static_cast<float>(area.right) ||
           instance.y < static_cast<float>(area.top) || instance.y > static_cast<float>(area.bottom);
}

bool BoxWhollyOutside(const InstanceBox& box, const Rect& area)
{
    // One side past the area is enough. With an area from 0 to 640, a box from 641 to 660 is
    // outside, while one from 630 to 650 is not.
    return box.right < area.left || box.left > area.right || box.bottom < area.top || box.top > area.bottom;
}

bool BoxCrossesEdge(const InstanceBox& box, const Rect& area)
{
    // Also true for a box wholly outside: both 630 to 650 and 641 to 660 pass the right edge at
    // 640. A boundary event therefore does not imply that part of the box is still inside.
    return box.left < area.left || box.right > area.right || box.top < area.top || box.bottom > area.bottom;
}

Rect CameraRect(int32_t cameraId)
{
    float m[16];
    // A camera that gives no matrix yields the empty rectangle at the origin.
    if (!ViewCameras().InverseViewProjection(cameraId, m))
        return Rect{};
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool first = true;
    // Carries the four corners of the -1 to 1 view square back into the room and takes the box
    // around them, so a rotated camera gets its enclosing upright rectangle. With m[0] = 320, m[4]
    // = 0 and m[12] = 320, x runs from 0 to 640.
    for (float cy : {-1.0f, 1.0f}) {
        for (float cx : {-1.0f, 1.0f}) {
            const float x = cx * m[0] + cy * m[4] + m[12];
            const float y = cx * m[1] + cy * m[5] + m[13];
            // The first corner replaces the zeros; otherwise corners at 100 and 300 would give a
            // minimum of 0.
            minX = first ? x : std::min(minX, x);
            maxX = first ? x : std::max(maxX, x);
            minY = first ? y : std::min(minY, y);
            maxY = first ? y : std::max(maxY, y);
            first = false;
        }
    }
    return Rect{Float_ToInt32Trunc(minX), Float_ToInt32Trunc(minY), Float_ToInt32Trunc(maxX), Float_ToInt32Trunc(maxY)};
}

Rect ViewRect(const RoomView& view)
{
    if (LoadState_Get().layerModelActive)
        return CameraRect(view.cameraId);
    // The far edges are rounded after adding: x 10.4 and width 100.4 give 10 and 111, not 10 +
    // 100.
    return Rect{Float_ToInt32Nearest(view.viewX), Float_ToInt32Nearest(view.viewY),
                Float_ToInt32Nearest(view.viewX + view.viewWidth), Float_ToInt32Nearest(view.viewY + view.viewHeight)};
}

void ViewPasses(const CGameRoom& room, int32_t firstNumber, bool (*boxTest)(const InstanceBox&, const Rect&))
{
    // Taken once, before the first view, and shared by the walks of all views.
    const uint64_t stamp = EventPass_Begin();
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        const RoomView& view = room.views[i];
        if (!view.visible)
            continue;
        const Rect area = ViewRect(view);
        // The number follows the view's index, so a hidden view leaves a gap: view 2 uses
        // firstNumber + 2 even when view 1 is hidden.
        EventPass_Walk(EventType::Other, firstNumber + i, stamp, [&area, boxTest](CInstance* instance) {
            // Without a box the given box test is not used, so such an instance gets the same
            // answer for the outside-view and the boundary-view event.
            return UsesBox(*instance) ? boxTest(instance->bbox, area) : PositionOutside(*instance, area);
        });
    }
}

}  // namespace

void HandleOther()
{
    const CGameRoom* room = GameState_Get().currentRoom;
    if (room == nullptr)
        return;
    const Rect roomArea{0, 0, room->width, room->height};

    EventPass_Walk(EventType::Other, OtherEvent::OutsideRoom, EventPass_Begin(), [&roomArea](CInstance* instance) {
        const bool outside = UsesBox(*instance) ? BoxWhollyOutside(instance->bbox, roomArea)
                                                : PositionOutside(*instance, roomArea);
        const bool firstFrameOutside = outside && !instance->outsideRoomEventSent;
        // Written on every test, not just on an exit, so coming back inside arms the event again.
        // Over the frames in, out, out, in, out it runs on the second and the fifth.
        instance->outsideRoomEventSent = outside;
        return firstFrameOutside;
    });
    EventPass_Walk(EventType::Other, OtherEvent::Boundary, EventPass_Begin(), [&roomArea](CInstance* instance) {
        return UsesBox(*instance) ? BoxCrossesEdge(instance->bbox, roomArea) : PositionOutside(*instance, roomArea);
    });
    if (!room->viewsEnabled)
        return;
    ViewPasses(*room, OtherEvent::FirstOutsideView, BoxWhollyOutside);
    ViewPasses(*room, OtherEvent::FirstBoundaryView, BoxCrossesEdge);
}
