#pragma once
// The directories the file layer gives the game: the temporary directory (temp_directory) and the
// save area's prefix (game_save_id). The file layer installs itself here; without it both are
// empty.
class GameDirectoryService {
public:
    virtual ~GameDirectoryService() = default;
    virtual const char* TempDirectory() = 0;
    virtual const char* SaveIdPrefix() = 0;
};

// The installed file layer, or the one without directories.
GameDirectoryService& GameDirectories();
// Null puts back the one without directories.
void GameDirectories_Install(GameDirectoryService* service);
