#pragma once
// The cameras of the running game, kept in increasing id order (ids only grow), the camera being
// drawn through, the default camera that views without a camera of their own and surfaces use,
// and whether the game draws through cameras at all (camera mode) or through plain view
// rectangles.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/camera.h"
#include "core/pass_slot.h"

class CViewCameraManager {
public:
    // Gives the camera the next id and keeps it; nothing for null.
    void AddCamera(std::unique_ptr<CViewCamera> camera);
    // A new camera with the defaults, kept.
    CViewCamera* CreateCamera();
    // A new camera looking at (x, y, w, h) with an orthographic view at its centre.
    CViewCamera* CreateView(float x, float y, float w, float h, float angle, int32_t target, float speedX,
                            float speedY, float borderX, float borderY);
    // A copy of camera `id` (rectangle, follow settings, scripts and matrices) with a new id; null
    // when there is no such camera.
    CViewCamera* CloneCamera(int32_t id);
    // The index of camera `id` in the list, or -1.
    int32_t FindIndex(int32_t id);
    CViewCamera* GetCamera(int32_t id);
    // -1 makes no camera active; an unknown id leaves the active one as it is.
    void SetActiveCamera(int32_t id);
    CViewCamera* GetActiveCamera() const { return m_active; }
    void DestroyCamera(int32_t id);
    // Frees every camera; ids start again from 0.
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(m_cameras.size()); }

private:
    std::vector<std::unique_ptr<CViewCamera>> m_cameras;
    int32_t m_nextId = 0;
    CViewCamera* m_active = nullptr;
    int32_t m_cachedIndex = 0;
};

struct CameraState {
    CViewCameraManager manager;
    int32_t defaultCameraId = -1;
    bool cameraMode = false;
};
extern constinit PassSlot<CameraState> CamerasPass;
inline CameraState& CameraState_Get() { return CamerasPass.Get(); }

inline CViewCameraManager& Cameras() { return CameraState_Get().manager; }
inline bool Camera_Mode() { return CameraState_Get().cameraMode; }
void Camera_SetMode(bool cameraMode);

// A new camera that becomes the default one.
void Camera_CreateDefault();
// Makes the default camera look at (x, y, w, h, angle), applies it and makes it active; nothing
// without a default camera.
void View_ApplyDefaultCamera(float x, float y, float w, float h, float angle);
// The view rectangle as the running game draws it: through the default camera in camera mode,
// else as a plain view (GR_D3D_SetView).
void View_ApplyRectangle(float x, float y, float w, float h, float angle);
