#pragma once
// The audio system's state: the source pool, the sound assets, the voices, the emitters, the
// listener and the audio groups, alive for the whole run.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_emitter.h"
#include "audio/audio_sound.h"
#include "audio/audio_thread_log.h"
#include "audio/audio_voice.h"
#include "audio/sync_group.h"
#include "core/pass_slot.h"
#include "platform/threads.h"

// The thread that makes the sounds of a loading group ready while the game runs on.
struct AudioGroupLoader {
    PlatformThreadHandle thread;
    std::vector<AudioSound*> sounds;   // its own copy of the group's list
    std::atomic<bool> finished{false};
    std::mutex lock;                   // guards the prepared count and the progress
    int32_t prepared = 0;
    int32_t progress = 0;              // percent
    AudioThreadLog log;

    AudioGroupLoader() = default;
    AudioGroupLoader(const AudioGroupLoader&) = delete;
    AudioGroupLoader& operator=(const AudioGroupLoader&) = delete;
    // Waits for the thread when it still runs.
    ~AudioGroupLoader();
};

struct AudioGroupRecord {
    enum State : int32_t { Unloaded = 0, Loading = 1, Loaded = 2, Unloading = 3 };
    std::string name;
    int32_t state = Unloaded;
    int32_t id = 0;
    int32_t soundCount = 0;
    std::vector<AudioSound*> sounds;   // the group's sounds in asset order
    std::vector<uint8_t> image;        // the group file, while the group is loaded
    std::unique_ptr<AudioGroupLoader> loader;
};

struct AudioState {
    // A sound context is current and the sources exist (Audio_Init ran); without it the operations
    // that make something (voices, emitters, groups' plays, gains) answer their empty result, and
    // those that only look for voices find none, since voices are made only on the sources.
    bool contextLive = false;
    // The game uses this audio system (its options say so) rather than the legacy sounds.
    bool systemOn = false;
    int32_t sourceCount = 128;
    int32_t voiceLimit = 127;
    std::vector<uint32_t> sources;
    std::unique_ptr<AudioListener> listener;
    // Voice i always plays on source i.
    std::vector<std::unique_ptr<AudioVoice>> voices;
    std::vector<std::unique_ptr<AudioSound>> assets;
    std::vector<std::string> assetNames;
    std::vector<std::unique_ptr<AudioEmitter>> emitters;
    std::vector<AudioGroupRecord> groups;
    // Sounds made at run time, by slot (empty slots are null): ids 100000, 200000, 300000 + slot.
    std::vector<std::unique_ptr<AudioSound>> bufferSounds;
    std::vector<std::unique_ptr<AudioSound>> playQueues;
    std::vector<std::unique_ptr<AudioSound>> streams;
    // Sync groups by index; empty slots are reused.
    std::vector<std::unique_ptr<SyncGroup>> syncGroups;
    // The group the sync-group overlay shows; -1 none.
    int32_t debugSyncGroup = -1;
    int32_t nextVoiceId = kFirstVoiceId;
    int32_t defaultListenerMask = 1;
};

extern constinit PassSlot<AudioState> AudioSystemPass;
inline AudioState& AudioState_Get() { return AudioSystemPass.Get(); }

// Whether operations that make something act: a live context and the audio system in use. The
// ones that only stop, pause, resume or ask about voices need no guard: without the system there
// are no voices, and without a device the silent back end answers.
inline bool Audio_Active()
{
    const AudioState& state = AudioState_Get();
    return state.contextLive && state.systemOn;
}
