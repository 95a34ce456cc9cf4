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

namespace {

bool NonEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool Platform_OffscreenAsked()
{
    if (!NonEmpty("SDL_VIDEODRIVER")) return false;
    const std::string driver = std::getenv("SDL_VIDEODRIVER");
    return driver == "offscreen" || driver == "dummy";
}

bool Platform_HasDisplay()
{
    if (NonEmpty("SDL_VIDEODRIVER")) return !Platform_OffscreenAsked();
    return NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY");
}
