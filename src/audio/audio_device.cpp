#include "audio/audio_device.h"

#include "audio/null/null_audio_device.h"

namespace {
NullAudioDevice g_nullDevice;
AudioDevice* g_device = &g_nullDevice;
}  // namespace

AudioDevice& Audio_Device() { return *g_device; }

void Audio_SetDevice(AudioDevice* device) { g_device = device ? device : &g_nullDevice; }

bool Audio_DeviceInstalled() { return g_device != &g_nullDevice; }
