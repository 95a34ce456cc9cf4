#pragma once
// One music file opened by the command set: decoded whole into one sound buffer and played on a
// source of its own on the current context.
#include <cstddef>
#include <cstdint>

class MusicPlayer {
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Decodes the file image and makes the buffer and the source; false with the reason when the
    // image does not decode or OpenAL refuses it.
    bool Open(const uint8_t* bytes, size_t size, const char*& failure);
    void Play(bool loop);
    void Pause();
    // Goes on from where a pause or a stop left the sound.
    void Resume();
    // Stops at the current position: the mode is then "stopped" until the next play.
    void Stop();
    // Moves to a position in milliseconds (cut to the length); a playing sound goes on from there.
    void Seek(int64_t milliseconds);
    // 0 silent ... 1000 full; cut to that range.
    void SetVolume(int32_t volume);
    int32_t Volume() const { return m_volume; }

    // "playing", "paused" or "stopped" (also when it finished by itself).
    const char* Mode() const;
    int64_t PositionMs() const;
    int64_t LengthMs() const;

private:
    uint32_t m_buffer = 0;
    uint32_t m_source = 0;
    int32_t m_rate = 0;
    int64_t m_frames = 0;
    int64_t m_pendingFrame = -1;   // a position sought while the sound was not under way
    int32_t m_volume = 1000;
    bool m_stopped = false;
};
