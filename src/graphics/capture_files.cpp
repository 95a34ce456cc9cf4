#include "graphics/capture_files.h"
#include "platform/service_slot.h"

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
constinit ServiceSlot<CaptureFileService> g_service{"CaptureFiles", g_none};
const ServiceListing g_serviceListed{g_service};

}  // namespace

CaptureFileService& CaptureFiles() { return g_service.Get(); }

void CaptureFiles_Install(CaptureFileService* service) { g_service.Install(service); }

bool Png_WriteFile(const char* name, const uint8_t* rgba, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    if (!name || !Png_Encode(rgba, width, height, bytes)) return false;
    return CaptureFiles().WriteSaveFile(name, bytes.data(), bytes.size());
}
