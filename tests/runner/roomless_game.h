#pragma once
// A game without rooms, written for the built runner program: it enters the main loop and stops
// at its first frame.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "runner/container_builder.h"
#include "runner/runner_process.h"

namespace runner_test {

inline void WriteRoomlessGame(const std::filesystem::path& path)
{
    container_builder::ContainerBuilder builder;
    container_builder::WriteGen8(builder.Chunk("GEN8"), container_builder::Gen8Fields{});
    const std::vector<uint8_t> bytes = builder.Finish();
    WriteFileBytes(path, bytes);
}

}  // namespace runner_test
