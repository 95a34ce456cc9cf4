#include "graphics/capture_files.h"

#include <vector>

#include "graphics/images/png_writer.h"
#include "platform/gs_assert.h"

namespace {

class NoCaptureFiles final : public CaptureFileService {
public:
    bool WriteSaveFile(const char*, const void*, size_t) override
    {
        GS_UNWIRED("CaptureFiles::WriteSaveFile");
        return false;
    }
};

NoCaptureFiles g_none;
CaptureFileService* g_service = &g_none;

}  // namespace

CaptureFileService& CaptureFiles() { return *g_service; }

void CaptureFiles_Install(CaptureFileService* service) { g_service = service ? service : &g_none; }

bool Png_WriteFile(const char* name, const uint8_t* rgba, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    if (!name || !Png_Encode(rgba, width, height, bytes)) return false;
    return CaptureFiles().WriteSaveFile(name, bytes.data(), bytes.size());
}
