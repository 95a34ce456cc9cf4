#pragma once
// The files the audio system reads: audio group files and the files of streamed sounds among the
// game's own files, and the Ogg files of streams made at run time. The file layer installs the real
// ones; without it no file is found.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/service_slot.h"

class AudioFileService {
public:
    virtual ~AudioFileService() = default;
    // The whole file of that name among the game's own files; false when it is missing.
    virtual bool ReadGameFile(const char* name, std::vector<uint8_t>& out) = 0;
    // The path of the file of that name: the save area's file when it exists, else the game's
    // own; false when it is in neither.
    virtual bool FindFile(const char* name, std::string& path) = 0;
    // The path the name takes among the game's own files, given whether or not the file is there
    // ("" for a name refused); true when it is there. A save-area file of that name is not looked at.
    virtual bool FindGameFile(const char* name, std::string& path) = 0;
};

// Installing null puts back the unwired one (no file found, and a loud failure in test builds).
extern constinit ServiceSlot<AudioFileService> AudioFiles;
