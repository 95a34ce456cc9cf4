#include "runner/app/services/file_directories.h"

#include <string>

#include "io/save_area.h"
#include "io/temp_directory.h"
#include "runner/builtins/game_directory_service.h"

namespace {

class FileDirectories final : public GameDirectoryService {
public:
    std::string TempDirectory() override { return TempDirectory_Get(); }
    std::string SaveIdPrefix() override { return SaveArea_Root().empty() ? std::string() : SaveArea_Root() + "/"; }
};

FileDirectories g_directories;

}  // namespace

GameDirectoryService& GameDirectories_Files() { return g_directories; }
