/*
 * Makes one OpenGL 3.3 core context current and routes each later call to the library that made
 * it, SDL or EGL. The state lives in the process-wide record, where the kind is set last, once a
 * context is current, and decides how lookups, swaps and release behave. Acquire comes first:
 * until it succeeds the kind is None, function lookups give null and swaps do nothing. A failed
 * acquire leaves its reason in the error text.
 */
#include "platform/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "platform/egl_library.h"
#include "platform/main_window.h"
#include "platform/platform_process.h"
#include "platform/sdl_library.h"

namespace {

GlContextState& Gl() { return PlatformProcess_Get().gl; }

// The constant false lets a failing step record its reason and return in one statement.
bool Fail(const std::string& why)
{
    Gl().error = why;
    return false;
}

// The surfaceless platform is asked for by name: the default display needs a display server.
bool MakeOffscreen()
{
    OffscreenContext& o = Gl().offscreen;
    std::string missing;
    const EglLibrary* egl = EglLibrary_Get(missing);
    if (egl == nullptr) return Fail("EGL could not be loaded: " + missing);
    // Tests the context, not the display, so an attempt that failed partway is run again from the
    // display at the next acquire.
    if (o.context == EGL_NO_CONTEXT) {
        Platform_GlPrepareDriver();
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl->GetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return Fail("EGL has no platform displays");
        o.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (o.display == EGL_NO_DISPLAY || !egl->Initialize(o.display, &major, &minor))
            return Fail("EGL's surfaceless display could not be opened");
        // EGL creates contexts for the API bound at the time, OpenGL ES by default, so this must
        // precede CreateContext.
        if (!egl->BindAPI(EGL_OPENGL_API)) return Fail("EGL offers no desktop OpenGL");
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        o.context = egl->CreateContext(o.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (o.context == EGL_NO_CONTEXT) return Fail("EGL could not make an OpenGL 3.3 core context");
    }
    // Runs for a kept context as well as a new one; with no surfaces there is nothing to swap.
    if (!egl->MakeCurrent(o.display, EGL_NO_SURFACE, EGL_NO_SURFACE, o.context))
        return Fail("the offscreen OpenGL context could not be made current");
    // Stored before the kind, because function lookup goes through this pointer once the kind is
    // Offscreen.
    Gl().egl = egl;
    Gl().kind = GlContextKind::Offscreen;
    return true;
}

bool MakeWindowContext(SDL_Window* window)
{
    // SDL reads these attributes when it creates the context, so they are set first.
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Gl().windowContext = Sdl().GL_CreateContext(window);
    if (!Gl().windowContext) return Fail(std::string("the window's OpenGL context: ") + Sdl_Error());
    if (Sdl().GL_MakeCurrent(window, Gl().windowContext) != 0) {
        // The kind is still None here, so a release would not delete this context.
        Sdl().GL_DeleteContext(Gl().windowContext);
        Gl().windowContext = nullptr;
        return Fail(std::string("the window's OpenGL context: ") + Sdl_Error());
    }
    Gl().kind = GlContextKind::Window;
    return true;
}

}  // namespace

void Platform_GlPrepareDriver()
{
    // The renderer reads its flags as each display's screen is made; flags already given stay.
    // Its 8-bit rasteriser goes. (Its "no_linear" would make every texture sample its nearest texel
    // whatever the sampler asks; the device's program keeps itself off the 8-bit fragment path.)
    constexpr const char* kGeneralRasteriser = "no_rast_linear";
    const char* flags = std::getenv("LP_PERF");
    const std::string given = flags ? flags : "";
    // The added commas make only a whole flag match: "no_rast_linear" inside "a,no_rast_linear" is
    // found, but "no_rast_linear_x" is not. Given "a", the new value is "a,no_rast_linear".
    if (("," + given + ",").find(std::string(",") + kGeneralRasteriser + ",") != std::string::npos) return;
    const std::string value = given.empty() ? std::string(kGeneralRasteriser) : given + "," + kGeneralRasteriser;
    setenv("LP_PERF", value.c_str(), 1);
}

bool Platform_GlAcquire()
{
    // A held context is kept, even if a main window has appeared since; changing over takes a
    // release first.
    if (Gl().kind != GlContextKind::None) return true;
    Gl().error.clear();
    if (SDL_Window* window = MainWindow_Sdl()) return MakeWindowContext(window);
    return MakeOffscreen();
}

void Platform_GlRelease()
{
    if (Gl().kind == GlContextKind::Window) {
        Sdl().GL_MakeCurrent(MainWindow_Sdl(), nullptr);
        Sdl().GL_DeleteContext(Gl().windowContext);
        Gl().windowContext = nullptr;
    }
    Gl().kind = GlContextKind::None;
}

GlContextKind Platform_GlKind() { return Gl().kind; }

const std::string& Platform_GlError() { return Gl().error; }

void* Platform_GlProcAddress(const char* name)
{
    switch (Gl().kind) {
    case GlContextKind::Window: return Sdl().GL_GetProcAddress(name);
    case GlContextKind::Offscreen: return reinterpret_cast<void*>(Gl().egl->GetProcAddress(name));
    case GlContextKind::None: break;
    }
    return nullptr;
}

void Platform_GlSwap()
{
    if (Gl().kind == GlContextKind::Window) Sdl().GL_SwapWindow(MainWindow_Sdl());
}

bool Platform_GlSetSwapInterval(int interval)
{
    if (Gl().kind == GlContextKind::Window) return Sdl().GL_SetSwapInterval(interval) == 0;
    // Without a window context nothing waits, so 0 is already met and 1 is refused.
    return interval == 0;
}
