/*
 * Controls the CD drive by sending MCI command strings and reading numbers or mode words out of
 * the text answers. Positions and lengths depend on the device's current time format, so functions
 * that read or send times set the format first. Those that switch to milliseconds put tmsf (track,
 * minute, second, frame) back before they return.
 */
#include "audio/legacy/cd_audio.h"

#include <cstdint>

#include "audio/legacy/mci.h"

namespace {

// Every CD answer fits 19 characters; a raw command's answer 255.
constexpr size_t kCdAnswerLength = 19;
constexpr size_t kCommandAnswerLength = 255;

std::string Ask(const std::string& command)
{
    std::string answer;
    Mci().Send(command.c_str(), answer);
    if (answer.size() > kCdAnswerLength) answer.resize(kCdAnswerLength);
    return answer;
}

void Tell(const std::string& command) { Ask(command); }

// The decimal integer at the start of the text (an optional sign, then digits); 0 when none.
int32_t Number(const std::string& text, size_t from = 0, size_t length = std::string::npos)
{
    const std::string part = from < text.size() ? text.substr(from, length) : std::string();
    size_t i = 0;
    bool negative = false;
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
    int64_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = value * 10 + (part[i] - '0');
        // Clamped after each digit, so the next multiplication starts from at most INT32_MAX and
        // cannot overflow 64 bits, however long the digits run.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return int32_t(negative ? -value : value);
}

}  // namespace

// The close drops a cdaudio device that is still open, so the open starts afresh.
void CDAudio_Init()
{
    Tell("close cdaudio");
    Tell("open cdaudio");
}

bool CDAudio_IsPresent()
{
    Tell("open cdaudio");
    return Ask("status cdaudio media present") == "true";
}

int32_t CDAudio_TrackCount()
{
    Tell("open cdaudio");
    if (!CDAudio_IsPresent()) return 0;
    return Number(Ask("status cdaudio number of tracks"));
}

bool CDAudio_IsPlaying()
{
    Tell("open cdaudio");
    if (!CDAudio_IsPresent()) return false;
    return Ask("status cdaudio mode") == "playing";
}

// A stopped drive also answers true, since both modes are accepted.
bool CDAudio_IsPaused()
{
    Tell("open cdaudio");
    if (!CDAudio_IsPresent()) return false;
    const std::string mode = Ask("status cdaudio mode");
    return mode == "paused" || mode == "stopped";
}

int32_t CDAudio_CurrentTrack()
{
    Tell("open cdaudio");
    Tell("set cdaudio time format tmsf wait");
    if (!CDAudio_IsPresent()) return 0;
    // In tmsf format the answer begins with the track: "03:02:15:40" gives 3 from its first two
    // characters.
    return Number(Ask("status cdaudio position"), 0, 2);
}

int32_t CDAudio_Length()
{
    Tell("open cdaudio");
    Tell("set cdaudio time format ms wait");
    const int32_t length = CDAudio_IsPresent() ? Number(Ask("status cdaudio length wait")) : 0;
    Tell("set cdaudio time format tmsf wait");
    return length;
}

int32_t CDAudio_TrackLength(int32_t track)
{
    Tell("open cdaudio");
    // The track count is 0 without a disc, so this test also turns every track away then, before
    // the time format is changed.
    if (track <= 0 || track > CDAudio_TrackCount()) return 0;
    Tell("set cdaudio time format milliseconds wait");
    int32_t length = 0;
    if (CDAudio_IsPresent()) length = Number(Ask("status cdaudio length track " + std::to_string(track)));
    Tell("set cdaudio time format tmsf wait");
    return length;
}

int32_t CDAudio_Position()
{
    Tell("open cdaudio");
    Tell("set cdaudio time format milliseconds wait");
    const int32_t position = CDAudio_IsPresent() ? Number(Ask("status cdaudio position")) : 0;
    Tell("set cdaudio time format tmsf wait");
    return position;
}

int32_t CDAudio_TrackPosition()
{
    Tell("open cdaudio");
    Tell("set cdaudio time format tmsf wait");
    if (!CDAudio_IsPresent()) return 0;
    const std::string position = Ask("status cdaudio position");
    // With "03:02:15:40", characters 3 and 4 give 2 minutes and characters 6 and 7 give 15
    // seconds: 2 * 60000 + 15 * 1000 = 135000 ms. The frames are dropped, and an answer too short
    // for a field counts it as 0.
    const int32_t minutes = position.size() >= 5 ? Number(position, 3, 2) : 0;
    const int32_t seconds = position.size() >= 8 ? Number(position, 6, 2) : 0;
    return minutes * 60000 + seconds * 1000;
}

void CDAudio_Play(int32_t first, int32_t last)
{
    if (!CDAudio_IsPresent()) return;
    Tell("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    // The last track is included, so play runs to the start of the one after it: 2 to 4 on a
    // ten-track disc sends "from 2 to 5". The disc's final track has none after it, so the end is
    // left out and play runs to the end of the disc.
    if (last < CDAudio_TrackCount())
        Tell("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
    else
        Tell("play cdaudio from " + std::to_string(first));
}

void CDAudio_Stop()
{
    if (CDAudio_IsPresent()) Tell("stop cdaudio");
}

void CDAudio_Pause()
{
    if (CDAudio_IsPresent()) Tell("pause cdaudio");
}

// Play without a start position goes on from where the drive stands.
void CDAudio_Resume()
{
    if (CDAudio_IsPresent()) Tell("play cdaudio");
}

void CDAudio_SetPosition(int32_t milliseconds)
{
    if (!CDAudio_IsPresent()) return;
    Tell("set cdaudio time format milliseconds wait");
    const std::string at = std::to_string(milliseconds);
    // Playing from the new place keeps the sound going, whereas a seek leaves the drive stopped
    // there. The CDAudio_IsPlaying query does not change the time format set above.
    Tell(CDAudio_IsPlaying() ? "play cdaudio from " + at : "seek cdaudio to " + at);
    Tell("set cdaudio time format tmsf");
}

void CDAudio_SetTrackPosition(int32_t milliseconds)
{
    if (!CDAudio_IsPresent()) return;
    const int32_t track = CDAudio_CurrentTrack();
    if (track <= 0) return;
    // On track 3, 135000 ms becomes "3:2:15"; what is left below a whole second is dropped.
    const std::string at = std::to_string(track) + ":" + std::to_string(milliseconds / 60000) + ":" +
                           std::to_string(milliseconds % 60000 / 1000);
    Tell("set cdaudio time format tmsf wait");
    Tell(CDAudio_IsPlaying() ? "play cdaudio from " + at : "seek cdaudio to " + at);
    Tell("set cdaudio time format tmsf");
}

void CDAudio_OpenDoor()
{
    Tell("open cdaudio");
    Tell("set cdaudio door open");
}

void CDAudio_CloseDoor()
{
    Tell("open cdaudio");
    Tell("set cdaudio door closed");
}

// Null text is sent as an empty command. A time format changed by a raw command does not upset the
// functions above, as those that use times set their own first.
std::string MCI_Command(const char* text)
{
    std::string answer;
    Mci().Send(text ? text : "", answer);
    if (answer.size() > kCommandAnswerLength) answer.resize(kCommandAnswerLength);
    return answer;
}
