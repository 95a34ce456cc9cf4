/*
 * Carries out multimedia command texts by cutting a text into words, picking the verb and working
 * on an open music player. Send handles refusals, opening and closing itself and passes other
 * verbs to OnPlayer once the alias is found. Open checks the words, the device and the alias
 * before it reads and decodes a file, and stores a player only after it opened. The players are
 * kept in MciPass and not in the command object, so Mci_ResetState can drop them without going
 * through the installed service.
 */
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/ascii_case.h"
#include "platform/service_slot.h"

#include "audio/audio_files.h"
#include "audio/audio_state.h"
#include "audio/legacy/mci.h"
#include "audio/legacy/music_player.h"
#include "core/console.h"

namespace {

MciState& State() { return MciPass.Get(); }

// Verbs, options and aliases are compared in this form, so a file opened with alias "Song" is
// found by "SONG". The file name itself is passed on in its own case.
std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = Ascii_Lower(c);
    return out;
}

bool EndsWith(const std::string& text, std::string_view end)
{
    // The size test comes first: with a text shorter than the ending, the subtraction would wrap
    // round to a huge position.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Words split at blanks; a word in double quotes may hold blanks (the quotes are dropped).
std::vector<std::string> Words(const char* command)
{
    std::vector<std::string> words;
    const std::string_view text(command);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        size_t end;
        // A quote counts only at the start of a word: open "my song.mp3" alias a gives four words,
        // while a"b c gives a"b and c. An empty pair of quotes gives an empty word.
        if (text[i] == '"') {
            end = text.find('"', i + 1);
            // A quote that is never closed takes the rest of the text. The index then ends one
            // past the size, which still ends the loop.
            if (end == std::string_view::npos) end = text.size();
            words.emplace_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        end = text.find_first_of(" \t\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// True only when the whole word is a decimal number that fits 64 bits: "-5" passes, while "12ms",
// "+5" and an empty word do not. After a false answer `out` may still have changed ("12ms" leaves
// 12), so use it only on true.
bool Number(const std::string& word, int64_t& out)
{
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && at == end;
}

bool IsMusicFile(const std::string& name)
{
    const std::string lowered = Lowered(name);
    return EndsWith(lowered, ".mp3") || EndsWith(lowered, ".mp2") || EndsWith(lowered, ".wav");
}

// Logs the full command and hands back the error, so that a caller can refuse in a single return.
int32_t Refuse(const char* command, const char* why)
{
    DebugConsole.Output("MCI command refused (%s): %s\n", why, command);
    return kMciErrorRefused;
}


class OwnCommands final : public MciService {
public:
    int32_t Send(const char* command, std::string& answer) override
    {
        // Cleared before any check, so a failed command never leaves the answer of an earlier one
        // behind.
        answer.clear();
        if (!command) return kMciErrorSyntax;
        const std::vector<std::string> words = Words(command);
        if (words.empty()) return kMciErrorSyntax;
        const std::string verb = Lowered(words[0]);
        // Tested before the target is looked up, so these verbs are reported as refused even when
        // the alias is not open.
        if (verb == "save" || verb == "record" || verb == "capture") return Refuse(command, "it would write a file");
        // Opening must come before the lookup below, since its second word is a file or device and
        // not yet an alias.
        if (verb == "open") return Open(command, words);
        if (words.size() < 2) return kMciErrorSyntax;
        const std::string target = Lowered(words[1]);
        if (verb == "close" && target == "all") {
            State().players.clear();
            return kMciOk;
        }
        const auto found = State().players.find(target);
        // The alias is looked up before the verb is judged: an unknown verb on an alias that is
        // not open answers "not open", and only on an open one "not known".
        if (found == State().players.end()) return target == "cdaudio" ? kMciErrorNoDevice : kMciErrorNotOpen;
        if (verb == "close") {
            // Erasing destroys the player, whose destructor stops the sound and frees its source
            // and buffer.
            State().players.erase(found);
            return kMciOk;
        }
        return OnPlayer(verb, *found->second, words, answer);
    }

    const char* ErrorText(int32_t error) override
    {
        switch (error) {
        case kMciOk: return "";
        case kMciErrorUnknownCommand: return "the command is not known";
        case kMciErrorNoDevice: return "the device is not present on this machine";
        case kMciErrorNotOpen: return "the device is not open";
        case kMciErrorFile: return "the file cannot be opened or played";
        case kMciErrorRefused: return "the command is refused: it would write a file or run a program";
        case kMciErrorSyntax: return "the command's parameters are not understood";
        case kMciErrorAliasTaken: return "the alias is already in use";
        default: return "unknown error";
        }
    }

private:
    // open <file or device> [type <device>] [alias <name>] [wait] [shareable]
    static int32_t Open(const char* command, const std::vector<std::string>& words)
    {
        if (words.size() < 2) return kMciErrorSyntax;
        const std::string& element = words[1];
        // Without an alias the lowered file name serves as one, so "open Theme.mp3" is later
        // driven by "play theme.mp3".
        std::string type, alias = Lowered(element);
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string word = Lowered(words[i]);
            // A "type" or "alias" that is the last word has no value; it falls through to the
            // syntax error.
            if ((word == "type" || word == "alias") && i + 1 < words.size()) {
                (word == "type" ? type : alias) = Lowered(words[++i]);
            } else if (word != "wait" && word != "shareable" && word != "notify") {
                return kMciErrorSyntax;
            }
        }
        // The file's ending decides only when no type is given. With "type mpegvideo" a file of
        // another ending goes on to the decoder, which then accepts or rejects it.
        if (type.empty()) {
            if (Lowered(element) == "cdaudio") return kMciErrorNoDevice;
            if (!IsMusicFile(element)) return Refuse(command, "no device of this system plays it");
            type = "mpegvideo";
        }
        if (type == "cdaudio" || type == "waveaudio" || type == "sequencer" || type == "avivideo")
            return kMciErrorNoDevice;
        // Any other device name would load a driver of that name.
        if (type != "mpegvideo") return Refuse(command, "it names a device driver");
        // The alias and the sound context are checked before the file is read, so a command that
        // cannot succeed does not pay for decoding a whole file.
        if (State().players.count(alias)) return kMciErrorAliasTaken;
        if (!AudioState_Get().contextLive) return kMciErrorNoDevice;
        std::vector<uint8_t> bytes;
        if (!AudioFiles().ReadGameFile(element.c_str(), bytes)) return kMciErrorFile;
        auto player = std::make_unique<MusicPlayer>();
        const char* failure = nullptr;
        // On failure the unique_ptr destroys the half-made player, and its destructor frees
        // whatever was already created.
        if (!player->Open(bytes.data(), bytes.size(), failure)) {
            DebugConsole.Output("MCI could not open %s: %s\n", element.c_str(), failure ? failure : "");
            return kMciErrorFile;
        }
        State().players[alias] = std::move(player);
        return kMciOk;
    }

    static int32_t OnPlayer(const std::string& verb, MusicPlayer& player, const std::vector<std::string>& words,
                            std::string& answer)
    {
        // The parameters after the verb and the alias: "seek song to 5000" leaves "to" and "5000".
        std::vector<std::string> rest;
        for (size_t i = 2; i < words.size(); ++i) rest.push_back(Lowered(words[i]));
        int64_t number = 0;
        if (verb == "play") {
            bool loop = false;
            for (size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] == "repeat") loop = true;
                else if ((rest[i] == "from" || rest[i] == "to") && i + 1 < rest.size() && Number(rest[i + 1], number)) {
                    // The seek is made while the words are read, before Play below. For a newly
                    // opened 44100 Hz song, "play song from 5000 repeat" stores frame 220500 (if
                    // the song is that long), and Play then starts there, looping.
                    if (rest[i] == "from") player.Seek(number);
                    ++i;
                } else if (rest[i] != "wait" && rest[i] != "notify") {
                    return kMciErrorSyntax;
                }
            }
            player.Play(loop);
            return kMciOk;
        }
        if (verb == "pause" || verb == "stop" || verb == "resume") {
            if (verb == "pause") player.Pause();
            else if (verb == "stop") player.Stop();
            else player.Resume();
            return kMciOk;
        }
        if (verb == "seek") {
            if (rest.size() < 2 || rest[0] != "to") return kMciErrorSyntax;
            if (rest[1] == "start") player.Seek(0);
            else if (rest[1] == "end") player.Seek(player.LengthMs());
            else if (Number(rest[1], number)) player.Seek(number);
            else return kMciErrorSyntax;
            return kMciOk;
        }
        if (verb == "set") {
            // The time format is always milliseconds; seeking is always exact.
            const std::string item = rest.size() >= 3 ? rest[0] + " " + rest[1] + " " + rest[2] : "";
            if (item == "time format milliseconds" || item == "time format ms" || item == "seek exactly on" ||
                item == "seek exactly off")
                return kMciOk;
            return kMciErrorSyntax;
        }
        if (verb == "setaudio") {
            if (rest.size() != 3 || rest[0] != "volume" || rest[1] != "to" || !Number(rest[2], number))
                return kMciErrorSyntax;
            // Limited while still 64 bits wide: narrowing first would turn 4294967296 into 0
            // instead of 1000.
            player.SetVolume(int32_t(std::max<int64_t>(std::min<int64_t>(number, 1000), 0)));
            return kMciOk;
        }
        if (verb == "status") {
            // Only the first word after the alias is looked at; "status song mode" answers for
            // example "playing".
            const std::string item = rest.empty() ? "" : rest[0];
            if (item == "mode") answer = player.Mode();
            else if (item == "position") answer = std::to_string(player.PositionMs());
            else if (item == "length") answer = std::to_string(player.LengthMs());
            else if (item == "volume") answer = std::to_string(player.Volume());
            else if (item == "ready") answer = "true";
            else return kMciErrorSyntax;
            return kMciOk;
        }
        return kMciErrorUnknownCommand;
    }
};

OwnCommands g_own;

}  // namespace

// The slot needs only the address of g_own, so it is ready before the dynamic initialisers of
// other source files run.
constinit ServiceSlot<MciService> Mci{"Mci", g_own, ServiceFallback::TheService};
const ServiceListing g_mciListed{Mci};

void Mci_ResetState() { State().players.clear(); }
