#pragma once
// What sprite culling asks of the cameras: whether sprites outside the view rectangle are drawn all
// the same (a camera-mode game whose active camera is not a 2-D one). The cameras install
// themselves here; without them no camera looks past the view, so culled sprites are not drawn.
class SpriteCameraService {
public:
    virtual ~SpriteCameraService() = default;
    virtual bool DrawsOutsideView() = 0;
};

// The installed cameras, or the absent ones.
SpriteCameraService& SpriteCameras();
// Null puts back the absent cameras.
void SpriteCameras_Install(SpriteCameraService* service);
