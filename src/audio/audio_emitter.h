#pragma once
// Positional sound: emitters that voices play on, and the one listener.
#include <cstdint>
#include <vector>

struct AudioVoice;

struct AudioEmitter {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    bool active = false;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    int32_t listenerMask = 1;
    // Voices playing on the emitter, not owned; empty slots (null) are reused.
    std::vector<AudioVoice*> voices;

    // Back to the defaults with an empty voice list.
    void Reset(int32_t defaultMask);
    // Links the voice here and gives it the emitter's listener mask; it takes the first slot that is
    // empty or holds an inactive voice.
    void AddVoice(AudioVoice* voice);
    void RemoveVoice(AudioVoice* voice);
};

struct AudioListener {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float atX = 0.0f, atY = 0.0f, atZ = -1.0f;
    float upX = 0.0f, upY = 0.0f, upZ = 1.0f;
    float gain = 1.0f;
};
