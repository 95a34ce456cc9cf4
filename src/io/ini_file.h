#pragma once
// An INI text held in memory as sections of keys with text values: the one reader and writer of
// INI texts (options.ini, the ini_* built-ins, the game's level files). Changes stay in memory
// until the text is taken (GetText): a changed file opened by name is then written to the save
// area in one piece.
//
// Parsing is lenient by design: text before the first section header is ignored, a line without
// '=' runs into the next key's name, a key whose value is not on its own line is dropped. Lookups
// compare names byte for byte and find the last occurrence in the text: with a key repeated in
// one section the later value wins; with a section header repeated, only the keys under the later
// header are found.
//
// The written text lists sections and keys newest first: what was last in the text comes first,
// and sections and keys added by writes come before everything read. Values are written between
// double quotes, nothing escaped.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The largest INI file ini_open reads (a save, language or level file is far smaller); a larger one
// opens as a missing file would, with a line on the console naming it.
constexpr int64_t kIniFileLimit = int64_t(16) << 20;

struct IniKey {
    std::string name;
    std::string value;
};

// Where the last occurrence of each name is in a list: made by the first lookup in a long list,
// kept up to date as names are added, dropped when one is removed.
struct IniNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
using IniNameIndex = std::unordered_map<std::string, size_t, IniNameHash, std::equal_to<>>;

struct IniSection {
    std::string name;           // exactly as written between the brackets
    std::vector<IniKey> keys;   // in text order
    mutable IniNameIndex keyIndex;   // empty until a lookup needs it
};

class IniFile {
public:
    IniFile() = default;
    // Reads the file at `path` whole and parses it; prints "%s file contents: %s\n" (path, text)
    // on DebugConsole. A file that cannot be read gives an empty file.
    explicit IniFile(const std::string& path);

    // Replaces the contents with the parse of `text`; the file has no name and is never written.
    void OpenFromString(std::string_view text);
    // Reads `name` through the save area (the player's saved copy first, then the game's own file)
    // and keeps the name for writing back. False, leaving an empty file, when neither exists or the
    // file is larger than kIniFileLimit.
    bool Open(const char* name);

    const IniSection* FindSection(std::string_view section) const;
    const IniKey* FindKey(std::string_view section, std::string_view key) const;
    // The value text, or `fallback` when the key is absent.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The value read as a decimal integer (blanks and a sign first, up to the first non-digit,
    // 0 when there are no digits), or `fallback` when the key is absent.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;

    // Sets the key's value (a null value stores the empty text), creating the section and the key
    // when absent. False for a null section or key. Every call marks the file changed; section
    // "SYSTEM_COMMAND" stores nothing, and its key "INI_FILE_FLUSH" with the value "NOW" writes the
    // file at once.
    bool WriteString(const char* section, const char* key, const char* value);
    // Remove the key (the section with its keys) that a lookup finds. False when there is none.
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The whole text in the written form. When the file was changed and has a name, the text is
    // first written to the save area (a file that cannot be written stays as it was, silently)
    // and the file counts as unchanged from then on.
    std::string GetText();

    const std::vector<IniSection>& Sections() const { return m_sections; }
    const std::string& Name() const { return m_name; }
    bool Changed() const { return m_changed; }

private:
    IniSection* FindSectionToChange(std::string_view section);

    std::vector<IniSection> m_sections;   // in text order; new ones at the end
    mutable IniNameIndex m_sectionIndex;   // empty until a lookup needs it
    std::string m_name;                   // empty for a text opened from a string
    bool m_changed = false;
};
