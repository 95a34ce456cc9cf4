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
//
// Storage: every name and value lives in one buffer (each followed by a '\0'), a key is a record
// of 16 bytes and a section one of 16, and lookups go through a table of 4-byte positions for
// the sections and one per section for its keys, made at the first lookup. A text costs about its own size
// plus 24 to 32 bytes per key once looked up; text left behind by changes is dropped when it
// outgrows what is in use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest INI file ini_open reads; a larger one opens as a missing file would, with a line on the
// console naming it. Saves and language files are far smaller, but the level editor's file with every
// grid full in all layers and groups comes to about 60 MB (3.2 million keys with six-decimal values),
// and a level the editor writes must load: the bound leaves it twice that room.
constexpr int64_t kIniFileLimit = int64_t(128) << 20;

// A key as a lookup or a listing gives it. The value is followed by a '\0' in the file's storage;
// both views last until the file is next changed.
struct IniKeyView {
    std::string_view name;
    std::string_view value;
};

// A section as the listing gives it: its name and its keys in text order.
struct IniSectionView {
    std::string_view name;
    std::vector<IniKeyView> keys;
};

class IniFile {
public:
    IniFile() = default;
    // Reads the file at `path` whole and parses it; prints "%s file contents: %s\n" (path, text)
    // on DebugConsole. A file that cannot be read gives an empty file.
    explicit IniFile(const std::string& path);

    // Replaces the contents with the parse of `text`; the file has no name and is never written.
    // A text too long for the storage's 32-bit positions (4 GB) reads as empty, with a console line.
    void OpenFromString(std::string_view text);
    // Replaces the contents with the parse of `text` with every key held once: a key met again, in
    // its section or in a later copy of that section, replaces the value where it was first met, so
    // every key a lookup of any copy would find is found; a key the writer would refuse
    // (WriteString) is passed over. Holds what the distinct keys hold, however often they repeat;
    // the file has no name. Answers the first section name met a second time, none when none is.
    std::optional<std::string> OpenJoined(std::string_view text);
    // Reads `name` through the save area (the player's saved copy first, then the game's own file)
    // and keeps the name for writing back. False, leaving an empty file, when neither exists or the
    // file is larger than kIniFileLimit. After a file that is there and was not read (too large,
    // unreadable: a console line says which), changes are never written: GetText says so instead.
    bool Open(const char* name);

    bool HasSection(std::string_view section) const;
    std::optional<IniKeyView> FindKey(std::string_view section, std::string_view key) const;
    // The section a lookup by name finds, or -1: a reader of many keys of one section finds it
    // once and reads them with FindKeyIn. It names that section until the file is next changed.
    int64_t FindSection(std::string_view section) const { return FindSectionIndex(section); }
    // FindKey in the section FindSection answered (-1 holds no keys).
    std::optional<IniKeyView> FindKeyIn(int64_t section, std::string_view key) const;
    // The value text, or `fallback` when the key is absent.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The value read as a decimal integer (blanks and a sign first, up to the first non-digit,
    // 0 when there are no digits), or `fallback` when the key is absent.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;

    // Sets the key's value (a null value stores the empty text), creating the section and the key
    // when absent. False for a null section or key, when the storage is full, and, with a console
    // line, for text that would not read back as written: a line break anywhere, a ']' in the
    // section name, a key beginning with '['. Every call marks
    // the file changed; section "SYSTEM_COMMAND" stores nothing, and its key "INI_FILE_FLUSH" with
    // the value "NOW" writes the file at once.
    bool WriteString(const char* section, const char* key, const char* value);
    // Remove the key (the section with its keys) that a lookup finds. False when there is none.
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The whole text in the written form. When the file was changed and has a name, the text is
    // first written to the save area (a file that cannot be written stays as it was, with a line;
    // one Open passed over, or a text larger than kIniFileLimit, which Open would pass over, is not
    // written, with a line) and the file counts as unchanged from then on.
    std::string GetText();

    // Every section still held, in text order (repeated names included), with its keys: a copy of
    // the structure, for tests and tools.
    std::vector<IniSectionView> Sections() const;
    // The names of the sections still held, in text order (repeated names included).
    std::vector<std::string_view> SectionNames() const;
    // Calls visit(section name, key name, value) for every key still held, in text order, nothing
    // copied: a reader of every key of a large text holds no listing of them.
    template <class Visit>
    void ForEachKey(Visit&& visit) const
    {
        for (const Key& key : m_keys)
            if (Live(key)) visit(NameOf(m_sections[key.section]), NameOf(key), ValueOf(key));
    }
    bool Empty() const { return m_liveSections == 0; }
    // The keys the text was read with or given since (deleted ones included): no count of records
    // that the text holds one key each for can be larger.
    size_t KeysHeld() const { return m_keys.size(); }
    const std::string& Name() const { return m_name; }
    bool Changed() const { return m_changed; }
    // The heap bytes the file holds (buffer, records and lookup tables, by their capacities).
    size_t MemoryBytes() const;

private:
    struct Key {
        uint32_t text;         // where the name starts in the buffer; the value follows the name's '\0'
        uint32_t nameLength;
        uint32_t valueLength;
        uint32_t section;      // kGone once deleted
    };
    struct Section {
        uint32_t text;         // kGone once deleted
        uint32_t nameLength;
        uint32_t keys;         // live keys, and their bytes in the buffer
        uint32_t keyBytes;
        bool Gone() const { return text == UINT32_MAX; }
    };

    std::string_view NameOf(const Key& key) const { return {m_text.data() + key.text, key.nameLength}; }
    std::string_view ValueOf(const Key& key) const
    {
        return {m_text.data() + key.text + key.nameLength + 1, key.valueLength};
    }
    bool Live(const Key& key) const { return key.section != UINT32_MAX && !m_sections[key.section].Gone(); }
    std::string_view NameOf(const Section& section) const { return {m_text.data() + section.text, section.nameLength}; }

    // Positions of the last live occurrence, or -1.
    int64_t FindSectionIndex(std::string_view section) const;
    int64_t FindKeyIndex(uint32_t section, std::string_view key) const;
    void IndexSections() const;
    void IndexKeys() const;
    void NoteSection(uint32_t index) const;
    void NoteKey(uint32_t index) const;
    void NoteNewKey(uint32_t index);
    void DropKeyTables() const;
    // WriteString's storing of a key the writer accepts.
    bool Put(std::string_view section, std::string_view key, std::string_view value);
    // Puts `name` and '\0' (then `value` and '\0') at the buffer's end; false when the buffer is full.
    bool Store(std::string_view name, uint32_t& at);
    bool Store(std::string_view name, std::string_view value, uint32_t& at);
    // Drops deleted records and unused text once they outweigh what is in use.
    void DropUnusedWhenLarge();

    std::string m_text;             // names and values, each followed by '\0'
    std::vector<Section> m_sections;   // in text order; new ones at the end
    std::vector<Key> m_keys;           // in text order within each section; new ones at the end
    mutable std::vector<uint32_t> m_sectionTable;   // open addressing: section index + 1, 0 empty
    mutable size_t m_sectionTableUsed = 0;           // slots taken
    // Each section's key table (open addressing: key index + 1, 0 empty) is a run of m_keySlots.
    struct KeyRegion {
        uint32_t at;
        uint32_t size;
    };
    mutable std::vector<KeyRegion> m_keyRegions;   // per section; empty until a lookup needs them
    mutable std::vector<uint32_t> m_keySlots;
    mutable size_t m_unusedKeySlots = 0;           // slots of tables a section has moved out of
    uint32_t m_liveSections = 0;
    uint32_t m_liveKeys = 0;
    size_t m_unusedText = 0;   // bytes of the buffer no record points at any more
    std::string m_name;        // empty for a text opened from a string
    bool m_changed = false;
    bool m_keepsFromDisk = false;   // a file of the name was there and not read: nothing is written over it
};
