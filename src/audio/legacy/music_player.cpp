/*
 * Plays one decoded sound on a single OpenAL source and maps the play, pause, stop and seek
 * commands onto that source's state. A stop is a pause plus a flag, which keeps the position. A
 * seek on a source that is not under way is held in m_pendingFrame until Play uses it. Open must
 * have succeeded before the playing methods are used.
 */
#include "audio/legacy/music_player.h"

#include "audio/audio_backend.h"

#include <algorithm>

#include "audio/legacy/sound_image.h"

MusicPlayer::~MusicPlayer()
{
    if (m_source) {
        Sound().Stop(m_source);
        // OpenAL does not delete a buffer that a source still holds, so the source is stopped,
        // detached and deleted before the buffer goes.
        Sound().SetSourceInt(m_source, snd::kBuffer, 0);
        Sound().DeleteSources(1, &m_source);
    }
    if (m_buffer) Sound().DeleteBuffers(1, &m_buffer);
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
    // Takes any error left by earlier calls, so that the check below speaks for GenSources alone.
    Sound().TakeError();
    Sound().GenSources(1, &m_source);
    if (Sound().TakeError() != snd::kNoError) {
        // Zero tells the destructor that there is no source; it then frees just the buffer.
        m_source = 0;
        failure = "the sound device has no free voice";
        return false;
    }
    Sound().SetSourceInt(m_source, snd::kBuffer, int32_t(m_buffer));
    // Placed relative to the listener, so moving the listener does not change how the music
    // sounds.
    Sound().SetSourceInt(m_source, snd::kSourceRelative, snd::kTrue);
    m_rate = pcm.sampleRate;
    m_frames = int64_t(pcm.bytes.size() / size_t(pcm.BytesPerFrame()));
    return true;
}

void MusicPlayer::Play(bool loop)
{
    Sound().SetSourceInt(m_source, snd::kLooping, loop ? snd::kTrue : snd::kFalse);
    int32_t state = 0;
    Sound().GetSourceInt(m_source, snd::kSourceState, &state);
    // A stopped sound goes on from its position; a finished one starts again.
    if (state != snd::kPaused) {
        Sound().Rewind(m_source);
        // Set after the rewind, which would put the offset back to the start.
        if (m_pendingFrame >= 0) Sound().SetSourceInt(m_source, snd::kSampleOffset, int32_t(m_pendingFrame));
    }
    m_pendingFrame = -1;
    Sound().Play(m_source);
    m_stopped = false;
}

void MusicPlayer::Pause()
{
    int32_t state = 0;
    Sound().GetSourceInt(m_source, snd::kSourceState, &state);
    if (state == snd::kPlaying) Sound().Pause(m_source);
}

void MusicPlayer::Resume()
{
    int32_t state = 0;
    Sound().GetSourceInt(m_source, snd::kSourceState, &state);
    // A stopped sound is also a paused source, so this resumes after Stop as well; a finished or
    // never played one is left alone.
    if (state != snd::kPaused) return;
    Sound().Play(m_source);
    m_stopped = false;
}

void MusicPlayer::Stop()
{
    Pause();
    m_stopped = true;
}

void MusicPlayer::Seek(int64_t milliseconds)
{
    // 1500 ms at 44100 Hz is frame 66150. The highest result is the last frame, since an offset
    // must lie inside the buffer.
    const int64_t frame = std::clamp<int64_t>(milliseconds * m_rate / 1000, 0, m_frames > 0 ? m_frames - 1 : 0);
    int32_t state = 0;
    Sound().GetSourceInt(m_source, snd::kSourceState, &state);
    // A source that is not under way takes its position when it next plays.
    if (state == snd::kStopped || state == snd::kInitial) m_pendingFrame = frame;
    else Sound().SetSourceInt(m_source, snd::kSampleOffset, int32_t(frame));
}

void MusicPlayer::SetVolume(int32_t volume)
{
    m_volume = std::clamp(volume, 0, 1000);
    Sound().SetSourceFloat(m_source, snd::kGain, float(m_volume) / 1000.0f);
}

const char* MusicPlayer::Mode() const
{
    int32_t state = 0;
    Sound().GetSourceInt(m_source, snd::kSourceState, &state);
    if (state == snd::kPlaying) return "playing";
    if (state == snd::kPaused && !m_stopped) return "paused";
    return "stopped";
}

int64_t MusicPlayer::PositionMs() const
{
    // A waiting seek is answered first, because the source does not know of it yet.
    if (m_pendingFrame >= 0) return m_rate > 0 ? m_pendingFrame * 1000 / m_rate : 0;
    int32_t offset = 0;
    Sound().GetSourceInt(m_source, snd::kSampleOffset, &offset);
    return m_rate > 0 ? int64_t(offset) * 1000 / m_rate : 0;
}

int64_t MusicPlayer::LengthMs() const { return m_rate > 0 ? m_frames * 1000 / m_rate : 0; }
