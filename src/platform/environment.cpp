#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

std::optional<std::string> Platform_GetEnv(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string Platform_ExecutablePath()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (size_t(length) < buffer.size()) return std::string(buffer.data(), size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

bool Platform_HasDisplay()
{
    auto nonEmpty = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (nonEmpty("SDL_VIDEODRIVER")) {
        std::string driver = std::getenv("SDL_VIDEODRIVER");
        return driver != "offscreen" && driver != "dummy";
    }
    return nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
}
