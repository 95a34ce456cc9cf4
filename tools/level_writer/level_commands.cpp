#include "level_writer/level_commands.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "level_writer/level_ini.h"
#include "level_writer/level_source.h"
#include "level_writer/room_sizes.h"

namespace level_writer {

namespace {

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream whole;
    whole << file.rdbuf();
    text = whole.str();
    return true;
}

// Writes the file only when its bytes change, so that an unchanged level does not look new.
bool WriteText(const std::string& path, const std::string& text)
{
    std::string old;
    if (ReadText(path, old) && old == text) return true;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return bool(file.flush());
}

int Usage(std::FILE* err)
{
    std::fputs("usage: level_writer [--manifest MANIFEST] SOURCE.level OUTPUT.ini\n"
               "       level_writer [--manifest MANIFEST] --out-dir DIR SOURCE.level...\n",
               err);
    return 2;
}

struct CommandLine {
    std::string manifest;
    std::string outDir;
    std::vector<std::string> files;
};

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line)
{
    for (int n = 1; n < argc; ++n) {
        const std::string word = argv[n];
        if (word == "--manifest" || word == "--out-dir") {
            if (n + 1 >= argc) return false;
            (word == "--manifest" ? line.manifest : line.outDir) = argv[++n];
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            line.files.push_back(word);
        }
    }
    if (line.outDir.empty()) return line.files.size() == 2;
    return !line.files.empty();
}

// Reads and checks one source; its messages go to `err`.
bool ReadLevel(const std::string& path, const RoomSizes& sizes, Level& level, std::FILE* err)
{
    std::string text;
    if (!ReadText(path, text)) {
        std::fprintf(err, "%s: cannot read the file\n", path.c_str());
        return false;
    }
    std::vector<std::string> errors;
    if (LevelSource_Parse(text, path, sizes, level, errors)) return true;
    for (const std::string& error : errors) std::fprintf(err, "%s\n", error.c_str());
    return false;
}

}  // namespace

int RunLevelWriter(int argc, const char* const* argv, const std::string& defaultManifest, std::FILE* out, std::FILE* err)
{
    CommandLine line;
    if (!ParseCommandLine(argc, argv, line)) return Usage(err);
    const std::string manifestPath = line.manifest.empty() ? defaultManifest : line.manifest;
    std::string manifest, error;
    RoomSizes sizes;
    if (!ReadText(manifestPath, manifest)) {
        std::fprintf(err, "%s: cannot read the manifest\n", manifestPath.c_str());
        return 1;
    }
    if (!RoomSizes_Parse(manifest, manifestPath, sizes, error)) {
        std::fprintf(err, "%s\n", error.c_str());
        return 1;
    }
    const bool byHand = line.outDir.empty();
    const size_t sources = byHand ? 1 : line.files.size();
    bool good = true;
    for (size_t n = 0; n < sources; ++n) {
        Level level;
        if (!ReadLevel(line.files[n], sizes, level, err)) {
            good = false;
            continue;
        }
        const std::string target = byHand ? line.files[1] : line.outDir + "/" + level.room + ".ini";
        if (!WriteText(target, LevelIni_Text(level))) {
            std::fprintf(err, "%s: cannot write the file\n", target.c_str());
            good = false;
        } else if (byHand) {
            std::fprintf(out, "%s: wrote %s\n", line.files[n].c_str(), target.c_str());
        }
    }
    return good ? 0 : 1;
}

}  // namespace level_writer
