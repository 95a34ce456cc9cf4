/*
 * Gathers keys and values by section in the order they were first written, then prints them
 * backwards. The vectors keep that order, while the maps beside them find an entry's position by
 * name.
 */
#include "level_writer/ini_text.h"

#include <charconv>

namespace level_writer {

std::string IniReal(double value)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the conversion always fits.
    char text[400];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

void IniText::Write(const std::string& section, const std::string& key, const std::string& value)
{
    // The index holds positions, not pointers, so it stays right when the vector grows; nothing is
    // ever removed.
    auto found = m_index.find(section);
    if (found == m_index.end()) {
        found = m_index.emplace(section, m_sections.size()).first;
        m_sections.push_back({section, {}, {}});
    }
    Section& target = m_sections[found->second];
    const auto existing = target.index.find(key);
    if (existing != target.index.end()) {
        target.keys[existing->second].second = value;
        return;
    }
    target.index.emplace(key, target.keys.size());
    target.keys.emplace_back(key, value);
}

void IniText::WriteReal(const std::string& section, const std::string& key, double value) { Write(section, key, IniReal(value)); }

std::string IniText::Text() const
{
    std::string text;
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        text += "[" + section->name + "]\r\n";
        for (auto key = section->keys.rbegin(); key != section->keys.rend(); ++key)
            text += key->first + "=\"" + key->second + "\"\r\n";
    }
    return text;
}

}  // namespace level_writer
