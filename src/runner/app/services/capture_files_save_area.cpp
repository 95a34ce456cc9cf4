/*
 * Passes captured images on to the save area's writer and hands its result back, so the capture
 * code depends only on CaptureFileService.
 */
#include "runner/app/services/capture_files_save_area.h"

#include "graphics/capture_files.h"
#include "io/save_area.h"

namespace {

class SaveAreaCaptureFiles final : public CaptureFileService {
public:
    bool WriteSaveFile(const char* name, const void* data, size_t size) override
    {
        return LoadSave_WriteSaveFile(name, data, size);
    }
};

SaveAreaCaptureFiles g_files;

}  // namespace

CaptureFileService& CaptureFiles_SaveArea() { return g_files; }
