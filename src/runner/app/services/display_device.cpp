#include "runner/app/services/display_device.h"

#include <cmath>

#include "graphics/device_setup.h"
#include "graphics/gui_pass.h"
#include "runner/input/display_service.h"

namespace {

class GraphicsDeviceDisplay final : public DisplayService {
public:
    int32_t BackBufferWidth() override { return DeviceSetup_State().backBufferWidth; }
    int32_t BackBufferHeight() override { return DeviceSetup_State().backBufferHeight; }
    // The sample counts the device can multisample the back buffer with, or-ed (2 | 4 = 6).
    int32_t AntiAliasing() override { return int32_t(DeviceSetup_State().multisampleSupport); }
    void WindowToGame(int32_t& x, int32_t& y) override
    {
        const Matrix inverse = GUI_BuildMatrices().inverse;
        const float wx = float(x), wy = float(y);
        const float gx = wx * inverse.At(0, 0) + wy * inverse.At(1, 0) + inverse.At(3, 0);
        const float gy = wx * inverse.At(0, 1) + wy * inverse.At(1, 1) + inverse.At(3, 1);
        x = int32_t(std::floor(gx));
        y = int32_t(std::floor(gy));
    }
};

GraphicsDeviceDisplay g_display;

}  // namespace

DisplayService& Display_GraphicsDevice() { return g_display; }
