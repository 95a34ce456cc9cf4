#include "game/foundation/save_text.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include <unordered_set>

#include "core/console.h"
#include "io/ini_file.h"
#include "io/save_area.h"

namespace {

// The names a kept file may take beside the save: ".unread", then ".unread2" and on; past the
// last the last is written again, so that a game damaged again and again does not fill the disk.
constexpr int kMostKeptCopies = 100;

// Joins the keys of repeated sections into the first, a later key's value replacing an earlier
// one's as the INI reader would; answers the first repeated name, empty when none repeats.
// The keys are walked where the parse holds them: a listing of every key would cost several times
// a large text's own size.
std::string JoinRepeatedSections(std::string& text)
{
    IniFile parsed;
    parsed.OpenFromString(text);
    std::string repeated;
    {
        std::unordered_set<std::string_view> seen;
        for (const std::string_view name : parsed.SectionNames())
            if (!seen.insert(name).second) {
                repeated = std::string(name);
                break;
            }
    }
    if (repeated.empty()) return repeated;
    IniFile joined;
    // The parse's names and values are each followed by a zero, so they pass as C texts.
    parsed.ForEachKey([&](std::string_view section, std::string_view key, std::string_view value) {
        joined.WriteString(section.data(), key.data(), value.data());
    });
    text = joined.GetText();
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
    const std::string repeated = JoinRepeatedSections(read.text);
    if (!repeated.empty()) {
        if (!read.damage.empty()) read.damage += "; ";
        read.damage += "section [" + repeated + "] is repeated, and the keys of every copy are read";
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
