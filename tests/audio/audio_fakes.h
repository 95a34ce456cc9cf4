#pragma once
// Stand-ins for the layers above the audio system: game files kept in memory, data buffers, and
// data-structure maps with the asynchronous events posted with them. Installed while they live.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_files.h"

namespace audio_test {

class FakeAudioFiles final : public AudioFileService {
public:
    FakeAudioFiles() { AudioFiles.Install(this); }
    ~FakeAudioFiles() override { AudioFiles.Install(nullptr); }
    bool ReadGameFile(const char* name, std::vector<uint8_t>& out) override;
    bool FindFile(const char* name, std::string& path) override;
    bool FindGameFile(const char* name, std::string& path) override;

    std::map<std::string, std::vector<uint8_t>> gameFiles;
    // Names found by FindFile, and the path each leads to.
    std::map<std::string, std::string> paths;
    // FindGameFile's folder: a name is looked for on disk behind it ("" takes names as paths).
    std::string gameFolder;
};

struct FakeMap {
    std::map<std::string, double> reals;
    std::map<std::string, std::string> texts;
};

struct PostedEvent {
    int32_t eventNumber = 0;
    int32_t buffer = -1;
    FakeMap map;
};

class FakeAudioAsync final : public AudioAsyncService {
public:
    FakeAudioAsync() { AudioAsync.Install(this); }
    ~FakeAudioAsync() override { AudioAsync.Install(nullptr); }
    int32_t CreateMap() override;
    void AddReal(int32_t map, const char* key, double value) override { maps.at(size_t(map)).reals[key] = value; }
    void AddText(int32_t map, const char* key, const char* value) override { maps.at(size_t(map)).texts[key] = value; }
    void PostMapEvent(int32_t map, int32_t eventNumber, int32_t buffer) override;

    std::vector<FakeMap> maps;
    std::vector<PostedEvent> events;
};

struct FakeBuffer {
    std::vector<uint8_t> bytes;
    int32_t usedSize = 0;
    int32_t uses = 0;
};

class FakeAudioBuffers final : public AudioBufferService {
public:
    FakeAudioBuffers() { AudioBuffers.Install(this); }
    ~FakeAudioBuffers() override { AudioBuffers.Install(nullptr); }
    bool Bytes(int32_t buffer, const uint8_t*& data, int32_t& usedSize) override;
    void AddUse(int32_t buffer) override { ++buffers.at(size_t(buffer)).uses; }
    void ReleaseUse(int32_t buffer) override { --buffers.at(size_t(buffer)).uses; }
    int32_t CreateFilled(const uint8_t* bytes, int32_t size) override;

    // A buffer holding the bytes, used to their end; its index.
    int32_t Add(std::vector<uint8_t> bytes);
    std::vector<FakeBuffer> buffers;
};

}  // namespace audio_test
