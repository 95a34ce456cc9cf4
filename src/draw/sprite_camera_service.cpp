/*
 * Keeps one process-wide camera service pointer that starts at a built-in object and returns to it
 * on null, so it is never null.
 */
#include "draw/sprite_camera_service.h"

namespace {

class NoCameras final : public SpriteCameraService {
public:
    bool DrawsOutsideView() override { return false; }
};

NoCameras g_noCameras;
SpriteCameraService* g_cameras = &g_noCameras;

}  // namespace

SpriteCameraService& SpriteCameras() { return *g_cameras; }

void SpriteCameras_Install(SpriteCameraService* service) { g_cameras = service != nullptr ? service : &g_noCameras; }
