#include "audio/openal/openal_drivers.h"

#include <cstdlib>
#include <string_view>

#include "core/runner_options.h"

namespace {

constexpr const char* kVariable = "ALSOFT_DRIVERS";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view item)
{
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    return item;
}

}  // namespace

bool OpenAlDrivers_LeaveOutJack(const char* list)
{
    if (list == nullptr) return false;
    std::string_view rest(list);
    enum class Jack { NotNamed, Tried, LeftOut } jack = Jack::NotNamed;
    bool closed = false;
    for (;;) {
        const size_t comma = rest.find(',');
        std::string_view item = Trimmed(rest.substr(0, comma));
        const bool leaveOut = !item.empty() && item.front() == '-';
        if (leaveOut) item = Trimmed(item.substr(1));
        // Its first mention decides: a back end placed in the list is no longer found by a later
        // "-name", nor one left out by a later name.
        if (item == "jack" && jack == Jack::NotNamed) jack = leaveOut ? Jack::LeftOut : Jack::Tried;
        // A name as the last item closes the list; an empty one (a trailing comma, or an empty
        // list) lets every back end not named follow.
        closed = !item.empty();
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (jack != Jack::NotNamed) return jack == Jack::LeftOut;
    return closed;
}

void OpenAlDrivers_ChooseForHeadless()
{
    if (!g_RunnerOptions.headless || std::getenv(kVariable) != nullptr) return;
    setenv(kVariable, "-jack,", 0);
}
