/*
 * Fills the path table from the PATH chunk. The loader makes the slots first, then reads each
 * record into a new path and hands that path over only when its record is whole. The first damaged
 * record ends the load with false; paths already handed over are not taken back here.
 */
#include "runner/load/path_chunk_loader.h"

#include <memory>
#include <string>
#include <vector>

#include "draw/path_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/record_words.h"

namespace {

constexpr size_t kPointBytes = 12;

// Reads one record into the path; null when it is whole, else what is wrong.
const char* ReadRecord(const ByteSpan& data, size_t offset, CMotionPath& path, std::string& name)
{
    WordReader words{data, offset};
    const uint32_t nameOffset = words.Next();
    const int32_t kind = words.NextInt();
    const bool closed = words.NextFlag() != 0;
    const int32_t precision = words.NextInt();
    const uint32_t count = words.Next();
    if (!words.ok)
        return "a path record lies outside the game data";
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. The
    // header is 5 words: a record at 1000 with 4 points has them from 1020 up to 1068.
    if (!data.Contains(words.offset, size_t(count) * kPointBytes))
        return "a path's points lie outside the game data";
    const char* text = data.TextAt(nameOffset);
    if (!text)
        return "a path's name lies outside the game data";
    name = text;
    std::vector<PathPoint> points(count);
    for (PathPoint& point : points) {
        point.x = words.NextFloat();
        point.y = words.NextFloat();
        point.speed = words.NextFloat();
    }
    path.Load(kind, closed, precision, std::move(points));
    return nullptr;
}

}  // namespace

void Path_ConnectChunkLoader() { Runner_SetChunkLoader("PATH", Path_LoadChunk); }

bool Path_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ContainerList list;
    if (!Chunk_PayloadList(data, payloadOffset, payloadSize, list)) {
        Chunk_ReportDamage("PATH", "a list is longer than its chunk");
        return false;
    }
    // One slot per list entry, empty ones included, keeps a path's index equal to its list
    // position: offsets 64, 0, 128 fill slots 0 and 2.
    Path_MakeSlots(int32_t(list.count));
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t offset = ContainerList_Entry(data, list, i);
        if (offset == 0)
            continue;
        auto path = std::make_unique<CMotionPath>();
        std::string name;
        if (const char* damage = ReadRecord(data, offset, *path, name)) {
            Chunk_ReportDamage("PATH", damage);
            return false;
        }
        Path_Fill(int32_t(i), std::move(path), name);
    }
    return true;
}
