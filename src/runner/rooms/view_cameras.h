#pragma once
// The runner's side of the cameras: cameras made, copied and freed with the rooms' views, the
// target a camera or view follows found among the room's instances, camera scripts run with the
// event object set to the camera, and each camera's update of the frame.
#include <cstdint>
#include <memory>

#include "core/pass_slot.h"

class CGameRoom;
class CInstance;
class CViewCamera;
class ViewCameraService;

// The cameras the room views are drawn through (installed by the wiring).
ViewCameraService& ViewCameras_Runner();

// The position (floored) of what `target` names: an id of 100000 or more an instance that is
// neither destroyed nor deactivated, else the first such instance of that object or its
// descendants. False when there is none. The instance's box is brought up to date first.
bool View_FindTarget(int32_t target, float& x, float& y);

// Runs the script (nothing for -1) with no arguments, the event object set to the camera's id:
// self and other are the global object in the object model, else the camera-script instance;
// without that instance (no room has started) nothing runs.
void ViewCamera_RunScript(const CViewCamera& camera, int32_t script);
// The frame's update: the update script when there is one (it is then in full charge), else the
// follow rule towards the target, else a rebuild when the view was changed.
void ViewCamera_Update(CViewCamera& camera, const CGameRoom& room);

// The camera-script instance is made when a room starts and deleted when it ends.
void ViewCameras_EnsureScriptInstance();
void ViewCameras_FreeScriptInstance();
// The instance, null while there is none.
const CInstance* ViewCameras_ScriptInstance();

// The camera-script instance of the pass: self and other of camera scripts outside the object
// model, an instance of no object at (0, 0), which lives while a room does; the game pass's member.
struct ViewCameraScriptState {
    std::unique_ptr<CInstance> scriptInstance;
};
extern constinit PassSlot<ViewCameraScriptState> ViewCameraScriptPass;
