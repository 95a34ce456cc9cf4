/*
 * Encodes a picture as a PNG in memory and hands the bytes to the installed save-area service, or
 * to a null service that reports the missing wiring and returns false.
 */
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

}  // namespace

constinit ServiceSlot<CaptureFileService> CaptureFiles{"CaptureFiles", g_none};
const ServiceListing g_serviceListed{CaptureFiles};

bool Png_WriteFile(const char* name, const uint8_t* rgba, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    // The service is called only once the whole picture is encoded, so a failed encoding writes
    // nothing.
    if (!name || !Png_Encode(rgba, width, height, bytes)) return false;
    return CaptureFiles().WriteSaveFile(name, bytes.data(), bytes.size());
}
