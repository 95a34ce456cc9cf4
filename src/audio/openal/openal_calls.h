/*
 * Rewrites each listed function name into a member of the table that OpenAl() returns, so code
 * written with OpenAL's usual names needs no link to the libraries. The table's header comes
 * before the macros, because they would otherwise rewrite the members it declares under the same
 * names. AL headers included after this one would be garbled likewise.
 */
#pragma once
// The OpenAL, its extensions' and freealut's functions the audio code calls, by their own names,
// each through the table of the libraries opened at run time (openal_library.h). Include this
// instead of the AL headers.
#include "audio/openal/openal_library.h"

// The preprocessor does not expand a name again inside its own replacement, so the member keeps
// its plain name. A function not listed here needs a line of its own and a member in the table.
#define alBufferData OpenAl().alBufferData
#define alDeleteBuffers OpenAl().alDeleteBuffers
#define alDeleteSources OpenAl().alDeleteSources
#define alDistanceModel OpenAl().alDistanceModel
#define alGenBuffers OpenAl().alGenBuffers
#define alGenSources OpenAl().alGenSources
#define alGetBufferi OpenAl().alGetBufferi
#define alGetError OpenAl().alGetError
#define alGetSourcef OpenAl().alGetSourcef
#define alGetSourcei OpenAl().alGetSourcei
#define alIsBuffer OpenAl().alIsBuffer
#define alListener3f OpenAl().alListener3f
#define alListenerf OpenAl().alListenerf
#define alListenerfv OpenAl().alListenerfv
#define alSource3f OpenAl().alSource3f
#define alSourcePause OpenAl().alSourcePause
#define alSourcePlay OpenAl().alSourcePlay
#define alSourceQueueBuffers OpenAl().alSourceQueueBuffers
#define alSourceRewind OpenAl().alSourceRewind
#define alSourceStop OpenAl().alSourceStop
#define alSourceStopv OpenAl().alSourceStopv
#define alSourceUnqueueBuffers OpenAl().alSourceUnqueueBuffers
#define alSourcef OpenAl().alSourcef
#define alSourcei OpenAl().alSourcei
#define alcCaptureCloseDevice OpenAl().alcCaptureCloseDevice
#define alcCaptureOpenDevice OpenAl().alcCaptureOpenDevice
#define alcCaptureSamples OpenAl().alcCaptureSamples
#define alcCaptureStart OpenAl().alcCaptureStart
#define alcCaptureStop OpenAl().alcCaptureStop
#define alcCloseDevice OpenAl().alcCloseDevice
#define alcCreateContext OpenAl().alcCreateContext
#define alcDestroyContext OpenAl().alcDestroyContext
#define alcGetIntegerv OpenAl().alcGetIntegerv
#define alcGetString OpenAl().alcGetString
#define alcIsExtensionPresent OpenAl().alcIsExtensionPresent
// Part of the ALC_SOFT_loopback extension, like alcRenderSamplesSOFT.
#define alcLoopbackOpenDeviceSOFT OpenAl().alcLoopbackOpenDeviceSOFT
#define alcMakeContextCurrent OpenAl().alcMakeContextCurrent
#define alcRenderSamplesSOFT OpenAl().alcRenderSamplesSOFT
#define alutExit OpenAl().alutExit
#define alutGetError OpenAl().alutGetError
// Only turns a code into text, whereas alutGetError fetches and resets the code; a code kept from
// the opening can therefore be printed later.
#define alutGetErrorString OpenAl().alutGetErrorString
#define alutInit OpenAl().alutInit
