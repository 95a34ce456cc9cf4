#pragma once
// What the drawing area keeps for the whole process, across the passes of the restart loop:
// FreeType's library and the runner's own images, each made once on first need. What one game pass
// draws with is in the draw pass (draw_pass.h).
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "draw/runner_images.h"

struct FT_LibraryRec_;

struct DrawProcess {
    FT_LibraryRec_* freeType = nullptr;   // made on first need; a failed start is tried again
    // Encoded once, on first ask from any thread.
    std::array<std::vector<uint8_t>, kRunnerImageCount> runnerImages;
    std::array<std::once_flag, kRunnerImageCount> runnerImagesMade;
};

DrawProcess& DrawProcess_Get();
