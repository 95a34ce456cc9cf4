/*
 * Sends the light cache to the program in use, one array upload for each uniform the program has.
 */
#include "graphics/gl/gl_lights.h"

#include "graphics/lights.h"

void GlLights_Upload(const GlLightLocations& locations)
{
    const LightCache& cache = Lights_Cache();
    if (locations.direction >= 0) GS_GL(glUniform4fv(locations.direction, kLightCount, &cache.direction[0][0]));
    if (locations.positionRange >= 0)
        GS_GL(glUniform4fv(locations.positionRange, kLightCount, &cache.positionRange[0][0]));
    if (locations.colour >= 0) {
        // The switch is multiplied in here: a light whose enabled is 0 goes up as zeros in all
        // four channels, while the cache keeps its colour.
        float colours[kLightCount][4];
        for (int32_t light = 0; light < kLightCount; ++light)
            for (int32_t channel = 0; channel < 4; ++channel)
                colours[light][channel] = cache.colour[light][channel] * cache.enabled[light];
        GS_GL(glUniform4fv(locations.colour, kLightCount, &colours[0][0]));
    }
    if (locations.ambient >= 0) {
        float ambient[4];
        Light_AmbientFloats(ambient);
        GS_GL(glUniform4fv(locations.ambient, 1, ambient));
    }
}
