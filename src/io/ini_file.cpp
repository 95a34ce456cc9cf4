#include "io/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <unordered_set>

#include "core/console.h"
#include "core/value_number_text.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

bool IsBlankOrComment(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';'; }

// One pass over the text, handing each section name and key to `sink`. The line counter only
// serves to tell whether a key's value starts on the line of its '='.
template <typename Sink>
class IniParser {
public:
    IniParser(std::string_view text, Sink& sink) : m_text(text), m_sink(sink)
    {
        if (m_text.size() >= 3 && m_text.substr(0, 3) == "\xEF\xBB\xBF") m_position = 3;
    }

    void Run()
    {
        if (!ReadSection()) return;
        while (!AtEnd()) {
            const KeyResult result = ReadKey();
            if (result == KeyResult::Read || result == KeyResult::Dropped) continue;
            if (Peek() != '[' || !ReadSection()) break;
        }
    }

private:
    enum class KeyResult { Read, Dropped, None };

    bool AtEnd() const { return m_position >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_position]; }

    void SkipBlanksAndComments()
    {
        while (!AtEnd() && IsBlankOrComment(m_text[m_position])) {
            const char c = m_text[m_position];
            if (c == '#' || c == ';') {
                while (!AtEnd() && m_text[m_position] != '\r' && m_text[m_position] != '\n') ++m_position;
                ++m_line;
                if (Peek() == '\r') ++m_position;
                if (Peek() == '\n') ++m_position;
                continue;
            }
            if (c == '\n') ++m_line;
            ++m_position;
        }
    }

    // Anything before the next '[' is passed over. The name runs to the next ']', line ends
    // included. False (at the end of the text) when either bracket is missing.
    bool ReadSection()
    {
        SkipBlanksAndComments();
        const size_t open = m_text.find('[', m_position);
        const size_t close = open == std::string_view::npos ? open : m_text.find(']', open + 1);
        if (close == std::string_view::npos) {
            m_position = m_text.size();
            return false;
        }
        m_sink.Section(m_text.substr(open + 1, close - open - 1));
        m_position = close + 1;
        return true;
    }

    KeyResult ReadKey()
    {
        SkipBlanksAndComments();
        if (AtEnd() || Peek() == '[') return KeyResult::None;

        const size_t equals = m_text.find('=', m_position);
        if (equals == std::string_view::npos) {
            m_position = m_text.size();
            return KeyResult::None;
        }
        size_t nameEnd = equals;
        while (nameEnd > m_position && IsBlankOrComment(m_text[nameEnd - 1])) --nameEnd;
        const std::string_view name = m_text.substr(m_position, nameEnd - m_position);

        const int lineOfEquals = m_line;
        m_position = equals + 1;
        SkipBlanksAndComments();
        if (m_line != lineOfEquals) return KeyResult::Dropped;

        const char quote = Peek();
        const bool quoted = quote == '"' || quote == '\'';
        if (quoted) ++m_position;
        const size_t valueStart = m_position;
        while (!AtEnd()) {
            const char c = m_text[m_position];
            if (c == '\r' || c == '\n') break;
            if (quoted ? c == quote : c == '#' || c == ';') break;
            ++m_position;
        }
        size_t valueEnd = m_position;
        while (valueEnd > valueStart && (m_text[valueEnd - 1] == ' ' || m_text[valueEnd - 1] == '\t')) --valueEnd;

        if (quoted && Peek() == quote) {
            while (!AtEnd() && m_text[m_position] != '\r' && m_text[m_position] != '\n') ++m_position;
        }
        m_sink.Key(name, m_text.substr(valueStart, valueEnd - valueStart));
        return KeyResult::Read;
    }

    std::string_view m_text;
    Sink& m_sink;
    size_t m_position = 0;
    int m_line = 0;
};

// The buffer's positions are 32-bit.
constexpr size_t kMostTextBytes = UINT32_MAX - 1;
constexpr uint32_t kGone = UINT32_MAX;

// The first pass: what the text holds, so that the second stores it without growing anything.
struct ParseCounts {
    size_t sections = 0;
    size_t keys = 0;
    size_t textBytes = 0;
    void Section(std::string_view name)
    {
        ++sections;
        textBytes += name.size() + 1;
    }
    void Key(std::string_view name, std::string_view value)
    {
        ++keys;
        textBytes += name.size() + value.size() + 2;
    }
};

// The tables take a hash's low bits: every bit of it is mixed into them.
uint64_t Mixed(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}
size_t NameHash(std::string_view name) { return Mixed(std::hash<std::string_view>{}(name)); }

// The slots of a table for `count` entries: a power of two, at most three quarters full.
size_t TableSize(size_t count)
{
    size_t capacity = 2;
    while (capacity * 3 < count * 4 + 4) capacity *= 2;
    return capacity;
}

// Tables of positions + 1 (0 empty) with open addressing, `size` slots (a power of two) from
// `table`. Place puts `index` in the slot where `same` finds an equal entry, or in the first free
// one (counted in `used`).
template <typename Same>
void Place(uint32_t* table, size_t size, size_t& used, size_t hash, uint32_t index, Same same)
{
    const size_t mask = size - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (table[slot] == 0) ++used;
        if (table[slot] == 0 || same(table[slot] - 1)) {
            table[slot] = index + 1;
            return;
        }
    }
}

template <typename Same>
int64_t Probe(const uint32_t* table, size_t size, size_t hash, Same same)
{
    if (size == 0) return -1;
    const size_t mask = size - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (table[slot] == 0) return -1;
        if (same(table[slot] - 1)) return table[slot] - 1;
    }
}

// Whether one more entry keeps a table at most three quarters full.
bool Roomy(size_t size, size_t used) { return (used + 1) * 4 <= size * 3; }

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!File_ReadWhole(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Why a write would not read back as written, or null: the reader ends a name or value at a line
// break, a section name at its first ']', and reads a key that begins with '[' as a section header,
// so that such text could add sections and keys of its own to the file ("x\n[other]\nk=1").
const char* Unwritable(std::string_view section, std::string_view key, std::string_view value)
{
    const auto breaks = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    if (breaks(section) || breaks(key) || breaks(value)) return "a line break in the section, key or value";
    if (section.find(']') != std::string_view::npos) return "a ']' in the section name";
    const size_t first = key.find_first_not_of(" \t");
    if (first != std::string_view::npos && key[first] == '[') return "a key beginning with '['";
    return nullptr;
}

}  // namespace

IniFile::IniFile(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text)) return;
    DebugConsole.Output("%s file contents: %s\n", path.c_str(), text.c_str());
    OpenFromString(text);
}

void IniFile::OpenFromString(std::string_view text)
{
    m_name.clear();
    m_changed = false;
    m_keepsFromDisk = false;
    m_text = std::string();
    m_sections = {};
    m_keys = {};
    m_sectionTable = {};
    m_sectionTableUsed = 0;
    DropKeyTables();
    m_liveSections = m_liveKeys = 0;
    m_unusedText = 0;
    // Storage is sized by what the text holds, counted in a first pass: a count of brackets or
    // lines in text from outside says nothing about how many sections and keys there are.
    ParseCounts counts;
    IniParser<ParseCounts>(text, counts).Run();
    if (counts.textBytes > kMostTextBytes) {
        ReleaseConsole.Output("ini: a text of %zu bytes is more than an INI text may hold; read as empty\n", text.size());
        return;
    }
    m_text.reserve(counts.textBytes);
    m_sections.reserve(counts.sections);
    m_keys.reserve(counts.keys);
    struct Storing {
        IniFile& file;
        void Section(std::string_view name)
        {
            file.m_sections.push_back({uint32_t(file.m_text.size()), uint32_t(name.size()), 0, 0});
            file.m_text.append(name).push_back('\0');
        }
        void Key(std::string_view name, std::string_view value)
        {
            file.m_keys.push_back({uint32_t(file.m_text.size()), uint32_t(name.size()), uint32_t(value.size()),
                                   uint32_t(file.m_sections.size() - 1)});
            file.m_sections.back().keys += 1;
            file.m_sections.back().keyBytes += uint32_t(name.size() + value.size() + 2);
            file.m_text.append(name).push_back('\0');
            file.m_text.append(value).push_back('\0');
        }
    } storing{*this};
    IniParser<Storing>(text, storing).Run();
    m_liveSections = uint32_t(m_sections.size());
    m_liveKeys = uint32_t(m_keys.size());
}

std::optional<std::string> IniFile::OpenJoined(std::string_view text)
{
    OpenFromString({});
    struct Joining {
        IniFile& file;
        std::unordered_set<std::string_view> seen;
        std::string_view section;
        std::optional<std::string> repeated;
        void Section(std::string_view name)
        {
            section = name;
            if (!seen.insert(name).second && !repeated) repeated = std::string(name);
        }
        void Key(std::string_view name, std::string_view value)
        {
            if (!Unwritable(section, name, value)) file.Put(section, name, value);
        }
    } joining{*this, {}, {}, {}};
    IniParser<Joining>(text, joining).Run();
    return joining.repeated;
}

bool IniFile::Open(const char* name)
{
    // The save area's copy comes first, then the game's own. A file past the bound is not read (its
    // text would cost many times its size in memory): it is passed over as a missing file is, so a
    // grown save-area copy leaves the game's own copy to be read in its place. What this file
    // writes back would replace the save area's copy and shadow the game's: after a file that was
    // there and not read, it writes nothing.
    std::vector<uint8_t> bytes;
    bool read = false;
    bool passedOver = false;
    if (name) {
        for (const std::string& path : {LoadSave_MapSavePath(name), LoadSave_MapBundlePath(name)}) {
            if (!File_IsRegular(path)) continue;
            if (const int64_t size = File_Size(path); size > kIniFileLimit) {
                ReleaseConsole.Output("ini_open: \"%s\" is %lld bytes, more than an INI file may hold (%lld); read as a "
                                      "missing file, and not written over\n",
                                      name, static_cast<long long>(size), static_cast<long long>(kIniFileLimit));
                passedOver = true;
                continue;
            }
            read = File_ReadWhole(path, bytes);
            if (!read) {
                LoadSave_ReportUnreadable(path, errno);
                passedOver = true;
            }
            break;
        }
    }
    OpenFromString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_name = name ? name : "";
    m_keepsFromDisk = passedOver;
    return read;
}

void IniFile::IndexSections() const
{
    m_sectionTable.assign(TableSize(m_liveSections), 0);
    m_sectionTableUsed = 0;
    for (uint32_t i = 0; i < m_sections.size(); ++i)
        if (!m_sections[i].Gone()) NoteSection(i);
}

// Each section's keys get a table of their own, side by side in one list: a section's lookups
// then stay near each other in memory, as its keys and their text do.
void IniFile::IndexKeys() const
{
    m_keyRegions.assign(m_sections.size(), {0, 0});
    size_t total = 0;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        if (m_sections[s].Gone() || m_sections[s].keys == 0) continue;
        m_keyRegions[s] = {uint32_t(total), uint32_t(TableSize(m_sections[s].keys))};
        total += m_keyRegions[s].size;
    }
    m_keySlots.assign(total, 0);
    m_unusedKeySlots = 0;
    for (uint32_t i = 0; i < m_keys.size(); ++i)
        if (Live(m_keys[i])) NoteKey(i);
}

void IniFile::DropKeyTables() const
{
    m_keySlots = {};
    m_keyRegions = {};
    m_unusedKeySlots = 0;
}

// A section whose table is full moves to a table twice the size at the end of the list; once the
// tables left behind outweigh the rest, all are made afresh at the next lookup.
void IniFile::NoteNewKey(uint32_t index)
{
    const uint32_t section = m_keys[index].section;
    if (m_keyRegions.empty()) return;
    if (section >= m_keyRegions.size()) m_keyRegions.resize(m_sections.size(), {0, 0});
    KeyRegion& region = m_keyRegions[section];
    if (!Roomy(region.size, m_sections[section].keys - 1)) {
        const KeyRegion old = region;
        const size_t size = TableSize(size_t(m_sections[section].keys) * 2);
        if (m_keySlots.size() + size > UINT32_MAX) {
            DropKeyTables();
            return;
        }
        region = {uint32_t(m_keySlots.size()), uint32_t(size)};
        m_keySlots.resize(m_keySlots.size() + size, 0);
        size_t used = 0;
        for (uint32_t slot = old.at; slot < old.at + old.size; ++slot)
            if (m_keySlots[slot] != 0)
                Place(&m_keySlots[region.at], region.size, used, NameHash(NameOf(m_keys[m_keySlots[slot] - 1])),
                      m_keySlots[slot] - 1, [](uint32_t) { return false; });
        m_unusedKeySlots += old.size;
        if (m_unusedKeySlots > m_keySlots.size() / 2 + 4096) {
            DropKeyTables();
            return;
        }
    }
    NoteKey(index);
}

// A later occurrence takes the slot of an earlier one.
void IniFile::NoteSection(uint32_t index) const
{
    const std::string_view name = NameOf(m_sections[index]);
    Place(m_sectionTable.data(), m_sectionTable.size(), m_sectionTableUsed, NameHash(name), index, [&](uint32_t other) { return NameOf(m_sections[other]) == name; });
}

void IniFile::NoteKey(uint32_t index) const
{
    const Key& key = m_keys[index];
    const std::string_view name = NameOf(key);
    const KeyRegion region = m_keyRegions[key.section];
    size_t used = 0;
    Place(&m_keySlots[region.at], region.size, used, NameHash(name), index,
          [&](uint32_t other) { return NameOf(m_keys[other]) == name; });
}

int64_t IniFile::FindSectionIndex(std::string_view section) const
{
    if (m_liveSections == 0) return -1;
    if (m_sectionTable.empty()) IndexSections();
    return Probe(m_sectionTable.data(), m_sectionTable.size(), NameHash(section), [&](uint32_t i) { return NameOf(m_sections[i]) == section; });
}

int64_t IniFile::FindKeyIndex(uint32_t section, std::string_view key) const
{
    if (m_keyRegions.empty()) IndexKeys();
    const KeyRegion region = section < m_keyRegions.size() ? m_keyRegions[section] : KeyRegion{0, 0};
    return Probe(m_keySlots.data() + region.at, region.size, NameHash(key),
                 [&](uint32_t i) { return NameOf(m_keys[i]) == key; });
}

bool IniFile::Store(std::string_view name, uint32_t& at)
{
    if (m_text.size() + name.size() + 1 > kMostTextBytes) {
        ReleaseConsole.Output("ini: the INI text is full (%zu bytes); a write is left out\n", m_text.size());
        return false;
    }
    at = uint32_t(m_text.size());
    m_text.append(name).push_back('\0');
    return true;
}

bool IniFile::Store(std::string_view name, std::string_view value, uint32_t& at)
{
    const size_t bytes = name.size() + value.size() + 2;
    if (m_text.size() + bytes > kMostTextBytes) {
        ReleaseConsole.Output("ini: the INI text is full (%zu bytes); a write is left out\n", m_text.size());
        return false;
    }
    at = uint32_t(m_text.size());
    m_text.append(name).push_back('\0');
    m_text.append(value).push_back('\0');
    return true;
}

bool IniFile::WriteString(const char* section, const char* key, const char* value)
{
    m_changed = true;
    if (section && std::string_view(section) == "SYSTEM_COMMAND") {
        if (key && value && std::string_view(key) == "INI_FILE_FLUSH" && std::string_view(value) == "NOW") GetText();
        return true;
    }
    if (!section || !key) return false;
    const std::string_view text = value ? value : "";
    if (const char* why = Unwritable(section, key, text)) {
        ReleaseConsole.Output("INI write refused (%s)\n", why);
        return false;
    }
    return Put(section, key, text);
}

bool IniFile::Put(std::string_view section, std::string_view key, std::string_view text)
{
    int64_t found = FindSectionIndex(section);
    if (found < 0) {
        uint32_t at = 0;
        if (m_sections.size() >= kGone - 1 || !Store(section, at)) return false;
        m_sections.push_back({at, uint32_t(section.size()), 0, 0});
        ++m_liveSections;
        found = int64_t(m_sections.size() - 1);
        // A table at three quarters is made afresh, larger, at the next lookup.
        if (!m_sectionTable.empty() && Roomy(m_sectionTable.size(), m_sectionTableUsed)) NoteSection(uint32_t(found));
        else m_sectionTable.clear();
    }
    const uint32_t sectionIndex = uint32_t(found);
    const int64_t existing = FindKeyIndex(sectionIndex, key);
    if (existing >= 0) {
        Key& old = m_keys[size_t(existing)];
        if (text.size() <= old.valueLength) {
            // The new value fits where the old one was.
            char* place = m_text.data() + old.text + old.nameLength + 1;
            std::copy(text.begin(), text.end(), place);
            place[text.size()] = '\0';
            m_unusedText += old.valueLength - text.size();
            m_sections[sectionIndex].keyBytes -= uint32_t(old.valueLength - text.size());
            old.valueLength = uint32_t(text.size());
        } else {
            uint32_t at = 0;
            if (!Store(key, text, at)) return false;
            m_unusedText += old.nameLength + old.valueLength + 2;
            m_sections[sectionIndex].keyBytes += uint32_t(text.size() - old.valueLength);
            old.text = at;
            old.valueLength = uint32_t(text.size());
        }
        DropUnusedWhenLarge();
        return true;
    }
    uint32_t at = 0;
    if (m_keys.size() >= kGone - 1 || !Store(key, text, at)) return false;
    m_keys.push_back({at, uint32_t(key.size()), uint32_t(text.size()), sectionIndex});
    ++m_liveKeys;
    m_sections[sectionIndex].keys += 1;
    m_sections[sectionIndex].keyBytes += uint32_t(m_text.size() - at);
    NoteNewKey(uint32_t(m_keys.size() - 1));
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    const int64_t sectionIndex = section && key ? FindSectionIndex(section) : -1;
    const int64_t position = sectionIndex >= 0 ? FindKeyIndex(uint32_t(sectionIndex), key) : -1;
    if (position < 0) return false;
    Key& gone = m_keys[size_t(position)];
    const uint32_t bytes = gone.nameLength + gone.valueLength + 2;
    m_unusedText += bytes;
    m_sections[size_t(sectionIndex)].keys -= 1;
    m_sections[size_t(sectionIndex)].keyBytes -= bytes;
    gone.section = kGone;
    --m_liveKeys;
    // An earlier key of the same name comes back: the tables are made afresh at the next lookup.
    DropKeyTables();
    m_changed = true;
    DropUnusedWhenLarge();
    return true;
}

bool IniFile::DeleteSection(const char* section)
{
    const int64_t position = section ? FindSectionIndex(section) : -1;
    if (position < 0) return false;
    Section& gone = m_sections[size_t(position)];
    gone.text = kGone;
    m_unusedText += gone.nameLength + 1 + gone.keyBytes;
    m_liveKeys -= gone.keys;
    --m_liveSections;
    // The keys of a deleted section stay in the key table, where no lookup reaches them.
    m_sectionTable.clear();
    m_changed = true;
    DropUnusedWhenLarge();
    return true;
}

void IniFile::DropUnusedWhenLarge()
{
    const size_t goneRecords = (m_keys.size() - m_liveKeys) + (m_sections.size() - m_liveSections);
    if (m_unusedText < (size_t(64) << 10) + m_text.size() / 2 && goneRecords < 4096 + m_keys.size() / 2) return;
    std::string text;
    text.reserve(m_text.size() - m_unusedText);
    std::vector<Section> sections;
    sections.reserve(m_liveSections);
    std::vector<uint32_t> renumbered(m_sections.size(), kGone);
    for (uint32_t i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].Gone()) continue;
        renumbered[i] = uint32_t(sections.size());
        sections.push_back({uint32_t(text.size()), m_sections[i].nameLength, m_sections[i].keys, m_sections[i].keyBytes});
        text.append(NameOf(m_sections[i])).push_back('\0');
    }
    std::vector<Key> keys;
    keys.reserve(m_liveKeys);
    for (const Key& key : m_keys) {
        if (!Live(key)) continue;
        keys.push_back({uint32_t(text.size()), key.nameLength, key.valueLength, renumbered[key.section]});
        text.append(NameOf(key)).push_back('\0');
        text.append(ValueOf(key)).push_back('\0');
    }
    m_text = std::move(text);
    m_sections = std::move(sections);
    m_keys = std::move(keys);
    m_sectionTable = {};
    m_sectionTableUsed = 0;
    DropKeyTables();
    m_unusedText = 0;
}

std::string IniFile::GetText()
{
    // Each section's keys, gathered in text order by one counting pass.
    std::vector<uint32_t> firstKey(m_sections.size() + 1, 0);
    size_t length = 0;
    for (const Key& key : m_keys)
        if (Live(key)) {
            ++firstKey[key.section + 1];
            length += key.nameLength + key.valueLength + 5;
        }
    for (size_t s = 0; s < m_sections.size(); ++s) {
        firstKey[s + 1] += firstKey[s];
        if (!m_sections[s].Gone()) length += m_sections[s].nameLength + 4;
    }
    std::vector<uint32_t> order(firstKey.back());
    {
        std::vector<uint32_t> next(firstKey.begin(), firstKey.end() - 1);
        for (uint32_t i = 0; i < m_keys.size(); ++i)
            if (Live(m_keys[i])) order[next[m_keys[i].section]++] = i;
    }
    std::string text;
    text.reserve(length);
    for (size_t s = m_sections.size(); s-- > 0;) {
        if (m_sections[s].Gone()) continue;
        text += '[';
        text += NameOf(m_sections[s]);
        text += "]\r\n";
        for (uint32_t k = firstKey[s + 1]; k-- > firstKey[s];) {
            const Key& key = m_keys[order[k]];
            text += NameOf(key);
            text += "=\"";
            text += ValueOf(key);
            text += "\"\r\n";
        }
    }
    // A text past the bound would be written and then never read back (nor written over again).
    if (m_changed && !m_name.empty() && m_keepsFromDisk)
        LoadSave_ReportUnreadFileKept("ini", m_name.c_str(), "opened");
    else if (m_changed && !m_name.empty() && text.size() > size_t(kIniFileLimit))
        ReleaseConsole.Output("ini: the text of \"%s\" is %zu bytes, more than an INI file may hold (%lld); the file is "
                              "left as it was\n",
                              m_name.c_str(), text.size(), static_cast<long long>(kIniFileLimit));
    else if (m_changed && !m_name.empty())
        LoadSave_WriteSaveFile(m_name.c_str(), text.data(), text.size());
    m_changed = false;
    return text;
}

bool IniFile::HasSection(std::string_view section) const { return FindSectionIndex(section) >= 0; }

std::optional<IniKeyView> IniFile::FindKey(std::string_view section, std::string_view key) const
{
    return FindKeyIn(FindSectionIndex(section), key);
}

std::optional<IniKeyView> IniFile::FindKeyIn(int64_t section, std::string_view key) const
{
    const bool held = section >= 0 && size_t(section) < m_sections.size();
    const int64_t position = held ? FindKeyIndex(uint32_t(section), key) : -1;
    if (position < 0) return std::nullopt;
    const Key& found = m_keys[size_t(position)];
    return IniKeyView{NameOf(found), ValueOf(found)};
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const std::optional<IniKeyView> found = FindKey(section, key);
    return std::string(found ? found->value : fallback);
}

int32_t IniFile::ReadInt(std::string_view section, std::string_view key, int32_t fallback) const
{
    const std::optional<IniKeyView> found = FindKey(section, key);
    return found ? Number_ParseInt32Prefix(found->value.data()) : fallback;
}

std::vector<IniSectionView> IniFile::Sections() const
{
    std::vector<IniSectionView> sections;
    std::vector<size_t> listed(m_sections.size(), SIZE_MAX);
    for (size_t s = 0; s < m_sections.size(); ++s) {
        if (m_sections[s].Gone()) continue;
        listed[s] = sections.size();
        sections.push_back({NameOf(m_sections[s]), {}});
    }
    for (const Key& key : m_keys)
        if (Live(key))
            sections[listed[key.section]].keys.push_back({NameOf(key), ValueOf(key)});
    return sections;
}

std::vector<std::string_view> IniFile::SectionNames() const
{
    std::vector<std::string_view> names;
    names.reserve(m_liveSections);
    for (const Section& section : m_sections)
        if (!section.Gone()) names.push_back(NameOf(section));
    return names;
}

size_t IniFile::MemoryBytes() const
{
    return m_text.capacity() + m_sections.capacity() * sizeof(Section) +
           m_keys.capacity() * sizeof(Key) + (m_sectionTable.capacity() + m_keySlots.capacity()) * sizeof(uint32_t) +
           m_keyRegions.capacity() * sizeof(KeyRegion);
}
