#include "audio/audio_device.h"
#include "platform/service_slot.h"

#include "audio/null/null_audio_device.h"

namespace {
NullAudioDevice g_nullDevice;
constinit ServiceSlot<AudioDevice> g_device{"AudioDevice", g_nullDevice};
const ServiceListing g_deviceListed{g_device};
}  // namespace

AudioDevice& Audio_Device() { return g_device.Get(); }

void Audio_SetDevice(AudioDevice* device) { g_device.Install(device); }

bool Audio_DeviceInstalled() { return g_device.Installed(); }
