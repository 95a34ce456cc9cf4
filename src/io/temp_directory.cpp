#include "io/temp_directory.h"

#include "io/io_process.h"
#include "io/save_area.h"
#include "platform/file_system.h"
#include "platform/process_exit.h"
#include "platform/programs.h"

const std::string& TempDirectory_Get()
{
    // Lives for the whole process, across passes of the restart loop.
    std::string& tempDirectory = IoProcess_Get().tempDirectory;
    if (tempDirectory.empty()) {
        const std::string folder = Platform_MakePrivateTempFolder("runner-");
        if (!folder.empty()) tempDirectory = folder + "/";
        // A process that ends at once (a fatal error, the end of a headless run) removes it too.
        if (!folder.empty()) Platform_AddExitFlush(TempDirectory_Delete);
    }
    // The file built-ins keep to the save area and the game's folder: the folder the game is told
    // to keep its temporary files in is one more that they may write and read.
    if (!tempDirectory.empty() && !SaveArea_FolderAllowed(tempDirectory)) SaveArea_AllowFolder(tempDirectory);
    return tempDirectory;
}

void TempDirectory_Delete()
{
    std::string& tempDirectory = IoProcess_Get().tempDirectory;
    if (tempDirectory.empty()) return;
    Directory_DeleteTree(tempDirectory.substr(0, tempDirectory.size() - 1));
    tempDirectory.clear();
}
