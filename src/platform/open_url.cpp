/*
 * Normalises an address and runs an opener on it as a child process, whose exit status becomes the
 * 0 or 1 answer. The caller is blocked until that child ends.
 */
#include "platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

std::string Platform_NormaliseURL(const std::string& address)
{
    std::string out;
    out.reserve(address.size());
    for (char c : address) {
        if (c == '\\') c = '/';
        // A second '/' is dropped unless the first followed a ':' (the scheme's "://").
        if (c == '/' && !out.empty() && out.back() == '/') {
            const bool afterScheme = out.size() >= 2 && out[out.size() - 2] == ':';
            if (!afterScheme) continue;
        }
        out += c;
    }
    return out;
}

bool Platform_RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only that error is retried.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Platform_OpenURLWith(const std::string& opener, const std::string& address)
{
    const std::string url = Platform_NormaliseURL(address);
    if (url.empty() || url[0] == '-') return 1;
    return Platform_RunProgram(opener, {url}) ? 0 : 1;
}

int Platform_OpenURL(const std::string& address) { return Platform_OpenURLWith("xdg-open", address); }
