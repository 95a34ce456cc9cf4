#include "io/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/console.h"
#include "core/value_number_text.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

bool IsBlankOrComment(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';'; }

// One pass over the text. The line counter only serves to tell whether a key's value starts on
// the line of its '='.
class IniParser {
public:
    explicit IniParser(std::string_view text) : m_text(text)
    {
        if (m_text.size() >= 3 && m_text.substr(0, 3) == "\xEF\xBB\xBF") m_position = 3;
    }

    std::vector<IniSection> Run()
    {
        // The lists grow with the sections and keys actually read: a count of brackets or lines
        // in text from outside says nothing about how many there are.
        std::vector<IniSection> sections;
        if (!ReadSection(sections)) return sections;
        while (!AtEnd()) {
            IniKey key;
            const KeyResult result = ReadKey(key);
            if (result == KeyResult::Read) {
                sections.back().keys.push_back(std::move(key));
            } else if (result == KeyResult::Dropped) {
                continue;
            } else if (Peek() != '[' || !ReadSection(sections)) {
                break;
            }
        }
        return sections;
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
    bool ReadSection(std::vector<IniSection>& sections)
    {
        SkipBlanksAndComments();
        const size_t open = m_text.find('[', m_position);
        const size_t close = open == std::string_view::npos ? open : m_text.find(']', open + 1);
        if (close == std::string_view::npos) {
            m_position = m_text.size();
            return false;
        }
        sections.push_back(IniSection{std::string(m_text.substr(open + 1, close - open - 1)), {}, {}});
        m_position = close + 1;
        return true;
    }

    KeyResult ReadKey(IniKey& key)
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
        key.name = std::string(name);
        key.value = std::string(m_text.substr(valueStart, valueEnd - valueStart));
        return KeyResult::Read;
    }

    std::string_view m_text;
    size_t m_position = 0;
    int m_line = 0;
};

// Lists shorter than this are searched from the end; longer ones through their index.
constexpr size_t kIndexFrom = 8;

// The position of the last entry named `name` in `list`, or -1.
template <typename Entry>
ptrdiff_t FindLast(const std::vector<Entry>& list, IniNameIndex& index, std::string_view name)
{
    if (list.size() < kIndexFrom) {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i].name == name) return ptrdiff_t(i);
        return -1;
    }
    if (index.empty())
        for (size_t i = 0; i < list.size(); ++i) index.insert_or_assign(list[i].name, i);
    const auto found = index.find(name);
    return found == index.end() ? -1 : ptrdiff_t(found->second);
}

// Notes an entry just added at the end of a list whose index may exist.
void NoteAdded(IniNameIndex& index, const std::string& name, size_t position)
{
    if (!index.empty()) index.insert_or_assign(name, position);
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!File_ReadWhole(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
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
    m_sections = IniParser(text).Run();
    m_sectionIndex.clear();
}

bool IniFile::Open(const char* name)
{
    // A file past the bound is not read: its text would cost many times its size in memory.
    const std::string path = name ? LoadSave_ReadPath(name) : std::string();
    if (const int64_t size = File_Size(path); size > kIniFileLimit) {
        ReleaseConsole.Output("ini_open: \"%s\" is %lld bytes, more than an INI file may hold (%lld); read as a missing file\n",
                              name, static_cast<long long>(size), static_cast<long long>(kIniFileLimit));
        OpenFromString("");
        m_name = name;
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool read = name && (LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, bytes)
                                                             : LoadSave_ReadBundleFile(name, bytes));
    OpenFromString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_name = name ? name : "";
    return read;
}

IniSection* IniFile::FindSectionToChange(std::string_view section)
{
    return const_cast<IniSection*>(FindSection(section));
}

bool IniFile::WriteString(const char* section, const char* key, const char* value)
{
    m_changed = true;
    if (section && std::string_view(section) == "SYSTEM_COMMAND") {
        if (key && value && std::string_view(key) == "INI_FILE_FLUSH" && std::string_view(value) == "NOW") GetText();
        return true;
    }
    if (!section || !key) return false;
    IniSection* found = FindSectionToChange(section);
    if (!found) {
        m_sections.push_back(IniSection{section, {}, {}});
        NoteAdded(m_sectionIndex, m_sections.back().name, m_sections.size() - 1);
        found = &m_sections.back();
    }
    const ptrdiff_t existing = FindLast(found->keys, found->keyIndex, key);
    if (existing >= 0) {
        found->keys[size_t(existing)].value = value ? value : "";
        return true;
    }
    found->keys.push_back(IniKey{key, value ? value : ""});
    NoteAdded(found->keyIndex, found->keys.back().name, found->keys.size() - 1);
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* found = section && key ? FindSectionToChange(section) : nullptr;
    const ptrdiff_t position = found ? FindLast(found->keys, found->keyIndex, key) : -1;
    if (position < 0) return false;
    found->keys.erase(found->keys.begin() + position);
    found->keyIndex.clear();
    m_changed = true;
    return true;
}

bool IniFile::DeleteSection(const char* section)
{
    const ptrdiff_t position = section ? FindLast(m_sections, m_sectionIndex, section) : -1;
    if (position < 0) return false;
    m_sections.erase(m_sections.begin() + position);
    m_sectionIndex.clear();
    m_changed = true;
    return true;
}

std::string IniFile::GetText()
{
    size_t length = 0;
    for (const IniSection& section : m_sections) {
        length += section.name.size() + 4;
        for (const IniKey& key : section.keys) length += key.name.size() + key.value.size() + 5;
    }
    std::string text;
    text.reserve(length);
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        text += '[';
        text += s->name;
        text += "]\r\n";
        for (auto k = s->keys.rbegin(); k != s->keys.rend(); ++k) {
            text += k->name;
            text += "=\"";
            text += k->value;
            text += "\"\r\n";
        }
    }
    if (m_changed && !m_name.empty()) LoadSave_WriteSaveFile(m_name.c_str(), text.data(), text.size());
    m_changed = false;
    return text;
}

const IniSection* IniFile::FindSection(std::string_view section) const
{
    const ptrdiff_t found = FindLast(m_sections, m_sectionIndex, section);
    return found < 0 ? nullptr : &m_sections[size_t(found)];
}

const IniKey* IniFile::FindKey(std::string_view section, std::string_view key) const
{
    const IniSection* found = FindSection(section);
    const ptrdiff_t position = found ? FindLast(found->keys, found->keyIndex, key) : -1;
    return position < 0 ? nullptr : &found->keys[size_t(position)];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const IniKey* found = FindKey(section, key);
    return std::string(found ? std::string_view(found->value) : fallback);
}

int32_t IniFile::ReadInt(std::string_view section, std::string_view key, int32_t fallback) const
{
    const IniKey* found = FindKey(section, key);
    return found ? Number_ParseInt32Prefix(found->value.c_str()) : fallback;
}
