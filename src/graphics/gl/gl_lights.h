#pragma once
// The light cache as GL uniforms, shared by the device's own program and the game's shaders: the
// eight directions, positions with ranges, colours (times each light's switch) and the ambient
// colour. A location of -1 is left out.
#include "graphics/gl/gl_calls.h"

struct GlLightLocations {
    GLint direction = -1;
    GLint positionRange = -1;
    GLint colour = -1;
    GLint ambient = -1;
};

// Uploads the cache to the program in use.
void GlLights_Upload(const GlLightLocations& locations);
