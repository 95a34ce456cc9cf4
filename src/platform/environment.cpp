/*
 * Answers questions about the process from environment variables, the password database and /proc.
 * Nothing is cached, so each call sees the current state.
 */
#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

std::optional<std::string> Platform_GetEnv(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) return std::nullopt;
    return std::string(value);
}

namespace {

// Room for one password database entry where the system does not suggest a size.
constexpr size_t kPasswordEntryBytes = 16 * 1024;

bool IsHomeFolder(const std::string& path) { return !path.empty() && path[0] == '/' && path != "/"; }

}  // namespace

std::optional<std::string> Platform_UserHome()
{
    const std::optional<std::string> home = Platform_GetEnv("HOME");
    if (home && IsHomeFolder(*home)) return *home;
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : kPasswordEntryBytes);
    struct passwd entry;
    // Stays null when the user has no entry. ERANGE means the buffer was too small, so it doubles
    // until the entry fits; the entry's strings lie in that buffer and are copied out before it
    // goes.
    struct passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || !IsHomeFolder(found->pw_dir)) return std::nullopt;
    return std::string(found->pw_dir);
}

std::string Platform_ExecutablePath()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        // readlink cuts a long path without saying so and adds no terminator. A length equal to
        // the buffer's, 4096 at first, may be a cut path, so it is read again with twice the room.
        if (size_t(length) < buffer.size()) return std::string(buffer.data(), size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

bool NonEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool Platform_OffscreenAsked()
{
    // Also ensures the getenv below is not null, which std::string could not take.
    if (!NonEmpty("SDL_VIDEODRIVER")) return false;
    const std::string driver = std::getenv("SDL_VIDEODRIVER");
    return driver == "offscreen" || driver == "dummy";
}

bool Platform_HasDisplay()
{
    // A named driver decides alone: "dummy" means no display even with DISPLAY set.
    if (NonEmpty("SDL_VIDEODRIVER")) return !Platform_OffscreenAsked();
    return NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY");
}
