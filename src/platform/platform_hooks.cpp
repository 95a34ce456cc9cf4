#include "platform/platform_hooks.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include "platform/sdl_library.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kLanguageCodes[] = {
    "af", "sq", "gsw", "am", "ar", "hy", "as", "az", "ba", "eu", "be", "bn", "br", "bg", "ku", "chr", "ca",
    "zh", "co", "hr", "cs", "da", "prs", "dv", "nl", "en", "et", "fo", "fil", "fi", "fr", "fy", "gl", "ka",
    "de", "el", "kl", "gu", "ha", "haw", "he", "hi", "hu", "is", "ig", "id", "iu", "ga", "xh", "zu", "it",
    "ja", "kn", "kk", "km", "qut", "rw", "kok", "ko", "ky", "lo", "lv", "lt", "dsb", "lb", "mk", "ms", "ml",
    "mt", "mi", "arn", "mr", "moh", "mn", "ne", "no", "oc", "or", "ps", "pl", "pt", "ff", "pa", "quz", "ro",
    "rm", "ru", "sah", "smn", "sa", "nso", "tn", "si", "sk", "sl", "es", "sw", "sv", "syr", "tg", "tzm", "ta",
    "tt", "te", "th", "bo", "ti", "tr", "tk", "uk", "hsb", "ur", "ug", "uz", "vi", "cy", "wo", "ii", "yo",
};

// Languages that the system numbers with the same language number as a code of the list above:
// the lookup by number stops at the first code with it. Norwegian Bokmal and Nynorsk are Norwegian;
// Upper Sorbian meets Lower Sorbian first; Serbian and Bosnian meet Croatian; every Sami language
// meets Inari Sami; Central Kurdish is the list's Kurdish.
constexpr struct {
    const char* code;
    const char* listed;
} kSameLanguageNumber[] = {
    {"nb", "no"}, {"nn", "no"}, {"hsb", "dsb"}, {"sr", "hr"},  {"bs", "hr"},   {"se", "smn"},
    {"sma", "smn"}, {"smj", "smn"}, {"sms", "smn"}, {"ckb", "ku"},
};

// "de_AT.UTF-8@euro" from the first of the locale variables that is set and not empty.
std::string LocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

constexpr int32_t kDefaultDpi = 96;

// Horizontal (x) or vertical pixels per inch of display 0.
int32_t DisplayDpi(bool x)
{
    if (!Sdl_WasInit(SDL_INIT_VIDEO)) return kDefaultDpi;
    float horizontal = 0, vertical = 0;
    if (Sdl().GetDisplayDPI(0, nullptr, &horizontal, &vertical) != 0) return kDefaultDpi;
    const float dpi = x ? horizontal : vertical;
    return dpi >= 1 && dpi < 100000 ? int32_t(dpi) : kDefaultDpi;
}

}  // namespace

int32_t Platform_GetOSVersion()
{
    utsname name;
    if (uname(&name) != 0) return -1;
    char* end = nullptr;
    const long major = std::strtol(name.release, &end, 10);
    if (end == name.release || *end != '.') return -1;
    const char* minorText = end + 1;
    const long minor = std::strtol(minorText, &end, 10);
    if (end == minorText || major < 0 || major > 0x7FFF || minor < 0 || minor > 0xFFFF) return -1;
    return int32_t(major * 65536 + minor);
}

std::string Platform_GetLanguage()
{
    const std::string locale = LocaleName();
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    std::string wanted = code;
    for (const auto& same : kSameLanguageNumber)
        if (code == same.code) wanted = same.listed;
    for (const char* known : kLanguageCodes)
        if (wanted == known) return wanted;
    return "--";
}

std::string Platform_GetRegion()
{
    const std::string locale = LocaleName();
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    const std::string region = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
    return region.substr(0, 9);
}

bool Platform_IsNetworkConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        connected = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
}

int32_t Display_GetDpiX() { return DisplayDpi(true); }
int32_t Display_GetDpiY() { return DisplayDpi(false); }

int32_t Platform_GetDisplayOrientation() { return 0; }
int32_t Platform_GetDevice() { return -1; }
