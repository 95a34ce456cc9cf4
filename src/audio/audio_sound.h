#pragma once
// One sound a script names by id: a sound asset from the SOND chunk, with its encoded bytes in an
// AUDO entry of the container or of an audio group file.
#include <cstdint>
#include <string>

struct AudioVoice;

// A sound buffer name that names no buffer yet.
constexpr uint32_t kNoAlBuffer = 0xFFFFFFFFu;

struct AudioSound {
    std::string fileName;
    // Its id among the sound assets; -1 for a sound the game makes while it runs.
    int32_t id = -1;
    float gain = 1.0f;
    float pitch = 1.0f;
    // The encoded sound file (the bytes after its AUDO entry's length word); not owned, set when the
    // AUDO list holding it is read.
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    int32_t audoIndex = -1;
    // The buffer of wave and decode-on-load sounds: kNoAlBuffer when made, 0 after the SOND read
    // (no buffer), else a sound buffer the sound owns.
    uint32_t alBuffer = kNoAlBuffer;
    // A wave sound's buffer is named but holds no samples yet: they are handed over as it first plays.
    bool samplesPending = false;
    float gainStep = 0.0f;
    int32_t fadeSteps = 0;
    bool streamed = false;       // read from its own Ogg file beside the game
    bool compressed = false;     // Ogg data decoded while it plays
    bool decodeOnLoad = false;   // Ogg data decoded once into the buffer
    bool deleted = false;
    std::string streamPath;      // the streamed file's full path, found on first use
    float length = 0.0f;         // seconds; below 0 while not yet known
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float startTrackPosition = 0.0f;
    int32_t group = 0;
    // A buffer sound's data buffer (its use count is raised while the sound exists).
    int32_t bufferIndex = -1;
    // Play queues: the format and channels (0 mono, 1 stereo, 2 three-dimensional) of queued data,
    // and the voice that plays them (none until the first buffer is queued).
    bool isPlayQueue = false;
    int32_t queueFormat = 0;
    int32_t queueChannels = 0;
    AudioVoice* queueVoice = nullptr;

    // The flags of a SOND kind: below 100 older data (0 a wave, above 0 streamed); 100 streamed Ogg;
    // 101 wave; 102 compressed Ogg; 103 Ogg decoded on load; above 103 a wave.
    void SetKind(int32_t kind);
    bool DecodedByStream() const { return streamed || compressed; }
    // Frees the texts and the sound buffer (which then names none) and forgets the queue voice.
    void Release();
    // Deletes the sound buffer only: the sound has none until it is made ready again.
    void ReleaseBuffer();
    // How messages name the sound: the streamed file's path, else its file name, else (data that
    // names no file) its id.
    std::string Label() const;
};
