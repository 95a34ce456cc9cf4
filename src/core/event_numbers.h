#pragma once
// Event numbers: the event types and, within a type, the numbers of its events. Every area that
// runs, posts or names an event takes its numbers from here.
#include <cstdint>

constexpr int32_t kEventTypeCount = 12;   // types 0..11; 11 has no constant

namespace EventType {
constexpr int32_t Create = 0;
constexpr int32_t Destroy = 1;
constexpr int32_t Alarm = 2;
constexpr int32_t Step = 3;
constexpr int32_t Collision = 4;
constexpr int32_t Keyboard = 5;
constexpr int32_t Mouse = 6;
constexpr int32_t Other = 7;
constexpr int32_t Draw = 8;
constexpr int32_t KeyPress = 9;
constexpr int32_t KeyRelease = 10;
}  // namespace EventType

// Other events (type 7) below the asynchronous ones.
namespace OtherEvent {
constexpr int32_t OutsideRoom = 0;
constexpr int32_t Boundary = 1;
constexpr int32_t GameStart = 2;
constexpr int32_t GameEnd = 3;
constexpr int32_t RoomStart = 4;
constexpr int32_t RoomEnd = 5;
constexpr int32_t NoMoreLives = 6;
constexpr int32_t AnimationEnd = 7;
constexpr int32_t EndOfPath = 8;
constexpr int32_t NoMoreHealth = 9;
constexpr int32_t FirstUser = 10;   // user event n is other event n + 10
constexpr int32_t FirstOutsideView = 40;
constexpr int32_t FirstBoundaryView = 50;
constexpr int32_t AnimationUpdate = 58;
}  // namespace OtherEvent

// Asynchronous events: other events from 60, delivered by the frame's asynchronous stage (the
// networking event runs at once).
namespace AsyncEvent {
constexpr int32_t ImageLoaded = 60;
constexpr int32_t SoundLoaded = 61;
constexpr int32_t Http = 62;
constexpr int32_t Dialog = 63;
constexpr int32_t Cloud = 67;
constexpr int32_t Networking = 68;
constexpr int32_t Steam = 69;
constexpr int32_t Social = 70;
constexpr int32_t Push = 71;
constexpr int32_t SaveLoad = 72;   // also an audio group's load
constexpr int32_t AudioRecording = 73;
constexpr int32_t AudioPlayback = 74;
constexpr int32_t SystemEvent = 75;
}  // namespace AsyncEvent

// Mouse events (type 6).
namespace MouseEvent {
constexpr int32_t NoButton = 3;
constexpr int32_t FirstPress = 4;     // + button - 1
constexpr int32_t FirstRelease = 7;   // + button - 1
constexpr int32_t Enter = 10;
constexpr int32_t Leave = 11;
constexpr int32_t GlobalPress = 12;
constexpr int32_t GlobalRelease = 13;
constexpr int32_t FirstGlobalButton = 50;
constexpr int32_t FirstGlobalPress = 53;
constexpr int32_t FirstGlobalRelease = 56;
constexpr int32_t WheelUp = 60;
constexpr int32_t WheelDown = 61;
}  // namespace MouseEvent

// Draw events (type 8).
namespace DrawEvent {
constexpr int32_t Draw = 0;
constexpr int32_t Gui = 64;
constexpr int32_t Begin = 72;
constexpr int32_t End = 73;
constexpr int32_t GuiBegin = 74;
constexpr int32_t GuiEnd = 75;
constexpr int32_t PreDraw = 76;
constexpr int32_t PostDraw = 77;
}  // namespace DrawEvent
