#include "platform/log_append.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/platform_process.h"

namespace {

int HoldDescriptor() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Taken before main, before the game can take every descriptor there is.
[[maybe_unused]] const bool g_reserveHeld = [] {
    LogDescriptorReserve& reserve = PlatformProcess_Get().logReserve;
    const std::lock_guard<std::mutex> held(reserve.lock);
    if (reserve.descriptor < 0) reserve.descriptor = HoldDescriptor();
    return true;
}();

}  // namespace

bool File_AppendLogText(const std::string& path, std::string_view text)
{
    if (File_AppendText(path, text)) return true;
    if (errno != EMFILE && errno != ENFILE) return false;
    LogDescriptorReserve& reserve = PlatformProcess_Get().logReserve;
    const std::lock_guard<std::mutex> held(reserve.lock);
    if (reserve.descriptor < 0) reserve.descriptor = HoldDescriptor();
    if (reserve.descriptor < 0) return false;
    // The open takes the lowest free descriptor: the one just let go.
    ::close(reserve.descriptor);
    const bool written = File_AppendText(path, text);
    reserve.descriptor = HoldDescriptor();
    return written;
}
