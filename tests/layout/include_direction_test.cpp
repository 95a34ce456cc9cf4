// Every #include line of src/, in whatever form, points down: across src/ folders to a folder the including folder's
// library depends on (as its CMakeLists.txt declares, followed through), and across the runner's
// folders to a folder below in the README's floor plan. None goes up: a new upward include is a
// move to make (a service with a null form at the wiring point, or the code moved to where its
// callers reach it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = test_support::SourceDir();
const fs::path kSrc = kRoot / "src";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "gs_core gs_archive::z gs_platform" -> {core, platform}: only the folder libraries.
std::vector<std::string> FolderLibraries(const std::string& list)
{
    std::vector<std::string> folders;
    std::istringstream words(list);
    for (std::string word; words >> word;) {
        if (word.rfind("gs_", 0) != 0 || word.find("::") != std::string::npos || word == "gs_options") continue;
        folders.push_back(word.substr(3));
    }
    return folders;
}

// Each src/ folder's library and the folder libraries it declares it depends on.
std::map<std::string, std::vector<std::string>> DeclaredDependencies()
{
    const std::regex folderLibrary(R"(gs_folder_library\(\s*gs_(\w+)\s+DEPS([^)]*)\))");
    const std::regex runnerLibrary(R"(target_link_libraries\(\s*gs_runner\s+PUBLIC([^)]*)\))");
    std::map<std::string, std::vector<std::string>> deps;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSrc)) {
        const fs::path list = entry.path() / "CMakeLists.txt";
        if (!entry.is_directory() || !fs::exists(list)) continue;
        const std::string text = ReadText(list);
        std::smatch match;
        if (std::regex_search(text, match, folderLibrary)) deps[match[1].str()] = FolderLibraries(match[2].str());
        else if (std::regex_search(text, match, runnerLibrary)) deps["runner"] = FolderLibraries(match[1].str());
    }
    return deps;
}

std::map<std::string, std::set<std::string>> Reachable(const std::map<std::string, std::vector<std::string>>& deps)
{
    std::map<std::string, std::set<std::string>> reach;
    for (const auto& [folder, direct] : deps) {
        std::vector<std::string> work(direct.begin(), direct.end());
        std::set<std::string>& seen = reach[folder];
        while (!work.empty()) {
            const std::string next = work.back();
            work.pop_back();
            if (!seen.insert(next).second) continue;
            if (auto found = deps.find(next); found != deps.end()) work.insert(work.end(), found->second.begin(), found->second.end());
        }
    }
    return reach;
}

// The runner's folders, top first, from the README's line "src/runner: app > builtins > ...".
std::vector<std::string> RunnerFloorPlan()
{
    std::istringstream readme(ReadText(kRoot / "README.md"));
    const std::string marker = "src/runner:";
    for (std::string line; std::getline(readme, line);) {
        const size_t at = line.find(marker);
        if (at == std::string::npos || line.find('>') == std::string::npos) continue;
        std::vector<std::string> order;
        std::istringstream words(line.substr(at + marker.size()));
        for (std::string word; words >> word;) {
            if (word != ">") order.push_back(word);
        }
        return order;
    }
    return {};
}

struct Include {
    std::string from;   // relative to src/
    std::string to;     // relative to src/
};

std::string Describe(const Include& include) { return include.from + " -> " + include.to; }

// The project header an #include line names, relative to src/, or empty when the line names none
// (not an include, or a header from outside src/). Every form the compiler takes counts: a quoted
// name is looked for beside the including file first, then in src/ (an include path); an
// angle-bracketed name in src/; a relative name ("../app/x.h") is normalised.
std::string IncludedProjectHeader(const std::string& line, const std::string& from,
                                  const std::function<bool(const std::string&)>& exists)
{
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    // The expression is slow in sanitizer builds: only lines that start a directive are given to it.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '#') return {};
    std::smatch match;
    if (!std::regex_search(line, match, includeLine)) return {};
    const std::string named = match[2].str();
    if (match[1].str() == "\"") {
        const std::string beside = (fs::path(from).parent_path() / named).lexically_normal().generic_string();
        if (beside.rfind("..", 0) != 0 && exists(beside)) return beside;
    }
    const std::string fromSrc = fs::path(named).lexically_normal().generic_string();
    if (fromSrc.rfind("..", 0) != 0 && exists(fromSrc)) return fromSrc;
    return {};
}

// Every include of a project header in src/.
std::vector<Include> SourceIncludes()
{
    const auto exists = [](const std::string& path) { return fs::exists(kSrc / path); };
    std::vector<Include> includes;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp" && extension != ".c" && extension != ".inc") continue;
        const std::string from = fs::relative(entry.path(), kSrc).generic_string();
        std::istringstream text(ReadText(entry.path()));
        for (std::string line; std::getline(text, line);) {
            const std::string to = IncludedProjectHeader(line, from, exists);
            if (!to.empty()) includes.push_back({from, to});
        }
    }
    return includes;
}

std::string TopFolder(const std::string& path)
{
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "runner/rooms/room.h" -> "rooms"; "" outside a runner folder.
std::string RunnerFolder(const std::string& path)
{
    if (path.rfind("runner/", 0) != 0) return {};
    const std::string rest = path.substr(7);
    const size_t slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

struct IncludeRules {
    std::map<std::string, std::set<std::string>> reach;
    std::map<std::string, size_t> runnerRank;   // 0 at the top

    // Empty when the include is allowed, else why it goes up.
    std::string Violation(const Include& include) const
    {
        const std::string from = TopFolder(include.from);
        const std::string to = TopFolder(include.to);
        if (from.empty() || from == to) {
            const std::string fromRunner = RunnerFolder(include.from);
            const std::string toRunner = RunnerFolder(include.to);
            if (from != "runner" || fromRunner.empty() || toRunner.empty() || fromRunner == toRunner) return {};
            const auto fromRank = runnerRank.find(fromRunner);
            const auto toRank = runnerRank.find(toRunner);
            if (fromRank == runnerRank.end()) return "runner/" + fromRunner + " is not in the floor plan";
            if (toRank == runnerRank.end()) return "runner/" + toRunner + " is not in the floor plan";
            return fromRank->second < toRank->second ? std::string() : "runner/" + toRunner + " is above runner/" + fromRunner;
        }
        const auto found = reach.find(from);
        if (found == reach.end()) return "src/" + from + " declares no library";
        return found->second.count(to) != 0 ? std::string() : "gs_" + from + " does not depend on gs_" + to;
    }
};

IncludeRules ProjectRules()
{
    IncludeRules rules;
    rules.reach = Reachable(DeclaredDependencies());
    const std::vector<std::string> plan = RunnerFloorPlan();
    for (size_t i = 0; i < plan.size(); ++i) rules.runnerRank[plan[i]] = i;
    return rules;
}

TEST(IncludeDirection, TheDeclaredDependenciesAndTheFloorPlanAreRead)
{
    const IncludeRules rules = ProjectRules();
    ASSERT_TRUE(rules.reach.count("runner"));
    EXPECT_TRUE(rules.reach.at("runner").count("platform")) << "the runner reaches the platform through core";
    EXPECT_FALSE(rules.reach.at("core").count("runner"));
    std::set<std::string> runnerFolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSrc / "runner"))
        if (entry.is_directory()) runnerFolders.insert(entry.path().filename().string());
    std::set<std::string> planned;
    for (const auto& [folder, rank] : rules.runnerRank) planned.insert(folder);
    EXPECT_EQ(planned, runnerFolders) << "the floor plan names every runner folder once";
}

TEST(IncludeDirection, RulesJudgeIncludesByFolderAndFloorPlan)
{
    IncludeRules rules;
    rules.reach = {{"core", {"platform"}}, {"graphics", {"core", "platform"}}, {"runner", {"graphics", "core", "platform"}}};
    rules.runnerRank = {{"app", 0}, {"rooms", 1}, {"load", 2}};
    struct Case {
        Include include;
        bool allowed;
    };
    const Case cases[] = {
        {{"core/value.cpp", "core/value.h"}, true},
        {{"graphics/batcher.cpp", "core/value.h"}, true},
        {{"graphics/batcher.cpp", "platform/window.h"}, true},
        {{"core/value.cpp", "graphics/batcher.h"}, false},
        {{"core/value.cpp", "runner/app/wiring.h"}, false},
        {{"platform/window.cpp", "core/value.h"}, false},
        {{"main.cpp", "runner/app/entry.h"}, true},
        {{"runner/app/wiring.cpp", "runner/load/chunks.h"}, true},
        {{"runner/rooms/room.cpp", "runner/rooms/room.h"}, true},
        {{"runner/load/chunks.cpp", "runner/rooms/room.h"}, false},
        {{"runner/load/chunks.cpp", "runner/app/options.h"}, false},
        {{"runner/rooms/room.cpp", "runner/saves/save.h"}, false},
        {{"runner/rooms/room.cpp", "graphics/batcher.h"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(rules.Violation(c.include).empty(), c.allowed) << Describe(c.include);
}

// Each form of include line is read, and an upward one is caught whatever its form.
TEST(IncludeDirection, EveryFormOfIncludeLineIsJudged)
{
    IncludeRules rules;
    rules.reach = {{"platform", {}}, {"core", {"platform"}}, {"runner", {"core", "platform"}}};
    rules.runnerRank = {{"app", 0}, {"rooms", 1}};
    const std::set<std::string> headers = {"runner/app/options.h", "runner/rooms/room.h", "runner/rooms/view.h",
                                           "core/value.h", "platform/window.h"};
    const auto exists = [&headers](const std::string& path) { return headers.count(path) != 0; };
    struct Case {
        const char* line;
        const char* from;
        const char* to;   // "" when the line names no project header
        bool allowed;
    };
    const Case cases[] = {
        {"#include \"runner/app/options.h\"", "runner/rooms/room.cpp", "runner/app/options.h", false},
        {"#include <runner/app/options.h>", "runner/rooms/room.cpp", "runner/app/options.h", false},
        {"#include \"../app/options.h\"", "runner/rooms/room.cpp", "runner/app/options.h", false},
        {"  #  include   <runner/app/options.h>  // spaced", "runner/rooms/room.cpp", "runner/app/options.h", false},
        {"#include <core/value.h>", "platform/window.cpp", "core/value.h", false},
        {"#include \"../../core/value.h\"", "platform/sub/window.cpp", "core/value.h", false},
        {"#include \"view.h\"", "runner/rooms/room.cpp", "runner/rooms/view.h", true},
        {"#include <runner/rooms/room.h>", "runner/app/main.cpp", "runner/rooms/room.h", true},
        {"#include \"../rooms/room.h\"", "runner/app/main.cpp", "runner/rooms/room.h", true},
        {"#include <vector>", "runner/rooms/room.cpp", "", true},
        {"#include \"no/such.h\"", "runner/rooms/room.cpp", "", true},
        {"// #include \"runner/app/options.h\"", "runner/rooms/room.cpp", "", true},
    };
    for (const Case& c : cases) {
        const std::string to = IncludedProjectHeader(c.line, c.from, exists);
        EXPECT_EQ(to, c.to) << c.line;
        if (to.empty()) continue;
        EXPECT_EQ(rules.Violation({c.from, to}).empty(), c.allowed) << c.line << " in " << c.from;
    }
}

TEST(IncludeDirection, NoIncludeGoesUp)
{
    const IncludeRules rules = ProjectRules();
    const std::vector<Include> includes = SourceIncludes();
    ASSERT_GT(includes.size(), 1000u) << "the sources were found";
    for (const Include& include : includes) {
        const std::string why = rules.Violation(include);
        EXPECT_TRUE(why.empty()) << Describe(include) << " goes up: " << why;
    }
}

}  // namespace
