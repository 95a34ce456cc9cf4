#pragma once
// One playing instance of a sound on the sound source of the same index.
#include <cstdint>

struct AudioEmitter;

constexpr int32_t kFirstVoiceId = 400001;
constexpr int32_t kVoiceIdBase = 400000;
constexpr float kSoftStoppedPriority = -1000000000.0f;

struct AudioVoice {
    bool loop = false;
    bool active = false;          // started and not yet finished
    int32_t stopCounter = 0;      // 1 after a soft stop: the tick stops the voice one frame later
    bool decodedByStream = false;
    bool stopped = false;         // stopped at once; cleared by the next start
    int32_t sourceIndex = -1;     // its place in the voice list, and its source
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float gainStep = 0.0f;
    int32_t fadeSteps = 0;
    int32_t listenerMask = 1;
    AudioEmitter* emitter = nullptr;
    float sourceGain = 1.0f;   // the gain last sent to its source (a new source's gain is 1)
};
