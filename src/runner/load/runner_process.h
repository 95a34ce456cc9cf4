#pragma once
// What the runner keeps for the whole process: it outlives every pass of the restart loop (a game's
// restart included), or must never be made twice. Each member says why. A game's own state is the
// game pass's (runner/app/game_pass.cpp). The struct sits in the runner's lowest folder so that
// every runner folder reaches it; a member whose type belongs to a folder above is held by pointer
// and made by that folder on first use.
#include <array>
#include <cstdint>
#include <string>

#include "core/pointer_index.h"
#include "runner/load/chunk_dispatch.h"

struct GamePass;
class GraphicsDevice;
class DebuggerLinkService;
struct LayerPools;
class RoomLayerService;
class InstanceLayerService;
class ParticleLayerService;
struct ObjectListNode;

// The potential-field settings (mp_potential_settings). Each number is at least 1.
struct PotentialSettings {
    float maxRotation = 30.0f;    // degrees the direction may turn per step
    float rotationStep = 10.0f;   // degrees between the directions tried
    float lookAhead = 3.0f;       // steps ahead that must be free too
    bool rotateOnTheSpot = true;  // turn by maxRotation when no direction is free
};

struct RunnerProcess {
    // The game pass that lives; null between passes.
    GamePass* gamePass = nullptr;

    // The GL device, made at the first choice of a device: one device for the process.
    GraphicsDevice* glDevice = nullptr;
    // The link the error report and the consoles had before a debugger link started, put back
    // when it stops (an install pointer).
    DebuggerLinkService* replacedDebuggerLink = nullptr;
    // The text input box's absence is told once a process.
    bool toldTextBoxMissing = false;

    // Neither a game's restart nor another pass puts the potential-field settings back.
    PotentialSettings potential;

    // Each known chunk tag's loader and table steps, registered once by the wiring
    // (Runner_SetChunkTable), in the order of the chunk walk's tags.
    std::array<ChunkTable, kChunkTagCount> chunkTables = Runner_InitialChunkTables();
    // The game data first loaded: a restart loads it again.
    std::string firstGamePath;
    // working_directory: taken from the first game data loaded, once a process.
    bool workingDirectoryComputed = false;
    std::string workingDirectory;

    // The layer model's record pools, made at the first layer load and never destroyed (rooms
    // freed at exit give their records back), and the next layer element id: ids are never reused
    // in a run.
    LayerPools* layerPools = nullptr;
    bool layerPoolsReady = false;   // LayerPools_Init has run
    int32_t nextElementId = 0;
    // The layer model's services, made on first use and never destroyed: rooms still being freed
    // at exit reach them.
    RoomLayerService* roomLayerService = nullptr;
    InstanceLayerService* instanceLayerService = nullptr;
    ParticleLayerService* particleLayerService = nullptr;

    // The object loader's mark: the top bits the loader dropped from the sprite words of object
    // records (Object_LoaderMarkOfWord), gathered over every game the process loaded.
    uint32_t objectLoaderMark = 0;

    // The node of each instance in each indexed object instance list (game_object.h): lists
    // destroyed at exit still reach it.
    PointerIndex<ObjectListNode> instanceNodes;
};

// Made on first use and never destroyed.
RunnerProcess& RunnerProcess_Get();
