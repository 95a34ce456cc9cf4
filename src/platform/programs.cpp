/*
 * Splits argument texts, finds program files and starts children that nothing here waits on. Each
 * started child's pid goes into the process-wide list, which has its own lock. The list is polled
 * without blocking at every later start, or when a caller asks, and pids that have ended are
 * collected and dropped, so finished children do not pile up as zombies.
 */
#include "platform/programs.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/platform_process.h"

extern char** environ;

std::vector<std::string> Platform_SplitArguments(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // A quote opens a word even when nothing is inside it, so "" gives an empty argument.
            // Quotes may also sit mid-word: a"b c"d is the single word ab cd.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool Platform_StartProgram(const std::string& program, const std::vector<std::string>& arguments, int& pid)
{
    Platform_ReapEndedPrograms();
    if (program.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    // The vector points into the caller's strings, which must stay unchanged until the spawn
    // returns.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // A program that cannot be run is reported here: the spawn waits for the child's exec.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    StartedPrograms& started = PlatformProcess_Get().started;
    std::lock_guard<std::mutex> lock(started.lock);
    started.pids.push_back(child);
    pid = child;
    return true;
}

namespace {

bool IsProgramFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool Platform_FindProgramFile(const std::string& name, std::string& path)
{
    if (name.empty()) return false;
    const bool bare = name.find('/') == std::string::npos;
    if (IsProgramFile(name)) {
        path = bare ? "./" + name : name;
        return true;
    }
    if (!bare) return false;
    const char* folders = std::getenv("PATH");
    std::string list = folders ? folders : "";
    size_t start = 0;
    while (start <= list.size()) {
        // The last folder has no colon after it and ends at the list's size: for "/a:/b" start
        // goes 0, 3, 6, and 6 is past size 5, which ends the loop.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && IsProgramFile(folder + "/" + name)) {
            path = folder + "/" + name;
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool Platform_ProgramEnded(int pid)
{
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    // An error such as ECHILD, when the pid was already collected, counts as ended too, so the pid
    // still leaves the list.
    if (got == 0) return false;
    StartedPrograms& started = PlatformProcess_Get().started;
    std::lock_guard<std::mutex> lock(started.lock);
    started.pids.erase(std::remove(started.pids.begin(), started.pids.end(), pid), started.pids.end());
    return true;
}

void Platform_ReapEndedPrograms()
{
    std::vector<int> pids;
    {
        StartedPrograms& started = PlatformProcess_Get().started;
        std::lock_guard<std::mutex> lock(started.lock);
        // Copied so that the lock is free again: Platform_ProgramEnded takes the same
        // non-recursive mutex and erases from this vector.
        pids = started.pids;
    }
    for (int pid : pids) Platform_ProgramEnded(pid);
}

std::string Platform_MakePrivateTempFolder(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    // A TMPDIR that is not an absolute path is ignored. mkdtemp replaces the six X characters in
    // this very string.
    std::string path = std::string(base && base[0] == '/' ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(path.data())) return {};
    return path;
}
