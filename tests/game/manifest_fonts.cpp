/*
 * Looks up fonts in the game's manifest and decodes UTF-8 into 16-bit characters; the two
 * functions share no state.
 */
#include "game/manifest_fonts.h"

#include <fstream>
#include <sstream>

#include "source_dir.h"

namespace manifest_fonts {

std::map<std::string, std::string> FontFiles()
{
    std::ifstream manifest(test_support::SourceDir() + "/game/assets/gelshape.manifest");
    std::map<std::string, std::string> files;
    std::string line, font;
    while (std::getline(manifest, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        // A font line opens a block and an empty or unindented line closes it, so a file line
        // outside a block is ignored. A later file line in the same block replaces the earlier
        // one.
        if (first == "font") font = second;
        else if (line.empty() || line[0] != ' ') font.clear();
        else if (first == "file" && !font.empty()) files[font] = second;
    }
    return files;
}

std::u16string Characters(const std::string& utf8)
{
    std::u16string characters;
    for (size_t i = 0; i < utf8.size();) {
        // Reading past the end gives 0, which is no continuation byte, so a sequence cut short
        // falls to the single-byte branch.
        const auto byte = [&](size_t at) { return at < utf8.size() ? static_cast<unsigned char>(utf8[at]) : 0u; };
        const unsigned lead = byte(i);
        const bool two = (lead & 0xE0u) == 0xC0u && (byte(i + 1) & 0xC0u) == 0x80u;
        const bool three = (lead & 0xF0u) == 0xE0u && (byte(i + 1) & 0xC0u) == 0x80u && (byte(i + 2) & 0xC0u) == 0x80u;
        if (three) {
            // For example E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            characters.push_back(char16_t((lead & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu)));
            i += 3;
        } else if (two) {
            characters.push_back(char16_t((lead & 0x1Fu) << 6 | (byte(i + 1) & 0x3Fu)));
            i += 2;
        } else {
            characters.push_back(char16_t(lead));
            i += 1;
        }
    }
    return characters;
}

}  // namespace manifest_fonts
