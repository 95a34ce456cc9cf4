// Only the OpenAL back end (src/audio/openal/) talks to OpenAL: everything else plays through the
// audio back-end interface (audio/audio_backend.h). A call of an al*, alc* or alut* function, or
// an include of the library's headers or of the back end's call table, anywhere else in src/
// fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// An al*, alc* or alut* name (a capital after the prefix) followed by "(": read by hand, since a
// regular expression over every line of src/ is slow under the sanitizers.
bool HasOpenAlCall(const std::string& line)
{
    for (size_t at = line.find("al"); at != std::string::npos; at = line.find("al", at + 1)) {
        if (at > 0 && IsWordChar(line[at - 1])) continue;
        size_t i = at + 2;
        if (line.compare(i, 2, "ut") == 0) i += 2;
        else if (line.compare(i, 1, "c") == 0) i += 1;
        if (i >= line.size() || !std::isupper(static_cast<unsigned char>(line[i]))) continue;
        while (i < line.size() && IsWordChar(line[i])) ++i;
        while (i < line.size() && line[i] == ' ') ++i;
        if (i < line.size() && line[i] == '(') return true;
    }
    return false;
}

const std::regex kOpenAlHeader(R"re(^\s*#\s*include\s*[<"](AL/\w+\.h|audio/openal/openal_(calls|library)\.h)[>"])re");

bool TalksToOpenAl(const std::string& line)
{
    if (HasOpenAlCall(line)) return true;
    return line.find('#') != std::string::npos && std::regex_search(line, kOpenAlHeader);
}

// "file:line: text" for every line of src/ under `folder` that talks to OpenAL, leaving out the
// files under `skipped` when it is not empty.
std::vector<std::string> OpenAlLines(const fs::path& folder, const std::string& skipped)
{
    const fs::path src = fs::path(test_support::SourceDir()) / "src";
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        if (!skipped.empty() && relative.rfind(skipped, 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (TalksToOpenAl(line)) found.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
    return found;
}

TEST(OpenAlCalls, TheLinesThatTalkToOpenAlAreRecognised)
{
    struct Case {
        const char* line;
        bool talks;
    };
    const Case cases[] = {
        {"    alSourcePlay(source);", true},
        {"if (alGetError() != AL_NO_ERROR) return;", true},
        {"    ALCdevice* device = alcLoopbackOpenDeviceSOFT (nullptr);", true},
        {"    opening.opened = alutInit(nullptr, nullptr) == AL_TRUE;", true},
        {"#include <AL/al.h>", true},
        {"#  include \"audio/openal/openal_calls.h\"", true},
        {"    Sound().Play(source);", false},
        {"    if (sound.alBuffer != kNoAlBuffer) return;", false},
        {"    const bool valid = total(3) > 0;", false},
        {"    return normal(value);", false},
        {"#include \"audio/openal/openal_device.h\"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TalksToOpenAl(c.line), c.talks) << c.line;
}

TEST(OpenAlCalls, OnlyTheOpenAlBackEndCallsOpenAl)
{
    // The back end itself is found, so the search reads the tree it means to.
    EXPECT_FALSE(OpenAlLines("audio/openal", "").empty());

    std::ostringstream list;
    const std::vector<std::string> found = OpenAlLines("", "audio/openal/");
    for (const std::string& place : found) list << place << "\n";
    EXPECT_TRUE(found.empty()) << "play through Sound() (audio/audio_backend.h) instead:\n" << list.str();
}

}  // namespace
