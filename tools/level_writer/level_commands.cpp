/*
 * Runs the command from its words to its exit code. The manifest gives the room sizes against
 * which each source is parsed, and each level that parses is written as an INI file and kept by
 * room name. WritePreviews then draws on those kept levels, so it has to run after the loop over
 * the sources. A source that fails does not stop the others, but it does stop the previews and
 * makes the answer 1.
 */
#include "level_writer/level_commands.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "level_writer/chapter_previews.h"
#include "level_writer/level_ini.h"
#include "level_writer/level_source.h"
#include "level_writer/room_sizes.h"

namespace level_writer {

namespace {

// Reads in binary mode, so line ends arrive as they are in the file. On failure `text` is left as
// it was.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream whole;
    whole << file.rdbuf();
    text = whole.str();
    return true;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing before the test brings out errors of buffered writes, which the destructor would
    // swallow. A file that could not be opened fails here too, as its stream is already in a
    // failed state.
    return bool(file.flush());
}

int Usage(std::FILE* err)
{
    std::fputs("usage: level_writer [--manifest MANIFEST] SOURCE.level OUTPUT.ini\n"
               "       level_writer [--manifest MANIFEST] --out-dir DIR SOURCE.level...\n",
               err);
    return 2;
}

// An empty string means that the option was not given. `files` holds the source and the output in
// the form for one level, and only sources together with --out-dir.
struct CommandLine {
    std::string manifest;
    std::string outDir;
    std::string previews;
    std::string previewRooms;
    std::string previewFallback;
    std::vector<std::string> files;
};

// Empty parts in the middle are kept, so "a,,b" gives three parts and the later rooms keep their
// level numbers. Empty text gives no parts, and a comma at the end adds none.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
    return parts;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line)
{
    for (int n = 1; n < argc; ++n) {
        const std::string word = argv[n];
        // Points at the field that the next word fills, or is null when the word is no known
        // option. An option given twice keeps its last value.
        std::string* value = word == "--manifest"           ? &line.manifest
                             : word == "--out-dir"          ? &line.outDir
                             : word == "--previews"         ? &line.previews
                             : word == "--preview-rooms"    ? &line.previewRooms
                             : word == "--preview-fallback" ? &line.previewFallback
                                                            : nullptr;
        if (value) {
            // The word after an option is taken as its value whatever it looks like, even if it
            // starts with two dashes.
            if (n + 1 >= argc) return false;
            *value = argv[++n];
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            line.files.push_back(word);
        }
    }
    // --previews and --preview-rooms are accepted only together. Previews also need --out-dir,
    // which the next line checks along with the exact count of two files for the other form.
    if (line.previews.empty() != line.previewRooms.empty()) return false;
    if (line.outDir.empty()) return line.files.size() == 2 && line.previews.empty();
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
    // Errors are collected and printed together, so one run can report several mistakes in a
    // source.
    if (LevelSource_Parse(text, path, sizes, level, errors)) return true;
    for (const std::string& error : errors) std::fprintf(err, "%s\n", error.c_str());
    return false;
}

// The previews of the levels named by --preview-rooms, in that order: from the level's source, or,
// for a room without a source, the level's cells in the fallback file.
bool WritePreviews(const CommandLine& line, const std::map<std::string, Level>& levels, std::FILE* err)
{
    std::map<int, PreviewCells> fallback;
    std::string fallbackText;
    if (!line.previewFallback.empty()) {
        if (!ReadText(line.previewFallback, fallbackText)) {
            std::fprintf(err, "%s: cannot read the file\n", line.previewFallback.c_str());
            return false;
        }
        fallback = ChapterPreviews_Read(fallbackText);
    }
    std::vector<std::string> notes = {"The previews of the chapter's levels on the level select's grid of " +
                                          std::to_string(kPreviewColumns) + " x " + std::to_string(kPreviewRows) + " cells:",
                                      "per level its number of cells, then each cell's column and row.",
                                      "Written by the build from the level sources (game/assets/levels); not edited by hand."};
    std::vector<PreviewCells> previews;
    bool good = true;
    const std::vector<std::string> rooms = SplitCommas(line.previewRooms);
    // The place in the room list is the level number: for "a,b" room a is level 0 and room b level
    // 1. The same number picks the cells from the fallback file.
    for (size_t level = 0; level < rooms.size(); ++level) {
        const auto found = levels.find(rooms[level]);
        // A room with a source uses that source alone. If it yields no cells, the fallback is not
        // asked and the level is reported below.
        if (found != levels.end()) {
            previews.push_back(ChapterPreviews_Cells(found->second));
        } else if (fallback.count(int(level))) {
            previews.push_back(fallback[int(level)]);
            // Only the file name goes into the note. Without a slash find_last_of gives npos, and
            // adding 1 wraps it to 0, which keeps the whole path.
            notes.push_back("Level " + std::to_string(level) + " (" + rooms[level] + ") has no source yet: its cells are kept from " +
                            line.previewFallback.substr(line.previewFallback.find_last_of('/') + 1) + ".");
        } else {
            // The empty entry keeps later levels at their numbers and makes the check below report
            // this one.
            previews.emplace_back();
        }
        // The loop goes on after a level without cells so that all of them are named in one run;
        // the file is then not written at all.
        if (previews.back().empty()) {
            std::fprintf(err, "%s: level %zu (%s) has no preview: its source has no wall and no earlier preview is kept\n",
                         line.previews.c_str(), level, rooms[level].c_str());
            good = false;
        }
    }
    if (!good) return false;
    if (!WriteText(line.previews, ChapterPreviews_Text(previews, notes))) {
        std::fprintf(err, "%s: cannot write the file\n", line.previews.c_str());
        return false;
    }
    return true;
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
    // With one level by hand, files[1] is the output path and must not be read as a source.
    const size_t sources = byHand ? 1 : line.files.size();
    bool good = true;
    std::map<std::string, Level> levels;
    for (size_t n = 0; n < sources; ++n) {
        Level level;
        if (!ReadLevel(line.files[n], sizes, level, err)) {
            good = false;
            continue;
        }
        // The directory has to exist, since opening a file does not create it. The file is named
        // after the room in the source, not after the source file, so two sources of one room
        // write the same file and the later one stays.
        const std::string target = byHand ? line.files[1] : line.outDir + "/" + level.room + ".ini";
        if (!WriteText(target, LevelIni_Text(level))) {
            std::fprintf(err, "%s: cannot write the file\n", target.c_str());
            good = false;
        } else if (byHand) {
            std::fprintf(out, "%s: wrote %s\n", line.files[n].c_str(), target.c_str());
        }
        // The level is kept even when its file could not be written; `good` is then false and the
        // previews are skipped.
        levels[level.room] = level;
    }
    if (good && !line.previews.empty()) good = WritePreviews(line, levels, err);
    return good ? 0 : 1;
}

}  // namespace level_writer
