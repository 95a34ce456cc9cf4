/*
 * Defines the slot holding the current audio device, and lists it.
 */
#include "audio/audio_device.h"
#include "platform/service_slot.h"

#include "audio/audio_process.h"

constinit ServiceSlot<AudioDevice> Audio_Device{"AudioDevice", g_AudioProcess.nullDevice};
const ServiceListing g_deviceListed{Audio_Device};
