#pragma once
// A joystick hat's position as the direction it points, as the pads and the legacy joysticks both
// report it.
#include <SDL2/SDL.h>

#include <cstdint>

// Hundredths of a degree clockwise from up; -1 when centred.
inline int32_t Hat_Centidegrees(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}
