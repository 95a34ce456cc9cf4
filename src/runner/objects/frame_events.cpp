#include "runner/instances/instance_collision.h"
#include "runner/objects/frame_events.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/game_state.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_list_walk.h"
#include "runner/load/game_header.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/input/input_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/view_camera_service.h"
#include "runner/load/load_state.h"


namespace {

MouseRoomPosition& Mouse() { return ObjectsState_Get().mouse; }

constexpr int32_t kFirstKeyCode = 8;
constexpr int32_t kLastKeyCode = 255;
constexpr int32_t kMouseButtonCount = 3;

// Mouse-over state: bits 0-1 now (1 over, 2 not over), bits 2-3 the change from the last frame.
constexpr int32_t kMouseOver = 1;
constexpr int32_t kMouseNotOver = 2;
constexpr int32_t kEnteredBits = 0x5;   // changed, and now over
constexpr int32_t kLeftBits = 0xA;      // changed, and now not over

bool AnyKey(const uint8_t (&flags)[kInputKeyCount])
{
    return std::any_of(std::begin(flags), std::end(flags), [](uint8_t flag) { return flag != 0; });
}

// The common walk: every listed instance not skipped for the stamp that passes `test` gets the event.
template <typename Test>
void CommonWalk(int32_t type, int32_t number, uint64_t stamp, Test test)
{
    ForEachListedInstance(type, number, [&](CInstance* instance) {
        if (!EventPass_Skips(instance, stamp) && test(instance))
            Event_Perform(instance, instance, type, number);
    });
}

void CommonWalk(int32_t type, int32_t number)
{
    CommonWalk(type, number, EventPass_Begin(), [](CInstance*) { return true; });
}

void UnderMousePass(int32_t number)
{
    const float x = static_cast<float>(Mouse().x);
    const float y = static_cast<float>(Mouse().y);
    CommonWalk(EventType::Mouse, number, EventPass_Begin(),
               [x, y](CInstance* instance) { return Instance_CollidePoint(*instance, x, y, true); });
}

void UpdateMouseOver()
{
    const uint64_t stamp = EventPass_Begin();
    const float x = static_cast<float>(Mouse().x);
    const float y = static_cast<float>(Mouse().y);
    auto update = [&](CInstance* instance) {
        if (!instance->IsLive() || static_cast<uint64_t>(instance->creationStamp) >= stamp)
            return;
        instance->creationStamp = static_cast<int64_t>(stamp);   // once per instance, whichever list
        const int32_t now = Instance_CollidePoint(*instance, x, y, true) ? kMouseOver : kMouseNotOver;
        instance->mouseOverState = (((instance->mouseOverState & 3) ^ now) << 2) | now;
    };
    ForEachListedInstance(EventType::Mouse, MouseEvent::Enter, update);
    ForEachListedInstance(EventType::Mouse, MouseEvent::Leave, update);
    CommonWalk(EventType::Mouse, MouseEvent::Enter, EventPass_Begin(),
               [](CInstance* instance) { return (instance->mouseOverState & kEnteredBits) == kEnteredBits; });
    CommonWalk(EventType::Mouse, MouseEvent::Leave, EventPass_Begin(),
               [](CInstance* instance) { return (instance->mouseOverState & kLeftBits) == kLeftBits; });
}

// True when the instance has a box to test (its sprite or its mask exists); the box is brought up
// to date first.
bool UsesBox(CInstance& instance)
{
    if (!Instance_HasSpriteOrMask(instance))
        return false;
    Instance_FreshBox(instance);
    return true;
}

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

bool PositionOutside(const CInstance& instance, const Rect& area)
{
    return instance.x < static_cast<float>(area.left) || instance.x > static_cast<float>(area.right) ||
           instance.y < static_cast<float>(area.top) || instance.y > static_cast<float>(area.bottom);
}

bool BoxWhollyOutside(const InstanceBox& box, const Rect& area)
{
    return box.right < area.left || box.left > area.right || box.bottom < area.top || box.top > area.bottom;
}

bool BoxCrossesEdge(const InstanceBox& box, const Rect& area)
{
    return box.left < area.left || box.right > area.right || box.top < area.top || box.bottom > area.bottom;
}

Rect CameraRect(int32_t cameraId)
{
    float m[16];
    if (!ViewCameras().InverseViewProjection(cameraId, m))
        return Rect{};
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool first = true;
    for (float cy : {-1.0f, 1.0f}) {
        for (float cx : {-1.0f, 1.0f}) {
            const float x = cx * m[0] + cy * m[4] + m[12];
            const float y = cx * m[1] + cy * m[5] + m[13];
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
    return Rect{Float_ToInt32Nearest(view.viewX), Float_ToInt32Nearest(view.viewY),
                Float_ToInt32Nearest(view.viewX + view.viewWidth), Float_ToInt32Nearest(view.viewY + view.viewHeight)};
}

void ViewPasses(const CGameRoom& room, int32_t firstNumber, bool (*boxTest)(const InstanceBox&, const Rect&))
{
    const uint64_t stamp = EventPass_Begin();
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        const RoomView& view = room.views[i];
        if (!view.visible)
            continue;
        const Rect area = ViewRect(view);
        CommonWalk(EventType::Other, firstNumber + i, stamp, [&area, boxTest](CInstance* instance) {
            return UsesBox(*instance) ? boxTest(instance->bbox, area) : PositionOutside(*instance, area);
        });
    }
}

}  // namespace

uint64_t EventPass_Begin() { return ObjectsState_Get().eventPassCounter++; }

uint64_t EventPass_Counter() { return ObjectsState_Get().eventPassCounter; }

void HandleStep(int32_t number) { CommonWalk(EventType::Step, number); }

void HandleAlarm()
{
    const uint64_t stamp = EventPass_Begin();
    for (int32_t a = 0; a < kInstanceAlarmCount; ++a) {
        CommonWalk(EventType::Alarm, a, stamp, [a](CInstance* instance) {
            if (instance->alarm[a] >= 0)
                --instance->alarm[a];
            return instance->alarm[a] == 0;
        });
    }
}

void HandleKeyboard()
{
    for (int32_t key = kFirstKeyCode; key <= kLastKeyCode; ++key) {
        const bool pressed = IO_IsKeyPressed(key);
        if (pressed || IO_IsKeyDown(key))
            CommonWalk(EventType::Keyboard, key);
        if (pressed)
            CommonWalk(EventType::KeyPress, key);
        if (IO_IsKeyReleased(key))
            CommonWalk(EventType::KeyRelease, key);
    }
    // vk_anykey (1) when any key qualified, else vk_nokey (0).
    const InputState& input = IO_FrameInput();
    CommonWalk(EventType::Keyboard, AnyKey(input.keyHeld) || AnyKey(input.keyPressed) ? 1 : 0);
    CommonWalk(EventType::KeyPress, AnyKey(input.keyPressed) ? 1 : 0);
    CommonWalk(EventType::KeyRelease, AnyKey(input.keyReleased) ? 1 : 0);
}

void HandleMouseGlobal(int32_t number) { CommonWalk(EventType::Mouse, number); }

void HandleMouse()
{
    Mouse().previousX = Mouse().x;
    Mouse().previousY = Mouse().y;
    Window_DeviceToRoom(0, Mouse().x, Mouse().y);

    bool anyButton = false;
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        if (IO_IsMouseButtonDown(button, 0) || IO_IsMouseButtonPressed(button, 0)) {
            anyButton = true;
            UnderMousePass(button - 1);
            HandleMouseGlobal(MouseEvent::FirstGlobalButton + button - 1);
        }
    }
    if (!anyButton)
        UnderMousePass(MouseEvent::NoButton);
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        if (!IO_IsMouseButtonPressed(button, 0))
            continue;
        UnderMousePass(MouseEvent::FirstPress + button - 1);
        HandleMouseGlobal(MouseEvent::GlobalPress);
        HandleMouseGlobal(MouseEvent::FirstGlobalPress + button - 1);
    }
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        if (!IO_IsMouseButtonReleased(button, 0))
            continue;
        UnderMousePass(MouseEvent::FirstRelease + button - 1);
        HandleMouseGlobal(MouseEvent::GlobalRelease);
        HandleMouseGlobal(MouseEvent::FirstGlobalRelease + button - 1);
    }
    UpdateMouseOver();
    if (IO_IsWheelUp(0))
        HandleMouseGlobal(MouseEvent::WheelUp);
    if (IO_IsWheelDown(0))
        HandleMouseGlobal(MouseEvent::WheelDown);
}

void HandleOther()
{
    const CGameRoom* room = g_GameState.currentRoom;
    if (room == nullptr)
        return;
    const Rect roomArea{0, 0, room->width, room->height};

    CommonWalk(EventType::Other, OtherEvent::OutsideRoom, EventPass_Begin(), [&roomArea](CInstance* instance) {
        const bool outside = UsesBox(*instance) ? BoxWhollyOutside(instance->bbox, roomArea)
                                                : PositionOutside(*instance, roomArea);
        const bool firstFrameOutside = outside && !instance->outsideRoomEventSent;
        instance->outsideRoomEventSent = outside;
        return firstFrameOutside;
    });
    CommonWalk(EventType::Other, OtherEvent::Boundary, EventPass_Begin(), [&roomArea](CInstance* instance) {
        return UsesBox(*instance) ? BoxCrossesEdge(instance->bbox, roomArea) : PositionOutside(*instance, roomArea);
    });
    if (!room->viewsEnabled)
        return;
    ViewPasses(*room, OtherEvent::FirstOutsideView, BoxWhollyOutside);
    ViewPasses(*room, OtherEvent::FirstBoundaryView, BoxCrossesEdge);
}

const MouseRoomPosition& FrameEvents_MousePosition() { return Mouse(); }
