/*
 * Connects room views to the camera manager and moves each camera when it is updated. The service
 * class creates, copies and destroys cameras by id, while ViewCamera_Update runs a camera's
 * script, follows its target or rebuilds it after a change. Scripts need a self, which outside
 * object model mode is the instance kept in ViewCameraScriptPass, so
 * ViewCameras_EnsureScriptInstance must have run first.
 */
#include "runner/rooms/view_cameras.h"

#include <cmath>
#include <memory>

#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/core_settings.h"
#include "core/value.h"
#include "graphics/camera_manager.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_queries.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"
#include "runner/rooms/view_camera_service.h"
#include "script/script_table.h"

namespace {

std::unique_ptr<CInstance>& ScriptInstance() { return ViewCameraScriptPass.Get().scriptInstance; }

// Null when the script instance has not been made; ViewCamera_RunScript then skips the script.
CInstance* ScriptSelf()
{
    if (CoreSettings_Get().objectModelMode) return reinterpret_cast<CInstance*>(GlobalVar_Object());
    return ScriptInstance().get();
}

// Targets from kFirstInstanceId up are instance ids, lower ones object indices. An object yields
// the first live instance in its list, and instances no longer live count as absent.
CInstance* FollowedInstance(int32_t target)
{
    if (target >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        return instance != nullptr && instance->IsLive() ? instance : nullptr;
    }
    const CGameObject* object = Object_Get(target);
    if (object == nullptr) return nullptr;
    for (const ObjectInstanceList::Node* node = object->AllInstances().First(); node != nullptr; node = node->next)
        if (node->instance->IsLive()) return node->instance;
    return nullptr;
}

class RunnerViewCameras final : public ViewCameraService {
public:
    int32_t Make(const RoomView& view) override
    {
        if (!Camera_Mode()) return -1;
        return Cameras()
            .CreateView(view.viewX, view.viewY, view.viewWidth, view.viewHeight, 0.0f, view.followObject,
                        float(view.hspeed), float(view.vspeed), float(view.hborder), float(view.vborder))
            ->GetID();
    }
    int32_t Copy(int32_t cameraId) override
    {
        CViewCamera* copy = Cameras().CloneCamera(cameraId);
        return copy ? copy->GetID() : -1;
    }
    void Destroy(int32_t cameraId) override { Cameras().DestroyCamera(cameraId); }
    void ResetAll() override
    {
        // Turns the mode on so that later Make calls yield cameras; the default is made after
        // Clear, which would otherwise remove it.
        Camera_SetMode(true);
        Cameras().Clear();
        Camera_CreateDefault();
    }
    bool InverseViewProjection(int32_t cameraId, float matrix[16]) override
    {
        const CViewCamera* camera = Cameras().GetCamera(cameraId);
        if (!camera) return false;
        for (int i = 0; i < 16; ++i) matrix[i] = camera->GetInvViewProjMatrix().m[i];
        return true;
    }
};

RunnerViewCameras g_viewCameras;

}  // namespace

ViewCameraService& ViewCameras_Runner() { return g_viewCameras; }

bool View_FindTarget(int32_t target, float& x, float& y)
{
    CInstance* instance = FollowedInstance(target);
    if (!instance) return false;
    if (instance->bboxDirty) Compute_BoundingBox(*instance, true);
    // Whole pixels, rounded down: 100.7 becomes 100 and -0.5 becomes -1.
    x = std::floor(instance->x);
    y = std::floor(instance->y);
    return true;
}

void ViewCamera_RunScript(const CViewCamera& camera, int32_t script)
{
    if (script == -1) return;
    CInstance* self = ScriptSelf();
    if (self == nullptr) return;
    // The error context carries the camera's id while the script runs; the previous value is put
    // back afterwards for the code around the call.
    const int32_t previousObject = ErrorState_Get().context.objectIndex;
    ErrorState_Get().context.objectIndex = camera.GetID();
    ScriptValue result;
    Script_Run(script, self, self, 0, &result, nullptr);
    result.Release();
    ErrorState_Get().context.objectIndex = previousObject;
}

void ViewCamera_Update(CViewCamera& camera, const CGameRoom& room)
{
    // A script replaces the built-in behaviour entirely: the target is not followed and no rebuild
    // is made here.
    if (camera.updateScript != -1) {
        ViewCamera_RunScript(camera, camera.updateScript);
        return;
    }
    if (camera.target != -1) {
        float tx = 0.0f, ty = 0.0f;
        // A target that cannot be found leaves the camera where it is.
        if (!View_FindTarget(camera.target, tx, ty)) return;
        camera.viewX = Follow_Axis(camera.viewX, camera.viewWidth, camera.borderX, camera.speedX, tx, float(room.width));
        camera.viewY =
            Follow_Axis(camera.viewY, camera.viewHeight, camera.borderY, camera.speedY, ty, float(room.height));
        camera.RebuildAtCentre();
        return;
    }
    // With neither script nor target, the camera is rebuilt only when its view was changed.
    if (camera.viewChanged) camera.RebuildAtCentre();
}

void ViewCameras_EnsureScriptInstance()
{
    // Repeated calls keep the existing instance.
    if (!ScriptInstance()) ScriptInstance() = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1);
}

void ViewCameras_FreeScriptInstance() { ScriptInstance().reset(); }

const CInstance* ViewCameras_ScriptInstance() { return ScriptInstance().get(); }

