// The GL device on a window (SDL's offscreen video driver stands in for a screen): the window's
// context, frames presented to it, and a size change of the window going through the display
// change's countdown to a reset of the device at the new size.
#include <gtest/gtest.h>

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gl/gl_device.h"
#include "graphics/pixel_test_kit.h"
#include "platform/gl_context.h"
#include "platform/main_window.h"
#include "offscreen_video.h"

namespace {

using pixel_test::Device;

// SDL loads the GL library, and through it Mesa's driver, for each window and unloads them when the
// window goes. Memory the driver keeps for itself is then reported as leaked from an unknown module,
// which no suppression can name: the libraries stay loaded for the whole test program instead.
void KeepGlLibrariesLoaded()
{
    static const bool kept = [] {
        for (const char* library : {"libGL.so.1", "libGLX.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)kept;
}

class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeepGlLibrariesLoaded();
        test_support::UseOffscreenVideoDriver();
        GraphicsPass_Begin();
        ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(96, 64, kWindowFlagSizeable))) << SDL_GetError();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(96, 64, 0));
    }
    void TearDown() override
    {
        Device().Quit();
        MainWindow_Destroy();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    static void SizeChanged(int32_t width, int32_t height)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(MainWindow_Sdl());
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = width;
        event.window.data2 = height;
        MainWindow_HandleEvent(event);
    }
};

TEST_F(GlWindowTest, TheDeviceDrawsWithTheWindowsContextAndPresentsToIt)
{
    EXPECT_EQ(Platform_GlKind(), GlContextKind::Window);
    EXPECT_EQ(Device().BackBufferWidth(), 96);
    const int32_t presented = Device().FramesPresented();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 1);
    EXPECT_TRUE(pixel_test::PixelIs(pixel_test::ReadFrame(), 95, 63, 0xFF00FF00));
    ASSERT_TRUE(End_Frame(true));
    EXPECT_EQ(Device().FramesPresented(), presented + 1);
    EXPECT_TRUE(SDL_GetWindowFlags(MainWindow_Sdl()) & SDL_WINDOW_SHOWN);
}

TEST_F(GlWindowTest, TheWindowsFramebufferHasNoDepthOrStencilBuffer)
{
    // The device draws in its own buffers and only copies its picture to the window.
    auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    auto getInteger = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    auto getAttachment = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
        SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    ASSERT_TRUE(bindFramebuffer && getInteger && getAttachment);
    GLint bound = 0;
    getInteger(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLint depth = -1, stencil = -1;
    getAttachment(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depth);
    getAttachment(GL_DRAW_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencil);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
    EXPECT_EQ(depth, GL_NONE);
    EXPECT_EQ(stencil, GL_NONE);
}

TEST_F(GlWindowTest, AWindowResizedByTheUserResetsTheDeviceTenFramesLater)
{
    SizeChanged(96, 64);   // the placement
    SizeChanged(120, 80);
    DeviceSetup_FrameTick();
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 9);
    EXPECT_TRUE(DeviceSetup_State().resizePending);
    EXPECT_EQ(DeviceSetup_State().pendingWidth, 120);
    for (int frame = 0; frame < 8; ++frame) DeviceSetup_FrameTick();
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 1);
    EXPECT_EQ(Device().BackBufferWidth(), 96);   // not reset yet
    EXPECT_EQ(DeviceSetup_State().screenWidth, 120);
    DeviceSetup_FrameTick();
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    EXPECT_EQ(Device().BackBufferWidth(), 120);
    EXPECT_EQ(Device().BackBufferHeight(), 80);
    EXPECT_FALSE(DeviceSetup_State().resizePending);
    EXPECT_EQ(DeviceSetup_State().windowedWidth, 120);
    EXPECT_EQ(MainWindow_State().clientWidth, 120);
    EXPECT_EQ(DeviceLayer_State().viewport[2], 120);
    EXPECT_EQ(DeviceLayer_State().viewport[3], 80);
}

TEST_F(GlWindowTest, LeavingFullScreenResetsToTheWindowedSizeAroundAnOpenFrame)
{
    DeviceSetup_State().fullScreen = true;
    MainWindow_SetFullScreen(true);
    ASSERT_TRUE(Start_Frame());
    Window_LeaveFullScreen();
    EXPECT_FALSE(DeviceSetup_State().fullScreen);
    EXPECT_FALSE(MainWindow_State().fullScreen);
    EXPECT_TRUE(Device().InScene());
    EXPECT_EQ(Device().BackBufferWidth(), 96);
    EXPECT_EQ(Device().BackBufferHeight(), 64);
}

// Alt+Enter switches the window itself; the device takes the switch as its own setting, so the
// reset that the window's size change then asks for keeps the mode the player chose instead of
// switching back.
TEST_F(GlWindowTest, AnAltEnterSwitchIsKeptThroughTheResetThatFollows)
{
    SizeChanged(96, 64);   // the placement
    MainWindow_AltEnter();
    ASSERT_TRUE(MainWindow_State().fullScreen);
    DeviceSetup_FrameTick();
    EXPECT_TRUE(DeviceSetup_State().fullScreen);
    EXPECT_TRUE(MainWindow_State().fullScreen);

    MainWindow_AltEnter();
    ASSERT_FALSE(MainWindow_State().fullScreen);
    SizeChanged(96, 64);
    for (int frame = 0; frame < 12; ++frame) DeviceSetup_FrameTick();
    EXPECT_FALSE(DeviceSetup_State().fullScreen);
    EXPECT_FALSE(MainWindow_State().fullScreen) << "the reset left the window as Alt+Enter made it";
    EXPECT_FALSE(SDL_GetWindowFlags(MainWindow_Sdl()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    EXPECT_EQ(Device().BackBufferWidth(), 96);
    EXPECT_EQ(Device().BackBufferHeight(), 64);
}

}  // namespace

namespace {

// The environment variables a test changes, put back as they were when it ends.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A player who starts the game with no display is told on standard error that it is drawn
// offscreen; a run that asked for offscreen drawing (tests, SDL's offscreen or dummy driver) is not.
TEST(GlNoWindowTest, ARunWithNoDisplayItDidNotAskForSaysSoOnStandardError)
{
    const SavedEnvironment saved({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    struct Case {
        const char* driver;
        bool told;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"offscreen", false}, Case{"dummy", false}}) {
        if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        GlGraphicsDevice device;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(device.CreateMainWindow(64, 48, 0));
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(MainWindow_Exists());
        const std::string line =
            "No display found (DISPLAY and WAYLAND_DISPLAY are not set): the game is drawn offscreen and not shown.\n";
        EXPECT_EQ(printed, c.told ? line : std::string()) << (c.driver ? c.driver : "no driver named");
    }
}

}  // namespace
