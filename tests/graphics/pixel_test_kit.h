#pragma once
// Pixel tests of the graphics back end: the test program's GL device (its offscreen context is
// made once per process and shared by every test), read-backs of the frame or of any framebuffer,
// pixel comparisons that name the place and both colours, and a PNG of the frame a failing test saw,
// written to the test program's scratch folder. Colours are 0xAARRGGBB; rows count from the top.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace pixel_test {

struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline GlGraphicsDevice& Device()
{
    static GlGraphicsDevice device;
    return device;
}

// The rectangle of the device's current target.
inline Frame ReadRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Frame frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    EXPECT_TRUE(Device().ReadPixels(x, y, width, height, frame.pixels.data())) << "nothing to read back";
    return frame;
}

inline Frame ReadFrame() { return ReadRect(0, 0, Device().BackBufferWidth(), Device().BackBufferHeight()); }

// Any framebuffer (a render target), top row first like the device's own.
inline Frame ReadFramebuffer(GLuint framebuffer, int32_t width, int32_t height)
{
    Frame frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return frame;
}

// A parameter of the device's sampler of a stage (its filters, its addressing).
inline GLint SamplerParameter(int32_t stage, GLenum name)
{
    GLint value = 0;
    glGetSamplerParameteriv(Device().Sampler(stage), name, &value);
    return value;
}

inline std::string Hex(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", colour);
    return text;
}

// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult PixelIs(const Frame& frame, int32_t x, int32_t y, uint32_t expected,
                                          int tolerance = 0)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the frame";
    const uint32_t actual = frame.At(x, y);
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
        if (std::abs(difference) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << Hex(actual) << ", expected " << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

// Every pixel of the rectangle is `expected`.
inline ::testing::AssertionResult RectIs(const Frame& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         uint32_t expected)
{
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (::testing::AssertionResult result = PixelIs(frame, x, y, expected); !result) return result;
    return ::testing::AssertionSuccess();
}

// Two pictures bit for bit: how many pixels differ, and the first of them with both colours.
inline ::testing::AssertionResult SameFrames(const Frame& got, const Frame& expected)
{
    if (got.width != expected.width || got.height != expected.height)
        return ::testing::AssertionFailure() << got.width << "x" << got.height << " against " << expected.width << "x"
                                             << expected.height;
    int32_t differing = 0, firstX = -1, firstY = -1;
    for (int32_t y = 0; y < got.height; ++y)
        for (int32_t x = 0; x < got.width; ++x)
            if (got.At(x, y) != expected.At(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                         << "): " << Hex(got.At(firstX, firstY)) << " against "
                                         << Hex(expected.At(firstX, firstY));
}

// Two runs of the same frames, each frame bit for bit: the device's way against its plain path.
inline ::testing::AssertionResult SameFrameRuns(const std::vector<Frame>& got, const std::vector<Frame>& expected)
{
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << got.size() << " frames against " << expected.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (::testing::AssertionResult same = SameFrames(got[i], expected[i]); !same) return same << " (frame " << i << ")";
    return ::testing::AssertionSuccess();
}

// 8-bit RGBA, straight alpha.
inline bool WritePng(const Frame& frame, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(frame.width) * 4);
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                const uint32_t c = frame.At(x, y);
                png_byte* p = &row[size_t(x) * 4];
                p[0] = png_byte(c >> 16);
                p[1] = png_byte(c >> 8);
                p[2] = png_byte(c);
                p[3] = png_byte(c >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}

// The frame as <suite>.<test>.png in the scratch folder when the running test has failed.
inline void SavePngIfFailed(const Frame& frame)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test || !::testing::Test::HasFailure() || frame.pixels.empty()) return;
    const std::string path = ::testing::TempDir() + test->test_suite_name() + "." + test->name() + ".png";
    if (WritePng(frame, path)) std::printf("The failing frame is in %s\n", path.c_str());
}

// The pixels a surface's device texture holds, `width` x `height` from its corner (a failure, and
// the frame left zero, where the surface has no device texture).
inline Frame SurfacePixels(int32_t surface, int32_t width, int32_t height)
{
    Frame frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(Surface_Find(surface)->texture));
    EXPECT_NE(texture, nullptr);
    if (texture) {
        EXPECT_TRUE(Device().ReadTexture(texture->deviceTexture, 0, 0, width, height, frame.pixels.data()));
    }
    return frame;
}

// The pixels of a `width` x `height` surface made the draw target while `draw` runs; the surface
// is freed after.
inline Frame SurfaceDrawnPixels(int32_t width, int32_t height, const std::function<void()>& draw)
{
    const int32_t surface = Surface_Create(width, height, -1);
    EXPECT_GE(surface, 0);
    EXPECT_TRUE(Surface_SetTarget(0, surface));
    draw();
    EXPECT_TRUE(Surface_ResetTarget());
    const Frame frame = SurfacePixels(surface, width, height);
    Surface_Free(surface, false);
    return frame;
}

// A test with the GL device made at `Width` x `Height` through graphics start-up (states sent,
// viewport and default 2D view set), a frame open, and every graphics area back to its start
// afterwards. A failing test leaves a PNG of the frame as it stands at the end.
class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
    }
    void TearDown() override
    {
        if (Device().IsInitialised() && ::testing::Test::HasFailure()) SavePngIfFailed(ReadFrame());
        Device().Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }

    // The frame once every batched draw has reached the device.
    static Frame Drawn()
    {
        GraphicsFlush();
        return ReadFrame();
    }
    // Triangles that reached the device while `draw` ran.
    static int64_t TrianglesOf(const std::function<void()>& draw)
    {
        GraphicsFlush();
        const int64_t before = Batcher_State().trianglesThisFrame;
        draw();
        GraphicsFlush();
        return Batcher_State().trianglesThisFrame - before;
    }
};

}  // namespace pixel_test
