#include "io/temp_directory.h"

#include "platform/file_system.h"
#include "platform/process_exit.h"
#include "platform/programs.h"

namespace {

// Lives for the whole process, across passes of the restart loop.
std::string g_tempDirectory;

}  // namespace

const std::string& TempDirectory_Get()
{
    if (g_tempDirectory.empty()) {
        const std::string folder = Platform_MakePrivateTempFolder("runner-");
        if (!folder.empty()) g_tempDirectory = folder + "/";
        // A process that ends at once (a fatal error, the end of a headless run) removes it too.
        if (!folder.empty()) Platform_AddExitFlush(TempDirectory_Delete);
    }
    return g_tempDirectory;
}

void TempDirectory_Delete()
{
    if (g_tempDirectory.empty()) return;
    Directory_DeleteTree(g_tempDirectory.substr(0, g_tempDirectory.size() - 1));
    g_tempDirectory.clear();
}
