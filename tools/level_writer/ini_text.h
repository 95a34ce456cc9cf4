#pragma once
// An INI text built the way the game's INI writer builds one: a section is added when its first
// key is written, a key when it is first written (a later write changes its value in place), and
// the text lists sections, and the keys within each, from the last added to the first, as
// [name] and key="value" lines ending in CR LF. Reals are written with six decimals.
#include <map>
#include <string>
#include <vector>

namespace level_writer {

class IniText {
public:
    void Write(const std::string& section, const std::string& key, const std::string& value);
    void WriteReal(const std::string& section, const std::string& key, double value);
    std::string Text() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::map<std::string, size_t> index;
    };
    std::vector<Section> m_sections;
    std::map<std::string, size_t> m_index;
};

// A real as the game writes one into an INI text: fixed, six decimals ("160.000000").
std::string IniReal(double value);

}  // namespace level_writer
