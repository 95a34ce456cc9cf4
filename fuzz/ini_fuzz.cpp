// Fuzzes the INI reader and writer: any text parses without a crash, every parsed section and key is
// found again by lookup, and the written text of what was read (plus a write and deletions) comes
// back unchanged after two more read-and-write cycles. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    for (const IniSection& section : ini.Sections()) {
        const IniSection* found = ini.FindSection(section.name);
        if (!found || found->name != section.name) std::abort();
        writable = writable && Writable(section.name, true);
        for (const IniKey& key : section.keys) {
            writable = writable && Writable(key.name, true) && Writable(key.value, false);
            if (found == &section && !ini.FindKey(section.name, key.name)) std::abort();
        }
    }
    ini.ReadInt("a", "b", 0);
    if (!ini.Sections().empty()) {
        const IniSection& first = ini.Sections().front();
        if (!first.keys.empty()) ini.DeleteKey(first.name.c_str(), first.keys.front().name.c_str());
        ini.DeleteSection(ini.Sections().back().name.c_str());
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
