#pragma once
// The two walks over the container's chunks: the header scan before the window exists, and the
// loading of every chunk through a table of chunk loaders. Each asset table registers its loader
// for its tag (Runner_SetChunkLoader); a known tag whose loader is not registered fails the load
// ("no loader is installed for it"), and a tag the table does not know is reported as "unknown
// Chunk" and fails the load.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"

struct GameLinkRecord;

// Reads one chunk's payload at payloadOffset (offsets inside it count from the container's start).
// False for a damaged chunk, after reporting it on DebugConsole.
using ChunkLoader = bool (*)(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);

// Gives a known tag its loader (null: none). False for a tag outside the dispatcher's table or one
// whose chunk is read elsewhere (GEN8, GEN7, GENL, OPTN, LANG, GLOB, TPAG, TXTR, STRG, VARI and
// the chunks that are deliberately not read).
bool Runner_SetChunkLoader(const char* tag, ChunkLoader loader);

// An asset table that loads from a chunk, registered from the table's own folder: its loader, a
// step that empties the table before every load (the tables in the order of their tags in the
// walk), and one that finishes it once the walk has gone over a container of the right size.
// Either step may be null. False as for Runner_SetChunkLoader.
using ChunkTableStep = void (*)();
struct ChunkTable {
    ChunkLoader load;
    ChunkTableStep empty;
    ChunkTableStep finish;
};
bool Runner_SetChunkTable(const char* tag, const ChunkTable& table);
ChunkLoader Runner_GetChunkLoader(const char* tag);

// The tags the chunk walk knows, and each one's loader and steps before any table registers
// (kept for the process, runner_process.h).
constexpr size_t kChunkTagCount = 30;
std::array<ChunkTable, kChunkTagCount> Runner_InitialChunkTables();

// The header scan ("Get Resolution"): when the container's length is its FORM size plus 8, reads
// the header (GEN8, GEN7, GENL; then registers every built-in), keeps the CODE and STRG lists and
// the VARI payload, and reads the bytecode variables from it. Chunks of size 0 are passed over. A damaged header or list is reported and
// fails the load that follows; a chunk that runs past the end is left for the load to report.
void Runner_ScanHeaderChunks();

// Loads every chunk ("initialise everything!", the asset tables emptied, the global object, each
// chunk through its loader, the compiled game's names resolved). False when the header scan found
// damage or the container's length is not its FORM size plus 8 (nothing is loaded), when a chunk
// runs past the end or a loader finds its chunk damaged (loading stops there), or when a tag is
// unknown (loading goes on).
bool Runner_ProcessChunks();

// Writes the id of every name row of a compiled game's link record: a variable row gets its
// variable id, a function row its function id (-1 when nothing has the name). Runner_ProcessChunks
// runs it after the chunks; a test that registers the built-ins without loading a game runs it
// itself. Null does nothing.
void Runner_ResolveLinkNames(const GameLinkRecord* link);
