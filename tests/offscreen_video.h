#pragma once
// Makes SDL's next video start use its offscreen driver, which needs no display: a video
// subsystem already started with another driver is shut first.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

inline void UseOffscreenVideoDriver()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "offscreen") != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace test_support
