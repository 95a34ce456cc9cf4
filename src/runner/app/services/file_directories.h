#pragma once
// The file layer's folders as the temp_directory and game_save_id variables show them.
class GameDirectoryService;

// Answers the private temporary folder and the save area (each with a trailing '/').
GameDirectoryService& GameDirectories_Files();
