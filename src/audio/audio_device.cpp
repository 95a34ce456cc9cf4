#include "audio/audio_device.h"
#include "platform/service_slot.h"

#include "audio/null/null_audio_device.h"

namespace {
NullAudioDevice g_nullDevice;

}  // namespace

constinit ServiceSlot<AudioDevice> Audio_Device{"AudioDevice", g_nullDevice};
const ServiceListing g_deviceListed{Audio_Device};
