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
        if (first == "font") font = second;
        else if (line.empty() || line[0] != ' ') font.clear();
        else if (first == "file" && !font.empty()) files[font] = second;
    }
    return files;
}

}  // namespace manifest_fonts
