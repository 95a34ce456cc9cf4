#include "audio/legacy/music_player.h"

#include "audio/openal/openal_calls.h"

#include <algorithm>

#include "audio/legacy/sound_image.h"

MusicPlayer::~MusicPlayer()
{
    if (m_source) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
    }
    if (m_buffer) alDeleteBuffers(1, &m_buffer);
}

bool MusicPlayer::Open(const uint8_t* bytes, size_t size, const char*& failure)
{
    PcmData pcm;
    if (!SoundImage_Decode(bytes, size, pcm, failure)) return false;
    m_buffer = SoundImage_MakeBuffer(pcm);
    if (!m_buffer) {
        failure = "the sound device refused the sound";
        return false;
    }
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        failure = "the sound device has no free voice";
        return false;
    }
    alSourcei(m_source, AL_BUFFER, ALint(m_buffer));
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    m_rate = pcm.sampleRate;
    m_frames = int64_t(pcm.bytes.size() / size_t(pcm.BytesPerFrame()));
    return true;
}

void MusicPlayer::Play(bool loop)
{
    alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A stopped sound goes on from its position; a finished one starts again.
    if (state != AL_PAUSED) {
        alSourceRewind(m_source);
        if (m_pendingFrame >= 0) alSourcei(m_source, AL_SAMPLE_OFFSET, ALint(m_pendingFrame));
    }
    m_pendingFrame = -1;
    alSourcePlay(m_source);
    m_stopped = false;
}

void MusicPlayer::Pause()
{
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourcePause(m_source);
}

void MusicPlayer::Resume()
{
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PAUSED) return;
    alSourcePlay(m_source);
    m_stopped = false;
}

void MusicPlayer::Stop()
{
    Pause();
    m_stopped = true;
}

void MusicPlayer::Seek(int64_t milliseconds)
{
    const int64_t frame = std::clamp<int64_t>(milliseconds * m_rate / 1000, 0, m_frames > 0 ? m_frames - 1 : 0);
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A source that is not under way takes its position when it next plays.
    if (state == AL_STOPPED || state == AL_INITIAL) m_pendingFrame = frame;
    else alSourcei(m_source, AL_SAMPLE_OFFSET, ALint(frame));
}

void MusicPlayer::SetVolume(int32_t volume)
{
    m_volume = std::clamp(volume, 0, 1000);
    alSourcef(m_source, AL_GAIN, float(m_volume) / 1000.0f);
}

const char* MusicPlayer::Mode() const
{
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return "playing";
    if (state == AL_PAUSED && !m_stopped) return "paused";
    return "stopped";
}

int64_t MusicPlayer::PositionMs() const
{
    if (m_pendingFrame >= 0) return m_rate > 0 ? m_pendingFrame * 1000 / m_rate : 0;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return m_rate > 0 ? int64_t(offset) * 1000 / m_rate : 0;
}

int64_t MusicPlayer::LengthMs() const { return m_rate > 0 ? m_frames * 1000 / m_rate : 0; }
