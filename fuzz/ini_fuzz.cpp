// Fuzzes the INI reader and writer: any text parses without a crash, every parsed section and key is
// found again by lookup, the text opened joined holds each key of every copy once, and the written
// text of what was read (plus a write and deletions) comes back unchanged after two more
// read-and-write cycles. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/io/ini_file.h"

namespace {

// A round trip keeps only names and values the written form can carry unchanged.
bool Writable(std::string_view text, bool isName)
{
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t'))
        return false;
    for (char c : text) {
        if (c == '"' || c == '\r' || c == '\n' || c == '[' || c == ']' || c == '\0') return false;
        if (isName && (c == '=' || c == '#' || c == ';')) return false;
    }
    return !isName || !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini;
    ini.OpenFromString(text);
    bool writable = true;
    const std::vector<IniSectionView> sections = ini.Sections();
    // Lookups find the last section of a name, and in it the last key of a name.
    std::map<std::string_view, size_t> lastSection;
    for (size_t s = 0; s < sections.size(); ++s) lastSection[sections[s].name] = s;
    for (size_t s = 0; s < sections.size(); ++s) {
        const IniSectionView& section = sections[s];
        if (!ini.HasSection(section.name)) std::abort();
        writable = writable && Writable(section.name, true);
        std::map<std::string_view, std::string_view> lastValue;
        for (const IniKeyView& key : section.keys) {
            writable = writable && Writable(key.name, true) && Writable(key.value, false);
            lastValue[key.name] = key.value;
        }
        if (lastSection[section.name] != s) continue;
        for (const auto& [name, value] : lastValue) {
            const std::optional<IniKeyView> found = ini.FindKey(section.name, name);
            if (!found || found->value != value || found->value.data()[found->value.size()] != '\0') std::abort();
        }
    }
    // Opened joined, the text holds every key of every copy of a section once, with the value of its
    // last occurrence; names running over a line end, which the writer refuses, are left out.
    {
        IniFile joined;
        const std::optional<std::string> repeated = joined.OpenJoined(text);
        std::map<std::pair<std::string_view, std::string_view>, std::string_view> last;
        std::map<std::string_view, int> copies;
        std::optional<std::string> firstRepeated;
        for (const IniSectionView& section : sections) {
            if (++copies[section.name] == 2 && !firstRepeated) firstRepeated = std::string(section.name);
            for (const IniKeyView& key : section.keys) last[{section.name, key.name}] = key.value;
        }
        if (repeated != firstRepeated) std::abort();
        size_t held = 0;
        for (const IniSectionView& section : joined.Sections()) held += section.keys.size();
        size_t kept = 0;
        for (const auto& [names, value] : last) {
            const bool breaks = names.first.find_first_of("\r\n") != std::string_view::npos ||
                                names.second.find_first_of("\r\n") != std::string_view::npos;
            const std::optional<IniKeyView> key = joined.FindKey(names.first, names.second);
            if (breaks) {
                if (key) std::abort();
                continue;
            }
            ++kept;
            if (!key || key->value != value) std::abort();
        }
        if (held != kept) std::abort();
    }
    ini.ReadInt("a", "b", 0);
    if (!sections.empty()) {
        const std::string firstName(sections.front().name);
        const std::string firstKey = sections.front().keys.empty() ? "" : std::string(sections.front().keys.front().name);
        const std::string lastName(sections.back().name);
        if (!sections.front().keys.empty()) ini.DeleteKey(firstName.c_str(), firstKey.c_str());
        ini.DeleteSection(lastName.c_str());
    }
    ini.WriteString("fuzz", "key", "value");
    const std::string written = ini.GetText();
    if (!writable) return 0;
    // Each read-and-write cycle reverses the order of sections and keys, so two cycles give the
    // same text back.
    IniFile once;
    once.OpenFromString(written);
    IniFile twice;
    twice.OpenFromString(once.GetText());
    if (twice.GetText() != written) std::abort();
    return 0;
}
