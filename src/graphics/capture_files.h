#pragma once
// Where the files that capture writes go: the file layer's save area, reached through this service.
// The runner's wiring installs the file layer; the null one writes nothing and fails loudly in test
// builds, since a program without it is wired wrongly.
#include <cstddef>
#include <cstdint>

#include "platform/service_slot.h"

class CaptureFileService {
public:
    virtual ~CaptureFileService() = default;
    // Writes the whole file of that script name in the save area; false when refused or not written.
    virtual bool WriteSaveFile(const char* name, const void* data, size_t size) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<CaptureFileService> CaptureFiles;

// A PNG of width x height pixels given as bytes red, green, blue, alpha (rows top-down) written to
// the save-area file of that name; false when it cannot be made or written.
bool Png_WriteFile(const char* name, const uint8_t* rgba, int32_t width, int32_t height);
