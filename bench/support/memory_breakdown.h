// Where a process running the game keeps its memory, for the logs of the programs that play it
// (bench/processes/level_play): the C library's heap (in use, free and held, blocks mapped apart),
// the surfaces, the texture table's device textures (render targets apart) and memory copies, the
// pages decoded ahead that no draw has taken yet, and the process's anonymous and file-backed
// resident memory. Header-only.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/surface.h"
#include "graphics/texture_page_decodes.h"
#include "graphics/texture_objects.h"

namespace bench {

constexpr double kBytesPerMib = 1024.0 * 1024.0;

// A field of /proc/self/smaps_rollup in MiB; -1 when it cannot be read.
inline double RollupMib(const char* field)
{
    std::FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
    if (!rollup) return -1;
    char line[256];
    double kib = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof(line), rollup))
        if (std::strncmp(line, field, length) == 0) kib = std::strtod(line + length, nullptr);
    std::fclose(rollup);
    return kib / 1024.0;
}

inline std::string MemoryBreakdown()
{
    const struct mallinfo2 heap = mallinfo2();
    double surfaceBytes = 0;
    for (const auto& [id, record] : Surfaces_State().table)
        if (record.texture >= 0) surfaceBytes += double(record.width) * record.height * 4;
    int deviceTextures = 0, targets = 0;
    double deviceBytes = 0, targetBytes = 0, copyBytes = 0;
    for (const GRTexture& o : TextureObjects_State().objects) {
        if (!o.inUse) continue;
        copyBytes += double(o.pixels.size()) * sizeof(uint32_t);
        if (!o.deviceTexture) continue;
        const double bytes = double(o.width) * o.height * (o.deviceGrey ? 2 : 4);
        if (o.renderTarget) {
            ++targets;
            targetBytes += bytes;
        } else {
            ++deviceTextures;
            deviceBytes += bytes;
        }
    }
    const PageDecodeCounts decodes = TexturePages_DecodeCounts();
    const uint64_t decodedAheadHeld = decodes.decodedAhead - decodes.taken - decodes.dropped;
    char text[640];
    std::snprintf(text, sizeof(text),
                  "heap in use %.1f, free %.1f (%.1f at the top), mapped blocks %.1f; surfaces %zu %.1f; render "
                  "targets %d %.1f; device textures %d %.1f; memory copies %.1f; pages decoded ahead, not yet drawn %llu; "
                  "resident anonymous %.1f, files %.1f",
                  double(heap.uordblks) / kBytesPerMib, double(heap.fordblks) / kBytesPerMib,
                  double(heap.keepcost) / kBytesPerMib, double(heap.hblkhd) / kBytesPerMib,
                  Surfaces_State().table.size(), surfaceBytes / kBytesPerMib, targets, targetBytes / kBytesPerMib,
                  deviceTextures, deviceBytes / kBytesPerMib, copyBytes / kBytesPerMib,
                  static_cast<unsigned long long>(decodedAheadHeld), RollupMib("Anonymous:"),
                  RollupMib("Rss:") - RollupMib("Anonymous:"));
    return text;
}

}  // namespace bench
