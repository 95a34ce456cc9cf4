/*
 * Supplies the service ViewCameras falls back on when no camera module is installed, so callers
 * always reach an object.
 */
#include "runner/rooms/view_camera_service.h"
#include "platform/service_slot.h"

namespace {

class NoViewCameras final : public ViewCameraService {
public:
    int32_t Make(const RoomView&) override { return -1; }
    int32_t Copy(int32_t) override { return -1; }
    void Destroy(int32_t) override {}
    void ResetAll() override {}
    // Leaves the matrix unwritten; callers must check the result.
    bool InverseViewProjection(int32_t, float[16]) override { return false; }
};

NoViewCameras g_noCameras;

}  // namespace

constinit ServiceSlot<ViewCameraService> ViewCameras{"ViewCameras", g_noCameras};
const ServiceListing g_camerasListed{ViewCameras};
