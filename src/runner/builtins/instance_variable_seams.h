#pragma once
// What the instance rows of the built-in variable table read from parts of the runner that keep
// their own state: the room's layers, the asynchronous event being run, the display device and the
// frame timer. Each owner installs its answer in g_InstanceVariableSeams; until it does, the rows
// answer as a game without that part would: no layers, no asynchronous event (-1), no
// anti-aliasing (0), no frame time measured yet (0).
#include <cstdint>

class CInstance;

struct InstanceVariableSeams {
    // The current room has a layer with this id that was not made on demand by the runner (a
    // dynamic layer); only such a layer is reported by `layer`.
    bool (*isNamedRoomLayer)(int32_t layerId) = nullptr;
    // Takes the instance off whatever layer it is on, in the current room.
    void (*detachFromLayer)(CInstance* instance) = nullptr;
    // Puts the instance (on no layer) on the current room's layer with this id; false, changing
    // nothing, when the room has no such layer.
    bool (*addToLayer)(int32_t layerId, CInstance* instance) = nullptr;
    // The layers follow an instance's new depth.
    void (*depthChanged)(CInstance* instance) = nullptr;

    // The id of the data map of the asynchronous event being run, -1 outside one.
    int32_t (*asyncLoadMap)() = nullptr;
    // The sum of the anti-aliasing sample counts (2, 4, 8) the display device supports.
    int32_t (*displayAntiAliasing)() = nullptr;
    // Microseconds between the starts of the last two frame bodies.
    int64_t (*frameDeltaMicroseconds)() = nullptr;
};

extern InstanceVariableSeams g_InstanceVariableSeams;
