#pragma once
// OpenAL Soft and freealut are opened by their run-time names when sound first needs them (on the
// thread that opens the sound device ahead of the game's sounds) instead of being linked: with what
// they bring (sndio, ALSA, libbsd) they cost every process start several milliseconds of loading.
// Only the types and constants come from their headers; the functions are found once into the table
// below. The audio code does not use the table directly: it includes audio/openal/openal_calls.h
// and calls the functions by their own names.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>

#include <string>

#define GS_OPENAL_FUNCTIONS(X) \
    X(alBufferData) \
    X(alDeleteBuffers) \
    X(alDeleteSources) \
    X(alDistanceModel) \
    X(alGenBuffers) \
    X(alGenSources) \
    X(alGetBufferi) \
    X(alGetError) \
    X(alGetSourcef) \
    X(alGetSourcei) \
    X(alIsBuffer) \
    X(alListener3f) \
    X(alListenerf) \
    X(alListenerfv) \
    X(alSource3f) \
    X(alSourcePause) \
    X(alSourcePlay) \
    X(alSourceQueueBuffers) \
    X(alSourceRewind) \
    X(alSourceStop) \
    X(alSourceStopv) \
    X(alSourceUnqueueBuffers) \
    X(alSourcef) \
    X(alSourcei) \
    X(alcCaptureCloseDevice) \
    X(alcCaptureOpenDevice) \
    X(alcCaptureSamples) \
    X(alcCaptureStart) \
    X(alcCaptureStop) \
    X(alcCloseDevice) \
    X(alcCreateContext) \
    X(alcDestroyContext) \
    X(alcGetIntegerv) \
    X(alcGetString) \
    X(alcIsExtensionPresent) \
    X(alcLoopbackOpenDeviceSOFT) \
    X(alcMakeContextCurrent) \
    X(alcRenderSamplesSOFT)

#define GS_ALUT_FUNCTIONS(X) \
    X(alutExit) \
    X(alutGetError) \
    X(alutGetErrorString) \
    X(alutInit)

struct OpenAlLibrary {
#define GS_OPENAL_SLOT(name) decltype(&::name) name = nullptr;
    GS_OPENAL_FUNCTIONS(GS_OPENAL_SLOT)
    GS_ALUT_FUNCTIONS(GS_OPENAL_SLOT)
#undef GS_OPENAL_SLOT
};

// Opens the two libraries by these run-time names and finds every function of the table; false,
// with the loader's reason or the missing function in `error`, when one is missing.
bool OpenAlLibrary_Load(const char* openAlName, const char* alutName, OpenAlLibrary& library, std::string& error);

// The program's table, loaded on the first call from any thread. When the libraries cannot be
// loaded, every entry does nothing and answers zero (no device, no capture device, no error
// code), so the audio code takes its no-device roads; OpenAlLibrary_Error says why.
const OpenAlLibrary& OpenAl();
// Why the libraries could not be loaded; empty when they were. Loads them when not tried yet.
std::string OpenAlLibrary_Error();
