#pragma once
// What the audio area keeps for the whole process, across the passes of the restart loop: the back
// end sound calls go to and its silent stand-in, the null device, and the OpenAL device and Ogg
// decoders the runner installs. The device is opened once per process; what one game pass plays is
// in the audio pass (audio_pass.h). The sound libraries' table stays inside the OpenAL back end
// (openal_library.cpp), the one part that names OpenAL's types.
#include <atomic>

#include "audio/null/null_audio_backend.h"
#include "audio/null/null_audio_device.h"
#include "platform/process_owned.h"

class OggStreams;
class OpenAlAudioDevice;

struct AudioProcess {
    NullAudioBackend silent;                      // what sound calls reach with no device open
    std::atomic<AudioBackend*> current{&silent};  // set from any thread as devices open
    NullAudioDevice nullDevice;                   // the device slot's fallback
    ProcessOwned<OggStreams> streams;             // decode threads, joined at exit
    ProcessOwned<OpenAlAudioDevice> device;       // opened once per process, closed at exit
};

// A namespace-scope object (the device slot's fallback is its member, so its address is constant).
extern AudioProcess g_AudioProcess;
inline AudioProcess& AudioProcess_Get() { return g_AudioProcess; }
