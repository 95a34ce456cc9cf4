/*
 * Draws two diagnostic overlays as text and filled boxes, reading the sound sources afresh on each
 * call. The script switches write the shared flags word and the chosen group;
 * Audio_DrawDebugOverlays reads the word and calls the matching overlay. Each switch replaces the
 * whole word, so turning one overlay on turns the other off. Both overlays query the back end
 * through small helpers that give 0 when there is nothing to read, and both hand a play position
 * to the same box drawing.
 */
#include "audio/audio_debug_overlay.h"

#include "audio/audio_backend.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "audio/audio_overlay_canvas.h"
#include "audio/audio_sound.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/sync_group.h"
#include "audio/sync_groups.h"
#include "core/runner_options.h"

namespace {

constexpr float kTop = 100.0f;
constexpr float kLeft = 10.0f;
// The markers below are worked out as a percentage and used directly as pixels, which fits only
// while a box is 100 wide; a new width needs the factor 100 in both marker sums changed too. The
// step of 105 leaves a gap of 5.
constexpr float kBoxWidth = 100.0f;
constexpr float kBoxStep = 105.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kSourceOutline = 0x0FF00000u;

// Prints at (x, y) and answers the text's width.
float Print(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
float Print(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters and a terminator, and a formatting failure gives an
    // empty string, so the drawing and the width below work on the same ended text.
    if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
    va_end(args);
    AudioOverlay().PrintOutlined(x, y, outline, colour, text);
    return AudioOverlay().TextWidth(text);
}

int32_t SourceInt(uint32_t source, int32_t what)
{
    // Starting at 0 gives a defined answer when the query writes nothing.
    int32_t value = 0;
    Sound().GetSourceInt(source, what, &value);
    return value;
}

int32_t BufferInt(int32_t buffer, int32_t what)
{
    int32_t value = 0;
    // Buffer 0 means none is attached, so the back end is not asked; the size then reads 0, which
    // keeps AudioDebug_Draw from dividing by it.
    if (buffer != 0) Sound().GetBufferInt(uint32_t(buffer), what, &value);
    return value;
}

// A box per queued buffer, the first with a 1-pixel mark at `marker` pixels into it; the text
// `label` (when given) numbers each box.
void QueuedBoxes(float x, float y, int32_t queued, float marker, bool label)
{
    AudioOverlayCanvas& canvas = AudioOverlay();
    const float line = canvas.LineHeight();
    for (int32_t j = 0; j < queued; ++j, x += kBoxStep) {
        canvas.FillRect(x, y, kBoxWidth, line, kWhite);
        if (label) Print(x + 40.0f, y, kBlack, kRed, "%d", int(j));
        if (j == 0) canvas.FillRect(x + marker, y, 1.0f, line, kRed);
    }
}

}  // namespace

void Audio_SetDebug(bool on) { g_RunnerOptions.debugOverlayFlags = on ? kAudioDebugOverlayBit : 0; }

void Audio_SetSyncGroupDebug(int32_t group)
{
    g_RunnerOptions.debugOverlayFlags = group == -1 ? 0 : kSyncGroupDebugOverlayBit;
    // The group is stored even when it is -1, and Audio_DrawSyncDebug tests for that value and
    // draws nothing.
    AudioState_Get().debugSyncGroup = group;
}

void Audio_DrawDebugOverlays()
{
    if (!Audio_Active()) return;
    if (g_RunnerOptions.debugOverlayFlags & kAudioDebugOverlayBit) AudioDebug_Draw();
    if (g_RunnerOptions.debugOverlayFlags & kSyncGroupDebugOverlayBit) Audio_DrawSyncDebug();
}

void AudioDebug_Draw()
{
    AudioOverlayCanvas& canvas = AudioOverlay();
    const float narrow = canvas.TextWidth("MMM");
    const float middle = canvas.TextWidth("MMMMM");
    const float wide = canvas.TextWidth("MMMMMMMM");
    float y = kTop;
    for (const uint32_t source : AudioState_Get().sources) {
        // Sources in another state take no line, so the table closes up and a source's row can
        // move between frames.
        if (SourceInt(source, snd::kSourceState) != snd::kPlaying) continue;
        const int32_t buffer = SourceInt(source, snd::kBuffer);
        const int32_t queued = SourceInt(source, snd::kBuffersQueued);
        const int32_t offset = SourceInt(source, snd::kSampleOffset);
        float gain = 0.0f;
        Sound().GetSourceFloat(source, snd::kGain, &gain);
        float x = kLeft;
        Print(x, y, kSourceOutline, kWhite, "%d", int(source));
        x += wide + 10.0f;
        Print(x, y, kSourceOutline, kWhite, "%d", int(buffer));
        x += wide;
        Print(x, y, kSourceOutline, kWhite, "%d", int(SourceInt(source, snd::kBuffersProcessed)));
        x += narrow;
        Print(x, y, kSourceOutline, kWhite, "%d", int(queued));
        x += narrow;
        // Shown as a whole number with 65536 for full gain, so 0.5 prints as 32768.
        Print(x, y, kSourceOutline, kWhite, "%d", int(gain * 65536.0f));
        x += middle;
        Print(x, y, kSourceOutline, kWhite, "%08x", unsigned(offset));
        x += wide;
        const int32_t size = BufferInt(buffer, snd::kSize);
        // Turns the sample offset into bytes and then into a percentage of the buffer: offset
        // 11025 in a 16-bit mono buffer of 44100 bytes gives 11025 * 100 * 2 / 44100 = 50, the
        // middle of the box. The 64-bit product matters because offset * 100 alone passes the
        // int32 range above 21474836 samples.
        const float marker = size > 0 ? float(int64_t(offset) * 100 * (BufferInt(buffer, snd::kBits) / 8) *
                                              BufferInt(buffer, snd::kChannels) / size)
                                      : 0.0f;
        QueuedBoxes(x, y, queued, marker, true);
        y += canvas.LineHeight();
    }
}

void Audio_DrawSyncDebug()
{
    AudioOverlayCanvas& canvas = AudioOverlay();
    const int32_t index = AudioState_Get().debugSyncGroup;
    if (index == -1) return;
    const float line = canvas.LineHeight();
    SyncGroup* group = Audio_GetSyncGroup(index);
    // A number that names no group still shows how many groups there are.
    if (!group) {
        Print(kLeft, kTop, kBlack, kWhite, "Audio Sync Count %d", int(Audio_SyncGroupCount()));
        return;
    }
    const int32_t sounds = group->SoundsAdded();
    Print(kLeft, kTop, kBlack, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails",
          int(Audio_SyncGroupCount()), int(index), int(sounds), int(group->Underruns()));
    float y = kTop + 2.0f * line;
    const uint32_t source = group->Source();
    const int32_t queued = SourceInt(source, snd::kBuffersQueued);
    const SyncGroup::SlotView first = group->Slot(0);
    const int32_t channels = first.sound ? first.sound->channels : 1;
    // The first slot's channel count stands for the whole group, with 2 bytes to a sample. In
    // stereo, an offset of kBlockBytes / 8 samples gives 50.
    const float marker = float(int64_t(SourceInt(source, snd::kSampleOffset)) * 100 * 2 * channels /
                               int64_t(SyncGroup::kBlockBytes));
    QueuedBoxes(kLeft, y, queued, marker, false);
    Print(kLeft, y, kBlack, kWhite, "%d buffers queued", int(queued));
    y += 2.0f * line;

    const int32_t state = SourceInt(source, snd::kSourceState);
    const int64_t position = group->GroupPosition();
    // The limit keeps Slot from being asked past its capacity, while the heading still prints the
    // full count.
    for (int32_t k = 0; k < std::min(sounds, SyncGroup::kCapacity); ++k) {
        const SyncGroup::SlotView slot = group->Slot(k);
        AudioSound* sound = slot.sound;
        int32_t rate = 44100;
        if (sound) {
            // A rate of 0 is taken as not yet known, so the sound's information is fetched before
            // the rate is read.
            if (sound->sampleRate == 0) Audio_GetSoundInfo(*sound);
            rate = sound->sampleRate;
        }
        uint32_t colour = sound && slot.gain > 0.01f ? kGreen : kRed;
        // The source's state overrides the colour chosen by gain, so green and red remain only
        // when it is none of these three. The state belongs to the group's one source, so all
        // lines change together.
        if (state == snd::kInitial) colour = 0xFF00FFFFu;
        else if (state == snd::kPaused) colour = 0xFFFF0000u;
        else if (state == snd::kStopped) colour = 0xFFFF00FFu;
        // The group's position runs on past a sound's end, so the remainder gives the place within
        // the sound: position 100000 with length 44100 gives 11800. A length of 0 is kept out of
        // the division.
        const long long inSound = slot.lengthSamples > 0 ? position % slot.lengthSamples : 0;
        Print(kLeft, y, kBlack, colour, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", int(k),
              sound ? sound->fileName.c_str() : "NULL", (long long)slot.decoderSamples, sound ? int(sound->channels) : 1,
              int(rate), (long long)slot.lengthSamples, inSound);
        y += line;
    }
}
