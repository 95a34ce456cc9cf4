#include "runner/load/runner_load_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "io/ini_file.h"
#include "platform/environment.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/process_exit.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/options_ini.h"
#include "runner/load/working_directory.h"
#include "script/code.h"
#include "runner/load/load_state.h"

namespace {


// The open-file dialog over all files; false when nothing was chosen (no dialog, no display, cancel).
bool AskForGameFile(std::string& chosen)
{
    const char* path = Platform_GetOpenFileName("All Files (*.*)|*.*", "", "", "");
    if (!path || !*path) return false;
    chosen = path;
    return true;
}

// Without a game there is nothing to run. A path that gives no game shows "Unable to find game!!: "
// with it (the reason it was refused goes to the debug console); no path at all (headless, or the
// chooser cancelled) shows and logs nothing. Then exit code 1, or, on a pass started by another game, that
// game's end. A headless run shows no box, so the message goes to standard error only.
bool EndWithoutGame(const std::string* path, const char* reason)
{
    if (path != nullptr) {
        DebugConsole.Output("%s\n", reason);
        const std::string text = "Unable to find game!!: " + *path;
        if (g_RunnerOptions.headless)
            Platform_PrintMessage("Error", text.c_str());
        else
            Platform_ShowMessageBox("Error", text.c_str(), MessageBoxKind::Error);
    }
    if (!g_RunnerOptions.launchedByPlayer) Platform_ExitProcess(1);
    ErrorHosts().SetPendingRoomChange(kRoomChangeEndGame);
    return false;
}

bool FileExists(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The whole file in a new memory-manager block; false when it cannot be read.
bool ReadWholeFile(const std::string& path, uint8_t*& bytes, size_t& size)
{
    bytes = nullptr;
    size = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && length > 0) {
        bytes = static_cast<uint8_t*>(MemAlloc(size_t(length)));
        ok = std::fread(bytes, 1, size_t(length), file) == size_t(length);
        if (!ok) {
            MemFree(bytes);
            bytes = nullptr;
        }
    }
    std::fclose(file);
    if (ok) size = size_t(length);
    return ok;
}

// "options.ini" in the folder of the game file.
void ReadOptionsIni(const std::string& gamePath)
{
    LoadState_Get().optionsIni.reset();
    size_t separator = gamePath.rfind('/');
    if (separator == std::string::npos) separator = gamePath.rfind('\\');
    if (separator == std::string::npos) return;
    const std::string path = gamePath.substr(0, separator) + "/options.ini";
    LoadState_Get().gameData.optionsIniPath = path;
    DebugConsole.Output("Checking if INIFile %s Exists\n", path.c_str());
    if (!FileExists(path)) {
        DebugConsole.Output("!!!!No INI File %s\n", path.c_str());
        return;
    }
    LoadState_Get().optionsIni = std::make_unique<IniFile>(path);
    Runner_ReadOptions(*LoadState_Get().optionsIni);
}

// The game file's name with ".qmdebug" in place of its extension. Only a '.' in the file's own
// name counts: one in a folder name would put the side file outside the game's folder.
void ReadDebugSideFile(const std::string& gamePath)
{
    const size_t dot = gamePath.rfind('.');
    const size_t separator = gamePath.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return;
    const std::string path = gamePath.substr(0, dot) + ".qmdebug";
    LoadState_Get().gameData.debugInfoPath = path;
    uint8_t* bytes;
    size_t size;
    if (FileExists(path) && ReadWholeFile(path, bytes, size)) Runner_ReadDebugInfo(bytes, size);
}

// The container goes into one private, writable buffer: loaders fix records up in place. A file is
// mapped privately (pages are read when touched and copied when written). So is a container
// embedded in the program: the part of the program's file that holds it is mapped, so the program's
// own copy stays as built for a later pass; one that is not in the program's file is copied into a
// block.
bool ReadContainer(const GameLinkRecord* compiledGame, const std::string& path)
{
    DebugConsole.Output("Reading File %s\n", path.c_str());
    if (compiledGame && compiledGame->container) {
        const size_t size = size_t(compiledGame->containerSize);
        MappedFile mapping;
        if (Platform_MapLoadedBytesPrivate(compiledGame->container, size, mapping)) {
            GameData_AdoptMapping(mapping);
            return true;
        }
        MemoryManager::PushContext("WAD file");
        auto* bytes = static_cast<uint8_t*>(MemAlloc(size));
        if (bytes) std::memcpy(bytes, compiledGame->container, size);
        MemoryManager::PopContext();
        GameData_Adopt(bytes, size);
        return bytes != nullptr;
    }
    MappedFile mapping;
    const bool read = Platform_MapFilePrivate(path.c_str(), mapping);
    if (read) {
        DebugConsole.Output("Loaded File %s(%d)\n", path.c_str(), int(mapping.size));
    } else {
        DebugConsole.Output("FAILED to load File %s\n", path.c_str());
    }
    GameData_AdoptMapping(mapping);
    return read;   // an empty file maps as no bytes
}

// Why a game file could not be read.
const char* WhyUnreadable(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "There is no such file.";
    if (std::filesystem::is_directory(status)) return "It is a directory, not a game file.";
    return "The file cannot be read.";
}

// Reads the container into the game data; null when it holds one, else why it was refused.
const char* LoadContainer(const GameLinkRecord* compiledGame, const std::string& path)
{
    if (!ReadContainer(compiledGame, path))
        return compiledGame && compiledGame->container ? "The embedded game data could not be copied." : WhyUnreadable(path);
    const ByteSpan bytes = GameData_Span();
    if (bytes.size == 0) return "The file is empty.";
    if (!Container_HasFormTag(bytes)) return "It is not a game-data container (it does not begin with FORM).";
    return nullptr;
}

}  // namespace

const IniFile* Runner_OptionsIni() { return LoadState_Get().optionsIni.get(); }
void Runner_FreeOptionsIni() { LoadState_Get().optionsIni.reset(); }

bool RunnerLoadGame(const GameLinkRecord* compiledGame)
{
    RunnerOptions& options = g_RunnerOptions;
    DebugConsole.Output("RunnerLoadGame: %s\n", options.gameDataPath ? options.gameDataPath->c_str() : "(null)");
    GameHeader_Reset();
    LoadState_Get().gameData.link = compiledGame;
    if (compiledGame && compiledGame->compiledEntries) {
        Code_Build().compiledEntries = compiledGame->compiledEntries;
        Code_Build().compiledEntryCount = compiledGame->compiledEntryCount;
    }

    std::string chosen;
    if (compiledGame && compiledGame->container) {
        // The game "file" is the program itself: its options and debug file sit beside it.
        chosen = Platform_ExecutablePath();
    } else if (options.gameDataPath && !options.gameDataPath->empty()) {
        chosen = *options.gameDataPath;
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen.c_str());
    } else if (!options.headless && AskForGameFile(chosen)) {
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen.c_str());
    } else {
        return EndWithoutGame(nullptr, nullptr);
    }
    options.gameDataPath = chosen;
    Variable_InitWorkingDirectory(chosen.c_str());

    ReadOptionsIni(chosen);
    ReadDebugSideFile(chosen);
    // A file that is not a container is no game either: nothing in it could be read safely.
    if (const char* refusal = LoadContainer(compiledGame, chosen)) {
        Runner_FreeGameData();
        return EndWithoutGame(&chosen, refusal);
    }
    DebugConsole.Output("IFF wad found\n");
    if (Runner_FirstGamePath().empty()) Runner_SetFirstGamePath(chosen);
    return true;
}
