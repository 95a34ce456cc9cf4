/*
 * Plays one music file at a time by sending text commands to the MCI command set and reading its
 * text answers. The LegacyMusic functions that start and stop music check that the hardware is
 * live and keep the current name, then hand over to the MP3 functions, which build commands around
 * the alias. Both layers share the state in the pass slot, where the alias number picks the open
 * file. A fade moves only when LegacyMusic_Tick runs.
 */
#include "audio/legacy/legacy_music.h"

#include "audio/legacy/game_folder.h"
#include "audio/legacy/mci.h"
#include "audio/legacy/sound_hardware.h"
#include "core/console.h"

namespace {

LegacyMusicState& State() { return LegacyMusicPass.Get(); }


std::string Alias() { return "MediaFile" + std::to_string(State().alias); }

// Sends the command; on failure prints `message` with `subject` (when given) and the error text.
bool Send(const std::string& command, std::string& answer, const char* message, const char* subject = nullptr)
{
    const int32_t error = Mci().Send(command.c_str(), answer);
    if (error == kMciOk) return true;
    const char* text = Mci().ErrorText(error);
    if (subject) DebugConsole.Output(message, subject, text);
    else DebugConsole.Output(message, text);
    return false;
}

bool EndsWith(const std::string& text, const char* end)
{
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Only `text` is lowered, so `word` has to be given in lower case. Both must end together: "play"
// against "playing" fails at the last test.
bool SameIgnoringCase(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; i < text.size() && word[i]; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return i == text.size() && word[i] == 0;
}

std::string Mode()
{
    std::string answer;
    Send("status " + Alias() + " mode", answer, "error getting mp3 status - %s\n");
    return answer;
}

}  // namespace

void MP3_Play(const std::string& path, bool loop)
{
    LegacyMusicState& state = State();
    const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\');
    const std::string full = rooted ? path : GameFolder().Path() + path;
    // Raised before the alias is built, so the commands below address the file being opened; from
    // 0 the first one is MediaFile1.
    ++state.alias;
    const std::string alias = Alias();
    std::string answer;
    // The quotes keep a path with spaces together as one word of the command.
    Send("open \"" + full + "\" type mpegvideo alias " + alias, answer, "error opening mp3 file %s - %s\n", full.c_str());
    Send("set " + alias + " time format milliseconds", answer, "error opening set file time format for %s - %s\n",
         full.c_str());
    Send("set " + alias + " seek exactly on", answer, "error opening set file seek exactly for %s - %s\n", full.c_str());
    Send(loop ? "play " + alias + " repeat" : "play " + alias, answer, "error playing file for %s - %s\n", full.c_str());
    // Gives the new file the stored volume, so a level reached by an earlier fade carries over.
    MP3_SetVolume(state.volume);
}

void MP3_Stop()
{
    LegacyMusicState& state = State();
    // The alias is tested first, so no status command goes out when nothing is open.
    if (state.alias == 0 || !MP3_IsActive()) return;
    const std::string alias = Alias();
    std::string answer;
    Send("seek " + alias + " to start", answer, "error stopping mp3 file seeking - %s\n");
    Send("stop " + alias, answer, "error stopping mp3 - %s\n");
    Send("close " + alias, answer, "error closing mp3 - %s\n");
    // Cleared even if a command above failed; the next file is MediaFile1 again.
    state.alias = 0;
}

void MP3_SetVolume(float volume)
{
    if (State().alias == 0) return;
    // Thousandths, cut toward zero and not limited: 0.25 gives 250 and 1.5 gives 1500.
    const int32_t level = int32_t(volume * 1000.0f);
    std::string answer;
    const std::string command = "setaudio " + Alias() + " volume to " + std::to_string(level);
    const int32_t error = Mci().Send(command.c_str(), answer);
    if (error != kMciOk)
        DebugConsole.Output("error setting mp3 volume to %g(%d) - %s\n", double(volume), level, Mci().ErrorText(error));
}

bool MP3_IsActive()
{
    const std::string mode = Mode();
    return SameIgnoringCase(mode, "playing") || SameIgnoringCase(mode, "paused");
}

bool MP3_IsPlaying() { return SameIgnoringCase(Mode(), "playing"); }

void LegacyMusic_PlayMP3(const std::string& name, bool loop)
{
    if (!SoundHardware_Live()) return;
    if (!State().currentName.empty()) LegacyMusic_Stop();
    // Set after the stop, which clears the name.
    State().currentName = name;
    MP3_Play(name, loop);
}

void LegacyMusic_PlayMIDI(const std::string& name, bool loop)
{
    // "song.midi" loses 5 characters and becomes "song.mp3"; a name with neither ending loses none
    // and just gets ".mp3" added.
    const size_t cut = EndsWith(name, ".midi") ? 5 : EndsWith(name, ".mid") ? 4 : 0;
    LegacyMusic_PlayMP3(name.substr(0, name.size() - cut) + ".mp3", loop);
}

void LegacyMusic_Stop()
{
    if (!SoundHardware_Live()) return;
    State().currentName.clear();
    MP3_Stop();
}

bool LegacyMusic_Playing() { return SoundHardware_Live() && MP3_IsPlaying(); }

void LegacyMusic_SetVolume(double volume, int32_t milliseconds)
{
    if (!SoundHardware_Live()) return;
    LegacyMusicState& state = State();
    const int32_t frames = SoundHardware_FadeFrames(milliseconds);
    // The step starts from the present volume, so a new fade replaces a running one without a
    // jump. From 1.0 to 0.0 in 4 frames it is -0.25.
    state.fadeStep = (float(volume) - state.volume) / float(frames);
    state.fadeFrames = frames;
}

float LegacyMusic_Volume() { return State().volume; }

int32_t LegacyMusic_Alias() { return State().alias; }

void LegacyMusic_Tick()
{
    LegacyMusicState& state = State();
    if (state.fadeFrames <= 0) return;
    --state.fadeFrames;
    state.volume += state.fadeStep;
    // With no file open this sends nothing, but the stored volume has still moved and the next
    // file starts with it.
    MP3_SetVolume(state.volume);
}

void LegacyMusic_ResetState()
{
    State() = LegacyMusicState{};
    Mci_ResetState();
}
