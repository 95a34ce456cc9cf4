/*
 * Serves the audio system from memory, so a test decides which files, buffers and event maps
 * exist. File lookups search maps the test fills, except FindGameFile, which looks on disk.
 * Buffers and event maps are appended to vectors and known by their index, and nothing here
 * removes one, so an index stays good.
 */
#include "audio/audio_fakes.h"

#include <filesystem>

namespace audio_test {

bool FakeAudioFiles::ReadGameFile(const char* name, std::vector<uint8_t>& out)
{
    const auto found = gameFiles.find(name);
    if (found == gameFiles.end()) return false;
    out = found->second;
    return true;
}

bool FakeAudioFiles::FindFile(const char* name, std::string& path)
{
    const auto found = paths.find(name);
    if (found == paths.end()) return false;
    path = found->second;
    return true;
}

bool FakeAudioFiles::FindGameFile(const char* name, std::string& path)
{
    path = gameFolder + name;
    return std::filesystem::is_regular_file(path);
}

int32_t FakeAudioAsync::CreateMap()
{
    maps.emplace_back();
    return int32_t(maps.size() - 1);
}

void FakeAudioAsync::PostMapEvent(int32_t map, int32_t eventNumber, int32_t buffer)
{
    // The event takes a copy of the map, so values added to it later do not show in the event.
    events.push_back({eventNumber, buffer, maps.at(size_t(map))});
}

bool FakeAudioBuffers::Bytes(int32_t buffer, const uint8_t*& data, int32_t& usedSize)
{
    if (buffer < 0 || size_t(buffer) >= buffers.size()) return false;
    data = buffers[size_t(buffer)].bytes.data();
    usedSize = buffers[size_t(buffer)].usedSize;
    return true;
}

int32_t FakeAudioBuffers::CreateFilled(const uint8_t* bytes, int32_t size)
{
    return Add(std::vector<uint8_t>(bytes, bytes + size));
}

int32_t FakeAudioBuffers::Add(std::vector<uint8_t> bytes)
{
    FakeBuffer buffer;
    // The size is read before the move on the next line empties the vector.
    buffer.usedSize = int32_t(bytes.size());
    buffer.bytes = std::move(bytes);
    buffers.push_back(std::move(buffer));
    return int32_t(buffers.size() - 1);
}

}  // namespace audio_test
