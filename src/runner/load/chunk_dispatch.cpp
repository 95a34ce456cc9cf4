#include "runner/load/chunk_dispatch.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/variable_names.h"
#include "draw/background_table.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "core/builtin_registry.h"
#include "runner/load/builtin_families_service.h"
#include "runner/load/object_model_service.h"
#include "runner/load/code_chunk_loaders.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/game_link_record.h"
#include "runner/load/game_options.h"
#include "runner/load/language_table.h"
#include "runner/load/texture_pages.h"
#include "script/code.h"
#include "script/script_table.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_process.h"

namespace {

// How the load treats a tag.
enum class ChunkRole {
    Registered,   // through the loader registered for it (none: the load fails)
    Runner,       // read here (fixed loader)
    NotRead,      // deliberately not read when loading
};

// A known tag, how the load treats it, and its loader before any table registers.
struct ChunkTag {
    const char* tag;
    ChunkRole role;
    ChunkLoader loader;
};

bool LoadGen7(const ByteSpan& data, size_t offset, size_t size)
{
    const bool loaded = GEN8_Load(data, offset, size);
    LoadState_Get().header.formatMarker = kHeaderFormatGen7;
    return loaded;
}

bool LoadOptions(const ByteSpan& data, size_t offset, size_t size)
{
    // A chunk of another format is ignored: the options keep their defaults and loading goes on.
    return Option_Load(data, offset, size) != OptionLoadResult::Damaged;
}

// GLOB: the count and the code indices of the global initialisers, kept in place.
bool KeepGlobalInitialisers(const ByteSpan& data, size_t offset, size_t size)
{
    ContainerList list;
    if (!ChunkReader(data, offset, size).List(0, list)) {
        Chunk_ReportDamage("GLOB", "a list is longer than its chunk");
        return false;
    }
    LoadState_Get().gameData.globalInitList = list;
    return true;
}

constexpr ChunkTag kTags[] = {
    {"GEN8", ChunkRole::Runner, GEN8_Load},
    {"GEN7", ChunkRole::Runner, LoadGen7},
    {"GENL", ChunkRole::Runner, LoadGen7},
    {"OPTN", ChunkRole::Runner, LoadOptions},
    {"LANG", ChunkRole::Runner, Language_Load},
    {"EXTN", ChunkRole::Registered, nullptr},
    // The audio layer's loaders pick the new or the legacy audio system by the new-audio option.
    {"SOND", ChunkRole::Registered, nullptr},
    {"AGRP", ChunkRole::Registered, nullptr},   // only with new audio
    {"SPRT", ChunkRole::Registered, nullptr},
    {"BGND", ChunkRole::Registered, nullptr},
    {"PATH", ChunkRole::Registered, nullptr},
    {"SCPT", ChunkRole::Registered, Script_Load},
    {"GLOB", ChunkRole::Runner, KeepGlobalInitialisers},
    {"SHDR", ChunkRole::Registered, nullptr},
    {"FONT", ChunkRole::Registered, nullptr},
    {"TMLN", ChunkRole::Registered, nullptr},
    {"OBJT", ChunkRole::Registered, nullptr},
    {"ROOM", ChunkRole::Registered, nullptr},
    {"TPAG", ChunkRole::Runner, Runner_KeepTexturePages},
    {"CODE", ChunkRole::Registered, nullptr},
    {"FUNC", ChunkRole::Registered, nullptr},
    {"TXTR", ChunkRole::Runner, Runner_LoadTextures},
    {"AUDO", ChunkRole::Registered, nullptr},
    // STRG and VARI are taken by the header scan.
    {"STRG", ChunkRole::NotRead, nullptr},
    {"VARI", ChunkRole::NotRead, nullptr},
    {"DAFL", ChunkRole::NotRead, nullptr},
    {"HELP", ChunkRole::NotRead, nullptr},
    {"RASP", ChunkRole::NotRead, nullptr},
    {"PSPS", ChunkRole::NotRead, nullptr},
    {"STAT", ChunkRole::NotRead, nullptr},
};

static_assert(std::size(kTags) == kChunkTagCount);

// The tag's place in kTags, or -1.
int32_t FindTag(const char* tag)
{
    if (!tag) return -1;
    for (size_t i = 0; i < kChunkTagCount; ++i) {
        if (std::strncmp(kTags[i].tag, tag, 4) == 0 && std::strlen(tag) == 4) return int32_t(i);
    }
    return -1;
}

// The loader and steps of the tag at that place (registered ones included).
ChunkTable& TablesAt(int32_t place) { return RunnerProcess_Get().chunkTables[size_t(place)]; }

bool TagIs(const ContainerChunk& chunk, const char* tag) { return std::memcmp(chunk.tag, tag, 4) == 0; }

void KeepScanList(const ContainerChunk& chunk, ContainerList& list)
{
    if (ChunkReader(GameData_Span(), chunk.payloadOffset, chunk.payloadSize).List(0, list)) return;
    Chunk_ReportDamage(chunk.tag, "a list is longer than its chunk");
    LoadState_Get().gameData.headerDamaged = true;
}

void ResetAssetTables()
{
    // The tables emptied before the chunks load, in this order (the registered tables' own steps in
    // the order of their tags: time lines, objects, rooms); the tables of the parts not built yet
    // (legacy sounds, fonts) have nothing to empty.
    SpriteTable_Reset();
    BackgroundTable_Reset();
    PathTable_Reset();
    Script_DeleteAll();
    for (const ChunkTable& table : RunnerProcess_Get().chunkTables)
        if (table.empty) table.empty();
    Option_SetDefaults();
    Language_Clear();
}

void FinishTables()
{
    for (const ChunkTable& table : RunnerProcess_Get().chunkTables)
        if (table.finish) table.finish();
}

void CreateGlobalObject()
{
    if (GlobalVar_Object()) return;
    if (const GameLinkRecord* link = LoadState_Get().gameData.link) {
        if (link->globalVariableCount > 0) LoadState_Get().gameData.globalVariableCount = link->globalVariableCount;
        if (link->instanceVariableCount > 0) LoadState_Get().gameData.instanceVariableCount = link->instanceVariableCount;
    }
    InstanceRecordState_Get().variableCount = LoadState_Get().gameData.instanceVariableCount;
    GlobalVar_CreateObject(std::max(LoadState_Get().gameData.globalVariableCount, LoadState_Get().gameData.instanceVariableCount));
}

}  // namespace

void Runner_ResolveLinkNames(const GameLinkRecord* link)
{
    if (!link) return;
    for (GameLinkName* const* name = link->variableNames; name && *name; ++name) {
        (*name)->id = Code_Variable_Intern((*name)->name);
    }
    for (GameLinkName* const* name = link->functionNames; name && *name; ++name) {
        int32_t id = kFunctionIdNone;
        Code_Function_IdFromName((*name)->name, id);
        (*name)->id = id;
    }
}

namespace {

// A container whose FORM size is not its file's size was cut short or damaged: nothing in it is read.
void NoteSizeMismatch(const ByteSpan& data)
{
    DebugConsole.Output("Game data size %zu does not match its FORM size %u\n", data.size, Container_FormSize(data));
    std::string& damage = LoadState_Get().gameData.damage;
    if (damage.empty())
        damage = "Game data size " + std::to_string(data.size) + " does not match its FORM size " +
                 std::to_string(Container_FormSize(data)) + " (the file is cut short or damaged).";
}

// Runs the chunk's loader; false when the chunk is damaged.
bool LoadChunk(int32_t place, const ByteSpan& data, const ContainerChunk& chunk)
{
    const ChunkTag& known = kTags[size_t(place)];
    if (known.role == ChunkRole::NotRead) return true;
    if (TagIs(chunk, "AGRP") && !GameOptions_Get().Has(kOptionNewAudio)) return true;
    // A chunk the game carries and nothing can read would leave its assets silently missing.
    const ChunkLoader loader = TablesAt(place).load;
    if (!loader) {
        Chunk_ReportDamage(known.tag, "no loader is installed for it");
        return false;
    }
    return loader(data, chunk.payloadOffset, chunk.payloadSize);
}

}  // namespace

std::array<ChunkTable, kChunkTagCount> Runner_InitialChunkTables()
{
    std::array<ChunkTable, kChunkTagCount> tables{};
    for (size_t i = 0; i < kChunkTagCount; ++i) tables[i] = {kTags[i].loader, nullptr, nullptr};
    return tables;
}

bool Runner_SetChunkLoader(const char* tag, ChunkLoader loader)
{
    const int32_t place = FindTag(tag);
    if (place < 0 || kTags[size_t(place)].role != ChunkRole::Registered) return false;
    TablesAt(place).load = loader;
    return true;
}

bool Runner_SetChunkTable(const char* tag, const ChunkTable& table)
{
    if (!Runner_SetChunkLoader(tag, table.load)) return false;
    ChunkTable& tables = TablesAt(FindTag(tag));
    tables.empty = table.empty;
    tables.finish = table.finish;
    return true;
}

ChunkLoader Runner_GetChunkLoader(const char* tag)
{
    const int32_t place = FindTag(tag);
    return place >= 0 ? TablesAt(place).load : nullptr;
}

void Runner_ScanHeaderChunks()
{
    // Whether this game carries bytecode is for its own CODE chunk to say.
    Code_Build().bytecodePresent = false;
    Code_Build().bytecodeEntryCount = 0;
    // The reasons found belong to this data.
    LoadState_Get().gameData.damage.clear();
    const ByteSpan data = GameData_Span();
    if (!Container_SizeMatches(data)) {
        NoteSizeMismatch(data);
        return;
    }
    ChunkWalker walker(data);
    ContainerChunk chunk;
    while (walker.Next(chunk)) {
        if (chunk.payloadSize == 0) continue;
        if (TagIs(chunk, "GEN7") || TagIs(chunk, "GEN8") || TagIs(chunk, "GENL")) {
            DebugConsole.Output("Get Header Information\n");
            if (!GEN8_ScanHeader(data, chunk.payloadOffset, chunk.payloadSize)) LoadState_Get().gameData.headerDamaged = true;
            DebugConsole.Output("InitKSLFunctions\n");
            BuiltinFamilies().RegisterAll();
        } else if (TagIs(chunk, "CODE")) {
            DebugConsole.Output("Code_Load()\n");
            LoadState_Get().gameData.hasCode = true;
            KeepScanList(chunk, LoadState_Get().gameData.codeList);
            Code_Build().bytecodePresent = true;
            Code_Build().bytecodeEntryCount = static_cast<int32_t>(std::min<uint32_t>(LoadState_Get().gameData.codeList.count, INT32_MAX));
        } else if (TagIs(chunk, "STRG")) {
            DebugConsole.Output("ID_STRG\n");
            KeepScanList(chunk, LoadState_Get().gameData.stringList);
            LoadState_Get().gameData.stringPayloadOffset = chunk.payloadOffset;
            LoadState_Get().gameData.stringPayloadEnd = chunk.payloadOffset + chunk.payloadSize;
        } else if (TagIs(chunk, "VARI")) {
            DebugConsole.Output("VARI_Load()\n");
            if (!Bytecode_ScanVariables(data, chunk.payloadOffset, chunk.payloadSize))
                LoadState_Get().gameData.headerDamaged = true;
            LoadState_Get().gameData.variPayloadOffset = chunk.payloadOffset;
            LoadState_Get().gameData.variWords = chunk.payloadSize / 4;
        }
    }
    if (walker.Damaged()) {
        Chunk_ReportDamage(chunk, "runs past the end of the game data");
        LoadState_Get().gameData.headerDamaged = true;
    }
}

bool Runner_ProcessChunks()
{
    DebugConsole.Output("initialise everything!\n");
    ResetAssetTables();
    CreateGlobalObject();

    const ByteSpan data = GameData_Span();
    bool result = true;
    std::string& damage = LoadState_Get().gameData.damage;
    if (LoadState_Get().gameData.headerDamaged) {
        // Already reported by the header scan.
        if (damage.empty()) damage = "The game data's header is damaged.";
        result = false;
    } else if (!Container_SizeMatches(data)) {
        NoteSizeMismatch(data);
        result = false;
    } else {
        ChunkWalker walker(data);
        ContainerChunk chunk;
        bool damaged = false;
        while (!damaged && walker.Next(chunk)) {
            DebugConsole.Output("Process Chunk: %s   %d\n", chunk.tag, int(chunk.payloadSize));
            if (chunk.payloadSize == 0) continue;
            const int32_t place = FindTag(chunk.tag);
            if (place < 0) {
                DebugConsole.Output("unknown Chunk %s:%d\n", chunk.tag, int(chunk.tagWord));
                if (damage.empty()) damage = std::string("unknown Chunk ") + chunk.tag;
                result = false;
                continue;
            }
            MemoryManager::PushContext(kTags[size_t(place)].tag);
            damaged = !LoadChunk(place, data, chunk);
            MemoryManager::PopContext();
        }
        if (walker.Damaged()) Chunk_ReportDamage(chunk, "runs past the end of the game data");
        if (damaged || walker.Damaged()) result = false;
        if (damaged && damage.empty()) damage = "Damaged chunk " + Chunk_Label(chunk);
        FinishTables();
    }

    if (CoreSettings_Get().objectModelMode) ObjectModel().BuildResourceObject();
    Runner_ResolveLinkNames(LoadState_Get().gameData.link);
    return result;
}
