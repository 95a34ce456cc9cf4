#include "runner/app/services/file_directories.h"

#include <string>

#include "io/save_area.h"
#include "io/temp_directory.h"
#include "runner/builtins/game_directory_service.h"

namespace {

class FileDirectories final : public GameDirectoryService {
public:
    const char* TempDirectory() override { return TempDirectory_Get().c_str(); }
    const char* SaveIdPrefix() override
    {
        m_saveId = SaveArea_Root().empty() ? std::string() : SaveArea_Root() + "/";
        return m_saveId.c_str();
    }

private:
    std::string m_saveId;
};

FileDirectories g_directories;

}  // namespace

GameDirectoryService& GameDirectories_Files() { return g_directories; }
