#include "game/foundation/save_text.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "io/ini_file.h"
#include "io/save_area.h"

namespace {

// The names a kept file may take beside the save: ".unread", then ".unread2" and on; past the
// last the last is written again, so that a game damaged again and again does not fill the disk.
constexpr int kMostKeptCopies = 100;

// The text read with every key once (repeated sections joined into the first, a later key's value
// replacing an earlier one's as the INI reader would), when the save is damaged; answers the first
// repeated section's name, none when none repeats. The text is walked, not parsed whole: a damaged
// save of many keys met again and again then costs what its distinct keys hold, where its parse
// (and the game's own, of the text given back) would cost several times its size.
std::optional<std::string> JoinKeys(std::string& text, bool damaged)
{
    IniFile joined;
    std::optional<std::string> repeated = joined.OpenJoined(text);
    if (damaged || repeated) text = joined.GetText();
    return repeated;
}

}  // namespace

SaveText SaveText_Read(const uint8_t* bytes, size_t size)
{
    SaveText read;
    size_t end = size;
    while (end > 0 && bytes[end - 1] == 0) --end;
    read.text.reserve(std::min(end, size_t(kIniFileLimit)));
    size_t zeros = 0;
    size_t at = 0;
    for (; at < end && read.text.size() < size_t(kIniFileLimit); ++at) {
        if (bytes[at] == 0) ++zeros;
        else read.text.push_back(char(bytes[at]));
    }
    if (zeros > 0) read.damage = "it holds " + std::to_string(zeros) + " zero byte(s) inside its text, which are skipped";
    if (at < end) {
        if (!read.damage.empty()) read.damage += "; ";
        read.damage += "its text is larger than an INI file may hold (" + std::to_string(kIniFileLimit) +
                       " bytes), and only that much is read";
    }
    if (const std::optional<std::string> repeated = JoinKeys(read.text, !read.damage.empty())) {
        if (!read.damage.empty()) read.damage += "; ";
        read.damage += "section [" + *repeated + "] is repeated, and the keys of every copy are read";
    }
    return read;
}

bool SaveText_KeepAside(const char* name, const uint8_t* bytes, size_t size, const std::string& damage)
{
    std::string kept;
    for (int copy = 1; copy <= kMostKeptCopies; ++copy) {
        kept = std::string(name) + ".unread" + (copy > 1 ? std::to_string(copy) : std::string());
        if (!LoadSave_SaveFileExists(kept.c_str())) break;
        // A game started again before it saved finds the same file: it is kept once.
        std::vector<uint8_t> held;
        if (LoadSave_ReadSaveFile(kept.c_str(), held) && held.size() == size && std::equal(held.begin(), held.end(), bytes)) {
            ReleaseConsole.Output("Save file \"%s\" could not be read whole (%s); it is already kept as \"%s\"\n", name,
                                  damage.c_str(), kept.c_str());
            return true;
        }
    }
    if (!LoadSave_WriteSaveFile(kept.c_str(), bytes, size)) {
        ReleaseConsole.Output("Save file \"%s\" could not be read whole (%s), and could not be kept as \"%s\"\n", name,
                              damage.c_str(), kept.c_str());
        return false;
    }
    ReleaseConsole.Output("Save file \"%s\" could not be read whole (%s); it is kept as \"%s\", and what it holds is read\n",
                          name, damage.c_str(), kept.c_str());
    return true;
}
