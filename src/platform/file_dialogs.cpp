/*
 * Turns an open or save request into a call on the installed dialog and hands the chosen path back
 * as a C string. Both public entry points run AskForFile, which builds the request, has the
 * service in the slot show it, restores the working directory and copies the answer into a buffer
 * of the process object. The two share that buffer, so a successful call overwrites the previous
 * answer.
 */
#include "platform/file_dialogs.h"
#include "platform/service_slot.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/platform_process.h"

namespace {

constexpr size_t kNameBufferBytes = kFileDialogNameBytes;

class NoFileDialog final : public FileDialogService {
public:
    bool Show(const FileDialogRequest&, std::string&) override { return false; }
};

NoFileDialog g_noDialog;

// Empty when getcwd fails, for instance because the folder was removed; AskForFile then skips the
// way back.
std::string CurrentDirectory()
{
    std::string path(4096, '\0');
    if (!getcwd(path.data(), path.size())) return {};
    path.resize(std::strlen(path.c_str()));
    return path;
}

// At most 259 bytes, so the buffer stays terminated; never in the middle of a UTF-8 sequence.
std::string CutToBuffer(const char* name)
{
    size_t length = strnlen(name, kNameBufferBytes);
    if (length < kNameBufferBytes) return std::string(name, length);
    // Index 259 is the first byte dropped. If a three-byte character fills bytes 258 to 260,
    // name[259] is a continuation byte, so the length steps back to 258 and the whole character
    // goes.
    length = kNameBufferBytes - 1;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return std::string(name, length);
}

const char* AskForFile(bool save, const char* filter, const char* defaultName,
                       const char* initialDirectory, const char* title)
{
    if (!Platform_HasDisplay()) return nullptr;

    FileDialogRequest request;
    request.save = save;
    if (defaultName) request.fileName = CutToBuffer(defaultName);
    request.choices = FileDialog_ParseFilter(filter);
    if (save) request.defaultExtension = FileDialog_DefaultExtension(filter);
    if (initialDirectory) request.initialDirectory = initialDirectory;
    if (title) request.title = title;

    const std::string savedDirectory = CurrentDirectory();
    std::string chosen;
    const bool picked = FileDialogs().Show(request, chosen);
    if (!savedDirectory.empty() && chdir(savedDirectory.c_str()) != 0) {
        // The folder went away while the dialog was up; nothing better to go back to.
    }
    // A path that does not fit the buffer is refused rather than cut into another file's name.
    if (!picked || chosen.empty() || chosen.size() >= kNameBufferBytes) return nullptr;
    // A cancelled or refused call returns before this point and leaves the earlier answer in the
    // buffer.
    char* result = PlatformProcess_Get().fileDialogResult;
    std::memcpy(result, chosen.c_str(), chosen.size() + 1);
    return result;
}

}  // namespace

constinit ServiceSlot<FileDialogService> FileDialogs{"FileDialogs", g_noDialog};
const ServiceListing g_dialogListed{FileDialogs};

const char* Platform_GetOpenFileName(const char* filter, const char* defaultName,
                                     const char* initialDirectory, const char* title)
{
    return AskForFile(false, filter, defaultName, initialDirectory, title);
}

const char* Platform_GetSaveFileName(const char* filter, const char* defaultName,
                                     const char* initialDirectory, const char* title)
{
    return AskForFile(true, filter, defaultName, initialDirectory, title);
}

std::vector<FileFilterChoice> FileDialog_ParseFilter(const char* filter)
{
    std::vector<FileFilterChoice> choices;
    if (!filter || !*filter) return choices;
    std::vector<std::string> parts(1);
    for (const char* p = filter; *p; ++p) {
        // Empty parts are kept, so descriptions stay at even indexes and patterns at odd ones:
        // "Text||All|*.*" still pairs "All" with "*.*".
        if (*p == '|') parts.emplace_back();
        else parts.back() += *p;
    }
    for (size_t i = 0; i < parts.size(); i += 2) {
        choices.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
    }
    return choices;
}

std::string FileDialog_DefaultExtension(const char* filter)
{
    if (!filter) return {};
    const char* bar = std::strchr(filter, '|');
    if (!bar) return {};
    // Searching from behind the bar passes over dots in the description: "Ver. 2|*.txt|All|*.*"
    // gives "txt".
    const char* dot = std::strchr(bar + 1, '.');
    if (!dot) return {};
    const char* end = std::strchr(dot + 1, '|');
    return end ? std::string(dot + 1, end) : std::string(dot + 1);
}
