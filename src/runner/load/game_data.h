#pragma once
// The game data of the current pass: the container in one private writable buffer (the loaders
// bind texture pages and fix up code in place), what the header scan keeps of it, the debug side
// file, and the paths they came from. A container file, or a container embedded in the program's
// own file, is mapped privately, so only the pages the loaders touch are read and only those they
// write are copied; any other container is a memory-manager block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "platform/mapped_file.h"
#include "runner/load/container.h"

struct GameLinkRecord;

struct GameData {
    uint8_t* bytes = nullptr;   // owned; null when no container was read
    size_t size = 0;
    MappedFile mapping;         // the private mapping that holds bytes; empty for a memory-manager block
    bool Mapped() const { return mapping.bytes != nullptr; }
    const GameLinkRecord* link = nullptr;

    std::string optionsIniPath;
    std::string debugInfoPath;

    // Kept by the header scan.
    bool headerDamaged = false;   // the scan met a damaged header or list (and reported it)
    // Why the data was refused: the first damage reported while it was read; empty when none was.
    std::string damage;
    bool hasCode = false;
    ContainerList codeList;
    ContainerList stringList;
    // STRG's payload, where the string table's texts lie.
    size_t stringPayloadOffset = 0;
    size_t stringPayloadEnd = 0;
    size_t variPayloadOffset = 0;
    uint32_t variWords = 0;

    // Kept in place by the chunk loaders.
    ContainerList globalInitList;    // GLOB: code indices of the global initialisers

    // The variable counts the global object and the instances are made with.
    int32_t globalVariableCount = 0;
    int32_t instanceVariableCount = 0;

    // Debug side file: its data (memory-manager block, owned) and the lists found in it.
    uint8_t* debugInfo = nullptr;
    size_t debugInfoSize = 0;
    // Offsets within the side file; the counts bound every index into the lists.
    ContainerList debugCodeInfoList;    // DBGI
    ContainerList debugScriptTextList;  // SCPT
    ContainerList debugInstanceList;    // INST
};

// The container as read-only bytes (empty when none was read).
ByteSpan GameData_Span();
ByteSpan GameData_DebugInfoSpan();

// The writable bytes behind a span of the container, for loaders that fix up records in place;
// null when the span is not the current container.
uint8_t* GameData_Writable(const ByteSpan& data);

// Takes over a memory-manager block as the container (releasing any earlier one).
void GameData_Adopt(uint8_t* bytes, size_t size);
// Takes over a private mapping of the container (releasing any earlier container).
void GameData_AdoptMapping(const MappedFile& mapping);

// Once the loaders are done with a mapped container: the pages they only read leave the process's
// resident memory (they are read again from the file's pages when next touched); pages they wrote
// keep their bytes. The bytes given back; 0 for a container in a memory-manager block.
size_t GameData_ReleaseReadPages();

// Walks the debug side file (same outer layout as the container, its tag not compared) when its
// length is its size field plus 8, printing "Process Chunk: %s   %d\n" for each chunk and keeping
// the DBGI, SCPT and INST lists. Lists that do not fit their chunk are not kept. True.
bool Runner_ReadDebugInfo(uint8_t* data, size_t length);

// Releases the game data at the end of a pass: the container, the debug side file, the kept lists
// and the texture-page table that describes the container.
void Runner_FreeGameData();

// The first game-data path of the process, kept for a game that launches another and comes back.
const std::string& Runner_FirstGamePath();
void Runner_SetFirstGamePath(const std::string& path);
