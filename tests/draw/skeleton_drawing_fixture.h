#pragma once
// For the skeleton tests that draw and read the pixels back: the offscreen device at the fixed
// frame rate, textures sampled without interpolation and the view the size of the frame.
#include "draw/skeleton_fixture.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"

namespace skeleton_fixture {

class DrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        FrameRates.Install(&m_rate);
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    }
    void TearDown() override
    {
        FrameRates.Install(nullptr);
        pixel_test::GlDeviceTest::TearDown();
    }
    FixedRate m_rate;
};

}  // namespace skeleton_fixture
