#pragma once
// An INI text held in memory as sections of keys with text values. This is the reading half: it
// parses a file or a string and answers lookups; writing, flushing and the ini_* built-ins build
// on it.
//
// Parsing is lenient by design: text before the first section header is ignored, a line without
// '=' runs into the next key's name, a key whose value is not on its own line is dropped. Lookups
// compare names byte for byte and find the last occurrence in the text: with a key repeated in
// one section the later value wins; with a section header repeated, only the keys under the later
// header are found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IniKey {
    std::string name;
    std::string value;
};

struct IniSection {
    std::string name;           // exactly as written between the brackets
    std::vector<IniKey> keys;   // in text order
};

class IniFile {
public:
    IniFile() = default;
    // Reads the file at `path` whole and parses it; prints "%s file contents: %s\n" (path, text)
    // on DebugConsole. A file that cannot be read gives an empty file.
    explicit IniFile(const std::string& path);

    // Replaces the contents with the parse of `text`.
    void OpenFromString(std::string_view text);
    // False when the file could not be read (the contents are then empty).
    bool LoadFile(const std::string& path);

    const IniSection* FindSection(std::string_view section) const;
    const IniKey* FindKey(std::string_view section, std::string_view key) const;
    // The value text, or `fallback` when the key is absent.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The value read as a decimal integer (blanks and a sign first, up to the first non-digit,
    // 0 when there are no digits), or `fallback` when the key is absent.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;

    const std::vector<IniSection>& Sections() const { return m_sections; }

private:
    std::vector<IniSection> m_sections;   // in text order
};
