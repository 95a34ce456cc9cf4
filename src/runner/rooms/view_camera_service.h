#pragma once
// The cameras of room views: one made for each view of a room as it loads, copied with the room and
// destroyed with it, and the inverse view-projection through which the view passes find what a view
// shows and window positions map to the room. The camera module installs itself here; without it no
// view has a camera (id -1).
#include <cstdint>

#include "platform/service_slot.h"

struct RoomView;

class ViewCameraService {
public:
    virtual ~ViewCameraService() = default;
    // A camera for the view, -1 for none.
    virtual int32_t Make(const RoomView& view) = 0;
    // A copy of the camera, -1 for none.
    virtual int32_t Copy(int32_t cameraId) = 0;
    virtual void Destroy(int32_t cameraId) = 0;
    // Frees every camera and makes the default one (a game with layers, before its chunks load).
    virtual void ResetAll() = 0;
    // The camera's inverse view-projection matrix (16 floats, row-major); false when there is no
    // camera of that id.
    virtual bool InverseViewProjection(int32_t cameraId, float matrix[16]) = 0;
};

// The installed camera module, or the one without cameras.
// Installing null puts back the one without cameras.
extern constinit ServiceSlot<ViewCameraService> ViewCameras;
