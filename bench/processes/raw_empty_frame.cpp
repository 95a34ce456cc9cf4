// A user's own SDL2 + GL program drawing the empty 1920 x 1080 frame, in a process of its own with
// nothing of the engine linked in: a window with an OpenGL 3.3 core context and no swap wait, its
// own texture of the picture's size (stored blue first) cleared through its framebuffer, blitted
// upside down onto the window (GL's rows go bottom first) and the window swapped, each frame up to
// GL's finish. It prints the median frame's wall clock and CPU time (of all its threads, GL's
// rasterising threads among them); bench/frame_processes runs it in turn with the engine's own
// process of the same frame (empty_frame_alone).
//   raw_empty_frame FRAMES
#include <SDL2/SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>

#include "frame_times.h"
#include "support/blue_first_target.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// A room's default colour, as the engine's empty room clears to it.
constexpr float kRed = 0xC0 / 255.0f, kGreen = 0xC0 / 255.0f, kBlue = 0xC0 / 255.0f;

int Fail(const char* what)
{
    std::fprintf(stderr, "raw_empty_frame: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (frames < 1) {
        std::fprintf(stderr, "usage: raw_empty_frame FRAMES\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL);
    if (!window) return Fail("no window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("no GL context");
    SDL_GL_SetSwapInterval(0);

    const GLuint texture = bench::BlueFirstTexture(kWidth, kHeight, nullptr);
    const GLuint framebuffer = bench::FramebufferOver(texture);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no framebuffer");
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kRed, kGreen, kBlue, 1.0f);

    const auto frame = [window, framebuffer] {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, kHeight, kWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
    };
    const auto finish = [] { glFinish(); };
    const auto pumpEvents = [] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    };
    bench::FrameTimes times(frames);
    bench::FrameTimes::Warm(frame, finish, pumpEvents);
    const bool drawn = times.Run(frame, finish, pumpEvents);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (!drawn) return Fail("the frames' times could not be kept");
    times.Print();
    return 0;
}
