/*
 * Owns the cameras, hands out their ids and applies the default camera to a view rectangle. New
 * cameras pass through AddCamera, which appends them with rising ids, and FindIndex relies on that
 * order. Lookups return plain pointers that hold until the camera is destroyed or the manager
 * cleared. The free functions at the end use the shared camera state to choose between the default
 * camera and a direct device view.
 */
#include "graphics/camera_manager.h"

#include <cmath>

#include "graphics/device_layer.h"

void CViewCameraManager::AddCamera(std::unique_ptr<CViewCamera> camera)
{
    if (!camera) return;
    // A clone arrives with its source's id, which is replaced here. A null camera returns earlier
    // and uses up no id.
    camera->SetID(m_nextId++);
    m_cameras.push_back(std::move(camera));
}

CViewCamera* CViewCameraManager::CreateCamera()
{
    AddCamera(std::make_unique<CViewCamera>());
    return m_cameras.back().get();
}

CViewCamera* CViewCameraManager::CreateView(float x, float y, float w, float h, float angle, int32_t target,
                                            float speedX, float speedY, float borderX, float borderY)
{
    auto camera = std::make_unique<CViewCamera>();
    camera->viewX = x;
    camera->viewY = y;
    camera->viewWidth = w;
    camera->viewHeight = h;
    camera->angle = angle;
    camera->target = target;
    camera->speedX = speedX;
    camera->speedY = speedY;
    camera->borderX = borderX;
    camera->borderY = borderY;
    // Built after the fields are set, because BuildOrthoView reads the size and angle from the
    // camera. With x 0 and w 640 the centre is 320.
    camera->BuildOrthoView(x + w / 2, y + h / 2);
    AddCamera(std::move(camera));
    return m_cameras.back().get();
}

CViewCamera* CViewCameraManager::CloneCamera(int32_t id)
{
    const CViewCamera* source = GetCamera(id);
    if (!source) return nullptr;
    auto copy = std::make_unique<CViewCamera>(*source);
    copy->viewChanged = false;
    AddCamera(std::move(copy));
    return m_cameras.back().get();
}

int32_t CViewCameraManager::FindIndex(int32_t id)
{
    const int32_t count = Count();
    // The cached index is only a hint: the bounds and id tests make it harmless after an erase has
    // shifted the list.
    if (m_cachedIndex < count && m_cameras[size_t(m_cachedIndex)]->GetID() == id) return m_cachedIndex;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t found = m_cameras[size_t(i)]->GetID();
        // Ids rise along the list, so a search for 3 among 0, 2 and 5 can stop at 5.
        if (found > id) break;
        if (found == id) {
            m_cachedIndex = i;
            return i;
        }
    }
    return -1;
}

CViewCamera* CViewCameraManager::GetCamera(int32_t id)
{
    const int32_t index = FindIndex(id);
    return index >= 0 ? m_cameras[size_t(index)].get() : nullptr;
}

void CViewCameraManager::SetActiveCamera(int32_t id)
{
    if (id == -1) {
        m_active = nullptr;
        return;
    }
    // An unknown id leaves the current active camera in place.
    if (CViewCamera* camera = GetCamera(id)) m_active = camera;
}

void CViewCameraManager::DestroyCamera(int32_t id)
{
    const int32_t index = FindIndex(id);
    if (index < 0) return;
    // Compared before the erase, which frees the camera and would leave m_active dangling.
    if (m_active == m_cameras[size_t(index)].get()) m_active = nullptr;
    m_cameras.erase(m_cameras.begin() + index);
}

void CViewCameraManager::Clear()
{
    m_cameras.clear();
    // Ids start again from 0, so an id kept from before can name a different camera.
    m_nextId = 0;
    m_active = nullptr;
    m_cachedIndex = 0;
}

void Camera_SetMode(bool cameraMode) { CameraState_Get().cameraMode = cameraMode; }

// The id is stored and not the pointer, so a default camera destroyed later is simply not found.
void Camera_CreateDefault() { CameraState_Get().defaultCameraId = Cameras().CreateCamera()->GetID(); }

void View_ApplyDefaultCamera(float x, float y, float w, float h, float angle)
{
    CViewCamera* camera = Cameras().GetCamera(CameraState_Get().defaultCameraId);
    if (!camera) return;
    if (camera->Is2D()) {
        camera->viewX = x;
        camera->viewY = y;
        camera->viewWidth = w;
        camera->viewHeight = h;
        camera->angle = angle;
        camera->BuildOrthoView(x + w / 2, y + h / 2);
        camera->Apply();
    } else {
        const float a = angle * kDegreesToRadians;
        const Vector3 centre{x + w / 2, y + h / 2, 0.0f};
        Matrix view, projection;
        // Built from the arguments, since BuildPerspectiveView would read the camera's own size
        // and angle, which this branch leaves unchanged.
        Matrix_BuildLookAt(view, {centre.x, centre.y, -w}, centre, {std::sin(-a), std::cos(-a), 0.0f});
        Matrix_BuildProjectionPerspective(projection, 1.0f, -h / w, kViewNear, kViewFar);
        camera->SetViewMatrix(view);
        camera->SetProjMatrix(projection);
        camera->Apply();
        // Apply sets no view area for a perspective projection, so it is set here from the
        // rectangle.
        const float area[5] = {x, y, w, h, angle};
        for (int i = 0; i < 5; ++i) DeviceLayer_State().viewArea[i] = area[i];
        GR_D3D_SetViewArea(x, y, w, h, angle);
    }
    Cameras().SetActiveCamera(camera->GetID());
}

void View_ApplyRectangle(float x, float y, float w, float h, float angle)
{
    if (CameraState_Get().cameraMode)
        View_ApplyDefaultCamera(x, y, w, h, angle);
    else
        GR_D3D_SetView(x, y, w, h, angle);
}
